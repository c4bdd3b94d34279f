/*
 * Renders a song's melodic instruments into 8-bit voice buffers, one per key, and sets the levels
 * of those and of the drum slots through any SlotControl. RebuildVoices runs RebuildTrackVoices
 * for each melodic track, which releases the track's key slots and has RenderInstrument recreate
 * them. RenderInstrument builds one table of waveform times envelope for each of 64 envelope
 * steps, then renders every key with its own phase step from KeyStep and OctaveFactor.
 * RenderKeySamples computes the same bytes as RenderKeySamplesPlain, which works each sample out
 * directly. Products are narrowed by Wrap32, so out-of-range inputs wrap instead of overflowing.
 */
#include "sound/synthesizer.h"

#include <new>
#include <vector>

#include "base/try_allocate.h"

namespace {

// 32-bit two's-complement narrowing of a wide result.
constexpr std::int32_t Wrap32(std::int64_t v) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
}

constexpr int kDrumPairs = 12;
constexpr int kFirstDrumSlot = VoiceSlot(kPercussionTrack, 0);

}  // namespace

// octave % 32 keeps the shift below 32: octave 3 and octave 35 both give 8, and octave 31 gives
// 2^31, which wraps to INT32_MIN.
std::int32_t OctaveFactor(std::uint8_t octave) {
    return Wrap32(std::int64_t{1} << (octave % 32));
}

// Keys 0..11 take a sixteenth of the pitch-table product and keys from 12 on take an eighth, so
// key 12 steps twice as fast as key 0. The division truncates toward zero.
std::int32_t KeyStep(int key, std::int32_t factor) {
    const std::int32_t product = Wrap32(std::int64_t{kPitchTable[key % 12]} * factor);
    return product / (key < 12 ? 16 : 8);
}

void BuildInstrumentTables(const std::int8_t* waveform, const std::int8_t* envelope,
                           InstrumentTables& tables) {
    for (int e = 0; e < 64; ++e) {
        for (int w = 0; w < 256; ++w) {
            // Waveform 100 with envelope 64 gives 50, stored as 178.
            const int v = waveform[w] * envelope[e] / 128;
            tables.level[e][w] = static_cast<std::uint8_t>(v + 128);
        }
    }
}

void RenderKeySamplesPlain(const std::int8_t* waveform, const std::int8_t* envelope,
                           std::int32_t step, std::uint32_t length, std::uint8_t* out) {
    std::uint32_t phase = 0;
    for (std::uint32_t i = 0; i < length; ++i) {
        // The phase is read as signed before dividing by 256, so a negative phase rounds toward
        // zero, and the low 8 bits of the quotient pick the waveform entry.
        const auto waveIndex = static_cast<std::uint8_t>(static_cast<std::int32_t>(phase) / 256);
        // Spreads the 64 envelope steps over the note: for length 100, sample 50 uses step 32.
        const std::uint32_t envelopeIndex = (i * 64u) / length;
        const int v = waveform[waveIndex] * envelope[envelopeIndex] / 128;
        out[i] = static_cast<std::uint8_t>(v + 128);
        phase += static_cast<std::uint32_t>(step);
    }
}

void RenderKeySamples(const InstrumentTables& tables, std::int32_t step, std::uint32_t length,
                      std::uint8_t* out) {
    // Segment j holds the samples whose envelope index is j: from ceil(j x length / 64)
    // on. Valid while i x 64 cannot wrap; longer notes take the per-sample rule.
    if (std::uint64_t{length} > (std::uint64_t{1} << 26)) {
        // Above 2^26 samples, i x 64 could pass 2^32, so this branch keeps the plain rule,
        // wrapping included, and reads only the envelope row from the tables.
        std::uint32_t phase = 0;
        for (std::uint32_t i = 0; i < length; ++i) {
            const auto waveIndex =
                static_cast<std::uint8_t>(static_cast<std::int32_t>(phase) / 256);
            out[i] = tables.level[(i * 64u) / length][waveIndex];
            phase += static_cast<std::uint32_t>(step);
        }
        return;
    }
    const auto ustep = static_cast<std::uint32_t>(step);
    // While the phase never goes negative, phase / 256 is a plain shift: the usual case
    // (octaves 0..5 reach at most 11752 x 44100 < 2^31).
    const bool staysPositive =
        step >= 0 && std::uint64_t{ustep} * (length - 1) < (std::uint64_t{1} << 31);
    std::uint32_t phase = 0;
    std::uint32_t i = 0;
    for (int j = 0; j < 64; ++j) {
        // ceil((j + 1) x length / 64): for length 100, segment 0 ends at 2 and segment 1 at 4,
        // matching i x 64 / 100 for i = 0..3. With length 0 every segment ends at 0 and nothing is
        // written.
        const auto end = static_cast<std::uint32_t>((std::uint64_t{length} * (j + 1) + 63) / 64);
        const std::uint8_t* level = tables.level[j].data();
        if (staysPositive) {
            const std::uint32_t step2 = 2 * ustep, step3 = 3 * ustep, step4 = 4 * ustep;
            // Four samples per pass read from the phase plus 0..3 steps, then the phase moves on
            // four steps. The tail loop finishes the segment one sample at a time, so the phase
            // carries exactly into the next segment.
            for (; i + 4 <= end; i += 4) {
                out[i] = level[(phase >> 8) & 0xFF];
                out[i + 1] = level[((phase + ustep) >> 8) & 0xFF];
                out[i + 2] = level[((phase + step2) >> 8) & 0xFF];
                out[i + 3] = level[((phase + step3) >> 8) & 0xFF];
                phase += step4;
            }
            for (; i < end; ++i) {
                out[i] = level[(phase >> 8) & 0xFF];
                phase += ustep;
            }
        } else {
            // A phase that may turn negative needs the signed division of the plain rule, not a
            // shift.
            for (; i < end; ++i) {
                out[i] = level[static_cast<std::uint8_t>(static_cast<std::int32_t>(phase) / 256)];
                phase += ustep;
            }
        }
    }
}

bool RenderInstrument(SlotControl& slots, const std::int8_t* waveform, const std::int8_t* envelope,
                      std::int32_t factor, std::uint32_t length, int firstSlot) {
    for (int k = 0; k < kKeysPerTrack; ++k) {
        // Returns false at the first refused creation, before any rendering.
        if (!slots.CreateSlotBuffer(firstSlot + k, length, kVoiceFormat)) return false;
    }
    // One scratch buffer serves every key and is overwritten for each one, so a key's bytes must
    // be taken by FillSlot before the next key renders.
    std::vector<std::uint8_t> scratch;
    InstrumentTables tables;
    if (!TryResize(scratch, std::size_t{length})) {
        // Silent buffers would pass for rendered ones; leave the slots empty instead.
        for (int k = 0; k < kKeysPerTrack; ++k) slots.ReleaseSlot(firstSlot + k);
        return false;
    }
    // Built once for all keys, since keys differ only in their phase step.
    BuildInstrumentTables(waveform, envelope, tables);
    for (int k = 0; k < kKeysPerTrack; ++k) {
        RenderKeySamples(tables, KeyStep(k, factor), length, scratch.data());
        if (!slots.FillSlot(firstSlot + k, scratch.data(), length)) return false;
    }
    return true;
}

std::int32_t SoftDrumVolume(std::int32_t drumVolume) {
    // 70% of drumVolume, so 300 gives 210 and -100 gives -70; the product wraps at 32 bits before
    // the division.
    return Wrap32(std::int64_t{drumVolume} * 70) / 100;
}

void RebuildTrackVoices(SlotControl& slots, const Song& song, int track,
                        const VoiceOptions& options) {
    // Tracks outside 0..kMelodicTrackCount-1 are ignored.
    if (track < 0 || track >= kMelodicTrackCount) return;
    const TrackInstrument& instrument = song.header.instruments[track];
    const std::int32_t factor = OctaveFactor(instrument.octave);
    const int first = VoiceSlot(track, 0);
    // Empties every key slot first, so RenderInstrument creates each one afresh.
    for (int k = 0; k < kKeysPerTrack; ++k) slots.ReleaseSlot(first + k);
    RenderInstrument(slots, instrument.waveform, instrument.envelope, factor,
                     static_cast<std::uint32_t>(instrument.length), first);
    // Levels are set even when rendering failed; the slot bank ignores such calls on empty slots.
    for (int k = 0; k < kKeysPerTrack; ++k) {
        slots.SetSlotVolume(first + k, instrument.volume);
        if (options.centrePans) slots.SetSlotPan(first + k, kCentrePan);
    }
}

void RebuildVoices(SlotControl& slots, const Song& song, const VoiceOptions& options) {
    for (int t = 0; t < kMelodicTrackCount; ++t) RebuildTrackVoices(slots, song, t, options);
    const std::int32_t loud = song.header.drumVolume;
    const std::int32_t soft = SoftDrumVolume(loud);
    // 12 pairs of drum slots follow kFirstDrumSlot: the even slot of each pair gets the song's
    // drum volume and the odd slot the softer 70%. Only their levels are set here; no drum samples
    // are rendered.
    for (int j = 0; j < kDrumPairs; ++j) {
        const int slot = kFirstDrumSlot + 2 * j;
        if (options.centrePans) {
            slots.SetSlotPan(slot, kCentrePan);
            slots.SetSlotPan(slot + 1, kCentrePan);
        }
        slots.SetSlotVolume(slot, loud);
        slots.SetSlotVolume(slot + 1, soft);
    }
}
