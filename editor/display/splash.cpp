// Splash pictures.
#include "editor/display/splash.h"

#include "editor/display/sheet_cells.h"

namespace {

constexpr std::int32_t kSubpixels = 512;              // bounceY and bounceVelocity are in 1/512 px
constexpr std::int32_t kBounceGravity = 32;           // velocity change per frame, upwards
constexpr std::int32_t kBounceLine = kTitlePictureY;  // the top edge rebounds here

}  // namespace

void DrawLogo(SurfaceBank& bank, int i) {
    if (i <= 0 || i > CellHeight(kTorvaSheetCell)) return;
    const Cell rows{0, kTorvaSheetCell.bottom - i, CellWidth(kTorvaSheetCell),
                    kTorvaSheetCell.bottom};
    bank.BlitToBack(kLogoX, kLogoY, rows, kSurfaceTorva);
}

void DrawSplashBounce(SurfaceBank& bank, BounceState& state) {
    state.bounceVelocity -= kBounceGravity;
    if (state.bounceY / kSubpixels < kBounceLine) {
        state.bounceVelocity = -(state.bounceVelocity / 2);
        state.bounceY = kBounceLine * kSubpixels;
    }
    state.bounceY += state.bounceVelocity;
    const std::int32_t top = state.bounceY / kSubpixels;
    // Copies never clip: below y 352 the picture is shortened to end at the screen edge.
    Cell cell = kVunoSheetCell;
    if (top > kScreenHeight - CellHeight(cell)) cell.bottom = kScreenHeight - top;
    if (cell.bottom > cell.top) bank.BlitToBack(kTitlePictureX, top, cell, kSurfaceVuno);
}

void DrawTitlePicture(SurfaceBank& bank) {
    bank.BlitToBack(kTitlePictureX, kTitlePictureY, kVunoSheetCell, kSurfaceVuno);
}
