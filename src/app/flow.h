#pragma once
// The shell: one timer tick of the game, and the cursor and choices of the menus.

#include <cstdint>

struct GameApp;

void tick(GameApp& app);
void handleMenuKey(GameApp& app, std::int32_t code);
