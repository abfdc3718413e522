#pragma once
// Composition of one whole frame for the state the application is in.

struct GameApp;

// Draws the frame into the back buffer and presents it; the result of the presentation.
bool drawFrame(GameApp& app);
