// Arguments the zqk tool refuses with its usage (exit status 2), and what it says.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/zqk/zqk_fixture.h"

namespace fs = std::filesystem;

namespace {

using namespace zqk_tool_test;

// Arguments the tool refuses with its usage, and what the message must say.
struct UsageCase {
    // Runs the tool with bad arguments and checks that each run exits with status 2, leaves
    // standard output empty, and prints the usage text and the expected problem to the error
    // stream. Both suites share UsageCase. The help cases run their arguments as given, while the
    // argument cases replace SONG with a new song and OUT with a path in the test folder and also
    // check that no output file appears. The problem is matched as a substring, so one fragment
    // such as "--size takes" covers several bad values. The name becomes the test's suffix.
    const char* name;
    // The arguments after the program name, the command first.
    std::vector<std::string> args;
    // A fragment the error stream must contain, not the whole message.
    const char* problem;
};

// These cases need no song, so their arguments run unchanged.
class ZqkHelpErrorTest : public ZqkTest, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(ZqkHelpErrorTest, ExitsTwoAndSaysWhy) {
    const UsageCase& c = GetParam();
    RunResult r = Run(c.args);
    EXPECT_EQ(r.status, 2);
    // UsageError writes only to the error stream, so standard output must stay empty.
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_NE(r.err.find(c.problem), std::string::npos) << r.err;
    // Every refusal carries the full usage text as well as the problem.
    EXPECT_NE(r.err.find("usage: zqk"), std::string::npos);
}

// Both "play --help" and "help play" name the unknown command; for export, each form points to
// render instead.
INSTANTIATE_TEST_SUITE_P(
    Help, ZqkHelpErrorTest,
    ::testing::Values(UsageCase{"UnknownWithHelp", {"play", "--help"}, "unknown command 'play'"},
                      UsageCase{"HelpForUnknown", {"help", "play"}, "unknown command 'play'"},
                      UsageCase{
                          "Export", {"export", "a.zqk", "a.wav"}, "use 'zqk render SONG OUT'"},
                      UsageCase{"ExportHelp", {"export", "--help"}, "'zqk help render'"},
                      UsageCase{"HelpExport", {"help", "export"}, "'zqk render SONG OUT'"}),
    [](const ::testing::TestParamInfo<UsageCase>& info) { return info.param.name; });

// The same UsageCase, but SONG and OUT are placeholders that the test fills in.
class ZqkUsageTest : public ZqkTest, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(ZqkUsageTest, ExitsTwoWithTheUsage) {
    const UsageCase& c = GetParam();
    std::vector<std::string> args;
    // One new song stands in for every SONG of the case, so a refusal comes from the arguments,
    // not the song.
    const std::string song = NewSong();
    for (const std::string& a : c.args)
        args.push_back(a == "SONG" ? song : a == "OUT" ? PathOf("out") : a);
    RunResult r = Run(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.out.empty());
    EXPECT_NE(r.err.find("usage: zqk"), std::string::npos);
    EXPECT_NE(r.err.find(c.problem), std::string::npos) << r.err;
    // The arguments are refused before anything is written.
    EXPECT_FALSE(fs::exists(PathOf("out")));
}

// Cases that show how ParseCommandArgs and ParseCount decide. "-1" is shorter than 3 characters,
// so it is a word and reaches ParseCount, which refuses the sign, as it does "+5". A value given
// with '=' (--size=big) gets the same check as one in the next argument. --lock=1 is unknown
// because flags take no value, and --loop is unknown to trace, whose only flag is --once. The
// render and midi cases check the messages of their own option rules.
INSTANTIATE_TEST_SUITE_P(
    Arguments, ZqkUsageTest,
    ::testing::Values(
        UsageCase{"Nothing", {}, "no command"},
        UsageCase{"UnknownCommand", {"play", "SONG"}, "unknown command 'play'"},
        UsageCase{"NewWithoutFile", {"new"}, "missing arguments"},
        UsageCase{"InfoTwoFiles", {"info", "SONG", "SONG"}, "too many arguments"},
        UsageCase{"InfoOption", {"info", "SONG", "--lock"}, "unknown option --lock"},
        UsageCase{"CopyOneFile", {"copy", "SONG"}, "missing arguments"},
        UsageCase{
            "CopySizeWithoutValue", {"copy", "SONG", "OUT", "--size"}, "--size needs a value"},
        UsageCase{"CopySizeZero", {"copy", "SONG", "OUT", "--size", "0"}, "--size takes"},
        UsageCase{"CopySizeWord", {"copy", "SONG", "OUT", "--size=big"}, "--size takes"},
        UsageCase{"CopySizeTooBig", {"copy", "SONG", "OUT", "--size", "1048577"}, "--size takes"},
        UsageCase{"CopyLockWithValue", {"copy", "SONG", "OUT", "--lock=1"}, "unknown option"},
        UsageCase{
            "CopyUnknownOption", {"copy", "SONG", "OUT", "--force"}, "unknown option --force"},
        UsageCase{"SamplesNoFolder", {"samples", "SONG"}, "missing arguments"},
        UsageCase{"TraceNoTicks", {"trace", "SONG"}, "missing arguments"},
        UsageCase{"TraceNegativeTicks", {"trace", "SONG", "-1"}, "TICKS must be"},
        UsageCase{"TraceWordTicks", {"trace", "SONG", "ten"}, "TICKS must be"},
        UsageCase{"TraceTicksWithSign", {"trace", "SONG", "+5"}, "TICKS must be"},
        UsageCase{"TraceBadOption", {"trace", "SONG", "5", "--loop"}, "unknown option --loop"},
        UsageCase{"RenderNoOutput", {"render", "SONG"}, "missing arguments"},
        UsageCase{"RenderZeroTicks", {"render", "SONG", "OUT", "--ticks", "0"}, "--ticks takes"},
        UsageCase{"RenderHugeTicks",
                  {"render", "SONG", "OUT", "--ticks", "99999999999"},
                  "--ticks takes"},
        UsageCase{"RenderUnknownExtension",
                  {"render", "SONG", "OUT.aiff"},
                  "use one of wav, flac, ogg, opus, mp3"},
        UsageCase{"RenderNoExtension", {"render", "SONG", "OUT"}, "use one of wav, flac"},
        UsageCase{"RenderUnknownFormat",
                  {"render", "SONG", "OUT.wav", "--format", "aiff"},
                  "--format takes one of wav, flac, ogg, opus, mp3"},
        UsageCase{"RenderLoopToMp3",
                  {"render", "SONG", "OUT.mp3", "--loop"},
                  "--loop cannot be written to mp3"},
        UsageCase{"RenderLoopFromTheFormat",
                  {"render", "SONG", "OUT.wav", "--format", "mp3", "--loop"},
                  "--loop cannot be written to mp3"},
        UsageCase{"RenderOpusRate",
                  {"render", "SONG", "OUT.opus", "--rate", "44100"},
                  "opus files take only the rates 8000, 12000, 16000, 24000, 48000 Hz"},
        UsageCase{"RenderMp3Rate",
                  {"render", "SONG", "OUT.mp3", "--rate", "96000"},
                  "mp3 files take only the rates"},
        UsageCase{"RenderRateTooLow",
                  {"render", "SONG", "OUT.wav", "--rate", "7999"},
                  "--rate takes a rate from 8000 to 192000 Hz"},
        UsageCase{"RenderRateTooHigh",
                  {"render", "SONG", "OUT.flac", "--rate", "192001"},
                  "--rate takes"},
        UsageCase{"RenderQualityOfWav",
                  {"render", "SONG", "OUT.wav", "--quality", "0.5"},
                  "--quality is for the lossy formats"},
        UsageCase{"RenderQualityTooHigh",
                  {"render", "SONG", "OUT.ogg", "--quality", "1.5"},
                  "--quality takes a value from 0 to 1"},
        UsageCase{"RenderQualityNegative",
                  {"render", "SONG", "OUT.ogg", "--quality=-0.1"},
                  "--quality takes"},
        UsageCase{"RenderFloatFlac",
                  {"render", "SONG", "OUT.flac", "--float"},
                  "--float writes WAV files only"},
        UsageCase{"RenderLoopAndLoops",
                  {"render", "SONG", "OUT.wav", "--loop", "--loops", "2"},
                  "--loop writes the intro and one loop region"},
        UsageCase{"RenderLoopsAndTicks",
                  {"render", "SONG", "OUT.wav", "--loops", "2", "--ticks", "5"},
                  "give one"},
        UsageCase{
            "RenderZeroLoops", {"render", "SONG", "OUT.wav", "--loops", "0"}, "--loops takes"},
        UsageCase{"RenderFadeWord",
                  {"render", "SONG", "OUT.wav", "--fade", "soon"},
                  "--fade takes seconds"},
        UsageCase{"MidiNoOutput", {"midi", "SONG"}, "missing arguments"},
        UsageCase{"MidiZeroLoops", {"midi", "SONG", "OUT.mid", "--loops", "0"}, "--loops takes"},
        UsageCase{"MidiNotAMidiName",
                  {"midi", "SONG", "OUT.wav"},
                  "a MIDI file's name ends in .mid or .midi"},
        UsageCase{"StemsToStandardOutput",
                  {"render", "SONG", "-", "--format", "wav", "--stems"},
                  "--stems writes files beside OUT"},
        UsageCase{"MidiUnknownOption",
                  {"midi", "SONG", "OUT.mid", "--rate", "8000"},
                  "unknown option --rate"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
