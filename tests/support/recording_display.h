// A screen that counts what it is asked to do; it keeps the shown pages when asked to,
// and `onPresent` (given the count) lets a test act between frames.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/display_out.h"

class RecordingDisplay : public DisplayOut {
public:
    void Present(const std::uint8_t* page, const PaletteEntry* palette256) override {
        ++presents;
        if (keepPages) pages.emplace_back(page, page + kScreenWidth * kScreenHeight);
        lastPalette.assign(palette256, palette256 + 256);
        if (onPresent) onPresent(presents);
    }
    void LeaveFullScreen() override { ++leaves; }

    bool keepPages = false;
    std::function<void(int)> onPresent;
    int presents = 0;
    int leaves = 0;
    std::vector<std::vector<std::uint8_t>> pages;
    std::vector<PaletteEntry> lastPalette;
};
