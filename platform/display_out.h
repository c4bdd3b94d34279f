// Where the editor's 640 x 480 8-bit page goes to be seen.
#pragma once

#include <cstdint>

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

struct PaletteEntry {
    std::uint8_t red, green, blue, flags;
    friend bool operator==(const PaletteEntry&, const PaletteEntry&) = default;
};

// A rectangle of the page in pixels, right and bottom exclusive.
struct PageRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool Empty() const { return right <= left || bottom <= top; }
};

inline constexpr PageRect kWholePage{0, 0, kScreenWidth, kScreenHeight};

class DisplayOut {
  public:
    virtual ~DisplayOut() = default;
    // Shows a page of kScreenWidth x kScreenHeight palette indices that differs from the
    // one shown before; `changed` holds every pixel that differs (the whole page at first
    // and after a palette change). Returns once the next 1/60 s frame is due, so callers
    // are paced at 60 frames per second.
    virtual void Present(const std::uint8_t* page, const PaletteEntry* palette256,
                         const PageRect& changed) = 0;
    // A frame identical to the one on screen: nothing new to show. Returns once the next
    // 1/60 s frame is due, as Present does.
    virtual void KeepFrame() = 0;
    // Leaves full screen (before a dialog is shown on the desktop).
    virtual void LeaveFullScreen() = 0;
};
