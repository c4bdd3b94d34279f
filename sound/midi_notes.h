// The keys of a song as General MIDI notes and velocities: one mapping for the MIDI
// export, the import and the notes a MIDI keyboard plays into the editor.
#pragma once

#include <cstdint>

// General MIDI drum note of a drum key (0..23), or -1 for the silent pair 6 and 7.
int DrumNote(int key);
// MIDI note of key 0..23 of a melodic track at this octave: 12 x (octave + 2) + key.
int MelodicNote(std::uint8_t octave, int key);
// Note-on velocity of a voice at this attenuation (hundredths of a dB, 0 .. -10000).
std::uint8_t VoiceVelocity(std::int32_t attenuation);
