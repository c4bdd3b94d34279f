// The list of files the generator writes, and the contact sheet for looking at them.
#include <algorithm>
#include <stdexcept>

#include "tools/artgen/font.h"
#include "tools/artgen/sheets.h"

namespace artgen {
namespace {

// One editor resource: the drawing function plus the width, height and bit depth its picture must
// have. The name becomes the file name under editor/resources/.
struct SheetSpec {
    const char* name;
    Canvas (*draw)();
    int width, height, bits;
};

// Names, sizes and depths the editor's loader expects.
constexpr SheetSpec kEditorSheets[] = {
    {"PALETTE", DrawPaletteSheet, 1, 1, 8},
    {"MUSIC", DrawMusicSheet, 128, 256, 4},
    {"CURSOR", DrawCursorSheet, 80, 32, 4},
    {"NOTE", DrawNoteSheet, 120, 120, 1},
    {"FIGURE", DrawFigureSheet, 80, 16, 4},
    {"METER", DrawMeterSheet, 32, 480, 8},
    {"SETTING", DrawSettingSheet, 448, 74, 4},
    {"OK", DrawOkSheet, 48, 24, 4},
    {"LEV", DrawLevSheet, 512, 2, 4},
    {"PER", DrawPerSheet, 2, 200, 4},
    {"DOT", DrawDotSheet, 2, 2, 4},
    {"ENVE", DrawEnveSheet, 32, 128, 1},
    {"BUTTON", DrawButtonSheet, 144, 72, 4},
    {"MSG", DrawMsgSheet, 128, 32, 1},
    {"DRAMS", DrawDramsSheet, 60, 12, 1},
    {"CHECK", DrawCheckSheet, 32, 64, 4},
    {"VUNO", DrawVunoSheet, 128, 128, 4},
    {"TORVA", DrawTorvaSheet, 128, 56, 1},
    {"SIGN", DrawSignSheet, 128, 50, 4},
    {"TEXT", DrawTextSheet, 128, 130, 4},
};

// Draws the sheet and throws if the drawing's size differs from the table, so a wrongly sized
// sheet never reaches the encoder.
Canvas Checked(const SheetSpec& s) {
    Canvas c = s.draw();
    if (c.width != s.width || c.height != s.height)
        throw std::runtime_error(std::string(s.name) + " was drawn at the wrong size");
    return c;
}

// The player's window as the desktop shows it, at 2x: the picture at (2, 2) on light grey.
RgbImage PlayerWindowScreenshot() {
    // The margin is two unzoomed pixels on each side, hence the + 4 before zooming. For example, a
    // title drawn 100 by 50 becomes 200 by 100 in RGB, the shot becomes 208 by 108, and the title
    // is copied in at (4, 4).
    constexpr int kZoom = 2;
    const RgbImage title = ToRgb(DrawTitleSheet(), kZoom);
    RgbImage shot;
    shot.width = (title.width / kZoom + 4) * kZoom;
    shot.height = (title.height / kZoom + 4) * kZoom;
    shot.pixels.assign(static_cast<std::size_t>(shot.width * shot.height), Rgb{192, 192, 192});
    shot.alpha.assign(shot.pixels.size(), 255);
    for (int y = 0; y < title.height; ++y)
        for (int x = 0; x < title.width; ++x)
            shot.pixels[static_cast<std::size_t>((y + 2 * kZoom) * shot.width + x + 2 * kZoom)] =
                title.pixels[static_cast<std::size_t>(y * title.width + x)];
    return shot;
}

}  // namespace

// Every editor sheet is size-checked and written at its table depth. The title sheet is written as
// a 4-bit BMP without a size check. Each program also gets a 32-pixel, 32-bit BMP icon and a PNG
// for each desktop icon size.
std::vector<OutputFile> BuildAllFiles() {
    std::vector<OutputFile> files;
    for (const SheetSpec& s : kEditorSheets)
        files.push_back({std::string("editor/resources/") + s.name + ".bmp",
                         EncodeIndexedBmp(Checked(s), s.bits)});
    files.push_back({"player/resources/TITLE.bmp", EncodeIndexedBmp(DrawTitleSheet(), 4)});
    files.push_back({"player/resources/ICON.bmp", Encode32BitBmp(ToRgb(DrawPlayerIcon(32)))});
    files.push_back({"editor/resources/ICON.bmp", Encode32BitBmp(ToRgb(DrawEditorIcon(32)))});
    // Desktop icons, each size drawn for itself.
    for (int size : kDesktopIconSizes) {
        const std::string folder =
            "share/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps/";
        files.push_back({folder + "zqk-player.png", EncodePng(ToRgb(DrawPlayerIcon(size)))});
        files.push_back({folder + "zqk-editor.png", EncodePng(ToRgb(DrawEditorIcon(size)))});
    }
    files.push_back({"share/screenshots/player_window.png", EncodePng(PlayerWindowScreenshot())});
    return files;
}

// Sheets of a single pixel are left out of the preview. The title and a strip of desktop icons up
// to 128 px are added after the editor sheets.
Bytes BuildPreview(int zoom) {
    std::vector<std::pair<std::string, Canvas>> all;
    for (const SheetSpec& s : kEditorSheets)
        if (s.width * s.height > 1) all.emplace_back(s.name, Checked(s));
    all.emplace_back("TITLE", DrawTitleSheet());
    all.emplace_back("ICONS", [] {
        // Each icon size up to 128 takes two icons plus 4 px after each. For example, sizes 16 and
        // 32 would give 2*20 + 2*36 = 112 px.
        int width = 0;
        for (int size : kDesktopIconSizes)
            if (size <= 128) width += 2 * (size + 4);
        Canvas c(width, 128);
        int x = 0;
        for (int size : kDesktopIconSizes) {
            if (size > 128) continue;
            Stamp(c, x, 0, DrawPlayerIcon(size));
            Stamp(c, x + size + 4, 0, DrawEditorIcon(size));
            x += 2 * (size + 4);
        }
        return c;
    }());
    // Shelf packing, a grey backdrop with a checker showing transparent pixels.
    const int sheetWidth = 700;
    // y starts at 14 so the labels of the first shelf, drawn 10 px above each picture, stay on the
    // sheet.
    int x = 4, y = 14, shelf = 0;
    std::vector<std::pair<int, int>> places;
    for (auto& [name, pic] : all) {
        // A picture that would cross the right margin starts a new shelf, 16 px below the tallest
        // picture of the last shelf. The wrap test uses the picture width alone, while the advance
        // also makes room for a wider label.
        if (x + pic.width + 4 > sheetWidth) {
            x = 4;
            y += shelf + 16;
            shelf = 0;
        }
        places.emplace_back(x, y);
        x += std::max(pic.width, TextWidth(name, TextStyle{1})) + 8;
        shelf = std::max(shelf, pic.height);
    }
    const int sheetHeight = y + shelf + 4;
    Canvas labels(sheetWidth, sheetHeight);
    for (std::size_t i = 0; i < all.size(); ++i)
        DrawText(labels, places[i].first, places[i].second - 10, all[i].first, TextStyle{kWhite});
    RgbImage img;
    img.width = sheetWidth * zoom;
    img.height = sheetHeight * zoom;
    img.pixels.assign(static_cast<std::size_t>(img.width * img.height), Rgb{70, 70, 70});
    img.alpha.assign(img.pixels.size(), 255);
    const Palette& pal = DisplayPalette();
    // Paints one sheet pixel as a zoom by zoom block of the output image.
    auto put = [&](int px, int py, Rgb c) {
        for (int j = 0; j < zoom; ++j)
            for (int i = 0; i < zoom; ++i)
                img.pixels[static_cast<std::size_t>((py * zoom + j) * img.width + px * zoom + i)] =
                    c;
    };
    // Labels are drawn first and pictures after. Where a picture's pixels are 0, a 4 by 4 checker
    // of black and dark grey shows through.
    for (int py = 0; py < sheetHeight; ++py)
        for (int px = 0; px < sheetWidth; ++px)
            if (labels.At(px, py)) put(px, py, pal[labels.At(px, py)]);
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Canvas& pic = all[i].second;
        for (int py = 0; py < pic.height; ++py)
            for (int px = 0; px < pic.width; ++px) {
                const std::uint8_t p = pic.At(px, py);
                const Rgb back = ((px / 4 + py / 4) % 2) ? Rgb{0, 0, 0} : Rgb{24, 24, 24};
                put(places[i].first + px, places[i].second + py, p ? pal[p] : back);
            }
    }
    return EncodePng(img);
}

}  // namespace artgen
