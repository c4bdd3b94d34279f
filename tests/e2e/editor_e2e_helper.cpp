// Song files for the editor's end-to-end test: writes a new song, and reports what a
// saved one holds.
//   editor_e2e_helper new PATH
//   editor_e2e_helper show PATH      prints "flags=<hex> notes=<keys set in track 0>"
#include <bit>
#include <cstdio>
#include <string>

#include "song/song_file.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: editor_e2e_helper new|show PATH\n");
        return 2;
    }
    const std::string command = argv[1];
    const std::string path = argv[2];
    Song song;
    if (command == "new") {
        InitNewSong(song);
        return SaveSong(song, path) == 1 ? 0 : 1;
    }
    if (command == "show") {
        if (LoadSong(song, path) != 1) return 1;
        int notes = 0;
        for (StepWord w : song.tracks[0]) notes += std::popcount(KeyMask(w));
        std::printf("flags=%02x notes=%d\n", song.header.flags, notes);
        return 0;
    }
    return 2;
}
