// The editor's bitmaps: which resource goes into which surface at which size, the
// composition of the piano-roll background, and decimal numbers drawn with digit cells.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "editor/display/japanese_glyphs.h"
#include "editor/display/sheet_cells.h"
#include "editor/display/surface_bank.h"

struct PictureSheet {
    std::string_view name;  // bitmap resource name
    int surface;            // surface number it is loaded into
    int width;
    int height;
    int bitCount;  // colour depth of the bitmap file
};

// The palette source: its colour table is the display palette; it is no surface.
inline constexpr PictureSheet kPaletteSheet{"PALETTE", -1, 1, 1, 8};
// Loaded by BuildBackground.
inline constexpr PictureSheet kMusicSheet{"MUSIC", kSurfaceMusic, 128, 256, 4};
// Loaded after BuildBackground, in this order.
inline constexpr std::array<PictureSheet, 19> kPictureLoadOrder{{
    {"NOTE", kSurfaceNote, 120, 120, 1},
    {"CURSOR", kSurfaceCursor, 80, 32, 4},
    {"FIGURE", kSurfaceFigure, 80, 16, 4},
    {"METER", kSurfaceMeter, 32, 480, 8},
    {"SETTING", kSurfaceSetting, 448, 74, 4},
    {"LEV", kSurfaceLev, 512, 2, 4},
    {"PER", kSurfacePer, 2, 200, 4},
    {"DOT", kSurfaceDot, 2, 2, 4},
    {"ENVE", kSurfaceEnve, 32, 128, 1},
    {"BUTTON", kSurfaceButton, 144, 72, 4},
    {"MSG", kSurfaceMsg, 128, 32, 1},
    {"DRAMS", kSurfaceDrams, 60, 12, 1},
    {"OK", kSurfaceOk, 48, 24, 4},
    {"CHECK", kSurfaceCheck, 32, 64, 4},
    {"VUNO", kSurfaceVuno, 128, 128, 4},
    {"TORVA", kSurfaceTorva, 128, 56, 1},
    {"SIGN", kSurfaceSign, kSignSheetWidth, kSignSheetHeight, 4},  // ours: the undo and save sign
    {"TEXT", kSurfaceText, kTextSheetWidth, kTextSheetHeight,
     4},  // ours: help page, tips, drum names
    {"JAPANESE", kSurfaceJapanese, kJapaneseSheetWidth, kJapaneseSheetHeight,
     4},  // ours: their Japanese
}};

// LoadPalette("PALETTE"), BuildBackground, then every sheet of kPictureLoadOrder.
// Results are not looked at: a missing picture leaves its surface blank.
void LoadAllPictures(SurfaceBank& bank);

// Loads "MUSIC" into surface 0, composes the piano-roll background in surface 1 and
// creates the six preview surfaces (30..32, 40..42).
void BuildBackground(SurfaceBank& bank);

// Draws value in decimal on the back page, right-aligned in a 40-px field whose left
// edge is x; leading zeros are not drawn. A value above what five places hold draws
// 99999 with kNumberClippedMark after the field, so no number is shown as another. A
// negative value draws a single 0 (the play position is -1 before the first step).
void DrawNumber(SurfaceBank& bank, std::int64_t value, int x, int y);
