// Where the 640 x 480 picture lands in a window of any size: the largest whole scale
// that fits, centred on black, and the mapping of pointer positions back onto it.
#pragma once

struct PixelRect {
    int x, y, w, h;
};

struct ScreenPoint {
    int x, y;
};

// Largest whole factor (at least 1) by which a kScreenWidth x kScreenHeight picture
// fits in an output of outW x outH pixels.
int IntegerScale(int outW, int outH);

// The picture's rectangle in output pixels (the same as SDL's integer-scaled viewport).
PixelRect LetterboxRect(int outW, int outH);

// Clamps a logical position to the picture: 0..639 x 0..479.
ScreenPoint ClampToScreen(int x, int y);

// A window position (window coordinates, which may differ from output pixels on
// high-density screens) as a clamped logical position.
ScreenPoint WindowToLogical(int wx, int wy, int windowW, int windowH, int outW, int outH);

// The window position of the centre of a logical pixel.
ScreenPoint LogicalToWindow(int lx, int ly, int windowW, int windowH, int outW, int outH);

// Size of the window when not full screen: the picture at the largest whole scale that
// fits in the usable desktop area (at least 1).
ScreenPoint WindowedSize(int usableW, int usableH);
