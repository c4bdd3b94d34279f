// The driver list the programs give SDL when no driver was asked for.
#include "platform/video_driver_list.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowingVideoDriverList, DropsTheWindowlessDriversAndKeepsTheOrder) {
    struct Case {
        std::vector<std::string> available;
        const char* expected;
    };
    const Case cases[] = {
        {{"x11", "wayland", "KMSDRM", "offscreen", "dummy", "evdev"}, "x11,wayland,KMSDRM"},
        {{"wayland", "x11"}, "wayland,x11"},
        {{"offscreen", "dummy"}, ""},  // nothing may open a window: SDL then fails to start
        {{}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(WindowingVideoDriverList(c.available), c.expected);
}

}  // namespace
