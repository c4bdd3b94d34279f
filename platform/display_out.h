// Where the editor's 640 x 480 8-bit page goes to be seen.
#pragma once

#include <cstdint>

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

struct PaletteEntry {
    std::uint8_t red, green, blue, flags;
};

class DisplayOut {
public:
    virtual ~DisplayOut() = default;
    // Shows a page of kScreenWidth x kScreenHeight palette indices; returns once the
    // next 1/60 s frame is due, so callers are paced at 60 frames per second.
    virtual void Present(const std::uint8_t* page, const PaletteEntry* palette256) = 0;
    // Leaves full screen (before a dialog is shown on the desktop).
    virtual void LeaveFullScreen() = 0;
};
