// The note keys, MIDI note-ons, Backspace, Delete, recording and Ctrl+C/X/V on the
// headless editor, as a user would press them.
#include "editor/interaction/note_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/interaction/steps_text.h"
#include "export/midi_export.h"
#include "sound/slot_control.h"
#include "tests/support/fake_clipboard.h"
#include "tests/support/interaction/headless_editor.h"
#include "tests/support/scripted_midi.h"

namespace {

// Narrows a row index to the byte the scripted note event takes.
std::uint8_t Row(int row) {
    return static_cast<std::uint8_t>(row);
}

// A headless editor with its own fake clipboard and scripted MIDI input; each test builds fresh
// ones so no state carries between cases.
struct NoteEditor {
    explicit NoteEditor(FakeClipboard* sharedClipboard = nullptr) {
        // Two editors given one FakeClipboard share it as the desktop clipboard; otherwise each
        // uses its own member.
        editor.context.clipboard = sharedClipboard != nullptr ? sharedClipboard : &clipboard;
        editor.shell.SetMidiInput(&midi);
        editor.Prepare();
        editor.MoveTo(300, 200);
        // One frame is run before any key is sent.
        editor.Frame();
    }
    // A note key pressed; the first frame takes it in, the second acts on it.
    void Note(int row, std::uint8_t modifiers = 0, std::int64_t pressNs = 0) {
        editor.events.Note(Row(row), modifiers, pressNs);
        editor.Frame();
        editor.Frame();
    }
    // The default modifier is Ctrl, so Chord(KeyId::C) is Ctrl+C; Tap sends the same key with no
    // modifier.
    void Chord(KeyId key, std::uint8_t modifiers = kModifierCtrl) {
        editor.events.Chord(key, modifiers);
        editor.Frame();
        editor.Frame();
    }
    // MIDI note-ons, like keys, need two frames: one to take them in, one to act on them.
    void MidiFrames() {
        editor.Frame();
        editor.Frame();
    }
    void Tap(KeyId key) { Chord(key, 0); }
    std::vector<StepWord>& Track(int t) { return editor.song.tracks[static_cast<std::size_t>(t)]; }
    EditorState& State() { return *editor.state; }
    // Empty when no sign is showing, so a test can tell no sign from any text.
    std::string SignText() const {
        return editor.state->sign.active ? editor.state->sign.text.data() : "";
    }
    // How many undo steps the editor's history holds.
    std::size_t Undoable() const { return editor.undo.History().UndoableCount(); }
    // Plays until a step has just begun, so a frame's 16 ms stay inside it.
    void PlayToAFreshStep() {
        // Starts playback with Space when stopped.
        if (State().playing == 0) Tap(KeyId::Space);
        std::int32_t before = State().playCursor.position;
        // At most 200 frames; a step counts as new only when playback stepped in this frame and
        // the position changed, otherwise the test fails.
        for (int i = 0; i < 200; ++i) {
            editor.Frame();
            if (editor.playback.Stepped() && State().playCursor.position != before) return;
            before = State().playCursor.position;
        }
        FAIL() << "no step came";
    }

    HeadlessEditor editor{true};
    FakeClipboard clipboard;
    ScriptedMidi midi;
};

TEST(NoteKeys, EveryKeyOfBothRowsEntersItsRowStepByStepAndIsHeard) {
    // Each track gets a fresh editor, so cursor, sounds and voice counts start over.
    for (const int track : {0, 1, 2, kPercussionTrack}) {
        NoteEditor e;
        e.State().track = track;
        for (int row = 0; row < kKeysPerTrack; ++row) {
            e.Note(row);
            // Track P is excused from the playing-slot check; every other track's voice slot must
            // still be sounding.
            EXPECT_TRUE(e.editor.sound.SlotPlaying(VoiceSlot(track, row)) ||
                        track == kPercussionTrack)
                << "track " << track << " row " << row;
            EXPECT_EQ(e.State().playCursor.position, row + 1) << "track " << track;
        }
        for (int row = 0; row < kKeysPerTrack; ++row) {
            // Each of the 24 steps holds exactly its own row's bit.
            EXPECT_EQ(e.Track(track)[static_cast<std::size_t>(row)], StepWord{1} << row)
                << "track " << track;
        }
        e.editor.Frame();  // the stream mixes the last one
        // One voice start per key, all 24.
        EXPECT_EQ(e.editor.playback.VoiceStarts().sounded, 24u)
            << "every key heard, track " << track;
        // The other tracks stay all zero across their 256 steps.
        for (int other = 0; other < kTrackCount; ++other) {
            if (other != track) {
                EXPECT_EQ(e.Track(other), std::vector<StepWord>(256, 0));
            }
        }
    }
}

TEST(NoteKeys, ShiftBuildsAChordAndAddsToTheNotesThere) {
    NoteEditor e;
    e.Track(0)[3] = 0x05000100u;  // a note and a pan already there
    e.State().playCursor.position = 3;
    e.Note(0, kModifierShift);
    e.Note(4, kModifierShift);
    // Shift held the cursor on step 3 for both notes; the plain note then adds to the same step
    // and moves it to 4.
    EXPECT_EQ(e.State().playCursor.position, 3);
    e.Note(7);
    // The existing note and pan survive; the three rows are ORed in.
    EXPECT_EQ(e.Track(0)[3], 0x05000100u | 1u | (1u << 4) | (1u << 7));
    EXPECT_EQ(e.State().playCursor.position, 4);
}

TEST(NoteKeys, BackspaceClearsTheStepBeforeAndDeleteTheStepAtThePosition) {
    NoteEditor e;
    // Rows 1 to 4 land on steps 0 to 3, leaving the cursor at 4.
    for (int row : {1, 2, 3, 4}) e.Note(row);
    e.Track(0)[2] |= 0x03000000u;  // a pan stays
    e.Tap(KeyId::Backspace);
    EXPECT_EQ(e.State().playCursor.position, 3);
    EXPECT_EQ(e.Track(0)[3], 0u);
    e.Tap(KeyId::Backspace);
    EXPECT_EQ(e.State().playCursor.position, 2);
    // The second Backspace clears step 2's note but keeps the pan set there.
    EXPECT_EQ(e.Track(0)[2], 0x03000000u);
    e.State().playCursor.position = 0;
    e.Tap(KeyId::Delete);
    EXPECT_EQ(e.State().playCursor.position, 0);
    EXPECT_EQ(e.Track(0)[0], 0u);
    // Delete cleared only step 0 and kept the cursor; step 1 still holds row 2.
    EXPECT_EQ(e.Track(0)[1], 1u << 2);
    e.Tap(KeyId::Backspace);  // nothing before the first step
    EXPECT_EQ(e.State().playCursor.position, 0);
    EXPECT_EQ(e.Track(0)[1], 1u << 2);
}

TEST(NoteKeys, TheViewFollowsThePositionAndTheLastStepKeepsIt) {
    NoteEditor e;
    e.State().playCursor.position = 47;
    e.Note(0);
    EXPECT_EQ(e.State().playCursor.position, 48);
    // Moving from 47 to 48 turns the page to 48; Backspace back to 47 turns it to 32.
    EXPECT_EQ(e.State().scroll, 48u);
    e.Tap(KeyId::Backspace);
    EXPECT_EQ(e.State().scroll, 32u);
    e.State().playCursor.position = 255;
    e.Note(5);
    e.Note(6);
    // On the last step the cursor stays, so both notes fall on step 255.
    EXPECT_EQ(e.State().playCursor.position, 255);
    EXPECT_EQ(e.Track(0)[255], (1u << 5) | (1u << 6));
}

TEST(NoteKeys, NothingOnTheSettingsScreenOrALockedSongAndCtrlKeepsTheChords) {
    NoteEditor settings;
    settings.State().screenMode = kSettingsScreen;
    settings.Note(3);
    settings.Tap(KeyId::Backspace);
    EXPECT_EQ(settings.Track(0), std::vector<StepWord>(256, 0));
    EXPECT_EQ(settings.editor.playback.VoiceStarts().sounded, 0u);

    NoteEditor locked;
    // Clearing the editable flag locks the song: no note, no record toggle, no sound.
    locked.editor.song.header.flags &= static_cast<std::uint8_t>(~kEditableFlag);
    locked.Note(3);
    locked.Chord(KeyId::R);
    EXPECT_FALSE(locked.State().recording);
    EXPECT_EQ(locked.Track(0), std::vector<StepWord>(256, 0));
    EXPECT_EQ(locked.editor.playback.VoiceStarts().sounded, 0u);

    // A note key with Ctrl is no note; the design's keys keep their meaning between notes.
    NoteEditor e;
    // Ctrl with a note key enters nothing; the plain key then writes row 2 on step 0.
    e.Note(2, kModifierCtrl);
    EXPECT_EQ(e.Track(0)[0], 0u);
    e.Note(2);
    e.Tap(KeyId::Right);
    // Right turns the page by 16; after Left, Ctrl+Z takes back the note on step 0.
    EXPECT_EQ(e.State().scroll, 16u);
    e.Tap(KeyId::Left);
    e.Chord(KeyId::Z);
    EXPECT_EQ(e.Track(0)[0], 0u);
    EXPECT_EQ(e.SignText(), "UNDO NOTE");
    e.Note(9);
    e.Tap(KeyId::Home);
    EXPECT_EQ(e.State().playCursor.position, 0);
    e.Tap(KeyId::Space);
    EXPECT_EQ(e.State().playing, 1);
}

TEST(NoteKeys, WhilePlayingWithoutRecordingTheyOnlySound) {
    NoteEditor e;
    e.PlayToAFreshStep();
    const std::uint64_t before = e.editor.playback.VoiceStarts().sounded;
    e.Note(5);
    e.editor.Frame();
    // The note is heard once more, yet nothing is written and no undo step is made.
    EXPECT_EQ(e.editor.playback.VoiceStarts().sounded, before + 1);
    EXPECT_EQ(e.Track(0), std::vector<StepWord>(256, 0));
    EXPECT_EQ(e.Undoable(), 0u);
}

struct RecordCase {
    // Negative fractions are presses before the step began; values past 1 stand for a clock that
    // is out of date.
    double fraction;  // of the step sounding, from its start, when the key was pressed
    int offset;       // the step written, from the one sounding
};

TEST(Recording, ANoteLandsOnTheStepNearestItsPress) {
    const RecordCase cases[] = {
        {0.0, 0},  {0.2, 0},   {0.45, 0}, {0.55, 1},  {0.8, 1}, {0.99, 1},
        {-0.3, 0}, {-0.7, -1}, {3.2, 1},  {-4.0, -1},  // a clock that no longer holds reaches no
                                                       // further than a neighbour
    };
    for (const RecordCase& c : cases) {
        NoteEditor e;
        e.Chord(KeyId::R);
        EXPECT_TRUE(e.State().recording);
        EXPECT_EQ(e.SignText(), "RECORD ON");
        e.PlayToAFreshStep();
        // Plays several steps in before the press.
        for (int i = 0; i < 4; ++i) e.PlayToAFreshStep();
        const EditorPlayback::SoundingStep clock = e.editor.playback.CurrentStep();
        // The cases are scaled by this 150 ms step length.
        ASSERT_EQ(clock.lengthNs, 150'000'000);
        // The press time is the step's start plus the fraction; 0.55 gives 82.5 ms in, past the 75
        // ms half, so the next step.
        const auto press = clock.startedNs + static_cast<std::int64_t>(
                                                 c.fraction * static_cast<double>(clock.lengthNs));
        e.Note(7, 0, press);
        const auto expected = static_cast<std::size_t>(clock.position + c.offset);
        EXPECT_EQ(e.Track(0)[expected], 1u << 7) << "fraction " << c.fraction;
        // Exactly one step is written, 255 stay zero.
        EXPECT_EQ(std::count(e.Track(0).begin(), e.Track(0).end(), 0u), 255)
            << "fraction " << c.fraction;
        // Recording a note does not stop playback.
        EXPECT_EQ(e.State().playing, 1);
    }
}

TEST(Recording, ANotePlayedBeforeTheFirstStepLandsOnIt) {
    NoteEditor e;
    e.State().playCursor.position = 16;
    e.Chord(KeyId::R);
    e.Tap(KeyId::Space);
    // Space has just started play, so the first step is still pending.
    ASSERT_TRUE(e.State().firstStepPending);
    // A nonzero press time, so NearestStep's no-time path is not what places it.
    e.Note(3, 0, 1);  // whatever its time, the last run's clock says nothing
    // The note lands on step 16, where play began.
    EXPECT_EQ(e.Track(0)[16], 1u << 3);
    EXPECT_EQ(std::count(e.Track(0).begin(), e.Track(0).end(), 0u), 255);
}

TEST(Recording, APassIsOneUndoStepAndTheRecordMarkShows) {
    NoteEditor e;
    e.Note(1);  // a typed note before: a step of its own
    e.Chord(KeyId::R);
    e.PlayToAFreshStep();
    for (int row : {3, 5, 8}) {
        e.PlayToAFreshStep();
        // Each press is stamped with its step's start, so it lands on that step.
        e.Note(row, 0, e.editor.playback.CurrentStep().startedNs);
    }
    e.Tap(KeyId::Space);  // stop: the pass ends
    e.editor.Frame();
    std::vector<StepWord> recorded = e.Track(0);
    EXPECT_EQ(std::count(recorded.begin(), recorded.end(), 0u), 252);
    // The typed note and the whole recorded pass are one undo step each.
    EXPECT_EQ(e.Undoable(), 2u);
    e.Chord(KeyId::Z);
    EXPECT_EQ(e.SignText(), "UNDO NOTE");
    // One undo removes all three recorded notes, leaving only the typed one.
    EXPECT_EQ(std::count(e.Track(0).begin(), e.Track(0).end(), 0u), 255);
    e.Chord(KeyId::Y);
    EXPECT_EQ(e.Track(0), recorded);
    e.Chord(KeyId::R);
    // Ctrl+R turns recording back off and shows the sign.
    EXPECT_FALSE(e.State().recording);
    EXPECT_EQ(e.SignText(), "RECORD OFF");
}

TEST(NoteKeys, ARunTypedWithoutAPauseIsOneUndoStep) {
    NoteEditor e;
    for (int row : {0, 2, 4, 5}) {
        e.Note(row);
        // Twenty frames between notes keep the typing run going; 70 frames after end it.
        for (int i = 0; i < 20; ++i) e.editor.Frame();  // about a third of a second
    }
    e.Tap(KeyId::Backspace);
    for (int i = 0; i < 70; ++i) e.editor.Frame();  // more than a second: the run ends
    for (int row : {7, 9}) e.Note(row);
    // Rows 0, 2, 4 and 5 filled steps 0 to 3, Backspace cleared step 3, and rows 7 and 9 then
    // filled steps 3 and 4.
    EXPECT_EQ(e.Track(0)[3], (1u << 7));
    for (int i = 0; i < 70; ++i) e.editor.Frame();
    EXPECT_EQ(e.Undoable(), 2u);
    e.Chord(KeyId::Z);
    // The first undo takes the second run; the second takes the first run with its Backspace,
    // emptying the track.
    EXPECT_EQ(e.Track(0)[3], 0u);
    EXPECT_EQ(e.Track(0)[2], 1u << 4);
    e.Chord(KeyId::Z);
    EXPECT_EQ(e.Track(0), std::vector<StepWord>(256, 0));
}

TEST(MidiNotes, MapAsTheMidiExportAndOutOfRangeChangesNothing) {
    NoteEditor e;
    // The MIDI note of row 0 at track 0's octave.
    const int c0 = MelodicNote(e.editor.song.header.instruments[0].octave, 0);
    e.midi.NoteOn(static_cast<std::uint8_t>(c0 + 5), 100);
    e.MidiFrames();
    EXPECT_EQ(e.Track(0)[0], 1u << 5);
    EXPECT_EQ(e.State().playCursor.position, 1);
    // One below row 0 and one past row 23 are both out of range; the cursor and step 1 stay as
    // they were.
    for (const int outside : {c0 - 1, c0 + 24}) {
        e.midi.NoteOn(static_cast<std::uint8_t>(outside), 100);
        e.MidiFrames();
        EXPECT_EQ(e.SignText(), "OUT OF RANGE");
        EXPECT_EQ(e.State().playCursor.position, 1);
        EXPECT_EQ(e.Track(0)[1], 0u);
    }
    e.State().track = kPercussionTrack;
    e.State().playCursor.position = 0;
    // Note 36 at 112 gives the loud row 0 on step 0, note 38 at 80 the soft row 5 on step 1; note
    // 37 has no drum, so step 2 stays empty and the sign shows.
    e.midi.NoteOn(36, 112);
    e.midi.NoteOn(38, 80);
    e.midi.NoteOn(37, 100);  // no drum of ours
    e.MidiFrames();
    EXPECT_EQ(e.Track(kPercussionTrack)[0], 1u << 0);
    EXPECT_EQ(e.Track(kPercussionTrack)[1], 1u << 5);
    EXPECT_EQ(e.Track(kPercussionTrack)[2], 0u);
    EXPECT_EQ(e.SignText(), "OUT OF RANGE");
}

TEST(MidiNotes, TheExportsNotesComeBackToTheirRows) {
    SongHeader header{};
    for (int t = 0; t < kMelodicTrackCount; ++t)
        header.instruments[t].octave = static_cast<std::uint8_t>(2 * t);
    for (int t = 0; t < kMelodicTrackCount; ++t) {
        for (int key = 0; key < kKeysPerTrack; ++key) {
            const int note = MelodicNote(header.instruments[t].octave, key);
            EXPECT_EQ(RowOfMidiNote(header, t, static_cast<std::uint8_t>(note), 64), key);
        }
    }
    for (int key = 0; key < 14; ++key) {
        const int note = DrumNote(key);
        // Keys whose DrumNote is negative have no note and are skipped.
        if (note < 0) continue;
        const std::uint8_t velocity = key % 2 == 0 ? 112 : 80;  // as the export writes them
        EXPECT_EQ(
            RowOfMidiNote(header, kPercussionTrack, static_cast<std::uint8_t>(note), velocity),
            key);
    }
    // The velocity threshold's edge: 96 is loud, 95 soft.
    EXPECT_EQ(RowOfMidiNote(header, kPercussionTrack, 36, 96), 0);
    EXPECT_EQ(RowOfMidiNote(header, kPercussionTrack, 36, 95), 1);
}

// The range a ruler drag over steps [start, end) leaves.
void Select(NoteEditor& e, std::uint32_t start, std::uint32_t end) {
    // Start, end and count as a finished ruler drag leaves them.
    e.State().clipboard.start = start;
    e.State().clipboard.end = end;
    e.State().clipboard.count = end - start;
}

TEST(CopyPaste, CtrlCOnTrackICtrlVOnTrackIIIEachPasteOneUndoStep) {
    NoteEditor e;
    // Every third step holds a pan and its index, the rest are empty.
    for (std::uint32_t i = 0; i < 256; ++i) e.Track(0)[i] = i % 3 == 0 ? 0x02000000u | i : 0u;
    const std::vector<StepWord> first = e.Track(0);
    Select(e, 10, 20);
    e.Chord(KeyId::C);
    EXPECT_EQ(e.SignText(), "COPIED");
    // The copied text starts with the steps prefix.
    EXPECT_EQ(e.clipboard.text.rfind("zqk-steps:1:", 0), 0u);
    e.State().track = 2;
    // Pasting at 250 writes only the 6 steps up to 256.
    e.State().playCursor.position = 250;  // the song's end cuts the paste
    e.Chord(KeyId::V);
    e.State().playCursor.position = 100;
    e.Chord(KeyId::V);
    for (std::uint32_t i = 0; i < 10; ++i) EXPECT_EQ(e.Track(2)[100 + i], first[10 + i]);
    for (std::uint32_t i = 0; i < 6; ++i) EXPECT_EQ(e.Track(2)[250 + i], first[10 + i]);
    EXPECT_EQ(e.Track(0), first);
    // Each paste is its own undo step; undo takes the paste at 100 and leaves the one at 250.
    EXPECT_EQ(e.Undoable(), 2u);
    e.Chord(KeyId::Z);
    EXPECT_EQ(e.SignText(), "UNDO PASTE");
    EXPECT_EQ(e.Track(2)[100], 0u);
    EXPECT_EQ(e.Track(2)[250], first[10]);

    // Melodic steps never land on Track P, nor drum steps on a melodic track.
    e.State().track = kPercussionTrack;
    e.Chord(KeyId::V);
    EXPECT_EQ(e.SignText(), "NOT FOR TRACK P");
    // Melodic steps pasted on Track P write nothing.
    EXPECT_EQ(e.Track(kPercussionTrack), std::vector<StepWord>(256, 0));
    e.Track(kPercussionTrack)[0] = 0x1u;
    Select(e, 0, 1);
    e.Chord(KeyId::C);
    e.State().track = 1;
    e.Chord(KeyId::V);
    EXPECT_EQ(e.SignText(), "ONLY FOR TRACK P");
    EXPECT_EQ(e.Track(1), std::vector<StepWord>(256, 0));
}

TEST(CopyPaste, CutClearsTheRangeAsOneUndoStep) {
    NoteEditor e;
    for (std::uint32_t i = 0; i < 256; ++i) e.Track(1)[i] = 0x01000000u | i;
    const std::vector<StepWord> before = e.Track(1);
    e.State().track = 1;
    Select(e, 4, 8);
    e.Chord(KeyId::X);
    EXPECT_EQ(e.SignText(), "CUT");
    // The cut clears steps 4 to 7.
    for (std::uint32_t i = 4; i < 8; ++i) EXPECT_EQ(e.Track(1)[i], 0u);
    e.State().playCursor.position = 200;
    e.Chord(KeyId::V);
    EXPECT_EQ(e.Track(1)[200], before[4]);
    e.Chord(KeyId::Z);
    e.Chord(KeyId::Z);
    // Two undos take back the paste, then the cut, bringing the track back whole.
    EXPECT_EQ(e.SignText(), "UNDO CUT");
    EXPECT_EQ(e.Track(1), before);
}

TEST(CopyPaste, TheDesktopClipboardCarriesStepsToAnotherSongAndOtherTextDoesNothing) {
    FakeClipboard desktop;
    NoteEditor a(&desktop);
    // Both editors share one desktop clipboard, standing for two windows.
    NoteEditor b(&desktop);
    for (std::uint32_t i = 0; i < 16; ++i) a.Track(3)[i] = 1u << (i % 14);
    a.State().track = kPercussionTrack;
    Select(a, 0, 16);
    a.Chord(KeyId::C);
    b.State().track = kPercussionTrack;
    b.State().playCursor.position = 32;
    b.Chord(KeyId::V);
    // The drum steps copied in a arrive in b at 32.
    for (std::uint32_t i = 0; i < 16; ++i) EXPECT_EQ(b.Track(3)[32 + i], a.Track(3)[i]);

    // Plain text, a damaged body, a different number after the prefix and a body with an extra
    // character all fail to parse, and the paste writes nothing.
    for (const std::string& other : {std::string("hello"), std::string("zqk-steps:1:!!"),
                                     std::string("zqk-steps:2:AAAAAAA="), desktop.text + "A"}) {
        desktop.text = other;
        const std::vector<StepWord> was = b.Track(3);
        b.State().playCursor.position = 100;
        b.Chord(KeyId::V);
        EXPECT_EQ(b.Track(3), was) << other;
    }
}

TEST(StepsText, RoundTripsAndRefusesWhatItDidNotWrite) {
    CopiedSteps steps;
    steps.percussion = true;
    steps.words = {0u, 0xFFFFFFFFu, 0x07000001u};
    const std::string text = StepsToText(steps);
    // Leading spaces and trailing line ends do not stop the text from parsing back.
    for (const std::string& t : {text, text + "\n", "  " + text + "\r\n"}) {
        const auto back = StepsFromText(t);
        ASSERT_TRUE(back);
        EXPECT_TRUE(back->percussion);
        EXPECT_EQ(back->words, steps.words);
    }
    // Counts from 1 up to 1024 words round-trip.
    for (std::size_t n : {std::size_t{1}, std::size_t{2}, std::size_t{1024}}) {
        CopiedSteps s;
        s.words.assign(n, 0x00ABCDEFu);
        const auto back = StepsFromText(StepsToText(s));
        ASSERT_TRUE(back) << n;
        EXPECT_EQ(back->words, s.words);
    }
    CopiedSteps tooMany;
    tooMany.words.assign(1025, 1u);
    // More than 1024 words, or none, are refused even though StepsToText wrote them.
    EXPECT_FALSE(StepsFromText(StepsToText(tooMany)));
    CopiedSteps none;
    EXPECT_FALSE(StepsFromText(StepsToText(none)));
    const std::string body = text.substr(kStepsTextPrefix.size());
    // Text without the prefix, a body cut short or lengthened, an upper-case prefix and altered
    // leading characters are all refused.
    for (const std::string& bad :
         {std::string(""), body, "zqk-steps:1:" + body.substr(1), "zqk-steps:1:" + body + "=",
          "ZQK-STEPS:1:" + body, "zqk-steps:1:Ag" + body.substr(2)}) {
        EXPECT_FALSE(StepsFromText(bad)) << bad;
    }
}

}  // namespace
