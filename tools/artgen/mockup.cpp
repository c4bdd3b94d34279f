// Whole-screen mock-ups built from the sheets the way the editor places them, for judging the
// artwork in context (artgen --mockup out.png).
#include <cmath>

#include "tools/artgen/palette.h"
#include "tools/artgen/sheets.h"

namespace artgen {
namespace {

// Keyed copy of the cell (l, t, r, b) of src to (x, y).
void Blit(Canvas& dst, int x, int y, const Canvas& src, int l, int t, int r, int b) {
    // Copies columns l to r - 1 and rows t to b - 1 of src. Pixels of index 0 are skipped, so
    // whatever is already in dst shows through them.
    for (int j = t; j < b; ++j)
        for (int i = l; i < r; ++i)
            if (std::uint8_t p = src.At(i, j)) dst.Set(x + i - l, y + j - t, p);
}
void BlitAll(Canvas& dst, int x, int y, const Canvas& src) {
    Blit(dst, x, y, src, 0, 0, src.width, src.height);
}

// Draws value right-aligned in five 8 px cells, where digit n is the 8 x 16 cell at x = 8n of the
// figure sheet. Digit k is drawn only when value exceeds 9999, 999, 99 or 9, and the last digit
// always. For example, 250 draws 2 at x + 16, 5 at x + 24 and 0 at x + 32. Values of 100000 and
// more show only their low five digits.
void Number(Canvas& dst, const Canvas& fig, int value, int x, int y) {
    int d[5] = {value / 10000 % 10, value / 1000 % 10, value / 100 % 10, value / 10 % 10,
                value % 10};
    const int limits[4] = {9999, 999, 99, 9};
    for (int k = 0; k < 4; ++k)
        if (value > limits[k]) Blit(dst, x + 8 * k, y, fig, 8 * d[k], 0, 8 * d[k] + 8, 16);
    Blit(dst, x + 32, y, fig, 8 * d[4], 0, 8 * d[4] + 8, 16);
}

// Every sheet is drawn once, as a member initializer, and all six screens of BuildMockups share
// them.
struct Sheets {
    Canvas music = DrawMusicSheet(), cursor = DrawCursorSheet(), figure = DrawFigureSheet(),
           note = DrawNoteSheet();
    Canvas setting = DrawSettingSheet(), ok = DrawOkSheet(), lev = DrawLevSheet(),
           per = DrawPerSheet();
    Canvas dot = DrawDotSheet(), button = DrawButtonSheet(), msg = DrawMsgSheet(),
           drams = DrawDramsSheet();
    Canvas check = DrawCheckSheet(), vuno = DrawVunoSheet(), torva = DrawTorvaSheet();
};

// Draws three staves from the music sheet: 144-row ones at y 16 and 160, and an 84-row one at 320.
// Each gets the 36 px left strip, then a 12 px column every 12 px, overdrawn every 48 px and every
// 192 px by other columns. The sparser loops run later, so they win where positions coincide.
void Background(Canvas& s, const Sheets& sh) {
    const Canvas& m = sh.music;
    for (int y : {16, 160}) {
        Blit(s, 8, y, m, 0, 0, 36, 144);
        for (int x = 44; x < 632; x += 12) Blit(s, x, y, m, 60, 0, 72, 144);
        for (int x = 44; x < 632; x += 48) Blit(s, x, y, m, 48, 0, 60, 144);
        for (int x = 44; x < 632; x += 192) Blit(s, x, y, m, 36, 0, 48, 144);
    }
    Blit(s, 8, 320, m, 0, 144, 36, 228);
    for (int x = 44; x < 632; x += 12) Blit(s, x, 320, m, 60, 144, 72, 228);
    for (int x = 44; x < 632; x += 48) Blit(s, x, 320, m, 48, 144, 60, 228);
    for (int x = 44; x < 632; x += 192) Blit(s, x, 320, m, 36, 144, 48, 228);
    // 52 cells of 12 px starting at x 8 end exactly at x 632 along the strip at y 304.
    for (int k = 0; k <= 51; ++k) Blit(s, 8 + 12 * k, 304, m, 0, 240, 12, 256);
    // 8 px edge tiles run down both sides and along the top and bottom. The 88 x 16 piece at the
    // top left goes last, so it lies over them.
    for (int y = 8; y <= 400; y += 8) {
        Blit(s, 0, y, m, 16, 240, 24, 248);
        Blit(s, 632, y, m, 32, 240, 40, 248);
    }
    for (int x = 0; x <= 632; x += 8) {
        Blit(s, x, 8, m, 24, 232, 32, 240);
        Blit(s, x, 404, m, 24, 248, 32, 256);
    }
    Blit(s, 0, 0, m, 40, 240, 128, 256);
}

void Panel(Canvas& s, const Sheets& sh, int track) {
    BlitAll(s, 0, 406, Crop(sh.setting, 0, 0, 448, 72));
    // The 64 x 2 strip below the panel image marks the chosen track, 64 px per track.
    Blit(s, 64 * track, 420, sh.setting, 0, 72, 64, 74);
}

Canvas RollScreen(const Sheets& sh, int track, int icon) {
    Canvas s(640, 480);
    Background(s, sh);
    for (int i = 8; i < 16; ++i) Blit(s, 44 + 12 * i, 304, sh.cursor, 56, 0, 68, 16);
    Number(s, sh.figure, 1, 26, 304);
    Number(s, sh.figure, 2, 218, 304);
    Number(s, sh.figure, 3, 410, 304);
    Blit(s, 44 + 12 * 40, 304, sh.cursor, 68, 0, 80, 16);
    Blit(s, 44 + 12 * 0, 304, sh.cursor, 44, 16, 56, 32);
    Blit(s, 44 + 12 * 32, 304, sh.cursor, 56, 16, 68, 32);
    Blit(s, 44 + 12 * 5, 304, sh.cursor, 68, 16, 80, 32);
    // One pitch per 12 px column, with -1 for an empty column. A note is drawn at 292 - 12 *
    // (pitch + 4), so pitch 0 lands at y 244 and pitch 16 at y 52.
    const int melody[40] = {0,  -1, 4,  -1, 7, -1, 12, 11, 9, -1, 7,  -1, 5,  4,
                            2,  -1, 0,  2,  4, 5,  7,  -1, 9, 11, 12, -1, 16, 14,
                            12, -1, 11, 9,  7, -1, 4,  -1, 0, -1, -1, -1};
    for (int i = 0; i < 40; ++i) {
        if (melody[i] < 0) continue;
        const int lift = i == 5 ? -6 : 0;
        if (track == 3) {
            // Track 3 draws from the drams sheet instead. The row is key = 5i mod 22, and key / 2
            // maps 0-1, 2-3, 4-5, 6 and 7 and up to pictures 0 to 4. For example, i = 6 gives key
            // 8, picture 2, at y 196.
            const int key = (i * 5) % 22, pic = key / 2 < 2   ? 0
                                                : key / 2 < 4 ? 1
                                                : key / 2 < 6 ? 2
                                                : key / 2 < 7 ? 3
                                                              : 4;
            Blit(s, 43 + 12 * i, 292 - 12 * key + lift, sh.drams, 12 * pic, 0, 12 * pic + 12, 12);
        } else {
            // icon picks a 12 px cell of the note sheet, ten cells per row; for example, icon 44
            // is column 4 of row 4.
            const int ix = 12 * (icon % 10), iy = 12 * (icon / 10);
            Blit(s, 43 + 12 * i, 292 - 12 * (melody[i] + 4) + lift, sh.note, ix, iy, ix + 12,
                 iy + 12);
            // Every third column gets a second note 5 steps higher, 60 px up.
            if (i % 3 == 0)
                Blit(s, 43 + 12 * i, 292 - 12 * (melody[i] + 9) + lift, sh.note, ix, iy, ix + 12,
                     iy + 12);
        }
        // Every fourth column also gets a mark p rows of 12 px above y 404, with p cycling through
        // 1 to 7. Track 3 uses note cell 99, column 9 of row 9.
        if (i % 4 == 0) {
            const int p = 1 + (i / 4) % 7;
            const int k = track == 3 ? 99 : icon;
            Blit(s, 43 + 12 * i, 404 - 12 * p, sh.note, 12 * (k % 10), 12 * (k / 10),
                 12 * (k % 10) + 12, 12 * (k / 10) + 12);
        }
    }
    Panel(s, sh, track);
    BlitAll(s, 456, 408, sh.check);
    Blit(s, 456, 408, sh.cursor, 32, 0, 42, 7);
    BlitAll(s, 496, 408, sh.button);
    Blit(s, 496, 432, sh.cursor, 16, 0, 32, 16);
    if (track < 3) {
        Blit(s, 171, 423, sh.note, 12 * (icon % 10), 12 * (icon / 10), 12 * (icon % 10) + 12,
             12 * (icon / 10) + 12);
        // Draws a 128-point sine, full height in its first half and 0.6 in its second, scaled down
        // by 4 around y 449. The last point, i / 2 = 127, is left out.
        for (int i = 0; i < 256; ++i) {
            const int v = static_cast<int>(90 * std::sin(i * 2 * 3.14159265358979 / 256) *
                                           (i < 128 ? 1 : 0.6));
            const int y = (100 - v) / 4;
            if (i / 2 < 127) Blit(s, 187 + i / 2, 424 + y, sh.dot, 0, 0, 2, 2);
        }
        // Draws an envelope that rises in four steps of 30 and then falls 2 per point, scaled down
        // by 8. Points whose offset reaches 15, which are those with v of 8 or less, are skipped.
        for (int i = 0; i < 63; ++i) {
            const int v = i < 4 ? 30 * i : std::max(0, 120 - 2 * i);
            const int y = (128 - v) / 8;
            if (y < 15) Blit(s, 120 + i, 459 + y, sh.dot, 0, 0, 2, 2);
        }
        Number(s, sh.figure, 200, 64, 423);
        Number(s, sh.figure, 11000, 64, 441);
        Number(s, sh.figure, 3, 64, 459);
    } else {
        Number(s, sh.figure, 250, 64, 423);
    }
    Number(s, sh.figure, 5, 400, 423);
    Number(s, sh.figure, 40, 400, 441);
    Number(s, sh.figure, 120, 400, 459);
    Blit(s, 300, 200, sh.cursor, 0, 0, 16, 16);
    return s;
}

Canvas SettingsScreen(const Sheets& sh, int frame) {
    Canvas s(640, 480);
    Panel(s, sh, 1);
    BlitAll(s, 592, 456, sh.ok);
    // The cursor cell moves 0 to 32 and back in 8 px steps, so frame must be 0 to 7.
    const int xs[8] = {0, 8, 16, 24, 32, 24, 16, 8};
    Blit(s, 56, 423, sh.cursor, xs[frame], 16, xs[frame] + 8, 32);
    Blit(s, 171, 423, sh.note, 12 * 7, 12 * 4, 12 * 8, 12 * 5);
    // 256 points 2 px apart from x 64, a sine plus its third harmonic at 15/80 of its height,
    // centred on y 154. The peak of at most 95 keeps it inside the box ruled from y 54 to 254.
    for (int i = 0; i < 256; ++i) {
        const int v = static_cast<int>(80 * std::sin(i * 2 * 3.14159265358979 / 256) +
                                       15 * std::sin(i * 6 * 3.14159265358979 / 256));
        Blit(s, 64 + 2 * i, 154 - v, sh.dot, 0, 0, 2, 2);
    }
    for (int i = 0; i < 64; ++i) {
        // 64 envelope points 4 px apart are drawn upward from the line at y 398. v is at least 1,
        // so no point sits on that line.
        const int v = i < 4 ? 30 * i + 1 : std::max(1, 120 - 2 * i);
        Blit(s, 320 + 4 * i, 398 - v, sh.dot, 0, 0, 2, 2);
    }
    Number(s, sh.figure, 200, 64, 423);
    Number(s, sh.figure, 11000, 64, 441);
    Number(s, sh.figure, 3, 64, 459);
    Number(s, sh.figure, 40, 400, 441);
    Number(s, sh.figure, 120, 400, 459);
    Blit(s, 64, 38, sh.msg, 0, 0, 56, 16);
    // The boxes are 1 px lev rows and per columns: 512 x 200 at (64, 54) with a middle row at 154
    // and a split at x 320, and 256 x 128 at (320, 270).
    Blit(s, 64, 54, sh.lev, 0, 0, 512, 1);
    Blit(s, 64, 54, sh.per, 0, 0, 1, 200);
    Blit(s, 64, 254, sh.lev, 0, 0, 512, 1);
    Blit(s, 576, 54, sh.per, 0, 0, 1, 200);
    Blit(s, 64, 154, sh.lev, 0, 1, 512, 2);
    Blit(s, 320, 54, sh.per, 1, 0, 2, 200);
    Blit(s, 320, 254, sh.msg, 0, 16, 104, 32);
    Blit(s, 320, 270, sh.lev, 0, 0, 256, 1);
    Blit(s, 320, 270, sh.per, 0, 0, 1, 128);
    Blit(s, 320, 398, sh.lev, 0, 0, 256, 1);
    Blit(s, 576, 270, sh.per, 0, 0, 1, 128);
    Blit(s, 64, 254, sh.msg, 56, 0, 112, 16);
    BlitAll(s, 64, 270, sh.note);
    Blit(s, 150, 300, sh.cursor, 0, 0, 16, 16);
    return s;
}

Canvas SplashScreen(const Sheets& sh, int bounceTop) {
    Canvas s(640, 480);
    BlitAll(s, 256, 156, sh.torva);
    // A negative bounceTop hides the falling picture. Otherwise its 128 rows are cut to end at row
    // 479; for example, bounceTop 400 keeps 80 rows.
    if (bounceTop >= 0) Blit(s, 256, bounceTop, sh.vuno, 0, 0, 128, std::min(128, 480 - bounceTop));
    return s;
}

}  // namespace

// Six screens in order: rolls for track 0 and track 3, settings at cursor frame 2, two splash
// frames, and track 1 with note icon 44. main writes them as prefix-0 to prefix-5.
std::vector<Canvas> BuildMockups() {
    Sheets sh;
    return {RollScreen(sh, 0, 0),  RollScreen(sh, 3, 0),  SettingsScreen(sh, 2),
            SplashScreen(sh, 200), SplashScreen(sh, 120), RollScreen(sh, 1, 44)};
}

}  // namespace artgen
