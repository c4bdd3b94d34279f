// The song of the golden screen images: every kind of picture of the roll and settings
// screens on its first page. The web editor's tests open it as a file to reach the same
// screens.
#pragma once

#include "song/song.h"

Song GoldenSong();
