/*
 * Tests for the editor's preparation, splash and frame loop, run against HeadlessEditor, which
 * supplies the clock, screen, event queue, sound, dialogs and shell the tests read back. Input is
 * queued from the screen's onFrame callback, which gets each frame's number and whether it was
 * presented, or from the Click, Tap, MoveTo and Frame helpers between frames. Those helpers return
 * false once the editor is to end. Results are read from the song, the EditorState, the sound
 * slots and the shown page. FrameTest prepares the editor in SetUp so that each frame-level test
 * starts on the roll screen.
 */
#include "editor/interaction/run_editor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <functional>
#include <span>
#include <string_view>
#include <thread>
#include <vector>

#include "editor/display/previews.h"
#include "editor/display/sheet_cells.h"
#include "editor/interaction/settings_panel.h"
#include "editor/recovery/recovery_keeper.h"
#include "editor/recovery/recovery_writer.h"
#include "tests/support/interaction/headless_editor.h"

namespace {

// Button faces (middle) and other places the tests press.
constexpr int kPlayX = 568, kPlayY = 420;
constexpr int kStopX = 616, kStopY = 420;
constexpr int kRewindX = 520, kRewindY = 420;
constexpr int kPasteX = 568, kPasteY = 444;
constexpr int kClearX = 616, kClearY = 444;
constexpr int kSettingsX = 520, kSettingsY = 468;
constexpr int kSaveEndX = 616, kSaveEndY = 468;
// OK and save-end share one place, so the same press means OK on the settings screen and
// save-and-end on the roll.
constexpr int kOkX = 616, kOkY = 468;

// Closing blanks both pages: two more frames.
constexpr int kShutdownPages = 2;

// Nonzero pixels of a page outside the rectangle.
int PixelsOutside(const std::uint8_t* page, int left, int top, int right, int bottom) {
    int count = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            // right and bottom are exclusive, so a rectangle such as (0, 0, 0, 0) holds no pixel
            // and the count then covers every nonzero pixel of the 640-wide page.
            const bool inside = x >= left && x < right && y >= top && y < bottom;
            if (!inside && page[y * 640 + x] != 0) ++count;
        }
    }
    return count;
}

TEST(PrepareEditor, NewSongPicturesDrumsCursorAndVoices) {
    HeadlessEditor editor(true, true);
    // A size of 16 that turns into 256 after preparing shows that the pending new song replaced
    // the song that was there.
    editor.song.header.musicSize = 16;
    editor.shell.NewSongPending() = true;
    editor.Prepare();
    EXPECT_EQ(editor.song.header.musicSize, 256u);
    // Preparing resizes every track to the header's music size.
    for (const auto& track : editor.song.tracks) EXPECT_EQ(track.size(), 256u);
    EXPECT_NE(editor.display.SurfaceAt(kSurfaceBackground), nullptr);
    EXPECT_NE(editor.display.SurfaceAt(kSurfaceTorva), nullptr);
    EXPECT_NE(editor.display.SurfaceAt(kSurfaceWavePreview0 + 2), nullptr);
    // Sound slots filled by the drum kit and voices are checked at a few places, and 478 is
    // expected to stay empty.
    EXPECT_TRUE(editor.sound.SlotFilled(472));
    EXPECT_FALSE(editor.sound.SlotFilled(478));
    EXPECT_TRUE(editor.sound.SlotFilled(400));
    EXPECT_TRUE(editor.sound.SlotFilled(471));
    // The cursor starts at (288, 208).
    EXPECT_EQ(editor.input.cursorX, 288);
    EXPECT_EQ(editor.input.cursorY, 208);
}

TEST(PrepareEditor, LoadedSongKeepsItsContentAndGetsItsFullLength) {
    HeadlessEditor editor;
    // A loaded song keeps its own size of 300, which is not the new-song size; its tracks are
    // grown to match, and the word at step 7 of track 2 must survive the resize.
    editor.song.header.musicSize = 300;
    editor.song.tracks[2][7] = 0x05000001;
    editor.Prepare();
    for (const auto& track : editor.song.tracks) EXPECT_EQ(track.size(), 300u);
    EXPECT_EQ(editor.song.tracks[2][7], 0x05000001u);
}

class SplashTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // With a clock step of 1, each read of the clock moves time on, so the pacing of the timed
        // splash frames shows in the recorded times.
        editor.clock.step = 1;
        // Records the clock each time a frame reaches the screen, so times[i] belongs to frame i.
        // A click is queued as a press and a release in the same callback.
        editor.screen.onFrame = [this](int n, bool) {
            times.push_back(editor.clock.now);
            if (n == clickAt) {
                editor.events.Button(ButtonId::Left, true);
                editor.events.Button(ButtonId::Left, false);
            }
            if (n == escapeAt) editor.events.Key(KeyId::Escape, true);
        };
        editor.Prepare();
    }
    HeadlessEditor editor;
    std::vector<std::uint32_t> times;
    // -1 matches no frame number, so a test that leaves these alone injects nothing.
    int clickAt = -1;
    int escapeAt = -1;
};

TEST_F(SplashTest, WithoutClickTheTitleStaysAfterTheTimedPhases) {
    // Escape comes well after the 396 timed frames (56 logo plus 340 bounce), so about 600 title
    // frames run before closing.
    escapeAt = 1000;
    EXPECT_FALSE(RunSplash(editor.context, *editor.state));
    EXPECT_EQ(editor.screen.frames, 1000 + kShutdownPages);
    // Frames 1..396 (logo, bounce) last 13 ms at least; the title frames do not wait.
    for (int i = 1; i < 396; ++i) ASSERT_GE(times[i] - times[i - 1], 13u) << i;
    // Title frames come at one clock value: from frame 397 on, no frame waits and no clock is read
    // between them.
    for (int i = 397; i < 999; ++i) ASSERT_EQ(times[i], times[396]) << i;
    // bounceY is compared after dividing by 512; a bounce that runs to its end leaves 120.
    EXPECT_EQ(editor.state->bounce.bounceY / 512, 120);
    EXPECT_TRUE(editor.shell.Closed());
}

TEST_F(SplashTest, ClickInTheLogoPhaseSkipsTheRest) {
    clickAt = 10;
    EXPECT_TRUE(RunSplash(editor.context, *editor.state));
    EXPECT_EQ(editor.screen.frames, 11);  // the next frame sees the press
    // After a click in the logo phase, bounceY stays at 480 * 512 rather than reaching the 120 of
    // a completed bounce, so the bounce never ran.
    EXPECT_EQ(editor.state->bounce.bounceY, 480 * 512);
}

TEST_F(SplashTest, ClickInTheBouncePhaseSkipsTheTitle) {
    clickAt = 100;
    EXPECT_TRUE(RunSplash(editor.context, *editor.state));
    EXPECT_EQ(editor.screen.frames, 101);
}

TEST_F(SplashTest, ClickOnTheTitleEndsIt) {
    clickAt = 450;
    EXPECT_TRUE(RunSplash(editor.context, *editor.state));
    EXPECT_EQ(editor.screen.frames, 451);
}

TEST_F(SplashTest, EscapeClosesWithTheSaveDialogFromAnyPhase) {
    // One moment per phase: frame 3 is in the logo (below 56), frame 100 in the bounce (56 to
    // 395), and frame 420 on the title.
    const int when[] = {3, 100, 420};
    for (int at : when) {
        // A fresh editor for each moment keeps the frame counts and the save calls of one run
        // apart from the others.
        HeadlessEditor fresh;
        fresh.clock.step = 1;
        fresh.screen.onFrame = [&fresh, at](int n, bool) {
            if (n == at) fresh.events.Key(KeyId::Escape, true);
        };
        EXPECT_FALSE(RunSplash(fresh.context, *fresh.state)) << at;
        EXPECT_EQ(fresh.screen.frames, at + kShutdownPages);
        // The default song flags leave the song editable, so closing offers the save dialog
        // exactly once.
        EXPECT_EQ(fresh.dialogs.saveCalls.size(), 1u);
    }
}

TEST(Splash, NoFrameMeterEvenWithAHeld) {
    // A is held from frame 2. From frame 4 on, each frame compares column 0 of the shown page, row
    // by row, with column 28 of the 32-pixel-wide meter surface. A full column of matches would
    // mean a meter strip was drawn.
    HeadlessEditor editor(false, true);
    editor.clock.step = 1;
    bool meterSeen = false;
    editor.screen.onFrame = [&editor, &meterSeen](int n, bool) {
        if (n == 2) editor.events.Key(KeyId::A, true);
        const Surface* meter = editor.display.SurfaceAt(kSurfaceMeter);
        const std::uint8_t* front = editor.display.FrontPage();
        if (meter != nullptr && front != nullptr && n > 3) {
            bool same = true;
            for (int y = 0; y < 480 && same; ++y) {
                same = front[y * 640] == meter->pixels[static_cast<std::size_t>(y * 32 + 28)];
            }
            meterSeen = meterSeen || same;
        }
        if (n == 60) editor.events.Key(KeyId::Escape, true);
    };
    editor.Prepare();
    const Surface* meter = editor.display.SurfaceAt(kSurfaceMeter);
    ASSERT_NE(meter, nullptr);
    int lit = 0;
    for (int y = 0; y < 480; ++y) lit += meter->pixels[static_cast<std::size_t>(y * 32 + 28)] != 0;
    ASSERT_GT(lit, 0);  // the strip would be told from a black page
    EXPECT_FALSE(RunSplash(editor.context, *editor.state));
    EXPECT_FALSE(meterSeen);
}

TEST_F(SplashTest, LockedSongClosesWithoutDialog) {
    // Flags of 0 lock the song; closing a locked song asks nothing.
    editor.song.header.flags = 0;
    escapeAt = 5;
    EXPECT_FALSE(RunSplash(editor.context, *editor.state));
    EXPECT_TRUE(editor.dialogs.saveCalls.empty());
}

TEST(RunEditor, SplashClickEditEscape) {
    // Frame 3's click only ends the splash. The cursor moves to (100, 100) at frame 6, and the
    // click at frame 8 puts a note on the grid. Escape at frame 12 closes the editor through the
    // save dialog.
    HeadlessEditor editor(true);
    editor.clock.step = 1;
    editor.screen.onFrame = [&editor](int n, bool) {
        switch (n) {
            case 3:
                editor.events.Button(ButtonId::Left, true);
                editor.events.Button(ButtonId::Left, false);
                break;
            case 6:
                editor.MoveTo(100, 100);
                break;
            case 8:
                editor.events.Button(ButtonId::Left, true);
                editor.events.Button(ButtonId::Left, false);
                break;
            case 12:
                editor.events.Key(KeyId::Escape, true);
                break;
            default:
                break;
        }
    };
    EXPECT_EQ(RunEditor(editor.context), 1);
    EXPECT_EQ(editor.screen.frames, 12 + kShutdownPages);
    // The note is at step 4: the grid starts at x 44 with 12 pixels per step, so (100 - 44) / 12
    // gives 4 after rounding down.
    EXPECT_EQ(editor.song.tracks[0][4], 1u << 16);  // the splash's click changed nothing
    for (std::size_t i = 0; i < 256; ++i) {
        if (i != 4) {
            ASSERT_EQ(editor.song.tracks[0][i], 0u) << i;
        }
    }
    EXPECT_EQ(editor.dialogs.saveCalls.size(), 1u);
}

// Every frame of a session is one call to the screen: a present when its page or the
// palette differs from what is on screen, otherwise the frame is kept and nothing is
// presented. The session: splash, a still roll, a cursor move, playback with its steps,
// a stop, and a palette change.
TEST(ChangedFramesOnly, AScriptedSessionPresentsEachChangedFrameOnceAndNoStillFrame) {
    const auto realPalette = editor_pictures::Find("PALETTE");
    ASSERT_FALSE(realPalette.empty());
    std::vector<std::uint8_t> otherPalette(realPalette.begin(), realPalette.end());
    std::uint32_t infoSize = 0;
    // The info header's size is read from the four bytes at offset 14. The colour table starts
    // right after it, at 14 + infoSize, with 4 bytes per entry, so 14 + infoSize + 4 is the first
    // byte of entry 1.
    std::memcpy(&infoSize, &otherPalette[14], 4);
    otherPalette[14 + infoSize + 4] ^= 0xFF;  // colour 1's blue
    bool paletteChanged = false;
    // Picture lookups pass through this wrapper: once paletteChanged is set, "PALETTE" resolves to
    // the altered copy, and every other name resolves to the real pictures.
    HeadlessEditor editor(true, [&](std::string_view name) {
        if (name == "PALETTE" && paletteChanged) return std::span<const std::uint8_t>(otherPalette);
        return editor_pictures::Find(name);
    });
    std::vector<std::uint8_t> shown;
    std::array<PaletteEntry, 256> shownPalette{};
    std::function<void(int)> script;
    editor.screen.onFrame = [&](int n, bool presented) {
        const std::uint8_t* front = editor.display.FrontPage();
        // same holds only if something was presented before and both the front page and the
        // palette equal what was presented last.
        const bool same = !shown.empty() && std::equal(shown.begin(), shown.end(), front) &&
                          shownPalette == editor.display.Palette();
        // A frame must be presented exactly when it differs. A changed frame left unpresented
        // fails this check, and so does an unchanged frame presented again.
        EXPECT_NE(presented, same)
            << "frame " << n << (presented ? ": presented, unchanged" : ": changed, not presented");
        if (presented) {
            // Copies what is now on screen as the reference for the next frames.
            shown.assign(front, front + kScreenWidth * kScreenHeight);
            shownPalette = editor.display.Palette();
        }
        if (script) script(n);
    };
    // Frames run, and how many of them were presented.
    auto presentsOver = [&editor](int frames) {
        const int presents = editor.screen.presents;
        const int before = editor.screen.frames;
        // Each frame of this helper must keep the editor running and reach the screen exactly
        // once, presented or not.
        for (int i = 0; i < frames; ++i) EXPECT_TRUE(editor.Frame());
        EXPECT_EQ(editor.screen.frames - before, frames) << "one call to the screen per frame";
        return editor.screen.presents - presents;
    };

    // The splash: the logo slides in (a change every frame), the title stands still until
    // the click at frame 420.
    editor.clock.step = 1;
    editor.Prepare();
    int presentsAtFrame400 = -1;
    script = [&editor, &presentsAtFrame400](int n) {
        if (n == 400) presentsAtFrame400 = editor.screen.presents;
        if (n == 420) {
            editor.events.Button(ButtonId::Left, true);
            editor.events.Button(ButtonId::Left, false);
        }
    };
    ASSERT_TRUE(RunSplash(editor.context, *editor.state));
    script = nullptr;
    EXPECT_EQ(editor.screen.frames, 421);
    // The logo moves on every logo frame, so at least kLogoFrames presents have happened by frame
    // 400.
    EXPECT_GE(presentsAtFrame400, kLogoFrames);
    EXPECT_EQ(editor.screen.presents, presentsAtFrame400)
        << "the standing title is not presented again";

    // With a clock step of 0 time stands still, so only input and the editor's own state changes
    // can alter a frame.
    editor.clock.step = 0;
    EXPECT_EQ(presentsOver(1), 1);   // the roll replaces the title
    EXPECT_EQ(presentsOver(30), 0);  // nothing moves
    editor.MoveTo(300, 250);
    EXPECT_EQ(presentsOver(1), 1);  // the cursor moves
    EXPECT_EQ(presentsOver(30), 0);

    ASSERT_TRUE(editor.Click(kPlayX, kPlayY));
    // Moving off the button at once keeps its tip from appearing later and causing a present the
    // test would not account for.
    editor.MoveTo(300, 250);  // off the button before its tip would show
    EXPECT_EQ(presentsOver(1), 1);
    int steps = 0;
    for (int i = 0; i < 90; ++i) {
        const std::int32_t position = editor.state->playCursor.position;
        const int presented = presentsOver(1);
        // While playing, a frame must be presented exactly when the play cursor moved, and in no
        // other frame.
        const bool stepped = editor.state->playCursor.position != position;
        EXPECT_EQ(presented, stepped ? 1 : 0) << "playing, frame " << i;
        steps += stepped;
    }
    EXPECT_GE(steps, 8);  // a 150 ms step: about one frame in nine
    ASSERT_TRUE(editor.Click(kStopX, kStopY));
    editor.MoveTo(300, 250);
    EXPECT_EQ(presentsOver(1), 1);
    EXPECT_EQ(presentsOver(30), 0);

    paletteChanged = true;
    // Reloading the palette after the flag is set gives the same pixels new colours, which must
    // still count as a change.
    ASSERT_TRUE(editor.display.LoadPalette("PALETTE"));
    EXPECT_EQ(presentsOver(1), 1);  // the same pixels in new colours
    EXPECT_EQ(presentsOver(30), 0);
}

class FrameTest : public ::testing::Test {
  protected:
    void SetUp() override { editor.Prepare(); }
    EditorState& State() { return *editor.state; }
    HeadlessEditor editor{true, true};
};

// A recovery copy that cannot be written: a sign, no box, and the work goes on.
TEST_F(FrameTest, ACopyThatCannotBeWrittenShowsTheSign) {
    const std::string blocked =
        "/proc/self/zqk-no-folder/copy.zqkr";  // no folder can be made there
    // The writer runs its work on its own thread. The keeper reaches the frames through
    // context.recovery, which is reset at the end because the keeper and the writer are locals of
    // this test.
    ThreadTaskRunner writerThread;
    RecoveryWriter writer(blocked, "/song.zqk", writerThread);
    RecoveryKeeper keeper(editor.song, writer);
    editor.context.recovery = &keeper;
    ASSERT_TRUE(editor.Frame());
    // A grid click makes an edit, so the keeper has something to copy once its pause has passed.
    ASSERT_TRUE(editor.Click(100, 100));
    for (int i = 0; i < 140; ++i) ASSERT_TRUE(editor.Frame());  // past the 2 s pause
    writer.Flush();
    // The failure count is read after Flush.
    ASSERT_EQ(writer.WritesFailed(), 1u);
    // One more frame passes before the sign is checked, so that the failure can show in it.
    ASSERT_TRUE(editor.Frame());
    EXPECT_TRUE(State().sign.active);
    EXPECT_EQ(std::string_view(State().sign.text.data()), kRecoveryFailedSign);
    EXPECT_TRUE(editor.messages.shown.empty());
    editor.context.recovery = nullptr;
}

TEST_F(FrameTest, GridClickTogglesAndPreviewsTheKey) {
    ASSERT_TRUE(editor.Click(100, 100));
    // The toggled step word is 1 << 16, and the preview plays slot 400 + 16.
    EXPECT_EQ(editor.song.tracks[0][4], 1u << 16);
    EXPECT_TRUE(editor.sound.SlotPlaying(400 + 16));
    // The preview is timed from its frame: it sounds from the stream's next frame on.
    const std::uint64_t pressFrameEnd = editor.audioFrames;
    EXPECT_EQ(editor.playback.VoiceStarts().sounded, 0u);
    ASSERT_TRUE(editor.Frame());
    EXPECT_EQ(editor.playback.VoiceStarts().sounded, 1u);
    EXPECT_EQ(editor.playback.VoiceStarts().firstStreamFrame, pressFrameEnd);
    ASSERT_TRUE(editor.Click(100, 100));
    // A second click on the same cell toggles the note off again.
    EXPECT_EQ(editor.song.tracks[0][4], 0u);
    ASSERT_TRUE(editor.Click(100, 470));  // off the grid: nothing sounds
    // The count is still 2 after the off-grid click, so that click started no voice.
    EXPECT_EQ(editor.playback.VoiceStarts().sounded, 2u);
}

// F1 and the "?" button open the help page; any key or click closes it and does nothing
// else; Escape closes only the page.
TEST_F(FrameTest, HelpPageOpensAndAnyInputClosesItAlone) {
    const std::uint32_t noteBefore = editor.song.tracks[0][4];
    struct Closer {
        const char* name;
        std::function<bool()> act;
    };
    // Each closer is tried on a page opened fresh by F1. The checks that follow show that the
    // closing input did nothing else: Right scrolls nothing, Space starts no playback, the grid
    // click adds no note and Escape opens no save dialog.
    const Closer closers[] = {
        {"a key with no use", [this] { return editor.Tap(KeyId::Other); }},
        {"Right", [this] { return editor.Tap(KeyId::Right); }},
        {"Space", [this] { return editor.Tap(KeyId::Space); }},
        {"a click on the grid", [this] { return editor.Click(100, 100); }},
        {"Escape", [this] { return editor.Tap(KeyId::Escape); }},
        {"F1", [this] { return editor.Tap(KeyId::F1); }},
    };
    for (const Closer& closer : closers) {
        ASSERT_TRUE(editor.Tap(KeyId::F1));
        EXPECT_TRUE(State().helpShown) << closer.name;
        ASSERT_TRUE(editor.Frame());
        // An idle frame leaves the page open.
        EXPECT_TRUE(State().helpShown) << closer.name << ": open until something is pressed";
        ASSERT_TRUE(closer.act()) << closer.name << " closed the editor";
        EXPECT_FALSE(State().helpShown) << closer.name;
        EXPECT_EQ(State().scroll, 0u) << closer.name;
        EXPECT_EQ(State().playing, 0) << closer.name;
        EXPECT_EQ(editor.song.tracks[0][4], noteBefore) << closer.name;
        EXPECT_EQ(editor.dialogs.saveCalls.size(), 0u) << closer.name;
    }
    // The "?" button sits at (568, 468), between settings and save-end.
    ASSERT_TRUE(editor.Click(568, 468));  // the "?" button
    ASSERT_TRUE(editor.Frame());
    EXPECT_TRUE(State().helpShown);
    ASSERT_TRUE(editor.Tap(KeyId::Escape));
    EXPECT_FALSE(State().helpShown);
    // Tap returns false because the frame asked the editor to end.
    ASSERT_FALSE(editor.Tap(KeyId::Escape));  // without the page, Escape closes the editor
}

TEST_F(FrameTest, TabThenNoteGoesToTheNewTrack) {
    // The tab at x 200 selects track 3, the track the settings tests call track P.
    ASSERT_TRUE(editor.Click(200, 414));
    EXPECT_EQ(State().track, 3);
    // (50 - 44) / 12 gives step 0, so the note goes to step 0 of the new track.
    ASSERT_TRUE(editor.Click(50, 300));
    EXPECT_EQ(editor.song.tracks[3][0], 1u);
    EXPECT_TRUE(editor.sound.SlotPlaying(472));
}

TEST_F(FrameTest, PlayingFollowsTheMusicAndTakesEdits) {
    State().playCursor.position = 40;
    ASSERT_TRUE(editor.Click(kPlayX, kPlayY));
    EXPECT_EQ(State().playing, 1);
    // Play moves the cursor back one, from 40 to 39, so that the first step plays step 40.
    EXPECT_EQ(State().playCursor.position, 39);
    for (int i = 0; i < 12; ++i) ASSERT_TRUE(editor.Frame());  // 150 ms step time
    EXPECT_EQ(State().playCursor.position, 40);
    // Position 40 shows the page from step 32. The page spans 48 steps, as the check on the notes
    // below assumes.
    EXPECT_EQ(State().scroll, 32u);
    ASSERT_TRUE(editor.Tap(KeyId::Right));
    // Right does not scroll while playing, since the view follows the music.
    EXPECT_EQ(State().scroll, 32u);
    ASSERT_TRUE(editor.Click(470, 420));  // the loop box does not react while playing
    // The loop option stays set, because the click on the loop box is ignored while playing.
    EXPECT_EQ(State().options, kLoopOption);
    ASSERT_TRUE(editor.Click(100, 100));  // a note on the page being played
    int notes = 0;
    for (std::size_t s = 0; s < editor.song.tracks[0].size(); ++s) {
        if (editor.song.tracks[0][s] != 0) {
            ++notes;
            EXPECT_TRUE(s >= 32 && s < 32 + 48) << "step " << s;  // on the page shown
        }
    }
    EXPECT_EQ(notes, 1);
    ASSERT_TRUE(editor.Click(kStopX, kStopY));
    EXPECT_EQ(State().playing, 0);
    ASSERT_TRUE(editor.Click(kRewindX, kRewindY));
    EXPECT_EQ(State().scroll, 0u);
    EXPECT_EQ(State().playCursor.position, 0);
}

// Steps on an audio thread of their own while the frame loop edits what they read: notes,
// pans, pastes and clears go in under the bank's lock (ThreadSanitizer runs this).
TEST_F(FrameTest, EditsWhileTheAudioThreadPlays) {
    editor.song.header.musicWait = 20;
    std::atomic<bool> done{false};
    std::atomic<int> stepsSeen{0};
    // The audio thread renders 256 frames at a time into a buffer of 2 * 256 samples and counts
    // each change of the playback position it sees, while the main thread goes on clicking.
    std::thread audio([&] {
        std::vector<std::int16_t> out(2 * 256);
        std::int32_t last = editor.playback.Position();
        while (!done.load()) {
            editor.playback.RenderAudio(out.data(), 256);
            if (editor.playback.Position() != last) {
                last = editor.playback.Position();
                ++stepsSeen;
            }
        }
    });
    ASSERT_TRUE(editor.Click(kPlayX, kPlayY));
    for (int round = 0; round < 6; ++round) {
        // Round r puts a note at step 4 + r (x 100 + 12r on the grid), puts a pan in the same
        // column, and then switches to track II and back.
        ASSERT_TRUE(editor.Click(100 + 12 * round, 100));  // a note
        ASSERT_TRUE(editor.Click(100 + 12 * round, 380));  // a pan
        ASSERT_TRUE(editor.Click(200, 414));               // track II
        ASSERT_TRUE(editor.Click(100, 414));               // back to track I
    }
    // The paste button sets paste mode; the click at x 150 pastes at step 8 ((150 - 44) / 12
    // rounds down to 8); then clear is pressed.
    ASSERT_TRUE(editor.Click(kPasteX, kPasteY));
    ASSERT_TRUE(editor.Click(150, 200));
    ASSERT_TRUE(editor.Click(kClearX, kClearY));
    ASSERT_TRUE(editor.Frame());
    // Long enough in real time for the audio thread to step a few times.
    for (int i = 0; i < 400 && stepsSeen.load() < 4; ++i) {
        ASSERT_TRUE(editor.Frame());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(editor.Click(kStopX, kStopY));
    // Playback stops before the audio thread is told to end and joined, and the state and the song
    // are read only after the join.
    done.store(true);
    audio.join();
    EXPECT_EQ(State().playing, 0);
    EXPECT_GE(stepsSeen.load(), 4);
    int notes = 0;
    for (StepWord w : editor.song.tracks[0]) notes += KeyMask(w) != 0;
    EXPECT_GT(notes, 0);
}

TEST_F(FrameTest, ViewOfAHugeSongStaysWithinItsRange) {
    editor.song.header.musicSize = 10000;
    editor.song.header.loopEnd = 10000;
    // The header was changed directly, so the tracks are resized by hand to the new size of 10000.
    ResizeTracks(editor.song);
    State().playCursor.position = 7001;
    ASSERT_TRUE(editor.Click(kPlayX, kPlayY));
    for (int i = 0; i < 12; ++i) ASSERT_TRUE(editor.Frame());
    EXPECT_EQ(State().playCursor.position, 7001);
    EXPECT_EQ(State().scroll, 4096u);
}

TEST_F(FrameTest, RightButtonHeldKeepsButtonsAndTabsButNotBoxesAndRuler) {
    editor.MoveTo(kSettingsX, kSettingsY);
    // The right button is held before any frame, so every click below happens with it down.
    editor.events.Button(ButtonId::Right, true);
    ASSERT_TRUE(editor.Frame());
    ASSERT_TRUE(editor.Click(kSettingsX, kSettingsY));
    // Buttons and tabs are ignored while the right button is held: the screen and the track stay
    // as they were.
    EXPECT_EQ(State().screenMode, 0);
    ASSERT_TRUE(editor.Click(100, 414));
    EXPECT_EQ(State().track, 0);
    ASSERT_TRUE(editor.Click(470, 420));
    // The loop box still reacts and clears the loop option.
    EXPECT_EQ(State().options, 0);
    ASSERT_TRUE(editor.Click(200, 310));
    // The ruler still positions the cursor: (200 - 44) / 12 gives step 13.
    EXPECT_EQ(State().playCursor.position, 13);
    editor.events.Button(ButtonId::Right, false);
    ASSERT_TRUE(editor.Frame());
    // Two frames after the release pass before the settings button works again.
    ASSERT_TRUE(editor.Frame());
    ASSERT_TRUE(editor.Click(kSettingsX, kSettingsY));
    EXPECT_EQ(State().screenMode, 1);
}

// Selects steps 2..4 of the current track on the ruler.
void SelectSteps2To4(HeadlessEditor& editor) {
    // On the ruler at y 310, step s is centred at x 44 + 12s + 6. The press is at step 2, the drag
    // goes to step 4, and the release ends the selection, with frames between so that each change
    // is read.
    editor.MoveTo(44 + 24 + 6, 310);
    editor.events.Button(ButtonId::Left, true);
    ASSERT_TRUE(editor.Frame());
    ASSERT_TRUE(editor.Frame());
    editor.MoveTo(44 + 48 + 6, 310);
    ASSERT_TRUE(editor.Frame());
    editor.events.Button(ButtonId::Left, false);
    ASSERT_TRUE(editor.Frame());
    ASSERT_TRUE(editor.Frame());
}

TEST_F(FrameTest, ClearActsOnceAlsoWhilePlaying) {
    editor.song.tracks[0][2] = 7;
    editor.song.tracks[0][3] = 9;
    SelectSteps2To4(editor);
    EXPECT_EQ(State().selectPhase, 0);
    // The selection gives start 2 and end 4. Another test finds a count of 2 for it, so the end
    // step is not part of the range.
    EXPECT_EQ(State().clipboard.start, 2u);
    EXPECT_EQ(State().clipboard.end, 4u);
    ASSERT_TRUE(editor.Click(kPlayX, kPlayY));
    ASSERT_TRUE(editor.Click(kClearX, kClearY));
    // Clear acts in the frame after the button press, and playback keeps running.
    ASSERT_TRUE(editor.Frame());  // the next frame clears
    EXPECT_EQ(State().playing, 1);
    EXPECT_EQ(editor.song.tracks[0][2], 0u);
    EXPECT_EQ(editor.song.tracks[0][3], 0u);
    // blockMode returns to 0, so the clear happens once and does not repeat on later frames.
    EXPECT_EQ(State().blockMode, 0);
}

TEST_F(FrameTest, LockedSongViewsPlaysAndPositionsButNeverChanges) {
    // Locks the song. The full copy taken next lets the test compare the header and the tracks
    // after every kind of edit has been tried.
    editor.song.header.flags = 0;
    editor.song.tracks[1][0] = 0x03000004;
    const Song before = editor.song;
    ASSERT_TRUE(editor.Click(kSettingsX, kSettingsY));
    EXPECT_EQ(State().screenMode, 0);
    ASSERT_TRUE(editor.Click(100, 100));                      // note
    ASSERT_TRUE(editor.Click(100, 350));                      // pan
    // A right click on the loop-start marker at step 0 does not start a drag on a locked song.
    ASSERT_TRUE(editor.Click(44 + 6, 310, ButtonId::Right));  // loop-start marker
    EXPECT_EQ(State().markerDrag, 0);
    ASSERT_TRUE(editor.Click(200, 310));  // ruler
    // Positioning is not an edit, so the ruler still moves the cursor to step 13.
    EXPECT_EQ(State().playCursor.position, 13);
    EXPECT_EQ(State().selectPhase, 0);
    ASSERT_TRUE(editor.Click(kClearX, kClearY));
    ASSERT_TRUE(editor.Frame());
    ASSERT_TRUE(editor.Tap(KeyId::Right));
    // Scrolling works too: one Right moves the view by 16 steps.
    EXPECT_EQ(State().scroll, 16u);
    ASSERT_TRUE(editor.Click(kPlayX, kPlayY));
    EXPECT_EQ(State().playing, 1);
    ASSERT_TRUE(editor.Click(kStopX, kStopY));
    ASSERT_TRUE(editor.Click(kRewindX, kRewindY));
    EXPECT_EQ(State().playCursor.position, 0);
    // The header is compared byte by byte, so any changed field fails the test.
    EXPECT_EQ(std::memcmp(&before.header, &editor.song.header, sizeof before.header), 0);
    EXPECT_EQ(before.tracks, editor.song.tracks);
}

TEST_F(FrameTest, SettingsOkRebuildsResizesAndShowsOnlyTheCursorOnce) {
    // A word at the last step of the old size must survive the resize to 259.
    editor.song.tracks[0][255] = 0x11;
    ASSERT_TRUE(editor.Click(kSettingsX, kSettingsY));
    ASSERT_EQ(State().screenMode, 1);
    ASSERT_TRUE(editor.Click(400, 448));  // Music size
    EXPECT_EQ(State().settingsField, 3);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(editor.Tap(KeyId::Up));
    // Three Up taps on music size raise it from 256 to 259, while the tracks keep 256 steps until
    // OK.
    EXPECT_EQ(editor.song.header.musicSize, 259u);
    EXPECT_EQ(editor.song.tracks[0].size(), 256u);  // kept until OK
    // Paint the waveform with a held stroke.
    editor.MoveTo(100, 104);
    editor.events.Button(ButtonId::Left, true);
    ASSERT_TRUE(editor.Frame());
    ASSERT_TRUE(editor.Frame());
    editor.MoveTo(300, 104);
    ASSERT_TRUE(editor.Frame());
    ASSERT_TRUE(editor.Frame());
    editor.events.Button(ButtonId::Left, false);
    ASSERT_TRUE(editor.Frame());
    EXPECT_EQ(editor.song.header.instruments[0].waveform[18], 50);
    EXPECT_EQ(editor.song.header.instruments[0].waveform[118], 50);
    const std::vector<std::uint8_t> oldPreview =
        editor.display.SurfaceAt(kSurfaceWavePreview0)->pixels;
    ASSERT_TRUE(editor.Click(kOkX, kOkY));
    EXPECT_EQ(State().screenMode, 0);
    // The preview shows the painted waveform: drawing it again changes nothing.
    const std::vector<std::uint8_t> newPreview =
        editor.display.SurfaceAt(kSurfaceWavePreview0)->pixels;
    EXPECT_NE(newPreview, oldPreview);
    // Drawing the previews again leaves the same pixels, which shows that OK had already redrawn
    // them from the painted waveform.
    RedrawPreviews(editor.display, editor.song, 0);
    EXPECT_EQ(editor.display.SurfaceAt(kSurfaceWavePreview0)->pixels, newPreview);
    for (const auto& track : editor.song.tracks) EXPECT_EQ(track.size(), 259u);
    EXPECT_EQ(editor.song.tracks[0][255], 0x11u);
    // Steps added by the resize start empty.
    EXPECT_EQ(editor.song.tracks[0][258], 0u);
    const std::uint8_t* front = editor.display.FrontPage();
    // The first page after OK holds nonzero pixels only from the OK button's middle to the right
    // and bottom edges, where the cursor stands. The empty rectangle on the next line then counts
    // the whole page, so that page is not blank.
    EXPECT_EQ(PixelsOutside(front, kOkX, kOkY, kOkX + 16, 480), 0);
    EXPECT_GT(PixelsOutside(front, 0, 0, 0, 0), 0);
    ASSERT_TRUE(editor.Frame());
    // One frame later the roll is drawn: more than 10000 nonzero pixels lie outside the bottom 80
    // rows.
    EXPECT_GT(PixelsOutside(editor.display.FrontPage(), 0, 400, 640, 480), 10000);
}

TEST_F(FrameTest, SettingsScreenTabsAndIcons) {
    ASSERT_TRUE(editor.Click(kSettingsX, kSettingsY));
    ASSERT_TRUE(editor.Click(100, 414));  // Track II
    EXPECT_EQ(State().track, 1);
    // The icon at (153, 311) sets instrument 1's icon to 37 while track II is chosen.
    ASSERT_TRUE(editor.Click(153, 311));
    EXPECT_EQ(editor.song.header.instruments[1].icon, 37);
    ASSERT_TRUE(editor.Click(200, 414));  // Track P: no icon
    // On track P a click in the icon area changes nothing: instrument 1 keeps 37 and instrument 2
    // keeps 2.
    ASSERT_TRUE(editor.Click(65, 271));
    EXPECT_EQ(editor.song.header.instruments[1].icon, 37);
    EXPECT_EQ(editor.song.header.instruments[2].icon, 2);
}

// Rows of x 0..3 on the shown page that carry the meter's start colour (-1: a row that is
// neither strip, so no meter is shown). The marks every 48 rows are alike in both strips.
int MeterStartRows(HeadlessEditor& editor) {
    const Surface* meter = editor.display.SurfaceAt(kSurfaceMeter);
    const std::uint8_t* front = editor.display.FrontPage();
    if (meter == nullptr || front == nullptr) return -1;
    // A row counts as start only when its first four pixels equal meter columns 0..3 and not
    // columns 28..31. Rows equal to both, such as the marks, count for neither. A row equal to
    // neither strip means no meter is shown, and the function returns -1.
    int start = 0;
    for (int y = 0; y < 480; ++y) {
        bool isStart = true, isEnd = true;
        for (int x = 0; x < 4; ++x) {
            const std::uint8_t shown = front[y * 640 + x];
            isStart = isStart && shown == meter->pixels[static_cast<std::size_t>(y * 32 + x)];
            isEnd = isEnd && shown == meter->pixels[static_cast<std::size_t>(y * 32 + 28 + x)];
        }
        if (!isStart && !isEnd) return -1;
        if (isStart && !isEnd) ++start;
    }
    return start;
}

TEST_F(FrameTest, FrameMeterWhileAIsHeld) {
    ASSERT_TRUE(editor.Frame());
    // Without A held no meter is drawn.
    EXPECT_EQ(MeterStartRows(editor), -1);
    editor.events.Key(KeyId::A, true);
    ASSERT_TRUE(editor.Frame());
    ASSERT_TRUE(editor.Frame());
    // Two frames after the A press the meter shows, and it stays on the settings screen as well.
    EXPECT_GE(MeterStartRows(editor), 0);
    ASSERT_TRUE(editor.Click(kSettingsX, kSettingsY));
    ASSERT_TRUE(editor.Frame());
    EXPECT_GE(MeterStartRows(editor), 0);
    editor.events.Key(KeyId::A, false);
    ASSERT_TRUE(editor.Frame());  // the release is read at this frame's end
    ASSERT_TRUE(editor.Frame());
    EXPECT_EQ(MeterStartRows(editor), -1);
}

// The display shows a page every 20 ms; the frame's work reads the clock a few times,
// each reading `step` ms later: a heavier frame shows a longer start part.
TEST_F(FrameTest, FrameMeterStartPartGrowsWithTheFramesWork) {
    // Moves the clock on to the next multiple of 20 ms after each frame; for example, 47 becomes
    // 60.
    editor.screen.onFrame = [this](int, bool) {
        editor.clock.now = (editor.clock.now / 20 + 1) * 20;  // wait for the next refresh
    };
    editor.events.Key(KeyId::A, true);
    auto shownAfterFrames = [this](std::uint32_t step) {
        editor.clock.step = step;
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(editor.Frame());
        return MeterStartRows(editor);
    };
    // Each work level runs three frames, and the reading is taken after the last of them.
    const int idle = shownAfterFrames(0);
    const int light = shownAfterFrames(1);
    const int heavy = shownAfterFrames(4);
    EXPECT_EQ(idle, 0);
    EXPECT_GT(light, 0);
    EXPECT_GT(heavy, light);
    EXPECT_LT(heavy, 480);
}

TEST_F(FrameTest, PlayAfterRewindStartsAtZeroAndAfterStopRepeatsTheStep) {
    editor.song.tracks[0][0] = 1;  // key 0
    editor.song.tracks[0][1] = 2;  // key 1
    ASSERT_TRUE(editor.Click(kRewindX, kRewindY));
    ASSERT_TRUE(editor.Click(kPlayX, kPlayY));
    // Play from step 0 moves the cursor to -1, so that the first step plays step 0 (key 0, slot
    // 400).
    EXPECT_EQ(State().playCursor.position, -1);
    for (int i = 0; i < 12 && State().playCursor.position < 0; ++i) ASSERT_TRUE(editor.Frame());
    EXPECT_EQ(State().playCursor.position, 0);
    EXPECT_TRUE(editor.sound.SlotPlaying(400));
    for (int i = 0; i < 12 && State().playCursor.position < 1; ++i) ASSERT_TRUE(editor.Frame());
    EXPECT_EQ(State().playCursor.position, 1);
    ASSERT_TRUE(editor.Click(kStopX, kStopY));
    // A stop after a step has played keeps the cursor at step 1.
    EXPECT_EQ(State().playCursor.position, 1);
    // All sounds are stopped, so the check at the end sees only what the replay starts.
    editor.sound.StopAllSlots();
    ASSERT_TRUE(editor.Click(kPlayX, kPlayY));
    // Play moves back from 1 to 0, so the next step plays step 1 again, with key 1 on slot 401.
    EXPECT_EQ(State().playCursor.position, 0);
    for (int i = 0; i < 12 && State().playCursor.position < 1; ++i) ASSERT_TRUE(editor.Frame());
    EXPECT_EQ(State().playCursor.position, 1);
    EXPECT_TRUE(editor.sound.SlotPlaying(401));
}

// Play moves the cursor back one so that the first step plays the step it stood on;
// a stop before that step puts it back, so play and stop never creep toward the start.
TEST_F(FrameTest, StopBeforeTheFirstStepLeavesTheCursorWhereItStood) {
    State().playCursor.position = 40;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(editor.Click(kPlayX, kPlayY));
        EXPECT_EQ(State().playCursor.position, 39);
        ASSERT_TRUE(editor.Click(kStopX, kStopY));
        EXPECT_EQ(State().playCursor.position, 40);
    }
    // Play, stop and play again within one frame, from the keyboard.
    for (int i = 0; i < 3; ++i) editor.events.Chord(KeyId::Space, 0);
    ASSERT_TRUE(editor.Frame());  // takes the keys in
    ASSERT_TRUE(editor.Frame());  // acts on them
    EXPECT_EQ(State().playing, 1);
    // The net result is one play, which moved back one from 40 to 39 and no further.
    EXPECT_EQ(State().playCursor.position, 39);
    for (int i = 0; i < 12 && State().playCursor.position < 40; ++i) ASSERT_TRUE(editor.Frame());
    EXPECT_EQ(State().playCursor.position, 40);
    // Once a step has played, stop keeps it.
    ASSERT_TRUE(editor.Click(kStopX, kStopY));
    EXPECT_EQ(State().playCursor.position, 40);
}

TEST_F(FrameTest, SaveEndEndsAtOnce) {
    // On the roll screen this place is save-end: the click asks once for a save, closes the shell
    // and ends the editor.
    EXPECT_FALSE(editor.Click(kSaveEndX, kSaveEndY));
    EXPECT_TRUE(editor.shell.Closed());
    EXPECT_EQ(editor.dialogs.saveCalls.size(), 1u);
}

TEST_F(FrameTest, EscapeInTheSettingsScreenCloses) {
    ASSERT_TRUE(editor.Click(kSettingsX, kSettingsY));
    editor.events.Key(KeyId::Escape, true);
    // Escape ends the editor from the settings screen too, without leaving that screen first.
    EXPECT_FALSE(editor.Frame());
    EXPECT_TRUE(editor.shell.Closed());
}

// ---- Settings screen and panel over whole frames ----

TEST_F(FrameTest, SettingsKeysActBeforeAFieldClickInTheSameFrame) {
    ASSERT_TRUE(editor.Click(kSettingsX, kSettingsY));
    ASSERT_EQ(State().screenMode, kSettingsScreen);
    ASSERT_EQ(State().settingsField, kFieldVolume);
    const std::int32_t volume = editor.song.header.instruments[0].volume;
    const std::uint32_t size = editor.song.header.musicSize;
    // An idle frame puts the cursor over the music size field before the input arrives.
    editor.MoveTo(400, 448);  // Music size
    ASSERT_TRUE(editor.Frame());
    // The Up press and the click are queued for the same frame.
    editor.events.Key(KeyId::Up, true);
    editor.events.Button(ButtonId::Left, true);
    editor.events.Button(ButtonId::Left, false);
    ASSERT_TRUE(editor.Frame());
    ASSERT_TRUE(editor.Frame());  // Up and the click arrive together
    EXPECT_EQ(State().settingsField, kFieldMusicSize);
    // Up acted on volume, the field selected before the click. The click then chose music size,
    // which Up left unchanged.
    EXPECT_EQ(editor.song.header.instruments[0].volume, volume + 1);
    EXPECT_EQ(editor.song.header.musicSize, size);
}

TEST_F(FrameTest, SettingsFieldAndPaintingsPreviousXSurviveLeavingTheScreen) {
    ASSERT_TRUE(editor.Click(kSettingsX, kSettingsY));
    ASSERT_TRUE(editor.Click(400, 448));  // Music size
    editor.MoveTo(100, 104);
    ASSERT_TRUE(editor.Frame());
    // No button is held here; the painting only records x 100 as its previous x.
    ASSERT_TRUE(editor.Frame());  // painting saw x 100
    ASSERT_TRUE(editor.Click(kOkX, kOkY));
    ASSERT_EQ(State().screenMode, kRollScreen);
    // Back in with the button still held, the cursor already in the waveform box.
    editor.MoveTo(kSettingsX, kSettingsY);
    // The button is held while the settings button is clicked, so the screen opens with the stroke
    // already down; the cursor then moves into the waveform at x 300.
    editor.events.Button(ButtonId::Left, true);
    ASSERT_TRUE(editor.Frame());
    editor.MoveTo(300, 104);
    ASSERT_TRUE(editor.Frame());
    ASSERT_EQ(State().screenMode, kSettingsScreen);
    EXPECT_EQ(State().settingsField, kFieldMusicSize);
    ASSERT_TRUE(editor.Frame());  // the stroke goes on from x 100
    const std::int8_t* wave = editor.song.header.instruments[0].waveform;
    // The stroke goes on from the stored x 100, so every index from 18 to 118 holds 50.
    for (int i = 18; i <= 118; ++i) ASSERT_EQ(wave[i], 50) << i;
}

TEST_F(FrameTest, HoldingUpOnMusicSizeStepsOnceThenEveryFrameAfterTheDelay) {
    ASSERT_TRUE(editor.Click(kSettingsX, kSettingsY));
    ASSERT_TRUE(editor.Click(400, 448));
    const std::uint32_t size = editor.song.header.musicSize;
    editor.events.Key(KeyId::Up, true);
    ASSERT_TRUE(editor.Frame());  // the press arrives
    struct Step {
        int frames;  // frames since the press was first seen
        std::uint32_t added;
    };
    // One step comes in the first frame after the press and no more until frame 46. From then on
    // one step comes each frame: 2 at frame 46, 3 at frame 47, 6 at frame 50.
    const Step steps[] = {{1, 1}, {2, 1}, {45, 1}, {46, 2}, {47, 3}, {50, 6}};
    int frames = 0;
    for (const Step& s : steps) {
        while (frames < s.frames) {
            ASSERT_TRUE(editor.Frame());
            ++frames;
        }
        EXPECT_EQ(editor.song.header.musicSize, size + s.added) << "after " << frames << " frames";
    }
}

TEST_F(FrameTest, ShrinkingMusicSizeLeavesMarkersAndPositionOkCutsTheTracks) {
    SongHeader& h = editor.song.header;
    ASSERT_EQ(h.musicSize, 256u);
    h.loopStart = 245;
    h.loopEnd = 250;
    State().playCursor.position = 248;
    ASSERT_TRUE(editor.Click(kSettingsX, kSettingsY));
    ASSERT_TRUE(editor.Click(400, 448));
    editor.events.Key(KeyId::Down, true);
    // 46 frames of Down give the first step and the first repeat, so 256 becomes 254.
    for (int i = 0; i < 46; ++i) ASSERT_TRUE(editor.Frame());  // one step, then after the delay
    editor.events.Key(KeyId::Down, false);
    ASSERT_TRUE(editor.Frame());
    ASSERT_TRUE(editor.Frame());
    EXPECT_EQ(h.musicSize, 254u);
    EXPECT_EQ(h.loopStart, 245u);
    EXPECT_EQ(h.loopEnd, 250u);
    // Shrinking the size leaves the loop markers and the play position as they were.
    EXPECT_EQ(State().playCursor.position, 248);
    for (const auto& track : editor.song.tracks) EXPECT_EQ(track.size(), 256u);
    ASSERT_TRUE(editor.Click(kOkX, kOkY));
    // OK cuts every track to the new 254 steps.
    for (const auto& track : editor.song.tracks) EXPECT_EQ(track.size(), 254u);
    EXPECT_EQ(h.loopStart, 245u);
    EXPECT_EQ(h.loopEnd, 250u);
}

TEST_F(FrameTest, PaintingDoesNothingOnTrackP) {
    const SongHeader before = editor.song.header;
    ASSERT_TRUE(editor.Click(kSettingsX, kSettingsY));
    ASSERT_TRUE(editor.Click(200, 414));  // Track P
    ASSERT_EQ(State().track, kPercussionTrack);
    editor.MoveTo(100, 104);
    editor.events.Button(ButtonId::Left, true);
    ASSERT_TRUE(editor.Frame());
    for (int x : {200, 300, 400, 500}) {
        // The stroke crosses the waveform at y 104 and ends in the envelope at (500, 300).
        editor.MoveTo(x, x == 500 ? 300 : 104);  // across the waveform, then the envelope
        ASSERT_TRUE(editor.Frame());
    }
    editor.events.Button(ButtonId::Left, false);
    ASSERT_TRUE(editor.Frame());
    // The header is compared byte by byte, so painting on track P must change no field of it.
    EXPECT_EQ(std::memcmp(&before, &editor.song.header, sizeof before), 0);
}

TEST_F(FrameTest, TrackTabsWorkWhilePlayingAndClearTheBlockRange) {
    SelectSteps2To4(editor);
    ASSERT_EQ(State().clipboard.count, 2u);
    ASSERT_TRUE(editor.Click(kPlayX, kPlayY));
    ASSERT_EQ(State().playing, 1);
    ASSERT_TRUE(editor.Click(100, 414));  // Track II
    EXPECT_EQ(State().track, 1);
    EXPECT_EQ(State().playing, 1);
    // Changing track while playing empties the block range: start, end and count all return to 0.
    EXPECT_EQ(State().clipboard.start, 0u);
    EXPECT_EQ(State().clipboard.end, 0u);
    EXPECT_EQ(State().clipboard.count, 0u);
}

// Rests the cursor on the right edge strip for about half a second.
std::uint32_t ScrollAfterRestingOnTheRightStrip(HeadlessEditor& editor) {
    // x 636 lies on the right edge strip, and 30 frames at rest give the strip time to scroll.
    editor.MoveTo(636, 200);
    for (int i = 0; i < 30; ++i) EXPECT_TRUE(editor.Frame());
    return editor.state->scroll;
}

TEST_F(FrameTest, EdgeStripsScrollALockedSong) {
    editor.song.header.flags = 0;
    // Scrolling is not an edit, so the strips scroll a locked song too.
    EXPECT_GT(ScrollAfterRestingOnTheRightStrip(editor), 0u);
}

TEST_F(FrameTest, EdgeStripsDoNotScrollWhilePlaying) {
    editor.song.header.musicWait = 1000;  // the music stays on its first page
    ASSERT_TRUE(editor.Click(kPlayX, kPlayY));
    ASSERT_EQ(State().playing, 1);
    // The music stays on its first page, so any scroll here could only come from the strip.
    EXPECT_EQ(ScrollAfterRestingOnTheRightStrip(editor), 0u);
}

TEST_F(FrameTest, LockedSongKeepsTheClearModeAndPastesNothing) {
    editor.song.tracks[0][2] = 7;
    SelectSteps2To4(editor);
    ASSERT_EQ(State().clipboard.count, 2u);
    // The song is locked only after the selection, so the range of 2 steps exists before any edit
    // is refused.
    editor.song.header.flags = 0;  // locked from here on
    ASSERT_TRUE(editor.Click(kClearX, kClearY));
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(editor.Frame());
    // On a locked song clear never completes, so clear mode stays set and step 2 keeps its 7.
    EXPECT_EQ(State().blockMode, kBlockClear);
    EXPECT_EQ(editor.song.tracks[0][2], 7u);
    const auto before = editor.song.tracks;
    ASSERT_TRUE(editor.Click(568, 444));  // paste mode
    ASSERT_EQ(State().blockMode, kBlockPaste);
    // x 44 + 120 + 6 is the middle of step 10 on the grid; the paste there must leave every track
    // unchanged.
    ASSERT_TRUE(editor.Click(44 + 120 + 6, 100));  // paste at step 10
    EXPECT_EQ(editor.song.tracks, before);
}

}  // namespace
