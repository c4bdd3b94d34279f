// The usage text of the zqk tool and the bad-argument exit.
#pragma once

#include <string>

#include "tools/zqk/tool_io.h"

// Prints "zqk: <problem>" and the usage text to the error stream; returns kExitUsage.
int UsageError(ToolIo& io, const std::string& problem);
