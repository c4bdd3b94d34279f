// The demo songs shipped in examples/: built in code from note patterns.
#pragma once

#include <span>
#include <string_view>

#include "song/song.h"

struct DemoSong {
    std::string_view fileName;  // inside examples/
    Song (*make)();
};

// Sunrise: a calm C major loop, sine lead, round bass and a panning harp.
Song MakeSunrise();
// Chiptune March: square-wave march in G with snare rolls.
Song MakeChiptuneMarch();
// Night Drive: A minor synth loop with a pulsing saw bass and ping-pong arpeggios.
Song MakeNightDrive();

std::span<const DemoSong> DemoSongs();
