// Lines and dots of the settings screen ("LEV", "PER", "DOT"), the unused envelope picture
// ("ENVE"), the frame meter ("METER") and the palette carrier ("PALETTE").
#include <cmath>

#include "tools/artgen/palette.h"
#include "tools/artgen/sheets.h"

namespace artgen {

Canvas DrawLevSheet() {
    Canvas c(512, 2);
    HLine(c, 0, 0, 512, kTextDim);
    for (int x = 0; x < 512; x += 2) c.Set(x, 1, kTextDim);
    return c;
}

Canvas DrawPerSheet() {
    Canvas c(2, 200);
    VLine(c, 0, 0, 200, kTextDim);
    for (int y = 0; y < 200; y += 2) c.Set(1, y, kTextDim);
    return c;
}

Canvas DrawDotSheet() {
    return Canvas(2, 2, kMint);
}

Canvas DrawEnveSheet() {
    // A note's loudness over time, running down the picture: quick attack, decay, sustain, release.
    Canvas c(32, 128);
    for (int y = 0; y < 128; ++y) {
        double level;
        if (y < 12)
            level = y / 12.0;
        else if (y < 40)
            level = 1.0 - 0.4 * (y - 12) / 28.0;
        else if (y < 96)
            level = 0.6;
        else
            level = 0.6 * std::exp(-(y - 96) / 10.0);
        const int w = static_cast<int>(std::lround(level * 30));
        HLine(c, 1, y, w, kMint);
    }
    return c;
}

Canvas DrawMeterSheet() {
    // Two colour strips, one per meter phase, with a brighter mark every 48 rows (a tenth of the
    // screen).
    Canvas c(32, 480);
    for (int y = 0; y < 480; ++y) {
        const int i = y * (kRampLength - 1) / 479;
        const bool mark = y % 48 == 0;
        HLine(c, 0, y, 4, mark ? std::uint8_t{kWhite} : RampColour(0, i));
        HLine(c, 28, y, 4, mark ? std::uint8_t{kWhite} : RampColour(1, i));
    }
    return c;
}

Canvas DrawPaletteSheet() {
    return Canvas(1, 1, 0);
}

}  // namespace artgen
