// The piano-roll pictures: background parts ("MUSIC"), cursor and markers ("CURSOR"), digits
// ("FIGURE").
#include "tools/artgen/font.h"
#include "tools/artgen/palette.h"
#include "tools/artgen/sheets.h"

namespace artgen {
namespace {

// Rows of one octave from the top: B, A#, A, ..., C.
bool IsBlackRow(int row) {
    const int note = 11 - row;
    return note == 1 || note == 3 || note == 6 || note == 8 || note == 10;
}

void DrawKeyboard(Canvas& c, int x0, int y0) {
    FillRect(c, x0, y0, 36, 144, kKeyWhite);
    // White-key boundaries: half-way through a black row above, else on the row edge.
    for (int r = 0; r < 12; ++r) {
        if (IsBlackRow(r)) continue;
        const int top = (r > 0 && IsBlackRow(r - 1)) ? r * 12 - 6 : r * 12;
        HLine(c, x0, y0 + top, 36, kKeyLine);
        const int bottom = (r < 11 && IsBlackRow(r + 1)) ? r * 12 + 18 : r * 12 + 12;
        HLine(c, x0 + 1, y0 + bottom - 1, 35, kKeyShade);  // lower lip of the key
    }
    VLine(c, x0, y0, 144, kKeyLine);        // back of the keys
    VLine(c, x0 + 35, y0, 144, kKeyShade);  // front edge
    for (int r = 0; r < 12; ++r) {
        if (!IsBlackRow(r)) continue;
        const int y = y0 + r * 12 + 1;
        FillRect(c, x0, y, 22, 10, kKeyBlack);
        HLine(c, x0 + 1, y + 1, 18, kKeyBlackHi);
        VLine(c, x0 + 20, y + 1, 8, kKeyBlackHi);
        HLine(c, x0 + 1, y + 10, 22, kKeyShade);  // shadow on the white key below
    }
    DrawText(c, x0 + 26, y0 + 11 * 12 - 3, "C", TextStyle{kKeyLine});
}

// One step column of the grid: 12 key rows with a line on top of each; line = 0 none, 1 solid, 2
// dotted.
void DrawGridTile(Canvas& c, int x0, int y0, int line) {
    for (int r = 0; r < 12; ++r) {
        FillRect(c, x0, y0 + r * 12, 12, 12, IsBlackRow(r) ? kNavy : kIndigo);
        HLine(c, x0, y0 + r * 12, 12, r == 0 ? kKeyBlack : kGridLine);
        c.Set(x0 + 5, y0 + r * 12, kBeatLine);  // marks the column centre on every row line
    }
    for (int y = 0; y < 144; ++y) {
        if (line == 1) c.Set(x0 + 5, y0 + y, kBarLine);
        if (line == 2 && y % 2 == 1) c.Set(x0 + 5, y0 + y, kBeatLine);
    }
}

// One column of the pan lane: 7 rows, right at the top, the centre row lighter.
void DrawPanTile(Canvas& c, int x0, int y0, int line) {
    for (int r = 0; r < 7; ++r) {
        FillRect(c, x0, y0 + r * 12, 12, 12, r == 3 ? kIndigo : kNavy);
        HLine(c, x0, y0 + r * 12, 12, r == 0 ? kKeyBlack : kGridLine);
        c.Set(x0 + 5, y0 + r * 12, kBeatLine);
    }
    for (int y = 0; y < 84; ++y) {
        if (line == 1) c.Set(x0 + 5, y0 + y, kBarLine);
        if (line == 2 && y % 2 == 1) c.Set(x0 + 5, y0 + y, kBeatLine);
    }
}

void DrawPanLabel(Canvas& c, int x0, int y0) {
    FillRect(c, x0, y0, 36, 84, kPanel);
    VLine(c, x0, y0, 84, kPanelLight);
    VLine(c, x0 + 35, y0, 84, kPanelDark);
    for (int r = 0; r < 7; ++r) {
        const int y = y0 + r * 12;
        HLine(c, x0, y, 36, r == 0 ? kKeyBlack : kPanelDark);
        // A small balance gauge: the knob sits right of centre for the upper rows.
        const int pan = 3 - r;
        HLine(c, x0 + 13, y + 6, 19, kPanelDark);
        VLine(c, x0 + 22, y + 4, 5, kPanelDark);
        FillRect(c, x0 + 21 + pan * 3, y + 4, 3, 5, r == 3 ? kText : kYellow);
    }
    const TextStyle label{kText, kPanelDark};
    DrawText(c, x0 + 4, y0 + 3, "R", label);
    DrawText(c, x0 + 4, y0 + 3 * 12 + 3, "C", label);
    DrawText(c, x0 + 4, y0 + 6 * 12 + 3, "L", label);
}

void DrawRulerCell(Canvas& c, int x0, int y0) {
    FillRect(c, x0, y0, 12, 16, kPanelDark);
    HLine(c, x0, y0, 12, kKeyBlack);
    HLine(c, x0, y0 + 1, 12, kPanel);
    HLine(c, x0, y0 + 15, 12, kKeyBlack);
    VLine(c, x0 + 5, y0 + 11, 4, kBeatLine);
}

// Frame tiles: `rows` lists the colours from the outside edge in.
void DrawBorders(Canvas& c) {
    const std::uint8_t band[8] = {kPanelLight, kPanel, kPanel,     kPanel,
                                  kPanel,      kPanel, kPanelDark, kKeyBlack};
    const std::uint8_t inner[8] = {kKeyBlack, kPanelLight, kPanel, kPanel,
                                   kPanel,    kPanel,      kPanel, kPanelDark};
    for (int i = 0; i < 8; ++i) {
        VLine(c, 16 + i, 240, 8, band[i]);   // left: outside at the left
        VLine(c, 32 + i, 240, 8, inner[i]);  // right: grid side at the left
        HLine(c, 24, 232 + i, 8, band[i]);   // top: outside at the top
        HLine(c, 24, 248 + i, 8, inner[i]);  // bottom: grid side at the top
    }
}

// The program's name on a tab that rises out of the top border.
void DrawNamePlate(Canvas& c, int x0, int y0) {
    const std::uint8_t band[8] = {kPanelLight, kPanel, kPanel,     kPanel,
                                  kPanel,      kPanel, kPanelDark, kKeyBlack};
    for (int y = 8; y < 16; ++y) HLine(c, x0, y0 + y, 88, band[y - 8]);
    for (int y = 0; y < 14; ++y) {
        const int right = y < 8 ? 78 + y : 88;  // sloped right side down to the border
        const int left = y == 0 ? 2 : (y == 1 ? 1 : 0);
        HLine(c, x0 + left, y0 + y, right - left, kPanel);
        if (y < 8) {
            c.Set(x0 + right - 1, y0 + y, kPanelDark);
            c.Set(x0 + right - 2, y0 + y, kPanelDark);
        }
    }
    HLine(c, x0 + 2, y0, 76, kPanelLight);
    c.Set(x0 + 1, y0 + 1, kPanelLight);
    VLine(c, x0, y0 + 2, 13, kPanelLight);
    HLine(c, x0 + 1, y0 + 14, 87, kPanelDark);
    HLine(c, x0, y0 + 15, 88, kKeyBlack);
    const TextStyle bold{kYellow, kKeyBlack, true};
    int x = DrawText(c, x0 + 6, y0 + 4, "ZQK", bold);
    DrawText(c, x + 4, y0 + 4, "Studio", TextStyle{kText, kKeyBlack, false});
}

// A 12x16 ruler picture drawn on its own and outlined in ink.
Canvas Marker() {
    return Canvas(12, 16);
}

}  // namespace

Canvas DrawMusicSheet() {
    Canvas c(128, 256);
    DrawKeyboard(c, 0, 0);
    DrawGridTile(c, 36, 0, 1);
    DrawGridTile(c, 48, 0, 2);
    DrawGridTile(c, 60, 0, 0);
    DrawPanLabel(c, 0, 144);
    DrawPanTile(c, 36, 144, 1);
    DrawPanTile(c, 48, 144, 2);
    DrawPanTile(c, 60, 144, 0);
    DrawRulerCell(c, 0, 240);
    DrawBorders(c);
    DrawNamePlate(c, 40, 240);
    return c;
}

Canvas DrawCursorSheet() {
    Canvas c(80, 32);
    // Arrow, hot spot at its top-left pixel.
    Paint(c, 0, 0,
          {"#...........", "##..........", "#w#.........", "#ww#........", "#www#.......",
           "#wwww#......", "#wwwww#.....", "#wwwwww#....", "#wwwwwww#...", "#wwwwwwww#..",
           "#wwwww#####.", "#ww#ww#.....", "#w#.#ww#....", "##..#ww#....", "#....#ww#...",
           ".....####..."},
          {{'#', kInk}, {'w', kWhite}});

    // Block-mode dot: a lit lamp that sits in the socket at a button's top-left.
    Paint(c, 16 + 2, 2,
          {"..####..", ".#hhgg#.", "#hhgggg#", "#hggggg#", "#gggggg#", "#gggggg#", ".#gggg#.",
           "..####.."},
          {{'#', kGreenDark}, {'g', kGreen}, {'h', kMintLight}});

    // Check mark, 10x7.
    Paint(c, 32, 0,
          {".......###", "......#gg#", "###..#gg#.", "#gg##gg#..", "#ggggg#...", ".#ggg#....",
           "..###....."},
          {{'#', kInk}, {'g', kGreen}});

    // Selection cell: a band across the ruler.
    FillRect(c, 56, 2, 12, 12, kSelect);
    HLine(c, 56, 1, 12, kSelectLight);
    HLine(c, 56, 14, 12, kSelectLight);

    // Markers: a pole on the column's centre line (x 5) with a flag.
    {
        Canvas m = Marker();  // end of song: chequered flag
        VLine(m, 5, 1, 14, kText);
        for (int y = 1; y < 9; ++y)
            for (int x = 6; x < 11; ++x)
                m.Set(x, y, ((x - 6) / 2 + (y - 1) / 2) % 2 ? kRed : kWhite);
        HLine(m, 3, 14, 5, kText);
        Outline(m, kInk);
        Stamp(c, 68, 0, m);
    }
    {
        Canvas m = Marker();  // loop start: green pennant pointing right
        FillPolygon(m, {6, 1, 11, 4.5, 6, 8}, kGreen);
        VLine(m, 5, 1, 14, kText);
        HLine(m, 3, 14, 5, kText);
        Outline(m, kInk);
        Stamp(c, 44, 16, m);
    }
    {
        Canvas m = Marker();  // loop end: orange pennant pointing left
        FillPolygon(m, {5, 1, 1, 4.5, 5, 8}, kOrange);
        VLine(m, 5, 1, 14, kText);
        HLine(m, 3, 14, 5, kText);
        Outline(m, kInk);
        Stamp(c, 56, 16, m);
    }
    {
        Canvas m = Marker();  // play position: a yellow pointer into the column
        FillPolygon(m, {1, 2, 10, 2, 5.5, 7.5}, kYellow);
        VLine(m, 5, 7, 7, kYellow);
        Outline(m, kInk);
        Stamp(c, 68, 16, m);
    }

    // Field highlight: five frames of an arrow that nudges towards the number and brightens.
    const std::uint8_t shade[5] = {kYellowDark, kOrange, kYellow, kYellow, kWhite};
    for (int k = 0; k < 5; ++k) {
        const int x0 = 8 * k + k;  // 0 to 4 px into its cell
        for (int r = 0; r < 7; ++r) HLine(c, x0, 16 + 4 + r, r < 4 ? r + 1 : 7 - r, shade[k]);
    }
    return c;
}

Canvas DrawFigureSheet() {
    static constexpr std::string_view kDigits[10][11] = {
        {".####.", "##..##", "##..##", "##..##", "##..##", "##..##", "##..##", "##..##", "##..##",
         "##..##", ".####."},
        {"..##..", ".###..", "####..", "..##..", "..##..", "..##..", "..##..", "..##..", "..##..",
         "..##..", "######"},
        {".####.", "##..##", "....##", "....##", "...##.", "..##..", ".##...", "##....", "##....",
         "##....", "######"},
        {".####.", "##..##", "....##", "....##", "..###.", "....##", "....##", "....##", "....##",
         "##..##", ".####."},
        {"...##.", "..###.", ".####.", "##.##.", "##.##.", "##.##.", "######", "...##.", "...##.",
         "...##.", "...##."},
        {"######", "##....", "##....", "#####.", "....##", "....##", "....##", "....##", "....##",
         "##..##", ".####."},
        {"..###.", ".##...", "##....", "##....", "#####.", "##..##", "##..##", "##..##", "##..##",
         "##..##", ".####."},
        {"######", "....##", "....##", "...##.", "...##.", "..##..", "..##..", "..##..", "..##..",
         "..##..", "..##.."},
        {".####.", "##..##", "##..##", "##..##", ".####.", "##..##", "##..##", "##..##", "##..##",
         "##..##", ".####."},
        {".####.", "##..##", "##..##", "##..##", "##..##", ".#####", "....##", "....##", "....##",
         "...##.", ".###.."},
    };
    Canvas c(80, 16);
    for (int d = 0; d < 10; ++d) {
        Canvas g(6, 11);
        for (int y = 0; y < 11; ++y)
            for (int x = 0; x < 6; ++x)
                if (kDigits[d][y][static_cast<std::size_t>(x)] == '#')
                    g.Set(x, y, y < 6 ? kDigit : kTextDim);
        Shadow(c, g, 8 * d + 1, 2, 1, 1, kDigitShade);
        Stamp(c, 8 * d + 1, 2, g);
    }
    return c;
}

}  // namespace artgen
