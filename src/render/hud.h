#pragma once
// The HUD: the band below the playfield (health and magic gauges, experience, money, the quick-use
// item, the direction pad), the attack charge bar over the hero, the corner buttons and the bar of
// the hero's target at the top of the screen.

struct GameApp;

// The band and the attack charge bar.
void drawHudBand(GameApp& app);
// The menu and bag buttons in the playfield's bottom corners (not while a text box is shown) and
// the direction pad in the band.
void drawButtons(GameApp& app);
// The hero's current target: its health in a bar coloured by the level difference, and its name.
void drawTargetBar(GameApp& app);
