#pragma once
// The pictures of the shell and the HUD: title pictures, the on-screen pad and buttons, the
// status icons.

struct GameApp;

void loadUiImages(GameApp& app);
void releaseUiImages(GameApp& app);
void releaseTitleImages(GameApp& app);
void loadStatusIcons(GameApp& app);
