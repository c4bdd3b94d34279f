// The page in a browser: each new frame becomes RGBA pixels in the module's memory, and
// the region that changed waits for the page script to copy it onto its canvas. A frame
// like the one before changes nothing, so a still editor costs the page no drawing.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/display_out.h"

class WebDisplay : public DisplayOut {
  public:
    WebDisplay();

    // Converts the changed region into the pixels and joins it to the region not yet taken.
    void Present(const std::uint8_t* page, const PaletteEntry* palette256,
                 const PageRect& changed) override;
    // The page script paces frames (one per animation frame): nothing to wait for.
    void KeepFrame() override {}
    void LeaveFullScreen() override {}

    // kScreenWidth x kScreenHeight pixels, 4 bytes each: red, green, blue, 255.
    const std::uint8_t* Pixels() const { return pixels_.data(); }
    // The region changed since the last call (empty when none), and forgets it.
    PageRect TakeChanged();
    // Frames that changed the page, counted from the start.
    std::uint32_t ChangedFrames() const { return changedFrames_; }

  private:
    std::vector<std::uint8_t> pixels_;
    PageRect pending_;
    std::uint32_t changedFrames_ = 0;
};
