#pragma once
// How keys, buttons, sticks and pointer positions become the handheld's key codes and stylus
// points. Pure functions, so they can be checked without a display.

#include "base/geometry.h"
#include "platform/backend.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_settings.h"

#include <SDL.h>

#include <cstdint>

namespace platform::sdl {

using geometry::kScreenHeight;
using geometry::kScreenWidth;

// The virtual-key code of a keyboard key under the bindings (the defaults when none are given), 0
// when the game has no use for it. Keypad digits go by scancode so that they stay digits whatever
// Num Lock says; letters go by the layout's keycode.
int virtualKeyFor(const Bindings& bindings, SDL_Scancode scancode, SDL_Keycode keycode);
int virtualKeyFor(SDL_Scancode scancode, SDL_Keycode keycode);

// The virtual-key code of a controller button, 0 for buttons the game does not use.
int controllerButtonKey(const Bindings& bindings, SDL_GameControllerButton button);
int controllerButtonKey(SDL_GameControllerButton button);

// A stick axis pressed far enough counts as an arrow key; it is let go nearer the centre than
// where it was pressed, so that a stick resting at the threshold does not chatter.
constexpr int kStickPress = 16000;
constexpr int kStickRelease = 8000;
// The direction an axis holds after moving to value, given the one it held: -1, 0 or 1.
int stickDirection(int held, int value);

// Where the screen is drawn inside a drawable area of the given size: the largest whole-number
// scale that fits, centred, with black bars around; an area smaller than the screen gets the
// screen shrunk to fit, keeping its shape.
struct ScreenRect {
    int x = 0, y = 0, w = kScreenWidth, h = kScreenHeight;
};
ScreenRect screenRectFor(int drawableWidth, int drawableHeight);

// The screen pixel under a drawable pixel position, clamped to the screen.
Point drawableToScreen(const ScreenRect& rect, double x, double y);

} // namespace platform::sdl
