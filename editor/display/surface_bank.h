// The editor's display: two 640 x 480 pages of palette indices, a 256-entry palette
// and 512 numbered 8-bit surfaces with colour key 0. Plain memory; only FlipPages
// hands the visible page to a DisplayOut.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "editor/display/cell.h"
#include "platform/display_out.h"
#include "platform/message_box.h"

constexpr int kSurfaceCount = 512;

// Finds an embedded picture file (a BMP image) by resource name; empty when absent.
using PictureLookup = std::function<std::span<const std::uint8_t>(std::string_view)>;

struct Surface {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width x height indices, row by row
};

class SurfaceBank {
public:
    // `out` may be null (headless); `messages` receives the bank's error boxes.
    SurfaceBank(DisplayOut* out, MessageBox& messages, PictureLookup pictures);

    bool InitDisplay(int width, int height);
    void ShutdownDisplay();
    bool LoadPalette(std::string_view name);
    bool LoadPicture(std::string_view name, int width, int height, int n);
    bool CreateBlankSurface(int width, int height, int n);
    // Copies never clip: the whole cell is drawn or nothing.
    void BlitToBack(int x, int y, const Cell& cell, int n);        // index 0 transparent
    void BlitToFront(int x, int y, const Cell& cell, int n);       // opaque
    void BlitSurfaceToSurface(int x, int y, const Cell& cell, int source, int target);
    void FillSurface(int n);
    void ClearBackBuffer();
    void FlipPages();

    // Inspection, for drawing code and tests.
    const std::uint8_t* BackPage() const;
    const std::uint8_t* FrontPage() const;
    const Surface* SurfaceAt(int n) const;  // null when empty or out of range
    const std::array<PaletteEntry, 256>& Palette() const { return palette_; }

private:
    DisplayOut* out_;
    MessageBox& messages_;
    PictureLookup pictures_;
    std::array<std::vector<std::uint8_t>, 2> pages_;
    int back_ = 1;
    std::array<PaletteEntry, 256> palette_{};
    std::array<Surface, kSurfaceCount> surfaces_;
    std::array<bool, kSurfaceCount> used_{};
};
