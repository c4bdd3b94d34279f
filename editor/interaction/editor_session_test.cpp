// A long headless session: random pointer moves, clicks, drags and keys drive the
// main loop, and after every frame the song and the view must still be sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "editor/interaction/run_editor.h"
#include "tests/support/interaction/editor_invariants.h"
#include "tests/support/interaction/headless_editor.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_bytes.h"

namespace {

std::uint64_t TracksHash(const Song& song) {
    std::uint64_t h = 1469598103934665603ull;
    for (const auto& track : song.tracks) {
        h = (h ^ track.size()) * 1099511628211ull;
        for (StepWord w : track) h = (h ^ w) * 1099511628211ull;
    }
    return h;
}

class RandomUser {
  public:
    RandomUser(HeadlessEditor& editor, std::uint32_t seed) : editor_(editor), rng_(seed) {}

    // Queues this frame's events; they are taken by the frame's message pump and seen
    // by the handlers of the next frames, each press where the pointer was when it came.
    // Most frames are calm (a move, a press, a release); some are a burst of input, as
    // when frames are slow.
    int Act() {
        const int actions = Chance(75) ? Uniform(0, 2) : Uniform(5, 70);
        int events = 0;
        bool leftPressed = false;
        for (int a = 0; a < actions; ++a) {
            int kind = Uniform(0, 99);
            // Each waiting press takes a frame of its own; a user whose clicks have not
            // been answered yet waits before clicking on (moving only).
            if (editor_.input.pending.count > kPatience && kind >= 45 && kind < 76) kind = 0;
            if (kind < 45) {
                MovePointer();
                ++events;
            } else if (kind < 65) {
                leftHeld_ = !leftHeld_;
                if (leftHeld_) AvoidCorner(leftPressed);
                editor_.events.Button(ButtonId::Left, leftHeld_);
                leftPressed = leftPressed || leftHeld_;
                ++events;
            } else if (kind < 72) {
                AvoidCorner(leftPressed);
                editor_.events.Button(ButtonId::Left, true);  // a quick click
                editor_.events.Button(ButtonId::Left, false);
                leftHeld_ = false;
                leftPressed = true;
                events += 2;
            } else if (kind < 76) {
                rightHeld_ = !rightHeld_;
                editor_.events.Button(ButtonId::Right, rightHeld_);
                ++events;
            } else if (kind < 97) {
                const int k = Uniform(0, 3);
                keyHeld_[k] = !keyHeld_[k];
                editor_.events.Key(static_cast<KeyId>(k), keyHeld_[k]);
                ++events;
            } else if (kind < 98) {
                // Undo and redo, now and then: the history must hold whatever came before.
                const bool redo = Chance(40);
                editor_.events.Chord(redo ? KeyId::Y : KeyId::Z, kModifierCtrl);
                events += 2;
            } else {
                const KeyId others[] = {KeyId::A, KeyId::P, KeyId::Other};
                const int k = Uniform(0, 2);
                otherHeld_[k] = !otherHeld_[k];
                editor_.events.Key(others[k], otherHeld_[k]);
                ++events;
            }
        }
        if (Chance(2)) editor_.clock.now += static_cast<std::uint32_t>(Uniform(0, 400));
        return events;
    }

    // Lets go of every button and key.
    void ReleaseAll() {
        editor_.events.Button(ButtonId::Left, false);
        editor_.events.Button(ButtonId::Right, false);
        for (int k = 0; k < 4; ++k) editor_.events.Key(static_cast<KeyId>(k), false);
        leftHeld_ = rightHeld_ = false;
        for (bool& held : keyHeld_) held = false;
    }

  private:
    bool Chance(int percent) { return Uniform(0, 99) < percent; }
    int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }

    static constexpr std::size_t kPatience = 2;

    bool InCorner() const { return editor_.events.pointerX > 592 && editor_.events.pointerY > 456; }

    // SAVE/END would end the session. A press acts where it was made, in a frame of its
    // own after the presses before it, so its corner is pressed only where it is
    // certainly the settings screen's OK: the first left press of the frame, with no
    // press waiting, on the settings screen. Any other press there moves away first.
    void AvoidCorner(bool leftPressedBefore) {
        if (!InCorner()) return;
        const bool allowed = !leftPressedBefore && editor_.input.pending.count == 0 &&
                             editor_.state->screenMode == kSettingsScreen;
        if (!allowed) editor_.MoveTo(560, editor_.events.pointerY);
    }

    void MovePointer() {
        int x = editor_.events.pointerX;
        int y = editor_.events.pointerY;
        if (Chance(50)) {
            x += Uniform(-24, 24);
            y += Uniform(-12, 12);
        } else {
            const int region = Uniform(0, 99);
            if (region < 25) {  // note grid
                x = Uniform(30, 639), y = Uniform(10, 310);
            } else if (region < 40) {  // ruler
                x = Uniform(0, 639), y = Uniform(300, 324);
            } else if (region < 48) {  // pan lane
                x = Uniform(30, 639), y = Uniform(316, 408);
            } else if (region < 60) {  // buttons
                x = Uniform(494, 639), y = Uniform(406, 479);
            } else if (region < 66) {  // tabs and check boxes
                x = Uniform(0, 490), y = Uniform(404, 474);
            } else if (region < 72) {  // edge strips
                x = Chance(50) ? Uniform(0, 8) : Uniform(631, 639), y = Uniform(10, 410);
            } else if (region < 86) {  // waveform and envelope boxes
                x = Uniform(60, 580), y = Uniform(50, 402);
            } else if (region < 92) {  // settings fields
                x = Chance(50) ? Uniform(54, 106) : Uniform(390, 442), y = Uniform(420, 478);
            } else {
                x = Uniform(0, 639), y = Uniform(0, 479);
            }
        }
        editor_.MoveTo(std::clamp(x, 0, 639), std::clamp(y, 0, 479));
    }

    HeadlessEditor& editor_;
    std::mt19937 rng_;
    bool leftHeld_ = false;
    bool rightHeld_ = false;
    bool keyHeld_[4] = {};
    bool otherHeld_[3] = {};
};

struct SessionResult {
    int frames = 0;
    int events = 0;
    int settingsVisits = 0;
    int playingFrames = 0;
    std::uint32_t largestScroll = 0;
};

void RunSession(HeadlessEditor& editor, std::uint32_t seed, int frames, SessionResult& result) {
    RandomUser user(editor, seed);
    struct LetGo {
        RandomUser& user;
        ~LetGo() { user.ReleaseAll(); }
    } letGo{user};
    const bool locked = !editor.song.Editable();
    const std::uint64_t lockedHash = TracksHash(editor.song);
    std::size_t settingsTrackSize = editor.song.tracks[0].size();
    for (int f = 0; f < frames; ++f) {
        result.events += user.Act();
        const bool playingBefore = editor.state->playing != 0;
        const bool settingsBefore = editor.state->screenMode == kSettingsScreen;
        if (!editor.Frame()) {
            ADD_FAILURE() << "the editor closed at frame " << f;
            break;
        }
        if (!settingsBefore && editor.state->screenMode == kSettingsScreen) {
            ++result.settingsVisits;
            settingsTrackSize = editor.song.tracks[0].size();
        }
        // An undone Music size change may give the arrays the words it brings back.
        const KeyCommands& taken = editor.input.commands;
        const bool undoRead = std::any_of(
            taken.list.begin(), taken.list.begin() + taken.count,
            [](KeyCommand c) { return c == KeyCommand::Undo || c == KeyCommand::Redo; });
        if (undoRead && editor.state->screenMode == kSettingsScreen)
            settingsTrackSize = editor.song.tracks[0].size();
        const std::string broken =
            BrokenEditorInvariant(*editor.state, editor.song, {settingsTrackSize, true});
        if (!broken.empty()) {
            ADD_FAILURE() << broken << ": seed " << seed << ", frame " << f;
            break;
        }
        if (playingBefore) ++result.playingFrames;
        if (locked) {
            ASSERT_EQ(TracksHash(editor.song), lockedHash) << "locked song changed, frame " << f;
            ASSERT_EQ(editor.state->screenMode, 0);
        }
        result.largestScroll = std::max(result.largestScroll, editor.state->scroll);
        ++result.frames;
    }
}

std::uint32_t SessionSeed() {
    const char* text = std::getenv("ZQK_SESSION_SEED");
    return text ? static_cast<std::uint32_t>(std::strtoul(text, nullptr, 10)) : 20261216u;
}

// The bytes SaveSong writes for the song as it is.
test_bytes::Bytes SavedBytes(const Song& song, const std::filesystem::path& path) {
    EXPECT_EQ(SaveSong(song, path.string()), 1);
    return test_bytes::ReadFile(path);
}

TEST(EditorSession, RandomUserOnAnEditableSong) {
    HeadlessEditor editor;
    for (std::size_t i = 0; i < 256; i += 3) editor.song.tracks[i % 4][i] = 0x02000101u;
    editor.Prepare();
    const TempFolder folder("zqk-session");
    const auto file = folder.Dir() / "song.zqk";
    const auto start = SavedBytes(editor.song, file);
    SessionResult r;
    RunSession(editor, SessionSeed(), 24000, r);
    // Undoing everything gives the starting bytes; redoing everything, the final ones.
    // The presses still waiting act first.
    for (int i = 0; i < 3 || (editor.input.pending.count > 0 && i < 1000); ++i) editor.Frame();
    editor.undo.EndStep(editor.song);
    const auto final = SavedBytes(editor.song, file);
    const std::size_t steps = editor.undo.History().UndoableCount();
    EXPECT_GT(steps, 50u);
    for (std::size_t i = 0; i < steps; ++i) {
        editor.events.Chord(KeyId::Z, kModifierCtrl);
        editor.Frame();
        editor.Frame();
    }
    EXPECT_FALSE(editor.undo.History().CanUndo());
    EXPECT_TRUE(SavedBytes(editor.song, file) == start) << "undoing all did not restore the start";
    for (std::size_t i = 0; i < steps; ++i) {
        editor.events.Chord(KeyId::Y, kModifierCtrl);
        editor.Frame();
        editor.Frame();
    }
    EXPECT_TRUE(SavedBytes(editor.song, file) == final) << "redoing all did not give the end";
    EXPECT_EQ(r.frames, 24000);
    RecordProperty("events", r.events);
    EXPECT_GT(r.events, 200000);
    // The walk reached the places that matter.
    EXPECT_GT(r.settingsVisits, 10);
    EXPECT_GT(r.playingFrames, 1000);
    EXPECT_GT(r.largestScroll, 256u);
}

TEST(EditorSession, RandomUserOnALockedSong) {
    HeadlessEditor editor;
    for (std::size_t i = 0; i < 256; i += 5) editor.song.tracks[i % 4][i] = 0x05800001u;
    editor.song.header.flags = 0;
    editor.Prepare();
    const SongHeader header = editor.song.header;
    SessionResult r;
    RunSession(editor, SessionSeed() + 1, 5000, r);
    EXPECT_EQ(r.frames, 5000);
    EXPECT_EQ(std::memcmp(&header, &editor.song.header, sizeof header), 0);
    EXPECT_GT(r.playingFrames, 100);
}

}  // namespace
