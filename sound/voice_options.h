// The choices a voice rebuild and the drum kit leave to their caller; the programs
// differ in them, and each states its own.
#pragma once

struct VoiceOptions {
    // A voice rebuild centres the pan of every melodic voice and drum slot. Without it the
    // drums keep the pans that playback last gave them.
    bool centrePans = false;
    // The drum kit also puts "HAT2" into slots 486..495, so drum keys 14..23 sound.
    bool hatsOnUpperKeys = false;
};

// A song played through from its file, as the player, the exports and the library hear
// it (SongRenderer): every pan centred when the voices are built, HAT2 on the upper keys.
inline constexpr VoiceOptions kPlayedSongVoices{.centrePans = true, .hatsOnUpperKeys = true};
