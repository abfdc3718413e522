#pragma once
// The screen shown while a level's pictures load: the logo on black and a bar of 20 segments in
// the bottom band, one segment for every 5 percent and the next one partly lit.

#include "render/frame_state.h"

#include <cstdint>

struct Image;

// Black screen with the logo, if any, centred in the playfield.
void drawLoadingBackground(const Image* logo, const ScreenMeasures& screen);
// The background and the progress bar for loadProgress percent.
void drawLoadingScreen(const Image* logo, const ScreenMeasures& screen, std::int16_t loadProgress);
