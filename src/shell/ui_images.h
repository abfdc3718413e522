#pragma once
// The pictures of the shell and the HUD: title pictures, the on-screen pad and buttons, the
// status icons.

struct GameApp;

// releaseUiImages, then pictures 8000 to 8017 (the pad), 8018 and 8019 (the menu button) and 8020
// (the bag button), keyed. Out of memory: the quit message is posted.
void loadUiImages(GameApp& app);
void releaseUiImages(GameApp& app);
void releaseTitleImages(GameApp& app);
// Frees the ten status icons, then loads pictures 5056 to 5065 again, keyed. Out of memory: the
// quit message is posted and false returned.
bool loadStatusIcons(GameApp& app);
