// Picture target: one BMP file through the decoder, the colour-table reader, and the
// editor's palette and picture loading, then a drawn frame.
#include <array>
#include <vector>

#include "editor/display/bmp_decoder.h"
#include "editor/display/picture_sheets.h"
#include "editor/display/roll_screen.h"
#include "editor/display/surface_bank.h"
#include "editor/state/editor_state.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_targets.h"
#include "platform/display_out.h"
#include "song/song_file.h"
#include "tests/support/recording_messages.h"

namespace {

void CheckDecoded(const DecodedBitmap& bitmap) {
    FuzzExpect(bitmap.width >= 1 && bitmap.width <= kMaxBitmapSide, "decoded width");
    FuzzExpect(bitmap.height >= 1 && bitmap.height <= kMaxBitmapSide, "decoded height");
    FuzzExpect(bitmap.bitCount == 1 || bitmap.bitCount == 4 || bitmap.bitCount == 8,
               "decoded depth");
    FuzzExpect(bitmap.pixels.size() == static_cast<std::size_t>(bitmap.width) * bitmap.height,
               "decoded pixel count");
    FuzzExpect(bitmap.colours.size() <= 256, "decoded colour table");
}

}  // namespace

void FuzzPicture(std::span<const std::uint8_t> file) {
    DecodedBitmap bitmap;
    if (DecodeBmp(file, bitmap)) CheckDecoded(bitmap);

    std::vector<BmpColour> table;
    if (ReadBmpColourTable(file, table)) {
        FuzzExpect(table.size() <= 256, "colour table longer than a palette");
        std::array<PaletteEntry, 256> palette{};
        for (std::size_t i = 0; i < table.size(); ++i) {
            palette[i] = PaletteEntry{table[i].red, table[i].green, table[i].blue, 0};
        }
        for (const BmpColour& colour : table) NearestPaletteIndex(colour, palette);
    }

    // The editor's palette, and one of its pictures (picked by the file's length) read
    // from this file at that picture's size, then a frame drawn with it.
    RecordingMessages messages;
    SurfaceBank bank(nullptr, messages, [file](std::string_view) { return file; });
    bank.InitDisplay(640, 480);
    bank.LoadPalette(kPaletteSheet.name);
    const std::size_t pick = file.size() % (kPictureLoadOrder.size() + 1);
    if (pick == kPictureLoadOrder.size()) {
        BuildBackground(bank);
    } else {
        const PictureSheet& sheet = kPictureLoadOrder[pick];
        bank.LoadPicture(sheet.name, sheet.width, sheet.height, sheet.surface);
    }
    Song song;
    InitNewSong(song);
    EditorState state;
    DrawRollScreen(bank, song, state);
    bank.FlipPages();
}
