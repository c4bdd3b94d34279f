// The editor's display: two 640 x 480 pages of palette indices, a 256-entry palette
// and 512 numbered 8-bit surfaces with colour key 0. Plain memory; only FlipPages
// (and ShutdownDisplay) hand the visible page to a DisplayOut, and only when it differs
// from the page shown before.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "editor/display/cell.h"
#include "platform/display_out.h"
#include "platform/message_box.h"

constexpr int kSurfaceCount = 512;

inline constexpr std::string_view kNoDisplayText = "DirectDrawCreate Error";
inline constexpr std::string_view kNoDisplayCaption = "Message";
inline constexpr std::string_view kSurfaceNumberTooLargeText =
    "The surface number is above the limit.";
inline constexpr std::string_view kSurfaceNumberTooLargeCaption = "Push return";
inline constexpr std::string_view kSurfaceInUseCaption = "Push Return";
// With the surface's number for %d, filled in without printf.
inline constexpr std::string_view kSurfaceInUseText = "Surface no%d is already in use.";

// Finds an embedded picture file (a BMP image) by resource name; empty when absent.
using PictureLookup = std::function<std::span<const std::uint8_t>(std::string_view)>;

struct Surface {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width x height indices, row by row
};

class SurfaceBank {
  public:
    // `out` may be null (headless: pages are drawn but shown nowhere); `messages`
    // receives the bank's error boxes; `pictures` finds bitmap resources by name.
    SurfaceBank(DisplayOut* out, MessageBox& messages, PictureLookup pictures);

    // Creates the page pair (black) and the all-zero palette. `deviceReady` is false
    // when the platform could not open the screen: the "DirectDrawCreate Error" box is
    // shown and the result is false.
    bool InitDisplay(int width, int height, bool deviceReady = true);
    // Blanks and shows both pages, releases every surface and the pages, leaves full screen.
    void ShutdownDisplay();
    // Palette entries 0..count-1 from the bitmap's colour table (see ReadBmpColourTable).
    bool LoadPalette(std::string_view name);
    // Surface n of width x height, filled with the bitmap's top-left corner mapped to
    // the nearest palette entries. n above 511 is refused with a message; a used n is
    // reported and then replaced. A missing or unreadable bitmap leaves it blank: false.
    bool LoadPicture(std::string_view name, int width, int height, int n);
    bool CreateBlankSurface(int width, int height, int n);
    // Copies never clip: the whole cell is drawn or nothing.
    void BlitToBack(int x, int y, const Cell& cell, int n);  // index 0 transparent
    void BlitSurfaceToSurface(int x, int y, const Cell& cell, int source, int target);
    void FillSurface(int n);
    void ClearBackBuffer();
    // Shows the back page (paced by the DisplayOut); the old front page becomes the back page.
    // A page identical to the one last shown, palette included, is not presented again.
    void FlipPages();

    // Inspection, for drawing code and tests. Pages are null before InitDisplay.
    const std::uint8_t* BackPage() const;
    const std::uint8_t* FrontPage() const;
    const Surface* SurfaceAt(int n) const;  // null when empty or out of range
    const std::array<PaletteEntry, 256>& Palette() const { return palette_; }

  private:
    bool CreateSurface(int width, int height, int n);
    // Keyed copy: index 0 of the source leaves the page as it was.
    bool DrawOntoPage(std::vector<std::uint8_t>& page, int x, int y, const Cell& cell, int n);
    void Present();

    DisplayOut* out_;
    MessageBox& messages_;
    PictureLookup pictures_;
    std::array<std::vector<std::uint8_t>, 2> pages_;
    int back_ = 1;
    int pageWidth_ = 0;
    int pageHeight_ = 0;
    std::array<PaletteEntry, 256> palette_{};
    std::array<Surface, kSurfaceCount> surfaces_;
    std::array<bool, kSurfaceCount> used_{};
    std::vector<std::uint8_t> shown_;  // the page last handed to out_; empty: none yet
    std::array<PaletteEntry, 256> shownPalette_{};
};
