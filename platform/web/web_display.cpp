/*
 * Present converts each changed region of the 8-bit page straight into the RGBA buffer and widens
 * pending_ to cover it; TakeChanged hands that union to the page script and clears it.
 */
#include "platform/web/web_display.h"

#include <algorithm>

#include "platform/page_conversion.h"

namespace {
// Bytes red, green, blue, alpha in memory: a canvas's ImageData order.
constexpr PixelLayout kRgbaBytesLayout{0, 8, 16, 0xFF000000u};
}  // namespace

WebDisplay::WebDisplay() : pixels_(static_cast<std::size_t>(kScreenWidth) * kScreenHeight * 4, 0) {
    // Every fourth byte is alpha, so the buffer starts as opaque black, not transparent.
    for (std::size_t i = 3; i < pixels_.size(); i += 4) pixels_[i] = 255;
}

void WebDisplay::Present(const std::uint8_t* page, const PaletteEntry* palette256,
                         const PageRect& changed) {
    if (changed.Empty()) return;
    ConvertPageRect(
        page, MakeColourLookup(palette256, kRgbaBytesLayout), changed, 1,
        pixels_.data() + (static_cast<std::size_t>(changed.top) * kScreenWidth + changed.left) * 4,
        kScreenWidth * 4);
    if (pending_.Empty()) {
        pending_ = changed;
    } else {
        // The result is the bounding box of both regions: {20,10,21,11} and {100,50,110,60} give
        // {20,10,110,60}.
        pending_ = PageRect{
            std::min(pending_.left, changed.left), std::min(pending_.top, changed.top),
            std::max(pending_.right, changed.right), std::max(pending_.bottom, changed.bottom)};
    }
    ++changedFrames_;
}

PageRect WebDisplay::TakeChanged() {
    const PageRect taken = pending_;
    pending_ = PageRect{};
    return taken;
}
