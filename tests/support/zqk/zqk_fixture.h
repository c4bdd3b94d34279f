// The zqk tool's command tests: a folder per case, songs built by name (SongBuilder),
// and the tool run in the test process with its exit status and both output streams.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "song/song_file.h"
#include "tests/support/song/test_songs.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_bytes.h"
#include "tests/support/zqk/zqk_test_run.h"

namespace zqk_tool_test {

using test_bytes::Bytes;

using RunResult = ToolRun;

using test_bytes::ReadFile;
using test_bytes::U32At;
using test_bytes::WriteFile;

inline std::uint16_t U16At(const Bytes& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

// Each case with a folder of its own; the tool runs in the test process.
class ZqkTest : public ::testing::Test {
  protected:
    RunResult Run(const std::vector<std::string>& args, bool terminal = false) {
        return Zqk(args, terminal);
    }
    std::string PathOf(const std::string& name) const { return temp_.Path(name); }
    std::string NewSong(const std::string& name = "song.zqk") {
        EXPECT_TRUE(SongBuilder().Save(PathOf(name))) << name;
        return PathOf(name);
    }

    TempFolder temp_{"zqk_test"};
    const std::filesystem::path& folder_ = temp_.Dir();
};

}  // namespace zqk_tool_test
