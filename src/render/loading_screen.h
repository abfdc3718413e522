#pragma once
// The screen shown while a level's pictures load: the logo on black and a bar of 20 segments in
// the bottom band, one segment for every 5 percent and the next one partly lit.

struct GameApp;

// Black screen with the logo centred in the playfield.
void drawLoadingBackground(GameApp& app);
// The background and the progress bar for loadProgress.
void drawLoadingScreen(GameApp& app);
