#pragma once
// Keys and stylus taps turned into the codes the game understands.

#include <cstdint>

struct GameApp;

void onKeyDown(GameApp& app, std::int32_t code);
void onStylus(GameApp& app, std::intptr_t point, std::uintptr_t buttons, std::uint32_t message);
void scrollTextBox(GameApp& app, std::int32_t code);
// Shows or hides the map of the whole place. While it shows the world does not run and its clock
// stands still: hiding it moves the clock's base on by the time it was shown.
void showLevelMap(GameApp& app, bool shown);
