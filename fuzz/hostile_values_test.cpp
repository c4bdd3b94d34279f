// Every value a song file can hold, however far outside what the editor writes, meets
// only checked lookups. Each table row is one such value and what the programs do with it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "drum_samples.h"
#include "editor/display/picture_sheets.h"
#include "editor/display/roll_screen.h"
#include "editor/display/settings_screen.h"
#include "editor/display/surface_bank.h"
#include "editor/state/editor_state.h"
#include "editor_pictures.h"
#include "song/song_file.h"
#include "sound/drum_kit.h"
#include "sound/editor_playback.h"
#include "sound/player_engine.h"
#include "sound/sequencer.h"
#include "sound/slot_recorder.h"
#include "sound/sound_slot_bank.h"
#include "sound/synthesizer.h"
#include "tests/support/recording_messages.h"
#include "tests/support/song/test_songs.h"
#include "tests/support/temp_folder.h"

namespace {

// Keeps the two's-complement bits of a negative value for the unsigned header fields, e.g. Neg(-2)
// is 0xFFFFFFFE and Neg(INT_MIN) is 0x80000000.
constexpr std::uint32_t Neg(std::int32_t v) {
    return static_cast<std::uint32_t>(v);
}

// A test name part for a number: "Minus5", "300".
std::string NumberName(std::int64_t v) {
    // Test names may hold only letters, digits and underscores, hence "Minus" instead of a sign;
    // the int64 parameter lets -v hold INT_MIN's magnitude, giving "Minus2147483648".
    return v < 0 ? "Minus" + std::to_string(-v) : std::to_string(v);
}

// ---- Playback positions: loop markers and sizes anywhere ----

struct PositionCase {
    const char* name;
    // Header values as stored; negative loop markers are written through Neg.
    std::uint32_t loopStart, loopEnd, musicSize;
    bool loop;
    int steps;
    // The positions stepped to; "*" marks a step that sounds nothing, "end" a stop.
    const char* expected;
};

// In the first case loopEnd 4 sends the walk after step 3 to loopStart read as signed, -2; steps
// -2 and -1 hold no word, so they are silent, and counting up reaches 0 again. The last case plays
// steps 0 to 2 of a three-step song and then ends, although loopEnd is 1000.
const PositionCase kPositionCases[] = {
    {"NegativeLoopStartCountsUpThroughSilence", Neg(-2), 4, 8, true, 8, "0 1 2 3 -2* -1* 0 1"},
    {"LoopStartPastTheSongIsSilentForever", 10, 4, 8, true, 7, "0 1 2 3 10* 10* 10*"},
    {"NegativeLoopEndWrapsAtEveryStep", 2, Neg(INT_MIN), 8, true, 4, "2 2 2 2"},
    {"HugeLoopEndEndsAtMusicSize", 0, 0x7FFFFFFF, 4, true, 6, "0 1 2 3 0 1"},
    {"MusicSizeZeroIsSilent", 0, 0, 0, true, 3, "0* 0* 0*"},
    {"LargestLoopStartWrapsToTheMostNegativeStep", 0x7FFFFFFF, 2, 8, true, 4,
     "0 1 2147483647* -2147483648*"},
    {"LoopEndZeroWithoutLoopStopsAtOnce", 0, 0, 8, false, 3, "end"},
    {"LoopEndPastTheSongWithoutLoopStopsAtMusicSize", 0, 1000, 3, false, 5, "0 1 2 end"},
};

class HostilePositions : public ::testing::TestWithParam<PositionCase> {};

// Walks NextStepPosition from -1, recording each reached position and whether TriggerStep queued
// any slot event for it; an ended move appends "end" and stops the walk, so text reads like "0 1 2
// end".
TEST_P(HostilePositions, StepAsDocumented) {
    const PositionCase& c = GetParam();
    Song song = SongBuilder().Size(c.musicSize).Loop(c.loopStart, c.loopEnd).Build();
    for (StepWord& w : song.tracks[0]) w = 1;  // every step sounds key 0 of track 0
    std::string text;
    std::int32_t position = -1;
    for (int i = 0; i < c.steps; ++i) {
        const StepMove move = NextStepPosition(position, song.header, c.loop);
        if (!text.empty()) text += ' ';
        if (move.ended) {
            text += "end";
            break;
        }
        position = move.position;
        // A fresh recorder for each step, so the "*" below reflects only that step.
        SlotRecorder slots;
        TriggerStep(song, position, slots);
        text += std::to_string(position) + (slots.Events().empty() ? "*" : "");
    }
    EXPECT_EQ(text, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Files, HostilePositions, ::testing::ValuesIn(kPositionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Pan codes 0..255 ----

struct PanCase {
    // The words differ only in their top byte; the low bits 1 sound key 0, except in the last
    // case, which has no key bit.
    StepWord word;
    const char* expected;  // the step's slot actions
};

// Top bytes 1 and 7 add a pan action before the key's own "400", pan0=96 and pan0=420; 8, 128 and
// 255 give the key alone. With no key bit set, even 255 yields no action at all.
const PanCase kPanCases[] = {
    {0x00000001u, "400"}, {0x01000001u, "pan0=96 400"}, {0x07000001u, "pan0=420 400"},
    {0x08000001u, "400"}, {0x80000001u, "400"},         {0xFF000001u, "400"},
    {0xFF000000u, ""},
};

class HostilePans : public ::testing::TestWithParam<PanCase> {};

TEST_P(HostilePans, OnlyCodesOneToSevenPan) {
    Song song = SongBuilder().Size(16).Build();
    // Step 5 of a 16-step song is triggered alone, so its actions are the only ones recorded.
    song.tracks[0][5] = GetParam().word;
    SlotRecorder slots;
    TriggerStep(song, 5, slots);
    EXPECT_EQ(slots.StepActions(), GetParam().expected);
}

// Named from PanOf's code and from whether KeyMask finds a key, as CodeNWithKey or CodeNAlone.
INSTANTIATE_TEST_SUITE_P(Files, HostilePans, ::testing::ValuesIn(kPanCases), [](const auto& info) {
    return "Code" + std::to_string(PanOf(info.param.word)) +
           (KeyMask(info.param.word) ? "WithKey" : "Alone");
});

// ---- Instruments: lengths, octaves and volumes in the voices ----

class Voices : public ::testing::Test {
  protected:
    // The drum kit comes from the built-in drum_samples images before any voices are rebuilt.
    Voices() {
        bank.InitSound(true);
        LoadDrumKit(bank, drum_samples::Find, kPlayedSongVoices);
    }
    // Replaces song with a 16-step one whose tracks 0 to 2 have length 300, lets change edit the
    // header, then rebuilds the bank's voices from it; each call starts from the same header.
    void Rebuild(const std::function<void(SongHeader&)>& change) {
        song = SongBuilder().Size(16).Length(0, 300).Length(1, 300).Length(2, 300).Build();
        change(song.header);
        RebuildVoices(bank, song, kPlayedSongVoices);
    }
    // Counts the filled voice slots of one track over its kKeysPerTrack keys; a fully built track
    // gives 24 in these tests.
    int FilledKeys(int track) const {
        int n = 0;
        for (int k = 0; k < kKeysPerTrack; ++k) n += bank.SlotFilled(VoiceSlot(track, k)) ? 1 : 0;
        return n;
    }
    SoundSlotBank bank;
    Song song;
};

struct LengthCase {
    std::int32_t length;
    int filledKeys;
};

class HostileLengths : public Voices, public ::testing::WithParamInterface<LengthCase> {};

// Only track 1's length changes, so track 0 serves as a control.
TEST_P(HostileLengths, LengthsTheBankRefusesLeaveTheTrackSilent) {
    Rebuild([](SongHeader& h) { h.instruments[1].length = GetParam().length; });
    EXPECT_EQ(FilledKeys(1), GetParam().filledKeys);
    EXPECT_EQ(FilledKeys(0), 24);  // the other tracks are not affected
    EXPECT_EQ(song.header.instruments[1].length, GetParam().length);  // and the file keeps it
}

// Zero, negative values and 4194305 leave no key filled, while 1 and 45000 fill all 24.
INSTANTIATE_TEST_SUITE_P(Files, HostileLengths,
                         ::testing::Values(LengthCase{0, 0}, LengthCase{-1, 0},
                                           LengthCase{INT_MIN, 0}, LengthCase{4194305, 0},
                                           LengthCase{1, 24}, LengthCase{45000, 24}),
                         [](const auto& info) { return "Length" + NumberName(info.param.length); });

// Key 23's samples for octaves 0, 5, 6 and 31 must match those for 224, 229, 230 and 63, each a
// whole multiple of 32 higher, so only the octave modulo 32 counts; every raised value still fits
// a byte.
TEST_F(Voices, OctavesCountModuloThirtyTwo) {
    for (int octave : {0, 5, 6, 31}) {
        Rebuild([octave](SongHeader& h) {
            h.instruments[0].octave = static_cast<std::uint8_t>(octave);
        });
        const auto low = bank.SlotSamples(VoiceSlot(0, 23));
        Rebuild([octave](SongHeader& h) {
            h.instruments[0].octave =
                static_cast<std::uint8_t>(octave + 32 * (octave < 31 ? 7 : 1));
        });
        EXPECT_EQ(bank.SlotSamples(VoiceSlot(0, 23)), low) << "octave " << octave;
        EXPECT_EQ(FilledKeys(0), 24);
    }
}

struct VolumeCase {
    std::int32_t volume;
    std::int32_t attenuation;  // hundredths of a dB on the track's voices and loud drums
};

class HostileVolumes : public Voices, public ::testing::WithParamInterface<VolumeCase> {};

// The same value goes to instrument 2 and to the drum volume, checked on key 7 of track 2 and on
// key 0 of the percussion track.
TEST_P(HostileVolumes, VolumesTheDeviceWouldRefuseLeaveFullLevel) {
    Rebuild([](SongHeader& h) {
        h.instruments[2].volume = GetParam().volume;
        h.drumVolume = GetParam().volume;
    });
    EXPECT_EQ(bank.SlotAttenuation(VoiceSlot(2, 7)), GetParam().attenuation);
    EXPECT_EQ(bank.SlotAttenuation(VoiceSlot(kPercussionTrack, 0)), GetParam().attenuation);
}

// Volumes 300 and 0 map to 0 and -2400, and -950 to -10000; 301 and -951, one past those ends,
// expect 0.
INSTANTIATE_TEST_SUITE_P(Files, HostileVolumes,
                         ::testing::Values(VolumeCase{300, 0}, VolumeCase{0, -2400},
                                           VolumeCase{301, 0}, VolumeCase{-950, -10000},
                                           VolumeCase{-951, 0}, VolumeCase{INT_MAX, -2408},
                                           VolumeCase{INT_MIN, -2400}),
                         [](const auto& info) { return "Volume" + NumberName(info.param.volume); });

// ---- Waits ----

TEST(HostileWaits, WaitZeroStepsAtEveryEditorFrameAndNeverInThePlayer) {
    // With wait 0 the editor playback moves one step per FrameTick, so five ticks from -1 reach
    // step 4; the player engine rendering 22050 frames of the same song never leaves -1.
    Song song = SongBuilder().Size(16).Wait(0).Build();
    SoundSlotBank bank;
    bank.InitSound(true);
    std::vector<std::int16_t> out(2 * 22050);
    {
        EditorPlayback playback(bank, song);
        playback.Play(-1, true);
        for (int frame = 0; frame < 5; ++frame) {
            playback.RenderAudio(out.data(), 367);  // a frame's worth of sound steps nothing
            playback.FrameTick();
        }
        EXPECT_EQ(playback.Position(), 4);
    }

    PlayerEngine engine(bank, song);
    engine.StartStepTimer(0);
    engine.Play();
    engine.RenderAudio(out.data(), 22050);
    EXPECT_EQ(engine.Position(), -1);
}

TEST(HostileWaits, TheLongestWaitNeverEndsInTheEditor) {
    // With UINT32_MAX as the wait, four 22050-frame renders, each followed by a tick, leave
    // playback before its first step.
    Song song = SongBuilder().Size(16).Wait(UINT32_MAX).Build();
    SoundSlotBank bank;
    bank.InitSound(true);
    EditorPlayback playback(bank, song);
    playback.Play(-1, true);
    std::vector<std::int16_t> out(2 * 22050);
    for (int second = 0; second < 4; ++second) {
        playback.RenderAudio(out.data(), 22050);
        playback.FrameTick();
    }
    EXPECT_EQ(playback.Position(), -1);
    EXPECT_FALSE(playback.Stepped());
}

// ---- Loading: sizes at and past the refusal bound ----

class HostileFiles : public ::testing::Test {
  protected:
    // Writes only the header of a default song with the given musicSize and headerSize and no step
    // data, so the file ends where the tracks would start.
    void WriteHeader(std::uint32_t musicSize, std::uint32_t headerSize = kHeaderBytes) {
        Song song = SongBuilder().Build();
        song.header.musicSize = musicSize;
        song.header.headerSize = headerSize;
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(std::fwrite(&song.header, sizeof song.header, 1, f), 1u);
        std::fclose(f);
    }
    TempFolder folder{"zqk-hostile"};
    std::string path = folder.Path("song.zqk");
};

// Loading a zero-size song leaves every track empty, and saving it writes 1048 bytes, the header
// with no steps.
TEST_F(HostileFiles, MusicSizeZeroLoadsEmptyTracksAndSavesAHeaderAlone) {
    WriteHeader(0, 7);  // headerSize is never read
    Song song;
    ASSERT_EQ(LoadSong(song, path), 1);
    for (const auto& track : song.tracks) EXPECT_TRUE(track.empty());
    ASSERT_EQ(SaveSong(song, path), 1);
    std::FILE* f = std::fopen(path.c_str(), "rb");
    std::fseek(f, 0, SEEK_END);
    EXPECT_EQ(std::ftell(f), 1048);
    std::fclose(f);
}

// At kMaxLoadableMusicSize the short file still loads, its missing steps zero-filled; one more is
// refused, leaves the song in memory unchanged and names the refused size, 1048577, in the error;
// UINT32_MAX is refused as well.
TEST_F(HostileFiles, TheLargestMusicSizeLoadsAndOneMoreIsRefused) {
    WriteHeader(kMaxLoadableMusicSize);
    Song song;
    ASSERT_EQ(LoadSong(song, path), 1);
    EXPECT_EQ(song.tracks[3].size(), kMaxLoadableMusicSize);  // a short file: zero-filled steps

    WriteHeader(kMaxLoadableMusicSize + 1);
    Song kept = SongBuilder().Size(32).Build();
    std::string error;
    EXPECT_EQ(LoadSong(kept, path, &error), 0);
    EXPECT_EQ(kept.header.musicSize, 32u);  // the song in memory is left as it was
    EXPECT_EQ(kept.tracks[0].size(), 32u);
    EXPECT_NE(error.find("1048577"), std::string::npos) << error;

    WriteHeader(UINT32_MAX);
    EXPECT_EQ(LoadSong(kept, path), 0);
}

// ---- The editor's screens with hostile values ----

class Screens : public ::testing::Test {
  protected:
    // A 640 by 480 display with every editor picture loaded, shared by the drawing helpers below.
    Screens() : bank(nullptr, messages, editor_pictures::Find) {
        bank.InitDisplay(640, 480);
        LoadAllPictures(bank);
    }
    // Draws the roll screen into a cleared back buffer and returns its 640*480 bytes, one per
    // pixel, so two drawings can be compared whole.
    std::vector<std::uint8_t> Roll(const Song& song, std::uint32_t scroll = 0,
                                   std::int32_t track = 0) {
        EditorState state;
        state.scroll = scroll;
        state.track = track;
        bank.ClearBackBuffer();
        DrawRollScreen(bank, song, state);
        return {bank.BackPage(), bank.BackPage() + 640 * 480};
    }
    std::vector<std::uint8_t> Settings(const Song& song, std::int32_t track) {
        EditorState state;
        state.screenMode = kSettingsScreen;
        state.track = track;
        bank.ClearBackBuffer();
        DrawSettingsScreen(bank, song, state);
        return {bank.BackPage(), bank.BackPage() + 640 * 480};
    }
    RecordingMessages messages;
    SurfaceBank bank;
};

// Track 0 gets the word 0x03000101 on every third of its first 48 steps; for icons 100, 200 and
// 255 the roll draws exactly as without them, while the settings panel still differs from icon
// 0's.
TEST_F(Screens, IconsPastTheSheetDrawNoNotesPansOrTrackIcon) {
    Song plain = SongBuilder().Size(64).Build();
    plain.header.instruments[0].icon = 255;
    Song notes = plain;
    for (std::uint32_t s = 0; s < 48; s += 3) notes.tracks[0][s] = 0x03000101u;
    for (int icon : {100, 200, 255}) {
        plain.header.instruments[0].icon = notes.header.instruments[0].icon =
            static_cast<std::uint8_t>(icon);
        EXPECT_EQ(Roll(notes), Roll(plain)) << "icon " << icon;
        Song iconZero = plain;
        iconZero.header.instruments[0].icon = 0;
        EXPECT_NE(Settings(iconZero, 0), Settings(plain, 0));  // the icon in the panel is missing
    }
    notes.header.instruments[0].icon = 99;
    EXPECT_NE(Roll(notes), Roll(plain));  // the last icon of the sheet is drawn
}

// Codes 128 to 222 change nothing on the page; codes 8 to 102 are only drawn, with no comparison,
// so the check is that drawing completes.
TEST_F(Screens, PanCodesOfTheUpperHalfAreNotDrawn) {
    Song plain = SongBuilder().Size(64).Build();
    Song pans = plain;
    for (std::uint32_t s = 0; s < 48; ++s)
        pans.tracks[0][s] = WithPan(0, static_cast<PanCode>(128 + s * 2));
    EXPECT_EQ(Roll(pans), Roll(plain));
    for (std::uint32_t s = 0; s < 48; ++s)
        pans.tracks[0][s] = WithPan(0, static_cast<PanCode>(8 + s * 2));
    Roll(pans);  // codes 8..127 are drawn above the lane where their icon fits on the page
}

// Each pair of hostile loop markers draws the same as the song's own 1000 and 2000, both at the
// top and scrolled to 4096.
TEST_F(Screens, LoopMarkersOffThePageAreNotDrawn) {
    Song far = SongBuilder().Size(4096).Loop(1000, 2000).Build();
    for (auto [start, end] : {std::pair{Neg(-16), Neg(-1)}, std::pair{0x7FFFFFFFu, Neg(INT_MIN)},
                              std::pair{UINT32_MAX, 4200u}}) {
        Song hostile = far;
        hostile.header.loopStart = start;
        hostile.header.loopEnd = end;
        EXPECT_EQ(Roll(hostile), Roll(far)) << start << " " << end;
        EXPECT_EQ(Roll(hostile, 4096), Roll(far, 4096));
    }
}

// No expectations: every track's roll and settings must draw a zero-size song with extreme octave,
// length, volume, drum volume and wait, then a million-step song scrolled to 4096 with a word set
// at step 4100.
TEST_F(Screens, ExtremeNumbersAndEmptySongsDraw) {
    Song song = SongBuilder().Size(16).Build();
    song.header.musicSize = 0;
    ResizeTracks(song);
    song.header.musicWait = 0;
    for (TrackInstrument& in : song.header.instruments) {
        in.octave = 255;
        in.length = INT_MIN;
        in.volume = INT_MAX;
    }
    song.header.drumVolume = -1;
    for (std::int32_t track = 0; track < kTrackCount; ++track) {
        Roll(song, 0, track);
        Settings(song, track);
    }
    song.header.musicSize = 1000000;  // larger than the editor makes; the view stops at 4096
    song.header.musicWait = UINT32_MAX;
    ResizeTracks(song);
    song.tracks[3][4100] = 0x00FFFFFFu;
    Roll(song, 4096, 3);
    Settings(song, 3);
}

}  // namespace
