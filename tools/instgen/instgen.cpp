// Writes the instrument library committed under share/zqk/instruments.
// Usage: instgen OUTDIR          writes every library instrument as OUTDIR/NAME.zqki
//        instgen --check DIR     exits 1 unless DIR holds exactly these files
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "song/instrument_file.h"
#include "tools/instgen/instrument_library.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    // Check mode needs exactly two arguments with "--check" first; any other count than a single
    // OUTDIR is a usage error with exit status 2.
    const bool check = argc == 3 && std::string(argv[1]) == "--check";
    if (argc != 2 && !check) {
        std::fprintf(stderr, "usage: instgen OUTDIR | instgen --check DIR\n");
        return 2;
    }
    // The last argument is OUTDIR when writing and DIR when checking.
    const fs::path dir = argv[argc - 1];
    std::set<std::string> names;
    int failures = 0;
    for (const LibraryInstrument& instrument : InstrumentLibrary()) {
        const fs::path path = dir / instrument.fileName;
        // Every library file name is kept so the directory scan after the loop can flag files the
        // library does not make.
        names.insert(std::string(instrument.fileName));
        const std::vector<std::uint8_t> bytes =
            EncodeInstrument(SoundOfLibraryInstrument(instrument));
        if (check) {
            std::ifstream in(path, std::ios::binary);
            // A missing or unreadable file gives an empty stream, so `have` is empty and is
            // counted as a difference rather than stopping the run.
            const std::vector<std::uint8_t> have{std::istreambuf_iterator<char>(in), {}};
            if (have != bytes) {
                std::fprintf(stderr, "instgen: %s differs from what instgen makes\n", path.c_str());
                ++failures;
            }
            // Check mode never writes anything.
            continue;
        }
        std::string problem;
        if (!WriteInstrumentFile(path.string(), SoundOfLibraryInstrument(instrument), problem)) {
            std::fprintf(stderr, "instgen: %s: %s\n", path.c_str(), problem.c_str());
            // Writing stops at the first failure and exits 1; files already written stay.
            return 1;
        }
    }
    if (check) {
        // Every entry in DIR, subdirectories included, whose name is not a library file name
        // counts as one more failure.
        for (const auto& entry : fs::directory_iterator(dir)) {
            if (names.count(entry.path().filename().string()) == 0) {
                std::fprintf(stderr, "instgen: %s is not one instgen makes\n",
                             entry.path().c_str());
                ++failures;
            }
        }
    }
    return failures == 0 ? 0 : 1;
}
