// Undo and redo on the headless editor, driven by clicks and keys as a user would: every
// kind of change, undone, gives back the bytes SaveSong wrote before it and the voices
// as they sounded; redone, the bytes after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "editor/interaction/edit_commands.h"
#include "export/song_export.h"
#include "tests/support/interaction/headless_editor.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_bytes.h"

namespace {

// Points inside the mode, clear, settings, OK and play buttons, in screen pixels.
constexpr int kPasteModeX = 568, kPasteModeY = 444;
constexpr int kEditModeX = 520, kEditModeY = 444;
constexpr int kClearX = 616, kClearY = 444;
constexpr int kSettingsX = 520, kSettingsY = 468;
constexpr int kOkX = 616, kOkY = 468;
constexpr int kPlayX = 568, kPlayY = 420;

// The x of grid column c, the y of key k (0 lowest).
constexpr int ColumnX(int c) {
    // Columns are 12 px wide from x 44; the +6 aims at the middle of the cell, e.g. column 7 is at
    // 134.
    return 44 + 12 * c + 6;
}
constexpr int KeyY(int k) {
    // Key 12 gives 4 + 144 + 6 = 154, the middle of its 12 px row; higher keys lie higher up.
    return 4 + 12 * (24 - k) + 6;
}

// A headless editor with a patterned song, helpers that push input through whole frames as a user
// would, and a temporary folder for SaveSong output.
class UndoSession {
  public:
    UndoSession() {
        // Every fifth step from 0 to 255 gets the same word on track i % 4, so all four tracks
        // have notes for the actions to change.
        for (int i = 0; i < 256; i += 5)
            editor.song.tracks[static_cast<std::size_t>(i % 4)][static_cast<std::size_t>(i)] =
                0x02000101u;
        // Step 250 falls to track 2 in the loop above, so track 0 gets a different word there.
        editor.song.tracks[0][250] = 0x00000010u;
        // Prepare comes before the first frame, which then sees the cursor at (300, 200).
        editor.Prepare();
        editor.MoveTo(300, 200);
        editor.Frame();
    }

    // The bytes SaveSong writes for the song as it is.
    test_bytes::Bytes Bytes() {
        // A real save, read back, so comparisons cover exactly what a file would hold.
        const std::string path = (dir_ / "song.zqk").string();
        EXPECT_EQ(SaveSong(editor.song, path), 1);
        return test_bytes::ReadFile(path);
    }
    // Every voice's samples and level, and the drum levels.
    std::vector<std::uint8_t> Voices() const {
        std::vector<std::uint8_t> all;
        // For slots 400 to 495, the samples of each slot followed by its attenuation as raw int32
        // bytes, so one vector comparison covers the sound as well.
        for (int slot = 400; slot < 496; ++slot) {
            const auto samples = editor.sound.SlotSamples(slot);
            all.insert(all.end(), samples.begin(), samples.end());
            const std::int32_t level = editor.sound.SlotAttenuation(slot);
            all.insert(all.end(), reinterpret_cast<const std::uint8_t*>(&level),
                       reinterpret_cast<const std::uint8_t*>(&level) + sizeof level);
        }
        return all;
    }
    void Press(int x, int y, ButtonId button = ButtonId::Left) {
        // The cursor moves and a frame runs before the button goes down, so the press is seen at
        // (x, y); two frames follow it.
        editor.MoveTo(x, y);
        editor.Frame();
        editor.events.Button(button, true);
        editor.Frame();
        editor.Frame();
    }
    void Release(ButtonId button = ButtonId::Left) {
        editor.events.Button(button, false);
        editor.Frame();
        editor.Frame();
    }
    void Drag(int x0, int y0, int x1, int y1, ButtonId button = ButtonId::Left) {
        Press(x0, y0, button);
        for (int i = 1; i <= 4; ++i) {
            // Four moves, each with its own frame, the last landing exactly on (x1, y1).
            editor.MoveTo(x0 + (x1 - x0) * i / 4, y0 + (y1 - y0) * i / 4);
            editor.Frame();
        }
        Release(button);
    }
    void Click(int x, int y) {
        // Moving and running a frame first puts the cursor over the point before the editor clicks
        // there.
        editor.MoveTo(x, y);
        editor.Frame();
        editor.Click(x, y);
    }
    void Chord(KeyId key, std::uint8_t modifiers) {
        editor.events.Chord(key, modifiers);
        editor.Frame();
        editor.Frame();
    }
    // Lets more than a second pass, as a user pausing.
    void Pause() {
        for (int i = 0; i < 70; ++i) editor.Frame();
    }
    std::string SignText() const {
        // Empty when no sign is up, so tests can check the text and its absence alike.
        return editor.state->sign.active ? editor.state->sign.text.data() : "";
    }

    HeadlessEditor editor{true, true};

  private:
    // temp_ is declared before dir_, and members are built in declaration order, so dir_ reads
    // from a temp_ that is already constructed.
    TempFolder temp_{"zqk-undo"};
    std::filesystem::path dir_ = temp_.Dir();
};

// `name` names the test instance; `word` is what the UNDO and REDO signs must end with.
struct Action {
    const char* name;
    const char* word;  // what the sign names
    std::function<void(UndoSession&)> perform;
};

void SelectRange(UndoSession& s, int fromColumn, int toColumn) {
    // A left drag along y 312 between the middles of two columns; the tests use it to select and
    // copy that range.
    s.Drag(ColumnX(fromColumn), 312, ColumnX(toColumn), 312);
}

void OpenSettings(UndoSession& s) {
    s.Click(kSettingsX, kSettingsY);
}
void PressOk(UndoSession& s) {
    s.Click(kOkX, kOkY);
}

// Each action makes one change that a single undo must take back, and ends on the main screen; the
// settings actions close with OK, and the loop action drags the selection strip with the right
// button.
const Action kActions[] = {
    {"NoteToggle", "NOTE", [](UndoSession& s) { s.Click(ColumnX(7), KeyY(12)); }},
    {"PanSet", "PAN", [](UndoSession& s) { s.Click(ColumnX(9), 340); }},
    {"Paste", "PASTE",
     [](UndoSession& s) {
         // Copies columns 0 to 12, pastes them at column 22 on key 3 in paste mode, then switches
         // back to edit mode.
         SelectRange(s, 0, 12);
         s.Click(kPasteModeX, kPasteModeY);
         s.Click(ColumnX(22), KeyY(3));
         s.Click(kEditModeX, kEditModeY);
     }},
    {"Clear", "CLEAR",
     [](UndoSession& s) {
         SelectRange(s, 2, 30);
         s.Click(kClearX, kClearY);
     }},
    {"LoopMarkerDrag", "LOOP",
     [](UndoSession& s) { s.Drag(ColumnX(0), 312, ColumnX(10), 312, ButtonId::Right); }},
    {"WaveformStroke", "WAVE",
     [](UndoSession& s) {
         OpenSettings(s);
         // A stroke that starts inside the waveform box and crosses it.
         s.Drag(100, 80, 400, 200);
         PressOk(s);
     }},
    {"EnvelopeStroke", "ENVELOPE",
     [](UndoSession& s) {
         OpenSettings(s);
         s.Drag(330, 300, 560, 380);
         PressOk(s);
     }},
    {"IconPick", "ICON",
     [](UndoSession& s) {
         OpenSettings(s);
         // The middle of the picker cell 7 across and 3 down, which the picker's own tests make
         // icon 37.
         s.Click(64 + 12 * 7 + 6, 270 + 12 * 3 + 6);
         PressOk(s);
     }},
    {"VolumeKeyRun", "VOLUME",
     [](UndoSession& s) {
         OpenSettings(s);
         // Selects the volume field; each of the five Down taps lowers it by one.
         s.Click(80, 430);
         for (int i = 0; i < 5; ++i) s.editor.Tap(KeyId::Down);
         PressOk(s);
     }},
    {"MusicSizeCutByOk", "SIZE",
     [](UndoSession& s) {
         OpenSettings(s);
         s.Click(416, 448);
         // Sixteen Down taps on the music size; OK then ends the run as one step.
         for (int i = 0; i < 16; ++i) s.editor.Tap(KeyId::Down);
         PressOk(s);
     }},
};

class UndoEachAction : public ::testing::TestWithParam<Action> {};

TEST_P(UndoEachAction, UndoRestoresBytesAndVoicesRedoGivesTheChange) {
    const Action& action = GetParam();
    UndoSession s;
    const auto bytesBefore = s.Bytes();
    const auto voicesBefore = s.Voices();
    action.perform(s);
    s.Pause();
    // Every action must end back on the main screen before undo is tried.
    ASSERT_EQ(s.editor.state->screenMode, 0);
    const auto bytesAfter = s.Bytes();
    const auto voicesAfter = s.Voices();
    // Guards against an action that changed nothing and would pass the undo checks unnoticed.
    ASSERT_NE(bytesAfter, bytesBefore) << "the action changed nothing";

    s.Chord(KeyId::Z, kModifierCtrl);
    EXPECT_EQ(s.Bytes(), bytesBefore);
    EXPECT_EQ(s.Voices(), voicesBefore);
    EXPECT_EQ(s.SignText(), std::string("UNDO ") + action.word);
    // After undo, each track holds exactly musicSize steps again, even when the action changed the
    // size.
    for (const auto& track : s.editor.song.tracks)
        EXPECT_EQ(track.size(), s.editor.song.header.musicSize);

    s.Chord(KeyId::Y, kModifierCtrl);
    EXPECT_EQ(s.Bytes(), bytesAfter);
    EXPECT_EQ(s.Voices(), voicesAfter);
    EXPECT_EQ(s.SignText(), std::string("REDO ") + action.word);

    // Ctrl+Shift+Z redoes as well; with nothing left, the keys change nothing.
    s.Chord(KeyId::Z, kModifierCtrl);
    // The second Ctrl+Z finds nothing left, so the bytes stay at the state before the action.
    s.Chord(KeyId::Z, kModifierCtrl);
    EXPECT_EQ(s.Bytes(), bytesBefore);
    s.Chord(KeyId::Z, kModifierCtrl | kModifierShift);
    EXPECT_EQ(s.Bytes(), bytesAfter);
    // The pause lets the earlier REDO sign lapse, so the empty sign below shows that the refused
    // redo raised none.
    s.Pause();
    s.Chord(KeyId::Y, kModifierCtrl);
    EXPECT_EQ(s.Bytes(), bytesAfter);
    EXPECT_EQ(s.SignText(), "");
}

// Each instance is named after its action.
INSTANTIATE_TEST_SUITE_P(Actions, UndoEachAction, ::testing::ValuesIn(kActions),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UndoSteps, AKeyRunEndsWithAPauseOrAnotherField) {
    UndoSession s;
    OpenSettings(s);
    s.Click(80, 430);  // Volume
    const std::int32_t start = s.editor.song.header.instruments[0].volume;
    for (int i = 0; i < 3; ++i) s.editor.Tap(KeyId::Down);
    // The pause ends the first run of three taps as one step; a click on another field later ends
    // the second run of two.
    s.Pause();
    EXPECT_EQ(s.editor.undo.History().UndoableCount(), 1u);
    for (int i = 0; i < 2; ++i) s.editor.Tap(KeyId::Down);
    s.Click(416, 466);  // Music wait
    EXPECT_EQ(s.editor.undo.History().UndoableCount(), 2u);
    // This Up starts a third step on music wait, which the first undo takes back, leaving volume
    // at start - 5; the next two undos give back the two runs.
    s.editor.Tap(KeyId::Up);
    s.Chord(KeyId::Z, kModifierCtrl);
    EXPECT_EQ(s.SignText(), "UNDO WAIT");
    EXPECT_EQ(s.editor.song.header.instruments[0].volume, start - 5);
    s.Chord(KeyId::Z, kModifierCtrl);
    EXPECT_EQ(s.editor.song.header.instruments[0].volume, start - 3);
    s.Chord(KeyId::Z, kModifierCtrl);
    EXPECT_EQ(s.editor.song.header.instruments[0].volume, start);
}

TEST(UndoSteps, CopyingScrollingAndTheBoxesAreNoSteps) {
    UndoSession s;
    // Only this note click is an undo step; the copy, scroll, loop box, track tab and
    // play-position clicks below add none, so one undo empties the history.
    s.Click(ColumnX(3), KeyY(5));
    SelectRange(s, 0, 8);         // copy
    s.editor.Tap(KeyId::Right);   // scroll
    s.Click(456 + 16, 408 + 16);  // LOOP box
    s.Click(64 + 32, 414);        // track tab II
    s.Click(ColumnX(4), 312);     // play position
    const auto bytes = s.Bytes();
    s.Chord(KeyId::Z, kModifierCtrl);
    EXPECT_EQ(s.SignText(), "UNDO NOTE");
    EXPECT_FALSE(s.editor.undo.History().CanUndo());
    EXPECT_NE(s.Bytes(), bytes);
}

TEST(UndoView, AStoppedRollShowsTheUndoneStepsOnTheirTrack) {
    UndoSession s;
    s.Click(64 + 32, 414);  // track II
    s.Click(ColumnX(5), KeyY(2));
    s.Click(32, 414);  // back to track I
    // Five Right taps scroll to 80; undo brings the view back to track II (index 1) and to scroll
    // 0, where the note lies.
    for (int i = 0; i < 5; ++i) s.editor.Tap(KeyId::Right);
    ASSERT_EQ(s.editor.state->scroll, 80u);
    s.Chord(KeyId::Z, kModifierCtrl);
    EXPECT_EQ(s.editor.state->track, 1);
    EXPECT_EQ(s.editor.state->scroll, 0u);
}

TEST(UndoView, WhilePlayingTheViewFollowsTheMusicOnly) {
    UndoSession s;
    s.Click(ColumnX(5), KeyY(2));
    // While the music plays, undo still changes the song and shows its sign, but playback goes on.
    s.Click(kPlayX, kPlayY);
    ASSERT_EQ(s.editor.state->playing, 1);
    const auto before = s.Bytes();
    s.Chord(KeyId::Z, kModifierCtrl);
    EXPECT_NE(s.Bytes(), before);
    EXPECT_EQ(s.SignText(), "UNDO NOTE");
    EXPECT_EQ(s.editor.state->playing, 1);
}

TEST(UndoLocked, ALockedSongHasNoHistory) {
    UndoSession s;
    // Clearing the flags locks the song; a frame lets the editor see this before the click, undo
    // and save keys, all of which must then do nothing.
    s.editor.song.header.flags = 0;
    s.editor.Frame();
    const auto bytes = s.Bytes();
    s.Click(ColumnX(5), KeyY(2));
    s.Chord(KeyId::Z, kModifierCtrl);
    s.Chord(KeyId::S, kModifierCtrl);
    EXPECT_EQ(s.Bytes(), bytes);
    EXPECT_EQ(s.SignText(), "");
}

TEST(TransportKeys, SpaceAndHomeActAsThePlayStopAndRewindButtons) {
    UndoSession s;
    s.editor.Tap(KeyId::Space);
    EXPECT_EQ(s.editor.state->playing, 1);
    // 200 frames let the play cursor move on before Space stops it.
    for (int i = 0; i < 200; ++i) s.editor.Frame();
    EXPECT_GT(s.editor.state->playCursor.position, 2);
    s.editor.Tap(KeyId::Space);
    EXPECT_EQ(s.editor.state->playing, 0);
    const std::int32_t stoppedAt = s.editor.state->playCursor.position;
    s.editor.Tap(KeyId::Space);  // plays on from where it stopped, as the play button does
    EXPECT_EQ(s.editor.state->playing, 1);
    // Home also stops playback, rewinds to 0 and scrolls the view to the start.
    s.editor.Tap(KeyId::Home);
    EXPECT_EQ(s.editor.state->playing, 0);
    EXPECT_EQ(s.editor.state->playCursor.position, 0);
    EXPECT_EQ(s.editor.state->scroll, 0u);
    EXPECT_GT(stoppedAt, 0);
    // The settings screen: the buttons do not react, nor do the keys.
    OpenSettings(s);
    ASSERT_EQ(s.editor.state->screenMode, 1);
    s.editor.Tap(KeyId::Space);
    EXPECT_EQ(s.editor.state->playing, 0);
    PressOk(s);
    // A locked song plays.
    s.editor.song.header.flags = 0;
    s.editor.Tap(KeyId::Space);
    EXPECT_EQ(s.editor.state->playing, 1);
}

TEST(SaveKey, CtrlSWritesTheSongAndTheEditorStaysOpen) {
    UndoSession s;
    const TempFolder folder("zqk-ctrl-s");
    const std::string path = folder.Path("song.zqk");
    // The queued answer gives the new-file dialog this path, so ChooseSong("") sets where Ctrl+S
    // writes.
    s.editor.dialogs.answers.push_back({kDialogNewFile, path, {}});
    s.editor.shell.ChooseSong("");
    s.Click(ColumnX(5), KeyY(2));
    s.Chord(KeyId::S, kModifierCtrl);
    // The sign says SAVED, the window stays open, the file matches a fresh save, and the editable
    // flag survives.
    EXPECT_EQ(s.SignText(), "SAVED");
    EXPECT_FALSE(s.editor.shell.Closed());
    EXPECT_EQ(test_bytes::ReadFile(path), s.Bytes());
    EXPECT_EQ(s.editor.song.header.flags & kEditableFlag, kEditableFlag) << "Ctrl+S never locks";
}

TEST(SaveKey, AFailedSaveSaysSoAndKeepsTheSongOpen) {
    UndoSession s;
    // A folder that does not exist makes the save fail: one message, no sign, and the editor stays
    // open.
    s.editor.dialogs.answers.push_back({kDialogNewFile, "/nonexistent-folder-zqk/song.zqk", {}});
    s.editor.shell.ChooseSong("");
    s.Chord(KeyId::S, kModifierCtrl);
    ASSERT_EQ(s.editor.messages.shown.size(), 1u);
    EXPECT_EQ(s.editor.messages.shown[0].text, kSaveFailedText);
    EXPECT_EQ(s.SignText(), "");
    EXPECT_FALSE(s.editor.shell.Closed());
}

// Ctrl+E on a song in a folder of its own: the loop WAV goes beside it.
class ExportSession : public UndoSession {
  public:
    ExportSession() {
        // A short loop keeps the render quick; the intro before it is exported too.
        editor.song.header.loopStart = 8;
        editor.song.header.loopEnd = 40;
    }

    void ChooseNewSong(const std::string& path) {
        editor.dialogs.answers.push_back({kDialogNewFile, path, {}});
        editor.shell.ChooseSong("");
    }
    // Presses Ctrl+E and lets the frame after the export report it.
    void Export() {
        // Flush lets the export handed to the exporter finish; the frame after it reports the
        // result as a sign or a message.
        Chord(KeyId::E, kModifierCtrl);
        editor.exporter.Flush();
        editor.Frame();
    }
    // What the export library writes for the song as it is now (titled with its name).
    test_bytes::Bytes Expected(const std::string& title = "tune") {
        // The reference is written with ExportSeamlessLoop straight from the song in memory, then
        // deleted so Files() sees only what the editor wrote.
        const std::string path = (folder_ / "expected.wav").string();
        EXPECT_TRUE(ExportSeamlessLoop(editor.song, drum_samples::Find, path, title).Ok());
        test_bytes::Bytes bytes = test_bytes::ReadFile(path);
        std::filesystem::remove(path);
        return bytes;
    }
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        // Sorted, so the list compares equal whatever order the directory yields.
        for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    std::filesystem::path Folder() const { return folder_; }

  private:
    // A temporary folder of its own, declared before folder_ so it is built first.
    TempFolder temp_{"zqk-ctrl-e"};
    std::filesystem::path folder_ = temp_.Dir();
};

TEST(ExportKey, CtrlEWritesTheLoopOfTheSongInMemoryBesideIt) {
    ExportSession s;
    const std::string song = (s.Folder() / "tune.zqk").string();
    const std::string wav = (s.Folder() / "tune.wav").string();
    s.ChooseNewSong(song);
    s.Chord(KeyId::S, kModifierCtrl);
    const test_bytes::Bytes saved = test_bytes::ReadFile(song);
    // A three-byte stale WAV; the size check below shows it was replaced.
    test_bytes::WriteFile(wav, {'o', 'l', 'd'});  // an earlier export is replaced
    s.Click(ColumnX(12), KeyY(5));                // an unsaved edit, inside the loop
    s.Export();
    EXPECT_TRUE(s.editor.messages.shown.empty());
    EXPECT_EQ(s.SignText(), "EXPORTED");
    const test_bytes::Bytes written = test_bytes::ReadFile(wav);
    EXPECT_EQ(written, s.Expected());
    EXPECT_NE(written.size(), 3u);
    // The song file still holds the bytes Ctrl+S wrote before the edit.
    EXPECT_EQ(test_bytes::ReadFile(song), saved) << "exporting saves nothing";
    EXPECT_EQ(s.Files(), (std::vector<std::string>{"tune.wav", "tune.zqk"}))
        << "no temporary file is left";

    // The edit is in the export: without it the loop sounds different.
    s.Chord(KeyId::Z, kModifierCtrl);
    // After undo, the reference render differs from the written file, so the export used the
    // unsaved edit.
    EXPECT_NE(s.Expected(), written);
}

TEST(ExportKey, ALockedSongIsExportedToo) {
    ExportSession s;
    s.ChooseNewSong((s.Folder() / "locked.zqk").string());
    // Clearing kEditableFlag locks the song; Ctrl+E still writes the WAV, titled after the file.
    s.editor.song.header.flags &= ~kEditableFlag;
    s.Export();
    EXPECT_TRUE(s.editor.messages.shown.empty());
    EXPECT_EQ(s.SignText(), "EXPORTED");
    EXPECT_EQ(test_bytes::ReadFile((s.Folder() / "locked.wav").string()), s.Expected("locked"));
}

TEST(ExportKey, AFailedExportSaysWhyAndLeavesNoFile) {
    struct Case {
        const char* name;
        bool missingFolder;     // the song's folder does not exist
        std::uint32_t loopEnd;  // 0: the song cannot loop
        std::string_view caption;
        const char* says;
    };
    const Case cases[] = {
        {"folder missing", true, 40, kSaveFailedCaption, "could not be written"},
        {"no loop", false, 0, kExportSongCaption, "does not loop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExportSession s;
        // A song path inside a subfolder that is never created makes the write fail.
        const std::filesystem::path folder = c.missingFolder ? s.Folder() / "missing" : s.Folder();
        s.ChooseNewSong((folder / "tune.zqk").string());
        s.editor.song.header.loopEnd = c.loopEnd;
        // With loopEnd 0, the start is also set to 0, giving a song with no loop.
        if (c.loopEnd == 0) s.editor.song.header.loopStart = 0;
        s.Export();
        ASSERT_EQ(s.editor.messages.shown.size(), 1u);
        EXPECT_EQ(s.editor.messages.shown[0].caption, c.caption);
        EXPECT_NE(s.editor.messages.shown[0].text.find(c.says), std::string::npos)
            << s.editor.messages.shown[0].text;
        EXPECT_EQ(s.SignText(), "");
        // The song's folder may hold nothing, or at most the missing subfolder's name: no WAV and
        // no temporary file.
        EXPECT_TRUE(s.Files().empty() || s.Files() == std::vector<std::string>{"missing"})
            << "no file is left";
        EXPECT_FALSE(s.editor.shell.Closed());
    }
}

TEST(ExportKey, ASongWhoseNumbersRuleTheLoopOutIsRefusedAtOnce) {
    // A step of 2^32 - 1 ms: the loop would last millennia (it ran for an hour before).
    ExportSession s;
    s.ChooseNewSong((s.Folder() / "slow.zqk").string());
    // The largest step time; the editor must refuse before any render starts.
    s.editor.song.header.musicWait = 0xFFFFFFFFu;
    s.Chord(KeyId::E, kModifierCtrl);
    s.editor.Frame();  // no Flush: nothing was handed to the exporter's thread
    ASSERT_EQ(s.editor.messages.shown.size(), 1u);
    EXPECT_EQ(s.editor.messages.shown[0].caption, kExportSongCaption);
    EXPECT_NE(s.editor.messages.shown[0].text.find("longer than 60 minutes"), std::string::npos)
        << s.editor.messages.shown[0].text;
    EXPECT_TRUE(s.Files().empty());
}

TEST(ExportKey, ClosingCancelsAnExportUnderWay) {
    // One long note in the intro rings for 90 s of sound, so the loop search renders
    // that far before the file is written; the exporter's end must not wait for it.
    const TempFolder temp("zqk-ctrl-e-cancel");
    const auto folder = temp.Dir();
    // A song built directly, without an editor: 20 ms steps, a loop of one step after an intro of
    // one, and a single note on the first step of track 0 with a very long length.
    Song song;
    InitNewSong(song);
    song.header.musicWait = 20;
    song.header.loopStart = 1;
    song.header.loopEnd = 2;
    song.header.instruments[0].length = 2000000;
    song.tracks[0][0] = 1;
    auto entries = [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename());
        return names;
    };
    {
        // At the closing brace, locals leave in reverse order: the exporter first, while its
        // thread runner still exists, then the writer and the runner.
        ThreadTaskRunner exportThread;
        LoopWavWriter loopWav(drum_samples::Find);
        LoopExporter exporter(loopWav, exportThread);
        // Export hands the render to the thread and returns; leaving the block must cancel it.
        exporter.Export(song, (folder / "long.wav").string(), "long");
    }
    EXPECT_TRUE(entries().empty()) << "a cancelled export leaves no file and no temporary";
    // Left alone, the same export writes its file.
    EXPECT_TRUE(
        ExportSeamlessLoop(song, drum_samples::Find, (folder / "long.wav").string(), "long").Ok());
    EXPECT_EQ(entries(), std::vector<std::string>{"long.wav"});
}

TEST(ExportKey, ASongWithoutAFileHasNowhereToGo) {
    ExportSession s;  // no song chosen: no path
    // With no chosen song there is no path, so Ctrl+E shows kExportNoFileText and raises no sign.
    s.Export();
    ASSERT_EQ(s.editor.messages.shown.size(), 1u);
    EXPECT_EQ(s.editor.messages.shown[0].text, kExportNoFileText);
    EXPECT_EQ(s.SignText(), "");
}

}  // namespace
