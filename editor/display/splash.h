// Pictures of the start-up splash: the sliding logo, the bouncing title picture and
// the title picture at rest.
#pragma once

#include "editor/display/surface_bank.h"
#include "editor/state/editor_state.h"

// The bottom i rows (0..56) of the logo, from y 156 down; 0 draws nothing.
void DrawLogo(SurfaceBank& bank, int i);

// One frame of the bounce: moves the picture and draws it, cut at the bottom edge.
void DrawSplashBounce(SurfaceBank& bank, BounceState& state);

// The title picture at its resting place (256, 120).
void DrawTitlePicture(SurfaceBank& bank);
