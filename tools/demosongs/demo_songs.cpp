// The demo songs shipped in examples/: built in code from note patterns.
#include "tools/demosongs/demo_songs.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "song/song_file.h"
#include "tools/demosongs/song_builder.h"

namespace {

// Every bar starts at a multiple of kBar, and PutBars needs each pattern to fill exactly this many
// steps.
constexpr std::uint32_t kBar = 16;  // steps per bar: sixteenth notes

// This is one track's sound, copied field by field into the song header by SetInstrument.
struct InstrumentSetting {
    std::uint8_t octave;
    std::uint8_t icon;
    std::int32_t length;  // samples, a multiple of 20
    std::int32_t volume;
    Waveform waveform;
    Envelope envelope;
};

// std::copy writes as many entries as the Waveform and Envelope hold, so they must fit the
// instrument's arrays.
void SetInstrument(Song& song, int track, const InstrumentSetting& s) {
    TrackInstrument& inst = song.header.instruments[track];
    inst.octave = s.octave;
    inst.icon = s.icon;
    inst.length = s.length;
    inst.volume = s.volume;
    std::copy(s.waveform.begin(), s.waveform.end(), inst.waveform);
    std::copy(s.envelope.begin(), s.envelope.end(), inst.envelope);
}

// InitNewSong fills in the defaults first. The loop is then set to span the whole song, and
// ResizeTracks is called only after musicSize holds the new length.
Song NewSong(std::uint32_t steps, std::uint32_t wait, std::int32_t drumVolume) {
    Song song;
    InitNewSong(song);
    song.header.musicSize = steps;
    song.header.loopStart = 0;
    song.header.loopEnd = steps;
    song.header.musicWait = wait;
    song.header.drumVolume = drumVolume;
    ResizeTracks(song);
    return song;
}

// Writes one bar pattern per entry, bar after bar from `firstBar`.
void PutBars(Song& song, int track, std::uint32_t firstBar, const std::vector<std::string>& bars) {
    for (std::size_t i = 0; i < bars.size(); ++i) {
        // Entry i goes to step (firstBar + i) × 16; with firstBar 2, entry 1 starts at step 48.
        const std::uint32_t at = (firstBar + static_cast<std::uint32_t>(i)) * kBar;
        const int written = track == kPercussionTrack ? PutDrums(song, at, bars[i])
                                                      : PutNotes(song, track, at, bars[i]);
        // Any bar that does not yield exactly 16 steps stops the tool with the bar number, the
        // track and the pattern text, so a bad pattern never reaches a written song.
        if (written != static_cast<int>(kBar)) {
            std::fprintf(stderr,
                         "demo song bar %u of track %d is not 16 steps of valid notes: %s\n",
                         firstBar + static_cast<unsigned>(i), track, bars[i].c_str());
            std::abort();
        }
    }
}

}  // namespace

Song MakeSunrise() {
    // The song is 8 bars long. The three numbers are passed through as steps, musicWait and
    // drumVolume.
    Song song = NewSong(8 * kBar, 150, 182);
    SetInstrument(song, 0,
                  {3, 4, 9900, 208, OrganWave(70, 0.25, 0.1), ShapedEnvelope(2, 120, 22, 40, 6)});
    SetInstrument(song, 1, {1, 17, 7700, 215, TriangleWave(90), ShapedEnvelope(1, 127, 30, 60, 8)});
    SetInstrument(song, 2,
                  {2, 31, 5060, 175, SoftSquareWave(60, 0.6), ShapedEnvelope(1, 110, 7, 4, 3)});

    // Melody over C | G | Am | F, twice, the second time higher.
    PutBars(song, 0, 0,
            {"E5 . . . G5 . . . E5 . D5 . C5 . . .", "D5 . . . B4 . . . D5 . G5 . . . . .",
             "C5 . . . E5 . . . A5 . G5 . E5 . . .", "F5 . . . E5 . . . C5 . . . . . . .",
             "E5 . G5 . A5 . . . G5 . E5 . D5 . . .", "D5 . . . G5 . . . B5 . A5 . G5 . . .",
             "A5 . G5 . E5 . . . C5 . D5 . E5 . . .", "F5 . . . E5 . D5 . C5 . . . B4 . D5 ."});
    const char* roots[] = {"C", "G", "A", "F"};
    const char* fifths[] = {"G", "D", "E", "C"};
    for (std::uint32_t bar = 0; bar < 8; ++bar) {
        // Each bar plays its root at steps 0 and 6 in octave 2, at step 8 in octave 3, and its
        // fifth at step 12. The fifth's octave is chosen so it always lands above the octave-2
        // root: C2 to G2, G2 to D3, A2 to E3, F2 to C3.
        const std::string r = roots[bar % 4], f = fifths[bar % 4];
        const std::string fifthOctave = (f == "C" || f == "D" || f == "E") ? "3" : "2";
        PutBars(song, 1, bar,
                {r + "2 . . . . . " + r + "2 . " + r + "3 . . . " + f + fifthOctave + " . . ."});
    }
    // A harp climbing through each chord, drifting from left to right and back.
    const char* arps[] = {
        "C4 . E4 . G4 . C4 . E4 . G4 . E4 . G4 .", "B3 . D4 . G4 . B3 . D4 . G4 . D4 . G4 .",
        "A3 . C4 . E4 . A3 . C4 . E4 . C4 . E4 .", "A3 . C4 . F4 . A3 . C4 . F4 . C4 . F4 ."};
    // A pan is set on every even step of the harp. Starting at index bar % 8 moves each bar one
    // place further along the sweep.
    const PanCode sweep[] = {2, 3, 4, 5, 6, 5, 4, 3};
    for (std::uint32_t bar = 0; bar < 8; ++bar) {
        PutBars(song, 2, bar, {arps[bar % 4]});
        for (std::uint32_t i = 0; i < 8; ++i)
            PutPan(song, 2, bar * kBar + 2 * i, sweep[(bar + i) % 8]);
    }
    // Light drums first, the full kit in the second half.
    for (std::uint32_t bar = 0; bar < 4; ++bar) {
        // Only the first bar's downbeat adds "c" to the kick.
        PutBars(song, 3, bar,
                {std::string(bar == 0 ? "K+c" : "K") + " . h . . . h . k . h . . . h ."});
    }
    for (std::uint32_t bar = 4; bar < 8; ++bar) {
        // Bar 4's downbeat takes "K+c", and bar 7 swaps the hit at step 14 for "s+o". Each variant
        // still gives 16 tokens.
        PutBars(song, 3, bar,
                {std::string(bar == 4 ? "K+c" : "K+h") + " . h . S+h . H . K+h . h k S+h . " +
                 (bar == 7 ? "s+o" : "h") + " s"});
    }
    // The lead moves a little with the phrases.
    PutPan(song, 0, 0, 4);
    // The lead's pan changes at bars 4 and 6, where the phrases change.
    PutPan(song, 0, 4 * kBar, 3);
    PutPan(song, 0, 6 * kBar, 5);
    PutPan(song, 1, 0, 4);
    PutPan(song, 3, 0, 4);
    return song;
}

Song MakeChiptuneMarch() {
    Song song = NewSong(8 * kBar, 115, 190);
    SetInstrument(song, 0, {3, 9, 5280, 190, PulseWave(64, 64), ShapedEnvelope(1, 115, 40, 70, 5)});
    SetInstrument(song, 1,
                  {1, 22, 4400, 225, PulseWave(80, 128), ShapedEnvelope(1, 120, 12, 30, 4)});
    SetInstrument(song, 2, {2, 40, 2200, 160, TriangleWave(80), ShapedEnvelope(1, 110, 10, 20, 4)});

    // G | C | D | G | Em | C | D | G
    PutBars(song, 0, 0,
            {"G4 . B4 . D5 . . . D5 . B4 . G4 . . .", "E5 . . . E5 . D5 . C5 . . . E5 . . .",
             "D5 . C5 . B4 . A4 . F#4 . A4 . D5 . . .", "B4 . . . G4 . . . G4 . A4 . B4 . . .",
             "E5 . . . G5 . . . E5 . D5 . B4 . . .", "C5 . E5 . G5 . . . E5 . C5 . E5 . . .",
             "F#5 . . . E5 . D5 . A4 . . . F#5 . E5 .", "G5 . . . D5 . . . B4 . D5 . G5 . . ."});
    // Oom-pah: root and fifth in the bass, the chord off the beat.
    const char* bass[] = {
        "G2 . . . D3 . . . G2 . . . D3 . B2 .",  "C3 . . . G2 . . . C3 . . . G2 . . .",
        "D3 . . . A2 . . . D3 . . . A2 . F#2 .", "G2 . . . D3 . . . G2 . A2 . B2 . . .",
        "E2 . . . B2 . . . E2 . . . B2 . . .",   "C3 . . . G2 . . . C3 . . . G2 . . .",
        "D3 . . . A2 . . . D3 . . . C3 . A2 .",  "G2 . . . D3 . . . G2 . . . G2 . . ."};
    // A "+" joins notes that start on the same step, so each entry here is one three-note chord.
    const char* chords[] = {"G3+B3+D4", "G3+C4+E4", "F#3+A3+D4", "G3+B3+D4",
                            "G3+B3+E4", "G3+C4+E4", "F#3+A3+D4", "G3+B3+D4"};
    for (std::uint32_t bar = 0; bar < 8; ++bar) {
        PutBars(song, 1, bar, {bass[bar]});
        const std::string c = chords[bar];
        // The chord falls on steps 2, 6, 10 and 14, the off-beats.
        PutBars(song, 2, bar, {". . " + c + " . . . " + c + " . . . " + c + " . . . " + c + " ."});
        // The chords answer from alternating sides.
        for (std::uint32_t beat = 0; beat < 4; ++beat)
            PutPan(song, 2, bar * kBar + 4 * beat + 2, beat % 2 ? 6 : 2);
    }
    // Marching snare: soft taps, loud accents, a roll into the repeat.
    for (std::uint32_t bar = 0; bar < 8; ++bar) {
        std::string first = bar == 0 ? "K+C" : (bar == 4 ? "K+c" : "K");
        // Bars 3 and 7 end in fills, and bar 7's fill closes the loop. The fixed middle part gives
        // 12 tokens, and each ending adds 4.
        std::string end = bar == 7 ? "S s S S+o" : (bar == 3 ? "S s s s" : "S . s .");
        PutBars(song, 3, bar, {first + " . s s S . s . k+H . s s " + end});
    }
    PutPan(song, 0, 0, 4);
    PutPan(song, 0, 4 * kBar, 5);
    PutPan(song, 0, 6 * kBar, 3);
    PutPan(song, 1, 0, 4);
    return song;
}

Song MakeNightDrive() {
    Song song = NewSong(8 * kBar, 130, 192);
    SetInstrument(song, 0,
                  {3, 55, 13200, 200, SoftSquareWave(62, 1.5), ShapedEnvelope(4, 110, 28, 55, 10)});
    SetInstrument(song, 1, {1, 63, 2640, 230, SawWave(80), ShapedEnvelope(1, 127, 14, 50, 4)});
    SetInstrument(song, 2,
                  {2, 77, 3300, 165, OrganWave(65, 0.5, 0.3), ShapedEnvelope(1, 115, 9, 6, 3)});

    // Am | F | C | G, twice.
    PutBars(song, 0, 0,
            {"A4 . . . . . C5 . E5 . . . D5 . C5 .", "C5 . . . . . A4 . . . . . . . . .",
             "G4 . . . C5 . . . E5 . . . G5 . . .", "F5 . E5 . D5 . . . B4 . . . . . . .",
             "A5 . . . G5 . . . E5 . . . C5 . D5 .", "E5 . . . . . C5 . A4 . . . C5 . . .",
             "E5 . G5 . . . E5 . G5 . A5 . G5 . . .", "D5 . . . B4 . . . G4 . . . B4 . D5 ."});
    const char* roots[] = {"A", "F", "C", "G"};
    const char* arps[] = {"A3 C4 E4 A4", "F3 A3 C4 F4", "G3 C4 E4 G4", "G3 B3 D4 G4"};
    for (std::uint32_t bar = 0; bar < 8; ++bar) {
        // The bass plays eighth notes on one root, jumping up an octave on steps 6 and 12.
        const std::string low = std::string(roots[bar % 4]) + "2";
        const std::string high = std::string(roots[bar % 4]) + "3";
        PutBars(song, 1, bar,
                {low + " . " + low + " . " + low + " . " + high + " . " + low + " . " + low +
                 " . " + high + " . " + low + " ."});
        // Sixteenth arpeggio up and down, bouncing between the sides.
        const std::string a = arps[bar % 4];
        std::vector<std::string> notes;
        // The chord string is split on spaces into its four note names. On the last name, find
        // returns npos, so substr takes the rest of the string and the loop ends.
        for (std::size_t at = 0; at < a.size();) {
            const auto end = a.find(' ', at);
            notes.push_back(a.substr(at, end - at));
            at = end == std::string::npos ? a.size() : end + 1;
        }
        // These are indexes into the four notes, giving an up-and-down arpeggio.
        const int order[16] = {0, 1, 2, 3, 2, 1, 0, 1, 2, 3, 2, 1, 0, 1, 2, 3};
        std::string pattern;
        for (int i = 0; i < 16; ++i)
            pattern += (i % 2 == 1 && bar < 2 ? std::string(".") : notes[order[i]]) + " ";
        PutBars(song, 2, bar, {pattern});
        for (std::uint32_t i = 0; i < 16; i += 2)
            PutPan(song, 2, bar * kBar + i, (i / 2) % 2 ? 6 : 2);
    }
    for (std::uint32_t bar = 0; bar < 8; ++bar) {
        const std::string start = bar == 0 ? "K+C" : (bar == 4 ? "K+c" : "K");
        const std::string fill = (bar % 4 == 3) ? "S s+o" : "h o";
        // Every fourth bar ends in a snare fill, and a 14-token body plus a 2-token ending gives
        // the 16 steps.
        PutBars(song, 3, bar, {start + " h H h S h H h K h B+H h S h " + fill});
    }
    PutPan(song, 0, 0, 5);
    PutPan(song, 0, 4 * kBar, 3);
    PutPan(song, 1, 0, 4);
    // The first two bars, with their thinner arpeggio and the opening crash, are an intro
    // played once; the loop goes round the C | G | Am | F | C | G that follows.
    song.header.loopStart = 2 * kBar;
    return song;
}

std::span<const DemoSong> DemoSongs() {
    // Each entry pairs a file name with its builder function. The static array outlives every
    // call, so the returned span stays valid.
    static constexpr DemoSong kSongs[] = {
        {"sunrise.zqk", &MakeSunrise},
        {"chiptune-march.zqk", &MakeChiptuneMarch},
        {"night-drive.zqk", &MakeNightDrive},
    };
    return kSongs;
}
