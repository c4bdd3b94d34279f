#include "song/instrument_presets.h"

#include <array>
#include <cmath>

namespace {

// Drawn samples stay within -99..+99 and envelope points within 1..127, as strokes do.
constexpr int kPeak = 99;
constexpr int kFullEnvelope = 127;
constexpr double kTau = 6.283185307179586;

std::int8_t Sample(double v) {
    const long s = std::lround(v * kPeak);
    return static_cast<std::int8_t>(s > kPeak ? kPeak : (s < -kPeak ? -kPeak : s));
}

std::int8_t Level(double v) {
    const long l = std::lround(v * kFullEnvelope);
    return static_cast<std::int8_t>(l > kFullEnvelope ? kFullEnvelope : (l < 1 ? 1 : l));
}

// Phase of sample i within the period, 0 <= p < 1.
double Phase(int i) {
    return i / 256.0;
}

// A pulse high for `duty` of the period. The square is slightly quieter than the full
// swing: at +-99 it already clips the voice mix of a chord.
double Pulse(int i, double duty, double height) {
    return Phase(i) < duty ? height : -height;
}

double Triangle(int i) {
    const double p = Phase(i);
    return p < 0.25 ? 4 * p : (p < 0.75 ? 2 - 4 * p : 4 * p - 4);
}

double Saw(int i) {
    return Phase(i) < 0.5 ? 2 * Phase(i) : 2 * Phase(i) - 2;
}

double Sine(int i) {
    return std::sin(kTau * Phase(i));
}

// Drawbars 8', 4' and 2 2/3': the fundamental, its octave and twelfth.
double Organ(int i) {
    const double p = kTau * Phase(i);
    return (std::sin(p) + 0.5 * std::sin(2 * p) + 0.35 * std::sin(3 * p)) / 1.45;
}

// A sine with its octave a little behind: a round, bell-like body that the pluck or
// decay envelope turns into a soft bell.
double Bell(int i) {
    const double p = kTau * Phase(i);
    return (std::sin(p) + 0.6 * std::sin(2 * p + 0.5) + 0.25 * std::sin(5 * p)) / 1.6;
}

// A clipped sine: a fat, warm bass body with odd harmonics but no buzz.
double Bass(int i) {
    const double v = 1.6 * std::sin(kTau * Phase(i));
    return v > 1 ? 1 : (v < -1 ? -1 : v);
}

double WaveValue(int number, int i) {
    switch (number) {
        case 1:
            return Pulse(i, 0.5, 0.8);
        case 2:
            return Pulse(i, 0.25, 0.8);
        case 3:
            return Pulse(i, 0.125, 0.8);
        case 4:
            return Triangle(i);
        case 5:
            return Saw(i);
        case 6:
            return Sine(i);
        case 7:
            return Organ(i);
        case 8:
            return Bell(i);
        default:
            return Bass(i);
    }
}

// Envelope point i of 64, 0 <= t < 1 over the note.
double EnvelopeValue(int number, int i) {
    const double t = i / 63.0;
    switch (number) {
        case 1:  // sustain: a quick rise, full level, a short release
            return i < 2 ? (i + 1) / 3.0 : (i > 60 ? (64 - i) / 4.0 : 1.0);
        case 2:  // pluck: full at once, falling fast
            return std::exp(-7 * t);
        case 3:  // swell: rising slowly to the end
            return 0.05 + 0.95 * t * t;
        case 4:  // decay: full at once, falling evenly to silence
            return 1 - t;
        case 5:  // organ gate: full at once, held, cut at the end
            return i < 62 ? 1.0 : 0.5;
        case 6:  // soft attack: a rise over a quarter, then held
            return t < 0.25 ? t / 0.25 : 1.0;
        case 7:  // tremolo: held with a slow wobble
            return 0.75 + 0.25 * std::cos(kTau * 4 * t);
        case 8:  // staccato: a short burst, then silence
            return i < 12 ? 1.0 - i / 24.0 : 1.0 / kFullEnvelope;
        default:  // swell and fade: up to the middle, then down
            return std::sin(3.141592653589793 * (i + 0.5) / 64.0);
    }
}

constexpr std::array<std::string_view, kPresetCount> kWaveNames = {
    "square 50%", "pulse 25%", "pulse 12.5%", "triangle", "saw",
    "sine",       "organ",     "soft bell",   "bass"};
constexpr std::array<std::string_view, kPresetCount> kEnvelopeNames = {
    "sustain",     "pluck",   "swell",    "decay",         "organ gate",
    "soft attack", "tremolo", "staccato", "swell and fade"};

bool InRange(int number) {
    return number >= 1 && number <= kPresetCount;
}

}  // namespace

std::string_view WavePresetName(int number) {
    return InRange(number) ? kWaveNames[static_cast<std::size_t>(number - 1)] : std::string_view{};
}

std::string_view EnvelopePresetName(int number) {
    return InRange(number) ? kEnvelopeNames[static_cast<std::size_t>(number - 1)]
                           : std::string_view{};
}

bool FillWavePreset(int number, std::int8_t (&waveform)[256]) {
    if (!InRange(number)) return false;
    for (int i = 0; i < 256; ++i) waveform[i] = Sample(WaveValue(number, i));
    return true;
}

bool FillEnvelopePreset(int number, std::int8_t (&envelope)[64]) {
    if (!InRange(number)) return false;
    for (int i = 0; i < 64; ++i) envelope[i] = Level(EnvelopeValue(number, i));
    return true;
}
