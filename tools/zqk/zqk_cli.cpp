// Dispatches a zqk command line to its command.
#include "tools/zqk/zqk_cli.h"

#include <algorithm>

#include "tools/zqk/engine_commands.h"
#include "tools/zqk/file_commands.h"
#include "tools/zqk/link_command.h"
#include "tools/zqk/usage.h"
#include "version/program_info.h"

int RunZqk(const std::vector<std::string>& args, ToolIo& io, const DrumLookup& drums) {
    if (args.empty()) return UsageError(io, "no command given");
    const std::string& command = args[0];
    const bool helpAsked = std::find(args.begin(), args.end(), "--help") != args.end();
    if (helpAsked || command == "-h" || command == "help") {
        io.out << kUsageText;
        return kExitOk;
    }
    if (command == "--version") {
        PrintVersion(io.out, "zqk");
        return kExitOk;
    }
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (command == "new") return RunNewCommand(rest, io);
    if (command == "info") return RunInfoCommand(rest, io);
    if (command == "copy") return RunCopyCommand(rest, io);
    if (command == "samples") return RunSamplesCommand(rest, io, drums);
    if (command == "trace") return RunTraceCommand(rest, io);
    if (command == "render") return RunRenderCommand(rest, io, drums);
    if (command == "midi") return RunMidiCommand(rest, io, drums);
    if (command == "link") return RunLinkCommand(rest, io);
    return UsageError(io, "unknown command '" + command + "'");
}
