// The title picture ("VUNO"), the logo ("TORVA"), the player's "TITLE" and the program icons.
#include <algorithm>
#include <cmath>
#include <tuple>

#include "tools/artgen/font.h"
#include "tools/artgen/palette.h"
#include "tools/artgen/sheets.h"

namespace artgen {
namespace {

// Our mascot: a round mint fellow with headphones. Drawn in a square of `size` px (designed at
// 128).
void DrawMascot(Canvas& c, int ox, int oy, double s, bool withNotes) {
    // X and Y turn design coordinates on the 128-unit square into canvas pixels (scale by s, then
    // shift by the origin), and R only scales, for radii and lengths; with s 0.86 and ox 9, X(64)
    // is 9 + 55.04 = 64.04.
    auto X = [&](double v) { return ox + v * s; };
    auto Y = [&](double v) { return oy + v * s; };
    auto R = [&](double v) { return v * s; };

    // Each part gets its own layer the size of c, so it can be outlined on its own and then
    // stamped back at 0,0 with no coordinate shift.
    Canvas body(c.width, c.height);
    // Body and feet.
    FillEllipse(body, X(64), Y(74), R(44), R(40), kMint);
    // The feet sit at design y 112, below the body's bottom edge at 74 + 40 = 114, so they overlap
    // it and join into one shape.
    FillEllipse(body, X(44), Y(112), R(12), R(7), kMint);
    FillEllipse(body, X(84), Y(112), R(12), R(7), kMint);
    // Shade: the lower right rim darker, a highlight at the upper left.
    for (int y = 0; y < body.height; ++y)
        for (int x = 0; x < body.width; ++x) {
            // Only pixels already painted by the body or feet are shaded; empty pixels stay empty.
            if (!body.At(x, y)) continue;
            // u and v give the pixel centre's offset from the body centre in units of the body's
            // radii, so the body's edge is where u² + v² = 1.
            const double u = (x + 0.5 - X(64)) / R(44), v = (y + 0.5 - Y(74)) / R(40);
            const double rim = u * 0.55 + v * 0.85;
            // A pixel turns dark when it lies in the outer rim (beyond about 0.85 of the radius)
            // and on the lower-right side. For example, u 0.6 and v 0.7 give 0.85 > 0.72 and a rim
            // of 0.925 > 0.45, so it darkens; the mirrored upper-left pixel has a negative rim
            // value and keeps kMint.
            if (u * u + v * v > 0.72 && rim > 0.45) body.Set(x, y, kMintDark);
            // Everything below design y 104 darkens, and that takes in the whole of the feet,
            // which span y 105 to 119.
            if (y > Y(104)) body.Set(x, y, kMintDark);
        }
    // The highlights are painted after the shading pass, so it cannot darken them.
    FillEllipse(body, X(42), Y(50), R(9), R(6), kMintLight);
    FillEllipse(body, X(54), Y(42), R(4), R(3), kMintLight);
    Outline(body, kInk);
    // From scale 0.6 up, which includes the title's 0.86, the body goes through Outline a second
    // time.
    if (s >= 0.6) Outline(body, kInk);
    Stamp(c, 0, 0, body);

    // Headphones: the band over the head and two cups.
    Canvas phones(c.width, c.height);
    for (int y = 0; y < phones.height; ++y)
        for (int x = 0; x < phones.width; ++x) {
            // The band is part of an ellipse centred at (64, 72) with radii 52 by 50. Pixels
            // between 0.80 and 1.0 of its squared normalised distance are kept, but only above
            // design y 62, which leaves an arch about 5 design px thick over the head.
            const double u = (x + 0.5 - X(64)) / R(52), v = (y + 0.5 - Y(72)) / R(50);
            const double d = u * u + v * v;
            // The outer half of the arch (d > 0.9) takes the darker colour, and the inner half
            // takes the lighter one.
            if (d <= 1.0 && d >= 0.80 && y < Y(62))
                phones.Set(x, y, d > 0.9 ? kHeadphone : kHeadphoneLight);
        }
    // The cups sit 49 units either side of the centre line at x 64.
    FillEllipse(phones, X(15), Y(74), R(9), R(15), kHeadphone);
    FillEllipse(phones, X(113), Y(74), R(9), R(15), kHeadphone);
    // Each cup's highlight is moved 2 units left and 4 units up from the cup's centre.
    FillEllipse(phones, X(13), Y(70), R(4), R(8), kHeadphoneLight);
    FillEllipse(phones, X(111), Y(70), R(4), R(8), kHeadphoneLight);
    Outline(phones, kInk);
    Stamp(c, 0, 0, phones);

    // A sprout on top, above the band.
    Canvas sprout(c.width, c.height);
    // The stem runs from design y 24 up to y 14; the coordinates are cast to int for ThickLine,
    // while its width stays scaled.
    ThickLine(sprout, static_cast<int>(X(64)), static_cast<int>(Y(24)), static_cast<int>(X(64)),
              static_cast<int>(Y(14)), R(1.4), kGreenDark);
    // Both leaves start at the stem top (64, 15), one reaching to the right and one to the left.
    FillPolygon(sprout, {X(64), Y(15), X(74), Y(5), X(82), Y(9), X(72), Y(17)}, kGreen);
    FillPolygon(sprout, {X(64), Y(15), X(54), Y(7), X(47), Y(11), X(57), Y(17)}, kGreen);
    Outline(sprout, kInk);
    Stamp(c, 0, 0, sprout);

    // Eyes, cheeks and mouth.
    for (double ex : {48.0, 80.0}) {
        // Below scale 0.4 the eyes become a 3x4 ink block with one white pixel at its top-left.
        // DrawPlayerIcon falls below this under about 53 px, and DrawEditorIcon's mascot under
        // about 85 px.
        if (s < 0.4) {  // icon size: a plain dark eye with one glint
            FillRect(c, static_cast<int>(X(ex)) - 1, static_cast<int>(Y(64)), 3, 4, kInk);
            c.Set(static_cast<int>(X(ex)) - 1, static_cast<int>(Y(64)), kWhite);
            continue;
        }
        // The eye is built from layers: an ink rim, the white, a pupil shifted right and down, a
        // large glint at the upper left and a single-pixel glint at the lower right.
        FillEllipse(c, X(ex), Y(68), R(9.5), R(11.5), kInk);
        FillEllipse(c, X(ex), Y(68), R(8), R(10), kWhite);
        FillEllipse(c, X(ex + 1.5), Y(70), R(6), R(7.5), kInk);
        FillEllipse(c, X(ex - 0.5), Y(66), R(2.4), R(2.6), kWhite);
        c.Set(static_cast<int>(X(ex + 4)), static_cast<int>(Y(74)), kWhite);
    }
    // The cheeks are painted straight onto c, with no layer of their own, so they get no outline.
    FillEllipse(c, X(31), Y(86), R(6.5), R(3.5), kCheek);
    FillEllipse(c, X(97), Y(86), R(6.5), R(3.5), kCheek);
    {
        Canvas mouth(c.width, c.height);
        // A full circle is drawn first, and then everything above its centre line is cleared to 0.
        // That leaves a lower half-disc as an open mouth.
        FillEllipse(mouth, X(64), Y(86), R(8), R(8), kRedDark);
        FillRect(mouth, 0, 0, c.width, static_cast<int>(Y(86)), 0);
        FillEllipse(mouth, X(64), Y(92), R(4.5), R(2.5), kPink);
        // This clears the layer from design y 94.5 down, which trims the tongue at the mouth's
        // lower edge.
        FillRect(mouth, 0, static_cast<int>(Y(94.5)), c.width, c.height, 0);
        Outline(mouth, kInk);
        Stamp(c, 0, 0, mouth);
    }

    // Both icons pass false, so only the title picture gets the notes.
    if (!withNotes) return;
    // Notes floating about.
    auto note = [&](double nx, double ny, double k) {
        Canvas n(c.width, c.height);
        FillEllipse(n, X(nx), Y(ny), R(5 * k), R(4 * k), kYellow);
        // The stem keeps at least 2 px of width. With s 0.86 and k 0.6, R(1.32) truncates to 1, so
        // the minimum takes over.
        FillRect(n, static_cast<int>(X(nx + 3.5 * k)), static_cast<int>(Y(ny - 18 * k)),
                 std::max(2, static_cast<int>(R(2.2 * k))), static_cast<int>(R(18 * k)), kYellow);
        FillPolygon(n,
                    {X(nx + 3.5 * k), Y(ny - 18 * k), X(nx + 12 * k), Y(ny - 10 * k),
                     X(nx + 11 * k), Y(ny - 6 * k), X(nx + 4 * k), Y(ny - 12 * k)},
                    kYellow);
        FillEllipse(n, X(nx - 1.5 * k), Y(ny - 1.5 * k), R(1.6 * k), R(1.2 * k), kWhite);
        Outline(n, kInk);
        Stamp(c, 0, 0, n);
    };
    // The three notes shrink from 1.0 to 0.6 of full size.
    note(16, 30, 1.0);
    note(104, 22, 0.8);
    note(112, 104, 0.6);
}

// A 48x32 player button face with the light edge along the top row and left column.
void PlayerFace(Canvas& c, int x, int y) {
    // The bevel is two pixels deep on each side: white and then light on the top and left, ink and
    // then dark on the bottom and right.
    FillRect(c, x, y, 48, 32, kButton);
    HLine(c, x, y, 48, kWhite);
    VLine(c, x, y, 32, kWhite);
    HLine(c, x + 1, y + 1, 46, kButtonLight);
    VLine(c, x + 1, y + 1, 30, kButtonLight);
    // The ink edges reach the last row and column (x + 47, y + 31), so they own the bottom-right
    // corner.
    HLine(c, x + 1, y + 31, 47, kInk);
    VLine(c, x + 47, y + 1, 31, kInk);
    HLine(c, x + 2, y + 30, 45, kButtonDark);
    VLine(c, x + 46, y + 2, 29, kButtonDark);
}

// The icon is taken by value, so outlining it leaves the caller's canvas untouched. It is centred
// on (cx, cy) with integer halving; a 24x18 icon placed at (24, 64) lands at (12, 55).
void PlaceOutlined(Canvas& c, Canvas icon, int cx, int cy) {
    Outline(icon, kInk);
    Stamp(c, cx - icon.width / 2, cy - icon.height / 2, icon);
}

// The word "ZQK" in thick rounded strokes, 88x30, for the logo.
Canvas LogoWord(std::uint8_t ink) {
    // The three letters sit at x 0–25, 31–57 and 62–87, with strokes about 6 px thick.
    Canvas w(88, 30);
    // Z
    FillRect(w, 0, 0, 26, 6, ink);
    FillRect(w, 0, 24, 26, 6, ink);
    // The Z's diagonal is an 8 px wide band that runs from the top bar's right end down to the
    // bottom bar's left end.
    FillPolygon(w, {18, 5, 26, 5, 8, 25, 0, 25}, ink);
    // Q
    RingEllipse(w, 44, 15, 13, 15, 6, ink);
    ThickLine(w, 47, 19, 53, 26, 3.2, ink);
    // K
    FillRect(w, 62, 0, 6, 30, ink);
    // The K's two arms both start at the stem's right edge; one rises to the top-right corner and
    // the other falls to the bottom-right corner.
    FillPolygon(w, {67, 12, 79, 0, 88, 0, 67, 21}, ink);
    FillPolygon(w, {71, 12, 88, 30, 79, 30, 67, 18}, ink);
    // Round off the outer corners.
    for (auto [x, y] : {std::pair{0, 0}, {25, 0}, {0, 29}, {25, 29}, {62, 0}, {62, 29}})
        w.Set(x, y, 0);
    return w;
}

}  // namespace

Canvas DrawVunoSheet() {
    // An opaque card: at rest it hides the logo drawn behind it during the splash.
    Canvas c(128, 128);
    // The frame is layered inward: a 2 px ink border, a 1 px light line, the navy field, and an
    // indigo ellipse as a glow behind the mascot.
    FillRect(c, 0, 0, 128, 128, kInk);
    FillRect(c, 2, 2, 124, 124, kHeadphoneLight);
    FillRect(c, 3, 3, 122, 122, kNavy);
    FillEllipse(c, 64, 70, 54, 50, kIndigo);
    // Rounded corners.
    for (int k = 0; k < 3; ++k) {
        // Each corner loses a stair of 3, 2 and 1 pixels on rows 0, 1 and 2. At the top-left this
        // clears x 0–2 on row 0, x 0–1 on row 1 and x 0 on row 2.
        const int w = 3 - k;
        for (auto [x, y] : {std::pair{0, k}, {128 - w, k}, {0, 127 - k}, {128 - w, 127 - k}})
            HLine(c, x, y, w, 0);
    }
    // These ink pixels, together with the next line's, carry the border around the cut corners.
    for (auto [x, y] : {std::pair{3, 2}, {124, 2}, {3, 125}, {124, 125}}) c.Set(x, y, kInk);
    for (auto [x, y] : {std::pair{2, 3}, {125, 3}, {2, 124}, {125, 124}}) c.Set(x, y, kInk);
    // Twinkles in the night sky.
    for (auto [x, y, big] : {std::tuple{14, 16, true},
                             {110, 40, true},
                             {22, 52, false},
                             {98, 12, false},
                             {40, 8, false},
                             {116, 84, false},
                             {10, 92, true},
                             {84, 22, false}}) {
        // Every twinkle has a white centre, and the big ones add four yellow arms.
        c.Set(x, y, kWhite);
        if (big) {
            c.Set(x - 1, y, kYellow);
            c.Set(x + 1, y, kYellow);
            c.Set(x, y - 1, kYellow);
            c.Set(x, y + 1, kYellow);
        }
    }
    // The shadow is drawn before the mascot, so the mascot's feet cover it.
    FillEllipse(c, 64, 117, 36, 5, kInk);  // shadow on the ground
    // At scale 0.86 the mascot spans 128 × 0.86 ≈ 110 px, so an offset of 9 leaves it almost
    // centred across the card.
    DrawMascot(c, 9, 8, 0.86, true);
    return c;
}

Canvas DrawTorvaSheet() {
    constexpr std::uint8_t kLogo = kCyan;
    Canvas c(128, 56);
    const Canvas word = LogoWord(kLogo);
    // The 88 px word is centred, so wx = (128 − 88) / 2 = 20.
    const int wx = (128 - word.width) / 2;
    Stamp(c, wx, 4, word);
    // Speed lines either side.
    for (int k = 0; k < 3; ++k) {
        // Each left line starts 3k px further in but always ends at x wx − 5 = 15, so the lines
        // shorten downward. Each right line starts at 112 and sits 3 px lower than its left
        // partner, and ends at 119, 122 and 125 for k = 0, 1 and 2, so these lengthen downward.
        const int y = 8 + 9 * k;
        HLine(c, 2 + 3 * k, y, wx - 6 - 3 * k, kLogo);
        HLine(c, wx + word.width + 4, y + 3, 128 - wx - word.width - 6 - 3 * (2 - k), kLogo);
    }
    // The word is rendered as text, doubled in size by Scale2x, and then centred below the logo.
    Canvas sub = Scale2x(TextPicture("studio", kLogo, false, 2));
    Stamp(c, (128 - sub.width) / 2, 38, sub);
    return c;
}

// The 48 px title band sits on top, and four 48x32 button faces fill the 32 rows below it.
Canvas DrawTitleSheet() {
    Canvas c(192, 80);
    // Title band: a night-blue card with the mascot's face and the name.
    FillRect(c, 0, 0, 192, 48, kNavy);
    // Indigo lines every 4 rows give the band horizontal stripes.
    for (int y = 0; y < 48; y += 4) HLine(c, 0, y, 192, kIndigo);
    HLine(c, 0, 0, 192, kIndigo);
    HLine(c, 0, 47, 192, kInk);
    {
        Canvas face(192, 48);
        FillEllipse(face, 24, 25, 17, 16, kMint);
        FillEllipse(face, 18, 19, 4, 3, kMintLight);
        Outline(face, kInk);
        for (double ex : {18.0, 30.0}) {
            FillEllipse(face, ex, 25, 3.6, 4.4, kWhite);
            FillEllipse(face, ex + 0.6, 26, 2.4, 3.0, kInk);
            face.Set(static_cast<int>(ex) - 1, 24, kWhite);
        }
        // The mouth is a short ink line with a raised pixel at each end, which makes a small
        // smile.
        HLine(face, 22, 33, 5, kInk);
        face.Set(21, 32, kInk);
        face.Set(27, 32, kInk);
        Stamp(c, 0, 0, face);
        Canvas phones(192, 48);  // the mascot's headphones
        RingEllipse(phones, 24, 25, 21, 20, 2.5, kHeadphone);
        // Clearing from y 22 down across the first 48 columns keeps only the top of the ring, as a
        // headband. The cups are placed at x 5 and 43, symmetric about the face centre at x 24.
        FillRect(phones, 0, 22, 48, 26, 0);
        FillEllipse(phones, 5, 26, 3.5, 6.5, kHeadphone);
        FillEllipse(phones, 43, 26, 3.5, 6.5, kHeadphone);
        Outline(phones, kInk);
        Stamp(c, 0, 0, phones);
    }
    const Canvas name = LogoWord(kYellow);
    // The shadow is drawn 2 px right and down from the word. The 88 px word then ends at x 140,
    // just left of "Player" at 146.
    Shadow(c, name, 52, 4, 2, 2, kInk);
    Stamp(c, 52, 4, name);
    DrawText(c, 146, 21, "Player", TextStyle{kText, kInk, true});
    DrawText(c, 52, 37, "loop it, love it", TextStyle{kMint, kInk});

    // Button faces: rewind, play, stop, open.
    for (int b = 0; b < 4; ++b) PlayerFace(c, 48 * b, 48);
    {
        Canvas i(24, 18);
        FillRect(i, 2, 2, 3, 14, kCyan);
        FillPolygon(i, {5, 9, 13.5, 1.5, 13.5, 16.5}, kCyan);
        FillPolygon(i, {12.5, 9, 21.5, 1.5, 21.5, 16.5}, kCyan);
        // The point (24, 64) is the centre of the first face: 48 / 2 across, and 48 + 32 / 2 down.
        PlaceOutlined(c, i, 24, 64);
    }
    {
        Canvas i(20, 20);
        FillPolygon(i, {4, 1, 17, 10, 4, 19}, kGreen);
        PlaceOutlined(c, i, 48 + 25, 64);
    }
    {
        Canvas i(18, 18);
        FillRect(i, 2, 2, 14, 14, kRed);
        HLine(i, 3, 3, 11, kWhite);
        PlaceOutlined(c, i, 96 + 24, 64);
    }
    {
        // The body polygon has its top-right corner cut at a slant, with a shutter drawn at the
        // top and a white label at the bottom.
        Canvas i(22, 22);  // a floppy disk
        FillPolygon(i, {2, 2, 17, 2, 20, 5, 20, 20, 2, 20}, kCyan);
        FillRect(i, 6, 2, 10, 6, kText);
        FillRect(i, 12, 3, 2, 4, kCyan);
        FillRect(i, 5, 12, 12, 8, kWhite);
        HLine(i, 7, 14, 8, kButtonDark);
        HLine(i, 7, 16, 8, kButtonDark);
        PlaceOutlined(c, i, 144 + 24, 64);
    }
    return c;
}

namespace {

// Cards from 64 px up scale every measure with size, while smaller cards use fixed measures. At
// size 64 the frame is 2, rows are 8 high, keys are 10 wide, top is 4, rows = 57 / 8 = 7, the grid
// starts at x 14 and is 46 wide. At size 16 the frame is 1, rows are 4 high, there are 3 rows, and
// the grid starts at x 9 and is 4 wide.
Canvas DrawPianoRollCard(int size) {
    // A rounded card holding a little piano roll: keys on the left, yellow notes on the grid.
    const bool large = size >= 64;
    const int m = large ? std::max(2, size / 32) : 1;  // frame width
    const int rowH = large ? size / 8 : 4;
    const int keyW = large ? size * 10 / 64 : 6;
    const int top = m + (large ? 2 : 1);
    const int rows = (size - top - m - 1) / rowH;
    const int gridX = m + 2 + keyW;
    const int gridW = size - gridX - m - 2;
    Canvas c(size, size);
    FillRect(c, 0, 0, size, size, kInk);
    FillRect(c, m, m, size - 2 * m, size - 2 * m, large ? kPanelLight : kPanel);
    FillRect(c, m + 1, m + 1, size - 2 * m - 2, size - 2 * m - 2, kPanel);
    for (int r = 0; r < rows; ++r) {
        const int y = top + rowH * r;
        // Rows 1, 3 and 5 of every seven are dark. The same rows get a black key drawn over the
        // left 3/5 of the white key.
        const bool black = r % 7 == 1 || r % 7 == 3 || r % 7 == 5;
        FillRect(c, gridX, y, gridW, rowH, black ? kNavy : kIndigo);
        HLine(c, gridX, y, gridW, kGridLine);
        FillRect(c, m + 2, y, keyW, rowH, kKeyWhite);
        HLine(c, m + 2, y, keyW, kKeyLine);
        if (black) FillRect(c, m + 2, y + 1, keyW * 3 / 5, rowH - 1, kKeyBlack);
    }
    const int gridBottom = top + rowH * rows;
    // Beat lines are drawn every quarter of the grid width; at size 64 that is every 11 px, at x
    // 25, 36, 47 and 58.
    for (int x = gridX + gridW / 4; x < gridX + gridW; x += gridW / 4)
        VLine(c, x, top, gridBottom - top, kBeatLine);
    const int noteW = large ? size * 6 / 64 : 3;
    const int melody[8] = {5, 3, 4, 2, 1, 3, 0, 2};
    for (int k = 0; k < 8; ++k) {
        // The eight notes are spread so that the last one ends just inside the grid. At size 64
        // the step is 38 / 7, and note 7 starts at 14 + 1 + 38 = 53 and ends at 58, short of 60.
        const int x = gridX + 1 + k * (gridW - noteW - 2) / 7;
        // Large cards move the melody down one row. Every row is clamped to the last row, so a
        // 3-row card puts melody value 5 on row 2.
        const int r = std::min(rows - 1, melody[k] + (large ? 1 : 0));
        FillRect(c, x, top + rowH * r + 1, noteW, rowH - 1, kYellow);
    }
    // Rounded corners.
    for (auto [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}})
        c.Set(x, y, 0);
    // Large cards also clear the two pixels beside each corner, which gives a wider rounding.
    if (large)
        for (auto [x, y] : {std::pair{1, 0},
                            {0, 1},
                            {size - 2, 0},
                            {size - 1, 1},
                            {0, size - 2},
                            {1, size - 1},
                            {size - 1, size - 2},
                            {size - 2, size - 1}})
            c.Set(x, y, 0);
    return c;
}

}  // namespace

Canvas DrawPlayerIcon(int size) {
    Canvas c(size, size);
    // Dividing by 132 rather than 128 leaves a margin around the 128-unit design. At size 132 the
    // scale is 1 and the offset is (132 − 128) / 2 = 2.
    const double s = size / 132.0;
    DrawMascot(c, static_cast<int>((size - 128 * s) / 2), static_cast<int>((size - 128 * s) / 2), s,
               false);
    return c;
}

Canvas DrawEditorIcon(int size) {
    // The player's mascot, at work on a little piano roll: from 32 px up it sits in front of
    // the card's lower right corner; at 16 px the card alone stays readable.
    Canvas c = DrawPianoRollCard(size);
    // Below 32 px only the card is returned.
    if (size < 32) return c;
    // The mascot takes 62% of the card. At size 64, side is 39 and the mascot's origin is (25,
    // 26), which puts it at the lower right.
    const double s = size * 0.62 / 132.0;
    const int side = static_cast<int>(132 * s);
    DrawMascot(c, size - side + static_cast<int>(2 * s), size - side + static_cast<int>(4 * s), s,
               false);
    return c;
}

}  // namespace artgen
