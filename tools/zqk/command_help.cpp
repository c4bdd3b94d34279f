// The help texts of the zqk tool. To document a new command or option, add its entry or
// one line to `options` here; the overview and the command's page both follow.
#include "tools/zqk/command_help.h"

#include <array>
#include <sstream>

namespace {

// Each entry gives name, synopsis, summary, options and example. Table order is the order of the
// overview and of the examples test, so "new" must stay ahead of every command whose example reads
// song.zqk. Summary lines are broken with '\n'; each options line ends with one.
constexpr std::array kCommands = {
    CommandHelp{"new", "new SONG", "write a new song with the default settings", "",
                "new song.zqk"},
    CommandHelp{"info", "info SONG", "print every header field and the file size", "",
                "info song.zqk"},
    CommandHelp{"copy", "copy SONG OUT [--size N] [--lock]", "copy a song",
                "--size N  the number of steps of the copy, 1..1048576; added steps are empty\n"
                "--lock    clear the editable bit: the copy opens read-only in the editor\n",
                "copy song.zqk short.zqk --size 64"},
    CommandHelp{"samples", "samples SONG DIR",
                "write every voice and drum sound as DIR/slot-NNN.wav", "",
                "samples song.zqk sounds"},
    CommandHelp{"trace", "trace SONG TICKS [--once]",
                "print the sequencer's pans and restarts step by step",
                "--once  play without looping and stop at the end\n", "trace song.zqk 64"},
    CommandHelp{"render", "render SONG OUT [options]",
                "export the player's output as an audio file; the\n"
                "format follows OUT's extension: wav, flac, ogg, opus\n"
                "or mp3. Default: one pass, 16-bit 22050 Hz (opus:\n"
                "48000 Hz), bit-exact with the player at 22050 Hz",
                "--format F   write format F whatever the extension\n"
                "--rate R     sample rate, 8000..192000 (libsamplerate's best sinc)\n"
                "--float      32-bit float WAV instead of 16-bit\n"
                "--quality Q  ogg, opus, mp3: 0 (smallest) .. 1 (best), default 0.6\n"
                "--ticks N    play N steps, then let the notes ring out\n"
                "--loop       seamless game loop: the intro and a loop region that\n"
                "             repeats the endless playback exactly, marked as a\n"
                "             WAV smpl loop or LOOPSTART/LOOPLENGTH comments\n"
                "             (ogg, opus, flac; not mp3)\n"
                "--loops K    the intro, then K passes of the loop\n"
                "--fade S     fade to silence over the last S seconds of the steps\n"
                "--gain DB    scale the mix by DB decibels (-60..24, such as -3)\n"
                "             before it is saturated to 16 bits; a render that\n"
                "             clips says how many samples and which gain would not\n"
                "--stems      also write NAME-1, NAME-2, NAME-3 and NAME-drums\n"
                "             beside OUT (for OUT = NAME.EXT, with OUT's extension),\n"
                "             one per track; they add up to the mix within 2 LSB\n"
                "             wherever it does not clip\n",
                "render song.zqk song.ogg --loop --rate 44100"},
    CommandHelp{"midi", "midi SONG OUT.mid [--loops K]",
                "write a Standard MIDI File (format 1): one track per\n"
                "song track, the loop markers as markers",
                "--loops K  play the loop K times\n"
                "OUT ends in .mid or .midi, or is - (standard output)\n",
                "midi song.zqk song.mid --loops 2"},
    CommandHelp{"instrument", "instrument export|import SONG TRACK FILE.zqki",
                "export: write track 1, 2 or 3's instrument (waveform,\n"
                "envelope, volume, length, octave, icon) to a file;\n"
                "import: give the track the instrument of a file\n"
                "(refused for a locked song)",
                "", "instrument export song.zqk 1 lead.zqki"},
    CommandHelp{"import", "import IN.mid OUT.zqk [--tracks 1,2,4]",
                "make a Standard MIDI File into a new song: the\n"
                "three busiest channels (or those named) on Tracks\n"
                "I-III, channel 10 on Track P; prints what was\n"
                "dropped. OUT is never overwritten",
                "--tracks A,B,C  the channels for Track I, II and III\n",
                "import song.mid imported.zqk"},
    CommandHelp{"link", "link SONG [--base URL]",
                "print the song as a link to the web player: URL\n"
                "(default http://127.0.0.1:8000/player.html, the\n"
                "page ./run.sh --web serves), #s= and the song's\n"
                "bytes raw-deflated in base64url",
                "--base URL  the player page the link opens\n", "link song.zqk"},
};

// Example: "  render SONG OUT [options]" is 27 characters, so its summary begins after 8 blanks; "
// copy SONG OUT [--size N] [--lock]" is 35, too long, so its summary starts on the next line.
constexpr int kOverviewColumn = 35;  // where the summaries start in the overview

// Writes each line of `text` after `indent` blanks.
void WriteIndented(std::ostream& out, std::string_view text, int indent) {
    // An empty text writes nothing. A trailing '\n' leaves an empty rest that ends the loop, so no
    // extra blank line is written; two '\n' in a row write an indented empty line.
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        out << std::string(static_cast<std::size_t>(indent), ' ') << line << '\n';
        // The last line had no newline, so there is nothing left to strip.
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
}

// Without a language the English is returned as written; with one, every text that passes through
// here is translated, headings and option blocks included.
std::string Text(HelpLanguage language, std::string_view english) {
    return language == nullptr ? std::string(english) : language(english);
}

}  // namespace

std::span<const CommandHelp> CommandHelps() {
    return kCommands;
}

// Exact, case-sensitive match by linear search; an unknown name gives nullptr.
const CommandHelp* FindCommandHelp(std::string_view name) {
    for (const CommandHelp& command : kCommands)
        if (name == command.name) return &command;
    return nullptr;
}

std::string OverviewText(HelpLanguage language) {
    std::ostringstream out;
    out << Text(language,
                "usage: zqk COMMAND ARGUMENTS\n"
                "       zqk help COMMAND     (or zqk COMMAND --help) for a command's page\n"
                "\nCommands:\n");
    for (const CommandHelp& command : kCommands) {
        // The synopsis is never translated, so command lines show as they are typed; only the
        // summary and options go through the language.
        const std::string head = std::string("  ") + command.synopsis;
        const std::string summaryText = Text(language, command.summary);
        std::string_view summary = summaryText;
        // The +1 keeps at least one blank between synopsis and summary; a synopsis that would
        // reach the column gets a line of its own.
        if (head.size() + 1 < static_cast<std::size_t>(kOverviewColumn)) {
            const std::size_t end = summary.find('\n');
            out << head << std::string(kOverviewColumn - head.size(), ' ') << summary.substr(0, end)
                << '\n';
            // The summary's remaining lines, or all of it when the synopsis stood alone, are
            // written below at the summary column.
            summary = end == std::string_view::npos ? "" : summary.substr(end + 1);
        } else {
            out << head << '\n';
        }
        WriteIndented(out, summary, kOverviewColumn);
        // Options sit at a smaller indent than summaries, under the command rather than under its
        // summary.
        WriteIndented(out, Text(language, command.options), 6);
    }
    // These lines are padded by hand rather than through kOverviewColumn, so changing that
    // constant does not move them.
    out << Text(language,
                "  --help                           show this text\n"
                "  --version                        show the version\n"
                "\n"
                "A SONG of - is read from standard input (a pipe is read to its end). An OUT of -\n"
                "for render (with --format) and midi is standard output; they also write into a\n"
                "pipe or /dev/null. Only regular files are ever replaced, whole or not at all.\n"
                "\n"
                "Exit status: 0 done, 1 a file could not be read or written or is not a song,\n"
                "2 bad arguments or a MIDI file that cannot be imported.\n");
    return out.str();
}

std::string CommandHelpText(const CommandHelp& command, HelpLanguage language) {
    std::ostringstream out;
    // Only the "usage: zqk " prefix is translated; the synopsis follows as typed, which the tests
    // match at the start of the page.
    out << Text(language, "usage: zqk ") << command.synopsis << "\n\n";
    WriteIndented(out, Text(language, command.summary), 0);
    // An empty options string leaves out the Options heading altogether, as for "new".
    if (*command.options != '\0') {
        out << '\n' << Text(language, "Options:") << '\n';
        WriteIndented(out, Text(language, command.options), 2);
    }
    // The example is appended untranslated, so it stays a command line that can be typed.
    out << '\n' << Text(language, "Example:") << "\n  zqk " << command.example << '\n';
    return out.str();
}

// The returned views refer to string literals, so they remain valid after the call; any name not
// listed gets "".
std::string_view CommandNameHint(std::string_view name) {
    if (name == "export" || name == "wav" || name == "convert")
        return "to export audio, use 'zqk render SONG OUT' (see 'zqk help render')";
    return "";
}
