#pragma once
// How the page's keyboard and pointer events become the handheld's key codes and stylus points,
// as the desktop maps them. Pure functions, so they are checked without a browser.

#include "platform/platform.h"

#include <string_view>

namespace platform::web {

// The virtual-key code of a key event, from the DOM's `code` (the key's place on the keyboard)
// and `key` (what the layout makes of it); 0 when the game has no use for the key. Arrows, the
// digit row and the keypad go by place, letters by the layout, as on the desktop.
int virtualKeyForDom(std::string_view code, std::string_view key);

// The screen pixel under a point of the canvas as the page shows it (CSS pixels from its top
// left corner, the canvas shown w x h), clamped to the screen.
Point canvasToScreen(double x, double y, double w, double h);

} // namespace platform::web
