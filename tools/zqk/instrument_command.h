// zqk instrument: one track's sound to and from an instrument file (.zqki).
#pragma once

#include <string>
#include <vector>

#include "tools/zqk/tool_io.h"

// instrument export SONG TRACK OUT.zqki | instrument import SONG TRACK IN.zqki
int RunInstrumentCommand(const std::vector<std::string>& args, ToolIo& io);
