// Writes the demo songs into a folder (examples/ by default), or with --check
// confirms that the songs in a folder are exactly what this program writes.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "song/song_file.h"
#include "tools/demosongs/demo_songs.h"

int main(int argc, char** argv) {
    // --check is recognized only as the first argument.
    const bool check = argc >= 2 && std::string(argv[1]) == "--check";
    const int folderArg = check ? 2 : 1;
    // At most one folder may follow. "--check dir" gives argc 3 and folderArg 2, which passes,
    // while a second folder exits with 2.
    if (argc > folderArg + 1) {
        std::fprintf(stderr, "usage: demosongs [--check] [FOLDER]\n");
        return 2;
    }
    const std::filesystem::path folder = argc > folderArg ? argv[folderArg] : "examples";
    std::error_code ignored;
    // Check mode never creates the folder, so a missing folder makes every song report as
    // different.
    if (!check) std::filesystem::create_directories(folder, ignored);
    const auto scratch =
        std::filesystem::temp_directory_path() / ("demosongs-" + std::to_string(::getpid()));
    int status = 0;
    for (const DemoSong& demo : DemoSongs()) {
        const Song song = demo.make();
        const std::filesystem::path target = folder / std::string(demo.fileName);
        if (!check) {
            if (SaveSong(song, target.string()) != 1) {
                std::fprintf(stderr, "demosongs: %s: cannot be written\n", target.c_str());
                status = 1;
            } else {
                std::printf("%s\n", target.c_str());
            }
            continue;
        }
        std::filesystem::create_directories(scratch, ignored);
        const auto fresh = scratch / std::string(demo.fileName);
        // The save result is not checked here; an empty fresh file counts as a mismatch below
        // instead.
        SaveSong(song, fresh.string());
        std::ifstream a(fresh, std::ios::binary), b(target, std::ios::binary);
        const std::vector<char> want(std::istreambuf_iterator<char>(a), {});
        const std::vector<char> have(std::istreambuf_iterator<char>(b), {});
        // A missing target reads as empty and differs too. The status is set, but the loop goes on
        // to check every song.
        if (want.empty() || want != have) {
            std::fprintf(stderr,
                         "demosongs: %s differs from what demosongs writes; run demosongs %s\n",
                         target.c_str(), folder.c_str());
            status = 1;
        }
    }
    // This runs in both modes; the error is ignored when no scratch folder was made.
    std::filesystem::remove_all(scratch, ignored);
    return status;
}
