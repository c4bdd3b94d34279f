// Runs the zqk tool in-process for the tests, with the built-in drum samples, and keeps
// its exit status and both output streams.
#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "drum_samples.h"
#include "tools/zqk/zqk_cli.h"

struct ToolRun {
    int status;
    std::string out, err;
};

inline ToolRun Zqk(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    ToolIo io{out, err};
    const int status =
        RunZqk(args, io, [](std::string_view name) { return drum_samples::Find(name); });
    return {status, out.str(), err.str()};
}
