// Integer scaling and letterboxing of the 640 x 480 picture.
#include "platform/screen_geometry.h"

#include <algorithm>
#include <cstdint>

#include "platform/display_out.h"

// Whole factors per axis are floored and the smaller one taken: 1920 x 1080 gives min(3, 2) = 2.
// An output smaller than the picture still gives 1.
int IntegerScale(int outW, int outH) {
    return std::max(1, std::min(outW / kScreenWidth, outH / kScreenHeight));
}

// When the output is smaller than the scaled picture the offsets go negative; 320 x 240 gives x =
// -160 and y = -120.
PixelRect LetterboxRect(int outW, int outH) {
    const int scale = IntegerScale(outW, outH);
    const int w = kScreenWidth * scale;
    const int h = kScreenHeight * scale;
    // Truncating division, as the renderer does, also when the output is smaller.
    return {(outW - w) / 2, (outH - h) / 2, w, h};
}

ScreenPoint ClampToScreen(int x, int y) {
    return {std::clamp(x, 0, kScreenWidth - 1), std::clamp(y, 0, kScreenHeight - 1)};
}

namespace {

// Window units to output pixels along one axis (they differ on high-density screens).
int ToOutput(int windowPos, int windowSize, int outSize) {
    // A non-positive window size returns the position unchanged rather than dividing by zero.
    if (windowSize <= 0) return windowPos;
    // The product is taken in 64 bits before dividing. At window width 960 and output 1920,
    // position 160 becomes 320.
    return static_cast<int>(static_cast<std::int64_t>(windowPos) * outSize / windowSize);
}

int ToWindow(int outPos, int windowSize, int outSize) {
    // A non-positive output size returns the position unchanged rather than dividing by zero.
    if (outSize <= 0) return outPos;
    return static_cast<int>(static_cast<std::int64_t>(outPos) * windowSize / outSize);
}

// Rounds toward negative infinity: FloorDiv(-1, 2) is -1, where a / b gives 0.
int FloorDiv(int a, int b) {
    int q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

}  // namespace

ScreenPoint WindowToLogical(int wx, int wy, int windowW, int windowH, int outW, int outH) {
    const PixelRect view = LetterboxRect(outW, outH);
    // The scale is recovered from the viewport width and equals IntegerScale's result.
    const int scale = view.w / kScreenWidth;
    const int ox = ToOutput(wx, windowW, outW) - view.x;
    const int oy = ToOutput(wy, windowH, outH) - view.y;
    return ClampToScreen(FloorDiv(ox, scale), FloorDiv(oy, scale));
}

ScreenPoint LogicalToWindow(int lx, int ly, int windowW, int windowH, int outW, int outH) {
    const PixelRect view = LetterboxRect(outW, outH);
    const int scale = view.w / kScreenWidth;
    const ScreenPoint p = ClampToScreen(lx, ly);
    // Adds half a scaled pixel to aim at the block's centre, so logical (0, 0) at 2x in 1920 x
    // 1080 is output (321, 61).
    const int ox = view.x + p.x * scale + scale / 2;
    const int oy = view.y + p.y * scale + scale / 2;
    return {ToWindow(ox, windowW, outW), ToWindow(oy, windowH, outH)};
}

ScreenPoint WindowedSize(int usableW, int usableH) {
    const int scale = IntegerScale(usableW, usableH);
    return {kScreenWidth * scale, kScreenHeight * scale};
}
