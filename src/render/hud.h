#pragma once
// The HUD: the band below the playfield (health and magic gauges, experience, money, the quick-use
// item, the direction pad), the attack charge bar over the hero, the corner buttons and the bar of
// the hero's target at the top of the screen.

#include "render/frame_state.h"

struct FrameSheet;
struct GameWorld;

// The band, with the frame sheet's background and gauge frames, and the attack charge bar. world is
// the scene's world: its numbers are written through the world's number scratch.
void drawHudBand(GameWorld& world, const Scene& scene, const FrameSheet& sheet);
// The menu and bag buttons in the playfield's bottom corners (not while a text box is shown) and
// the direction pad in the band.
void drawButtons(const Scene& scene);
// The hero's current target: its health in a bar coloured by the level difference, and its name.
void drawTargetBar(const Scene& scene);
