#pragma once
// Keys and stylus taps turned into the codes the game understands.

#include <cstdint>

struct GameApp;

void onKeyDown(GameApp& app, std::int32_t code);
void onStylus(GameApp& app, std::intptr_t point, std::uintptr_t buttons, std::uint32_t message);
void scrollTextBox(GameApp& app, std::int32_t code);
