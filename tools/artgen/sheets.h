// One function per picture the programs embed, and the list of every file the generator writes.
#pragma once

#include <string>
#include <vector>

#include "tools/artgen/canvas.h"
#include "tools/artgen/image_files.h"

namespace artgen {

// The editor's sheets (sizes and cell layouts as the drawing code expects them).
Canvas DrawMusicSheet();  // 128x256: keyboard, grid and pan tiles, ruler, borders, name plate
Canvas
DrawCursorSheet();  // 80x32: arrow, markers, selection, block-mode dot, check mark, highlights
Canvas DrawFigureSheet();   // 80x16: digits 0-9
Canvas DrawNoteSheet();     // 120x120, one colour: 100 note icons
Canvas DrawSettingSheet();  // 448x74: lower panel and tab underline
Canvas DrawOkSheet();       // 48x24
Canvas DrawLevSheet();      // 512x2
Canvas DrawPerSheet();      // 2x200
Canvas DrawDotSheet();      // 2x2
Canvas DrawEnveSheet();     // 32x128, one colour
Canvas DrawButtonSheet();   // 144x72: nine buttons
Canvas DrawMsgSheet();      // 128x32, one colour: settings-screen labels
Canvas DrawDramsSheet();    // 60x12, one colour: five drums
Canvas DrawCheckSheet();    // 32x64: loop and low-spec boxes
Canvas DrawVunoSheet();     // 128x128: title picture
Canvas DrawTorvaSheet();    // 128x56, one colour: logo
Canvas DrawMeterSheet();    // 32x480, 256 colours: frame meter strips
Canvas DrawPaletteSheet();  // 1x1, carries the display palette
Canvas DrawSignSheet();     // 128x50: the sign's letters and plate pieces
Canvas DrawTextSheet();     // 128x130: printable ASCII in white and in yellow, the help plate

// The player's picture: title band and four 48x32 button faces.
Canvas DrawTitleSheet();  // 192x80
// Program icons, drawn at the given size (32 for window icons, the sizes below for desktops).
constexpr int kDesktopIconSizes[] = {16, 32, 48, 64, 128, 256};
Canvas DrawPlayerIcon(int size);
Canvas DrawEditorIcon(int size);

struct OutputFile {
    std::string path;  // relative to the repository root
    Bytes bytes;
};
std::vector<OutputFile> BuildAllFiles();

// A contact sheet of every picture, zoomed, as PNG bytes (for looking at the artwork).
Bytes BuildPreview(int zoom);
// The editor's screens put together from the sheets: piano roll (melodic and drum track), settings
// screen, splash while the title picture rises and at rest.
std::vector<Canvas> BuildMockups();

}  // namespace artgen
