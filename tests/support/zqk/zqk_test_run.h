// Runs the zqk tool in-process for the tests, with the built-in drum samples, and keeps
// its exit status and both output streams.
#pragma once

#include <chrono>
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

// The drum samples the program carries.
inline DrumLookup BuiltInDrums() {
    return [](std::string_view name) { return drum_samples::Find(name); };
}

// `terminal`: as if the error stream were a terminal, which then shows a render's
// progress from its start.
inline ToolRun Zqk(const std::vector<std::string>& args, bool terminal = false) {
    std::ostringstream out, err;
    ToolIo io{out, err, terminal, std::chrono::milliseconds(0)};
    const int status = RunZqk(args, io, BuiltInDrums());
    return {status, out.str(), err.str()};
}
