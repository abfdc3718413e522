#include "app/input.h"

#include "app/game_app.h"

// The title, menu and level mappings come with the game flow.
void onKeyDown(GameApp&, std::int32_t) {}
void onStylus(GameApp&, std::intptr_t, std::uintptr_t, std::uint32_t) {}
void scrollTextBox(GameApp&, std::int32_t) {}
