// An indexed picture (one palette index per pixel, 0 = transparent) and the drawing helpers the
// sheets use.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace artgen {

struct Canvas {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // row-major, top row first

    Canvas(int w, int h, std::uint8_t fill = 0);
    std::uint8_t At(int x, int y) const;
    void Set(int x, int y, std::uint8_t c);  // ignores points outside
};

void FillRect(Canvas& c, int x, int y, int w, int h, std::uint8_t colour);
void FrameRect(Canvas& c, int x, int y, int w, int h, std::uint8_t colour);
void HLine(Canvas& c, int x, int y, int w, std::uint8_t colour);
void VLine(Canvas& c, int x, int y, int h, std::uint8_t colour);
void Line(Canvas& c, int x0, int y0, int x1, int y1, std::uint8_t colour);
// Thick line: a disc of the given radius stamped along the way.
void ThickLine(Canvas& c, int x0, int y0, int x1, int y1, double radius, std::uint8_t colour);
// Ellipse with centre (cx, cy) and radii rx, ry given in pixels (half pixels allowed).
void FillEllipse(Canvas& c, double cx, double cy, double rx, double ry, std::uint8_t colour);
void RingEllipse(Canvas& c, double cx, double cy, double rx, double ry, double thickness,
                 std::uint8_t colour);
// Polygon with vertices in pixel coordinates, filled by pixel centres.
void FillPolygon(Canvas& c, const std::vector<double>& xy, std::uint8_t colour);
// Paints an ASCII picture: each row a string, '.' or ' ' leaves the pixel, other characters map
// through `keys` (pairs of character and colour, e.g. "#" -> ink).
struct Key {
    char ch;
    std::uint8_t colour;
};
void Paint(Canvas& c, int x, int y, const std::vector<std::string_view>& rows,
           const std::vector<Key>& keys);
// Copies src (non-zero pixels only) to (x, y).
void Stamp(Canvas& c, int x, int y, const Canvas& src);
// Replaces every non-zero pixel of `mask` offset by (dx, dy) that is zero in c with `colour` (drop
// shadows).
void Shadow(Canvas& c, const Canvas& mask, int x, int y, int dx, int dy, std::uint8_t colour);
// Puts `colour` on every transparent pixel next to (4-neighbour) a non-transparent one.
void Outline(Canvas& c, std::uint8_t colour);
// Scale2x: doubles the size and rounds off diagonal steps.
Canvas Scale2x(const Canvas& src);
Canvas Crop(const Canvas& src, int x, int y, int w, int h);

}  // namespace artgen
