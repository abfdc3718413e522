// Keys, mouse, touch and game controllers as the handheld's keys and stylus: first the mappings,
// then the backend's handling of SDL's input events.
#include "platform/sdl/sdl_input.h"

#include "platform/sdl/sdl_backend_impl.h"

#include <algorithm>
#include <cmath>

namespace platform::sdl {

// Turns SDL's keyboard, mouse, finger and controller events into the key and stylus messages the
// game takes from the queue. The free functions at the top are mappings that keep no state; the
// SdlBackend handlers below them use these and hand their results to post. The handlers remember
// who holds the stylus, which way each stick is held and which controller key repeats, so that a
// release matches the press before it. Pointer positions go from window points to drawable pixels
// and then, through the letterbox rectangle, to display pixels.
int virtualKeyFor(const Bindings& bindings, SDL_Scancode scancode, SDL_Keycode keycode) {
    if (scancode == SDL_SCANCODE_RETURN2) scancode = SDL_SCANCODE_RETURN; // the same key to a player
    // Zero stands for a key that types no letter a to z. A binding with a letter follows the
    // keyboard layout and ignores its scancode; one without follows the key's physical place.
    int letter = keycode >= SDLK_a && keycode <= SDLK_z ? static_cast<int>(keycode) : 0;
    // The first match wins, so the order of the bindings decides when two of them fit the same
    // key.
    for (const KeyBinding& b : bindings.keys)
        if (b.letter ? b.letter == letter : b.scancode == scancode) return b.code;
    return 0;
}

int virtualKeyFor(SDL_Scancode scancode, SDL_Keycode keycode) {
    return virtualKeyFor(defaultBindings(), scancode, keycode);
}

int controllerButtonKey(const Bindings& bindings, SDL_GameControllerButton button) {
    // SDL's invalid button is -1; the check keeps it and buttons beyond the table from indexing
    // outside it.
    if (button < 0 || button >= kControllerButtons) return 0;
    return bindings.buttons[button];
}

int controllerButtonKey(SDL_GameControllerButton button) {
    return controllerButtonKey(defaultBindings(), button);
}

// A held direction lasts until the value drops to kStickRelease, while a new one needs
// kStickPress, so a stick trembling near one threshold does not flicker. A quick flick can go from
// 1 straight to -1 without a 0 between.
int stickDirection(int held, int value) {
    if (held > 0 && value > kStickRelease) return 1;
    if (held < 0 && value < -kStickRelease) return -1;
    if (value >= kStickPress) return 1;
    if (value <= -kStickPress) return -1;
    return 0;
}

// The drawing and the pointer mapping share this rectangle, so a click lands on the pixel seen
// there. A 1000 x 700 drawable allows scales 4 and 2; the smaller gives 480 x 640 at (260, 30).
ScreenRect screenRectFor(int drawableWidth, int drawableHeight) {
    ScreenRect r;
    // An empty drawable counts as one pixel, and the sides below are kept at 1 or more.
    int w = std::max(drawableWidth, 1), h = std::max(drawableHeight, 1);
    int scale = std::min(w / kScreenWidth, h / kScreenHeight);
    if (scale >= 1) {
        r.w = kScreenWidth * scale;
        r.h = kScreenHeight * scale;
    } else if (static_cast<long>(w) * kScreenHeight <= static_cast<long>(h) * kScreenWidth) {
        // Below scale 1 the picture shrinks with its proportions kept: 120 x 300 gives 120 x 160,
        // 70 rows down.
        r.w = w; // the width limits
        r.h = std::max(1, static_cast<int>(static_cast<long>(w) * kScreenHeight / kScreenWidth));
    } else {
        // The height limits: 300 x 200 gives 150 x 200, 75 pixels in.
        r.h = h;
        r.w = std::max(1, static_cast<int>(static_cast<long>(h) * kScreenWidth / kScreenHeight));
    }
    r.x = (w - r.w) / 2;
    r.y = (h - r.h) / 2;
    return r;
}

Point drawableToScreen(const ScreenRect& rect, double x, double y) {
    // A NaN would pass through the clamp below, and converting it to an integer is undefined.
    if (!std::isfinite(x)) x = 0;
    if (!std::isfinite(y)) y = 0;
    double sx = std::floor((x - rect.x) * kScreenWidth / std::max(rect.w, 1));
    double sy = std::floor((y - rect.y) * kScreenHeight / std::max(rect.h, 1));
    Point p;
    // Clamping comes before the conversion, so a far-off value cannot overflow. A point on the
    // black bars becomes the nearest edge pixel, which lets a drag run past the screen.
    p.x = static_cast<std::int32_t>(std::clamp(sx, 0.0, double(kScreenWidth - 1)));
    p.y = static_cast<std::int32_t>(std::clamp(sy, 0.0, double(kScreenHeight - 1)));
    return p;
}

// ---- the backend's input: keys, the stylus, game controllers -----------------------------------

void SdlBackend::handleKey(const SDL_KeyboardEvent& key, bool down) {
    SDL_Scancode sc = key.keysym.scancode;
    bool alt = (key.keysym.mod & KMOD_ALT) != 0;
    bool enter = sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER;
    // The backend's own keys never reach the game.
    if (sc == SDL_SCANCODE_F11 || (alt && enter)) {
        if (down && !key.repeat) toggleFullscreen();
        return;
    }
    if (sc == SDL_SCANCODE_F12) {
        if (down && !key.repeat) saveScreenshot();
        return;
    }
    int vk = virtualKeyFor(options_.bindings, sc, key.keysym.sym);
    // The handheld repeats a held key; the game treats the repeats like holding it.
    if (vk != 0)
        post(down ? WM_KEYDOWN : WM_KEYUP, static_cast<std::uintptr_t>(vk), keyParam(down, key.repeat != 0));
}

// One source owns the stylus at a time: a press counts only while stylusSource_ is None, and then
// only its owner can drag or release. A second finger stays ignored even after the first lifts,
// until it touches down anew.
void SdlBackend::handlePointer(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Touches arrive as finger events; SDL's mouse copies of them are left out.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
        {
            double x = event.button.x, y = event.button.y;
            windowToDrawable(x, y);
            if (event.type == SDL_MOUSEBUTTONDOWN && stylusSource_ == StylusSource::None) {
                stylusSource_ = StylusSource::Mouse;
                stylus(WM_LBUTTONDOWN, x, y);
            } else if (event.type == SDL_MOUSEBUTTONUP && stylusSource_ == StylusSource::Mouse) {
                stylusSource_ = StylusSource::None;
                stylus(WM_LBUTTONUP, x, y);
            }
        }
        break;
    case SDL_MOUSEMOTION:
        // A mouse moving with no button pressed points (the title highlights the hero under it).
        if (event.motion.which == SDL_TOUCH_MOUSEID || stylusSource_ == StylusSource::Finger) break;
        {
            double x = event.motion.x, y = event.motion.y;
            windowToDrawable(x, y);
            // A drag goes through stylus, which sets MK_LBUTTON; plain pointing posts 0 there, so
            // the two can be told apart.
            if (stylusSource_ == StylusSource::Mouse)
                stylus(WM_MOUSEMOVE, x, y);
            else
                post(WM_MOUSEMOVE, 0, pointParam(drawableToScreen(screenRect(), x, y)));
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        if (!window_) break;
        int w = 0, h = 0;
        drawableSize(w, h);
        // Finger positions are fractions of the window, so they scale straight to the drawable and
        // skip windowToDrawable.
        double x = double(event.tfinger.x) * w, y = double(event.tfinger.y) * h;
        if (event.type == SDL_FINGERDOWN && stylusSource_ == StylusSource::None) {
            stylusSource_ = StylusSource::Finger;
            stylusFinger_ = event.tfinger.fingerId;
            stylus(WM_LBUTTONDOWN, x, y);
        } else if (stylusSource_ == StylusSource::Finger && event.tfinger.fingerId == stylusFinger_) {
            if (event.type == SDL_FINGERUP) {
                stylusSource_ = StylusSource::None;
                stylus(WM_LBUTTONUP, x, y);
            } else if (event.type == SDL_FINGERMOTION) {
                stylus(WM_MOUSEMOVE, x, y);
            }
        }
        break;
    }
    default:
        break;
    }
}

// A stylus held when the window lost the pointer is lifted.
void SdlBackend::liftStylus() {
    if (stylusSource_ == StylusSource::None) return;
    stylusSource_ = StylusSource::None;
    // No position is known here, so the parameter is 0. With the source already cleared, the real
    // release, should it still come, posts nothing more.
    post(WM_LBUTTONUP, 0, 0);
}

void SdlBackend::stylus(std::uint32_t message, double drawableX, double drawableY) {
    Point p = drawableToScreen(screenRect(), drawableX, drawableY);
    post(message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, pointParam(p));
}

void SdlBackend::windowToDrawable(double& x, double& y) const {
    if (!window_) return;
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    drawableSize(dw, dh);
    // On high-density screens the drawable has more pixels than the window has points.
    if (ww > 0 && wh > 0 && dw > 0 && dh > 0) {
        // With 480 points across 960 pixels, x = 100 becomes 200.
        x = x * dw / ww;
        y = y * dh / wh;
    }
}

void SdlBackend::controllerKey(int key, bool down, bool repeats) {
    // Key 0 is an unbound button, and in repeatKey_ it means that nothing repeats.
    if (key == 0) return;
    post(down ? WM_KEYDOWN : WM_KEYUP, static_cast<std::uintptr_t>(key), keyParam(down, false));
    if (down && repeats) {
        // Only the latest direction repeats. Holding right and then down repeats down; letting go
        // of right leaves that running, while letting go of down ends it and right does not
        // resume.
        repeatKey_ = key;
        repeatAt_ = tickCount() + kRepeatDelayMs;
    } else if (!down && repeatKey_ == key) {
        repeatKey_ = 0;
    }
}

void SdlBackend::repeatControllerKey(std::uint32_t now) {
    // The signed difference survives the tick counter's wrap: due at 0xFFFFFFFB and now 5 gives
    // 10, which is due.
    if (repeatKey_ == 0 || static_cast<std::int32_t>(now - repeatAt_) < 0) return;
    post(WM_KEYDOWN, static_cast<std::uintptr_t>(repeatKey_), keyParam(true, true));
    repeatAt_ = nextDeadline(repeatAt_, kRepeatIntervalMs, now);
}

void SdlBackend::handleController(const SDL_Event& event) {
    auto find = [&](SDL_JoystickID id) {
        return std::find_if(controllers_.begin(), controllers_.end(),
                            [&](const Controller& c) { return c.id == id; });
    };
    // This relies on the arrow codes being consecutive: left, up, right, down.
    auto isArrow = [](int key) { return key >= VK_LEFT && key <= VK_DOWN; };
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: {
        // Here which is a device index; in the other controller events it is the instance id,
        // hence the lookup by id below.
        SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which);
        if (!pad) break;
        SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
        if (find(id) != controllers_.end()) {
            SDL_GameControllerClose(pad); // already open: SDL reference-counts it
            break;
        }
        controllers_.push_back({pad, id, 0, 0});
        break;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
        auto it = find(event.cdevice.which);
        if (it == controllers_.end()) break;
        // Whatever its stick held is let go.
        if (it->stickX) controllerKey(it->stickX < 0 ? VK_LEFT : VK_RIGHT, false, false);
        if (it->stickY) controllerKey(it->stickY < 0 ? VK_UP : VK_DOWN, false, false);
        // A repeat still running now comes from a button or another pad, as the lines above ended
        // the stick's own. repeatKey_ does not record its pad, so it is stopped whichever started
        // it.
        if (repeatKey_ != 0) controllerKey(repeatKey_, false, false);
        SDL_GameControllerClose(it->pad);
        controllers_.erase(it);
        break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        int key = controllerButtonKey(options_.bindings,
                                      static_cast<SDL_GameControllerButton>(event.cbutton.button));
        controllerKey(key, event.type == SDL_CONTROLLERBUTTONDOWN, isArrow(key));
        break;
    }
    case SDL_CONTROLLERAXISMOTION: {
        bool horizontal = event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX;
        if (!horizontal && event.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY) break;
        auto it = find(event.caxis.which);
        int dummy = 0;
        int& held = it == controllers_.end() ? dummy : (horizontal ? it->stickX : it->stickY);
        int now = stickDirection(held, event.caxis.value);
        // Movement within the same direction posts nothing and leaves the repeat timer alone.
        if (now == held) break;
        int negative = horizontal ? VK_LEFT : VK_UP, positive = horizontal ? VK_RIGHT : VK_DOWN;
        // The old direction is released before the new one is pressed, so a flick from right to
        // left never holds both.
        if (held != 0) controllerKey(held < 0 ? negative : positive, false, false);
        if (now != 0) controllerKey(now < 0 ? negative : positive, true, true);
        // held is a reference, so this updates the controller's own stickX or stickY for the next
        // event.
        held = now;
        break;
    }
    default:
        break;
    }
}

} // namespace platform::sdl
