// The zqk tool's commands, their exact output, their files and their errors.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "drum_samples.h"
#include "song/song_file.h"
#include "sound/offline_render.h"
#include "sound/player_engine.h"
#include "sound/sequencer.h"
#include "tests/support/test_bytes.h"
#include "tests/support/unprivileged_child.h"
#include "tools/zqk/command_help.h"
#include "tools/zqk/engine_commands.h"
#include "tools/zqk/zqk_cli.h"

namespace fs = std::filesystem;

namespace {

using test_bytes::Bytes;


// What one in-process run of RunZqk produced: its exit status and everything written to standard
// output and standard error.
struct RunResult {
    int status;
    std::string out;
    std::string err;
};

using test_bytes::ReadFile;
using test_bytes::U32At;
using test_bytes::WriteFile;

// Reads a little-endian 16-bit value at byte offset at; the caller keeps at + 1 inside b.
std::uint16_t U16At(const Bytes& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

// Answers drum names from the drum images built into the tests, as the program's own kit does.
DrumLookup Drums() {
    return [](std::string_view name) { return drum_samples::Find(name); };
}

// A small song built by name: header fields and a few steps.
struct SongBuilder {
    Song song;
    // Every builder starts from the default new song, so a test changes only the fields it names.
    SongBuilder() { InitNewSong(song); }
    // Sets loopEnd to the same step count and resizes the tracks, so Step may then address any
    // step below steps.
    SongBuilder& Size(std::uint32_t steps) {
        song.header.musicSize = steps;
        song.header.loopEnd = steps;
        ResizeTracks(song);
        return *this;
    }
    // Stores the markers as given, without checks, so tests can build loops that lie outside the
    // song.
    SongBuilder& Loop(std::uint32_t start, std::uint32_t end) {
        song.header.loopStart = start;
        song.header.loopEnd = end;
        return *this;
    }
    SongBuilder& Wait(std::uint32_t ms) {
        song.header.musicWait = ms;
        return *this;
    }
    // The pan code lands in the top byte of the step word: keys 0x2 with pan 5 become 0x05000002,
    // as CopyResizesAndLocks reads back.
    SongBuilder& Step(int track, std::uint32_t step, std::uint32_t keys, PanCode pan = 0) {
        song.tracks[track][step] = WithPan(keys, pan);
        return *this;
    }
    // ASSERT_EQ inside a void member returns only from Save; the calling test goes on and fails on
    // the recorded failure.
    void Save(const fs::path& path) const { ASSERT_EQ(SaveSong(song, path.string()), 1); }
};

class ZqkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Each test gets its own folder, named from the process id and the test name, so parallel
        // runs do not share files. Any leftover from an earlier run is removed first.
        folder_ = fs::temp_directory_path() /
                  ("zqk_test_" + std::to_string(getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Runs the tool in-process with string streams in place of the console. terminal selects what
    // a terminal would be shown, such as render progress.
    RunResult Run(std::vector<std::string> args, bool terminal = false) {
        std::ostringstream out, err;
        ToolIo io{out, err, terminal, std::chrono::milliseconds(0)};
        const int status = RunZqk(args, io, Drums());
        return {status, out.str(), err.str()};
    }
    std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }
    // Writes the default song into the test folder and returns its full path.
    std::string NewSong(const std::string& name = "song.zqk") {
        SongBuilder().Save(PathOf(name));
        return PathOf(name);
    }

    fs::path folder_;
};

// ---- help and bad arguments ----

TEST_F(ZqkTest, HelpListsEveryCommand) {
    // 'help', 'help --help' and '-h' must print exactly what '--help' prints.
    for (const std::vector<std::string>& asked : {std::vector<std::string>{"help"}, {"help", "--help"}, {"-h"}})
        EXPECT_EQ(Run(asked).out, Run({"--help"}).out);
    RunResult r = Run({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.err.empty());
    // Each command's synopsis and the main options must appear somewhere in the overview.
    for (const char* word :
         {"new SONG", "info SONG", "copy SONG OUT [--size N] [--lock]", "samples SONG DIR",
          "trace SONG TICKS [--once]", "render SONG OUT [options]", "--loop", "--stems",
          "midi SONG OUT.mid [--loops K]", "--help", "--version"}) {
        EXPECT_NE(r.out.find(word), std::string::npos) << word;
    }
}

// Both ways of asking give the command's own page: usage, options and an example.
TEST_F(ZqkTest, CommandHelpShowsUsageOptionsAndExample) {
    // For every command in the help table, each of three ways of asking must give the same page,
    // including a '--help' that comes after other arguments.
    for (const CommandHelp& command : CommandHelps()) {
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{command.name, "--help"},
              std::vector<std::string>{"help", command.name},
              std::vector<std::string>{command.name, "SONG", "--help"}}) {
            RunResult r = Run(args);
            EXPECT_EQ(r.status, 0) << command.name;
            EXPECT_TRUE(r.err.empty()) << r.err;
            // rfind with position 0 only matches at the start, so the page must begin with its
            // usage line.
            EXPECT_EQ(r.out.rfind(std::string("usage: zqk ") + command.synopsis + "\n", 0), 0u)
                << r.out;
            EXPECT_NE(r.out.find(std::string("Example:\n  zqk ") + command.name + " "),
                      std::string::npos)
                << r.out;
            // The overview's 'Commands:' heading must not appear, which rules out a fallback to
            // the overview.
            EXPECT_EQ(r.out.find("Commands:"), std::string::npos) << "not the overview";
        }
    }
    RunResult render = Run({"help", "render"});
    for (const char* option : {"--format F", "--rate R", "--loop ", "--loops K", "--stems"})
        EXPECT_NE(render.out.find(option), std::string::npos) << option;
    EXPECT_NE(render.out.find("NAME-drums"), std::string::npos);
    // A command without options prints no 'Options:' heading at all.
    EXPECT_EQ(Run({"help", "new"}).out.find("Options:"), std::string::npos);
}

// Every command's example is a command line the tool accepts (in table order: "new" first
// writes the song the others read).
TEST_F(ZqkTest, CommandHelpExamplesRun) {
    for (const CommandHelp& command : CommandHelps()) {
        std::vector<std::string> args;
        std::istringstream words(command.example);
        // Words with a dot, and the word 'sounds', are file or folder names, so they are moved
        // into the test folder; all other words pass unchanged.
        for (std::string word; words >> word;)
            args.push_back(word.find('.') != std::string::npos || word == "sounds"
                               ? (folder_ / word).string()
                               : word);
        ASSERT_FALSE(args.empty());
        EXPECT_EQ(args[0], command.name);
        // This depends on table order: 'new' runs first and creates the song the later examples
        // read.
        RunResult r = Run(args);
        EXPECT_EQ(r.status, 0) << command.example << ": " << r.err;
    }
}

// Arguments the tool refuses with its usage, and what the message must say.
struct UsageCase {
    // name becomes the test's name, and problem is a piece of text that standard error must
    // contain.
    const char* name;
    std::vector<std::string> args;
    const char* problem;
};

// Its cases pass args unchanged: no song file is made and no placeholders are replaced.
class ZqkHelpErrorTest : public ZqkTest, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(ZqkHelpErrorTest, ExitsTwoAndSaysWhy) {
    const UsageCase& c = GetParam();
    RunResult r = Run(c.args);
    // Usage errors exit 2, write nothing to standard output, and print the usage line after the
    // reason.
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_NE(r.err.find(c.problem), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("usage: zqk"), std::string::npos);
}

// The last argument turns each case's name into its test name, so a failure names the case.
INSTANTIATE_TEST_SUITE_P(
    Help, ZqkHelpErrorTest,
    ::testing::Values(
        UsageCase{"UnknownWithHelp", {"play", "--help"}, "unknown command 'play'"},
        UsageCase{"HelpForUnknown", {"help", "play"}, "unknown command 'play'"},
        UsageCase{"Export", {"export", "a.zqk", "a.wav"}, "use 'zqk render SONG OUT'"},
        UsageCase{"ExportHelp", {"export", "--help"}, "'zqk help render'"},
        UsageCase{"HelpExport", {"help", "export"}, "'zqk render SONG OUT'"}),
    [](const ::testing::TestParamInfo<UsageCase>& info) { return info.param.name; });

class ZqkUsageTest : public ZqkTest, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(ZqkUsageTest, ExitsTwoWithTheUsage) {
    const UsageCase& c = GetParam();
    std::vector<std::string> args;
    const std::string song = NewSong();
    // SONG becomes a real new song and OUT a path in the test folder, so only the argument under
    // test can be wrong.
    for (const std::string& a : c.args)
        args.push_back(a == "SONG" ? song : a == "OUT" ? PathOf("out") : a);
    RunResult r = Run(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.out.empty());
    EXPECT_NE(r.err.find("usage: zqk"), std::string::npos);
    EXPECT_NE(r.err.find(c.problem), std::string::npos) << r.err;
    // A refused command line must not create its output.
    EXPECT_FALSE(fs::exists(PathOf("out")));
}

// Boundary cases sit one past each limit: size 1048577 against a maximum of 1048576, rate 7999 and
// 192001 around 8000 to 192000, and quality 1.5 and -0.1 outside 0 to 1.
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
        UsageCase{"RenderUnknownExtension", {"render", "SONG", "OUT.aiff"},
                  "use one of wav, flac, ogg, opus, mp3"},
        UsageCase{"RenderNoExtension", {"render", "SONG", "OUT"}, "use one of wav, flac"},
        UsageCase{"RenderUnknownFormat", {"render", "SONG", "OUT.wav", "--format", "aiff"},
                  "--format takes one of wav, flac, ogg, opus, mp3"},
        UsageCase{"RenderLoopToMp3", {"render", "SONG", "OUT.mp3", "--loop"},
                  "--loop cannot be written to mp3"},
        UsageCase{"RenderLoopFromTheFormat", {"render", "SONG", "OUT.wav", "--format", "mp3", "--loop"},
                  "--loop cannot be written to mp3"},
        UsageCase{"RenderOpusRate", {"render", "SONG", "OUT.opus", "--rate", "44100"},
                  "opus files take only the rates 8000, 12000, 16000, 24000, 48000 Hz"},
        UsageCase{"RenderMp3Rate", {"render", "SONG", "OUT.mp3", "--rate", "96000"},
                  "mp3 files take only the rates"},
        UsageCase{"RenderRateTooLow", {"render", "SONG", "OUT.wav", "--rate", "7999"},
                  "--rate takes a rate from 8000 to 192000 Hz"},
        UsageCase{"RenderRateTooHigh", {"render", "SONG", "OUT.flac", "--rate", "192001"},
                  "--rate takes"},
        UsageCase{"RenderQualityOfWav", {"render", "SONG", "OUT.wav", "--quality", "0.5"},
                  "--quality is for the lossy formats"},
        UsageCase{"RenderQualityTooHigh", {"render", "SONG", "OUT.ogg", "--quality", "1.5"},
                  "--quality takes a value from 0 to 1"},
        UsageCase{"RenderQualityNegative", {"render", "SONG", "OUT.ogg", "--quality=-0.1"},
                  "--quality takes"},
        UsageCase{"RenderFloatFlac", {"render", "SONG", "OUT.flac", "--float"},
                  "--float writes WAV files only"},
        UsageCase{"RenderLoopAndLoops", {"render", "SONG", "OUT.wav", "--loop", "--loops", "2"},
                  "--loop writes the intro and one loop region"},
        UsageCase{"RenderLoopsAndTicks", {"render", "SONG", "OUT.wav", "--loops", "2", "--ticks", "5"},
                  "give one"},
        UsageCase{"RenderZeroLoops", {"render", "SONG", "OUT.wav", "--loops", "0"}, "--loops takes"},
        UsageCase{"RenderFadeWord", {"render", "SONG", "OUT.wav", "--fade", "soon"},
                  "--fade takes seconds"},
        UsageCase{"MidiNoOutput", {"midi", "SONG"}, "missing arguments"},
        UsageCase{"MidiZeroLoops", {"midi", "SONG", "OUT.mid", "--loops", "0"}, "--loops takes"},
        UsageCase{"MidiNotAMidiName", {"midi", "SONG", "OUT.wav"}, "a MIDI file's name ends in .mid or .midi"},
        UsageCase{"StemsToStandardOutput", {"render", "SONG", "-", "--format", "wav", "--stems"},
                  "--stems writes files beside OUT"},
        UsageCase{"MidiUnknownOption", {"midi", "SONG", "OUT.mid", "--rate", "8000"},
                  "unknown option --rate"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- file errors ----

struct FileErrorCase {
    const char* name;
    std::vector<std::string> args;  // BAD stands for the file under test
};

class ZqkFileErrorTest : public ZqkTest, public ::testing::WithParamInterface<FileErrorCase> {
  protected:
    // Replaces BAD with the file under test and OUT or OUT.mid with paths in the test folder, so
    // every command meets the same bad input.
    RunResult RunWith(const std::string& bad) {
        std::vector<std::string> args;
        for (const std::string& a : GetParam().args) {
            args.push_back(a == "BAD" ? bad : a == "OUT" ? PathOf("out") : a == "OUT.mid" ? PathOf("out.mid") : a);
        }
        return Run(args);
    }
};

TEST_P(ZqkFileErrorTest, MissingFileExitsOneNamingIt) {
    const std::string bad = PathOf("missing.zqk");
    RunResult r = RunWith(bad);
    // A file that cannot be read exits 1 and names its path. It is not reported as a wrong file
    // type or as a usage error, and no output is left behind.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("zqk: " + bad + ": "), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("not a zqk song file"), std::string::npos);
    EXPECT_EQ(r.err.find("usage"), std::string::npos);
    EXPECT_FALSE(fs::exists(PathOf("out")));
    EXPECT_FALSE(fs::exists(PathOf("out.mid")));
}

TEST_P(ZqkFileErrorTest, NonSongExitsOneWithTheInvalidFileText) {
    const std::string bad = PathOf("picture.bmp");
    // Eight bytes that start like a bitmap are readable but are not a song, so the whole error
    // must be this exact line.
    WriteFile(bad, Bytes{'B', 'M', 1, 2, 3, 4, 5, 6});
    RunResult r = RunWith(bad);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "zqk: " + bad + ": not a zqk song file\n");
    EXPECT_TRUE(r.out.empty());
    EXPECT_FALSE(fs::exists(PathOf("out")));
}

TEST_P(ZqkFileErrorTest, HugeMusicSizeExitsOneWithoutLoading) {
    const std::string bad = PathOf("huge.zqk");
    Bytes b = ReadFile(NewSong());
    // Bytes 20 to 23 hold musicSize in little-endian order. The new song's 256 already has byte 21
    // at 1.
    b[20] = 0x01;  // musicSize 0x10000101 = 268435713
    b[23] = 0x10;
    WriteFile(bad, b);
    RunResult r = RunWith(bad);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("zqk: " + bad + ": "), std::string::npos);
    // The message must give both the size that was read and the limit of 1048576 steps.
    EXPECT_NE(r.err.find("268435713"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("1048576"), std::string::npos) << r.err;
}

// One case for each command that reads a song, so every reader shares the same file error
// handling.
INSTANTIATE_TEST_SUITE_P(Commands, ZqkFileErrorTest,
                         ::testing::Values(FileErrorCase{"Info", {"info", "BAD"}},
                                           FileErrorCase{"Copy", {"copy", "BAD", "OUT"}},
                                           FileErrorCase{"Samples", {"samples", "BAD", "OUT"}},
                                           FileErrorCase{"Trace", {"trace", "BAD", "4"}},
                                           FileErrorCase{"Render", {"render", "BAD", "OUT", "--format", "wav"}},
                                           FileErrorCase{"RenderLoop", {"render", "BAD", "OUT", "--format", "ogg", "--loop"}},
                                           FileErrorCase{"Midi", {"midi", "BAD", "OUT.mid"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ZqkTest, AFolderIsAFileThatCannotBeRead) {
    // Opening a folder as a song fails with 'cannot open', exit 1.
    RunResult r = Run({"info", folder_.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("zqk: " + folder_.string() + ": cannot open"), std::string::npos) << r.err;
}

// ---- new ----

TEST_F(ZqkTest, NewWritesTheDefaultSong) {
    RunResult r = Run({"new", PathOf("fresh.zqk")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out.empty());
    Song expected;
    InitNewSong(expected);
    ASSERT_EQ(SaveSong(expected, PathOf("expected.zqk")), 1);
    Bytes b = ReadFile(PathOf("fresh.zqk"));
    // 5144 bytes is the 1048-byte header plus 256 steps of 16 bytes each (four tracks of four
    // bytes).
    EXPECT_EQ(b.size(), 5144u);
    EXPECT_EQ(b, ReadFile(PathOf("expected.zqk")));
}

TEST_F(ZqkTest, NewKeepsAnExistingFile) {
    WriteFile(PathOf("mine.zqk"), Bytes{1, 2, 3});
    // new never overwrites: it exits 1 and leaves the existing bytes as they were.
    RunResult r = Run({"new", PathOf("mine.zqk")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(PathOf("mine.zqk") + ": already exists"), std::string::npos);
    EXPECT_EQ(ReadFile(PathOf("mine.zqk")), (Bytes{1, 2, 3}));
}

TEST_F(ZqkTest, NewIntoAMissingFolderFails) {
    RunResult r = Run({"new", PathOf("no/such.zqk")});
    EXPECT_EQ(r.status, 1);
    // A path inside a folder that does not exist is reported as 'cannot be written'.
    EXPECT_NE(r.err.find(PathOf("no/such.zqk") + ": cannot be written"), std::string::npos);
}

// ---- info ----

TEST_F(ZqkTest, InfoOfANewSong) {
    RunResult r = Run({"info", NewSong()});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.err.empty());
    // The exact text of info for the default song. fileSize compares the bytes present with the
    // size that the header implies.
    EXPECT_EQ(r.out,
              "magic: ZQK\n"
              "flags: 0x80\n"
              "editable: yes\n"
              "headerSize: 1048\n"
              "musicWait: 150\n"
              "loopStart: 0\n"
              "loopEnd: 256\n"
              "musicSize: 256\n"
              "drumVolume: 250\n"
              "track0.octave: 3\n"
              "track0.icon: 0\n"
              "track0.length: 11000\n"
              "track0.volume: 250\n"
              "track1.octave: 2\n"
              "track1.icon: 1\n"
              "track1.length: 11000\n"
              "track1.volume: 250\n"
              "track2.octave: 1\n"
              "track2.icon: 2\n"
              "track2.length: 11000\n"
              "track2.volume: 250\n"
              "fileSize: 5144 of 5144\n");
}

TEST_F(ZqkTest, InfoShowsEveryChangedFieldAndAShortFile) {
    SongBuilder b;
    b.Size(16).Loop(3, 40).Wait(77);
    SongHeader& h = b.song.header;
    // flags 0x05 lacks the 0x80 bit that a new song has, and info reports such a song as not
    // editable.
    h.flags = 0x05;
    h.headerSize = 7;
    h.drumVolume = -3;
    h.instruments[1].octave = 200;
    h.instruments[1].icon = 99;
    h.instruments[1].length = -20;
    h.instruments[2].volume = 301;
    b.Save(PathOf("odd.zqk"));
    Bytes bytes = ReadFile(PathOf("odd.zqk"));
    // Truncating to 1100 bytes leaves the song shorter than the 1048 + 16 × 16 = 1304 bytes its
    // header implies; info still prints every field.
    bytes.resize(1100);
    WriteFile(PathOf("odd.zqk"), bytes);

    RunResult r = Run({"info", PathOf("odd.zqk")});
    EXPECT_EQ(r.status, 0);
    for (const char* line :
         {"flags: 0x05\n", "editable: no\n", "headerSize: 7\n", "musicWait: 77\n", "loopStart: 3\n",
          "loopEnd: 40\n", "musicSize: 16\n", "drumVolume: -3\n", "track1.octave: 200\n",
          "track1.icon: 99\n", "track1.length: -20\n", "track2.volume: 301\n"}) {
        EXPECT_NE(r.out.find(line), std::string::npos) << line << r.out;
    }
    EXPECT_NE(r.out.find("\nfileSize: 1100 of 1304\n"), std::string::npos) << r.out;
}

// ---- copy ----

TEST_F(ZqkTest, CopyWithoutOptionsIsByteForByte) {
    SongBuilder b;
    b.Size(40).Step(0, 3, 0x00800001, 7).Step(3, 39, 0x3);
    b.song.header.flags = 0xFF;
    // Reserved words and bytes, along with flags 0xFF, must survive an option-free copy unchanged.
    b.song.header.instruments[0].reservedWord2 = 0x12345678;
    b.song.header.instruments[2].reservedByte1 = 9;
    b.Save(PathOf("in.zqk"));
    RunResult r = Run({"copy", PathOf("in.zqk"), PathOf("out.zqk")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out.empty());
    EXPECT_EQ(ReadFile(PathOf("out.zqk")), ReadFile(PathOf("in.zqk")));
}

TEST_F(ZqkTest, CopyResizesAndLocks) {
    SongBuilder b;
    b.Step(0, 0, 1).Step(1, 255, 0x2, 5).Step(3, 100, 0x10);
    b.Save(PathOf("in.zqk"));

    // Growing to 300 steps makes the file 1048 + 16 × 300 bytes. The old steps keep their values
    // and the new steps are zero.
    ASSERT_EQ(Run({"copy", PathOf("in.zqk"), PathOf("grown.zqk"), "--size", "300"}).status, 0);
    Song grown;
    ASSERT_EQ(LoadSong(grown, PathOf("grown.zqk")), 1);
    EXPECT_EQ(fs::file_size(PathOf("grown.zqk")), 1048u + 16 * 300);
    EXPECT_EQ(grown.header.musicSize, 300u);
    // Only musicSize changes; loopEnd stays at 256 even though the song is now longer.
    EXPECT_EQ(grown.header.loopEnd, 256u);  // loop markers stay where they were
    EXPECT_EQ(grown.tracks[1][255], 0x05000002u);
    EXPECT_EQ(grown.tracks[1][299], 0u);
    EXPECT_TRUE(grown.Editable());

    // Options may come before the paths, and '--size=16' works the same as '--size 16'.
    ASSERT_EQ(Run({"copy", "--lock", PathOf("in.zqk"), PathOf("small.zqk"), "--size=16"}).status,
              0);
    Bytes small = ReadFile(PathOf("small.zqk"));
    Bytes in = ReadFile(PathOf("in.zqk"));
    ASSERT_EQ(small.size(), 1304u);
    // Byte 3 holds the flags. Locking the default song's 0x80 leaves 0x00.
    EXPECT_EQ(small[3], 0x00);
    EXPECT_EQ(U32At(small, 20), 16u);
    // Tracks are stored one after another: with 16 steps, track 1 starts 16 × 4 = 64 bytes after
    // track 0.
    EXPECT_EQ(U32At(small, 1048), 1u);       // track 0 step 0
    EXPECT_EQ(U32At(small, 1048 + 64), 0u);  // track 1 step 0
    // Everything else of the header is unchanged.
    for (std::size_t i = 24; i < 1048; ++i) ASSERT_EQ(small[i], in[i]) << i;
}

TEST_F(ZqkTest, CopyLockKeepsTheReservedFlagBits) {
    SongBuilder b;
    b.song.header.flags = 0xC3;
    b.Save(PathOf("in.zqk"));
    ASSERT_EQ(Run({"copy", PathOf("in.zqk"), PathOf("out.zqk"), "--lock"}).status, 0);
    // 0xC3 becomes 0x43: locking clears only the 0x80 bit and keeps the other bits.
    EXPECT_EQ(ReadFile(PathOf("out.zqk"))[3], 0x43);
}

TEST_F(ZqkTest, CopyOntoItselfAndIntoAMissingFolder) {
    const std::string song = NewSong();
    // Copying a song onto itself works, and the lock is applied to the same file.
    EXPECT_EQ(Run({"copy", song, song, "--lock"}).status, 0);
    EXPECT_EQ(ReadFile(song)[3], 0x00);
    RunResult r = Run({"copy", song, PathOf("gone/out.zqk")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(PathOf("gone/out.zqk") + ": cannot be written"), std::string::npos);
}

// An ordinary user's read-only song is not replaced, by copy or by render.
TEST_F(ZqkTest, OutputsTheUserMayNotWriteAreRefusedByName) {
    fs::path folder = folder_ / "mine";
    fs::create_directory(folder);
    const std::string song = NewSong();
    // The song stays readable by everyone, so the child process can still read it.
    fs::permissions(song, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    for (const char* name : {"kept.zqk", "kept.wav"}) {
        WriteFile(folder / name, Bytes(100, 0x5A));
        fs::permissions(folder / name, fs::perms::owner_read);
        // Under root, the outputs are handed to the ordinary user. That user owns them but still
        // holds only read permission.
        if (geteuid() == 0) {
            ASSERT_EQ(chown((folder / name).c_str(), unprivileged_child::kUser,
                            unprivileged_child::kGroup),
                      0);
        }
    }
    unprivileged_child::GiveFolder(folder);
    const std::string zqk = (folder / "kept.zqk").string();
    const std::string wav = (folder / "kept.wav").string();
    // The child returns a distinct number for each failed check and 0 when all checks pass.
    auto outcome = unprivileged_child::RunAsOrdinaryUser([&] {
        RunResult copy = Run({"copy", song, zqk});
        if (copy.status != 1) return 1;
        if (copy.err.find(zqk + ": cannot be written: permission denied") == std::string::npos)
            return 2;
        RunResult render = Run({"render", song, wav, "--ticks", "2"});
        if (render.status != 1) return 3;
        if (render.err.find(wav + ": cannot be written: permission denied") == std::string::npos)
            return 4;
        return 0;
    });
    // Where no ordinary user can be run, the test is skipped rather than failed.
    if (!outcome.ran) GTEST_SKIP() << "cannot run as an ordinary user: " << outcome.whyNot;
    EXPECT_EQ(outcome.failedCheck, 0) << "check " << outcome.failedCheck << " failed";
    // Both refused outputs must keep their bytes, and the folder must hold no other file
    // afterward, such as a partial write.
    EXPECT_EQ(ReadFile(folder / "kept.zqk"), Bytes(100, 0x5A));
    EXPECT_EQ(ReadFile(folder / "kept.wav"), Bytes(100, 0x5A));
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"kept.wav", "kept.zqk"}));
}

// ---- samples ----

TEST_F(ZqkTest, SamplesWritesEveryFilledSlotAsAStandardWav) {
    RunResult r = Run({"samples", NewSong(), PathOf("sounds")});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(PathOf("sounds")))
        names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    // 72 voices, the player's kit: 12 drums in pairs plus HAT2 in 486..495; 478 and 479 stay empty.
    ASSERT_EQ(names.size(), 72u + 12 + 10);
    EXPECT_EQ(names.front(), "slot-400.wav");
    EXPECT_EQ(names.back(), "slot-495.wav");
    EXPECT_FALSE(fs::exists(PathOf("sounds/slot-478.wav")));
    EXPECT_FALSE(fs::exists(PathOf("sounds/slot-479.wav")));
    // Each file written gets one line with its path, byte count, rate and sample format.
    EXPECT_NE(r.out.find(PathOf("sounds/slot-400.wav") + ": 11000 bytes, 22050 Hz, 8-bit mono\n"),
              std::string::npos)
        << r.out;

    Bytes voice = ReadFile(PathOf("sounds/slot-400.wav"));
    // Voice slot 400 is 11000 bytes, an even count, so there is no pad byte and the RIFF size is
    // 36 + 11000.
    ASSERT_EQ(voice.size(), 44u + 11000);
    EXPECT_EQ(std::string(voice.begin(), voice.begin() + 4), "RIFF");
    EXPECT_EQ(U32At(voice, 4), 36u + 11000);
    EXPECT_EQ(std::string(voice.begin() + 8, voice.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(U32At(voice, 16), 16u);
    EXPECT_EQ(U16At(voice, 20), 1);  // PCM
    EXPECT_EQ(U16At(voice, 22), 1);  // mono
    EXPECT_EQ(U32At(voice, 24), 22050u);
    // The byte rate equals the sample rate because 8-bit mono has a block alignment of 1.
    EXPECT_EQ(U32At(voice, 28), 22050u);
    EXPECT_EQ(U16At(voice, 32), 1);
    EXPECT_EQ(U16At(voice, 34), 8);
    EXPECT_EQ(std::string(voice.begin() + 36, voice.begin() + 40), "data");
    EXPECT_EQ(U32At(voice, 40), 11000u);
    // The first voice's data starts at 128, the midpoint of unsigned 8-bit WAV samples, and then
    // rises.
    const Bytes firstKeyStart = {128, 128, 129, 129, 130, 131, 131, 132,
                                 133, 133, 134, 134, 135, 135, 135, 136};
    EXPECT_EQ(Bytes(voice.begin() + 44, voice.begin() + 60), firstKeyStart);

    // A drum file holds exactly the image's samples; an odd count gets a pad byte.
    auto image = drum_samples::Find("BASS2");
    ASSERT_GT(image.size(), 58u);
    // The sample count is read from bytes 54 to 57 of the drum image, and the samples start at
    // byte 58.
    const std::uint32_t count =
        image[54] | (image[55] << 8) | (image[56] << 16) | (image[57] << 24);
    // BASS2 fills two slots, 474 and 475, and both must be copies of the image's samples.
    for (const char* slot : {"sounds/slot-474.wav", "sounds/slot-475.wav"}) {
        Bytes drum = ReadFile(PathOf(slot));
        ASSERT_EQ(U32At(drum, 40), count);
        // An odd count adds one pad byte after the data, as WriteWavFile writes it.
        ASSERT_EQ(drum.size(), 44u + count + (count & 1));
        EXPECT_TRUE(std::equal(drum.begin() + 44, drum.begin() + 44 + count, image.begin() + 58));
    }
}

TEST_F(ZqkTest, SamplesSkipsATrackThatRendersNothing) {
    SongBuilder b;
    // Track 1's voice slots are 424 to 447. Slots 423 (the end of track 0) and 448 (the start of
    // track 2) show that the neighboring tracks are still written.
    b.song.header.instruments[1].length = 0;  // refused buffers: the track is silent
    b.Save(PathOf("in.zqk"));
    ASSERT_EQ(Run({"samples", PathOf("in.zqk"), PathOf("sounds")}).status, 0);
    EXPECT_TRUE(fs::exists(PathOf("sounds/slot-423.wav")));
    EXPECT_FALSE(fs::exists(PathOf("sounds/slot-424.wav")));
    EXPECT_FALSE(fs::exists(PathOf("sounds/slot-447.wav")));
    EXPECT_TRUE(fs::exists(PathOf("sounds/slot-448.wav")));
}

TEST_F(ZqkTest, SamplesIntoAFileFails) {
    WriteFile(PathOf("file"), Bytes{1});
    RunResult r = Run({"samples", NewSong(), PathOf("file")});
    // A path that is an existing file cannot become the output folder, so the command exits 1.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(PathOf("file") + ": cannot create the folder"), std::string::npos)
        << r.err;
}

// ---- trace ----

SongBuilder TraceSong() {
    SongBuilder b;
    // Six steps, with the loop from step 2 up to step 4. Each trace line is the tick, the step,
    // any pan settings, and the slots that start.
    b.Size(6).Loop(2, 4);
    b.Step(0, 0, 0x000001, 1)     // key 0 of track 0, far left first
        .Step(3, 0, 0x000003)     // loud and soft BASS1
        .Step(1, 1, 0x800000, 9)  // pan code 9 changes nothing
        .Step(2, 2, 0x000000, 7)  // a pan alone
        .Step(3, 2, 0x00C000,
              4)  // keys 14, 15: restarted even though the editor has no sound there
        .Step(0, 3, 0x000102)
        .Step(2, 3, 0x000001, 5)
        .Step(0, 4, 0x000001);  // past the loop end: never played
    return b;
}

TEST_F(ZqkTest, TraceLoopsLikeThePlayer) {
    TraceSong().Save(PathOf("trace.zqk"));
    RunResult r = Run({"trace", PathOf("trace.zqk"), "7"});
    EXPECT_EQ(r.status, 0) << r.err;
    // Instrument keys sound slot 400 + 24 × track + key: track 1 key 23 gives 447 and track 2 key
    // 0 gives 448. At tick 4 the loop end sends playback back to step 2.
    EXPECT_EQ(r.out,
              "0 0 pan0=96 400 472 473\n"
              "1 1 447\n"
              "2 2 pan2=420 pan3=256 486 487\n"
              "3 3 401 408 pan2=288 448\n"
              "4 2 pan2=420 pan3=256 486 487\n"
              "5 3 401 408 pan2=288 448\n"
              "6 2 pan2=420 pan3=256 486 487\n");
}

TEST_F(ZqkTest, TraceOnceStopsAtTheEnd) {
    TraceSong().Save(PathOf("trace.zqk"));
    RunResult r = Run({"trace", PathOf("trace.zqk"), "100", "--once"});
    EXPECT_EQ(r.status, 0);
    // With --once, reaching the loop end prints 'stop' and ends the trace, even though 100 ticks
    // were asked for.
    EXPECT_EQ(r.out,
              "0 0 pan0=96 400 472 473\n"
              "1 1 447\n"
              "2 2 pan2=420 pan3=256 486 487\n"
              "3 3 401 408 pan2=288 448\n"
              "4 4 stop\n");
    // Fewer ticks than the song: no stop line.
    EXPECT_EQ(Run({"trace", PathOf("trace.zqk"), "2", "--once"}).out,
              "0 0 pan0=96 400 472 473\n1 1 447\n");
    // Zero ticks print nothing.
    EXPECT_EQ(Run({"trace", PathOf("trace.zqk"), "0"}).out, "");
}

TEST_F(ZqkTest, TraceOfALoopStartOutsideTheSongIsSilent) {
    SongBuilder b;
    // The loop start of 5 lies past the 3-step song and the loop end of 2 lies inside it. After
    // step 1, playback jumps to step 5, which has no events.
    b.Size(3).Loop(5, 2).Step(0, 0, 1).Step(0, 1, 2);
    b.Save(PathOf("out.zqk"));
    EXPECT_EQ(Run({"trace", PathOf("out.zqk"), "5"}).out, "0 0 400\n1 1 401\n2 5\n3 5\n4 5\n");
    // With --once, the loop end at step 2 stops the trace instead of the jump.
    EXPECT_EQ(Run({"trace", PathOf("out.zqk"), "5", "--once"}).out, "0 0 400\n1 1 401\n2 2 stop\n");
}

TEST_F(ZqkTest, TraceOfAShortFileReadsMissingStepsAsEmpty) {
    SongBuilder b;
    b.Size(16).Step(0, 0, 1).Step(3, 15, 1);
    b.Save(PathOf("short.zqk"));
    Bytes bytes = ReadFile(PathOf("short.zqk"));
    // 1048 + 4 bytes keep only track 0 step 0; track 3 step 15 is lost with the rest of the file.
    bytes.resize(1048 + 4);
    WriteFile(PathOf("short.zqk"), bytes);
    RunResult r = Run({"trace", PathOf("short.zqk"), "17"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.substr(0, 8), "0 0 400\n");
    // Step 15 now plays nothing, and tick 16 wraps to step 0 because Size(16) also set loopEnd to
    // 16.
    EXPECT_NE(r.out.find("\n15 15\n16 0 400\n"), std::string::npos) << r.out;
}

// A demo song's trace across its loop wrap (to step 32, after the intro), kept as diffable text.
TEST_F(ZqkTest, TraceOfADemoSongMatchesItsGoldenTrace) {
    // ZQK_SOURCE_DIR is a compile definition that points at the source tree holding the demo song
    // and its golden trace.
    const fs::path source = ZQK_SOURCE_DIR;
    RunResult r = Run({"trace", (source / "examples/night-drive.zqk").string(), "136"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::ifstream golden(source / "tools/zqk/testdata/night-drive-136.trace");
    std::istringstream actual(r.out);
    std::string want, have;
    int line = 0;
    while (std::getline(golden, want)) {
        ++line;
        ASSERT_TRUE(std::getline(actual, have)) << "trace ends before line " << line;
        EXPECT_EQ(have, want) << "line " << line;
    }
    // The golden file has exactly 136 lines, and the tool must print no line after them.
    EXPECT_EQ(line, 136);
    EXPECT_FALSE(std::getline(actual, have)) << "extra line: " << have;
}

// ---- render ----

struct WavInfo {
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;
    std::uint16_t bits = 0;
    // 16-bit sample words in file order. For a float file, their raw bytes are reinterpreted by
    // FloatSamples.
    std::vector<std::int16_t> samples;
};

// A PCM WAV file's format and data chunks, wherever they lie among the others.
WavInfo ReadStereoWav(const fs::path& path) {
    Bytes b = ReadFile(path);
    WavInfo w;
    if (b.size() < 12) return w;
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    EXPECT_EQ(U32At(b, 4), b.size() - 8);
    // Walks the chunks after the 12-byte RIFF header. Each chunk has an 8-byte id and size, and an
    // odd size is followed by one pad byte.
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::string id(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at) + 4);
        const std::uint32_t size = U32At(b, at + 4);
        if (id == "fmt ") {
            // Inside the fmt chunk, channels sit 2 bytes past the chunk header, the rate 4 bytes
            // past it, and the bits per sample 14 bytes past it.
            w.channels = U16At(b, at + 10);
            w.rate = U32At(b, at + 12);
            w.bits = U16At(b, at + 22);
        } else if (id == "data") {
            EXPECT_LE(at + 8 + size, b.size());
            w.samples.resize(size / 2);
            std::memcpy(w.samples.data(), b.data() + at + 8, w.samples.size() * 2);
        }
        at += 8 + size + (size & 1);
    }
    return w;
}

TEST_F(ZqkTest, RenderWritesThePlayersOutput) {
    SongBuilder b;
    b.Size(8).Loop(0, 6).Wait(100).Step(0, 0, 0x1, 2).Step(3, 2, 0x11).Step(1, 5, 0x800);
    b.Save(PathOf("in.zqk"));
    RunResult r = Run({"render", PathOf("in.zqk"), PathOf("out.wav")});
    ASSERT_EQ(r.status, 0) << r.err;
    // Not a terminal: no progress. The new song's drums clip where two sound together.
    EXPECT_EQ(r.err, "87 samples clipped; try --gain -3\n");

    WavInfo w = ReadStereoWav(PathOf("out.wav"));
    EXPECT_EQ(w.channels, 2);
    EXPECT_EQ(w.rate, 22050u);
    EXPECT_EQ(w.bits, 16);
    // One pass is min(loopEnd, musicSize) = 6 steps; the same engine gives the same samples.
    const std::vector<std::int16_t> expected = RenderSongFrames(b.song, Drums(), 6);
    EXPECT_EQ(w.samples, expected);
    // The last note (track 1, 11000 samples) starts at step 5 and rings out completely.
    EXPECT_EQ(w.samples.size() / 2, StepSample(5, 100) + 11000);
    const std::size_t frames = w.samples.size() / 2;
    // The summary gives the step count, the frames, and the seconds to two decimals at 22050 Hz.
    EXPECT_EQ(r.out, PathOf("out.wav") + ": 6 steps, " + std::to_string(frames) + " frames (" +
                         (std::ostringstream() << std::fixed << std::setprecision(2)
                                               << static_cast<double>(frames) / 22050)
                             .str() +
                         " s)\n");
    // Not silent.
    EXPECT_NE(std::count(w.samples.begin(), w.samples.end(), 0),
              static_cast<long>(w.samples.size()));
}

TEST_F(ZqkTest, RenderTicksLoopsPastTheEnd) {
    SongBuilder b;
    b.Size(4).Wait(20).Step(3, 0, 0x400);  // HAT2 at step 0 only
    b.Save(PathOf("in.zqk"));
    // Nine ticks over a 4-step song play steps 0 to 3 twice and then step 0 a third time.
    ASSERT_EQ(Run({"render", PathOf("in.zqk"), PathOf("out.wav"), "--ticks", "9"}).status, 0);
    WavInfo w = ReadStereoWav(PathOf("out.wav"));
    EXPECT_EQ(w.samples, RenderSongFrames(b.song, Drums(), 9));
    // Step 8 plays step 0 again, and the hat rings out after it.
    auto hat = drum_samples::Find("HAT2");
    // The hat's sample count comes from the low 16 bits of the image's count field at byte 54.
    const std::uint32_t hatBytes = hat[54] | (hat[55] << 8);
    EXPECT_EQ(w.samples.size() / 2, StepSample(8, 20) + hatBytes);
}

TEST_F(ZqkTest, RenderOfASilentSongLastsItsSteps) {
    SongBuilder b;
    b.Size(16).Wait(20);
    b.Save(PathOf("in.zqk"));
    ASSERT_EQ(Run({"render", PathOf("in.zqk"), PathOf("out.wav")}).status, 0);
    WavInfo w = ReadStereoWav(PathOf("out.wav"));
    // Silence still lasts all 16 steps, and every sample is zero.
    EXPECT_EQ(w.samples.size() / 2, StepSample(16, 20));
    EXPECT_EQ(std::count(w.samples.begin(), w.samples.end(), 0),
              static_cast<long>(w.samples.size()));
}

TEST_F(ZqkTest, RenderOfAnEmptyLoopPlaysOneStep) {
    SongBuilder b;
    b.Size(16).Loop(0, 0).Wait(100).Step(0, 0, 1);
    b.Save(PathOf("in.zqk"));
    RunResult r = Run({"render", PathOf("in.zqk"), PathOf("out.wav")});
    ASSERT_EQ(r.status, 0);
    // A loop from 0 to 0 still renders one step.
    EXPECT_NE(r.out.find(": 1 steps, "), std::string::npos) << r.out;
}

TEST_F(ZqkTest, RenderRefusesAWaitOfZero) {
    SongBuilder b;
    b.Wait(0);
    b.Save(PathOf("in.zqk"));
    RunResult r = Run({"render", PathOf("in.zqk"), PathOf("out.wav")});
    EXPECT_EQ(r.status, 1);
    // A wait of 0 ms gives no step length, so render refuses the song with exit 1 and writes no
    // file.
    EXPECT_NE(r.err.find(PathOf("in.zqk") + ": musicWait is 0"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(PathOf("out.wav")));
}

TEST_F(ZqkTest, RenderRefusesMoreThanAnHour) {
    SongBuilder b;
    b.Size(16).Wait(1000).Step(0, 0, 1);
    b.Save(PathOf("in.zqk"));
    // 3600 steps of a second plus the ringing of the last note.
    RunResult r = Run({"render", PathOf("in.zqk"), PathOf("out.wav"), "--ticks", "3600"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("3600 steps of 1000 ms would make more than one hour of audio"),
              std::string::npos)
        << r.err;
    EXPECT_FALSE(fs::exists(PathOf("out.wav")));
    // A huge wait: a single step is already too long.
    b.Wait(4000000);
    b.Save(PathOf("in.zqk"));
    EXPECT_EQ(Run({"render", PathOf("in.zqk"), PathOf("out.wav")}).status, 1);
}

TEST_F(ZqkTest, RenderShowsProgressOnlyOnATerminal) {
    SongBuilder b;
    b.Size(64).Wait(100).Step(0, 0, 1);
    b.Save(PathOf("in.zqk"));
    RunResult quiet = Run({"render", PathOf("in.zqk"), PathOf("a.wav")}, false);
    EXPECT_TRUE(quiet.err.empty());
    RunResult shown = Run({"render", PathOf("in.zqk"), PathOf("b.wav")}, true);
    EXPECT_EQ(shown.status, 0);
    // Progress lines start with a carriage return so that each one overwrites the previous line.
    // The final line ends in 'done'.
    EXPECT_NE(shown.err.find("\rrendering " + PathOf("b.wav") + ": "), std::string::npos)
        << shown.err;
    EXPECT_NE(shown.err.find("%"), std::string::npos);
    EXPECT_TRUE(shown.err.ends_with(": done\n")) << shown.err;
    // Progress changes only standard error; both files are identical.
    EXPECT_EQ(ReadFile(PathOf("a.wav")), ReadFile(PathOf("b.wav")));
}

TEST_F(ZqkTest, RenderFailureLeavesNoFile) {
    RunResult r = Run({"render", NewSong(), PathOf("gone/out.wav")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(PathOf("gone/out.wav") + ": cannot be written"), std::string::npos);
    // An existing output is replaced only by a complete render.
    WriteFile(PathOf("keep.wav"), Bytes{7});
    SongBuilder b;
    b.Wait(0);
    b.Save(PathOf("zero.zqk"));
    EXPECT_EQ(Run({"render", PathOf("zero.zqk"), PathOf("keep.wav")}).status, 1);
    EXPECT_EQ(ReadFile(PathOf("keep.wav")), Bytes{7});
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder_)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    // Only the files the test made may remain: a failed render leaves no partial or temporary
    // file.
    EXPECT_EQ(names, (std::vector<std::string>{"keep.wav", "song.zqk", "zero.zqk"}));
}

TEST_F(ZqkTest, RenderWritesTheFormatItsExtensionOrFormatNames) {
    struct Case {
        const char* out;
        std::vector<std::string> options;
        std::string magic;  // the file's first bytes
        std::size_t at;
    };
    const std::string song = NewSong();
    // Each output format is identified by bytes at a fixed offset. Extensions are matched without
    // regard to case, and --format, in any case, overrides the extension.
    for (const Case& c : {Case{"a.wav", {}, "WAVE", 8}, Case{"a.flac", {}, "fLaC", 0},
                          Case{"a.ogg", {}, "\x01vorbis", 28}, Case{"a.opus", {}, "OpusHead", 28},
                          Case{"a.mp3", {}, "\xFF\xF3", 0}, Case{"a.WAV", {}, "WAVE", 8},
                          Case{"a.data", {"--format", "flac"}, "fLaC", 0},
                          Case{"b.wav", {"--format", "OGG"}, "OggS", 0}}) {
        std::vector<std::string> args = {"render", song, PathOf(c.out)};
        args.insert(args.end(), c.options.begin(), c.options.end());
        RunResult r = Run(args);
        ASSERT_EQ(r.status, 0) << c.out << ": " << r.err;
        const Bytes b = ReadFile(PathOf(c.out));
        ASSERT_GE(b.size(), c.at + c.magic.size()) << c.out;
        EXPECT_EQ(std::string(b.begin() + static_cast<long>(c.at),
                              b.begin() + static_cast<long>(c.at + c.magic.size())),
                  c.magic)
            << c.out;
    }
    RunResult opus = Run({"render", song, PathOf("c.opus")});
    // An opus render without --rate runs at 48000 Hz and says so in its summary.
    EXPECT_NE(opus.out.find(" at 48000 Hz"), std::string::npos) << opus.out;
}

TEST_F(ZqkTest, RenderLoopTellsWhereTheLoopIs) {
    SongBuilder b;
    b.Size(8).Loop(2, 6).Wait(100).Step(0, 0, 0x1).Step(3, 3, 0x1);
    b.Save(PathOf("in.zqk"));
    RunResult r = Run({"render", PathOf("in.zqk"), PathOf("loop.wav"), "--loop"});
    ASSERT_EQ(r.status, 0) << r.err;
    // --loop writes one full pass of 6 steps and then the 4-step loop region once more. The loop
    // marks cover steps 6 to 10, which at 100 ms a step is 0.40 s.
    const std::uint64_t start = StepSample(6, 100), length = StepSample(4, 100);
    EXPECT_EQ(r.out, PathOf("loop.wav") + ": 10 steps, " + std::to_string(start + length) +
                         " frames (" + (std::ostringstream() << std::fixed << std::setprecision(2)
                                                           << (start + length) / 22050.0).str() +
                         " s)\nloop: frames " + std::to_string(start) + " to " +
                         std::to_string(start + length) + " (" + std::to_string(length) +
                         " frames, 0.40 s) repeat forever\n");
    const Bytes wav = ReadFile(PathOf("loop.wav"));
    // The loop points travel in a WAV smpl chunk.
    EXPECT_NE(std::search(wav.begin(), wav.end(), std::begin("smpl"), std::end("smpl") - 1), wav.end());

    // A loop that starts where it ends has nothing to repeat, so --loop refuses the song and
    // writes no file.
    b.Loop(6, 6);
    b.Save(PathOf("still.zqk"));
    r = Run({"render", PathOf("still.zqk"), PathOf("still.ogg"), "--loop"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("zqk: " + PathOf("still.zqk") + ": the song does not loop"), std::string::npos)
        << r.err;
    EXPECT_FALSE(fs::exists(PathOf("still.ogg")));
}

TEST_F(ZqkTest, RenderStemsListsTheFilesBesideTheMix) {
    RunResult r = Run({"render", NewSong(), PathOf("mix.ogg"), "--stems"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Each stem takes the mix's name plus a suffix for its track and keeps the same extension, and
    // each stem is listed on standard output.
    for (const char* stem : {"mix-1.ogg", "mix-2.ogg", "mix-3.ogg", "mix-drums.ogg"}) {
        EXPECT_TRUE(fs::exists(PathOf(stem))) << stem;
        EXPECT_NE(r.out.find("stem: " + PathOf(stem) + "\n"), std::string::npos) << r.out;
    }
}

// A new song's instruments and drums at full volume, three keys a track at every step:
// its mix goes past 16-bit full scale.
SongBuilder LoudSong() {
    SongBuilder b;
    b.Size(16).Wait(100);
    for (std::uint32_t s = 0; s < 16; ++s) {
        // 0x91 sets keys 0, 4 and 7; shifting it by step % 4 moves those three keys up by 0 to 3
        // places.
        for (int t = 0; t < kTrackCount; ++t) b.Step(t, s, 0x91u << (s % 4));
    }
    for (TrackInstrument& in : b.song.header.instruments) in.volume = 300;
    b.song.header.drumVolume = 300;
    return b;
}

// The samples of a 32-bit float WAV on the 16-bit scale.
std::vector<double> FloatSamples(const WavInfo& w) {
    // Reinterprets the data bytes as 32-bit floats, so there are half as many values as 16-bit
    // words. Callers multiply them by 32768.
    std::vector<float> floats(w.samples.size() / 2);
    std::memcpy(floats.data(), w.samples.data(), floats.size() * sizeof(float));
    return std::vector<double>(floats.begin(), floats.end());
}

// Clamps to the 16-bit range and then truncates toward zero.
std::int16_t Saturated(double v) { return static_cast<std::int16_t>(std::clamp(v, -32768.0, 32767.0)); }

// The gain scales the mix before it saturates; a render that clips says how many
// samples did and which gain would not have; a float WAV keeps every value.
TEST_F(ZqkTest, RenderGainComesBeforeSaturationAndClippingIsCounted) {
    LoudSong().Save(PathOf("loud.zqk"));
    RunResult r = Run({"render", PathOf("loud.zqk"), PathOf("f.wav"), "--float"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");  // nothing clips in floats
    const std::vector<double> mix = FloatSamples(ReadStereoWav(PathOf("f.wav")));
    std::uint64_t beyond = 0;
    double peak = 0;
    for (const double v : mix) {
        const double scaled = v * 32768.0;
        // Every float times 32768 is a whole number, so the float file carries the mix's own
        // integers with no clipping applied.
        ASSERT_EQ(scaled, std::floor(scaled));  // the mix's own integers, unclipped
        beyond += scaled > 32767 || scaled < -32768 ? 1 : 0;
        peak = std::max(peak, std::fabs(scaled));
    }
    ASSERT_GT(beyond, 1000u);

    r = Run({"render", PathOf("loud.zqk"), PathOf("out.wav")});
    ASSERT_EQ(r.status, 0) << r.err;
    std::smatch m;
    // The count may carry thousands separators, which are removed before it is compared with the
    // values counted beyond the 16-bit range.
    ASSERT_TRUE(std::regex_match(r.err, m, std::regex("([0-9]{1,3}(,[0-9]{3})*) samples clipped; try --gain (-[0-9]+)\n")))
        << r.err;
    EXPECT_EQ(std::regex_replace(m[1].str(), std::regex(","), ""), std::to_string(beyond));
    const int suggested = std::stoi(m[3].str());
    // The suggestion is floor(20 × log10(32767 / peak)). A peak of 65534 gives 20 × log10(0.5) ≈
    // -6.02, so the suggestion is -7.
    EXPECT_EQ(suggested, static_cast<int>(std::floor(20 * std::log10(32767 / peak))));
    const WavInfo plain = ReadStereoWav(PathOf("out.wav"));
    ASSERT_EQ(plain.samples.size(), mix.size());
    // The plain 16-bit file is exactly the float mix saturated.
    for (std::size_t i = 0; i < mix.size(); ++i) ASSERT_EQ(plain.samples[i], Saturated(mix[i] * 32768.0)) << i;

    r = Run({"render", PathOf("loud.zqk"), PathOf("quiet.wav"), "--gain", "-6"});
    ASSERT_EQ(r.status, 0) << r.err;
    const WavInfo quiet = ReadStereoWav(PathOf("quiet.wav"));
    ASSERT_EQ(quiet.samples.size(), mix.size());
    // -6 dB is a factor of about 0.501. It is applied in float before rounding and saturation.
    const auto level = static_cast<float>(std::pow(10.0, -6 / 20.0));
    std::int16_t loudest = 0;
    for (std::size_t i = 0; i < mix.size(); ++i) {
        ASSERT_EQ(quiet.samples[i], Saturated(std::nearbyint(static_cast<float>(mix[i] * 32768.0) * level))) << i;
        loudest = std::max(loudest, quiet.samples[i]);
    }
    // Halving the already clipped peaks would give at most about 16418, so a larger value shows
    // that the gain was applied before saturation.
    EXPECT_GT(loudest, 32767 / 2 + 1000);  // not the clipped peaks turned down

    r = Run({"render", PathOf("loud.zqk"), PathOf("fits.wav"), "--gain=" + std::to_string(suggested)});
    ASSERT_EQ(r.status, 0) << r.err;
    // The suggested gain removes all clipping, so nothing is reported.
    EXPECT_EQ(r.err, "");
    r = Run({"render", PathOf("loud.zqk"), PathOf("louder.wav"), "--gain", "+1.5"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The suggestion is the whole gain, whatever gain the render had.
    EXPECT_NE(r.err.find(" samples clipped; try --gain " + std::to_string(suggested) + "\n"), std::string::npos)
        << r.err;
    // Refused gains: a word, values outside -60 to 24, a unit suffix, and an empty value. All exit
    // 2.
    for (const char* bad : {"loud", "-61", "25", "3dB", ""}) {
        r = Run({"render", PathOf("loud.zqk"), PathOf("bad.wav"), "--gain", bad});
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_NE(r.err.find("--gain takes dB from -60 to 24"), std::string::npos) << r.err;
    }
}

// ---- the program itself ----

int RunBinary(const std::string& arguments, std::string* out = nullptr) {
    // Runs the built program through the shell with standard error discarded, so the caller sees
    // only standard output.
    const std::string command = std::string(ZQK_BINARY) + " " + arguments + " 2>/dev/null";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    char buffer[4096];
    std::string text;
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
    const int status = pclose(pipe);
    if (out) *out = text;
    // The exit code is returned when the program ended normally; a signal or a failed popen gives
    // -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(ZqkTest, TheProgramReturnsTheExitStatus) {
    std::string out;
    EXPECT_EQ(RunBinary("--help", &out), 0);
    EXPECT_NE(out.find("usage: zqk"), std::string::npos);
    EXPECT_EQ(RunBinary("--version", &out), 0);
    // ZQK_PROJECT_VERSION is a compile definition, and --version prints it after the program's
    // name.
    EXPECT_EQ(out, "zqk (ZQK Studio) " ZQK_PROJECT_VERSION "\n");  // the version set in CMake
    EXPECT_EQ(RunBinary(""), 2);
    EXPECT_EQ(RunBinary("info " + PathOf("missing.zqk")), 1);
    EXPECT_EQ(RunBinary("info " + NewSong(), &out), 0);
    EXPECT_NE(out.find("fileSize: 5144 of 5144"), std::string::npos);
    EXPECT_EQ(RunBinary("samples " + NewSong() + " " + PathOf("s")), 0);
    // slot-484.wav is a drum slot, so the program must carry its own drum images.
    EXPECT_TRUE(fs::exists(PathOf("s/slot-484.wav")));  // the program carries the drum kit
}

}  // namespace

namespace {

// The program's help under the locale `locale` (LANGUAGE cleared, as a user's session may
// set it).
std::string HelpUnder(const std::string& locale, const std::string& arguments) {
    std::string out;
    // LANGUAGE is unset so it cannot override the locale. 2>&1 captures error text together with
    // the help.
    const std::string command =
        "env -u LANGUAGE LC_ALL=" + locale + " LANG=" + locale + " " + ZQK_BINARY + " " + arguments + " 2>&1";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    pclose(pipe);
    return out;
}

// The text up to its first newline, or all of it when there is none.
std::string FirstLine(std::string_view text) { return std::string(text.substr(0, text.find('\n'))); }

TEST(ZqkHelpLanguage, JapaneseUnderAJapaneseLocaleEnglishOtherwise) {
    // The Japanese overview heading must appear. Without the ja_JP.UTF-8 locale the translation
    // cannot load, so the message points at setup.
    ASSERT_NE(HelpUnder("ja_JP.UTF-8", "--help").find("コマンド:"), std::string::npos)
        << "no Japanese help: is the locale ja_JP.UTF-8 there (scripts/setup.sh as root)?";
    for (const CommandHelp& command : CommandHelps()) {
        SCOPED_TRACE(command.name);
        const std::string japanese = HelpUnder("ja_JP.UTF-8", std::string("help ") + command.name);
        // A command's Japanese page starts with its translated usage prefix, followed by the
        // untranslated synopsis.
        EXPECT_EQ(japanese.rfind(std::string("使い方: zqk ") + command.synopsis + "\n", 0), 0u) << japanese;
        // Every text of the page is translated: no English summary or option text is left.
        EXPECT_EQ(japanese.find(FirstLine(command.summary)), std::string::npos) << japanese;
        if (*command.options != '\0') {
            EXPECT_NE(japanese.find("オプション:"), std::string::npos) << japanese;
            const std::string firstOption = FirstLine(command.options);
            // The part of the first option line from its first double space, which is its English
            // description, must not remain on the Japanese page.
            EXPECT_EQ(japanese.find(firstOption.substr(firstOption.find("  "))), std::string::npos) << japanese;
        }
        EXPECT_NE(japanese.find(std::string("例:\n  zqk ") + command.example), std::string::npos);
        for (const char* other : {"C", "POSIX", "C.UTF-8"}) {
            // The C, POSIX and C.UTF-8 locales get the English page exactly as CommandHelpText
            // builds it by default.
            EXPECT_EQ(HelpUnder(other, std::string("help ") + command.name), CommandHelpText(command)) << other;
        }
    }
    const std::string overview = HelpUnder("ja_JP.UTF-8", "--help");
    EXPECT_NE(overview.find("終了ステータス"), std::string::npos);
    // The Japanese overview has a translated exit status section with no English heading left.
    EXPECT_EQ(overview.find("Exit status"), std::string::npos);
    EXPECT_EQ(HelpUnder("C", "--help"), OverviewText());
}

}  // namespace
