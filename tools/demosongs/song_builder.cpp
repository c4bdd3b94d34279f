// Small helpers for writing songs in code: note patterns, drawn waveforms and envelopes.
#include "tools/demosongs/song_builder.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

// Empty parts are dropped, so repeated, leading or trailing separators add no entries: "C4  . "
// splits into "C4" and ".".
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    while (!text.empty()) {
        const auto at = text.find(separator);
        const std::string_view part = text.substr(0, at);
        if (!part.empty()) parts.push_back(part);
        if (at == std::string_view::npos) break;
        text.remove_prefix(at + 1);
    }
    return parts;
}

std::int8_t Clamp(double v, int low, int high) {
    // The value is rounded to the nearest integer before clamping, so 69.6 becomes 70.
    return static_cast<std::int8_t>(std::clamp(static_cast<int>(std::lround(v)), low, high));
}

// f is sampled at 256 phases in [0, 1) and scaled so that its largest magnitude lands on
// amplitude. SineWave(70) gives 70 at sample 64 and -70 at sample 192.
Waveform Shape(int amplitude, double (*f)(double phase, double p1, double p2), double p1 = 0,
               double p2 = 0) {
    Waveform w{};
    double peak = 0;
    for (int i = 0; i < 256; ++i) peak = std::max(peak, std::fabs(f(i / 256.0, p1, p2)));
    for (int i = 0; i < 256; ++i) w[i] = Clamp(amplitude * f(i / 256.0, p1, p2) / peak, -99, 99);
    return w;
}

constexpr double kTau = 2 * std::numbers::pi;

// Fills the step's key mask with `keys` using `token` split on '+' and `keyOf`.
template <typename KeyOf>
int PutTokens(Song& song, int track, std::uint32_t firstStep, std::string_view pattern,
              KeyOf keyOf) {
    const std::vector<std::string_view> tokens = Split(pattern, ' ');
    // All tokens are checked in a first pass, so a bad token or an overrun returns -1 before any
    // step changes.
    if (firstStep + tokens.size() > song.tracks[track].size()) return -1;
    std::vector<std::uint32_t> masks(tokens.size(), 0);
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        // A "." token leaves its mask at 0, and OR-ing 0 leaves the step unchanged.
        if (tokens[i] == ".") continue;
        for (std::string_view part : Split(tokens[i], '+')) {
            const int key = keyOf(part);
            if (key < 0 || key > 23) return -1;
            masks[i] |= 1u << key;
        }
    }
    // Masks are OR-ed in, so whatever a step already held stays, pan bits included.
    for (std::size_t i = 0; i < tokens.size(); ++i) song.tracks[track][firstStep + i] |= masks[i];
    return static_cast<int>(tokens.size());
}

}  // namespace

int KeyOfNote(std::string_view name, int octave) {
    // The table is indexed by the letter minus 'A'.
    static constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return -1;
    int semitone = kSemitone[name[0] - 'A'];
    std::size_t at = 1;
    // A sharp or flat can push the semitone outside 0 to 11. On octave 3, "Cb4" gives -1 and is
    // refused, while "Cb5" gives key 11, the same as "B4".
    if (name[at] == '#') {
        ++semitone;
        ++at;
    } else if (name[at] == 'b') {
        --semitone;
        ++at;
    }
    // Exactly one digit must follow. The size test comes first, so nothing past the end is read.
    if (at + 1 != name.size() || name[at] < '0' || name[at] > '9') return -1;
    const int noteOctave = name[at] - '0';
    // Key 0 is C of octave+1. "F#3" on octave 2 gives (3-3)*12+6 = 6, and "Bb5" on octave 3 gives
    // (5-4)*12+10 = 22.
    const int key = (noteOctave - (octave + 1)) * 12 + semitone;
    return key >= 0 && key <= 23 ? key : -1;
}

int PutNotes(Song& song, int track, std::uint32_t firstStep, std::string_view pattern) {
    // Tracks past the melodic ones use octave 0, so their note names run from C1 to B2.
    const int octave = track < kMelodicTrackCount ? song.header.instruments[track].octave : 0;
    return PutTokens(song, track, firstStep, pattern,
                     [octave](std::string_view n) { return KeyOfNote(n, octave); });
}

int PutDrums(Song& song, std::uint32_t firstStep, std::string_view pattern) {
    // Each uppercase letter takes an even key and its lowercase pair the next odd key. Keys 6 and
    // 7 and everything above 13 are never produced.
    return PutTokens(song, kPercussionTrack, firstStep, pattern, [](std::string_view n) {
        if (n.size() != 1) return -1;
        switch (n[0]) {
            case 'K':
                return 0;
            case 'k':
                return 1;
            case 'B':
                return 2;
            case 'b':
                return 3;
            case 'S':
                return 4;
            case 's':
                return 5;
            case 'O':
                return 8;
            case 'o':
                return 9;
            case 'H':
                return 10;
            case 'h':
                return 11;
            case 'C':
                return 12;
            case 'c':
                return 13;
            default:
                return -1;
        }
    });
}

void PutPan(Song& song, int track, std::uint32_t step, PanCode code) {
    StepWord& w = song.tracks[track][step];
    // Only the pan code changes; the builder test shows that pan 0 leaves the bare key mask.
    w = WithPan(w, code);
}

Waveform SineWave(int amplitude) {
    return Shape(amplitude, [](double x, double, double) { return std::sin(kTau * x); });
}

Waveform OrganWave(int amplitude, double second, double third) {
    return Shape(
        amplitude,
        [](double x, double a2, double a3) {
            return std::sin(kTau * x) + a2 * std::sin(2 * kTau * x) + a3 * std::sin(3 * kTau * x);
        },
        second, third);
}

Waveform SoftSquareWave(int amplitude, double hardness) {
    return Shape(
        amplitude,
        [](double x, double k, double) { return std::tanh((1 + k) * std::sin(kTau * x)); },
        hardness);
}

// The magnitude is largest at x = 0.5, so sample 128 is -amplitude and the sample before it is
// just under +amplitude. For SawWave(90) that is about 89.
Waveform SawWave(int amplitude) {
    // Rises from 0 to the top, drops to the bottom at mid-period, rises back to 0.
    return Shape(amplitude, [](double x, double, double) { return x < 0.5 ? 2 * x : 2 * x - 2; });
}

Waveform TriangleWave(int amplitude) {
    return Shape(amplitude, [](double x, double, double) {
        // The wave is 0 at the start, 1 at a quarter period and -1 at three quarters, so
        // TriangleWave(99)[64] is 99.
        return x < 0.25 ? 4 * x : (x < 0.75 ? 2 - 4 * x : 4 * x - 4);
    });
}

Waveform PulseWave(int amplitude, int duty) {
    const double high = 1.0 - duty / 256.0;  // high and low levels that average zero
    const double low = -duty / 256.0;
    Waveform w{};
    // The larger of the two levels reaches amplitude. PulseWave(64, 64) has high 0.75, low -0.25
    // and scale 85.3, giving 64 then -21.
    const double scale = amplitude / std::max(high, -low);
    for (int i = 0; i < 256; ++i) w[i] = Clamp((i < duty ? high : low) * scale, -99, 99);
    return w;
}

Envelope ShapedEnvelope(int attack, int peak, double decay, int floor, int release) {
    Envelope e{};
    for (int i = 0; i < 64; ++i) {
        double level;
        if (i < attack) {
            // The attack never starts at 0 and reaches peak at i = attack. With attack 3 and peak
            // 120 the points are 30, 60, 90 and then 120, where the decay begins.
            level = peak * (i + 1.0) / (attack + 1.0);
        } else {
            level = floor + (peak - floor) * std::exp(-(i - attack) / decay);
        }
        // Release scales the last points by (64-i)/(release+1), down to 1/(release+1) at i = 63.
        // With release 6 and floor 40 the last point is about 40/7, which rounds to 6.
        if (i >= 64 - release) level *= (64.0 - i) / (release + 1.0);
        // The clamp keeps every point at 1 or above, as the demo song tests require.
        e[i] = Clamp(level, 1, 127);
    }
    return e;
}
