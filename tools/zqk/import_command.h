// zqk import: a Standard MIDI File made into a new song.
#pragma once

#include <string>
#include <vector>

#include "tools/zqk/tool_io.h"

// import IN.mid OUT.zqk [--tracks 1,2,4]
int RunImportCommand(const std::vector<std::string>& args, ToolIo& io);
