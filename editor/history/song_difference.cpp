/*
 * Records and replays compact differences between a song's saved form and a baseline copy, so that
 * one byte stream can be applied in either direction. RecordDifference XORs the header byte by
 * byte and each track word by word against the baseline. It writes the changed runs plus each
 * track's added or removed tail, and updates the baseline as it goes, so each call captures only
 * the change since the previous one. Because runs are XORs, the same bytes turn either side into
 * the other, and only the tails depend on direction. Walk reads the stream either to apply it or,
 * with no song, just to summarise what it touches.
 */
#include "editor/history/song_difference.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

// Stream layout: header runs, each a u16 offset, a u16 length and that many XOR bytes, closed by
// kHeaderEnd. Then, per changed track, a u8 index, u32 old and new lengths, runs of u32 index, u32
// count and count XOR words closed by kRunsEnd, then the words beyond the shorter length. The
// whole stream is closed by kTracksEnd.
constexpr std::uint16_t kHeaderEnd = 0xFFFF;
constexpr std::uint32_t kRunsEnd = 0xFFFFFFFFu;
constexpr std::uint8_t kTracksEnd = 0xFF;
// Unchanged stretches this short are kept inside a run: cheaper than a new run header.
constexpr std::uint32_t kHeaderGapBytes = 4;
// The same merging for track runs, counted in words, since each track run header is two u32
// values.
constexpr std::uint32_t kTrackGapWords = 2;

// Header bytes that only choose a picture: changing them changes no sound.
bool IsIconByte(std::uint32_t offset) {
    // Only the icon field of each of the first kMelodicTrackCount instrument entries matches;
    // every other instruments byte counts as sound.
    for (int t = 0; t < kMelodicTrackCount; ++t) {
        if (offset == offsetof(SongHeader, instruments) + sizeof(TrackInstrument) * t +
                          offsetof(TrackInstrument, icon)) {
            return true;
        }
    }
    return false;
}

// Appends each value's in-memory bytes, so the stream is in host byte order.
class Writer {
  public:
    explicit Writer(DifferenceBytes& out) : out_(out) {}
    template <typename T>
    void Put(T value) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(&value);
        out_.insert(out_.end(), p, p + sizeof value);
    }
    void PutBytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const std::uint8_t*>(data);
        out_.insert(out_.end(), p, p + size);
    }

  private:
    DifferenceBytes& out_;
};

// Never moves past the end of the stream. When fewer than sizeof(T) bytes remain, Take returns a
// zero value and moves to the end, so the next Left check fails and Walk stops on a cut-off
// record.
class Reader {
  public:
    Reader(const std::uint8_t* bytes, std::size_t size) : at_(bytes), end_(bytes + size) {}
    template <typename T>
    T Take() {
        T value{};
        if (static_cast<std::size_t>(end_ - at_) >= sizeof value)
            std::memcpy(&value, at_, sizeof value);
        at_ += std::min<std::size_t>(sizeof value, static_cast<std::size_t>(end_ - at_));
        return value;
    }
    // Returns where the skipped bytes start. Callers check Left first so that all size bytes are
    // present.
    const std::uint8_t* Skip(std::size_t size) {
        const std::uint8_t* start = at_;
        at_ += std::min<std::size_t>(size, static_cast<std::size_t>(end_ - at_));
        return start;
    }
    bool Left(std::size_t size) const { return static_cast<std::size_t>(end_ - at_) >= size; }

  private:
    const std::uint8_t* at_;
    const std::uint8_t* end_;
};

void RecordHeader(const SongHeader& now, const SongHeader& before, Writer& out) {
    const auto* a = reinterpret_cast<const std::uint8_t*>(&before);
    const auto* b = reinterpret_cast<const std::uint8_t*>(&now);
    std::uint32_t i = 0;
    while (i < kHeaderBytes) {
        if (a[i] == b[i]) {
            ++i;
            continue;
        }
        // The scan ends after more than kHeaderGapBytes equal bytes. For example, differences at
        // 10 and 14 give one run at offset 10 of length 5, with XOR 0 at 11 to 13. Differences at
        // 10 and 16 are split, because the five equal bytes 11 to 15 end the scan.
        std::uint32_t end = i + 1;
        std::uint32_t gap = 0;
        for (std::uint32_t j = end; j < kHeaderBytes && gap <= kHeaderGapBytes; ++j) {
            if (a[j] != b[j]) {
                end = j + 1;
                gap = 0;
            } else {
                ++gap;
            }
        }
        out.Put(static_cast<std::uint16_t>(i));
        out.Put(static_cast<std::uint16_t>(end - i));
        for (std::uint32_t j = i; j < end; ++j) out.Put(static_cast<std::uint8_t>(a[j] ^ b[j]));
        i = end;
    }
    out.Put(kHeaderEnd);
}

// One track's record; false (nothing written) when the track is unchanged.
bool RecordTrack(const Song& song, int t, std::vector<StepWord>& before, DifferenceBytes& out) {
    // The old length is the baseline vector's size, but the new length is the header's musicSize
    // for every track.
    const auto lengthBefore = static_cast<std::uint32_t>(before.size());
    const std::uint32_t lengthAfter = song.header.musicSize;
    const std::uint32_t common = std::min(lengthBefore, lengthAfter);
    // The index and lengths are written before it is known whether anything differs. Resizing back
    // to mark removes them for an unchanged track.
    const std::size_t mark = out.size();
    Writer w(out);
    w.Put(static_cast<std::uint8_t>(t));
    w.Put(lengthBefore);
    w.Put(lengthAfter);
    bool changed = lengthBefore != lengthAfter;
    std::uint32_t i = 0;
    while (i < common) {
        if (SavedWord(song, t, i) == before[i]) {
            ++i;
            continue;
        }
        std::uint32_t end = i + 1;
        std::uint32_t gap = 0;
        for (std::uint32_t j = end; j < common && gap <= kTrackGapWords; ++j) {
            if (SavedWord(song, t, j) != before[j]) {
                end = j + 1;
                gap = 0;
            } else {
                ++gap;
            }
        }
        w.Put(i);
        w.Put(end - i);
        for (std::uint32_t j = i; j < end; ++j) {
            const StepWord now = SavedWord(song, t, j);
            w.Put(static_cast<StepWord>(now ^ before[j]));
            // The baseline takes the new word as it is recorded, so once the tail is handled it
            // matches the song.
            before[j] = now;
        }
        changed = true;
        i = end;
    }
    if (!changed) {
        out.resize(mark);
        return false;
    }
    w.Put(kRunsEnd);
    // When the track grew, the new words are stored as they are and appended to the baseline. When
    // it shrank, the dropped old words are stored so Undo can restore them, and then the baseline
    // is cut; for example, going from 5 to 3 words stores old words 3 and 4.
    if (lengthAfter > lengthBefore) {
        before.resize(lengthAfter);
        for (std::uint32_t j = lengthBefore; j < lengthAfter; ++j) {
            before[j] = SavedWord(song, t, j);
            w.Put(before[j]);
        }
    } else {
        w.PutBytes(before.data() + lengthAfter, (lengthBefore - lengthAfter) * sizeof(StepWord));
        before.resize(lengthAfter);
    }
    return true;
}

// The first note for track t sets its step whatever firstStep held before; later notes keep the
// smaller step.
void NoteStep(DifferenceSummary& summary, int t, std::uint32_t step) {
    auto& first = summary.firstStep[static_cast<std::size_t>(t)];
    first = (summary.trackMask & (1u << t)) != 0 ? std::min(first, step) : step;
    summary.trackMask |= 1u << t;
}

// Walks a record; with `song` given, applies it.
DifferenceSummary Walk(Song* song, const std::uint8_t* bytes, std::size_t size,
                       DifferenceDirection direction) {
    // Parsing stops at the first malformed or truncated part and returns what was gathered so far;
    // with a song, the parts before that point stay applied.
    DifferenceSummary summary;
    Reader r(bytes, size);
    auto* header = song ? reinterpret_cast<std::uint8_t*>(&song->header) : nullptr;
    for (;;) {
        const auto offset = r.Take<std::uint16_t>();
        // Left(2) is checked after the offset is read so that a stream cut inside a header run
        // ends the walk.
        if (offset == kHeaderEnd || !r.Left(2)) break;
        const auto length = r.Take<std::uint16_t>();
        // A run reaching past kHeaderBytes ends the walk before any of its bytes is applied.
        if (offset + length > kHeaderBytes || !r.Left(length)) break;
        const std::uint8_t* x = r.Skip(length);
        for (std::uint32_t j = 0; j < length; ++j) {
            if (header) header[offset + j] ^= x[j];
            if (offset + j >= offsetof(SongHeader, instruments) && !IsIconByte(offset + j)) {
                summary.soundChanged = true;
            }
        }
        summary.headerFirst = std::min<std::uint32_t>(summary.headerFirst, offset);
        summary.headerLast = std::max<std::uint32_t>(summary.headerLast, offset + length - 1u);
    }
    for (;;) {
        const auto t = r.Take<std::uint8_t>();
        // The track index is checked against kTrackCount before tracks[t] is used, and 8 bytes
        // must remain for the two lengths.
        if (t == kTracksEnd || t >= kTrackCount || !r.Left(8)) break;
        const auto lengthBefore = r.Take<std::uint32_t>();
        const auto lengthAfter = r.Take<std::uint32_t>();
        std::vector<StepWord>* track = song ? &song->tracks[t] : nullptr;
        for (;;) {
            const auto index = r.Take<std::uint32_t>();
            if (index == kRunsEnd || !r.Left(4)) break;
            const auto count = r.Take<std::uint32_t>();
            // count is widened to size_t before multiplying, so the byte count is not computed in
            // 32 bits.
            if (!r.Left(std::size_t{count} * sizeof(StepWord))) return summary;
            const std::uint8_t* x = r.Skip(std::size_t{count} * sizeof(StepWord));
            NoteStep(summary, t, index);
            // The scan stops once any run word's XOR has a non-zero KeyMask.
            for (std::uint32_t j = 0; j < count && !summary.keysChanged; ++j) {
                StepWord word;
                std::memcpy(&word, x + std::size_t{j} * sizeof word, sizeof word);
                summary.keysChanged = KeyMask(word) != 0;
            }
            if (!track) continue;
            // A run may reach past the current end of the track, so the track first grows with
            // zeros; XOR onto 0 then gives the stored value.
            if (track->size() < std::size_t{index} + count)
                track->resize(std::size_t{index} + count, 0);
            for (std::uint32_t j = 0; j < count; ++j) {
                StepWord word;
                std::memcpy(&word, x + std::size_t{j} * sizeof word, sizeof word);
                (*track)[index + j] ^= word;
            }
        }
        const std::uint32_t shorter = std::min(lengthBefore, lengthAfter);
        const std::uint32_t longer = std::max(lengthBefore, lengthAfter);
        const std::size_t tailBytes = std::size_t{longer - shorter} * sizeof(StepWord);
        if (!r.Left(tailBytes)) return summary;
        const std::uint8_t* tail = r.Skip(tailBytes);
        if (longer > shorter) {
            NoteStep(summary, t, shorter);
            summary.keysChanged = true;
        }
        // The tail holds the longer side's words. Undo targets the old length and otherwise the
        // new one, and the words are copied back only when that target is the longer side. For
        // example, going from old length 5 to new length 3 under Undo puts the stored words back
        // at indices 3 and 4.
        const std::uint32_t target =
            direction == DifferenceDirection::Undo ? lengthBefore : lengthAfter;
        if (track && target == longer && longer > shorter) {
            if (track->size() < longer) track->resize(longer, 0);
            std::memcpy(track->data() + shorter, tail, tailBytes);
        }
    }
    return summary;
}

}  // namespace

// Each output track becomes exactly musicSize words: the existing words are copied and any missing
// ones are 0.
void CopySavedForm(const Song& song, Song& out) {
    out.header = song.header;
    for (int t = 0; t < kTrackCount; ++t) {
        const auto& from = song.tracks[static_cast<std::size_t>(t)];
        auto& to = out.tracks[static_cast<std::size_t>(t)];
        to.assign(song.header.musicSize, 0);
        std::copy_n(from.begin(), std::min<std::size_t>(from.size(), to.size()), to.begin());
    }
}

// The result is true when the headers differ anywhere, and otherwise when track t differs. An
// out-of-range t compares only the headers.
bool DiffersInHeaderOrTrack(const Song& song, const Song& baseline, int t) {
    if (std::memcmp(&song.header, &baseline.header, sizeof song.header) != 0) return true;
    if (t < 0 || t >= kTrackCount) return false;
    const auto& now = song.tracks[static_cast<std::size_t>(t)];
    const auto& before = baseline.tracks[static_cast<std::size_t>(t)];
    const std::size_t held = std::min(now.size(), before.size());
    // std::equal, not memcmp: an empty track's data() may be null, which memcmp may not take.
    if (!std::equal(now.begin(), now.begin() + static_cast<std::ptrdiff_t>(held), before.begin()))
        return true;
    // Baseline words past the song track's length count as a difference only when they are
    // non-zero.
    return std::any_of(before.begin() + static_cast<std::ptrdiff_t>(held), before.end(),
                       [](StepWord w) { return w != 0; });
}

DifferenceBytes RecordDifference(const Song& song, Song& baseline) {
    DifferenceBytes out;
    Writer w(out);
    RecordHeader(song.header, baseline.header, w);
    // The header section is longer than its end marker only when a header run was written.
    bool any = out.size() > sizeof kHeaderEnd;
    for (int t = 0; t < kTrackCount; ++t) {
        // RecordTrack comes first in the expression so every track's baseline is updated even
        // after a change has already been found.
        any = RecordTrack(song, t, baseline.tracks[static_cast<std::size_t>(t)], out) || any;
    }
    baseline.header = song.header;
    // An empty result means no difference, and the header runs are dropped with it.
    if (!any) return {};
    w.Put(kTracksEnd);
    return out;
}

DifferenceSummary ApplyDifference(Song& song, const std::uint8_t* bytes, std::size_t size,
                                  DifferenceDirection direction) {
    return Walk(&song, bytes, size, direction);
}

DifferenceSummary SummarizeDifference(const std::uint8_t* bytes, std::size_t size) {
    // Direction only affects writing tails back, which needs a song, so Undo here does not change
    // the summary.
    return Walk(nullptr, bytes, size, DifferenceDirection::Undo);
}
