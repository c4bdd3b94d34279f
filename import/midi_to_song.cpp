/*
 * Builds a Song from a MidiScore and fills a MidiImportReport along the way. The first tempo sets
 * the step time, channels are given tracks, and each melodic track gets an octave. The loop
 * markers or the extent of the notes set the length and the loop, and then each note sets one key
 * bit on its step. StepOfPulse is the single pulse-to-step rounding used for markers, length and
 * notes alike. Drum keys come from the export's DrumNote mapping through KitKinds. Each dropped
 * note is counted in the report by its cause.
 */
#include "import/midi_to_song.h"

#include <algorithm>
#include <cmath>

#include "export/midi_export.h"
#include "song/song_file.h"

namespace {

// Bounds on musicWait in milliseconds; a tempo outside them is clamped and flagged.
constexpr std::uint32_t kMinWait = 20;
constexpr std::uint32_t kMaxWait = 1000;
// Bounds on musicSize in steps.
constexpr std::uint32_t kMinSize = 16;
constexpr std::uint32_t kMaxSize = 4096;  // the longest song the settings screen makes
// A bar of sixteen sixteenths; without loop markers the length is rounded up to whole bars.
constexpr std::uint32_t kBarSteps = 16;
constexpr int kMaxOctave = 5;

// The drum sounds of the kit, each by the General MIDI note the export writes for it.
struct DrumKind {
    int note;
    int loudKey;  // the soft copy is the next key
};

// The kit's kinds, found from the export's own mapping so the two never disagree.
std::vector<DrumKind> KitKinds() {
    std::vector<DrumKind> kinds;
    // Only even keys are read, because each loud key is even and its soft copy is key + 1. The
    // first key found for a note is kept, so a repeated note does not add a kind.
    for (int key = 0; key < kKeysPerTrack; key += 2) {
        const int note = DrumNote(key);
        if (note < 0) continue;
        const bool known = std::any_of(kinds.begin(), kinds.end(),
                                       [note](const DrumKind& k) { return k.note == note; });
        if (!known) kinds.push_back({note, key});
    }
    return kinds;
}

// General MIDI drums that are plainly one of the kit's kinds; the rest go to the
// nearest note among the kinds.
int KindNoteOf(int note) {
    // Returns the kit note to use, or -1 to let DrumKeyOf pick the nearest kind. A returned note
    // the kit lacks leaves DrumKeyOf with no match, so the note is dropped.
    switch (note) {
        case 35:
        case 36:
            return note;  // the two kicks
        case 37:
        case 38:
        case 39:
        case 40:
            return 38;  // stick, snares, clap
        case 41:
        case 43:
        case 45:
        case 47:
        case 48:
        case 50:
            return 38;  // toms
        case 42:
        case 44:
        case 54:
        case 69:
        case 70:
            return 42;  // closed and pedal hat, shakers
        case 46:
            return 46;
        case 49:
        case 51:
        case 52:
        case 53:
        case 55:
        case 57:
        case 59:
            return 49;  // cymbals
        default:
            return -1;
    }
}

}  // namespace

std::uint64_t StepOfPulse(std::uint64_t pulse, std::uint16_t ppqn) {
    const std::uint64_t q = ppqn == 0 ? 1 : ppqn;
    // Four steps to a quarter, rounded half up; a ppqn of 0 counts as 1. At ppqn 96 a step is 24
    // pulses: pulse 11 gives step 0, and pulse 12, halfway, gives step 1.
    return (pulse * 4 + q / 2) / q;
}

int DrumKeyOf(int note, std::uint8_t velocity) {
    // Built once, on the first call.
    static const std::vector<DrumKind> kinds = KitKinds();
    int target = KindNoteOf(note);
    const DrumKind* best = nullptr;
    for (const DrumKind& k : kinds) {
        // With a named kind, take the kind with that note. Otherwise take the kind nearest in
        // pitch, where the first of equally near kinds wins.
        if (target >= 0
                ? k.note == target
                : best == nullptr || std::abs(k.note - note) < std::abs(best->note - note)) {
            best = &k;
        }
    }
    if (best == nullptr) return -1;
    // A velocity of 96 or more takes the even loud key; a softer note takes the odd key after it.
    return best->loudKey + (velocity >= kLoudDrumVelocity ? 0 : 1);
}

std::uint8_t ChooseOctave(const std::vector<int>& notes) {
    // No notes: octave 3.
    if (notes.empty()) return 3;
    double mean = 0;
    for (int n : notes) mean += n;
    mean /= static_cast<double>(notes.size());
    int best = 0;
    std::size_t bestCount = 0;
    double bestDistance = 0;
    for (int octave = 0; octave <= kMaxOctave; ++octave) {
        const int low = MelodicNote(static_cast<std::uint8_t>(octave), 0);
        const std::size_t count =
            static_cast<std::size_t>(std::count_if(notes.begin(), notes.end(), [low](int n) {
                return n >= low && n < low + kKeysPerTrack;
            }));
        // Ties: the rows centred nearest the notes.
        const double distance = std::abs(low + 11.5 - mean);
        // Octave 0 seeds the choice. A later octave wins on more notes, or on a tie that is
        // centred nearer the mean, so an exact tie keeps the lower octave.
        if (octave == 0 || count > bestCount || (count == bestCount && distance < bestDistance)) {
            best = octave;
            bestCount = count;
            bestDistance = distance;
        }
    }
    return static_cast<std::uint8_t>(best);
}

Song SongFromMidi(const MidiScore& score, const MidiImportOptions& options,
                  MidiImportReport& report) {
    // Clears any earlier report, including channelsNotUsed.
    report = MidiImportReport{};
    Song song;
    InitNewSong(song);

    // Tempo: a quarter is four steps.
    const std::uint32_t tempo = score.firstTempo.value_or(kDefaultMidiTempo);
    report.tempoFound = score.firstTempo.has_value();
    // Microseconds per quarter over 4 steps over 1000 gives milliseconds per step: 500000 gives
    // 125 ms.
    const auto wait = static_cast<std::uint32_t>(std::llround(tempo / 4000.0));
    report.musicWait = std::clamp(wait, kMinWait, kMaxWait);
    report.waitClamped = report.musicWait != wait;
    song.header.musicWait = report.musicWait;

    // Which channels become which tracks.
    std::array<std::uint64_t, 16> perChannel{};
    // Note counts per channel; they decide the busiest channels and fill channelsNotUsed.
    for (const ScoreNoteOn& n : score.notes) ++perChannel[n.channel];
    std::vector<int> chosen;
    if (!options.channels.empty()) {
        // The options count channels from 1; they are shifted to 0-based and used as given.
        for (int c : options.channels) chosen.push_back(c - 1);
    } else {
        std::vector<int> order;
        for (int c = 0; c < 16; ++c) {
            if (c != kMidiDrumChannel && perChannel[static_cast<std::size_t>(c)] > 0)
                order.push_back(c);
        }
        // Busiest first. Being stable, it keeps the lower channel ahead on equal counts, so a cut
        // at kMelodicTrackCount drops the higher channel.
        std::stable_sort(order.begin(), order.end(), [&perChannel](int a, int b) {
            return perChannel[static_cast<std::size_t>(a)] >
                   perChannel[static_cast<std::size_t>(b)];
        });
        if (order.size() > kMelodicTrackCount) order.resize(kMelodicTrackCount);
        // Back to channel order, so the lowest chosen channel takes the first track.
        std::sort(order.begin(), order.end());
        chosen = order;
    }
    std::array<int, 16> trackOfChannel;
    trackOfChannel.fill(-1);
    // Channels 1-3 keep Tracks I-III (as the export writes them); others fill in order.
    const bool ownTracks =
        options.channels.empty() &&
        std::all_of(chosen.begin(), chosen.end(), [](int c) { return c < kMelodicTrackCount; });
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        const int track = ownTracks ? chosen[i] : static_cast<int>(i);
        trackOfChannel[static_cast<std::size_t>(chosen[i])] = track;
        report.tracks[static_cast<std::size_t>(track)].channel = chosen[i];
    }
    // The drum channel always feeds the percussion track, whatever was chosen.
    trackOfChannel[kMidiDrumChannel] = kPercussionTrack;
    for (int c = 0; c < 16; ++c) {
        if (trackOfChannel[static_cast<std::size_t>(c)] < 0 &&
            perChannel[static_cast<std::size_t>(c)] > 0)
            report.channelsNotUsed.push_back({c, perChannel[static_cast<std::size_t>(c)]});
    }

    // Octaves.
    for (int t = 0; t < kMelodicTrackCount; ++t) {
        ImportedTrack& track = report.tracks[static_cast<std::size_t>(t)];
        std::vector<int> pitches;
        for (const ScoreNoteOn& n : score.notes) {
            if (track.channel >= 0 && n.channel == track.channel) pitches.push_back(n.note);
        }
        // A track with no notes keeps the octave InitNewSong gave it.
        track.octave = pitches.empty() ? song.header.instruments[t].octave : ChooseOctave(pitches);
        song.header.instruments[t].octave = track.octave;
    }

    // Length and loop: the markers, else the whole song to the end of its bar.
    std::optional<std::uint64_t> loopStart, loopEnd;
    for (const MidiMarker& m : score.markers) {
        // Only the first marker of each name counts.
        if (m.text == "loopStart" && !loopStart) loopStart = StepOfPulse(m.pulse, score.ppqn);
        if (m.text == "loopEnd" && !loopEnd) loopEnd = StepOfPulse(m.pulse, score.ppqn);
    }
    std::uint64_t lastStart = 0;
    for (const ScoreNoteOn& n : score.notes) {
        // One past the last mapped note's step, so that step fits in the song.
        if (trackOfChannel[n.channel] >= 0)
            lastStart = std::max(lastStart, StepOfPulse(n.pulse, score.ppqn) + 1);
    }
    std::uint64_t size = 0;
    if (loopEnd) {
        // With a loopEnd marker the size is not rounded to a bar, but it still holds every mapped
        // note.
        size = std::max(*loopEnd, lastStart);
    } else {
        // endPulse in steps, rounded up, then up to a whole bar. At ppqn 96, endPulse 1000 gives
        // 42 steps and a size of 48.
        const std::uint64_t end =
            std::max<std::uint64_t>(lastStart, (score.endPulse * 4 + score.ppqn - 1) /
                                                   std::max<std::uint16_t>(score.ppqn, 1));
        size = (end + kBarSteps - 1) / kBarSteps * kBarSteps;
    }
    // The clamp to 4096 can cut mapped notes; the note loop counts them in beyondEnd.
    size = std::clamp<std::uint64_t>(size, kMinSize, kMaxSize);
    report.musicSize = static_cast<std::uint32_t>(size);
    song.header.musicSize = report.musicSize;
    // The note loop indexes each track by steps below size, so the tracks are resized after
    // musicSize is set.
    ResizeTracks(song);
    report.loopFromMarkers = loopStart.has_value() || loopEnd.has_value();
    // Without markers the loop spans the whole song. Both ends are limited to the size.
    song.header.loopStart =
        static_cast<std::uint32_t>(std::min<std::uint64_t>(loopStart.value_or(0), size));
    song.header.loopEnd =
        static_cast<std::uint32_t>(std::min<std::uint64_t>(loopEnd.value_or(size), size));

    // Notes.
    for (const ScoreNoteOn& n : score.notes) {
        const int track = trackOfChannel[n.channel];
        if (track < 0) continue;
        const std::uint64_t step = StepOfPulse(n.pulse, score.ppqn);
        if (step >= size) {
            ++report.beyondEnd;
            continue;
        }
        int key = -1;
        if (track == kPercussionTrack) {
            key = DrumKeyOf(n.note, n.velocity);
        } else {
            ImportedTrack& t = report.tracks[static_cast<std::size_t>(track)];
            // Row of the note counted from the octave's lowest note; rows outside
            // 0..kKeysPerTrack-1 are counted and dropped.
            key = n.note - MelodicNote(t.octave, 0);
            if (key < 0 || key >= kKeysPerTrack) {
                ++t.outOfRange;
                continue;
            }
        }
        // A drum note with no kit key is dropped without being counted.
        if (key < 0) continue;
        StepWord& word = song.tracks[static_cast<std::size_t>(track)][step];
        // Each key is one bit of the step's word.
        const StepWord bit = StepWord{1} << key;
        // A second note on a key that is already set is counted, not added.
        if ((word & bit) != 0) {
            ++report.sameStep;
            continue;
        }
        word |= bit;
        if (track == kPercussionTrack) {
            ++report.drumNotes;
        } else {
            ++report.tracks[static_cast<std::size_t>(track)].notes;
        }
    }
    return song;
}

std::vector<std::string> MidiImportReport::Lines() const {
    static constexpr const char* kNames[] = {"Track I", "Track II", "Track III"};
    std::vector<std::string> lines;
    lines.push_back("musicWait " + std::to_string(musicWait) + " ms" +
                    (tempoFound ? " from the first tempo" : " (no tempo: 120 quarters a minute)") +
                    (waitClamped ? ", kept within 20..1000 ms" : ""));
    lines.push_back(
        "musicSize " + std::to_string(musicSize) + " steps, loop " +
        (loopFromMarkers ? "from the loopStart/loopEnd markers" : "over the whole song"));
    // Tracks that got no channel are reported as empty.
    for (std::size_t t = 0; t < tracks.size(); ++t) {
        const ImportedTrack& track = tracks[t];
        if (track.channel < 0) {
            lines.push_back(std::string(kNames[t]) + ": empty");
            continue;
        }
        lines.push_back(std::string(kNames[t]) + ": channel " + std::to_string(track.channel + 1) +
                        ", octave " + std::to_string(track.octave) + ", " +
                        std::to_string(track.notes) + " notes");
    }
    lines.push_back("Track P: channel 10, " + std::to_string(drumNotes) + " notes");
    for (std::size_t t = 0; t < tracks.size(); ++t) {
        if (tracks[t].outOfRange > 0)
            lines.push_back("dropped: " + std::to_string(tracks[t].outOfRange) + " notes of " +
                            kNames[t] + " outside its 24 rows");
    }
    if (sameStep > 0)
        lines.push_back("dropped: " + std::to_string(sameStep) +
                        " notes that fell on a step already holding their key");
    if (beyondEnd > 0)
        lines.push_back("dropped: " + std::to_string(beyondEnd) + " notes after step " +
                        std::to_string(kMaxSize));
    for (const auto& [channel, count] : channelsNotUsed)
        lines.push_back("not used: channel " + std::to_string(channel + 1) + " (" +
                        std::to_string(count) + " notes)");
    return lines;
}
