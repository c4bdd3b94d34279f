/*
 * Exercises EditorShell against the fake events, dialogs, messages, sound and display that
 * ShellFixture provides. It covers command-line parsing, how ChooseSong loads a song, imports a
 * MIDI file or falls back to the open dialog, and what CloseEditor and PumpMessages do at shutdown
 * and on termination. Each test queues its answers in dialogs.answers before the call that shows a
 * dialog. A dialog with no queued answer acts as cancelled, as the quoted-path test shows. Tests
 * then compare the recorded dialog and message calls with the bytes left on disk.
 */
#include "editor/shell/editor_shell.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "editor/app/midi_file_import.h"
#include "song/song_file.h"
#include "tests/support/shell/shell_fixture.h"

namespace fs = std::filesystem;

namespace {

// Adds only a way to bring up the display and sound, which the shutdown tests need before
// CloseEditor has anything to release.
class ShellTest : public ShellFixture {
  protected:
    void OpenEditor() {
        // ASSERT stops the calling test at once if the 640 by 480 display cannot be made.
        ASSERT_TRUE(display.InitDisplay(640, 480));
        sound.InitSound(true);
    }
};

// ---- Command line

TEST(ReadEditorArguments, LeadingVerboseIsAnOptionAnywhereElseAPath) {
    // Only argv[1] is tested for --verbose. The rest is joined with single spaces, so {"editor",
    // "--verbose", "/tmp/a", "b.zqk"} gives a verbose run with path "/tmp/a b.zqk", and a second
    // --verbose becomes the path itself.
    const struct {
        std::vector<const char*> argv;
        bool verbose;
        std::string path;
    } cases[] = {
        {{"editor"}, false, ""},
        {{"editor", "--verbose"}, true, ""},
        {{"editor", "--verbose", "/tmp/a", "b.zqk"}, true, "/tmp/a b.zqk"},
        {{"editor", "/tmp/a.zqk", "--verbose"}, false, "/tmp/a.zqk --verbose"},
        {{"editor", "./--verbose"}, false, "./--verbose"},
        {{"editor", "--verbose", "--verbose"}, true, "--verbose"},
    };
    for (const auto& c : cases) {
        const EditorArguments a =
            ReadEditorArguments(static_cast<int>(c.argv.size()), c.argv.data());
        EXPECT_EQ(a.verbose, c.verbose) << c.path;
        EXPECT_EQ(a.songPath, c.path);
    }
}

// ---- Start-up

TEST_F(ShellTest, CommandLineNamingASongOpensItWithoutDialog) {
    // MakeSong writes a song whose musicWait is 321 and whose tracks[1][5] is 0x10. The checks
    // below confirm that this file, not another, was loaded.
    const fs::path p = MakeSong("tune.zqk");
    EXPECT_EQ(shell.ChooseSong(p.string()), 1);
    EXPECT_TRUE(dialogs.openCalls.empty());
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(song.header.musicWait, 321u);
    EXPECT_EQ(song.tracks[1][5], 0x10u);
    EXPECT_EQ(shell.SongPath(), p.string());
    EXPECT_FALSE(shell.NewSongPending());
}

TEST_F(ShellTest, PathWithBlanksJoinedFromSeveralArgumentsOpens) {
    const fs::path p = MakeSong("my  song.zqk");
    // The empty a2 makes the join "dir/my" + " " + "" + " " + "song.zqk", which restores the two
    // blanks in the file name.
    std::string a0 = "editor", a1 = (dir / "my").string(), a2 = "", a3 = "song.zqk";
    const char* argv[] = {a0.c_str(), a1.c_str(), a2.c_str(), a3.c_str()};
    EXPECT_EQ(shell.ChooseSong(JoinCommandLine(4, argv)), 1);
    EXPECT_EQ(shell.SongPath(), p.string());
}

TEST_F(ShellTest, QuotedPathDoesNotOpenAndTheOpenDialogIsShown) {
    const fs::path p = MakeSong("tune.zqk");
    // Quoted in place: g++ 12 at -O2 reports a false -Wrestrict for "\"" + std::string.
    std::string quoted = p.string();
    quoted.insert(quoted.begin(), '"');
    quoted.push_back('"');
    // The quotes are kept, so no file matches and the open dialog appears. It returns 0 because no
    // answer was queued.
    EXPECT_EQ(shell.ChooseSong(quoted), 0);  // dialog cancelled
    ASSERT_EQ(dialogs.openCalls.size(), 1u);
    EXPECT_EQ(dialogs.openCalls[0].title, "Open Song");
    EXPECT_TRUE(dialogs.openCalls[0].createPrompt);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ShellTest, NotASongOnTheCommandLineShowsTheMessageAndEnds) {
    const fs::path p = dir / "notes.txt";
    WriteFileBytes(p, {'h', 'e', 'l', 'l', 'o'});
    // In the user's language: here, the texts in brackets.
    messages.translate = [](std::string_view english) {
        return std::string("[").append(english).append("]");
    };
    EXPECT_EQ(shell.ChooseSong(p.string()), 0);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "[This is not a valid ZQK file.]");
    EXPECT_EQ(messages.shown[0].caption, "[File error!]");
    EXPECT_TRUE(dialogs.openCalls.empty());
}

TEST_F(ShellTest, EmptyCommandLineOrFolderAsksWithTheOpenDialog) {
    // An empty line, a folder and a file that does not exist each lead to the open dialog, and
    // none of them shows a message.
    for (const std::string& line : {std::string(), dir.string(), (dir / "missing.zqk").string()}) {
        dialogs.openCalls.clear();
        EXPECT_EQ(shell.ChooseSong(line), 0) << line;
        EXPECT_EQ(dialogs.openCalls.size(), 1u) << line;
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ShellTest, DialogChoosingASongLoadsIt) {
    const fs::path p = MakeSong("chosen.zqk");
    dialogs.answers.push_back({kDialogReadable, p.string(), {}});
    EXPECT_EQ(shell.ChooseSong(""), 1);
    EXPECT_EQ(song.header.musicWait, 321u);
    EXPECT_EQ(shell.SongPath(), p.string());
    // Queued events are discarded at least once around the dialog.
    EXPECT_GE(events.discards, 1);
}

TEST_F(ShellTest, DialogChoosingSomethingElseShowsTheMessageAndEnds) {
    const fs::path p = dir / "image.png";
    WriteFileBytes(p, {0x89, 'P', 'N', 'G'});
    dialogs.answers.push_back({kDialogReadable, p.string(), {}});
    EXPECT_EQ(shell.ChooseSong(""), 0);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].caption, "File error!");
}

// A MIDI file, from the command line or the dialog, becomes a song beside it (never
// over an existing file), and that song is opened.
// Format 0, 96 pulses a quarter, tempo 600000 us, one note on channel 1 at step 2.
const std::vector<std::uint8_t> kOneNoteMidi = {
    'M',  'T',  'h',  'd', 0,   0,    0,    6,  0,    0,    0,    1,    0,    96,
    'M',  'T',  'r',  'k', 0,   0,    0,    19, 0x00, 0xFF, 0x51, 0x03, 0x09, 0x27,
    0xC0, 0x30, 0x90, 60,  100, 0x18, 0x80, 60, 0,    0x00, 0xFF, 0x2F, 0x00};

TEST_F(ShellTest, MidiFileIsImportedBesideItAndOpened) {
    MidiFileImport midiImport;
    shell.SetMidiImport(&midiImport);
    WriteFileBytes(dir / "tune.mid", kOneNoteMidi);
    // tune.zqk is already taken, so the import has to pick another name and must leave this file's
    // bytes untouched.
    const fs::path taken = MakeSong("tune.zqk");
    const auto takenBytes = ReadFileBytes(taken);
    EXPECT_EQ(shell.ChooseSong((dir / "tune.mid").string()), 1);
    EXPECT_TRUE(messages.shown.empty());
    // The first free name is tune-2.zqk.
    EXPECT_EQ(shell.SongPath(), (dir / "tune-2.zqk").string());
    EXPECT_EQ(ReadFileBytes(taken), takenBytes);
    EXPECT_EQ(song.header.musicWait, 150u);
    EXPECT_NE(KeyMask(song.tracks[0][2]), 0u);
    EXPECT_FALSE(shell.NewSongPending());

    dialogs.answers.push_back({kDialogReadable, (dir / "tune.mid").string(), {}});
    EXPECT_EQ(shell.ChooseSong(""), 1);
    // tune-2.zqk now exists from the first import, so the same MIDI file chosen through the dialog
    // becomes tune-3.zqk.
    EXPECT_EQ(shell.SongPath(), (dir / "tune-3.zqk").string());
}

TEST_F(ShellTest, BrokenMidiFileSaysWhyAndEnds) {
    MidiFileImport midiImport;
    shell.SetMidiImport(&midiImport);
    // The header is cut after ten bytes. The message names the file and the reason, and no song is
    // created.
    WriteFileBytes(dir / "cut.mid", {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1});
    EXPECT_EQ(shell.ChooseSong((dir / "cut.mid").string()), 0);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text,
              "This MIDI file cannot be made into a song.\ncut.mid: is cut short inside its header "
              "chunk.");
    EXPECT_EQ(messages.shown[0].caption, "File error!");
    EXPECT_FALSE(fs::exists(dir / "cut.zqk"));
}

// A program without a MIDI import (the browser's editor) judges the file as a song:
// no song is made beside it.
TEST_F(ShellTest, WithoutAMidiImportAMidiFileIsNoSong) {
    // Without SetMidiImport, the MIDI bytes are judged as a song file and refused with the plain
    // invalid-song text.
    WriteFileBytes(dir / "tune.mid", kOneNoteMidi);
    EXPECT_EQ(shell.ChooseSong((dir / "tune.mid").string()), 0);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, kInvalidSongText);
    EXPECT_FALSE(fs::exists(dir / "tune.zqk"));
}

TEST_F(ShellTest, DialogNamingANewFileMarksANewSong) {
    const fs::path p = dir / "fresh.zqk";
    // A new-file answer records the path and marks a new song pending, but nothing is written
    // until the song is saved.
    dialogs.answers.push_back({kDialogNewFile, p.string(), {}});
    EXPECT_EQ(shell.ChooseSong(""), 1);
    EXPECT_TRUE(shell.NewSongPending());
    EXPECT_EQ(shell.SongPath(), p.string());
    EXPECT_FALSE(fs::exists(p));
}

TEST_F(ShellTest, SongTooLargeToHoldIsRefusedLikeAnInvalidFile) {
    const fs::path p = MakeSong("huge.zqk");
    auto bytes = ReadFileBytes(p);
    // Overwrites four header bytes so the file claims a song too large to hold. Loading refuses it
    // with the same message as a malformed file.
    bytes[20] = 0xFF;
    bytes[21] = 0xFF;
    bytes[22] = 0xFF;
    bytes[23] = 0x7F;
    WriteFileBytes(p, bytes);
    EXPECT_EQ(shell.ChooseSong(p.string()), 0);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "This is not a valid ZQK file.");
}

TEST_F(ShellTest, CommandLineLongerThan259CharactersIsKeptWhole) {
    fs::path deep = dir;
    while (deep.string().size() < 300) deep /= std::string(40, 'd');
    fs::create_directories(deep);
    const fs::path p = deep / "long.zqk";
    Song s;
    InitNewSong(s);
    ASSERT_EQ(SaveSong(s, p.string()), 1);
    ASSERT_GT(p.string().size(), 259u);
    EXPECT_EQ(shell.ChooseSong(p.string()), 1);
    EXPECT_EQ(shell.SongPath(), p.string());
}

// ---- Shutdown

TEST_F(ShellTest, EditableSongIsOfferedAndSavedOverItsFile) {
    const fs::path p = MakeSong("tune.zqk");
    ASSERT_EQ(shell.ChooseSong(p.string()), 1);
    OpenEditor();
    // A change to track data, which the close should offer to save.
    song.tracks[0][0] = 0x04000001;  // an edit
    WaveFormat format{1, 1, 22050, 22050, 1, 8, 0};
    ASSERT_TRUE(sound.CreateSlotBuffer(400, 1000, format));
    sound.PlaySlot(400, kPlayLooping);
    ASSERT_TRUE(sound.SlotPlaying(400));
    display.CreateBlankSurface(8, 8, 5);
    bool destroyed = false;
    shell.SetDestroyWindow([&] { destroyed = true; });
    // An answer with an empty path saves over the proposed path, as the reloaded file shows.
    dialogs.answers.push_back({kDialogReadable, "", {}});

    shell.CloseEditor();

    // Closing stops the looping slot, leaves the screen once, frees surface 5, shows one save
    // dialog and destroys the window.
    EXPECT_FALSE(sound.SlotPlaying(400));
    EXPECT_EQ(screen.leaves, 1);
    EXPECT_EQ(display.SurfaceAt(5), nullptr);
    ASSERT_EQ(dialogs.saveCalls.size(), 1u);
    EXPECT_EQ(dialogs.saveCalls[0].proposed, p.string());
    EXPECT_EQ(dialogs.saveCalls[0].title, "Save Song");
    EXPECT_TRUE(destroyed);
    Song back;
    ASSERT_EQ(LoadSong(back, p.string()), 1);
    EXPECT_EQ(back.tracks[0][0], 0x04000001u);
    // Flag 0x80 is kept, so the saved song stays editable.
    EXPECT_EQ(back.header.flags, 0x80);
}

TEST_F(ShellTest, NewSongIsSavedUnderTheNameChosenAtStartUp) {
    const fs::path p = dir / "fresh.zqk";
    dialogs.answers.push_back({kDialogNewFile, p.string(), {}});
    ASSERT_EQ(shell.ChooseSong(""), 1);
    InitNewSong(song);  // what the main loop does for a pending new song
    OpenEditor();
    dialogs.answers.push_back({kDialogNewFile, "", {}});
    shell.CloseEditor();
    ASSERT_EQ(dialogs.saveCalls.size(), 1u);
    EXPECT_EQ(dialogs.saveCalls[0].proposed, p.string());
    const auto bytes = ReadFileBytes(p);
    // 5144 bytes is 1048 + 16 × 256, following the size rule the grown-size test checks. Byte 3
    // carries the editable flag 0x80.
    ASSERT_EQ(bytes.size(), 5144u);
    EXPECT_EQ(bytes[3], 0x80);
}

TEST_F(ShellTest, LockedSongShowsNoDialogAndLeavesTheFile) {
    // Flags 0x00 make the song not editable. Closing then shows no save dialog and leaves the file
    // as it was, yet the screen is still left once.
    const fs::path p = MakeSong("locked.zqk", 0x00);
    const auto before = ReadFileBytes(p);
    ASSERT_EQ(shell.ChooseSong(p.string()), 1);
    OpenEditor();
    song.tracks[0][0] = 1;
    shell.CloseEditor();
    EXPECT_TRUE(dialogs.saveCalls.empty());
    EXPECT_EQ(ReadFileBytes(p), before);
    EXPECT_EQ(screen.leaves, 1);
}

TEST_F(ShellTest, CancelledSaveWritesNothingEvenWithPHeld) {
    const fs::path p = MakeSong("tune.zqk");
    const auto before = ReadFileBytes(p);
    ASSERT_EQ(shell.ChooseSong(p.string()), 1);
    OpenEditor();
    song.tracks[0][0] = 1;
    input.keysHeld = kKeyP;
    // A cancelled save writes nothing, even with P held.
    dialogs.answers.push_back({kDialogCancelled, "", {}});
    shell.CloseEditor();
    EXPECT_EQ(dialogs.saveCalls.size(), 1u);
    EXPECT_EQ(ReadFileBytes(p), before);
}

TEST_F(ShellTest, PHeldLocksTheSavedSongKeepingTheOtherFlagBits) {
    const fs::path p = MakeSong("tune.zqk", 0x85);
    ASSERT_EQ(shell.ChooseSong(p.string()), 1);
    OpenEditor();
    // P is still held when Escape closes in the same pump. The saved flags become 0x85 with 0x80
    // cleared, which is 0x05.
    events.Key(KeyId::P, true);
    events.Key(KeyId::Escape, true);
    dialogs.answers.push_back({kDialogReadable, "", {}});
    EXPECT_FALSE(shell.PumpMessages(input));
    EXPECT_EQ(ReadFileBytes(p)[3], 0x05);
    // The next run opens it read-only and offers no save.
    Song again;
    ASSERT_EQ(LoadSong(again, p.string()), 1);
    EXPECT_FALSE(again.Editable());
}

TEST_F(ShellTest, PReleasedBeforeClosingDoesNotLock) {
    const fs::path p = MakeSong("tune.zqk");
    ASSERT_EQ(shell.ChooseSong(p.string()), 1);
    OpenEditor();
    events.Key(KeyId::P, true);
    // P is released before the close, so the flag stays 0x80.
    events.Key(KeyId::P, false);
    events.Close();
    dialogs.answers.push_back({kDialogReadable, "", {}});
    EXPECT_FALSE(shell.PumpMessages(input));
    EXPECT_EQ(ReadFileBytes(p)[3], 0x80);
}

TEST_F(ShellTest, PPressedInsideTheDialogDoesNotLock) {
    const fs::path p = MakeSong("tune.zqk");
    ASSERT_EQ(shell.ChooseSong(p.string()), 1);
    OpenEditor();
    // The callback presses P while the dialog is open. That press does not lock the song, and the
    // held keys are cleared afterwards.
    dialogs.answers.push_back({kDialogReadable, "", [this] { events.Key(KeyId::P, true); }});
    shell.CloseEditor();
    EXPECT_EQ(ReadFileBytes(p)[3], 0x80);
    EXPECT_EQ(input.keysHeld, 0u);
}

TEST_F(ShellTest, KeysMeantForTheSaveDialogDoNotCloseAgain) {
    const fs::path p = MakeSong("tune.zqk");
    ASSERT_EQ(shell.ChooseSong(p.string()), 1);
    OpenEditor();
    // Escape cancels the dialog; the same key then reaches the program window.
    dialogs.answers.push_back({kDialogCancelled, "", [this] { events.Key(KeyId::Escape, true); }});
    dialogs.answers.push_back({kDialogReadable, "", {}});
    events.Key(KeyId::Escape, true);
    EXPECT_FALSE(shell.PumpMessages(input));
    // The second pump takes that Escape without closing again. The still-queued readable answer
    // shows that no second dialog appeared.
    EXPECT_FALSE(shell.PumpMessages(input));
    EXPECT_EQ(dialogs.saveCalls.size(), 1u);
    shell.CloseEditor();  // the SAVE/END path after a close: nothing more
    EXPECT_EQ(dialogs.saveCalls.size(), 1u);
    EXPECT_EQ(screen.leaves, 1);
}

TEST_F(ShellTest, GrownMusicSizeIsSavedWithFullTracks) {
    const fs::path p = MakeSong("tune.zqk");
    ASSERT_EQ(shell.ChooseSong(p.string()), 1);
    OpenEditor();
    song.header.musicSize = 300;  // changed in the settings screen, left without OK
    dialogs.answers.push_back({kDialogReadable, "", {}});
    shell.CloseEditor();
    const auto bytes = ReadFileBytes(p);
    // 1048 + 16 × 300 = 5848 bytes. The tracks are widened to the grown size, with old steps kept
    // and new ones zero.
    ASSERT_EQ(bytes.size(), 1048u + 16u * 300u);
    Song back;
    ASSERT_EQ(LoadSong(back, p.string()), 1);
    EXPECT_EQ(back.tracks[1][5], 0x10u);
    EXPECT_EQ(back.tracks[1][299], 0u);
}

TEST_F(ShellTest, SaveThatCannotBeWrittenSaysSoAndAsksAgain) {
    const fs::path p = MakeSong("tune.zqk");
    ASSERT_EQ(shell.ChooseSong(p.string()), 1);
    OpenEditor();
    const fs::path elsewhere = dir / "other.zqk";
    // The first answer names a folder that does not exist, so the save fails, a message is shown
    // and the dialog returns. The second answer succeeds.
    dialogs.answers.push_back({kDialogNewFile, (dir / "no-such-folder" / "x.zqk").string(), {}});
    dialogs.answers.push_back({kDialogNewFile, elsewhere.string(), {}});
    shell.CloseEditor();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "The file could not be saved.");
    EXPECT_EQ(dialogs.saveCalls.size(), 2u);
    EXPECT_EQ(ReadFileBytes(elsewhere).size(), 5144u);
}

TEST_F(ShellTest, SaveOverAnExistingFileReplacesItWithoutQuestion) {
    const fs::path p = MakeSong("tune.zqk");
    const fs::path other = dir / "other.zqk";
    // Ten 0xAB bytes stand in for an unrelated file. It is replaced by a full 5144-byte song with
    // no question asked.
    WriteFileBytes(other, std::vector<std::uint8_t>(10, 0xAB));
    ASSERT_EQ(shell.ChooseSong(p.string()), 1);
    OpenEditor();
    dialogs.answers.push_back({kDialogReadable, other.string(), {}});
    shell.CloseEditor();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(ReadFileBytes(other).size(), 5144u);
}

// ---- Termination (SIGTERM, SIGHUP) and what the recovery copy is told

struct RecordingObserver : SaveObserver {
    void BeforeSavePrompt() override { calls += "prompt "; }
    void SongSaved() override { calls += "saved "; }
    void SaveDeclined() override { calls += "declined "; }
    void Terminating() override { calls += "terminating "; }
    // Records the callbacks in order, each followed by a space, so a test can compare the whole
    // sequence as one string.
    std::string calls;
};

TEST_F(ShellTest, TerminationClosesWithoutADialogAndKeepsTheWorkForTheCopy) {
    const fs::path p = MakeSong("tune.zqk");
    const auto before = ReadFileBytes(p);
    ASSERT_EQ(shell.ChooseSong(p.string()), 1);
    OpenEditor();
    song.tracks[0][0] = 0x04000001;
    RecordingObserver observer;
    shell.SetSaveObserver(&observer);
    bool terminated = false;
    shell.SetTerminationCheck([&] { return terminated; });
    dialogs.answers.push_back({kDialogReadable, "", {}});
    // While the termination check is false, the pump keeps the shell open.
    EXPECT_TRUE(shell.PumpMessages(input));
    terminated = true;
    // Once the check reports termination, the shell closes without any dialog. The observer hears
    // only Terminating, and the file is left for the recovery copy.
    EXPECT_FALSE(shell.PumpMessages(input));
    EXPECT_TRUE(shell.Closed());
    EXPECT_TRUE(dialogs.saveCalls.empty());
    EXPECT_EQ(observer.calls, "terminating ");
    EXPECT_EQ(ReadFileBytes(p), before);
}

// A failed save, then the signal while the dialog is up again (or Cancel): no further
// dialog, nothing saved, and the copy is told it stays (declined, never removed).
TEST_F(ShellTest, FailedSaveThenTerminationOrCancelKeepsTheCopy) {
    // Each pass builds its own EditorShell over the shared fakes and clears their records first.
    for (const bool signal : {true, false}) {
        const fs::path p = MakeSong(signal ? "a.zqk" : "b.zqk");
        EditorShell closing(events, dialogs, messages, song, sound, display, input);
        ASSERT_EQ(closing.ChooseSong(p.string()), 1);
        RecordingObserver observer;
        closing.SetSaveObserver(&observer);
        bool terminated = false;
        closing.SetTerminationCheck([&] { return terminated; });
        dialogs.answers.clear();
        dialogs.saveCalls.clear();
        messages.shown.clear();
        const std::string unwritable = (dir / "no-such-folder" / "x.zqk").string();
        // With signal true, the callback raises termination during the first dialog, so after the
        // failure message no second dialog opens (1 call). With signal false, the second dialog
        // has no answer and cancels (2 calls).
        dialogs.answers.push_back({kDialogNewFile, unwritable, [&] { terminated = signal; }});
        closing.CloseEditor();
        EXPECT_EQ(dialogs.saveCalls.size(), signal ? 1u : 2u) << signal;
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(observer.calls, "prompt declined ") << signal;
    }
}

// ---- Pump and cursor

TEST_F(ShellTest, PumpRecordsInputUntilClosed) {
    events.Key(KeyId::Right, true);
    events.Button(ButtonId::Left, true);
    // One pump records the held key and button, empties the event queue and leaves the shell open.
    EXPECT_TRUE(shell.PumpMessages(input));
    EXPECT_EQ(input.keysHeld, kKeyRight);
    EXPECT_EQ(input.mouseHeld, kMouseLeft);
    EXPECT_TRUE(events.queue.empty());
    EXPECT_FALSE(shell.Closed());
}

TEST_F(ShellTest, CursorStartsCentredAndFollowsThePointersMotion) {
    // CenterCursor moves the pointer once, to 288, 208, and places the cursor there too.
    shell.CenterCursor(input);
    ASSERT_EQ(events.moves.size(), 1u);
    EXPECT_EQ(events.moves[0], std::make_pair(288, 208));
    EXPECT_EQ(input.cursorX, 288);
    EXPECT_EQ(input.cursorY, 208);
    events.pointerX = 300;
    events.pointerY = 200;
    shell.FollowPointer(input);
    EXPECT_EQ(input.cursorX, 300);
    EXPECT_EQ(input.cursorY, 200);
    // Motion, not position: a cursor moved elsewhere keeps its offset.
    input.cursorX = 10;
    events.pointerX = 305;
    shell.FollowPointer(input);
    // 10 + (305 − 300) = 15: the cursor moves by the pointer's change, not to the pointer's
    // position.
    EXPECT_EQ(input.cursorX, 15);
    EXPECT_EQ(input.lastPointerX, 305);
}

}  // namespace
