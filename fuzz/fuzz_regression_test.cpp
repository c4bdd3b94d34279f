// Replays every seed input and every input that once made a fuzz target fail through
// the same target bodies, so that a fixed fault stays fixed in the ordinary test run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/fuzz_targets.h"

namespace {

namespace fs = std::filesystem;

// Pairs a target body with the folder name its inputs are kept under, which is also the test name
// suffix.
struct Target {
    const char* name;
    void (*body)(std::span<const std::uint8_t>);
};

constexpr Target kTargets[] = {
    {"song", FuzzSongFile},
    {"picture", FuzzPicture},
    {"drum", FuzzDrumImage},
    {"editor", FuzzEditorInput},
    {"library", FuzzLibrary},
    {"midi", FuzzMidiFile},
    {"instrument", FuzzInstrumentFile},
};

// Lists the regular files directly inside folder, skipping names that start with a dot, or nothing
// when the folder does not exist.
std::vector<fs::path> Inputs(const std::string& folder) {
    std::vector<fs::path> files;
    if (!fs::is_directory(folder)) return files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().filename().string().front() != '.') {
            files.push_back(entry.path());
        }
    }
    // Sorted so every run feeds inputs in one order; bodies such as the drum and editor targets
    // keep static state from one input to the next.
    std::sort(files.begin(), files.end());
    return files;
}

// Reads the whole file as raw bytes; binary mode keeps line endings untranslated.
std::vector<std::uint8_t> Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FuzzInputs : public ::testing::TestWithParam<Target> {};

TEST_P(FuzzInputs, SeedsRunClean) {
    const auto files = Inputs(std::string(ZQK_FUZZ_INPUTS) + "/corpus/" + GetParam().name);
    // A target without seeds fails here rather than passing with nothing run.
    ASSERT_FALSE(files.empty()) << "no seed inputs for " << GetParam().name;
    for (const auto& file : files) {
        SCOPED_TRACE(file.string());
        GetParam().body(Read(file));  // aborts on a wrong result
    }
}

// Unlike the seeds, an absent or empty regressions folder passes.
TEST_P(FuzzInputs, FormerFindingsRunClean) {
    for (const auto& file :
         Inputs(std::string(ZQK_FUZZ_INPUTS) + "/regressions/" + GetParam().name)) {
        SCOPED_TRACE(file.string());
        GetParam().body(Read(file));
    }
}

// Each target runs as its own case, e.g. Targets/FuzzInputs.SeedsRunClean/drum.
INSTANTIATE_TEST_SUITE_P(Targets, FuzzInputs, ::testing::ValuesIn(kTargets),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
