#include "tools/artgen/palette.h"

#include <cmath>

namespace artgen {
namespace {

// Hue ramp in HSV at full saturation, hue from h0 to h1 degrees.
Rgb Hue(double h, double s, double v) {
    h = std::fmod(h, 360.0);
    double c = v * s, x = c * (1 - std::fabs(std::fmod(h / 60.0, 2.0) - 1)), m = v - c;
    double r = 0, g = 0, b = 0;
    if (h < 60) {
        r = c;
        g = x;
    } else if (h < 120) {
        r = x;
        g = c;
    } else if (h < 180) {
        g = c;
        b = x;
    } else if (h < 240) {
        g = x;
        b = c;
    } else if (h < 300) {
        r = x;
        b = c;
    } else {
        r = c;
        b = x;
    }
    auto q = [m](double u) { return static_cast<std::uint8_t>(std::lround((u + m) * 255.0)); };
    return {q(r), q(g), q(b)};
}

Palette Build() {
    Palette p{};
    const Rgb system[20] = {{0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},
                            {0, 0, 128},     {128, 0, 128},   {0, 128, 128},   {192, 192, 192},
                            {192, 220, 192}, {166, 202, 240}, {255, 251, 240}, {160, 160, 164},
                            {128, 128, 128}, {255, 0, 0},     {0, 255, 0},     {255, 255, 0},
                            {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
    for (int i = 0; i < 10; ++i) p[i] = system[i];
    for (int i = 0; i < 10; ++i) p[246 + i] = system[10 + i];
    int next = 10;
#define ARTGEN_ENTRY(name, r, g, b) p[next++] = Rgb{r, g, b};
    ARTGEN_THEME_COLOURS(ARTGEN_ENTRY)
#undef ARTGEN_ENTRY
    // Ramp 0: green through yellow to red (the meter's start strip); ramp 1: cyan through blue to
    // violet.
    for (int i = 0; i < kRampLength; ++i) {
        double t = static_cast<double>(i) / (kRampLength - 1);
        p[RampColour(0, i)] = Hue(130.0 - 130.0 * t, 0.75, 0.95);
        p[RampColour(1, i)] = Hue(180.0 + 120.0 * t, 0.65, 0.95);
    }
    // An odd leftover entry (if any) repeats the last ramp colour.
    for (int i = kRampBegin + 2 * kRampLength; i < kRampEnd; ++i) p[i] = p[i - 1];
    return p;
}

}  // namespace

const Palette& DisplayPalette() {
    static const Palette palette = Build();
    return palette;
}

}  // namespace artgen
