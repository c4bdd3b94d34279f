// Song files for the editor's end-to-end test: writes a new song, and reports what a
// saved one holds.
//   editor_e2e_helper new PATH
//   editor_e2e_helper show PATH      prints "flags=<hex> notes=<keys set in track 0>"
//   editor_e2e_helper notes OUT BASE STEP:KEY...   writes BASE with those notes of track 0
//                                    toggled, as the editor saves it
#include <bit>
#include <cstdio>
#include <string>

#include "song/song_file.h"

int main(int argc, char** argv) {
    if (argc >= 4 && std::string(argv[1]) == "notes") {
        Song song;
        if (LoadSong(song, argv[3]) != 1) return 1;
        for (int i = 4; i < argc; ++i) {
            unsigned step = 0, key = 0;
            if (std::sscanf(argv[i], "%u:%u", &step, &key) != 2 || step >= song.tracks[0].size() ||
                key > 23)
                return 2;
            song.tracks[0][step] ^= StepWord{1} << key;
        }
        return SaveSong(song, argv[2]) == 1 ? 0 : 1;
    }
    if (argc != 3) {
        std::fprintf(stderr,
                     "usage: editor_e2e_helper new|show PATH | notes OUT BASE STEP:KEY...\n");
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
