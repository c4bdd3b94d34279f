// The settings screen's instrument keys on the headless editor: presets by number,
// the instrument through the desktop clipboard, one undo step each, heard at once.
#include "editor/interaction/instrument_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "editor/interaction/editor_voices.h"
#include "song/instrument_file.h"
#include "song/instrument_presets.h"
#include "sound/synthesizer.h"
#include "tests/support/fake_clipboard.h"
#include "tests/support/interaction/headless_editor.h"

namespace {

// Screen points of the Settings and OK buttons, used with Click to open the settings screen and to
// leave it.
constexpr int kSettingsX = 520, kSettingsY = 468;
constexpr int kOkX = 616, kOkY = 468;

// Wraps a HeadlessEditor that uses a given clipboard, with helpers that send keys and read back a
// track's instrument and voices.
class Editor {
  public:
    explicit Editor(FakeClipboard& clipboard) {
        editor.context.clipboard = &clipboard;
        editor.Prepare();
        // The cursor is parked at 300,200, a point off the panel, and one frame is run before any
        // input.
        editor.MoveTo(300, 200);
        editor.Frame();
    }
    void OpenSettings() { ASSERT_TRUE(editor.Click(kSettingsX, kSettingsY)); }
    // Queues a press and a release of digit n with the given modifiers, then runs two frames.
    void Digit(int n, std::uint8_t modifiers = 0) {
        InputEvent down{EventKind::KeyDown, KeyId::Digit};
        down.digit = static_cast<std::uint8_t>(n);
        down.modifiers = modifiers;
        InputEvent up = down;
        up.kind = EventKind::KeyUp;
        editor.events.queue.push_back(down);
        editor.events.queue.push_back(up);
        editor.Frame();
        editor.Frame();
    }
    // The same for a key chord such as Ctrl+Z.
    void Chord(KeyId key, std::uint8_t modifiers) {
        editor.events.Chord(key, modifiers);
        editor.Frame();
        editor.Frame();
    }
    const TrackInstrument& Instrument(int t) const { return editor.song.header.instruments[t]; }
    // The samples of every voice of a track as the bank holds them.
    std::vector<std::uint8_t> TrackVoices(int t) const {
        std::vector<std::uint8_t> all;
        // Slots for keys 0 to kKeysPerTrack - 1 are joined in key order, so two results are equal
        // only if every slot's samples match.
        for (int k = 0; k < kKeysPerTrack; ++k) {
            const auto s = editor.sound.SlotSamples(VoiceSlot(t, k));
            all.insert(all.end(), s.begin(), s.end());
        }
        return all;
    }
    // What the voices of track t sound like when rendered from the song as it is.
    std::vector<std::uint8_t> FreshVoices(int t) const {
        // A bank of its own, so the result comes from the song alone and not from what the
        // editor's bank last held.
        SoundSlotBank bank;
        bank.InitSound(true);
        RebuildTrackVoices(bank, editor.song, t, kEditorVoices);
        std::vector<std::uint8_t> all;
        for (int k = 0; k < kKeysPerTrack; ++k) {
            const auto s = bank.SlotSamples(VoiceSlot(t, k));
            all.insert(all.end(), s.begin(), s.end());
        }
        return all;
    }

    HeadlessEditor editor{true};
};

// True when the track's 256 waveform bytes equal those FillWavePreset writes for preset.
bool SameWave(const TrackInstrument& t, int preset) {
    std::int8_t wave[256];
    FillWavePreset(preset, wave);
    return std::memcmp(t.waveform, wave, sizeof wave) == 0;
}

// The same for the 64 envelope bytes.
bool SameEnvelope(const TrackInstrument& t, int preset) {
    std::int8_t envelope[64];
    FillEnvelopePreset(preset, envelope);
    return std::memcmp(t.envelope, envelope, sizeof envelope) == 0;
}

// Three presets in a row give three undo steps; each Ctrl+Z walks back one, and Ctrl+Y redoes the
// last one undone.
TEST(InstrumentKeys, NumbersSetPresetsHeardAtOnceEachOneUndoStep) {
    FakeClipboard clipboard;
    Editor e(clipboard);
    e.OpenSettings();
    const TrackInstrument before = e.Instrument(0);
    e.Digit(1);
    EXPECT_TRUE(SameWave(e.Instrument(0), 1));
    EXPECT_EQ(e.TrackVoices(0), e.FreshVoices(0));  // no OK needed to hear it
    EXPECT_EQ(std::string(e.editor.state->sign.text.data()), "WAVE SQUARE 50");
    // Shift+4 sets envelope 4 and leaves wave 1 in place.
    e.Digit(4, kModifierShift);
    EXPECT_TRUE(SameWave(e.Instrument(0), 1));
    EXPECT_TRUE(SameEnvelope(e.Instrument(0), 4));
    EXPECT_EQ(e.TrackVoices(0), e.FreshVoices(0));
    e.Digit(9);
    EXPECT_TRUE(SameWave(e.Instrument(0), 9));

    // Undo takes them back one at a time.
    e.Chord(KeyId::Z, kModifierCtrl);
    EXPECT_TRUE(SameWave(e.Instrument(0), 1));
    EXPECT_TRUE(SameEnvelope(e.Instrument(0), 4));
    e.Chord(KeyId::Z, kModifierCtrl);
    EXPECT_TRUE(SameWave(e.Instrument(0), 1));
    EXPECT_EQ(std::memcmp(e.Instrument(0).envelope, before.envelope, 64), 0);
    e.Chord(KeyId::Z, kModifierCtrl);
    // After the third undo the whole instrument, not just its wave and envelope, is byte for byte
    // what it was.
    EXPECT_EQ(std::memcmp(&e.Instrument(0), &before, sizeof before), 0);
    e.Chord(KeyId::Y, kModifierCtrl);
    EXPECT_TRUE(SameWave(e.Instrument(0), 1));
}

// Up, a wave preset, then Up again: the preset splits the volume run, so undo first removes only
// the second volume step, then the preset.
TEST(InstrumentKeys, APresetDuringAValueRunIsAStepOfItsOwn) {
    FakeClipboard clipboard;
    Editor e(clipboard);
    e.OpenSettings();
    const std::int32_t volume = e.Instrument(0).volume;
    e.editor.events.Key(KeyId::Up, true);
    e.editor.Frame();
    e.editor.events.Key(KeyId::Up, false);
    e.editor.Frame();
    e.Digit(5);
    e.editor.events.Key(KeyId::Up, true);
    e.editor.Frame();
    e.editor.events.Key(KeyId::Up, false);
    e.editor.Frame();
    // Each Up press adds one to the volume.
    ASSERT_EQ(e.Instrument(0).volume, volume + 2);
    e.Chord(KeyId::Z, kModifierCtrl);
    EXPECT_EQ(e.Instrument(0).volume, volume + 1);
    EXPECT_TRUE(SameWave(e.Instrument(0), 5));
    e.Chord(KeyId::Z, kModifierCtrl);
    // The second undo takes the wave back but keeps volume + 1, because the first Up is a step of
    // its own.
    EXPECT_FALSE(SameWave(e.Instrument(0), 5));
    EXPECT_EQ(e.Instrument(0).volume, volume + 1);
}

// Each row sets up a case where the keys must do nothing, then checks that the whole song header
// is unchanged.
TEST(InstrumentKeys, NothingWhereTheyDoNotApply) {
    struct Row {
        const char* name;
        void (*setUp)(Editor&);
        int track;
    } rows[] = {
        {"piano roll", [](Editor&) {}, 0},
        {"locked song",
         [](Editor& e) {
             // With the header flags cleared, the song counts as locked for this row.
             e.editor.song.header.flags = 0;
             e.OpenSettings();
         },
         0},
        {"Ctrl with a number", [](Editor& e) { e.OpenSettings(); }, 0},
    };
    for (const Row& row : rows) {
        FakeClipboard clipboard;
        // The clipboard holds a valid instrument, so any paste that got through would change the
        // header.
        clipboard.text = InstrumentText(SoundOf(TrackInstrument{}));
        Editor e(clipboard);
        row.setUp(e);
        const SongHeader before = e.editor.song.header;
        // Ctrl+1 must not act as a preset; the other rows try a wave, an envelope and a paste.
        if (std::string(row.name) == "Ctrl with a number") {
            e.Digit(1, kModifierCtrl);
        } else {
            e.Digit(1);
            e.Digit(2, kModifierShift);
            e.Chord(KeyId::V, kModifierCtrl | kModifierShift);
        }
        EXPECT_EQ(std::memcmp(&before, &e.editor.song.header, sizeof before), 0) << row.name;
    }
}

TEST(InstrumentKeys, AnInstrumentCopiedInOneEditorIsPastedInAnother) {
    FakeClipboard clipboard;  // the desktop's, shared by both windows
    Editor from(clipboard);
    from.OpenSettings();
    from.Digit(3);
    from.Digit(2, kModifierShift);
    from.editor.song.header.instruments[0].volume = 77;
    // The copied text must be one line that begins with the instrument prefix.
    from.Chord(KeyId::C, kModifierCtrl | kModifierShift);
    ASSERT_EQ(clipboard.text.find('\n'), std::string::npos);
    ASSERT_EQ(clipboard.text.rfind("zqk-instrument ", 0), 0u) << clipboard.text;

    Editor to(clipboard);
    to.OpenSettings();
    ASSERT_TRUE(to.editor.Click(kOkX, kOkY));
    const TrackInstrument before = to.Instrument(0);
    to.OpenSettings();
    // Ctrl+V without Shift is not the instrument's.
    to.Chord(KeyId::V, kModifierCtrl);
    EXPECT_EQ(std::memcmp(&to.Instrument(0), &before, sizeof before), 0);
    // The paste brings wave 3, envelope 2 and volume 77 across, and the voices are already
    // rendered from them.
    to.Chord(KeyId::V, kModifierCtrl | kModifierShift);
    EXPECT_TRUE(SameWave(to.Instrument(0), 3));
    EXPECT_TRUE(SameEnvelope(to.Instrument(0), 2));
    EXPECT_EQ(to.Instrument(0).volume, 77);
    EXPECT_EQ(to.TrackVoices(0), to.FreshVoices(0));
    // Other text does nothing, and adds no step.
    clipboard.text = "just some words";
    to.Chord(KeyId::V, kModifierCtrl | kModifierShift);
    EXPECT_EQ(to.Instrument(0).volume, 77);
    // One undo returns to before: the failed paste added no step, so the step undone is the good
    // paste.
    to.Chord(KeyId::Z, kModifierCtrl);
    EXPECT_EQ(std::memcmp(&to.Instrument(0), &before, sizeof before), 0);
}

}  // namespace
