// Song file target: CheckSongFile, LoadSong, SaveSong and a reload, then the player's
// voices and a few hundred steps of both sequencer forms, then a second save.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "drum_samples.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_targets.h"
#include "fuzz/work_folder.h"
#include "song/song.h"
#include "song/song_file.h"
#include "sound/drum_kit.h"
#include "sound/player_engine.h"
#include "sound/sequencer.h"
#include "sound/sound_slot_bank.h"
#include "sound/synthesizer.h"

namespace {

// Work bounds of one execution. Larger values run the same code for longer; they are
// covered by the unit tests, not by millions of runs.
constexpr std::uint32_t kFuzzMaxSteps = 4096;
constexpr std::uint32_t kFuzzMaxNoteLength = 256;
constexpr int kPlayerSteps = 200;
constexpr int kEditorSteps = 100;

void WriteFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    FuzzExpect(f != nullptr, "cannot write the input file");
    FuzzExpect(bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size(),
               "short write of the input file");
    FuzzExpect(std::fclose(f) == 0, "cannot close the input file");
}

std::vector<std::uint8_t> ReadFile(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    FuzzExpect(f != nullptr, "the saved file cannot be read");
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[16384];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, f)) > 0;) {
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    std::fclose(f);
    return bytes;
}

// What a step may ask of the slots: restarts and pans of the 96 voice slots, pans only
// with the values of pan codes 1..7. Passes restarts on to the bank (pans are left
// out: each costs a rebuilt mixing table, and the bank's pan handling has its own tests).
class StepChecker : public SlotControl {
  public:
    explicit StepChecker(SlotControl& bank) : bank_(bank) {}
    bool CreateSlotBuffer(int, std::uint32_t, const WaveFormat&) override { return Unexpected(); }
    bool FillSlot(int, const std::uint8_t*, std::uint32_t) override { return Unexpected(); }
    void ReleaseSlot(int) override { Unexpected(); }
    void SetSlotVolume(int, std::int32_t) override { Unexpected(); }
    void PlaySlot(int slot, int mode) override {
        FuzzExpect(IsVoice(slot) && mode == kPlayOnce, "a step restarted something else");
        bank_.PlaySlot(slot, mode);
    }
    void SetSlotPan(int slot, std::int32_t pan) override {
        FuzzExpect(IsVoice(slot), "a step panned a slot that is no voice");
        FuzzExpect(std::find(kPanTable.begin() + 1, kPanTable.end(), pan) != kPanTable.end(),
                   "a step set a pan no pan code has");
    }

  private:
    static bool IsVoice(int slot) {
        return slot >= VoiceSlot(0, 0) && slot < VoiceSlot(kTrackCount, 0);
    }
    static bool Unexpected() { FuzzFailure("a step did more than restart and pan voices"); }
    SlotControl& bank_;
};

bool SameSong(const Song& a, const Song& b) {
    return std::memcmp(&a.header, &b.header, sizeof a.header) == 0 && a.tracks == b.tracks;
}

// The file a save of what the input loads to must be: the input cut or padded with
// zeros to a header and four full tracks.
std::vector<std::uint8_t> ExpectedSave(std::span<const std::uint8_t> input, std::uint32_t steps) {
    std::vector<std::uint8_t> bytes(kHeaderBytes + std::size_t{16} * steps, 0);
    std::copy_n(input.begin(), std::min(input.size(), bytes.size()), bytes.begin());
    return bytes;
}

// Where the shared step may leave the position: on loopStart after a wrap (which may
// lie anywhere), or counting up from there or from the start towards the loop's end.
// The largest loopStart counts on from the most negative position.
bool PositionPossible(std::int32_t p, const SongHeader& h) {
    const auto start = static_cast<std::int32_t>(h.loopStart);
    const std::int32_t end =
        std::min(static_cast<std::int32_t>(h.loopEnd), static_cast<std::int32_t>(h.musicSize));
    const std::int32_t lowest = start == INT32_MAX ? INT32_MIN : std::min(start, 0);
    return p == start || (p >= lowest && p < end);
}

void PlayLikeThePlayer(SoundSlotBank& bank, Song& song) {
    PlayerEngine engine(bank, song);
    StepChecker checker(bank);
    engine.StartStepping(song.header.musicWait, 0);
    engine.Play();
    std::int16_t out[2 * 128];
    for (int i = 0; i < kPlayerSteps; ++i) {
        if (i == kPlayerSteps / 2) engine.Rewind();
        const std::int32_t page = engine.AdvanceStep(checker);
        FuzzExpect(PositionPossible(engine.Position(), song.header), "player step left the song");
        FuzzExpect(page == StepPage(engine.Position()), "player step page");
        if (i % 100 == 0) engine.RenderAudio(out, 128);  // mixes, and steps when a tick is due
    }
    engine.StopStepTimer();
}

// The editor's step as its playback runs it: the position moves on, wraps or ends the
// run, then the step plays.
void PlayLikeTheEditor(SoundSlotBank& bank, const Song& song, bool loop) {
    StepChecker checker(bank);
    std::int32_t position = -1;
    for (int i = 0; i < kEditorSteps; ++i) {
        const StepMove move = NextStepPosition(position, song.header, loop);
        position = move.position;
        if (move.ended) break;
        TriggerStep(song, position, checker);
        FuzzExpect(PositionPossible(position, song.header), "editor step left the song");
    }
}

}  // namespace

void FuzzSongFile(std::span<const std::uint8_t> file) {
    static WorkFolder folder;
    const std::string in = folder.File("in.zqk");
    const std::string out = folder.File("out.zqk");
    WriteFile(in, file);

    const bool magic = file.size() >= 3 && std::memcmp(file.data(), "ZQK", 3) == 0;
    FuzzExpect(CheckSongFile(in) == (magic ? SongCheck::Song : SongCheck::NotASong),
               "CheckSongFile verdict");

    // musicSize as LoadSong sees it: missing header bytes stay zero in a fresh song.
    std::uint32_t steps = 0;
    if (file.size() > 20)
        std::memcpy(&steps, file.data() + 20, std::min<std::size_t>(4, file.size() - 20));
    Song song;
    if (steps > kMaxLoadableMusicSize) {
        FuzzExpect(LoadSong(song, in) == 0, "an oversized song was loaded");
        FuzzExpect(song.tracks[0].empty() && song.header.musicSize == 0,
                   "a refused load changed the song");
        return;
    }
    if (steps > kFuzzMaxSteps) return;

    FuzzExpect(LoadSong(song, in) == 1, "LoadSong refused a readable file");
    FuzzExpect(song.header.musicSize == steps, "musicSize after loading");
    for (const auto& track : song.tracks)
        FuzzExpect(track.size() == steps, "track length after loading");

    // Saving what was loaded writes the input back, cut or zero-padded to its exact size.
    FuzzExpect(SaveSong(song, out) == 1, "SaveSong failed");
    FuzzExpect(ReadFile(out) == ExpectedSave(file, steps),
               "saved bytes differ from the loaded file");
    Song reloaded;
    FuzzExpect(LoadSong(reloaded, out) == 1 && SameSong(song, reloaded), "reloaded save differs");

    // Keep note rendering short; lengths the bank refuses stay as they are.
    for (TrackInstrument& instrument : song.header.instruments) {
        const auto length = static_cast<std::uint32_t>(instrument.length);
        if (length > kFuzzMaxNoteLength && length <= kMaxSlotBytes) {
            instrument.length = static_cast<std::int32_t>(length % (kFuzzMaxNoteLength + 1));
        }
    }
    const Song before = song;

    // The kit is loaded once; the voice rebuild sets its pans and levels again.
    static SoundSlotBank bank;
    static const bool kitLoaded = [] {
        bank.InitSound(true);
        LoadDrumKit(bank, drum_samples::Find, kPlayedSongVoices);
        return true;
    }();
    FuzzExpect(kitLoaded, "drum kit");
    bank.StopAllSlots();
    ResizeTracks(song);
    FuzzExpect(SameSong(song, before), "ResizeTracks changed a song of exact track lengths");
    RebuildVoices(bank, song, kPlayedSongVoices);
    PlayLikeThePlayer(bank, song);
    PlayLikeTheEditor(bank, song, true);
    PlayLikeTheEditor(bank, song, false);
    FuzzExpect(SameSong(song, before), "playing changed the song");

    FuzzExpect(SaveSong(song, out) == 1, "second SaveSong failed");
    FuzzExpect(LoadSong(reloaded, out) == 1 && SameSong(song, reloaded), "second reload differs");
}
