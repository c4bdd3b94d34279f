// The bytes of a song file, in memory: what SaveSong writes (the header, then every
// track at exactly musicSize words, a shorter array padded with empty steps).
#pragma once

#include <cstdint>
#include <vector>

#include "song/song.h"

std::vector<std::uint8_t> SongFileBytes(const Song& song);
