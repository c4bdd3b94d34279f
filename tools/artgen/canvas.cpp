/*
 * Draws into indexed canvases, one palette index per pixel with 0 as transparent. Every helper
 * writes through Canvas::Set, which drops points off the canvas, so shapes may run past the edges.
 * At reads 0 outside the canvas, so the copying helpers treat the border as transparent. Lines and
 * frames are thin rectangles, and ThickLine is a row of discs.
 */
#include "tools/artgen/canvas.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace artgen {

Canvas::Canvas(int w, int h, std::uint8_t fill)
    : width(w), height(h), pixels(static_cast<std::size_t>(w * h), fill) {}

std::uint8_t Canvas::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return pixels[static_cast<std::size_t>(y * width + x)];
}

void Canvas::Set(int x, int y, std::uint8_t c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    pixels[static_cast<std::size_t>(y * width + x)] = c;
}

void FillRect(Canvas& c, int x, int y, int w, int h, std::uint8_t colour) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) c.Set(i, j, colour);
}

// Each edge is one pixel thick and lies inside the w by h box, so the corners are set twice.
void FrameRect(Canvas& c, int x, int y, int w, int h, std::uint8_t colour) {
    HLine(c, x, y, w, colour);
    HLine(c, x, y + h - 1, w, colour);
    VLine(c, x, y, h, colour);
    VLine(c, x + w - 1, y, h, colour);
}

void HLine(Canvas& c, int x, int y, int w, std::uint8_t colour) {
    FillRect(c, x, y, w, 1, colour);
}
void VLine(Canvas& c, int x, int y, int h, std::uint8_t colour) {
    FillRect(c, x, y, 1, h, colour);
}

// Bresenham line: it plots both endpoints and stops on (x1, y1). Because dy is kept negative, one
// error term decides both the x steps and the y steps.
void Line(Canvas& c, int x0, int y0, int x1, int y1, std::uint8_t colour) {
    int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        c.Set(x0, y0, colour);
        if (x0 == x1 && y0 == y1) break;
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

// Disc centres sit about half a pixel apart, since the step count is twice the length, so
// neighbouring discs overlap without gaps. A zero-length line still gets one step and stamps two
// discs.
void ThickLine(Canvas& c, int x0, int y0, int x1, int y1, double radius, std::uint8_t colour) {
    const double len = std::hypot(x1 - x0, y1 - y0);
    const int steps = std::max(1, static_cast<int>(len * 2));
    for (int s = 0; s <= steps; ++s) {
        double t = static_cast<double>(s) / steps;
        FillEllipse(c, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, radius, radius, colour);
    }
}

// Scans the bounding box widened by one pixel and sets each pixel whose centre lies inside the
// normalised ellipse u*u + v*v <= 1.
void FillEllipse(Canvas& c, double cx, double cy, double rx, double ry, std::uint8_t colour) {
    for (int y = static_cast<int>(std::floor(cy - ry)) - 1;
         y <= static_cast<int>(std::ceil(cy + ry)) + 1; ++y)
        for (int x = static_cast<int>(std::floor(cx - rx)) - 1;
             x <= static_cast<int>(std::ceil(cx + rx)) + 1; ++x) {
            double u = (x + 0.5 - cx) / rx, v = (y + 0.5 - cy) / ry;
            if (u * u + v * v <= 1.0) c.Set(x, y, colour);
        }
}

void RingEllipse(Canvas& c, double cx, double cy, double rx, double ry, double thickness,
                 std::uint8_t colour) {
    for (int y = static_cast<int>(std::floor(cy - ry)) - 1;
         y <= static_cast<int>(std::ceil(cy + ry)) + 1; ++y)
        for (int x = static_cast<int>(std::floor(cx - rx)) - 1;
             x <= static_cast<int>(std::ceil(cx + rx)) + 1; ++x) {
            double u = (x + 0.5 - cx) / rx, v = (y + 0.5 - cy) / ry;
            // The inner radii shrink by thickness and are clamped to 0.01 to keep the divisor
            // positive. Once thickness reaches a radius, the hole is a tiny dot and the ring is
            // nearly a full disc.
            double iu = (x + 0.5 - cx) / std::max(0.01, rx - thickness),
                   iv = (y + 0.5 - cy) / std::max(0.01, ry - thickness);
            if (u * u + v * v <= 1.0 && iu * iu + iv * iv > 1.0) c.Set(x, y, colour);
        }
}

void FillPolygon(Canvas& c, const std::vector<double>& xy, std::uint8_t colour) {
    const std::size_t n = xy.size() / 2;
    for (int y = 0; y < c.height; ++y) {
        const double py = y + 0.5;
        for (int x = 0; x < c.width; ++x) {
            const double px = x + 0.5;
            bool inside = false;
            for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
                double xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
                // Even-odd rule: the edge from vertex j to vertex i counts only when it straddles
                // the centre row and crosses to the right of the centre. The straddle test also
                // excludes horizontal edges, so yj - yi is never zero here.
                if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi)
                    inside = !inside;
            }
            if (inside) c.Set(x, y, colour);
        }
    }
}

void Paint(Canvas& c, int x, int y, const std::vector<std::string_view>& rows,
           const std::vector<Key>& keys) {
    for (std::size_t j = 0; j < rows.size(); ++j)
        for (std::size_t i = 0; i < rows[j].size(); ++i) {
            const char ch = rows[j][i];
            if (ch == '.' || ch == ' ') continue;
            bool found = false;
            // Each matching key is applied in order, so with duplicate characters the last key
            // wins.
            for (const Key& k : keys)
                if (k.ch == ch) {
                    c.Set(x + static_cast<int>(i), y + static_cast<int>(j), k.colour);
                    found = true;
                }
            // Pixels painted before the throw stay painted, so a failing picture leaves c partly
            // drawn.
            if (!found)
                throw std::runtime_error(std::string("picture uses an unmapped character: ") + ch);
        }
}

void Stamp(Canvas& c, int x, int y, const Canvas& src) {
    for (int j = 0; j < src.height; ++j)
        for (int i = 0; i < src.width; ++i)
            if (std::uint8_t p = src.At(i, j)) c.Set(x + i, y + j, p);
}

// A shadow pixel lands at (x + i + dx, y + j + dy) for each mask pixel whose mask pixel at (i -
// dx, j - dy) is clear.
void Shadow(Canvas& c, const Canvas& mask, int x, int y, int dx, int dy, std::uint8_t colour) {
    for (int j = 0; j < mask.height; ++j)
        for (int i = 0; i < mask.width; ++i)
            if (mask.At(i, j) && !mask.At(i - dx, j - dy)) c.Set(x + i + dx, y + j + dy, colour);
}

void Outline(Canvas& c, std::uint8_t colour) {
    // Neighbours are read from this copy, so outline pixels set during the scan do not spread
    // further.
    Canvas src = c;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            if (!src.At(x, y) &&
                (src.At(x - 1, y) || src.At(x + 1, y) || src.At(x, y - 1) || src.At(x, y + 1)))
                c.Set(x, y, colour);
}

// Each pixel p becomes a 2x2 block. With a above, b right, cc left and dd below, a corner copies a
// neighbour when the two neighbours beside it match and the other two differ. For example,
// top-left becomes a when cc == a, cc != dd and a != b.
Canvas Scale2x(const Canvas& s) {
    Canvas d(s.width * 2, s.height * 2);
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            std::uint8_t p = s.At(x, y);
            std::uint8_t a = s.At(x, y - 1), b = s.At(x + 1, y), cc = s.At(x - 1, y),
                         dd = s.At(x, y + 1);
            std::uint8_t e0 = p, e1 = p, e2 = p, e3 = p;
            if (cc == a && cc != dd && a != b) e0 = a;
            if (a == b && a != cc && b != dd) e1 = b;
            if (dd == cc && dd != b && cc != a) e2 = cc;
            if (b == dd && b != a && dd != cc) e3 = dd;
            d.Set(2 * x, 2 * y, e0);
            d.Set(2 * x + 1, 2 * y, e1);
            d.Set(2 * x, 2 * y + 1, e2);
            d.Set(2 * x + 1, 2 * y + 1, e3);
        }
    return d;
}

// Source pixels past the edges read as 0, so the result is padded with transparency.
Canvas Crop(const Canvas& src, int x, int y, int w, int h) {
    Canvas d(w, h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) d.Set(i, j, src.At(x + i, y + j));
    return d;
}

}  // namespace artgen
