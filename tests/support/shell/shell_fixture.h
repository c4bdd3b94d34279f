// A shell on platform stand-ins with a scratch folder, for the shell's and the editor
// program's tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "editor/display/surface_bank.h"
#include "editor/shell/editor_shell.h"
#include "editor/state/input_state.h"
#include "song/song_file.h"
#include "sound/sound_slot_bank.h"
#include "tests/support/recording_display.h"
#include "tests/support/recording_messages.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/scripted_events.h"
#include "tests/support/temp_folder.h"

// Reads the whole file; a file that cannot be opened gives an empty vector.
inline std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncates any existing file; write errors are not checked.
inline void WriteFileBytes(const std::filesystem::path& p, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

class ShellFixture : public ::testing::Test {
  protected:
    // display and shell keep references to members declared above them, which are constructed
    // first; folder and dir come after shell, so the shell's constructor cannot use the scratch
    // folder.
    ShellFixture()
        : display(&screen, messages, {}),
          shell(events, dialogs, messages, song, sound, display, input) {}

    // A saved new song with a recognisable step time and one note.
    std::filesystem::path MakeSong(const std::string& name, std::uint8_t flags = 0x80) {
        Song s;
        InitNewSong(s);
        s.header.musicWait = 321;
        s.header.flags = flags;
        // Sets key bit 4 at step 5 of track 1, so a test can tell this song apart from a new one.
        s.tracks[1][5] = 0x00000010;
        const std::filesystem::path p = dir / name;
        // A failed save is recorded as a test failure, but the path is still returned.
        EXPECT_EQ(SaveSong(s, p.string()), 1);
        return p;
    }

    ScriptedEvents events;
    ScriptedDialogs dialogs;
    RecordingMessages messages;
    RecordingDisplay screen;
    Song song;
    SoundSlotBank sound;
    SurfaceBank display;
    InputState input;
    EditorShell shell;
    TempFolder folder{"zqk_shell_test"};
    // Declared after folder so that the folder exists when its path is read.
    std::filesystem::path dir = folder.Dir();
};
