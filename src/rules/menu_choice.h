#pragma once
// The world's handling of a menu choice, as the world update calls it. It lives with the menus;
// this names it for the rules until its own header is in place.

struct GameWorld;

// Acts on menuChoice for the current world menu.
void dispatchMenuChoice(GameWorld& world);
