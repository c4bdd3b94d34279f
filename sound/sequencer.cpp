/*
 * Moves the play position, plays a step's words into slot controls, and recovers a track's pan
 * from earlier steps. Positions and the header's unsigned fields are compared as signed 32-bit
 * values.
 */
#include "sound/sequencer.h"

#include <algorithm>

namespace {

std::int32_t Signed(std::uint32_t v) {
    return static_cast<std::int32_t>(v);
}

}  // namespace

StepMove NextStepPosition(std::int32_t position, const SongHeader& header, bool loop) {
    // The increment is done unsigned, so INT32_MAX wraps to INT32_MIN without signed overflow.
    const auto next = static_cast<std::int32_t>(static_cast<std::uint32_t>(position) + 1u);
    if (next >= Signed(header.loopEnd) || next >= Signed(header.musicSize)) {
        if (!loop) return {next, true};
        return {Signed(header.loopStart), false};
    }
    return {next, false};
}

void TriggerStep(const Song& song, std::int32_t p, SlotControl& slots) {
    if (p < 0 || p >= Signed(song.header.musicSize)) return;
    const auto index = static_cast<std::size_t>(p);
    for (int t = 0; t < kTrackCount; ++t) {
        // An array shorter than musicSize (a resize still pending) reads as empty steps.
        const auto& track = song.tracks[t];
        const StepWord w = index < track.size() ? track[index] : 0;
        const PanCode code = PanOf(w);
        if (code >= 1 && code <= 7) {
            for (int k = 0; k < kKeysPerTrack; ++k)
                slots.SetSlotPan(VoiceSlot(t, k), kPanTable[code]);
        }
        const std::uint32_t keys = KeyMask(w);
        for (int k = 0; k < kKeysPerTrack; ++k) {
            // Bit k of the key mask plays slot k of the track; the keys come after the pan, so the
            // new notes start with it.
            if (keys & (1u << k)) slots.PlaySlot(VoiceSlot(t, k), kPlayOnce);
        }
    }
}

std::int32_t TrackPanBefore(const Song& song, int track, std::int32_t step) {
    const auto& words = song.tracks[static_cast<std::size_t>(track)];
    const std::size_t end =
        step <= 0 ? 0 : std::min<std::size_t>(words.size(), static_cast<std::size_t>(step));
    // The walk goes back from step - 1 so the latest pan code wins; a track shorter than step is
    // read only up to its size.
    for (std::size_t i = end; i > 0; --i) {
        const PanCode code = PanOf(words[i - 1]);
        if (code >= 1 && code <= 7) return kPanTable[code];
    }
    return kCentrePan;
}
