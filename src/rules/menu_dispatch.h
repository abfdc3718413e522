#pragma once
// What the world's own menus do with a choice: the game menu, the lists and their item menus, the
// trade menus and the travel question. The shell's menus (main menu, new game, options, level
// list) act at once in the shell and get nothing here.

#include "model/game_world.h"

// Acts on the pending menuChoice for the current menu. A handler that opens or closes a menu
// clears the choice (openMenu does); one that does neither leaves it pending, so it is acted on
// again on the next update until the player chooses again. Nothing happens without a current
// menu or a pending choice. Runs inside the world update: allocates nothing.
void dispatchMenuChoice(GameWorld& world);
