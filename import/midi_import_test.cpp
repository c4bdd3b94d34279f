// The MIDI importer: its rules as tables over small hand-made files, the refusals of
// broken files, and the round trip from the export over the demo and random songs.
#include "import/midi_import.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <tuple>

#include "drum_samples.h"
#include "export/midi_export.h"
#include "import/midi_file_check.h"
#include "song/song_file.h"
#include "tests/support/temp_folder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Appends the low n bytes of v, most significant first, as MIDI header fields and chunk lengths
// are stored; PutBe(b, 500000, 3) adds 07 A1 20.
void PutBe(Bytes& b, std::uint32_t v, int n) {
    for (int i = n - 1; i >= 0; --i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Appends v as a MIDI variable-length quantity of seven bits per byte, most significant group
// first. Groups are built from the low end and inserted at the front, so only the first one made,
// the last byte, lacks the 0x80 flag. For example, 200 becomes 81 48 and 0 becomes a single 00.
void PutVarLen(Bytes& b, std::uint32_t v) {
    Bytes groups;
    do {
        groups.insert(groups.begin(),
                      static_cast<std::uint8_t>((v & 0x7F) | (groups.empty() ? 0 : 0x80)));
        v >>= 7;
    } while (v > 0);
    b.insert(b.end(), groups.begin(), groups.end());
}

// One track of events at absolute pulses, written in order.
struct TrackBuilder {
    // Pairs of absolute pulse and raw event bytes, kept in the order they were added; Body sorts
    // them by pulse.
    std::vector<std::pair<std::uint32_t, Bytes>> events;
    TrackBuilder& Event(std::uint32_t pulse, Bytes data) {
        events.push_back({pulse, std::move(data)});
        return *this;
    }
    // Writes a note-on with its full status byte and no note-off after it; channels are 0-based
    // here, so channel 9 is MIDI channel 10, the drums.
    TrackBuilder& Note(std::uint32_t pulse, int channel, int note, int velocity = 100) {
        return Event(pulse, {static_cast<std::uint8_t>(0x90 | channel),
                             static_cast<std::uint8_t>(note), static_cast<std::uint8_t>(velocity)});
    }
    // Set-tempo meta event FF 51 03 with the microseconds per quarter note in three big-endian
    // bytes.
    TrackBuilder& Tempo(std::uint32_t pulse, std::uint32_t us) {
        Bytes b = {0xFF, 0x51, 0x03};
        PutBe(b, us, 3);
        return Event(pulse, b);
    }
    // Marker meta event FF 06 with the text's length in one byte, as the loop tests use it.
    TrackBuilder& Marker(std::uint32_t pulse, const std::string& text) {
        Bytes b = {0xFF, 0x06, static_cast<std::uint8_t>(text.size())};
        b.insert(b.end(), text.begin(), text.end());
        return Event(pulse, b);
    }
    // stable_sort keeps events on the same pulse in the order they were added, e.g. a tempo ahead
    // of the notes at pulse 0. Sorting before taking differences keeps each delta, pulse minus the
    // previous pulse, from wrapping below zero.
    Bytes Body(bool end = true) const {
        auto sorted = events;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](auto& a, auto& b) { return a.first < b.first; });
        Bytes body;
        std::uint32_t now = 0;
        for (const auto& [pulse, data] : sorted) {
            PutVarLen(body, pulse - now);
            now = pulse;
            body.insert(body.end(), data.begin(), data.end());
        }
        // End-of-track FF 2F 00 after a zero delta; Body(false) leaves it out to build a track
        // without one.
        if (end) body.insert(body.end(), {0x00, 0xFF, 0x2F, 0x00});
        return body;
    }
};

// Builds a whole file: an MThd header of length 6 holding format, track count and pulses per
// quarter, then one MTrk chunk per builder with its body length in four bytes. The header takes
// bytes 0..13, so the first track's length field sits at 18..21 and its body starts at 22, offsets
// Spoiled relies on.
Bytes MidiFile(const std::vector<TrackBuilder>& tracks, std::uint16_t ppqn = 96,
               std::uint16_t format = 1) {
    Bytes b = {'M', 'T', 'h', 'd', 0, 0, 0, 6};
    PutBe(b, format, 2);
    PutBe(b, static_cast<std::uint32_t>(tracks.size()), 2);
    PutBe(b, ppqn, 2);
    for (const TrackBuilder& t : tracks) {
        const Bytes body = t.Body();
        b.insert(b.end(), {'M', 'T', 'r', 'k'});
        PutBe(b, static_cast<std::uint32_t>(body.size()), 4);
        b.insert(b.end(), body.begin(), body.end());
    }
    return b;
}

// EXPECT_TRUE does not stop the test, so a refused file reports its reason and an empty Song lets
// the caller's later checks still run.
Song Import(const Bytes& file, MidiImportReport& report, const MidiImportOptions& options = {}) {
    std::string problem;
    auto song = ImportMidiBytes(file, options, report, problem);
    EXPECT_TRUE(song) << problem;
    return song ? *song : Song{};
}

// A step word holds one bit per key of the track's rows; steps past the track's end read as false
// instead of indexing out of range.
bool Has(const Song& song, int track, std::uint32_t step, int key) {
    return step < song.tracks[track].size() && (song.tracks[track][step] >> key & 1u) != 0;
}

TEST(MidiImport, TempoGivesTheStepTime) {
    // Each row has a first tempo, the expected step wait and whether it was clamped. The wait is a
    // sixteenth in milliseconds, tempo / 4000. For example, 600000 gives 150, no tempo reads as
    // 500000 and gives 125, and 602000 gives 150.5, rounded to 151. The values 10000 and 8000000
    // give 2.5 and 2000, which end up clamped to 20 and 1000.
    struct Row {
        std::optional<std::uint32_t> tempo;
        std::uint32_t wait;
        bool clamped;
    } rows[] = {{600000, 150, false}, {std::nullopt, 125, false}, {500000, 125, false},
                {10000, 20, true},    {4000000, 1000, false},     {8000000, 1000, true},
                {602000, 151, false}};
    for (const Row& r : rows) {
        TrackBuilder t;
        if (r.tempo) t.Tempo(0, *r.tempo).Tempo(96, 300000);  // only the first tempo counts
        t.Note(0, 0, 60);
        MidiImportReport report;
        const Song song = Import(MidiFile({t}, 96, 0), report);
        // On a failure the row's tempo is printed, 0 for the row without one.
        EXPECT_EQ(song.header.musicWait, r.wait) << (r.tempo ? *r.tempo : 0);
        EXPECT_EQ(report.waitClamped, r.clamped);
    }
}

TEST(MidiImport, NotesStartOnTheNearestSixteenth) {
    // StepOfPulse rounds to the nearest sixteenth, a quarter of ppqn pulses, with halves going up.
    // At 96 a sixteenth is 24 pulses, so 11 goes to step 0, 12 to step 1, 35 to 1 and 36 to 2. At
    // ppqn 3 a sixteenth is 0.75 pulses, so pulse 2 is 2.67 steps and goes to 3. At ppqn 1, pulse
    // 1 is step 4.
    struct Row {
        std::uint16_t ppqn;
        std::uint32_t pulse;
        std::uint32_t step;
    } rows[] = {{96, 0, 0},    {96, 11, 0},     {96, 12, 1}, {96, 24, 1}, {96, 35, 1}, {96, 36, 2},
                {480, 119, 1}, {480, 1920, 16}, {3, 1, 1},   {3, 2, 3},   {1, 1, 4}};
    for (const Row& r : rows) {
        EXPECT_EQ(StepOfPulse(r.pulse, r.ppqn), r.step) << r.pulse << " of " << r.ppqn;
        MidiImportReport report;
        const Song song =
            Import(MidiFile({TrackBuilder().Note(r.pulse, 0, 60)}, r.ppqn, 0), report);
        // The key is the note's distance above MelodicNote of key 0 in the octave the importer
        // chose for Track I.
        const int key = 60 - MelodicNote(song.header.instruments[0].octave, 0);
        EXPECT_TRUE(Has(song, 0, r.step, key)) << r.pulse << " of " << r.ppqn;
    }
}

TEST(MidiImport, OctaveHoldsMostNotesAndTheRestAreDropped) {
    // Octave n covers the 24 notes from 24 + 12n, so 0 is 24..47 and 5 is 84..107. The importer
    // picks the octave holding most of the track's notes and counts the rest as out of range;
    // notes counts only those kept.
    struct Row {
        std::vector<int> notes;
        std::uint8_t octave;
        std::uint64_t dropped;
    } rows[] = {
        {{36, 40, 43, 59}, 1, 0},              // 36..59 holds all
        {{30, 33, 36, 40}, 0, 0},              // so do 24..47 and 36..59; 24..47 is centred nearer
        {{60, 64, 67, 72, 76, 79, 83}, 3, 0},  // 60..83 exactly
        {{48, 50, 52, 53, 55, 57, 59, 100}, 2, 1},
        {{20, 21, 22}, 0, 3},     // below every octave's rows
        {{120, 121, 100}, 5, 2},  // 84..107 is the highest
    };
    for (const Row& r : rows) {
        TrackBuilder t;
        // Notes lie a sixteenth apart (24 pulses at ppqn 96), so none share a step and every drop
        // comes from the range.
        for (std::size_t i = 0; i < r.notes.size(); ++i)
            t.Note(static_cast<std::uint32_t>(24 * i), 0, r.notes[i]);
        MidiImportReport report;
        const Song song = Import(MidiFile({t}, 96, 0), report);
        EXPECT_EQ(song.header.instruments[0].octave, r.octave) << r.notes.front();
        EXPECT_EQ(report.tracks[0].outOfRange, r.dropped) << r.notes.front();
        EXPECT_EQ(report.tracks[0].notes, r.notes.size() - r.dropped);
    }
}

TEST(MidiImport, DrumsFollowTheExportMappingAndVelocitySplit) {
    // Each row has a drum note on channel 10, its velocity and the key it must set at step 0 of
    // track index 3. Even keys are the loud form of a kind and odd keys the soft form, split by
    // velocity: 38 at 96 is key 4 and at 95 key 5. Notes such as 40, 44, 45, 81 and 27 still land
    // on one of the keys, and 49 and 51 share key 12.
    struct Row {
        int note;
        int velocity;
        int key;
    } rows[] = {{36, 112, 0}, {36, 80, 1},   {35, 112, 2},  {38, 96, 4},   {38, 95, 5},
                {46, 127, 8}, {42, 112, 10}, {42, 1, 11},   {49, 100, 12}, {51, 100, 12},
                {40, 100, 4}, {45, 20, 5},   {44, 100, 10}, {81, 100, 12}, {27, 100, 2}};
    for (const Row& r : rows) {
        MidiImportReport report;
        const Song song =
            Import(MidiFile({TrackBuilder().Note(0, 9, r.note, r.velocity)}, 96, 0), report);
        EXPECT_EQ(song.tracks[3][0], StepWord{1} << r.key) << r.note << " at " << r.velocity;
        // The export sends it back as the same kind, loud or soft as it came.
        EXPECT_EQ(DrumKeyOf(DrumNote(r.key), r.key % 2 == 0 ? 112 : 80), r.key);
    }
}

TEST(MidiImport, ChordsKeepEveryKeyAndRepeatsOnAStepAreCounted) {
    TrackBuilder t;
    // Pulses 0, 1 and 2 all round to step 0, so 60, 64 and 67 form a chord there. The second 60
    // finds its key already set, so it counts in sameStep and not in the track's notes, leaving 4
    // of 5.
    t.Note(0, 0, 60).Note(0, 0, 64).Note(1, 0, 67).Note(2, 0, 60).Note(24, 0, 72);
    MidiImportReport report;
    const Song song = Import(MidiFile({t}, 96, 0), report);
    const int base = MelodicNote(song.header.instruments[0].octave, 0);
    for (int n : {60, 64, 67}) EXPECT_TRUE(Has(song, 0, 0, n - base)) << n;
    EXPECT_TRUE(Has(song, 0, 1, 72 - base));
    EXPECT_EQ(report.sameStep, 1u);
    EXPECT_EQ(report.tracks[0].notes, 4u);
}

TEST(MidiImport, BusiestThreeChannelsOrTheNamedOnes) {
    TrackBuilder t;
    const int counts[] = {2, 0, 0, 5, 1, 4, 3};  // channels 1..7
    // Each channel's notes are a sixteenth apart on rising keys, so none collide and each
    // channel's count is exactly its number of notes.
    for (int c = 0; c < 7; ++c)
        for (int i = 0; i < counts[c]; ++i) t.Note(static_cast<std::uint32_t>(24 * i), c, 60 + i);
    MidiImportReport report;
    Import(MidiFile({t}, 96, 0), report);
    // Channels 4, 6 and 7 are busiest; they fill the tracks in channel order.
    EXPECT_EQ(report.tracks[0].channel, 3);
    EXPECT_EQ(report.tracks[1].channel, 5);
    EXPECT_EQ(report.tracks[2].channel, 6);
    // Left-out channels are listed in channel order with their note counts; channels 2 and 3,
    // which hold no notes, are not listed at all.
    ASSERT_EQ(report.channelsNotUsed.size(), 2u);
    EXPECT_EQ(report.channelsNotUsed[0], std::make_pair(0, std::uint64_t{2}));
    EXPECT_EQ(report.channelsNotUsed[1], std::make_pair(4, std::uint64_t{1}));

    // Named channels are given 1-based and fill the tracks in the order named: 5 goes to Track I,
    // 1 to Track II, and a track left without a channel reports -1.
    MidiImportOptions named;
    named.channels = {5, 1};
    Import(MidiFile({t}, 96, 0), report, named);
    EXPECT_EQ(report.tracks[0].channel, 4);
    EXPECT_EQ(report.tracks[1].channel, 0);
    EXPECT_EQ(report.tracks[2].channel, -1);

    // Channels 1 and 3 alone keep Tracks I and III, as the export writes them.
    Import(MidiFile({TrackBuilder().Note(0, 0, 60).Note(0, 2, 60)}, 96, 0), report);
    EXPECT_EQ(report.tracks[0].channel, 0);
    EXPECT_EQ(report.tracks[1].channel, -1);
    EXPECT_EQ(report.tracks[2].channel, 2);
}

TEST(MidiImport, LoopMarkersAndLength) {
    // Each row holds events and the expected musicSize and loop points in steps of 24 pulses.
    // Markers named loopStart and loopEnd set the loop; the length is the end marker, or the step
    // after a later note. Without markers the loop spans the whole length: the last event rounded
    // up to a bar of 16 steps, at least 16 and capped at 4096.
    struct Row {
        const char* name;
        TrackBuilder track;
        std::uint32_t size, loopStart, loopEnd;
    } rows[] = {
        {"markers",
         TrackBuilder().Marker(16 * 24, "loopStart").Marker(48 * 24, "loopEnd").Note(0, 0, 60), 48,
         16, 48},
        {"end marker only", TrackBuilder().Marker(20 * 24, "loopEnd").Note(0, 0, 60), 20, 0, 20},
        {"notes past the end marker",
         TrackBuilder().Marker(20 * 24, "loopEnd").Note(29 * 24, 0, 60), 30, 0, 20},
        {"no markers: to the bar",
         TrackBuilder().Note(17 * 24, 0, 60).Event(18 * 24, {0x80, 60, 0}), 32, 0, 32},
        {"short", TrackBuilder().Note(0, 0, 60), 16, 0, 16},
        {"long", TrackBuilder().Note(5000 * 24, 0, 60).Note(0, 0, 62), 4096, 0, 4096},
    };
    for (const Row& r : rows) {
        MidiImportReport report;
        const Song song = Import(MidiFile({r.track}, 96, 0), report);
        EXPECT_EQ(song.header.musicSize, r.size) << r.name;
        EXPECT_EQ(song.header.loopStart, r.loopStart) << r.name;
        EXPECT_EQ(song.header.loopEnd, r.loopEnd) << r.name;
        // Every track in song.tracks, the drum track included, is sized to musicSize.
        for (const auto& track : song.tracks) EXPECT_EQ(track.size(), r.size) << r.name;
    }
    // The note at step 5000 lies past the 4096-step cap and is counted once in beyondEnd.
    MidiImportReport report;
    Import(MidiFile({rows[5].track}, 96, 0), report);
    EXPECT_EQ(report.beyondEnd, 1u);
}

TEST(MidiImport, ReportSaysWhatWasDropped) {
    TrackBuilder t;
    // Channel 1 holds 60 twice on step 0 (pulse 1 rounds there) and note 10, which is below every
    // octave. Channels 2, 3 and 4 hold 1, 2 and 3 notes, so channel 2, the least busy, is left
    // out. Channel 10 holds one drum.
    t.Note(0, 0, 60)
        .Note(0, 0, 10)
        .Note(1, 0, 60)
        .Note(0, 1, 50)
        .Note(0, 2, 50)
        .Note(0, 2, 52)
        .Note(0, 3, 50)
        .Note(0, 3, 51)
        .Note(0, 3, 53)
        .Note(0, 9, 36);
    MidiImportReport report;
    Import(MidiFile({t}, 96, 0), report);
    std::string all;
    // The lines are joined so each expected phrase can be searched for anywhere in the report.
    for (const std::string& line : report.Lines()) all += line + "\n";
    EXPECT_NE(all.find("dropped: 1 notes of Track I outside its 24 rows"), std::string::npos)
        << all;
    EXPECT_NE(all.find("dropped: 1 notes that fell on a step already holding their key"),
              std::string::npos)
        << all;
    EXPECT_NE(all.find("not used: channel 2 (1 notes)"), std::string::npos) << all;
    EXPECT_NE(all.find("Track P: channel 10, 1 notes"), std::string::npos) << all;
}

// A file that must be refused, with a phrase its refusal reason must contain.
struct Broken {
    const char* name;
    Bytes bytes;
    const char* says;
};

// Copies `with` over the good file from byte `at`. In MidiFile's layout, 4 is the header length, 8
// the format, 10 the track count and 12 the pulses per quarter. Byte 18 is the track length, 23
// the first byte after the first delta, and 26..28 the tempo's value.
Bytes Spoiled(std::size_t at, std::initializer_list<std::uint8_t> with) {
    Bytes b = MidiFile({TrackBuilder().Tempo(0, 500000).Note(0, 0, 60).Note(96, 0, 62)});
    std::copy(with.begin(), with.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
    return b;
}

std::vector<Broken> BrokenFiles() {
    const Bytes good = MidiFile({TrackBuilder().Tempo(0, 500000).Note(0, 0, 60).Note(96, 0, 62)});
    std::vector<Broken> rows;
    rows.push_back({"empty", {}, "not a Standard MIDI File"});
    rows.push_back({"a song file", {'Z', 'Q', 'K', 0x80}, "not a Standard MIDI File"});
    // Ten bytes end inside the format and track-count fields.
    rows.push_back(
        {"header cut", Bytes(good.begin(), good.begin() + 10), "cut short inside its header"});
    // Dropping five bytes cuts into the last note and the end-of-track event while the track
    // length still counts them.
    rows.push_back({"truncated in a track", Bytes(good.begin(), good.end() - 5), "bytes follow"});
    // The first 14 bytes are the whole header, still declaring one track, with no chunk after it.
    rows.push_back(
        {"track missing", Bytes(good.begin(), good.begin() + 14), "declares 1 tracks but holds 0"});
    rows.push_back({"chunk longer than the file", Spoiled(18, {0, 0, 1, 0}), "bytes follow"});
    rows.push_back({"chunk shorter than its events", Spoiled(18, {0, 0, 0, 5}), "track 1"});
    rows.push_back({"1 GB length field", Spoiled(18, {0x40, 0, 0, 0}), "1073741824 bytes"});
    rows.push_back({"header length 1 GB", Spoiled(4, {0x40, 0, 0, 0}), "longer than the file"});
    rows.push_back({"running status at the start", Spoiled(23, {60}),  // first event's status byte
                    "running status"});
    rows.push_back({"tempo 0", Spoiled(26, {0, 0, 0}), "tempo of 0"});
    rows.push_back({"10,000 tracks", Spoiled(10, {0x27, 0x10}), "declares 10000 tracks"});
    rows.push_back({"format 2", Spoiled(8, {0, 2}), "format 2"});
    // A first byte with its top bit set marks SMPTE time division in place of pulses per quarter.
    rows.push_back({"SMPTE time", Spoiled(12, {0xE7, 0x28}), "SMPTE"});
    rows.push_back({"no pulses", Spoiled(12, {0, 0}), "0 pulses"});
    // MidiFile({}) is a bare header declaring 0 tracks; byte 11, the low byte of the track count,
    // is raised to 1 before a track is appended by hand.
    Bytes noEnd = MidiFile({});
    noEnd[11] = 1;
    // Body(false) leaves out end-of-track, so the track ends right after its note; its short
    // length fits the one byte written.
    const Bytes body = TrackBuilder().Note(0, 0, 60).Body(false);
    noEnd.insert(noEnd.end(),
                 {'M', 'T', 'r', 'k', 0, 0, 0, static_cast<std::uint8_t>(body.size())});
    noEnd.insert(noEnd.end(), body.begin(), body.end());
    rows.push_back({"no end of track", noEnd, "no end-of-track"});
    Bytes longDelta = MidiFile({});
    longDelta[11] = 1;
    // The delta FF FF FF FF 7F runs to five bytes, one more than the four a MIDI time may take;
    // the chunk length of 9 covers it, the note-on and a trailing byte.
    longDelta.insert(longDelta.end(), {'M', 'T', 'r', 'k', 0, 0, 0, 9, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F,
                                       0x90, 60, 100, 0});
    rows.push_back({"five-byte time", longDelta, "cut short inside an event's time"});
    Bytes farTime = MidiFile({});
    farTime[11] = 1;
    Bytes far;
    // FF FF FF 7F is the largest four-byte delta, 0x0FFFFFFF pulses, so the second event already
    // lies beyond kMaxMidiPulses. Each event takes 7 bytes, so the 39-byte track still fits a
    // one-byte length.
    for (int i = 0; i < 5; ++i) far.insert(far.end(), {0xFF, 0xFF, 0xFF, 0x7F, 0x90, 60, 100});
    far.insert(far.end(), {0x00, 0xFF, 0x2F, 0x00});
    farTime.insert(farTime.end(),
                   {'M', 'T', 'r', 'k', 0, 0, 0, static_cast<std::uint8_t>(far.size())});
    farTime.insert(farTime.end(), far.begin(), far.end());
    rows.push_back({"time beyond an int", farTime, "too far in time"});
    return rows;
}

TEST(MidiImport, BrokenFilesAreRefusedWithAReason) {
    for (const Broken& b : BrokenFiles()) {
        MidiImportReport report;
        std::string problem;
        EXPECT_FALSE(ImportMidiBytes(b.bytes, {}, report, problem)) << b.name;
        // Each refusal is matched by a phrase from its reason, not the whole text.
        EXPECT_NE(problem.find(b.says), std::string::npos) << b.name << ": " << problem;
    }
}

// System-exclusive messages (F0 and the F7 escape) are skipped with their time kept, and
// running status after a channel message is read.
TEST(MidiImport, SysExIsSkippedAndRunningStatusRead) {
    TrackBuilder t;
    // F0 03 7E 7F F7 is a system-exclusive message of three bytes by its length, and F7 02 01 02
    // the escape form with two. Both must be skipped with their deltas counted, or the note at
    // pulse 48 would not land on step 2.
    t.Event(0, {0xF0, 0x03, 0x7E, 0x7F, 0xF7})
        .Note(0, 0, 60)
        .Event(24, {64, 100})  // running status: note-on 64 on channel 1
        .Event(36, {0xF7, 0x02, 0x01, 0x02})
        .Note(48, 0, 67);
    MidiImportReport report;
    const Song song = Import(MidiFile({t}, 96, 0), report);
    const int base = MelodicNote(song.header.instruments[0].octave, 0);
    EXPECT_TRUE(Has(song, 0, 0, 60 - base));
    EXPECT_TRUE(Has(song, 0, 1, 64 - base));
    EXPECT_TRUE(Has(song, 0, 2, 67 - base));
    EXPECT_EQ(report.tracks[0].notes, 3u);
}

TEST(MidiImport, OtherChunksAndALongerHeaderAreSkipped) {
    Bytes alien = MidiFile({TrackBuilder().Note(0, 0, 60)});
    // An unknown chunk with a two-byte body goes between the header and the track.
    alien.insert(alien.begin() + 14, {'X', 'F', 'I', 'H', 0, 0, 0, 2, 1, 2});
    Bytes longHeader = MidiFile({TrackBuilder().Note(0, 0, 60)});
    // The header length becomes 9 with three extra bytes after the standard six, so the track is
    // found only by skipping the stated length.
    longHeader[7] = 9;
    longHeader.insert(longHeader.begin() + 14, {7, 7, 7});
    for (const Bytes& b : {alien, longHeader}) {
        MidiImportReport report;
        const Song song = Import(b, report);
        EXPECT_EQ(report.tracks[0].notes, 1u);
        EXPECT_NE(song.tracks[0][0], 0u);
    }
}

TEST(MidiImport, SongPathBesideNeverOverwrites) {
    const TempFolder folder("midi_import_paths");
    const auto dir = folder.Dir();
    // The upper-case .MID still counts as MIDI, and replace_extension gives a lower-case .zqk
    // beside it.
    const std::string midi = (dir / "tune.MID").string();
    EXPECT_TRUE(IsMidiPath(midi));
    EXPECT_TRUE(IsMidiPath("a.midi"));
    EXPECT_FALSE(IsMidiPath("a.zqk"));
    EXPECT_EQ(FreeSongPathBeside(midi), (dir / "tune.zqk").string());
    // Each file written takes its name, so the next call moves on to the next number.
    std::ofstream(dir / "tune.zqk") << "x";
    EXPECT_EQ(FreeSongPathBeside(midi), (dir / "tune-2.zqk").string());
    std::ofstream(dir / "tune-2.zqk") << "x";
    EXPECT_EQ(FreeSongPathBeside(midi), (dir / "tune-3.zqk").string());
}

// --- The round trip: export, import, export again; the notes are the same. ---

// Every note-on of a MIDI file as (tick, channel, note, loud); drum loudness by the split,
// melodic velocity left out (it follows the track's volume, which MIDI does not carry).
std::set<std::tuple<std::uint64_t, int, int, bool>> NoteOns(const Bytes& file) {
    std::string problem;
    const auto score = ReadMidiScore(file, problem);
    EXPECT_TRUE(score) << problem;
    std::set<std::tuple<std::uint64_t, int, int, bool>> notes;
    if (!score) return notes;
    // Collecting into a set makes the comparison ignore the order in which notes are written.
    for (const ScoreNoteOn& n : score->notes)
        notes.insert({n.pulse, n.channel, n.note,
                      n.channel == kMidiDrumChannel && n.velocity >= kLoudDrumVelocity});
    return notes;
}

// Exports the song, imports that file and exports the result again; the two files must hold the
// same note-ons and the import must recover the step wait. Nothing may be dropped for range,
// repeats or length.
void ExpectRoundTrip(const Song& song, const std::string& name) {
    Bytes first;
    const MidiResult exported = BuildMidiFile(song, drum_samples::Find, {}, first);
    ASSERT_TRUE(exported.ok) << name << ": " << exported.problem;
    MidiImportReport report;
    std::string problem;
    const auto imported = ImportMidiBytes(first, {}, report, problem);
    ASSERT_TRUE(imported) << name << ": " << problem;
    Bytes second;
    ASSERT_TRUE(BuildMidiFile(*imported, drum_samples::Find, {}, second).ok) << name;
    EXPECT_EQ(NoteOns(first), NoteOns(second)) << name;
    EXPECT_EQ(imported->header.musicWait, song.header.musicWait) << name;
    // The expected loop end is the smaller of loopEnd and musicSize, e.g. loopEnd 620 of a
    // 600-step song expects 600. The loop is compared only when at least one step remains in it.
    const std::uint32_t end = std::min(song.header.loopEnd, song.header.musicSize);
    if (song.header.loopStart < end) {
        EXPECT_EQ(imported->header.loopStart, song.header.loopStart) << name;
        EXPECT_EQ(imported->header.loopEnd, end) << name;
    }
    EXPECT_EQ(report.sameStep + report.beyondEnd, 0u) << name;
    for (const ImportedTrack& t : report.tracks) EXPECT_EQ(t.outOfRange, 0u) << name;
}

TEST(MidiRoundTrip, DemoSongs) {
    for (const char* name : {"sunrise.zqk", "chiptune-march.zqk", "night-drive.zqk"}) {
        Song song;
        ASSERT_EQ(LoadSong(song, std::string(ZQK_SOURCE_DIR "/examples/") + name), 1) << name;
        ExpectRoundTrip(song, name);
        Bytes file;
        // Each demo song must give the export more than 100 notes, so the round trip is not
        // passing on a nearly empty file.
        EXPECT_GT(BuildMidiFile(song, drum_samples::Find, {}, file).notes, 100u) << name;
    }
}

std::uint32_t RoundTripSeed() {
    // ZQK_ROUNDTRIP_SEED chooses another seed to repeat or widen the random run; text that is not
    // a number reads as 0.
    const char* text = std::getenv("ZQK_ROUNDTRIP_SEED");
    return text ? static_cast<std::uint32_t>(std::strtoul(text, nullptr, 10)) : 20261217u;
}

// Draws a song with a step wait of 20..1000 and 16..600 steps, and a loop that starts inside the
// song and may end up to 20 steps past it.
Song RandomSong(std::mt19937& rng) {
    auto pick = [&rng](std::uint32_t low, std::uint32_t high) {
        return std::uniform_int_distribution<std::uint32_t>(low, high)(rng);
    };
    Song song;
    InitNewSong(song);
    song.header.musicWait = pick(20, 1000);
    song.header.musicSize = pick(16, 600);
    song.header.loopStart = pick(0, song.header.musicSize - 1);
    song.header.loopEnd = pick(song.header.loopStart + 1, song.header.musicSize + 20);
    ResizeTracks(song);
    for (int t = 0; t < kMelodicTrackCount; ++t) {
        TrackInstrument& i = song.header.instruments[t];
        i.octave = static_cast<std::uint8_t>(pick(0, 5));
        // Lengths are multiples of 20 from 40 to 44100.
        i.length = static_cast<std::int32_t>(pick(2, 2205) * 20);
        i.volume = static_cast<std::int32_t>(pick(1, 300));
    }
    song.header.drumVolume = static_cast<std::int32_t>(pick(1, 300));
    // One density for the whole song: each key of each step is set with a chance of density / 3
    // percent, so densities 1 and 2 leave every track empty.
    const std::uint32_t density = pick(1, 30);
    for (int t = 0; t < kTrackCount; ++t) {
        if (pick(0, 5) == 0) continue;  // now and then an empty track
        for (StepWord& w : song.tracks[static_cast<std::size_t>(t)]) {
            for (int k = 0; k < kKeysPerTrack; ++k)
                if (pick(0, 99) < density / 3) w |= StepWord{1} << k;
            // About one step in ten gets one of the pan codes 0..7 through WithPan.
            if (pick(0, 9) == 0) w = WithPan(w, static_cast<PanCode>(pick(0, 7)));
        }
    }
    return song;
}

TEST(MidiRoundTrip, RandomSongs) {
    const std::uint32_t seed = RoundTripSeed();
    std::mt19937 rng(seed);
    // Every song comes from the same seed, so a failure's name, seed and song index, is enough to
    // repeat it.
    for (int i = 0; i < 40; ++i) {
        const Song song = RandomSong(rng);
        ExpectRoundTrip(song, "seed " + std::to_string(seed) + " song " + std::to_string(i));
    }
}

}  // namespace
