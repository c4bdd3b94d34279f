// The one-colour pictures placed on the grid: 100 note icons ("NOTE") and five drums ("DRAMS").
#include <cmath>
#include <functional>

#include "tools/artgen/font.h"
#include "tools/artgen/palette.h"
#include "tools/artgen/sheets.h"

namespace artgen {
namespace {

// Draws the editor's 100 one-colour note icons into a 10x10 grid of 12x12 cells, and five 12x12
// drum pictures side by side in one strip. Each icon is a function that paints one blank 12x12
// canvas, either from rows of '#' text art or from filled ellipses, polygons and rectangles placed
// around a shared centre, with colour 0 used to cut holes back out. AllIcons builds the list once,
// in grid order and ten per row; the outline row reuses the filled shapes through Hollow, and the
// arrow row turns two drawings through Rotated. DrawNoteSheet draws each icon on a fresh cell,
// clears that cell's top row and left column, and stamps it at its grid place.
constexpr std::uint8_t kOn = kYellow;  // colour of the note icons
constexpr double kPi = 3.14159265358979;
// Centre of a 12x12 icon: pixel column and row 6, which lands on the grid's column line.
constexpr double kC = 6.5;

using Icon = std::function<void(Canvas&)>;

// Paints text-art rows from the cell's top-left corner: each '#' becomes the icon colour, so an
// empty string leaves that row blank and shorter rows leave their right side blank.
void Art(Canvas& c, const std::vector<std::string_view>& rows) {
    Paint(c, 0, 0, rows, {{'#', kOn}});
}

// Returns the n corners as a flat x, y, x, y list for FillPolygon. The -pi/2 puts the first corner
// straight above the centre when rotation is 0. For example, n = 4 and r = 6 give (6.5, 0.5),
// (12.5, 6.5), (6.5, 12.5) and (0.5, 6.5), which is a diamond.
std::vector<double> RegularPolygon(int n, double r, double rotation, double cx = kC,
                                   double cy = kC) {
    std::vector<double> xy;
    for (int k = 0; k < n; ++k) {
        const double a = rotation + 2 * kPi * k / n - kPi / 2;
        xy.push_back(cx + r * std::cos(a));
        xy.push_back(cy + r * std::sin(a));
    }
    return xy;
}

// Returns 2 * points corners as a flat x, y list, alternating the outer radius on even k and the
// inner radius on odd k, with each step pi / points apart. The first corner is an outer tip
// straight above the centre.
std::vector<double> Star(int points, double outer, double inner, double cx = kC, double cy = kC) {
    std::vector<double> xy;
    for (int k = 0; k < 2 * points; ++k) {
        const double a = kPi * k / points - kPi / 2;
        const double r = k % 2 ? inner : outer;
        xy.push_back(cx + r * std::cos(a));
        xy.push_back(cy + r * std::sin(a));
    }
    return xy;
}

// Two circles of radius 2.9 * s form the lobes, and a triangle hangs below them down to a point at
// kC + 5 * s. With s = 1 the lobes are centred at (4.1, 4.9) and (8.9, 4.9), and the point is at
// (6.5, 11.5).
void Heart(Canvas& c, std::uint8_t colour, double s) {
    FillEllipse(c, kC - 2.4 * s, kC - 1.6 * s, 2.9 * s, 2.9 * s, colour);
    FillEllipse(c, kC + 2.4 * s, kC - 1.6 * s, 2.9 * s, 2.9 * s, colour);
    FillPolygon(c, {kC - 5.2 * s, kC - 0.6 * s, kC + 5.2 * s, kC - 0.6 * s, kC, kC + 5 * s},
                colour);
}

// Filled shapes of the second row; the third row draws the same and cuts the inside away.
const std::vector<Icon>& Shapes() {
    // Built once on first call. The ten entries fill exactly one grid row, and AllIcons walks this
    // list twice, once for the filled row and once for the outline row.
    static const std::vector<Icon> shapes = {
        [](Canvas& c) { FillEllipse(c, kC, kC, 5.2, 5.2, kOn); },
        [](Canvas& c) { FillRect(c, 2, 2, 9, 9, kOn); },
        [](Canvas& c) { FillPolygon(c, RegularPolygon(4, 6.0, 0), kOn); },
        [](Canvas& c) {
            FillPolygon(c, {kC, 1, 11.8, 11, 1.2, 11}, kOn);
        },
        [](Canvas& c) {
            FillPolygon(c, {1.2, 2, 11.8, 2, kC, 12}, kOn);
        },
        [](Canvas& c) { FillPolygon(c, Star(5, 6.2, 2.6, kC, 7), kOn); },
        [](Canvas& c) { Heart(c, kOn, 1.0); },
        [](Canvas& c) { FillPolygon(c, RegularPolygon(6, 5.8, kPi / 6), kOn); },
        [](Canvas& c) {
            FillRect(c, 4, 1, 5, 11, kOn);
            FillRect(c, 1, 4, 11, 5, kOn);
        },
        [](Canvas& c) { FillPolygon(c, RegularPolygon(8, 5.8, kPi / 8), kOn); },
    };
    return shapes;
}

// Draws the shape on a private blank 12x12 canvas and copies to c only its edge pixels, so c
// receives a one-pixel outline in kOn and nothing else.
void Hollow(Canvas& c, const Icon& shape) {
    Canvas full(12, 12);
    shape(full);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            // A set pixel counts as edge when any of its eight neighbours is unset. Testing the
            // diagonals as well as the four sides keeps the outline free of gaps where the border
            // runs at a slant.
            const bool edge = !full.At(x - 1, y) || !full.At(x + 1, y) || !full.At(x, y - 1) ||
                              !full.At(x, y + 1) || !full.At(x - 1, y - 1) ||
                              !full.At(x + 1, y + 1) || !full.At(x + 1, y - 1) ||
                              !full.At(x - 1, y + 1);
            if (full.At(x, y) && edge) c.Set(x, y, kOn);
        }
}

// A disc of radius 5.5 centred on pixel 6, which the face icons then cut eyes and mouths out of
// with colour 0.
void Face(Canvas& c) {
    FillEllipse(c, kC, kC, 5.5, 5.5, kOn);
}

// Arrows drawn once and turned in steps of a quarter turn about the icon's centre pixel.
constexpr std::string_view kArrowUp[] = {"",           "......#",     ".....###", "....#####",
                                         "...#######", "..#########", ".....###", ".....###",
                                         ".....###",   ".....###",    ".....###", ".....###"};
// Like kArrowUp, this drawing leaves its first row empty and its first column clear, which Rotated
// relies on to keep every turn inside the cell.
constexpr std::string_view kArrowUpRight[] = {"",
                                              ".....######",
                                              "......#####",
                                              ".......####",
                                              "......#####",
                                              ".....###.##",
                                              "....###...#",
                                              "...###",
                                              "..###",
                                              ".###",
                                              ".##"};

// Paints the rows into a 12x12 canvas and then turns it quarterTurns times. Each turn moves (x, y)
// to (12 - y, x), so a pixel in row 0 would land in column 12, off the canvas. That column is left
// empty after any turn, and the new row 0 comes from the old column 0, so a drawing with an empty
// row 0 and an empty column 0 stays inside the cell for any number of turns. For example, the tip
// at (6, 1) goes to (11, 6), which points right.
template <std::size_t N>
void Rotated(Canvas& c, const std::string_view (&rows)[N], int quarterTurns) {
    Canvas a(12, 12);
    Paint(a, 0, 0, std::vector<std::string_view>(rows, rows + N), {{'#', kOn}});
    for (int t = 0; t < quarterTurns; ++t) {
        Canvas b(12, 12);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x)
                if (a.At(x, y)) b.Set(12 - y, x, kOn);  // clockwise about pixel (6, 6)
        // The turned picture becomes the source for the next turn.
        a = b;
    }
    Stamp(c, 0, 0, a);
}

// The disc or the tile is drawn in kOn, and the character is then cut out of it in colour 0. The
// tile spans pixels 1 to 11, and clearing its four corner pixels rounds it.
void Letter(Canvas& c, char ch, bool disc) {
    if (disc)
        FillEllipse(c, kC, kC, 5.5, 5.5, kOn);
    else {
        FillRect(c, 1, 1, 11, 11, kOn);
        c.Set(1, 1, 0);
        c.Set(11, 1, 0);
        c.Set(1, 11, 0);
        c.Set(11, 11, 0);
    }
    // Renders the single character and measures its width, then copies its first 7 rows into the
    // cell starting at row 3.
    Canvas t = TextPicture(std::string_view(&ch, 1), 1, false);
    const int w = TextWidth(std::string_view(&ch, 1), TextStyle{1});
    // The start column 7 - (w + 1) / 2 centres the glyph on pixel 6. For example, w = 5 starts at
    // column 4 and covers 4 to 8, and w = 3 starts at column 5 and covers 5 to 7.
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < w; ++x)
            if (t.At(x, y)) c.Set(7 - (w + 1) / 2 + x, 3 + y, 0);
}

const std::vector<Icon>& AllIcons() {
    // Built once by a lambda that runs immediately. The position in this list is the icon's place
    // on the sheet: index k goes to column k % 10 and row k / 10. Each of the ten rows below adds
    // exactly ten entries, for 100 in all, so adding or removing one entry shifts every icon after
    // it.
    static const std::vector<Icon> icons = [] {
        std::vector<Icon> v;
        // Row 0: music.
        v.push_back([](Canvas& c) {  // crotchet
            Art(c, {"", "........#", "........#", "........#", "........#", "........#",
                    "........#", "......###", "....#####", "...######", "...#####", "....###"});
        });
        v.push_back([](Canvas& c) {  // quaver
            Art(c, {"", ".......#", ".......##", ".......#.#", ".......#..#", ".......#..#",
                    ".......#.#", ".....###", "...#####", "..######", "..#####", "...###"});
        });
        v.push_back([](Canvas& c) {  // two beamed quavers
            Art(c, {"", "....#######", "....#######", "....#.....#", "....#.....#", "....#.....#",
                    "..###...###", ".####..####", ".####..####", "..##....##"});
        });
        v.push_back([](Canvas& c) {  // semiquaver
            Art(c, {"", ".......#", ".......##", ".......#.#", ".......##.#", ".......#.#.#",
                    ".......#..#", ".....###..#", "...#####", "..######", "..#####", "...###"});
        });
        v.push_back([](Canvas& c) {  // minim
            Art(c, {"", "........#", "........#", "........#", "........#", "........#",
                    "........#", "......###", "....##..#", "...#...##", "...#..##", "....###"});
        });
        v.push_back([](Canvas& c) {  // semibreve
            Art(c, {"", "", "", "...#####", "..##...##", ".##.....##", ".##.....##", "..##...##",
                    "...#####"});
        });
        v.push_back([](Canvas& c) {  // dotted crotchet
            Art(c, {"", ".......#", ".......#", ".......#", ".......#", ".......#", ".......#",
                    ".....###", "...#####..##", "..######..##", "..#####", "...###"});
        });
        v.push_back([](Canvas& c) {
            Art(c, {"", "....#...#", "....#...#", "..#########", "..#########", "....#...#",
                    "....#...#", "..#########", "..#########", "....#...#", "....#...#"});
        });
        v.push_back([](Canvas& c) {
            Art(c, {"", "...#", "...#", "...#", "...#", "...#.###", "...##...#", "...#....#",
                    "...#...#", "...#..#", "...###"});
        });
        v.push_back([](Canvas& c) {
            Art(c, {"......##", ".....#..#", ".....#.#", "......#", ".....##", "....#.#",
                    "...#..###", "...#.#.#.#", "...#..##.#", "....###.#", "......#", "....##"});
        });
        // Row 1: filled shapes; row 2: their outlines.
        for (const Icon& s : Shapes()) v.push_back(s);
        // Each entry captures its own copy of the shape's function, so the outline is drawn from
        // the same code as the filled icon with the same index in the row above.
        for (const Icon& s : Shapes()) v.push_back([s](Canvas& c) { Hollow(c, s); });
        // Row 3: things.
        v.push_back([](Canvas& c) {  // sun
            FillEllipse(c, kC, kC, 3.0, 3.0, kOn);
            // Eight rays, one every 45 degrees, each made of two pixels at radius 5 and radius
            // 4.2, rounded down. For example, k = 0 sets (11, 6) and (10, 6).
            for (int k = 0; k < 8; ++k) {
                const double a = k * kPi / 4;
                c.Set(static_cast<int>(std::floor(kC + 5 * std::cos(a))),
                      static_cast<int>(std::floor(kC + 5 * std::sin(a))), kOn);
                c.Set(static_cast<int>(std::floor(kC + 4.2 * std::cos(a))),
                      static_cast<int>(std::floor(kC + 4.2 * std::sin(a))), kOn);
            }
        });
        v.push_back([](Canvas& c) {  // moon
            FillEllipse(c, kC, kC, 5.2, 5.2, kOn);
            // A smaller disc shifted right and up is painted in colour 0, leaving a crescent open
            // to the upper right.
            FillEllipse(c, kC + 2.6, kC - 1.6, 4.2, 4.2, 0);
        });
        v.push_back([](Canvas& c) {  // cloud
            FillEllipse(c, 4, 7.5, 3, 3, kOn);
            FillEllipse(c, 7, 5.5, 3.6, 3.6, kOn);
            FillEllipse(c, 9.5, 8, 2.6, 2.6, kOn);
            FillRect(c, 3, 8, 8, 3, kOn);
        });
        v.push_back([](Canvas& c) {  // drop
            FillEllipse(c, kC, 7.8, 3.8, 3.8, kOn);
            FillPolygon(c, {kC, 0.5, 10, 6.5, 3, 6.5}, kOn);
            // These two cleared pixels make a shine on the drop's left side.
            c.Set(5, 7, 0);
            c.Set(5, 8, 0);
        });
        v.push_back([](Canvas& c) {  // leaf
            Art(c, {"", "........###", "......#####", ".....######", "....######", "...######",
                    "...#####", "...####", "...##", "..#", ".#"});
        });
        v.push_back([](Canvas& c) {  // flower
            for (int k = 0; k < 5; ++k) {
                const double a = k * 2 * kPi / 5 - kPi / 2;
                FillEllipse(c, kC + 3.4 * std::cos(a), kC + 3.4 * std::sin(a), 2.4, 2.4, kOn);
            }
            FillEllipse(c, kC, kC, 1.2, 1.2, 0);
        });
        v.push_back([](Canvas& c) {  // mushroom
            Art(c, {"", "....#####", "..#########", ".###..#####", ".###..###.#", ".##########",
                    ".....###", "....#####", "....#####", "....#####", ".....###"});
        });
        v.push_back([](Canvas& c) {  // apple
            FillEllipse(c, 4.6, 7.2, 3.6, 4, kOn);
            FillEllipse(c, 8.4, 7.2, 3.6, 4, kOn);
            VLine(c, 6, 1, 3, kOn);
            FillPolygon(c, {7, 2.5, 10.5, 0.5, 9.5, 3.5}, kOn);
        });
        v.push_back([](Canvas& c) {  // cherries
            Art(c, {"", ".......###", "......#.#", ".....#..#", "....#....#", "...#.....#",
                    "..###...###", ".#####.#####", ".#####.#####", ".#####.#####", "..###...###"});
        });
        v.push_back([](Canvas& c) {  // fish
            FillEllipse(c, 5.2, kC, 4.4, 3.2, kOn);
            FillPolygon(c, {8.5, kC, 12, 2.5, 12, 10.5}, kOn);
            c.Set(3, 5, 0);
        });
        // Row 4: faces.
        v.push_back([](Canvas& c) {  // smile
            Face(c);
            FillRect(c, 4, 4, 1, 2, 0);
            FillRect(c, 8, 4, 1, 2, 0);
            HLine(c, 4, 9, 5, 0);
            c.Set(3, 8, 0);
            c.Set(9, 8, 0);
        });
        v.push_back([](Canvas& c) {  // wink
            Face(c);
            HLine(c, 3, 5, 3, 0);
            FillRect(c, 8, 4, 1, 2, 0);
            HLine(c, 4, 9, 5, 0);
            c.Set(9, 8, 0);
        });
        v.push_back([](Canvas& c) {  // surprised
            Face(c);
            FillRect(c, 4, 3, 1, 2, 0);
            FillRect(c, 8, 3, 1, 2, 0);
            FillEllipse(c, kC, 8.5, 1.6, 1.8, 0);
        });
        v.push_back([](Canvas& c) {  // sad
            Face(c);
            FillRect(c, 4, 4, 1, 2, 0);
            FillRect(c, 8, 4, 1, 2, 0);
            HLine(c, 4, 8, 5, 0);
            c.Set(3, 9, 0);
            c.Set(9, 9, 0);
        });
        v.push_back([](Canvas& c) {  // cat
            FillEllipse(c, kC, 7.2, 5.4, 4.6, kOn);
            FillPolygon(c, {1.2, 0.5, 5, 4, 1.5, 6}, kOn);
            FillPolygon(c, {11.8, 0.5, 8, 4, 11.5, 6}, kOn);
            c.Set(4, 6, 0);
            c.Set(8, 6, 0);
            c.Set(6, 8, 0);
            HLine(c, 5, 9, 3, 0);
        });
        v.push_back([](Canvas& c) {  // bear
            FillEllipse(c, 2.6, 2.8, 2.2, 2.2, kOn);
            FillEllipse(c, 10.4, 2.8, 2.2, 2.2, kOn);
            FillEllipse(c, kC, 7, 5.0, 4.6, kOn);
            c.Set(4, 6, 0);
            c.Set(8, 6, 0);
            FillRect(c, 5, 8, 3, 2, 0);
            c.Set(6, 8, kOn);
        });
        v.push_back([](Canvas& c) {  // ghost
            Art(c, {"", "....####", "...######", "..########", "..#..##..#", "..#..##..#",
                    "..########", "..########", "..########", "..########", "..##.##.##",
                    "..#...#..#"});
        });
        v.push_back([](Canvas& c) {  // alien
            FillEllipse(c, kC, 5.5, 5.2, 4.8, kOn);
            FillPolygon(c, {2, 7, 11, 7, kC, 12}, kOn);
            FillPolygon(c, {2.8, 4.5, 5.5, 6.2, 3.8, 7.5}, 0);
            FillPolygon(c, {10.2, 4.5, 7.5, 6.2, 9.2, 7.5}, 0);
        });
        v.push_back([](Canvas& c) {  // robot
            FillRect(c, 2, 3, 9, 8, kOn);
            VLine(c, 6, 1, 2, kOn);
            c.Set(6, 0, kOn);
            FillRect(c, 4, 5, 2, 2, 0);
            FillRect(c, 7, 5, 2, 2, 0);
            HLine(c, 4, 9, 5, 0);
            c.Set(5, 9, kOn);
            c.Set(7, 9, kOn);
            VLine(c, 1, 5, 3, kOn);
            VLine(c, 11, 5, 3, kOn);
        });
        v.push_back([](Canvas& c) {  // sunglasses
            Face(c);
            HLine(c, 1, 4, 11, 0);
            FillRect(c, 2, 5, 4, 2, 0);
            FillRect(c, 7, 5, 4, 2, 0);
            HLine(c, 5, 9, 3, 0);
            c.Set(8, 8, 0);
        });
        // Row 5: arrows in eight directions, a circling arrow and a wave.
        for (int k = 0; k < 4; ++k) {
            v.push_back([k](Canvas& c) { Rotated(c, kArrowUp, k); });
            v.push_back([k](Canvas& c) { Rotated(c, kArrowUpRight, k); });
        }
        v.push_back([](Canvas& c) {  // circling arrow
            RingEllipse(c, kC, kC, 5.0, 5.0, 2.0, kOn);
            for (int y = 0; y < 12; ++y)
                for (int x = 0; x < 12; ++x) {
                    // The angle of the pixel's centre from the icon centre, in degrees. Rows above
                    // the centre give negative angles, so the band from -80 to -20 cuts a gap in
                    // the ring's upper right. For example, pixel (9, 3) is at (3, -3) from the
                    // centre, which is -45 degrees, so it is cleared.
                    const double a = std::atan2(y + 0.5 - kC, x + 0.5 - kC) * 180 / kPi;
                    if (a > -80 && a < -20) c.Set(x, y, 0);
                }
            // The arrowhead is drawn after the gap is cut, so the cut does not erase it. It sits
            // at the top of the ring and points right, into the gap.
            FillPolygon(c, {6.5, 0.0, 10.5, 3.0, 6.5, 6.0}, kOn);
        });
        v.push_back([](Canvas& c) {  // wave
            Art(c, {"", "", "", "..##.......", ".####.....#", "##..##...##", "#....##.##",
                    "......###", ".......#"});
        });
        // Rows 6 and 7: letters on discs, digits on tiles.
        for (char ch : std::string_view("ABCDEFGHJK"))
            v.push_back([ch](Canvas& c) { Letter(c, ch, true); });
        for (char ch : std::string_view("0123456789"))
            v.push_back([ch](Canvas& c) { Letter(c, ch, false); });
        // Row 8: patterns.
        v.push_back([](Canvas& c) {  // target
            FillEllipse(c, kC, kC, 5.6, 5.6, kOn);
            FillEllipse(c, kC, kC, 4.1, 4.1, 0);
            FillEllipse(c, kC, kC, 2.6, 2.6, kOn);
            // Clearing the single centre pixel leaves a hole in the bullseye.
            c.Set(6, 6, 0);
        });
        v.push_back([](Canvas& c) {  // chequered disc
            FillEllipse(c, kC, kC, 5.6, 5.6, kOn);
            // Splits the cell into 3x3 blocks and clears each block whose block column plus block
            // row is odd. For example, pixel (4, 1) is in block (1, 0), so it is cleared.
            for (int y = 0; y < 12; ++y)
                for (int x = 0; x < 12; ++x)
                    if ((x / 3 + y / 3) % 2) c.Set(x, y, 0);
        });
        v.push_back([](Canvas& c) {  // striped disc
            FillEllipse(c, kC, kC, 5.6, 5.6, kOn);
            for (int y = 2; y < 12; y += 3) HLine(c, 0, y, 12, 0);
        });
        v.push_back([](Canvas& c) {  // barred square
            FillRect(c, 1, 1, 11, 11, kOn);
            // Cuts three vertical slits at columns 3, 6 and 9, each running from row 2 for 9 rows,
            // leaving a one-pixel rim at the top and bottom.
            for (int x = 3; x < 11; x += 3) VLine(c, x, 2, 9, 0);
        });
        v.push_back([](Canvas& c) {  // crossed box
            FrameRect(c, 1, 1, 11, 11, kOn);
            Line(c, 1, 1, 11, 11, kOn);
            Line(c, 11, 1, 1, 11, kOn);
        });
        v.push_back([](Canvas& c) {  // plus in a ring
            RingEllipse(c, kC, kC, 5.6, 5.6, 1.4, kOn);
            FillRect(c, 6, 3, 1, 7, kOn);
            FillRect(c, 3, 6, 7, 1, kOn);
        });
        v.push_back([](Canvas& c) {  // spiral
            Art(c, {"", "..#######", ".#.......#", ".#.#####..#", ".#.#...#..#", ".#.#.#.#..#",
                    ".#.#.##..#", ".#.#....#", ".#..####", "..#.......#", "...#######"});
        });
        v.push_back([](Canvas& c) {  // lightning
            FillPolygon(c, {7.5, 0.5, 2.5, 7, 6, 7, 4.5, 12, 10, 5, 6.5, 5, 9, 0.5}, kOn);
        });
        v.push_back([](Canvas& c) {  // hourglass
            Art(c, {"", "..#########", "...#.....#", "....#...#", ".....#.#", "......#", ".....#.#",
                    "....#...#", "...#..#..#", "...#.###.#", "..#########"});
        });
        v.push_back([](Canvas& c) {  // dots
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 3; ++x) FillRect(c, 1 + 4 * x, 1 + 4 * y, 3, 3, kOn);
        });
        // Row 9: odds and ends; the last one also marks the drum track's pans.
        v.push_back([](Canvas& c) {  // bell
            Art(c, {"......#", ".....###", "....#####", "....#####", "...#######", "...#######",
                    "...#######", "..#########", ".###########", "", ".....###", "......#"});
        });
        v.push_back([](Canvas& c) {  // crown
            Art(c, {"", "", ".#...#...#", ".#..###..#", ".##.###.##", ".#########", ".#########",
                    ".##.###.##", ".#########", "", ".#########"});
        });
        v.push_back([](Canvas& c) {  // gem
            FillPolygon(c, {3, 1.5, 10, 1.5, 12, 4.5, kC, 11.5, 1, 4.5}, kOn);
            HLine(c, 1, 4, 11, 0);
            Line(c, 4, 5, 6, 9, 0);
        });
        v.push_back([](Canvas& c) {  // clover
            FillEllipse(c, kC, 3.5, 2.7, 2.7, kOn);
            FillEllipse(c, 3.2, 7, 2.7, 2.7, kOn);
            FillEllipse(c, 9.8, 7, 2.7, 2.7, kOn);
            VLine(c, 6, 7, 5, kOn);
            c.Set(7, 11, kOn);
        });
        v.push_back([](Canvas& c) {  // speaker
            FillRect(c, 1, 4, 3, 5, kOn);
            FillPolygon(c, {3.5, 4, 7.5, 0.5, 7.5, 12.5, 3.5, 9}, kOn);
            VLine(c, 9, 4, 5, kOn);
            VLine(c, 11, 2, 9, kOn);
        });
        v.push_back([](Canvas& c) {  // key
            RingEllipse(c, 3.6, kC, 3.1, 3.1, 1.5, kOn);
            FillRect(c, 6, 5, 6, 2, kOn);
            FillRect(c, 9, 7, 1, 2, kOn);
            FillRect(c, 11, 7, 1, 3, kOn);
        });
        v.push_back([](Canvas& c) {  // house
            FillPolygon(c, {kC, 0.5, 12.5, 6.5, 0.5, 6.5}, kOn);
            FillRect(c, 2, 6, 9, 6, kOn);
            FillRect(c, 5, 8, 3, 4, 0);
        });
        v.push_back([](Canvas& c) {  // umbrella
            FillEllipse(c, kC, 6, 5.6, 5, kOn);
            // Clearing everything from row 6 down leaves only the upper half of the ellipse as the
            // canopy; the handle and its hook are then drawn over the cleared area.
            FillRect(c, 0, 6, 12, 6, 0);
            VLine(c, 6, 6, 5, kOn);
            HLine(c, 4, 10, 2, kOn);
            c.Set(4, 9, kOn);
        });
        v.push_back([](Canvas& c) {  // small star
            FillPolygon(c, Star(4, 6.0, 1.8), kOn);
        });
        v.push_back([](Canvas& c) {  // pan knob
            FillEllipse(c, kC, kC, 4.6, 4.6, kOn);
            FillEllipse(c, kC, kC, 3.2, 3.2, 0);
            // A bar from row 1 down into the centre shows which way the knob points.
            FillRect(c, 6, 1, 1, 5, kOn);
        });
        return v;
    }();
    return icons;
}

}  // namespace

// Lays the icons out as 10 columns by 10 rows of 12x12 cells, 120x120 pixels in all.
Canvas DrawNoteSheet() {
    Canvas c(120, 120);
    const auto& icons = AllIcons();
    // Stops at 100 because that is all the grid can hold, and also stops early if the list is
    // shorter.
    for (int k = 0; k < 100 && k < static_cast<int>(icons.size()); ++k) {
        Canvas cell(12, 12);
        // Each icon draws on its own fresh cell, so one icon's pixels never reach a neighbouring
        // cell.
        icons[static_cast<std::size_t>(k)](cell);
        // Keep the top row and left column clear so neighbouring notes never touch.
        HLine(cell, 0, 0, 12, 0);
        VLine(cell, 0, 0, 12, 0);
        // Worked example: k = 37 goes to column 7 of row 3, at pixel (84, 36), which holds the
        // apple.
        Stamp(c, 12 * (k % 10), 12 * (k / 10), cell);
    }
    return c;
}

// Five 12x12 drum pictures in a single row, at x = 0, 12, 24, 36 and 48, all in one colour and
// each painted from its own text art.
Canvas DrawDramsSheet() {
    constexpr std::uint8_t kDrum = kPink;
    Canvas c(60, 12);
    // Kick: the big drum's head from the front, with its feet.
    Paint(c, 0, 0,
          {"....####....", "..########..", ".###....###.", ".##..##..##.", "##..####..##",
           "##..####..##", ".##..##..##.", ".###....###.", "..########..", "....####....",
           "...#....#...", "..##....##.."},
          {{'#', kDrum}});
    // Tom: a deep drum from the side, lugs on its shell.
    Paint(c, 12, 0,
          {"", "..########..", ".##......##.", ".##########.", ".#.##..##.#.", ".##########.",
           ".##########.", ".#.##..##.#.", ".##########.", "..########..", "...#....#...",
           "..#......#.."},
          {{'#', kDrum}});
    // Snare: a flat drum with two sticks crossed over it.
    Paint(c, 24, 0,
          {"##.......##.", ".##.....##..", "..##...##...", "....#.#.....", ".....#......",
           ".#########..", "##.......##.", "###########.", "#.#.#.#.#.#.", "###########.",
           ".#.......#..", "#.........#."},
          {{'#', kDrum}});
    // Hi-hat: two closed cymbals on a stand.
    Paint(c, 36, 0,
          {"....####....", "############", "..##....##..", "############", ".....##.....",
           ".....##.....", ".....##.....", ".....##.....", ".....##.....", ".....##.....",
           "....####....", "..##.##.##.."},
          {{'#', kDrum}});
    // Crash cymbal: a wide tilted cymbal with a ring of shine, on a stand.
    Paint(c, 48, 0,
          {"#..#....#...", ".#.#...#....", "......####..", "..#########.", "############",
           "#######.....", ".....##.....", ".....##.....", ".....##.....", ".....##.....",
           "....####....", "..##.##.##.."},
          {{'#', kDrum}});
    // The order from left to right is kick, tom, snare, hi-hat, crash.
    return c;
}

}  // namespace artgen
