// What the desktop editor does with a list of actions, for the web editor's tests: the
// headless editor (the desktop's code on test doubles) opens a song, runs the actions,
// and writes the song file Ctrl+S saved and the pages asked for as RGBA.
//     web_editor_script SONG OUT_DIR ACTION...
// ACTION: move:X,Y  click:X,Y  rdrag:X1,Y1,X2,Y2 (right button)  key:NAME  ctrl:NAME
//         snap:NAME (the page now, to OUT_DIR/NAME.rgba)  title (the splash's title picture)
//     web_editor_script --rgba PICTURE.png OUT.rgba   (a golden image as RGBA)
//     web_editor_script --places   (where the settings button, the icon picker's third
//                                   icon, the settings screen's OK, the track tabs and the
//                                   settings fields are, as NAME X,Y lines)
//     web_editor_script --golden-song OUT.zqk   (the golden screen images' song)
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "base/png_file.h"
#include "editor/display/sheet_cells.h"
#include "editor/interaction/button_panel.h"
#include "editor/interaction/run_editor.h"
#include "song/song_image.h"
#include "tests/support/display/golden_song.h"
#include "tests/support/interaction/headless_editor.h"

namespace {

// Always returns false, so callers can write `return Fail(...)`; main pairs it with the comma
// operator to exit with 1.
bool Fail(const std::string& why) {
    std::fprintf(stderr, "web_editor_script: %s\n", why.c_str());
    return false;
}

bool WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // True only when the stream is still good after the write; otherwise the failure is reported
    // and false comes back.
    return static_cast<bool>(out) || Fail("cannot write " + path);
}

// The last page shown, through the last palette, as RGBA bytes.
std::vector<std::uint8_t> LastPage(const RecordingDisplay& screen) {
    std::vector<std::uint8_t> rgba;
    // Gives empty bytes when no page has been kept or the palette is not complete, so a snap taken
    // before any presented frame writes an empty file.
    if (screen.pages.empty() || screen.lastPalette.size() != 256) return rgba;
    for (const std::uint8_t index : screen.pages.back()) {
        const PaletteEntry& colour = screen.lastPalette[index];
        // Each palette index becomes four bytes, and alpha is always opaque.
        rgba.insert(rgba.end(), {colour.red, colour.green, colour.blue, 255});
    }
    return rgba;
}

// The only names key: and ctrl: accept; any other name fails with "no key".
const std::map<std::string, KeyId>& KeyNames() {
    static const std::map<std::string, KeyId> names = {
        {"Left", KeyId::Left},     {"Right", KeyId::Right}, {"Up", KeyId::Up},
        {"Down", KeyId::Down},     {"A", KeyId::A},         {"P", KeyId::P},
        {"Escape", KeyId::Escape}, {"Z", KeyId::Z},         {"Y", KeyId::Y},
        {"S", KeyId::S},           {"E", KeyId::E},         {"Space", KeyId::Space},
        {"Home", KeyId::Home},     {"F1", KeyId::F1},
    };
    return names;
}

// Parses comma-separated integers: for "12,34", stoi reads 12 using 2 characters, at skips to 3
// past the comma, and 34 follows. Each separator is one character, and a field that is not a
// number makes std::stoi throw.
std::vector<int> Numbers(const std::string& text) {
    std::vector<int> numbers;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t used = 0;
        numbers.push_back(std::stoi(text.substr(at), &used));
        at += used + 1;
    }
    return numbers;
}

bool Run(HeadlessEditor& editor, const std::string& outDir, const std::string& action) {
    const std::size_t colon = action.find(':');
    const std::string verb = action.substr(0, colon);
    const std::string rest = colon == std::string::npos ? "" : action.substr(colon + 1);
    // A frame between actions, as the page has at least one between its events.
    auto frames = [&editor](int count) {
        for (int i = 0; i < count; ++i) {
            editor.Frame();
            // Keeps only the newest page, so the number of kept pages stays at one and LastPage
            // sees the latest.
            if (editor.screen.pages.size() > 1)
                editor.screen.pages.erase(editor.screen.pages.begin());
        }
    };
    if (verb == "move" || verb == "click") {
        const std::vector<int> at = Numbers(rest);
        if (at.size() != 2) return Fail("bad " + action);
        editor.MoveTo(at[0], at[1]);
        frames(1);
        // The press and the release each get a frame of their own, so the editor handles them in
        // separate frames.
        if (verb == "click") {
            editor.events.Button(ButtonId::Left, true);
            frames(1);
            editor.events.Button(ButtonId::Left, false);
            frames(1);
        }
    } else if (verb == "rdrag") {
        const std::vector<int> at = Numbers(rest);
        if (at.size() != 4) return Fail("bad " + action);
        editor.MoveTo(at[0], at[1]);
        frames(1);
        editor.events.Button(ButtonId::Right, true);
        frames(1);
        editor.MoveTo(at[2], at[3]);
        frames(1);
        editor.events.Button(ButtonId::Right, false);
        frames(1);
    } else if (verb == "key" || verb == "ctrl") {
        const auto key = KeyNames().find(rest);
        if (key == KeyNames().end()) return Fail("no key " + rest);
        // Ctrl is held on both the press and the release.
        const std::uint8_t modifiers = verb == "ctrl" ? kModifierCtrl : 0;
        editor.events.Key(key->second, true, modifiers);
        frames(1);
        editor.events.Key(key->second, false, modifiers);
        frames(1);
    } else if (verb == "snap") {
        // Two frames first, so the result of the previous action is drawn before the page is
        // taken.
        frames(2);
        return WriteBytes(outDir + "/" + rest + ".rgba", LastPage(editor.screen));
    } else if (verb == "title") {
        // Runs the splash to the frame count just past its logo and bounce frames; a false from
        // SplashFrame fails the script.
        if (!SplashFrame(editor.context, *editor.state, kLogoFrames + kBounceFrames))
            return Fail("the splash ended");
        return WriteBytes(outDir + "/title.rgba", LastPage(editor.screen));
    } else {
        return Fail("no action " + action);
    }
    return true;
}

// Returns an exit status: 0 when written, 1 otherwise. An unreadable file reaches DecodePng as
// empty bytes.
int GoldenAsRgba(const std::string& png, const std::string& out) {
    std::ifstream in(png, std::ios::binary);
    const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>()};
    RgbaPicture picture;
    std::string error;
    if (!DecodePng(file, picture, error)) return Fail(png + ": " + error), 1;
    return WriteBytes(out, picture.rgba) ? 0 : 1;
}

}  // namespace

// One "NAME X,Y" line on standard output.
void PrintPlace(const char* name, int x, int y) {
    std::printf("%s %d,%d\n", name, x, y);
}

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--rgba") return GoldenAsRgba(argv[2], argv[3]);
    if (argc == 2 && std::string(argv[1]) == "--places") {
        // Each place is the centre of its hit area, with integer division rounding down.
        const HitArea settings = ButtonHit(kButtonSettings);
        PrintPlace("settings", (settings.left + settings.right) / 2,
                   (settings.top + settings.bottom) / 2);
        // The third icon lies two icon widths in from the picker's left edge, plus half an icon to
        // its middle.
        PrintPlace("icon", kIconPickerHit.left + 2 * kNoteIconSize + kNoteIconSize / 2,
                   kIconPickerHit.top + kNoteIconSize / 2);
        PrintPlace("ok", (kOkButtonHit.left + kOkButtonHit.right) / 2,
                   (kOkButtonHit.top + kOkButtonHit.bottom) / 2);
        // The strip is split into equal tabs: a strip 400 wide with 4 tabs gives width 100 and
        // centres at 50, 150, 250 and 350 past the left edge.
        const int tabWidth = (kTrackTabsHit.right - kTrackTabsHit.left) / kTrackTabCount;
        for (int t = 0; t < kTrackTabCount; ++t) {
            PrintPlace(("tab" + std::to_string(t)).c_str(),
                       kTrackTabsHit.left + tabWidth * t + tabWidth / 2,
                       (kTrackTabsHit.top + kTrackTabsHit.bottom) / 2);
        }
        for (int f = 0; f < kSettingsFieldCount; ++f) {
            const HitArea field = SettingsFieldHit(f);
            PrintPlace(("field" + std::to_string(f)).c_str(), (field.left + field.right) / 2,
                       (field.top + field.bottom) / 2);
        }
        return 0;
    }
    if (argc == 3 && std::string(argv[1]) == "--golden-song") {
        return WriteBytes(argv[2], SongFileBytes(GoldenSong())) ? 0 : 1;
    }
    // Fewer than three arguments, and none of the modes above: print usage and exit with 2.
    if (argc < 3) {
        std::fprintf(stderr, "usage: web_editor_script SONG OUT_DIR ACTION...\n");
        return 2;
    }
    const std::string outDir = argv[2];
    // Works on a copy inside OUT_DIR, so Ctrl+S overwrites the copy and the input song stays as it
    // was.
    const std::string songPath = outDir + "/" + std::filesystem::path(argv[1]).filename().string();
    std::filesystem::copy_file(argv[1], songPath,
                               std::filesystem::copy_options::overwrite_existing);
    HeadlessEditor editor(true, true);
    // Needed for snap and title, which read the kept pages.
    editor.screen.keepPages = true;
    // Anything other than 1 from ChooseSong is taken as not a song.
    if (editor.shell.ChooseSong(songPath) != 1) return Fail("not a song: " + songPath), 1;
    editor.Prepare();
    for (int i = 3; i < argc; ++i) {
        // The first failing action ends the run with 1, and the copy is not renamed.
        if (!Run(editor, outDir, argv[i])) return 1;
    }
    // The copy, with whatever Ctrl+S saved into it, becomes saved.zqk; if nothing was saved, it is
    // the unchanged input.
    std::filesystem::rename(songPath, outDir + "/saved.zqk");
    return 0;
}
