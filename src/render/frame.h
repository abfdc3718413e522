#pragma once
// Composition of one whole frame for the state the application is in: the title picture, the
// running level (map, HUD, windows) or the shell's menus and the loading screen.

#include "render/frame_state.h"

// Draws the frame into the back buffer and presents it; the result of the presentation (false
// also when the back buffer is not open). Allocates nothing.
bool drawFrame(const FrameState& frame);
