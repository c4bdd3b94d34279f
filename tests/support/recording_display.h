// A screen that counts what it is asked to do; it keeps the shown pages when asked to,
// and `onFrame` (given the frame count and whether the frame was presented) lets a test
// act between frames.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/display_out.h"

class RecordingDisplay : public DisplayOut {
  public:
    void Present(const std::uint8_t* page, const PaletteEntry* palette256,
                 const PageRect& changed) override {
        ++presents;
        if (keepPages) pages.emplace_back(page, page + kScreenWidth * kScreenHeight);
        lastPalette.assign(palette256, palette256 + 256);
        rects.push_back(changed);
        EndFrame(true);
    }
    void KeepFrame() override {
        ++kept;
        EndFrame(false);
    }
    void LeaveFullScreen() override { ++leaves; }

    bool keepPages = false;
    std::function<void(int, bool)> onFrame;
    int frames = 0;  // presented and kept
    int presents = 0;
    int kept = 0;
    int leaves = 0;
    std::vector<std::vector<std::uint8_t>> pages;
    std::vector<PaletteEntry> lastPalette;
    std::vector<PageRect> rects;

  private:
    void EndFrame(bool presented) {
        ++frames;
        if (onFrame) onFrame(frames, presented);
    }
};
