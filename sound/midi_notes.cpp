#include "sound/midi_notes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "song/song.h"

int DrumNote(int key) {
    // Pairs from key 0: kick, second kick, snare, silent, open hat, closed hat,
    // cymbal; the player sounds the closed hat on keys 14..23 too.
    static constexpr std::array<int, 7> kPairs = {36, 35, 38, -1, 46, 42, 49};
    if (key < 0 || key >= kKeysPerTrack) return -1;
    return key < 14 ? kPairs[static_cast<std::size_t>(key / 2)] : 42;
}

int MelodicNote(std::uint8_t octave, int key) {
    return 12 * (octave % 32 + 2) + key;
}

std::uint8_t VoiceVelocity(std::int32_t attenuation) {
    // The General MIDI curve: a velocity v sounds 40 log10(v / 127) dB.
    const double v = 127.0 * std::pow(10.0, attenuation / 100.0 / 40.0);
    return static_cast<std::uint8_t>(std::clamp<long>(std::lround(v), 1, 127));
}
