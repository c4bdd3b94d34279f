// The zqk song tool's commands, callable in-process (main only forwards to RunZqk).
#pragma once

#include <string>
#include <vector>

#include "sound/drum_kit.h"
#include "tools/zqk/tool_io.h"

// Runs one command line (without the program name); returns the exit status.
int RunZqk(const std::vector<std::string>& args, ToolIo& io, const DrumLookup& drums);
