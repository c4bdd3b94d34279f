// The rule every stream of a song keeps (the player, renders, exports, the library): a
// song whose musicWait is 0 never steps. (The editor steps such a song once per frame.)
#pragma once

#include "song/song.h"

constexpr bool NeverSteps(const SongHeader& header) {
    return header.musicWait == 0;
}

// Why such a song makes nothing, for the messages that refuse it.
constexpr const char* kNeverStepsReason = "musicWait is 0, so the song never steps";
