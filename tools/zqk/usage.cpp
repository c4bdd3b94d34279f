// The usage text of the zqk tool and the bad-argument exit.
#include "tools/zqk/usage.h"

#include "tools/zqk/command_help.h"

int UsageError(ToolIo& io, const std::string& problem) {
    if (!problem.empty()) io.err << "zqk: " << problem << '\n';
    io.err << OverviewText();
    return kExitUsage;
}
