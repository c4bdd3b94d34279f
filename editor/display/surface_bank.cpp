// The surface bank over plain memory pages.
#include "editor/display/surface_bank.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "editor/display/bmp_decoder.h"
#include "editor/display/page_changes.h"
#include "editor/display/surface_copy.h"

namespace {
// Largest side accepted for a page or a surface. InitDisplay and CreateSurface refuse anything
// above it or below 1.
constexpr int kMaxSurfaceSide = 8192;

// An empty vector, such as a released page or an unmade surface, reaches CopyCell as a null
// pointer, whatever data() returns for it.
IndexBuffer View(std::vector<std::uint8_t>& pixels, int width, int height) {
    return IndexBuffer{pixels.empty() ? nullptr : pixels.data(), width, height};
}
}  // namespace

SurfaceBank::SurfaceBank(DisplayOut* out, MessageBox& messages, PictureLookup pictures)
    : out_(out), messages_(messages), pictures_(std::move(pictures)) {}

bool SurfaceBank::InitDisplay(int width, int height, bool deviceReady) {
    // On failure nothing is set up: the pages stay empty and BackPage keeps returning null.
    if (!deviceReady || width <= 0 || height <= 0 || width > kMaxSurfaceSide ||
        height > kMaxSurfaceSide) {
        ShowTranslated(messages_, kNoDisplayText, kNoDisplayCaption);
        return false;
    }
    pageWidth_ = width;
    pageHeight_ = height;
    const auto size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    for (auto& page : pages_) page.assign(size, 0);
    // Page 1 is drawn first and page 0 starts as the front. Clearing shown_ makes the first
    // Present send the whole page.
    back_ = 1;
    shown_.clear();
    return true;
}

void SurfaceBank::ShutdownDisplay() {
    // Two clear-and-flip rounds black out both pages on the display. The second round matches what
    // is already shown, so Present only keeps that frame.
    ClearBackBuffer();
    FlipPages();
    ClearBackBuffer();
    FlipPages();
    for (int n = 0; n < kSurfaceCount; ++n) {
        surfaces_[static_cast<std::size_t>(n)] = Surface{};
        used_[static_cast<std::size_t>(n)] = false;
    }
    for (auto& page : pages_) page = {};
    pageWidth_ = 0;
    pageHeight_ = 0;
    shown_ = {};
    if (out_ != nullptr) out_->LeaveFullScreen();
}

bool SurfaceBank::LoadPalette(std::string_view name) {
    const auto file = pictures_ ? pictures_(name) : std::span<const std::uint8_t>{};
    if (file.empty()) return false;
    std::vector<BmpColour> table;
    if (!ReadBmpColourTable(file, table)) return false;
    // Only as many entries as the table holds are replaced. A 16-colour table changes entries 0 to
    // 15 and leaves the rest as they were.
    for (std::size_t i = 0; i < table.size() && i < palette_.size(); ++i) {
        palette_[i] = PaletteEntry{table[i].red, table[i].green, table[i].blue, 0};
    }
    return true;
}

bool SurfaceBank::CreateSurface(int width, int height, int n) {
    if (n < 0 || n >= kSurfaceCount) {
        ShowTranslated(messages_, kSurfaceNumberTooLargeText, kSurfaceNumberTooLargeCaption);
        return false;
    }
    const auto slot = static_cast<std::size_t>(n);
    // A used slot is reported but not refused; the new surface then replaces the old one.
    if (used_[slot]) {
        messages_.Show(FillIn(messages_.Translated(kSurfaceInUseText), {std::to_string(n)}),
                       messages_.Translated(kSurfaceInUseCaption));
    }
    // This check comes after the messages, so a bad size leaves the slot as it was and returns
    // false.
    if (width <= 0 || height <= 0 || width > kMaxSurfaceSide || height > kMaxSurfaceSide) {
        return false;  // the device would refuse such a surface
    }
    Surface s;
    s.width = width;
    s.height = height;
    s.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    surfaces_[slot] = std::move(s);
    used_[slot] = true;
    return true;
}

bool SurfaceBank::LoadPicture(std::string_view name, int width, int height, int n) {
    // The surface is made before the file is looked up. A missing or undecodable bitmap therefore
    // still leaves a blank, all-zero surface, and only the result is false.
    if (!CreateSurface(width, height, n)) return false;
    const auto file = pictures_ ? pictures_(name) : std::span<const std::uint8_t>{};
    if (file.empty()) return false;
    DecodedBitmap bitmap;
    if (!DecodeBmp(file, bitmap)) return false;
    // map turns each bitmap colour index into the nearest palette index. Indices past the bitmap's
    // colour table stay 0, the colour key.
    std::array<std::uint8_t, 256> map{};
    for (std::size_t i = 0; i < bitmap.colours.size(); ++i) {
        map[i] = NearestPaletteIndex(bitmap.colours[i], palette_);
    }
    Surface& s = surfaces_[static_cast<std::size_t>(n)];
    // Only the overlap of bitmap and surface is copied. A 6 x 6 bitmap loaded into a 2 x 3 surface
    // gives its top-left 2 columns of 3 rows; a smaller bitmap leaves the rest of the surface 0.
    const int rows = std::min(height, bitmap.height);
    const int cols = std::min(width, bitmap.width);
    for (int y = 0; y < rows; ++y) {
        const std::uint8_t* src =
            &bitmap.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(bitmap.width)];
        std::uint8_t* dst =
            &s.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width)];
        for (int x = 0; x < cols; ++x) dst[x] = map[src[x]];
    }
    return true;
}

bool SurfaceBank::CreateBlankSurface(int width, int height, int n) {
    return CreateSurface(width, height, n);
}

bool SurfaceBank::DrawOntoPage(std::vector<std::uint8_t>& page, int x, int y, const Cell& cell,
                               int n) {
    // An out-of-range or unused slot draws nothing and returns false; BlitToBack drops that
    // result.
    if (n < 0 || n >= kSurfaceCount || !used_[static_cast<std::size_t>(n)]) return false;
    Surface& s = surfaces_[static_cast<std::size_t>(n)];
    return CopyCell(View(s.pixels, s.width, s.height), cell, View(page, pageWidth_, pageHeight_), x,
                    y, true);
}

void SurfaceBank::BlitToBack(int x, int y, const Cell& cell, int n) {
    DrawOntoPage(pages_[static_cast<std::size_t>(back_)], x, y, cell, n);
}

void SurfaceBank::BlitSurfaceToSurface(int x, int y, const Cell& cell, int source, int target) {
    if (source < 0 || source >= kSurfaceCount || target < 0 || target >= kSurfaceCount) return;
    if (!used_[static_cast<std::size_t>(source)] || !used_[static_cast<std::size_t>(target)])
        return;
    Surface& s = surfaces_[static_cast<std::size_t>(source)];
    Surface& t = surfaces_[static_cast<std::size_t>(target)];
    CopyCell(View(s.pixels, s.width, s.height), cell, View(t.pixels, t.width, t.height), x, y,
             true);
}

void SurfaceBank::FillSurface(int n) {
    // Only the number is checked. An unused slot holds an empty pixel vector, so filling it
    // changes nothing.
    if (n < 0 || n >= kSurfaceCount) return;
    auto& pixels = surfaces_[static_cast<std::size_t>(n)].pixels;
    std::fill(pixels.begin(), pixels.end(), std::uint8_t{0});
}

void SurfaceBank::ClearBackBuffer() {
    auto& page = pages_[static_cast<std::size_t>(back_)];
    std::fill(page.begin(), page.end(), std::uint8_t{0});
}

void SurfaceBank::FlipPages() {
    // The index changes first, so Present shows the page just drawn, which is now the front.
    back_ = 1 - back_;
    Present();
}

void SurfaceBank::Present() {
    if (out_ == nullptr || pageWidth_ != kScreenWidth || pageHeight_ != kScreenHeight) return;
    const auto& page = pages_[static_cast<std::size_t>(1 - back_)];
    PageRect changed = kWholePage;
    // The page is compared with shown_, the copy last handed out, not with the other page, which
    // holds the frame before last. With no earlier present, or with a changed palette, the whole
    // page is sent.
    if (!shown_.empty() && shownPalette_ == palette_) {
        changed = ChangedRect(shown_.data(), page.data(), kScreenWidth, kScreenHeight);
        if (changed.Empty()) {
            out_->KeepFrame();
            return;
        }
    }
    // The whole page is copied so the next comparison sees exactly what is on screen.
    shown_ = page;
    shownPalette_ = palette_;
    out_->Present(page.data(), palette_.data(), changed);
}

const std::uint8_t* SurfaceBank::BackPage() const {
    const auto& page = pages_[static_cast<std::size_t>(back_)];
    // This is null before InitDisplay and after ShutdownDisplay, when the page vectors are empty.
    return page.empty() ? nullptr : page.data();
}

const std::uint8_t* SurfaceBank::FrontPage() const {
    const auto& page = pages_[static_cast<std::size_t>(1 - back_)];
    return page.empty() ? nullptr : page.data();
}

const Surface* SurfaceBank::SurfaceAt(int n) const {
    if (n < 0 || n >= kSurfaceCount || !used_[static_cast<std::size_t>(n)]) return nullptr;
    return &surfaces_[static_cast<std::size_t>(n)];
}
