// The instrument synthesizer: one waveform period and a 64-point envelope become
// 24 finished notes, rendered bit-exactly with wrapping 32-bit integer arithmetic.
#pragma once

#include <array>
#include <cstdint>

#include "song/song.h"
#include "sound/slot_control.h"
#include "sound/voice_options.h"

// Phase-step bases of the twelve keys of an octave, lowest first.
constexpr std::array<std::int32_t, 12> kPitchTable = {1551, 1652, 1747, 1848, 1955, 2074,
                                                      2205, 2324, 2461, 2616, 2770, 2938};

// 2^(octave mod 32) as a signed 32-bit value (octave 31 gives -2^31).
std::int32_t OctaveFactor(std::uint8_t octave);

// Phase step of key 0..23: base x factor / 16 (keys 0..11) or / 8 (keys 12..23),
// the product wrapped to 32 bits first, the quotient truncated toward zero.
std::int32_t KeyStep(int key, std::int32_t factor);

// Per-envelope-point lookup: level[e][w] = (w x e / 128 + 128) mod 256 for the
// instrument's 64 envelope points and 256 waveform positions.
struct InstrumentTables {
    std::array<std::array<std::uint8_t, 256>, 64> level;
};
void BuildInstrumentTables(const std::int8_t* waveform, const std::int8_t* envelope,
                           InstrumentTables& tables);

// Renders `length` samples of one key into out, exactly as the per-sample rule
// (phase from 0, wave index = low 8 bits of phase / 256, envelope index =
// (i x 64 mod 2^32) / length), one envelope segment at a time.
void RenderKeySamples(const InstrumentTables& tables, std::int32_t step, std::uint32_t length,
                      std::uint8_t* out);

// The same rule written per sample, with a division per sample; the reference.
void RenderKeySamplesPlain(const std::int8_t* waveform, const std::int8_t* envelope,
                           std::int32_t step, std::uint32_t length, std::uint8_t* out);

// Creates slots first..first+23 (length bytes, the voice format) and fills them with
// keys 0..23. False at the first refusal: earlier buffers stay, unfilled, later slots
// stay empty. Without memory for the rendering scratch all 24 slots are left empty.
bool RenderInstrument(SlotControl& slots, const std::int8_t* waveform, const std::int8_t* envelope,
                      std::int32_t factor, std::uint32_t length, int firstSlot);

// Re-renders one melodic track's 24 voices (slots of track 0..2) with its volume, and
// centres them with options.centrePans.
void RebuildTrackVoices(SlotControl& slots, const Song& song, int track,
                        const VoiceOptions& options);

// Re-renders the three instruments into slots 400..471 with their volumes and sets the
// loud and soft drum levels; with options.centrePans every voice and drum pan is centred.
// The song's tracks are the caller's: ResizeTracks brings them to musicSize.
void RebuildVoices(SlotControl& slots, const Song& song, const VoiceOptions& options);

// Soft drum copy's volume: drumVolume x 70 / 100 in wrapping 32-bit arithmetic.
std::int32_t SoftDrumVolume(std::int32_t drumVolume);
