// The usage text of the zqk tool and the bad-argument exit.
#include "tools/zqk/usage.h"

// Holds the help text and the function that prints it on a bad-argument exit. UsageError writes an
// optional "zqk: problem" line and then the whole text to the error stream, and returns status 2,
// so a command can end with return UsageError(io, problem). The text lists each command with its
// words and options and ends with the three exit statuses, which match kExitOk, kExitFailure and
// kExitUsage. Option lines are indented so that their descriptions start in the same column as
// those of the commands.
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
    "  render SONG OUT [options]        export the player's output as an audio file; the\n"
    "                                   format follows OUT's extension: wav, flac, ogg, opus\n"
    "                                   or mp3. Default: one pass, 16-bit 22050 Hz (opus:\n"
    "                                   48000 Hz), bit-exact with the player at 22050 Hz\n"
    "      --format F                   write format F whatever the extension\n"
    "      --rate R                     sample rate, 8000..192000 (libsamplerate's best sinc)\n"
    "      --float                      32-bit float WAV instead of 16-bit\n"
    "      --quality Q                  ogg, opus, mp3: 0 (smallest) .. 1 (best), default 0.6\n"
    "      --ticks N                    play N steps, then let the notes ring out\n"
    "      --loop                       seamless game loop: the intro and a loop region that\n"
    "                                   repeats the endless playback exactly, marked as a\n"
    "                                   WAV smpl loop or LOOPSTART/LOOPLENGTH comments\n"
    "                                   (ogg, opus, flac; not mp3)\n"
    "      --loops K                    the intro, then K passes of the loop\n"
    "      --fade S                     fade to silence over the last S seconds of the steps\n"
    "      --stems                      also write OUT-1, OUT-2, OUT-3 and OUT-drums (OUT's\n"
    "                                   name with a suffix), one per track; they add up to\n"
    "                                   the mix within 2 LSB wherever it does not clip\n"
    "  midi SONG OUT.mid [--loops K]    write a Standard MIDI File (format 1): one track per\n"
    "                                   song track, the loop markers as markers; --loops K\n"
    "                                   plays the loop K times\n"
    "  link SONG [--base URL]           print the song as a link to the web player: URL\n"
    "                                   (default http://127.0.0.1:8000/player.html, the\n"
    "                                   page ./run.sh --web serves), #s= and the song's\n"
    "                                   bytes raw-deflated in base64url\n"
    "  --help                           show this text\n"
    "  --version                        show the version\n"
    "\n"
    "Exit status: 0 done, 1 a file could not be read or written or is not a song,\n"
    "2 bad arguments.\n";

int UsageError(ToolIo& io, const std::string& problem) {
    // An empty problem prints the text alone; nothing goes to standard output, so a file or pipe
    // there gets no help text.
    if (!problem.empty()) io.err << "zqk: " << problem << '\n';
    // The text follows every problem line, which is why the tests look for both "usage: zqk" and
    // the problem.
    io.err << kUsageText;
    // Status 2 keeps argument mistakes apart from file failures, which return 1.
    return kExitUsage;
}
