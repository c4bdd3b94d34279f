// Synthesizes the six drum samples of the percussion track and writes them as the
// WAVE images the drum loader reads (18-byte format record, a "fact" chunk, samples
// from byte 58). Deterministic: a fixed noise seed and plain double arithmetic.
// Usage: drumgen OUTDIR          writes BASS1.wav ... SYMBAL1.wav
//        drumgen --check DIR     exits 1 unless DIR holds exactly these images
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "base/little_endian.h"

namespace {

// Every drum uses this rate, and WaveImage writes the same value into the header.
constexpr double kRate = 22050.0;
constexpr double kPi = 3.14159265358979323846;

// xorshift64*: the same noise on every run.
class Noise {
  public:
    // A zero seed would stay zero under the shifts and yield a constant output; every seed in
    // MakeKit is nonzero.
    explicit Noise(std::uint64_t seed) : state_(seed) {}
    double Next() {  // uniform in [-1, 1)
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        // The multiply affects only the output; state_ advances by the shifts alone.
        const std::uint64_t v = state_ * 2685821657736338717ull;
        // The top 53 bits are scaled into [0, 2) and then shifted down by 1.
        return static_cast<double>(v >> 11) / 4503599627370496.0 - 1.0;
    }

  private:
    std::uint64_t state_;
};

// Second-order filter with the usual cookbook coefficients.
class Biquad {
  public:
    // w is the corner frequency in radians per sample. Every coefficient is divided by a0, so Run
    // needs no a0 term.
    static Biquad HighPass(double hz, double q) {
        const double w = 2 * kPi * hz / kRate, c = std::cos(w), alpha = std::sin(w) / (2 * q),
                     a0 = 1 + alpha;
        return Biquad((1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0, -2 * c / a0,
                      (1 - alpha) / a0);
    }
    // Setting b0 = alpha and b2 = -alpha gives a band pass with a peak gain of 1; a larger q
    // narrows the band.
    static Biquad BandPass(double hz, double q) {
        const double w = 2 * kPi * hz / kRate, alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
        return Biquad(alpha / a0, 0, -alpha / a0, -2 * std::cos(w) / a0, (1 - alpha) / a0);
    }
    double Run(double x) {
        // x1_ and x2_ hold the last two inputs and y1_ and y2_ the last two outputs, starting at
        // zero. Each instance carries its own history, so one filter serves exactly one signal.
        const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

  private:
    Biquad(double b0, double b1, double b2, double a1, double a2)
        : b0_(b0), b1_(b1), b2_(b2), a1_(a1), a2_(a2) {}
    double b0_, b1_, b2_, a1_, a2_;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

double Seconds(std::size_t i) {
    return static_cast<double>(i) / kRate;
}

// A swept sine kick: pitch falls from top to bottom, a short noise click on top.
std::vector<double> Kick(std::size_t n, double bottom, double top, double sweep, double decay,
                         double click, double drive, std::uint64_t seed) {
    std::vector<double> out(n);
    Noise noise(seed);
    Biquad clickTone = Biquad::BandPass(3000, 0.8);
    double phase = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = Seconds(i);
        // Pitch starts at top at t = 0 and falls toward bottom with time constant sweep. BASS1
        // goes from 150 Hz toward 48 Hz.
        const double hz = bottom + (top - bottom) * std::exp(-t / sweep);
        // Phase is accumulated rather than computed as hz*t, so the falling pitch does not make
        // the waveform jump.
        phase += 2 * kPi * hz / kRate;
        // The 1.5 ms ramp keeps the sound from starting on a step.
        const double body = std::sin(phase) * std::exp(-t / decay) * std::min(1.0, t / 0.0015);
        const double tick = clickTone.Run(noise.Next()) * click * std::exp(-t / 0.004);
        // Dividing by tanh(drive) maps an input of 1 back to 1, so drive changes the shape rather
        // than the level. Finish sets the level later.
        out[i] = std::tanh(drive * (body + tick)) / std::tanh(drive);
    }
    return out;
}

std::vector<double> Snare(std::size_t n, std::uint64_t seed) {
    std::vector<double> out(n);
    Noise noise(seed);
    Biquad high = Biquad::HighPass(1200, 0.7);
    Biquad air = Biquad::BandPass(5000, 0.6);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = Seconds(i);
        const double attack = std::min(1.0, t / 0.001);
        const double tone =
            (0.6 * std::sin(2 * kPi * 185 * t) + 0.35 * std::sin(2 * kPi * 330 * t)) *
            std::exp(-t / 0.028);
        const double w = noise.Next();
        // The same noise sample feeds both filters, so high and air shape one noise. Each filter
        // keeps its own history.
        const double rattle = (0.8 * high.Run(w) + 0.5 * air.Run(w)) * std::exp(-t / 0.05);
        // This is the kick's normalized saturation with a fixed drive of 1.6, applied after a 1 ms
        // rise.
        out[i] = std::tanh(1.6 * attack * (tone + rattle)) / std::tanh(1.6);
    }
    return out;
}

// Six detuned square waves (a metallic cluster) mixed with noise, high-passed.
std::vector<double> Metal(std::size_t n, double cutoff, double noiseShare, double scale,
                          const std::function<double(double)>& envelope, std::uint64_t seed) {
    static constexpr double kRatios[] = {205.3, 304.4, 369.6, 522.7, 540.0, 800.0};
    std::vector<double> out(n);
    Noise noise(seed);
    Biquad high1 = Biquad::HighPass(cutoff, 0.7);
    Biquad high2 = Biquad::HighPass(cutoff, 0.7);
    // The shine band sits at 1.4 times the cutoff but no higher than 9000 Hz, which is below the
    // 11025 Hz Nyquist limit of kRate.
    Biquad shine = Biquad::BandPass(std::min(9000.0, cutoff * 1.4), 1.2);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = Seconds(i);
        double metal = 0;
        // Each square wave is the sign of a sine at ratio*scale Hz, so scale moves the whole
        // cluster; SYMBAL1 uses 1.35.
        for (double r : kRatios) metal += std::sin(2 * kPi * r * scale * t) >= 0 ? 1.0 : -1.0;
        // The six squares summed and divided by 6 stay within [-1, 1]. noiseShare blends them with
        // noise of the same range.
        const double x = (1 - noiseShare) * metal / 6 + noiseShare * noise.Next();
        // Two identical high-passes in series cut more steeply below the cutoff than one would.
        const double y = high2.Run(high1.Run(x));
        // The envelope is called once per sample with the time in seconds.
        out[i] = (y + 0.5 * shine.Run(y)) * envelope(t);
    }
    return out;
}

// Scales to a common peak and fades the last few milliseconds to silence.
void Finish(std::vector<double>& s, double peak, double fadeSeconds) {
    double top = 0;
    for (double v : s) top = std::max(top, std::abs(v));
    // An all-zero sound gets a gain of 0 instead of dividing by zero.
    const double gain = top > 0 ? peak / top : 0;
    // The fade time is converted to whole samples and capped at the length. For BASS1, 0.012 s is
    // 264 samples.
    const std::size_t fade = std::min(s.size(), static_cast<std::size_t>(fadeSeconds * kRate));
    for (std::size_t i = 0; i < s.size(); ++i) {
        double v = s[i] * gain;
        const std::size_t left = s.size() - 1 - i;
        // left counts the samples after i, so the last fade samples ramp down and the final sample
        // is exactly 0.
        if (left < fade) v *= static_cast<double>(left) / static_cast<double>(fade);
        s[i] = v;
    }
}

void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

// The 58-byte-header image: RIFF, fmt (18 bytes), fact, data, samples, pad byte if odd.
std::vector<std::uint8_t> WaveImage(const std::vector<double>& samples) {
    const auto n = static_cast<std::uint32_t>(samples.size());
    std::vector<std::uint8_t> out;
    PutTag(out, "RIFF");
    // The RIFF size counts everything after its own 8 bytes, pad byte included. The 58 is made of
    // 12 bytes for RIFF/WAVE, 26 for fmt, 12 for fact and 8 for the data header.
    AppendLe32(out, 58 + n + (n & 1) - 8);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    AppendLe32(out, 18);
    AppendLe16(out, 1);      // PCM
    AppendLe16(out, 1);      // mono
    AppendLe32(out, 22050);  // samples per second
    AppendLe32(out, 22050);  // bytes per second
    AppendLe16(out, 1);      // block alignment
    AppendLe16(out, 8);      // bits per sample
    AppendLe16(out, 0);      // extra format bytes
    PutTag(out, "fact");
    AppendLe32(out, 4);
    AppendLe32(out, n);
    PutTag(out, "data");
    // The data size counts the samples only, not the pad byte.
    AppendLe32(out, n);
    for (double v : samples) {
        // This rounds [-1, 1] onto unsigned 8-bit around 128: 0 gives 128, 1 gives 255 and -1
        // gives 1.
        const double q = std::floor(v * 127.0 + 128.5);
        out.push_back(static_cast<std::uint8_t>(std::clamp(q, 0.0, 255.0)));
    }
    // An odd sample count gets one pad byte so that the chunk ends on an even offset.
    if (n & 1) out.push_back(0);
    return out;
}

struct Drum {
    const char* name;
    std::vector<double> samples;
};

std::vector<Drum> MakeKit() {
    std::vector<Drum> kit;
    // Each sound is normalized to its peak and faded before it is stored. The kit order is the
    // order in which main writes and checks the files.
    auto add = [&kit](const char* name, std::vector<double> s, double peak, double fade) {
        Finish(s, peak, fade);
        kit.push_back({name, std::move(s)});
    };
    add("BASS1", Kick(2016, 48, 150, 0.022, 0.042, 0.35, 1.6, 0x5eed0001), 0.95, 0.012);
    add("BASS2", Kick(1897, 62, 190, 0.012, 0.032, 0.6, 2.4, 0x5eed0002), 0.95, 0.010);
    add("SNARE1", Snare(3234, 0x5eed0003), 0.92, 0.015);
    add("HAT1",
        Metal(
            15076, 6500, 0.45, 1.0,
            [](double t) { return std::min(1.0, t / 0.001) * std::exp(-t / 0.16); }, 0x5eed0004),
        0.85, 0.08);
    add("HAT2",
        Metal(
            738, 7000, 0.45, 1.0,
            [](double t) { return std::min(1.0, t / 0.0005) * std::exp(-t / 0.008); }, 0x5eed0005),
        0.85, 0.006);
    add("SYMBAL1",
        Metal(
            15567, 3200, 0.6, 1.35,
            [](double t) {
                return std::min(1.0, t / 0.002) *
                       (0.75 * std::exp(-t / 0.22) + 0.25 * std::exp(-t / 0.04)) *
                       (1 + 0.08 * std::sin(2 * kPi * 6.5 * t));
            },
            0x5eed0006),
        0.85, 0.1);
    return kit;
}

}  // namespace

int main(int argc, char** argv) {
    // Check mode needs exactly "--check DIR". Otherwise exactly one folder is expected, and
    // anything else exits with 2.
    const bool check = argc == 3 && std::string(argv[1]) == "--check";
    if (argc != 2 && !check) {
        std::fprintf(stderr, "usage: drumgen OUTDIR | drumgen --check DIR\n");
        return 2;
    }
    // The folder is the last argument in both modes.
    const std::string dir = argv[argc - 1];
    int status = 0;
    for (const Drum& drum : MakeKit()) {
        const std::vector<std::uint8_t> image = WaveImage(drum.samples);
        const std::string path = dir + "/" + drum.name + ".wav";
        if (check) {
            // A missing or unreadable file reads as empty and so differs from the image.
            std::ifstream in(path, std::ios::binary);
            const std::vector<std::uint8_t> have((std::istreambuf_iterator<char>(in)),
                                                 std::istreambuf_iterator<char>());
            if (have != image) {
                std::fprintf(stderr, "drumgen: %s differs from what the generator makes\n",
                             path.c_str());
                status = 1;
            }
            // Check mode never writes files, and a mismatch does not stop the remaining drums from
            // being checked.
            continue;
        }
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(image.data()),
                  static_cast<std::streamsize>(image.size()));
        // A failed open also leaves the stream failed, so this test catches both a failed open and
        // a failed write.
        if (!out) {
            std::fprintf(stderr, "drumgen: cannot write %s\n", path.c_str());
            status = 1;
        }
    }
    return status;
}
