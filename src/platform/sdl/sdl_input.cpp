#include "platform/sdl/sdl_input.h"

#include <algorithm>
#include <cmath>

namespace platform::sdl {

int virtualKeyFor(SDL_Scancode scancode, SDL_Keycode keycode) {
    switch (scancode) {
    case SDL_SCANCODE_LEFT:
        return VK_LEFT;
    case SDL_SCANCODE_UP:
        return VK_UP;
    case SDL_SCANCODE_RIGHT:
        return VK_RIGHT;
    case SDL_SCANCODE_DOWN:
        return VK_DOWN;
    case SDL_SCANCODE_KP_0:
        return VK_NUMPAD0;
    case SDL_SCANCODE_KP_1:
        return VK_NUMPAD0 + 1;
    case SDL_SCANCODE_KP_2:
        return VK_NUMPAD0 + 2;
    case SDL_SCANCODE_KP_3:
        return VK_NUMPAD0 + 3;
    case SDL_SCANCODE_KP_4:
        return VK_NUMPAD0 + 4;
    case SDL_SCANCODE_KP_5:
        return VK_NUMPAD0 + 5;
    case SDL_SCANCODE_KP_6:
        return VK_NUMPAD0 + 6;
    case SDL_SCANCODE_KP_7:
        return VK_NUMPAD0 + 7;
    case SDL_SCANCODE_KP_8:
        return VK_NUMPAD0 + 8;
    case SDL_SCANCODE_KP_9:
        return VK_NUMPAD0 + 9;
    // The handheld has one start key; Enter, Space and keypad Enter all stand for it.
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_RETURN2:
    case SDL_SCANCODE_KP_ENTER:
    case SDL_SCANCODE_SPACE:
        return VK_RETURN;
    case SDL_SCANCODE_ESCAPE:
        return VK_ESCAPE;
    default:
        break;
    }
    // The digit row goes by position: the game reads the digits as a phone keypad, and on some
    // layouts the row gives digits only with Shift.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return VK_0 + 1 + (scancode - SDL_SCANCODE_1);
    if (scancode == SDL_SCANCODE_0) return VK_0;
    if (keycode >= SDLK_a && keycode <= SDLK_z) return 'A' + (keycode - SDLK_a);
    return 0;
}

int controllerButtonKey(SDL_GameControllerButton button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return VK_UP;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return VK_DOWN;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return VK_LEFT;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return VK_RIGHT;
    case SDL_CONTROLLER_BUTTON_A:
        return VK_RETURN; // south: start
    case SDL_CONTROLLER_BUTTON_X:
        return 'Z'; // west: the A key
    case SDL_CONTROLLER_BUTTON_Y:
        return 'X'; // north: the B key
    case SDL_CONTROLLER_BUTTON_B:
        return VK_ESCAPE; // east: back out
    case SDL_CONTROLLER_BUTTON_START:
        return 'M'; // the game menu
    case SDL_CONTROLLER_BUTTON_BACK:
        return 'C'; // the C key (sound switch)
    default:
        return 0;
    }
}

int stickDirection(int held, int value) {
    if (held > 0 && value > kStickRelease) return 1;
    if (held < 0 && value < -kStickRelease) return -1;
    if (value >= kStickPress) return 1;
    if (value <= -kStickPress) return -1;
    return 0;
}

ScreenRect screenRectFor(int drawableWidth, int drawableHeight) {
    ScreenRect r;
    int w = std::max(drawableWidth, 1), h = std::max(drawableHeight, 1);
    int scale = std::min(w / kScreenWidth, h / kScreenHeight);
    if (scale >= 1) {
        r.w = kScreenWidth * scale;
        r.h = kScreenHeight * scale;
    } else if (static_cast<long>(w) * kScreenHeight <= static_cast<long>(h) * kScreenWidth) {
        r.w = w; // the width limits
        r.h = std::max(1, static_cast<int>(static_cast<long>(w) * kScreenHeight / kScreenWidth));
    } else {
        r.h = h;
        r.w = std::max(1, static_cast<int>(static_cast<long>(h) * kScreenWidth / kScreenHeight));
    }
    r.x = (w - r.w) / 2;
    r.y = (h - r.h) / 2;
    return r;
}

Point drawableToScreen(const ScreenRect& rect, double x, double y) {
    if (!std::isfinite(x)) x = 0;
    if (!std::isfinite(y)) y = 0;
    double sx = std::floor((x - rect.x) * kScreenWidth / std::max(rect.w, 1));
    double sy = std::floor((y - rect.y) * kScreenHeight / std::max(rect.h, 1));
    Point p;
    p.x = static_cast<std::int32_t>(std::clamp(sx, 0.0, double(kScreenWidth - 1)));
    p.y = static_cast<std::int32_t>(std::clamp(sy, 0.0, double(kScreenHeight - 1)));
    return p;
}

} // namespace platform::sdl
