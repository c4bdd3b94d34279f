/*
 * Builds a format-1 Standard MIDI File by replaying the player's own step triggering. A
 * SoundSlotBank is loaded with the song's voices and drum kit. Each step's TriggerStep events are
 * recorded, mapped from slot to track and key, and turned into notes and pan controllers in
 * per-track TrackEvents (melodic tracks on channels 0 to 2, drums on 9). The file is a header, a
 * conductor track (title, tempo, 4/4, loop markers), then one track per song track. ExportMidi
 * writes those bytes through FileReplacement.
 */
#include "export/midi_export.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <map>

#include "base/file_replacement.h"
#include "export/loop_plan.h"
#include "song/song_file.h"
#include "sound/never_steps.h"
#include "sound/sequencer.h"
#include "sound/slot_recorder.h"
#include "sound/sound_slot_bank.h"
#include "sound/synthesizer.h"

namespace {

// The tempo field holds three bytes of microseconds per quarter, and a quarter is four steps. So
// wait*4000 must fit 24 bits: 16777215/4000 gives 4194 ms, and 4194*4000 = 16776000 fits.
constexpr std::uint32_t kMaxTempoWait = 0xFFFFFF / 4000;  // ms per step whose quarter fits
// Zero-based channel 9, the General MIDI percussion channel.
constexpr std::uint8_t kDrumChannel = 9;
// Even drum keys play loud and odd keys soft (see the velocity choice below).
constexpr std::uint8_t kLoudDrum = 112;
constexpr std::uint8_t kSoftDrum = 80;
constexpr std::array<const char*, kTrackCount> kTrackNames = {"Track I", "Track II", "Track III",
                                                              "Track P"};

using Bytes = std::vector<std::uint8_t>;

// Sort keys: -1 for the track name, 0 for note-offs, 1 for controllers and markers, 2 for
// note-ons.
struct Event {
    std::uint64_t tick;
    int order;  // at one tick: note-offs, then controllers, then note-ons
    Bytes data;
};

// Writes 7-bit groups, most significant first, with the top bit set on all but the last. For
// example, 200 gives groups 0x48 and 0x01, written as 0x81 0x48. The do-while makes zero a single
// 0x00 byte, and ten groups cover 64 bits.
void PutVarLen(Bytes& out, std::uint64_t v) {
    std::array<std::uint8_t, 10> groups{};
    int n = 0;
    do {
        groups[static_cast<std::size_t>(n++)] = static_cast<std::uint8_t>(v & 0x7F);
        v >>= 7;
    } while (v > 0);
    while (n-- > 0)
        out.push_back(
            static_cast<std::uint8_t>(groups[static_cast<std::size_t>(n)] | (n > 0 ? 0x80 : 0)));
}

// Big-endian, keeping only the low `bytes` bytes; higher bits are dropped. For example, 0x123456
// with 3 gives 12 34 56.
void PutBe(Bytes& out, std::uint32_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A meta event: 0xFF, its type, a variable-length byte count, then the text's raw bytes.
Bytes MetaText(std::uint8_t type, const std::string& text) {
    Bytes b = {0xFF, type};
    PutVarLen(b, text.size());
    b.insert(b.end(), text.begin(), text.end());
    return b;
}

// An MTrk chunk from events sorted by time, ending with the end-of-track event.
void PutTrack(Bytes& file, std::vector<Event> events) {
    // The stable sort keeps insertion order among events with equal tick and order.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    Bytes body;
    std::uint64_t now = 0;
    for (const Event& e : events) {
        // Deltas are never negative because events are sorted by tick.
        PutVarLen(body, e.tick - now);
        now = e.tick;
        body.insert(body.end(), e.data.begin(), e.data.end());
    }
    // End-of-track with a zero delta, as every MTrk must end.
    body.insert(body.end(), {0x00, 0xFF, 0x2F, 0x00});
    file.insert(file.end(), {'M', 'T', 'r', 'k'});
    PutBe(file, static_cast<std::uint32_t>(body.size()), 4);
    file.insert(file.end(), body.begin(), body.end());
}

// Ticks a voice of `frames` frames at 22050 Hz lasts at `wait` ms per step; at least one.
std::uint64_t NoteTicks(std::uint64_t frames, std::uint32_t wait) {
    // Frames become ms, then steps, then ticks. For example, 22050 frames at 125 ms per step give
    // 22050*1000*24/(22050*125) = 192 ticks.
    const double ticks =
        static_cast<double>(frames) * 1000.0 * kMidiTicksPerStep / (22050.0 * wait);
    // The one-tick minimum keeps every note-off after its note-on.
    return std::max<std::uint64_t>(1, static_cast<std::uint64_t>(std::llround(ticks)));
}

std::uint8_t PanController(std::int32_t pan) {
    // Maps 96..420 linearly onto 0..127 and clamps outside that range. For example, 96 gives 0,
    // 420 gives 127, and 258 gives lround(63.5) = 64.
    const long v = std::lround((pan - 96) * 127.0 / (420 - 96));
    return static_cast<std::uint8_t>(std::clamp<long>(v, 0, 127));
}

// One track's notes: note-offs move earlier when the same note starts again.
class TrackEvents {
  public:
    explicit TrackEvents(std::uint8_t channel) : channel_(channel) {}
    void Add(const Bytes& data, std::uint64_t tick, int order) {
        events_.push_back({tick, order, data});
    }
    // open_ remembers the last on/off pair per note. A repeat at the same tick merges into it. A
    // later start pulls the old note-off back to the new tick, where order 0 sorts it before the
    // new note-on. For example, a note at tick 0 lasting 48, restarted at 24, ends at 24.
    void NoteOn(std::uint64_t tick, int note, std::uint8_t velocity, std::uint64_t length) {
        auto pending = open_.find(note);
        if (pending != open_.end()) {
            Event& off = events_[pending->second.off];
            Event& on = events_[pending->second.on];
            if (on.tick == tick) {  // loud and soft copies of one drum: the louder wins
                on.data[2] = std::max(on.data[2], velocity);
                off.tick = std::max(off.tick, tick + length);
                return;
            }
            off.tick = std::min(off.tick, tick);
        }
        const auto n = static_cast<std::uint8_t>(note);
        events_.push_back({tick, 2, {static_cast<std::uint8_t>(0x90 | channel_), n, velocity}});
        events_.push_back({tick + length, 0, {static_cast<std::uint8_t>(0x80 | channel_), n, 0}});
        // Indices stay valid because events_ only grows and nothing is removed.
        open_[note] = {events_.size() - 2, events_.size() - 1};
    }
    std::vector<Event>& Events() { return events_; }

  private:
    struct Open {
        std::size_t on;
        std::size_t off;
    };
    std::uint8_t channel_;
    std::vector<Event> events_;
    // Keyed by note number. Entries are replaced on each new start and never erased.
    std::map<int, Open> open_;
};

// songProblem distinguishes a song the format cannot express from a failed write.
MidiResult Refused(const std::string& why) {
    MidiResult r;
    r.songProblem = true;
    r.problem = why;
    return r;
}

}  // namespace

MidiResult BuildMidiFile(const Song& source, const DrumLookup& drums, const MidiOptions& options,
                         Bytes& bytes) {
    const std::uint32_t wait = source.header.musicWait;
    if (NeverSteps(source.header))
        return Refused(std::string(kNeverStepsReason) + "; nothing to write");
    if (wait > kMaxTempoWait)
        return Refused("a step of " + std::to_string(wait) +
                       " ms is slower than a MIDI tempo can say (at most " +
                       std::to_string(kMaxTempoWait) + " ms)");
    std::string why;
    // The loop is looked up even without `loops`, because its markers are written whenever it
    // exists.
    const auto loop = SongLoop(source.header, why);
    std::uint64_t steps = 0;
    // With a pass count the song must have a loop. Otherwise one pass of the song is written.
    if (options.loops) {
        if (!loop) return Refused(why);
        steps = StepsForPasses(*loop, *options.loops);
    } else {
        steps = OnePassSteps(source.header);
    }
    if (steps > kMaxMidiSteps)
        return Refused(std::to_string(steps) + " steps are more than a MIDI file here takes (" +
                       std::to_string(kMaxMidiSteps) + ")");

    // The player's own voices say which keys sound, how long and how loud.
    Song song = source;
    SoundSlotBank bank;
    bank.InitSound(true);
    LoadDrumKit(bank, drums, kPlayedSongVoices);
    ResizeTracks(song);
    RebuildVoices(bank, song, kPlayedSongVoices);

    MidiResult result;
    std::vector<TrackEvents> tracks;
    // The last track goes to the drum channel and the others use their own index as channel.
    for (int t = 0; t < kTrackCount; ++t)
        tracks.emplace_back(t == kTrackCount - 1 ? kDrumChannel : static_cast<std::uint8_t>(t));
    // Starting from -1, the first NextStepPosition yields the song's first step.
    std::int32_t position = -1;
    SlotRecorder recorder;
    for (std::uint64_t i = 0; i < steps; ++i) {
        position = NextStepPosition(position, song.header, true).position;
        // Cleared per step, so only this step's slot events are read.
        recorder.Clear();
        TriggerStep(song, position, recorder);
        // One step is 24 ticks (96 per quarter / 4), so step 3 starts at tick 72.
        const std::uint64_t tick = i * kMidiTicksPerStep;
        // Only the first pan event per track per step becomes a controller 10 message.
        std::array<bool, kTrackCount> panned{};
        for (const SlotEvent& e : recorder.Events()) {
            const int t = (e.slot - kFirstVoiceSlot) / kKeysPerTrack;
            const int key = (e.slot - kFirstVoiceSlot) % kKeysPerTrack;
            // Slots whose computed track falls below 0 or past the last track are ignored.
            if (t < 0 || t >= kTrackCount) continue;
            const auto channel = static_cast<std::uint8_t>(t == kTrackCount - 1 ? kDrumChannel : t);
            if (e.kind == SlotEvent::Kind::Pan && !panned[static_cast<std::size_t>(t)]) {
                panned[static_cast<std::size_t>(t)] = true;
                tracks[static_cast<std::size_t>(t)].Add(
                    {static_cast<std::uint8_t>(0xB0 | channel), 10, PanController(e.value)}, tick,
                    1);
            }
            // Only plays of filled slots become notes. The sample's length in frames sets the note
            // length.
            if (e.kind != SlotEvent::Kind::Play || !bank.SlotFilled(e.slot)) continue;
            const std::uint64_t length = NoteTicks(bank.SlotBytes(e.slot), wait);
            int note = 0;
            std::uint8_t velocity = 0;
            if (t == kTrackCount - 1) {
                note = DrumNote(key);
                velocity = key % 2 == 0 ? kLoudDrum : kSoftDrum;
            } else {
                note =
                    MelodicNote(song.header.instruments[static_cast<std::size_t>(t)].octave, key);
                velocity = VoiceVelocity(bank.SlotAttenuation(e.slot));
            }
            // Negative notes are dropped without counting. Notes above 127 are counted in
            // notesLeftOut.
            if (note < 0) continue;
            if (note > 127) {
                ++result.notesLeftOut;
                continue;
            }
            ++result.notes;
            tracks[static_cast<std::size_t>(t)].NoteOn(tick, note, velocity, length);
        }
    }

    bytes.clear();
    // Header: "MThd", length 6, format 1. Then the track count (song tracks plus the conductor)
    // and 96 ticks per quarter.
    bytes.insert(bytes.end(), {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1});
    PutBe(bytes, kTrackCount + 1, 2);
    PutBe(bytes, kMidiTicksPerQuarter, 2);
    std::vector<Event> conductor;
    if (!options.title.empty()) conductor.push_back({0, 0, MetaText(0x03, options.title)});
    Bytes tempo = {0xFF, 0x51, 0x03};
    // For example, a wait of 125 ms gives 500000 µs per quarter, i.e. 120 quarters per minute.
    PutBe(tempo, 4 * 1000 * wait, 3);  // microseconds per quarter note: four steps
    conductor.push_back({0, 0, tempo});
    // 4/4 with the denominator as a power of two (2^2), 24 MIDI clocks per click and 8
    // thirty-seconds per quarter.
    conductor.push_back({0, 0, {0xFF, 0x58, 0x04, 4, 2, 24, 8}});  // 4/4
    if (loop) {
        // Order 1 places the markers after the tick-0 title and tempo. They sit at the loop's step
        // boundaries times 24 ticks.
        conductor.push_back({static_cast<std::uint64_t>(loop->start) * kMidiTicksPerStep, 1,
                             MetaText(0x06, "loopStart")});
        conductor.push_back({static_cast<std::uint64_t>(loop->end) * kMidiTicksPerStep, 1,
                             MetaText(0x06, "loopEnd")});
    }
    PutTrack(bytes, conductor);
    for (int t = 0; t < kTrackCount; ++t) {
        std::vector<Event>& events = tracks[static_cast<std::size_t>(t)].Events();
        // Order -1 sorts the track name before any tick-0 note.
        events.push_back({0, -1, MetaText(0x03, kTrackNames[static_cast<std::size_t>(t)])});
        PutTrack(bytes, events);
    }
    result.ok = true;
    result.steps = steps;
    return result;
}

MidiResult ExportMidi(const Song& song, const DrumLookup& drums, const std::string& path,
                      const MidiOptions& options) {
    Bytes bytes;
    MidiResult result = BuildMidiFile(song, drums, options, bytes);
    if (!result.ok) return result;
    // writeThrough allows "-", pipes and /dev/null; otherwise FileReplacement refuses targets that
    // are not regular files.
    FileReplacement file(path,
                         options.writeThrough ? OtherTarget::WriteThrough : OtherTarget::Refuse);
    std::FILE* stream = file.IsOpen() ? file.Stream() : nullptr;
    const bool written =
        stream && std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
    // On a failed or short write, Commit is never reached, so the target is left as it was.
    // songProblem stays false to mark a write failure.
    if (!written) file.Abandon(errno);
    if (!written || !file.Commit()) {
        result.ok = false;
        result.problem = file.ErrorText();
        return result;
    }
    return result;
}
