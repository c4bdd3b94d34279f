// The display palette: the twenty fixed system colours at 0-9 and 246-255, the artwork's named
// colours from 10 on, and colour ramps (for the frame meter) in the rest.
#pragma once

#include <array>
#include <cstdint>

namespace artgen {

// One palette entry with 8 bits per channel; the defaulted == compares all three channels.
struct Rgb {
    std::uint8_t r, g, b;
    bool operator==(const Rgb&) const = default;
};

// Name, red, green, blue. Order is the palette order from index 10.
#define ARTGEN_THEME_COLOURS(X)                 \
    X(kInk, 12, 12, 22)    /* outlines */       \
    X(kNight, 20, 22, 42)  /* deepest */        \
    X(kNavy, 30, 34, 64)   /* black-key rows */ \
    X(kIndigo, 40, 46, 84) /* white-key rows */ \
    X(kGridLine, 24, 27, 52)                    \
    X(kGridTick, 66, 76, 128)                   \
    X(kBeatLine, 78, 90, 150)                   \
    X(kBarLine, 128, 142, 214)                  \
    X(kOctaveLine, 92, 104, 170)                \
    X(kPanel, 58, 64, 110)                      \
    X(kPanelLight, 104, 112, 170)               \
    X(kPanelDark, 34, 38, 70)                   \
    X(kWell, 16, 18, 36) /* sunken boxes */     \
    X(kWellEdge, 84, 92, 146)                   \
    X(kButton, 120, 130, 192)                   \
    X(kButtonLight, 196, 204, 246)              \
    X(kButtonDark, 52, 58, 100)                 \
    X(kText, 236, 240, 255)                     \
    X(kTextDim, 168, 176, 224)                  \
    X(kYellow, 255, 212, 80)                    \
    X(kYellowDark, 196, 140, 40)                \
    X(kOrange, 255, 150, 64)                    \
    X(kRed, 236, 76, 92)                        \
    X(kRedDark, 150, 36, 56)                    \
    X(kPink, 255, 144, 178)                     \
    X(kGreen, 104, 224, 124)                    \
    X(kGreenDark, 40, 140, 76)                  \
    X(kMint, 112, 232, 204)                     \
    X(kMintDark, 48, 150, 140)                  \
    X(kMintLight, 196, 255, 236)                \
    X(kCyan, 96, 200, 255)                      \
    X(kBlueDark, 40, 90, 180)                   \
    X(kViolet, 176, 128, 255)                   \
    X(kKeyWhite, 246, 244, 234)                 \
    X(kKeyShade, 202, 202, 200)                 \
    X(kKeyLine, 136, 136, 150)                  \
    X(kKeyBlack, 26, 26, 34)                    \
    X(kKeyBlackHi, 86, 86, 104)                 \
    X(kDigit, 246, 248, 255)                    \
    X(kDigitShade, 112, 132, 210)               \
    X(kRuler, 26, 30, 58)                       \
    X(kRulerLight, 54, 60, 104)                 \
    X(kSelect, 60, 150, 170)                    \
    X(kSelectLight, 120, 210, 220)              \
    X(kPanRow, 36, 40, 74)                      \
    X(kPanCentre, 48, 56, 100)                  \
    X(kSkin, 255, 226, 196)                     \
    X(kCheek, 255, 120, 150)                    \
    X(kHeadphone, 90, 70, 170)                  \
    X(kHeadphoneLight, 150, 120, 240)           \
    X(kShell, 22, 18, 40)

// Palette indices: system colours at 0 to 9, then one enumerator per ARTGEN_THEME_COLOURS entry
// from 10, so kInk is 10 and kShell is 60. Adding a theme colour moves kRampBegin up and shortens
// both ramps.
enum Colour : std::uint8_t {
    kClear = 0,  // transparent everywhere
    kSysDarkRed,
    kSysDarkGreen,
    kSysDarkYellow,
    kSysDarkBlue,
    kSysDarkMagenta,
    kSysDarkCyan,
    kSysLightGrey,
    kSysPaleGreen,
    kSysPaleBlue,
#define ARTGEN_ENUM(name, r, g, b) name,
    ARTGEN_THEME_COLOURS(ARTGEN_ENUM)
#undef ARTGEN_ENUM
        kRampBegin,
    // Pinned so the other ten system colours fill 246 to 255, with kWhite at 255, however long the
    // theme list is. The theme list must keep kRampBegin below 246.
    kSysCream = 246,
    kSysMediumGrey,
    kSysDarkGrey,
    kSysRed,
    kSysGreen,
    kSysYellow,
    kSysBlue,
    kSysMagenta,
    kSysCyan,
    kWhite
};

constexpr int kRampEnd = 246;                             // ramps fill kRampBegin .. kRampEnd - 1
// Integer division: 185 entries give two ramps of 92, starting at 61 and at 153, which leaves
// index 245 over.
constexpr int kRampLength = (kRampEnd - kRampBegin) / 2;  // two ramps of equal length

// Colour of entry i of ramp r (0 or 1), i in 0 .. kRampLength - 1.
constexpr std::uint8_t RampColour(int ramp, int i) {
    // For example, RampColour(1, 0) is 61 + 92 = 153 and RampColour(0, 91) is 152. The caller
    // keeps ramp and i in range.
    return static_cast<std::uint8_t>(kRampBegin + ramp * kRampLength + i);
}

using Palette = std::array<Rgb, 256>;
// Built once on first call as a function-local static and returned by reference, so every caller
// shares one table.
const Palette& DisplayPalette();

}  // namespace artgen
