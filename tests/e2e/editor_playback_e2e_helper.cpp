// Helper of the editor's playback end-to-end test: writes a song with notes on every
// step, compares a raw recording of the editor's output (22050 Hz, 16-bit stereo) with
// the offline render of the same song in the editor's forms, and measures how soon a
// click's note sounds.
//
//   editor_playback_e2e_helper song OUT.zqk
//   editor_playback_e2e_helper check RAW.raw SONG.zqk FROM_BYTE SECONDS
//   editor_playback_e2e_helper latency RAW.raw FROM_BYTE SENT_BYTE
//   editor_playback_e2e_helper click RAW.raw SONG.zqk FROM_BYTE TRACK KEY EDITOR_LOG
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "drum_samples.h"
#include "editor/interaction/editor_voices.h"
#include "platform/audio_out.h"
#include "song/song_file.h"
#include "sound/drum_kit.h"
#include "sound/editor_playback.h"
#include "sound/engine_rate.h"
#include "sound/sequencer.h"
#include "sound/sound_slot_bank.h"
#include "sound/synthesizer.h"

namespace {

int WriteSong(const std::string& path) {
    Song song;
    InitNewSong(song);
    song.header.musicWait = 45;  // 992.25 frames: the steps' lengths differ by one frame
    song.header.musicSize = 32;
    song.header.loopStart = 4;
    song.header.loopEnd = 32;
    for (int t = 0; t < kMelodicTrackCount; ++t) {
        song.header.instruments[t].length = 1500 + 700 * t;
        song.header.instruments[t].volume = 300 - 40 * t;
        song.header.instruments[t].octave = static_cast<std::uint8_t>(2 + t);
    }
    ResizeTracks(song);
    for (std::uint32_t s = 0; s < 32; ++s) {
        for (int t = 0; t < kMelodicTrackCount; ++t) {
            const std::uint32_t key = (s * 5 + 3 * std::uint32_t(t)) % 24;
            song.tracks[t][s] =
                WithPan(1u << key, static_cast<PanCode>(s % 3 == 0 ? 1 + (s + t) % 7 : 0));
        }
        song.tracks[kPercussionTrack][s] = s % 2 == 0 ? 0x1 : 0x110;  // kick; snare and hat
    }
    return SaveSong(song, path) == 1 ? 0 : 1;
}

std::vector<std::int16_t> ReadRaw(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), 2 * samples.size());
    return samples;
}

// The bank as the editor fills it for a song: drums and voices in its forms.
void LoadEditorBank(SoundSlotBank& bank, Song& song) {
    bank.InitSound(true);
    LoadDrumKit(bank, drum_samples::Find, kEditorVoices);
    ResizeTracks(song);
    RebuildVoices(bank, song, kEditorVoices);
}

// The editor's stream from its play button on, offline: the same bank, voices and steps.
std::vector<std::int16_t> RenderEditorForm(Song& song, std::size_t frames) {
    SoundSlotBank bank;
    LoadEditorBank(bank, song);
    EditorPlayback playback(bank, song);
    playback.Play(-1, true);  // play from rewind, looping
    std::vector<std::int16_t> out(2 * frames);
    playback.RenderAudio(out.data(), frames);
    return out;
}

std::size_t FirstSound(const std::vector<std::int16_t>& s, std::size_t fromFrame = 0) {
    std::size_t i = 2 * fromFrame;
    while (i < s.size() && s[i] == 0) ++i;
    return i / 2;
}

// The recording was `fromByte` long just before the click was sent and `sentByte` long
// once xdotool had sent it: how long until sound, from each. The program's own delay
// lies between the two figures (the first holds xdotool's start-up too).
int Latency(const std::string& rawPath, std::size_t fromByte, std::size_t sentByte) {
    const std::vector<std::int16_t> recorded = ReadRaw(rawPath);
    const std::size_t from = fromByte / 4;
    const std::size_t onset = FirstSound(recorded, from);
    if (onset >= recorded.size() / 2) {
        std::printf("FAIL: no sound after the click\n");
        return 1;
    }
    const auto ms = [](std::size_t frames) {
        return static_cast<double>(frames) * 1000.0 / kOutputRate;
    };
    const std::size_t sent = std::min(std::max(sentByte / 4, from), onset);
    std::printf(
        "click to sound: %zu frames (%.1f ms) from before the click was sent, %zu frames (%.1f ms) "
        "from when it had been sent\n",
        onset - from, ms(onset - from), onset - sent, ms(onset - sent));
    // One frame and one buffer come to 28 ms; X's event delivery on a loaded machine adds
    // to it (hundreds of ms under heavy load), so only a gross delay fails.
    if (ms(onset - from) > 1000.0) {
        std::printf("FAIL: the note came more than a second after the click\n");
        return 1;
    }
    return 0;
}

// The editor's own click-to-sound figure (its log, ZQK_AUDIO_STATS) held against the
// recording: the stream frame it names must be where the clicked key's voice begins,
// alone, with silence from before the click up to it.
int Click(const std::string& rawPath, const std::string& songPath, std::size_t fromByte, int track,
          int key, const std::string& logPath) {
    std::ifstream log(logPath);
    std::string line;
    double clickMs = -1, frameMs = -1, startMs = -1;
    unsigned long long streamFrame = 0, streamFrames = 0;
    int bufferFrames = 0;
    bool realTime = false;
    while (std::getline(log, line)) {
        if (std::sscanf(line.c_str(), "audio: %d frames per callback", &bufferFrames) == 1)
            realTime = line.find(", real-time priority") != std::string::npos;
        if (std::sscanf(line.c_str(),
                        "audio: click to sound %lf ms (frame to voice start %lf ms, voice start to "
                        "its callback's "
                        "end %lf ms), first frame at stream frame %llu of %llu",
                        &clickMs, &frameMs, &startMs, &streamFrame, &streamFrames) == 5)
            break;
    }
    if (clickMs < 0 || bufferFrames <= 0) {
        std::printf("FAIL: the editor reported no click to sound\n");
        return 1;
    }
    Song song;
    if (LoadSong(song, songPath) != 1) {
        std::printf("FAIL: cannot load %s\n", songPath.c_str());
        return 1;
    }
    const std::vector<std::int16_t> recorded = ReadRaw(rawPath);
    constexpr std::size_t kCompared = 4096;
    // The device wrote whole buffers of silence while it waited to be started: the
    // stream begins that far into the recording.
    const std::size_t lead =
        recorded.size() / 2 - std::min<std::size_t>(streamFrames, recorded.size() / 2);
    const std::size_t first = lead + streamFrame;
    const std::size_t from = fromByte / 4;
    if (streamFrames > recorded.size() / 2 || lead % std::size_t(bufferFrames) != 0) {
        std::printf("FAIL: %zu frames recorded for a stream of %llu\n", recorded.size() / 2,
                    streamFrames);
        return 1;
    }
    if (first < from || recorded.size() / 2 < first + kCompared) {
        std::printf(
            "FAIL: stream frame %llu (recording frame %zu) is not in the recording after the click "
            "(%zu..%zu)\n",
            streamFrame, first, from, recorded.size() / 2);
        return 1;
    }
    if (FirstSound(recorded, from) < first) {
        std::printf("FAIL: sound at frame %zu, before the reported first frame %zu\n",
                    FirstSound(recorded, from), first);
        return 1;
    }
    SoundSlotBank bank;
    LoadEditorBank(bank, song);
    bank.PlaySlot(VoiceSlot(track, key), kPlayOnce);
    std::vector<std::int16_t> voice(2 * kCompared);
    bank.Mix(voice.data(), kCompared);
    if (!std::equal(voice.begin(), voice.end(), recorded.begin() + std::ptrdiff_t(2 * first))) {
        std::printf("FAIL: the recording from stream frame %llu is not the clicked key's voice\n",
                    streamFrame);
        return 1;
    }
    // One 60 Hz frame and one buffer of the device.
    const double goalMs = 1000.0 / 60.0 + bufferFrames * 1000.0 / kOutputRate;
    std::printf(
        "click to sound: %.2f ms from the frame that took the press (%.2f ms to the voice's start, "
        "%.2f ms "
        "to the end of the callback that mixed its first frame; goal %.1f ms); the voice begins at "
        "stream frame %llu (after %zu frames of the device's lead-in), as reported\n",
        clickMs, frameMs, startMs, goalMs, streamFrame, lead);
    if (clickMs > goalMs && realTime) {
        std::printf("FAIL: click to sound took longer than one frame and one buffer\n");
        return 1;
    }
    // Without real-time priority a busy machine may hold the audio thread back for
    // whole scheduler slices: only a gross delay fails then.
    if (!realTime)
        std::printf("the audio thread ran at normal priority: the goal is not held to\n");
    if (clickMs > 250) {
        std::printf("FAIL: click to sound took longer than a quarter of a second\n");
        return 1;
    }
    return 0;
}

int Check(const std::string& rawPath, const std::string& songPath, std::size_t fromByte,
          double seconds) {
    Song song;
    if (LoadSong(song, songPath) != 1) {
        std::printf("FAIL: cannot load %s\n", songPath.c_str());
        return 1;
    }
    const std::vector<std::int16_t> recorded = ReadRaw(rawPath);
    const auto compared = static_cast<std::size_t>(seconds * kOutputRate);
    const std::size_t start = FirstSound(recorded, fromByte / 4);
    std::printf("recorded frames: %zu (%.2f s), first sound at frame %zu\n", recorded.size() / 2,
                recorded.size() / 2 / double(kOutputRate), start);
    if (recorded.size() / 2 < start + compared) {
        std::printf("FAIL: fewer than %.1f s recorded after the first note\n", seconds);
        return 1;
    }
    const std::vector<std::int16_t> rendered = RenderEditorForm(song, compared + kOutputRate);
    const std::size_t renderedStart = FirstSound(rendered);
    int worst = 0;
    std::size_t differing = 0;
    for (std::size_t i = 0; i < 2 * compared; ++i) {
        const int d = std::abs(recorded[2 * start + i] - rendered[2 * renderedStart + i]);
        worst = std::max(worst, d);
        differing += d != 0;
    }
    std::printf(
        "compared %zu frames (%.2f s, %.1f steps) from the first note: largest difference %d, "
        "%zu samples differ\n",
        compared, seconds, compared / (song.header.musicWait * 22.05), worst, differing);
    // Every step of both streams lands at its sample: a step off by even one frame would
    // leave the notes after it displaced against the render.
    if (worst > 1) {
        std::printf("FAIL: the recording is not the offline render\n");
        return 1;
    }
    std::printf("step timing error: 0 samples\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "song" && argc == 3) return WriteSong(argv[2]);
    if (command == "check" && argc == 6)
        return Check(argv[2], argv[3], std::strtoull(argv[4], nullptr, 10), std::atof(argv[5]));
    if (command == "latency" && argc == 5)
        return Latency(argv[2], std::strtoull(argv[3], nullptr, 10),
                       std::strtoull(argv[4], nullptr, 10));
    if (command == "click" && argc == 8)
        return Click(argv[2], argv[3], std::strtoull(argv[4], nullptr, 10), std::atoi(argv[5]),
                     std::atoi(argv[6]), argv[7]);
    std::fprintf(
        stderr,
        "usage: editor_playback_e2e_helper song OUT.zqk | check RAW SONG FROM_BYTE SECONDS | "
        "latency RAW FROM_BYTE SENT_BYTE | click RAW SONG FROM_BYTE TRACK KEY EDITOR_LOG\n");
    return 2;
}
