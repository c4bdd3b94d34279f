// zqk commands that work on song files alone: new, info, copy.
#pragma once

#include <string>
#include <vector>

#include "tools/zqk/tool_io.h"

// new SONG: writes a new song with the default settings; an existing file is kept.
int RunNewCommand(const std::vector<std::string>& args, ToolIo& io);
// info SONG: every header field as "name: value", then "fileSize: <actual> of <promised>".
int RunInfoCommand(const std::vector<std::string>& args, ToolIo& io);
// copy SONG OUT [--size N] [--lock]: load, optionally resize and lock, save.
int RunCopyCommand(const std::vector<std::string>& args, ToolIo& io);

// Largest --size accepted: what a song file may hold and still load.
constexpr std::uint64_t kMaxCopySize = kMaxLoadableMusicSize;
