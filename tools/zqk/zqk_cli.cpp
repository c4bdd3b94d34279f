// Dispatches a zqk command line to its command.
#include "tools/zqk/zqk_cli.h"

#include <algorithm>

#include "tools/zqk/command_help.h"
#include "tools/zqk/engine_commands.h"
#include "tools/zqk/file_commands.h"
#include "tools/zqk/import_command.h"
#include "tools/zqk/instrument_command.h"
#include "tools/zqk/link_command.h"
#include "tools/zqk/usage.h"
#include "version/program_info.h"

namespace {

// The hint, when CommandNameHint gives one, follows a semicolon; an empty hint leaves just the
// unknown-command text. Either way the result is a usage error.
int UnknownCommand(const std::string& command, ToolIo& io) {
    const std::string_view hint = CommandNameHint(command);
    return UsageError(
        io, "unknown command '" + command + "'" + (hint.empty() ? "" : "; " + std::string(hint)));
}

int ShowCommandHelp(const std::string& command, ToolIo& io) {
    const CommandHelp* help = FindCommandHelp(command);
    // An unknown name has no help page, so 'help play' and 'play --help' both end as an unknown
    // command.
    if (help == nullptr) return UnknownCommand(command, io);
    io.out << CommandHelpText(*help, io.translate);
    return kExitOk;
}

}  // namespace

int RunZqk(const std::vector<std::string>& args, ToolIo& io, const DrumLookup& drums) {
    if (args.empty()) return UsageError(io, "no command given");
    const std::string& command = args[0];
    // A lone 'help' and 'help --help' give the overview, the same as '--help' and '-h'.
    const bool helpAlone = command == "help" && (args.size() == 1 || args[1] == "--help");
    if (command == "--help" || command == "-h" || helpAlone) {
        io.out << OverviewText(io.translate);
        return kExitOk;
    }
    // Here args has at least two entries, because a lone 'help' was caught above.
    if (command == "help") return ShowCommandHelp(args[1], io);
    // A '--help' anywhere after the command, as in 'render SONG --help', shows that command's page
    // before any of its arguments is checked.
    if (std::find(args.begin(), args.end(), "--help") != args.end())
        return ShowCommandHelp(command, io);
    if (command == "--version") {
        PrintVersion(io.out, "zqk");
        return kExitOk;
    }
    // Each command receives its arguments without its own name.
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (command == "new") return RunNewCommand(rest, io);
    if (command == "info") return RunInfoCommand(rest, io);
    if (command == "copy") return RunCopyCommand(rest, io);
    if (command == "samples") return RunSamplesCommand(rest, io, drums);
    if (command == "trace") return RunTraceCommand(rest, io);
    if (command == "render") return RunRenderCommand(rest, io, drums);
    if (command == "midi") return RunMidiCommand(rest, io, drums);
    if (command == "instrument") return RunInstrumentCommand(rest, io);
    if (command == "import") return RunImportCommand(rest, io);
    if (command == "link") return RunLinkCommand(rest, io);
    return UnknownCommand(command, io);
}
