// The usage text of the zqk tool and the bad-argument exit.
#include "tools/zqk/usage.h"

const char* const kUsageText =
    "usage: zqk COMMAND ARGUMENTS\n"
    "\n"
    "Commands:\n"
    "  new SONG                         write a new song with the default settings\n"
    "  info SONG                        print every header field and the file size\n"
    "  copy SONG OUT [--size N] [--lock]\n"
    "                                   copy a song; --size sets the number of steps,\n"
    "                                   --lock clears the editable bit\n"
    "  samples SONG DIR                 write every voice and drum sound as DIR/slot-NNN.wav\n"
    "  trace SONG TICKS [--once]        print the sequencer's pans and restarts step by step;\n"
    "                                   --once plays without looping and stops at the end\n"
    "  render SONG OUT.wav [--ticks N]  render N steps (default: one pass) to a 16-bit\n"
    "                                   stereo 22050 Hz WAV file\n"
    "  --help                           show this text\n"
    "  --version                        show the version\n"
    "\n"
    "Exit status: 0 done, 1 a file could not be read or written or is not a song,\n"
    "2 bad arguments.\n";

int UsageError(ToolIo& io, const std::string& problem) {
    if (!problem.empty()) io.err << "zqk: " << problem << '\n';
    io.err << kUsageText;
    return kExitUsage;
}
