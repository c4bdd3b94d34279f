// Which of SDL's video drivers may open the programs' windows.
#include "platform/video_driver_list.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// Drivers that run without a screen; the tests ask for them by name.
constexpr std::array<std::string_view, 3> kWindowless = {"offscreen", "dummy", "evdev"};

}  // namespace

std::string WindowingVideoDriverList(const std::vector<std::string>& available) {
    std::string list;
    for (const std::string& name : available) {
        if (std::find(kWindowless.begin(), kWindowless.end(), name) != kWindowless.end()) continue;
        if (!list.empty()) list += ',';
        list += name;
    }
    return list;
}
