// zqk midi: the file read back by a real MIDI reader (python3-mido) and player
// (timidity), checked against the sequencer's own trace.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "export/midi_export.h"
#include "song/song_file.h"
#include "tests/support/song/test_songs.h"
#include "tests/support/temp_folder.h"
#include "tests/support/zqk/zqk_test_run.h"

namespace fs = std::filesystem;

namespace {

// Lists a MIDI file's events as "track tick kind channel a b" lines, and meta events
// as "track tick meta type text".
constexpr const char* kMidoScript = R"(
import sys, mido
f = mido.MidiFile(sys.argv[1])
print('format', f.type, 'ticks', f.ticks_per_beat)
for n, track in enumerate(f.tracks):
    t = 0
    for m in track:
        t += m.time
        if m.type == 'note_on' and m.velocity > 0:
            print(n, t, 'on', m.channel, m.note, m.velocity)
        elif m.type == 'note_off' or m.type == 'note_on':
            print(n, t, 'off', m.channel, m.note, 0)
        elif m.type == 'control_change':
            print(n, t, 'cc', m.channel, m.control, m.value)
        elif m.type == 'set_tempo':
            print(n, t, 'tempo', m.tempo)
        elif m.type == 'marker':
            print(n, t, 'marker', m.text)
        elif m.type == 'track_name':
            print(n, t, 'name', m.name)
)";

// Runs a shell command and returns all of its standard output; the exit status is stored only when
// asked for, -1 if the command ended by a signal, and a failed popen returns an empty string and
// leaves the status untouched.
std::string Shell(const std::string& command, int* status = nullptr) {
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {};
    std::string text;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
    const int result = pclose(pipe);
    if (status) *status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
    return text;
}

// The events ReadWithMido gathers from a MIDI file, kept in sets where order and track should not
// matter to the comparison with the trace.
struct MidiEvents {
    std::string header;
    std::set<std::tuple<std::uint64_t, int, int>> noteOns;  // tick, channel, note
    // The note-on velocity under the same tick, channel and note key as noteOns.
    std::map<std::tuple<std::uint64_t, int, int>, int> velocity;
    std::vector<std::tuple<int, std::uint64_t, int, int>> notes;  // channel, on, off, note
    std::set<std::tuple<std::uint64_t, int, int>> pans;           // tick, channel, value
    std::vector<std::string> metas;                               // "tick kind text"
};

// Parses the script's output: the first line is the header, note-ons and note-offs are paired per
// channel and key into notes, controller 10 values become pans, and every other line is kept whole
// as a meta line with its track and tick.
MidiEvents ReadWithMido(const std::string& path, const std::string& scriptPath) {
    MidiEvents e;
    // Standard error is merged in, so a Python failure lands in the header or the metas and fails
    // the comparisons.
    std::istringstream in(Shell("/usr/bin/python3 " + scriptPath + " " + path + " 2>&1"));
    std::getline(in, e.header);
    std::string line;
    // The tick of the latest note-on for each channel and key; a note-off with no open note-on
    // pairs with tick 0, because operator[] inserts a zero.
    std::map<std::pair<int, int>, std::uint64_t> open;
    while (std::getline(in, line)) {
        std::istringstream l(line);
        int track = 0;
        std::uint64_t tick = 0;
        std::string kind;
        l >> track >> tick >> kind;
        if (kind == "on" || kind == "off" || kind == "cc") {
            int channel = 0, a = 0, b = 0;
            l >> channel >> a >> b;
            if (kind == "on") {
                e.noteOns.insert({tick, channel, a});
                e.velocity[{tick, channel, a}] = b;
                open[{channel, a}] = tick;
            } else if (kind == "off") {
                // The off event closes the note opened at the recorded tick; a later note-on on
                // the same key has already overwritten that tick.
                e.notes.emplace_back(channel, open[{channel, a}], static_cast<int>(tick), a);
            } else if (a == 10) {
                e.pans.insert({tick, channel, b});
            }
        } else {
            std::string rest;
            std::getline(l, rest);
            e.metas.push_back(std::to_string(track) + " " + std::to_string(tick) + " " + kind +
                              rest);
        }
    }
    return e;
}

class MidiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Writes the listing script into the test's folder before each test, so Read can hand its
        // path to python3.
        std::FILE* f = std::fopen(PathOf("list.py").c_str(), "w");
        std::fputs(kMidoScript, f);
        std::fclose(f);
    }
    std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }
    int Run(const std::vector<std::string>& args, std::string* out = nullptr,
            std::string* err = nullptr) {
        const ToolRun run = Zqk(args);
        if (out) *out = run.out;
        if (err) *err = run.err;
        return run.status;
    }
    MidiEvents Read(const std::string& name) {
        return ReadWithMido(PathOf(name), PathOf("list.py"));
    }

    TempFolder temp_{"midi_test"};
    fs::path folder_ = temp_.Dir();
};

// Checks night-drive's MIDI file against the trace the tool prints for the same number of steps.
TEST_F(MidiTest, NoteOnsAndPansFollowTheTrace) {
    const std::string song = std::string(ZQK_SOURCE_DIR) + "/examples/night-drive.zqk";
    Song loaded;
    ASSERT_EQ(LoadSong(loaded, song), 1);
    const auto& h = loaded.header;
    std::string out;
    ASSERT_EQ(Run({"midi", song, PathOf("nd.mid"), "--loops", "2"}, &out), 0);
    // The steps up to loopStart once, then the loop body twice: with loopStart 8 and loopEnd 40
    // that is 8 + 2 × 32 = 72.
    const std::uint64_t steps = static_cast<std::uint64_t>(h.loopStart) +
                                2 * (static_cast<std::uint64_t>(h.loopEnd) - h.loopStart);
    EXPECT_NE(out.find(": " + std::to_string(steps) + " steps"), std::string::npos) << out;

    // What the trace says the sequencer plays, as MIDI keys on MIDI channels.
    std::string trace;
    ASSERT_EQ(Run({"trace", song, std::to_string(steps)}, &trace), 0);
    std::set<std::tuple<std::uint64_t, int, int>> notes, pans;
    std::istringstream lines(trace);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream l(line);
        std::uint64_t step = 0;
        std::int64_t position = 0;
        l >> step >> position;
        // Each trace line starts with the step and a position; the step times the ticks per step
        // gives the MIDI tick.
        const std::uint64_t tick = step * kMidiTicksPerStep;
        std::string action;
        while (l >> action) {
            if (action.starts_with("pan")) {
                // A pan action carries the track digit as its fourth character and the value from
                // its sixth on; the value maps linearly onto 0 to 127 from 96 upward, so 96 gives
                // 0 and 420 gives 127, and track 3 becomes MIDI channel 9.
                const int track = action[3] - '0';
                const int value = std::stoi(action.substr(5));
                pans.insert({tick, track == 3 ? 9 : track,
                             static_cast<int>(std::lround((value - 96) * 127.0 / 324))});
                continue;
            }
            const int slot = std::stoi(action);
            // Other actions are slot numbers from 400 with 24 slots a track: slot 484 is track 3,
            // key 12.
            const int track = (slot - 400) / 24, key = (slot - 400) % 24;
            if (track == 3) {
                // Track 3 plays drums on channel 9, and a key with a negative DrumNote is expected
                // to be absent from the file.
                if (DrumNote(key) >= 0) notes.insert({tick, 9, DrumNote(key)});
            } else {
                // Melodic keys count 12 notes an octave from two octaves below the instrument's
                // octave: octave 3, key 0 gives 12 × 5 = 60.
                notes.insert({tick, track, 12 * (h.instruments[track].octave + 2) + key});
            }
        }
    }
    ASSERT_FALSE(notes.empty());
    const MidiEvents midi = Read("nd.mid");
    // Format 1 with 96 ticks a quarter note; the loop markers at 24 ticks a step make a quarter
    // note four steps.
    EXPECT_EQ(midi.header, "format 1 ticks 96");
    EXPECT_EQ(midi.noteOns, notes);
    EXPECT_EQ(midi.pans, pans);
    // The tempo is microseconds per quarter note: four steps of musicWait milliseconds each, so a
    // wait of 100 gives 400000.
    const std::string tempo = "0 0 tempo " + std::to_string(4000 * h.musicWait);
    const std::string start = "0 " + std::to_string(24 * h.loopStart) + " marker loopStart";
    const std::string end = "0 " + std::to_string(24 * h.loopEnd) + " marker loopEnd";
    for (const std::string& meta :
         {tempo, start, end, std::string("1 0 name Track I"), std::string("2 0 name Track II"),
          std::string("3 0 name Track III"), std::string("4 0 name Track P")}) {
        EXPECT_NE(std::find(midi.metas.begin(), midi.metas.end(), meta), midi.metas.end()) << meta;
    }
    // Drum rows: loud 112, soft 80.
    for (const auto& [key, velocity] : midi.velocity) {
        if (std::get<1>(key) == 9) {
            EXPECT_TRUE(velocity == 112 || velocity == 80) << velocity;
        }
    }

    int status = -1;
    // The free patch set: the default configuration names a sound font a clean machine lacks.
    Shell("timidity -c /etc/timidity/freepats.cfg -Ow -o " + PathOf("nd.wav") + " " +
              PathOf("nd.mid") + " >/dev/null 2>&1",
          &status);
    EXPECT_EQ(status, 0);
    // More than 100000 bytes of WAV shows the player produced sound rather than an empty file.
    EXPECT_GT(fs::file_size(PathOf("nd.wav")), 100000u);
}

TEST_F(MidiTest, NotesLastTheirSoundOrUntilTheKeyRestarts) {
    Song song =
        SongBuilder().Size(4).Loop(0, 4).Wait(100).Key(0, 0, 0).Key(0, 1, 0).Key(0, 3, 2).Build();
    song.header.instruments[0].length = 20000;  // 20000 / 22050 s at 100 ms a step: 217.7 ticks
    song.header.instruments[0].octave = 3;
    song.header.instruments[0].volume = 300;
    song.header.instruments[1].volume = 0;
    ASSERT_EQ(SaveSong(song, PathOf("s.zqk")), 1);
    ASSERT_EQ(Run({"midi", PathOf("s.zqk"), PathOf("s.mid")}), 0);
    const MidiEvents midi = Read("s.mid");
    const std::vector<std::tuple<int, std::uint64_t, int, int>> expected = {
        {0, 0, 24, 60}, {0, 24, 24 + 218, 60}, {0, 72, 72 + 218, 62}};
    EXPECT_EQ(midi.notes, expected);
    EXPECT_EQ(midi.velocity.at({0, 0, 60}), 127);  // full volume
    EXPECT_EQ(VoiceVelocity(0 * 8 - 2400), 32);    // volume 0: -24 dB
}

TEST_F(MidiTest, KeysAboveNote127AreLeftOutWithAWarning) {
    Song song =
        SongBuilder().Size(2).Loop(0, 2).Wait(100).Key(0, 0, 7).Key(0, 0, 8).Key(0, 1, 23).Build();
    song.header.instruments[0].octave = 8;  // key 7 is note 127, key 8 would be 128
    ASSERT_EQ(SaveSong(song, PathOf("high.zqk")), 1);
    std::string out, err;
    ASSERT_EQ(Run({"midi", PathOf("high.zqk"), PathOf("high.mid")}, &out, &err), 0);
    // Key 8 at step 0 gives note 128 and key 23 at step 1 gives 143, so two notes are dropped and
    // only note 127 remains.
    EXPECT_NE(err.find("2 notes above MIDI note 127"), std::string::npos) << err;
    const MidiEvents midi = Read("high.mid");
    EXPECT_EQ(midi.noteOns, (std::set<std::tuple<std::uint64_t, int, int>>{{0, 0, 127}}));
}

TEST_F(MidiTest, RefusesWhatAMidiFileCannotSay) {
    // Loop(0, 0) makes the loop empty, so three loops of it cannot be written.
    Song song = SongBuilder().Size(4).Loop(0, 0).Wait(100).Build();
    ASSERT_EQ(SaveSong(song, PathOf("still.zqk")), 1);
    std::string err;
    EXPECT_EQ(Run({"midi", PathOf("still.zqk"), PathOf("a.mid"), "--loops", "3"}, nullptr, &err),
              1);
    EXPECT_NE(err.find(PathOf("still.zqk") + ": the song does not loop"), std::string::npos) << err;
    // A wait of 5000 ms makes a quarter note 20000000 microseconds, more than the 16777215 that a
    // MIDI tempo event's three bytes can hold.
    song.header.musicWait = 5000;
    ASSERT_EQ(SaveSong(song, PathOf("slow.zqk")), 1);
    EXPECT_EQ(Run({"midi", PathOf("slow.zqk"), PathOf("a.mid")}, nullptr, &err), 1);
    EXPECT_NE(err.find("slower than a MIDI tempo can say"), std::string::npos) << err;
    EXPECT_EQ(Run({"midi", PathOf("slow.zqk"), PathOf("gone/a.mid")}, nullptr, &err), 1);
    // None of the failed runs left a.mid behind.
    EXPECT_FALSE(fs::exists(PathOf("a.mid")));
    // Without --loops the song with an empty loop is accepted, so the only failure left is the
    // missing folder, reported against the output path.
    ASSERT_EQ(Run({"midi", PathOf("still.zqk"), PathOf("gone/a.mid")}, nullptr, &err), 1);
    EXPECT_NE(err.find(PathOf("gone/a.mid") + ": cannot be written"), std::string::npos) << err;
}

}  // namespace
