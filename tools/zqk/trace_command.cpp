// zqk trace: the sequencer's pans and restarts, one line per step.
#include <limits>

#include "sound/sequencer.h"
#include "sound/slot_recorder.h"
#include "tools/zqk/engine_commands.h"
#include "tools/zqk/usage.h"

int RunTraceCommand(const std::vector<std::string>& args, ToolIo& io) {
    std::string problem;
    auto parsed = ParseCommandArgs(args, 2, {}, {"once"}, problem);
    if (!parsed) return UsageError(io, problem);
    const auto ticks = ParseCount(parsed->words[1], 0, std::numeric_limits<std::int32_t>::max());
    if (!ticks) return UsageError(io, "TICKS must be a whole number of steps");
    const bool loop = parsed->flags.count("once") == 0;
    Song song;
    if (!LoadSongForTool(parsed->words[0], song, io)) return kExitFailure;

    // From rewind: the first step plays step 0 (or the loop start, for a song too short).
    std::int32_t position = -1;
    SlotRecorder recorder;
    std::string line;
    for (std::uint64_t i = 0; i < *ticks; ++i) {
        const StepMove move = NextStepPosition(position, song.header, loop);
        position = move.position;
        line = std::to_string(i) + ' ' + std::to_string(position);
        if (move.ended) {
            io.out << line << " stop\n";
            break;
        }
        recorder.Clear();
        TriggerStep(song, position, recorder);
        const std::string actions = recorder.StepActions();
        if (!actions.empty()) line += ' ' + actions;
        io.out << line << '\n';
    }
    return io.out.good() ? kExitOk : kExitFailure;
}
