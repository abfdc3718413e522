#include "platform/sdl/sdl_backend_impl.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace platform {

std::unique_ptr<Backend> makeSdlBackend(const SdlOptions& options) {
    return std::make_unique<sdl::SdlBackend>(options);
}

} // namespace platform

namespace platform::sdl {

namespace {

constexpr int kFramePitch = kScreenWidth * 2;
constexpr Uint32 kCoreSystems = SDL_INIT_EVENTS | SDL_INIT_TIMER;

// Messages and captions become one line each on stderr.
std::string oneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    return text;
}

std::u16string toU16(const char16_t* s) {
    return s ? std::u16string(s) : std::u16string();
}

std::intptr_t keyParam(bool down, bool repeat) {
    // As the handheld's key messages: repeat count 1, bit 30 the previous state, bit 31 released.
    std::uint32_t p = 1;
    if (!down)
        p |= 0xC0000000u;
    else if (repeat)
        p |= 0x40000000u;
    return static_cast<std::intptr_t>(p);
}

// The window icon: a PNG or BMP picture. Anything else is reported and left out.
SDL_Surface* iconSurface(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& pixels, int number) {
    static const std::uint8_t pngMagic[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() >= 8 && std::memcmp(bytes.data(), pngMagic, 8) == 0) {
        png_image image;
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
        if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
            if (image.width == 0 || image.height == 0 || image.width > 1024 || image.height > 1024) {
                png_image_free(&image);
                std::fprintf(stderr, "quillmoor: icon resource %d: %ux%u is no icon size\n", number,
                             image.width, image.height);
                return nullptr;
            }
            image.format = PNG_FORMAT_RGBA;
            pixels.resize(PNG_IMAGE_SIZE(image));
            if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
                return SDL_CreateRGBSurfaceWithFormatFrom(
                    pixels.data(), static_cast<int>(image.width), static_cast<int>(image.height), 32,
                    static_cast<int>(image.width * 4), SDL_PIXELFORMAT_RGBA32);
        }
        std::fprintf(stderr, "quillmoor: icon resource %d: %s\n", number, image.message);
        png_image_free(&image);
        return nullptr;
    }
    if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M' && bytes.size() < (1u << 24)) {
        SDL_Surface* s = SDL_LoadBMP_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
        if (!s) std::fprintf(stderr, "quillmoor: icon resource %d: %s\n", number, SDL_GetError());
        return s;
    }
    std::fprintf(stderr, "quillmoor: icon resource %d: not a PNG or BMP picture\n", number);
    return nullptr;
}

} // namespace

bool realVideoDriver(const char* driver, const char* requested) {
    if (!driver) return false;
    bool standIn = std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
    if (!standIn) return true;
    if (!requested) return false;
    // The request is a comma-separated list of driver names.
    std::string list = requested;
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(',', start);
        if (end == std::string::npos) end = list.size();
        if (SDL_strcasecmp(list.substr(start, end - start).c_str(), driver) == 0) return true;
        start = end + 1;
    }
    return false;
}

std::uint32_t nextDeadline(std::uint32_t deadline, std::uint32_t interval, std::uint32_t now) {
    if (interval == 0) return now;
    std::uint32_t late = now - deadline;                      // how long ago the deadline passed
    if (static_cast<std::int32_t>(late) < 0) return deadline; // not due: nothing to advance
    return deadline + (late / interval + 1) * interval;
}

RgbaPicture screenPicture(const std::uint16_t* frame) {
    RgbaPicture p;
    p.width = kScreenWidth;
    p.height = kScreenHeight;
    p.pixels.resize(std::size_t(kScreenWidth) * kScreenHeight * 4);
    for (std::size_t i = 0; i < std::size_t(kScreenWidth) * kScreenHeight; ++i) {
        unsigned v = frame[i];
        unsigned r = v >> 11, g = (v >> 5) & 63, b = v & 31;
        p.pixels[i * 4 + 0] = static_cast<std::uint8_t>(r << 3 | r >> 2);
        p.pixels[i * 4 + 1] = static_cast<std::uint8_t>(g << 2 | g >> 4);
        p.pixels[i * 4 + 2] = static_cast<std::uint8_t>(b << 3 | b >> 2);
        p.pixels[i * 4 + 3] = 255;
    }
    return p;
}

std::string toUtf8(const std::u16string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::uint32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        else if (c >= 0xD800 && c < 0xE000)
            c = 0xFFFD; // a lone half of a pair
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | c >> 6);
            out += static_cast<char>(0x80 | (c & 63));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | c >> 12);
            out += static_cast<char>(0x80 | ((c >> 6) & 63));
            out += static_cast<char>(0x80 | (c & 63));
        } else {
            out += static_cast<char>(0xF0 | c >> 18);
            out += static_cast<char>(0x80 | ((c >> 12) & 63));
            out += static_cast<char>(0x80 | ((c >> 6) & 63));
            out += static_cast<char>(0x80 | (c & 63));
        }
    }
    return out;
}

// ---- life -------------------------------------------------------------------------------------

SdlBackend::SdlBackend(const SdlOptions& options)
    : options_(options), frame_(std::size_t(kScreenWidth) * kScreenHeight, 0),
      fullscreen_(options.fullscreen), sound_(std::make_unique<SoundPlayer>()) {
    options_.scale = std::clamp(options_.scale, 1, 16);
    // SDL asks the session's message bus to keep the screen saver off. Where a session has none,
    // libdbus would start a bus daemon of its own for us; a game should not, so it goes without.
    if (const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS"); !bus || !*bus)
        setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    // Events and the clock work without a display; the message loop needs them in any case.
    sdlReady_ = SDL_InitSubSystem(kCoreSystems) == 0;
    if (!sdlReady_) std::fprintf(stderr, "quillmoor: cannot start SDL: %s\n", SDL_GetError());
}

SdlBackend::~SdlBackend() {
    closeDisplay();
    for (auto& c : controllers_)
        SDL_GameControllerClose(c.pad);
    controllers_.clear();
    sound_.reset();
    if (controllersReady_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (videoReady_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (sdlReady_) SDL_QuitSubSystem(kCoreSystems);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) {
        SDL_Quit(); // the last user frees SDL's globals
    }
}

// ---- windows and the single instance ----------------------------------------------------------

WindowHandle SdlBackend::createWindow(const char16_t* className, const char16_t* title,
                                      ModuleInstance instance) {
    WindowHandle handle = Backend::createWindow(className, title, instance);
    // The first window of the game makes this process the running game.
    if (handle != kNoWindow && lock_.acquire(toUtf8(toU16(className)), toUtf8(toU16(title)))) lock_.listen();
    return handle;
}

void SdlBackend::destroyWindow(WindowHandle window) {
    bool wasAlive = windowAlive(window);
    Backend::destroyWindow(window);
    // The game closes its display only at shutdown; the window goes away now.
    if (wasAlive && window == displayWindow_ && window_) SDL_HideWindow(window_);
}

WindowHandle SdlBackend::findWindow(const char16_t* className, const char16_t* title) {
    if (WindowHandle own = Backend::findWindow(className, title)) return own;
    if (lock_.otherRunning(toUtf8(toU16(className)), toUtf8(toU16(title)))) return kOtherInstance;
    return kNoWindow;
}

void SdlBackend::setForegroundWindow(WindowHandle window) {
    if ((window & ~WindowHandle(1)) == kOtherInstance) {
        if (!lock_.sendRaise()) std::fprintf(stderr, "quillmoor: the running game does not answer\n");
        return;
    }
    if (windowAlive(window) && window == displayWindow_ && window_) {
        SDL_ShowWindow(window_);
        SDL_RaiseWindow(window_);
    }
}

void SdlBackend::pollInstance() {
    int n = lock_.pollRaiseRequests();
    if (n == 0) return;
    raiseRequests_ += n;
    if (!window_) return;
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(window_);
    SDL_ShowWindow(window_);
    SDL_RaiseWindow(window_);
}

// ---- messages ---------------------------------------------------------------------------------

WindowHandle SdlBackend::target() const {
    if (windowAlive(displayWindow_)) return displayWindow_;
    for (std::size_t i = 0; i < windows_.size(); ++i)
        if (windows_[i].alive) return static_cast<WindowHandle>(i + 1);
    return kNoWindow;
}

void SdlBackend::post(std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam) {
    WindowHandle w = target();
    if (w == kNoWindow) return;
    // Only the newest stylus position matters, as on the handheld.
    if (message == WM_MOUSEMOVE && !queue_.empty() && queue_.back().message == WM_MOUSEMOVE &&
        queue_.back().window == w) {
        queue_.back().wparam = wparam;
        queue_.back().lparam = lparam;
        return;
    }
    postMessage(w, message, wparam, lparam);
}

bool SdlBackend::queued(std::uint32_t message) const {
    WindowHandle w = target();
    return std::any_of(queue_.begin(), queue_.end(),
                       [&](const Message& m) { return m.window == w && m.message == message; });
}

bool SdlBackend::getMessage(Message& out) {
    for (;;) {
        if (popQueued(out)) return out.message != WM_QUIT;
        if (quit_) return false;
        std::uint32_t now = pumpSources();
        if (!queue_.empty()) continue;
        int wait = static_cast<int>(waitTime(now));
        SDL_Event event;
        if (sdlReady_) {
            if (SDL_WaitEventTimeout(&event, wait)) handleEvent(event);
        } else {
            SDL_Delay(static_cast<Uint32>(wait));
        }
    }
}

bool SdlBackend::peekMessage(Message& out) {
    if (popQueued(out)) return true;
    pumpSources();
    return popQueued(out);
}

std::uint32_t SdlBackend::pumpSources() {
    // Everything that happened goes into the queue first, so that timer ticks come in order.
    SDL_Event event;
    while (sdlReady_ && SDL_PollEvent(&event))
        handleEvent(event);
    pollInstance();
    std::uint32_t now = tickCount();
    deliverDue(now);
    return now;
}

void SdlBackend::deliverDue(std::uint32_t now) {
    for (auto& t : timers_) {
        if (static_cast<std::int32_t>(now - t.next) < 0) continue;
        postMessage(t.window, WM_TIMER, t.id, 0);
        t.next = nextDeadline(t.next, t.interval, now);
    }
    if (repeatKey_ != 0 && static_cast<std::int32_t>(now - repeatAt_) >= 0) {
        post(WM_KEYDOWN, static_cast<std::uintptr_t>(repeatKey_), keyParam(true, true));
        repeatAt_ = nextDeadline(repeatAt_, kRepeatIntervalMs, now);
    }
}

std::uint32_t SdlBackend::waitTime(std::uint32_t now) const {
    std::uint32_t wait = kIdleWaitMs;
    auto until = [&](std::uint32_t deadline) {
        auto d = static_cast<std::int32_t>(deadline - now);
        wait = std::min(wait, static_cast<std::uint32_t>(std::max(d, 0)));
    };
    for (auto& t : timers_)
        until(t.next);
    if (repeatKey_ != 0) until(repeatAt_);
    return wait;
}

void SdlBackend::messageBox(WindowHandle, const char16_t* text, const char16_t* caption,
                            std::uint32_t style) {
    std::string t = oneLine(toUtf8(toU16(text))), c = oneLine(toUtf8(toU16(caption)));
    std::fprintf(stderr, "quillmoor: %s: %s\n", c.c_str(), t.c_str());
    const char* driver = videoReady_ ? SDL_GetCurrentVideoDriver() : nullptr;
    // The stand-in drivers of tests and scripts have nobody to click the box away.
    if (!driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0) return;
    // The handheld's icon bits: 0x10 the stop sign, 0x30 the exclamation mark.
    std::uint32_t icon = style & 0xF0;
    Uint32 flags = icon == 0x10   ? SDL_MESSAGEBOX_ERROR
                   : icon == 0x30 ? SDL_MESSAGEBOX_WARNING
                                  : SDL_MESSAGEBOX_INFORMATION;
    SDL_ShowSimpleMessageBox(flags, c.c_str(), t.c_str(), window_);
}

std::uint32_t SdlBackend::tickCount() {
    return static_cast<std::uint32_t>(SDL_GetTicks());
}

// ---- events -----------------------------------------------------------------------------------

void SdlBackend::handleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT: // the last window closed, or the terminal asked us to stop
        if (!queued(WM_CLOSE)) post(WM_CLOSE, 0, 0);
        break;
    case SDL_WINDOWEVENT:
        handleWindowEvent(event.window);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        handleKey(event.key, event.type == SDL_KEYDOWN);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Touches arrive as finger events; SDL's mouse copies of them are left out.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
        if (event.type == SDL_MOUSEBUTTONDOWN && stylusSource_ == StylusSource::None) {
            stylusSource_ = StylusSource::Mouse;
            double x = event.button.x, y = event.button.y;
            windowToDrawable(x, y);
            stylus(WM_LBUTTONDOWN, x, y);
        } else if (event.type == SDL_MOUSEBUTTONUP && stylusSource_ == StylusSource::Mouse) {
            stylusSource_ = StylusSource::None;
            double x = event.button.x, y = event.button.y;
            windowToDrawable(x, y);
            stylus(WM_LBUTTONUP, x, y);
        }
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID || stylusSource_ != StylusSource::Mouse) break;
        {
            double x = event.motion.x, y = event.motion.y;
            windowToDrawable(x, y);
            stylus(WM_MOUSEMOVE, x, y);
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        if (!renderer_) break;
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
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
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
        handleController(event);
        break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        if (texture_) {
            SDL_UpdateTexture(texture_, nullptr, frame_.data(), kFramePitch);
            presentFrame();
        }
        break;
    default:
        break;
    }
}

void SdlBackend::handleWindowEvent(const SDL_WindowEvent& event) {
    if (!window_ || event.windowID != SDL_GetWindowID(window_)) return;
    switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
        if (!queued(WM_CLOSE)) post(WM_CLOSE, 0, 0);
        break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
        presentFrame(); // the last frame at once, then the game paints a fresh one
        if (!queued(WM_PAINT)) post(WM_PAINT, 0, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // A stylus held when the window lost the pointer is lifted, so no command stays held.
        if (stylusSource_ != StylusSource::None) {
            stylusSource_ = StylusSource::None;
            post(WM_LBUTTONUP, 0, 0);
        }
        break;
    default:
        break;
    }
}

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
    int vk = virtualKeyFor(sc, key.keysym.sym);
    // The handheld repeats a held key; the game treats the repeats like holding it.
    if (vk != 0)
        post(down ? WM_KEYDOWN : WM_KEYUP, static_cast<std::uintptr_t>(vk), keyParam(down, key.repeat != 0));
}

void SdlBackend::stylus(std::uint32_t message, double drawableX, double drawableY) {
    Point p = drawableToScreen(screenRect(), drawableX, drawableY);
    post(message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, pointParam(p));
}

void SdlBackend::windowToDrawable(double& x, double& y) const {
    if (!window_ || !renderer_) return;
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &dw, &dh);
    // On high-density screens the drawable has more pixels than the window has points.
    if (ww > 0 && wh > 0 && dw > 0 && dh > 0) {
        x = x * dw / ww;
        y = y * dh / wh;
    }
}

ScreenRect SdlBackend::screenRect() const {
    int w = kScreenWidth * options_.scale, h = kScreenHeight * options_.scale;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return screenRectFor(w, h);
}

void SdlBackend::controllerKey(int key, bool down, bool repeats) {
    if (key == 0) return;
    post(down ? WM_KEYDOWN : WM_KEYUP, static_cast<std::uintptr_t>(key), keyParam(down, false));
    if (down && repeats) {
        repeatKey_ = key;
        repeatAt_ = tickCount() + kRepeatDelayMs;
    } else if (!down && repeatKey_ == key) {
        repeatKey_ = 0;
    }
}

void SdlBackend::handleController(const SDL_Event& event) {
    auto find = [&](SDL_JoystickID id) {
        return std::find_if(controllers_.begin(), controllers_.end(),
                            [&](const Controller& c) { return c.id == id; });
    };
    auto isArrow = [](int key) { return key >= VK_LEFT && key <= VK_DOWN; };
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: {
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
        if (repeatKey_ != 0) controllerKey(repeatKey_, false, false);
        SDL_GameControllerClose(it->pad);
        controllers_.erase(it);
        break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        int key = controllerButtonKey(static_cast<SDL_GameControllerButton>(event.cbutton.button));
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
        if (now == held) break;
        int negative = horizontal ? VK_LEFT : VK_UP, positive = horizontal ? VK_RIGHT : VK_DOWN;
        if (held != 0) controllerKey(held < 0 ? negative : positive, false, false);
        if (now != 0) controllerKey(now < 0 ? negative : positive, true, true);
        held = now;
        break;
    }
    default:
        break;
    }
}

// ---- display ----------------------------------------------------------------------------------

int SdlBackend::openDisplay(WindowHandle window, int) {
    if (window_) return window == displayWindow_ ? 1 : 0;
    if (!windowAlive(window)) return 0;
    if (!videoReady_) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            std::fprintf(stderr, "quillmoor: no display: %s\n", SDL_GetError());
            return 0;
        }
        // With no display SDL falls back to drivers that show nothing; a player would see a game
        // running nowhere. Those are taken only when asked for by name (tests do).
        if (!realVideoDriver(SDL_GetCurrentVideoDriver(), SDL_GetHint(SDL_HINT_VIDEODRIVER))) {
            std::fprintf(stderr, "quillmoor: no display: neither DISPLAY nor WAYLAND_DISPLAY leads to one\n");
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return 0;
        }
        videoReady_ = true;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");

    // A window as large as the chosen scale, but no larger than the desktop.
    int scale = options_.scale;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
        while (scale > 1 && (kScreenWidth * scale > usable.w || kScreenHeight * scale > usable.h))
            --scale;
    Uint32 flags = SDL_WINDOW_RESIZABLE | (fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    std::string title = toUtf8(record(window)->title);
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               kScreenWidth * scale, kScreenHeight * scale, flags);
    if (window_) {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer_)
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING,
                                     kScreenWidth, kScreenHeight);
    if (!texture_) {
        std::fprintf(stderr, "quillmoor: cannot open the game window: %s\n", SDL_GetError());
        closeDisplay();
        return 0;
    }
    SDL_SetWindowMinimumSize(window_, kScreenWidth / 2, kScreenHeight / 2);
    setIcon(window);
    displayWindow_ = window;
    std::fill(frame_.begin(), frame_.end(), 0);
    SDL_UpdateTexture(texture_, nullptr, frame_.data(), kFramePitch);
    presentFrame();

    if (!controllersReady_) controllersReady_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!options_.mute) openSound();
    return 1;
}

void SdlBackend::setIcon(WindowHandle window) {
    auto* w = record(window);
    if (!w) return;
    int number = 0;
    for (std::size_t i = 0; i < classNames_.size(); ++i)
        if (classNames_[i] == w->className) number = classes_[i].iconResource;
    auto bytes = findResource(number, ResourceType::Icon);
    if (number <= 0 || bytes.empty()) return;
    std::vector<std::uint8_t> pixels;
    if (SDL_Surface* icon = iconSurface(bytes, pixels, number)) {
        SDL_SetWindowIcon(window_, icon);
        SDL_FreeSurface(icon);
    }
}

GXDisplayProperties SdlBackend::displayProperties() {
    GXDisplayProperties p;
    p.cxWidth = kScreenWidth;
    p.cyHeight = kScreenHeight;
    p.cbxPitch = 2;
    p.cbyPitch = kFramePitch;
    p.cBPP = 16;
    p.ffFormat = kfDirect565;
    return p;
}

void* SdlBackend::beginDraw() {
    return texture_ ? frame_.data() : nullptr;
}

void SdlBackend::endDraw() {
    if (!texture_) return;
    SDL_UpdateTexture(texture_, nullptr, frame_.data(), kFramePitch);
    presentFrame();
}

void SdlBackend::presentFrame() {
    if (!renderer_ || !texture_) return;
    ScreenRect r = screenRect();
    SDL_Rect dst{r.x, r.y, r.w, r.h};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
    SDL_RenderPresent(renderer_);
}

void SdlBackend::closeDisplay() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    stylusSource_ = StylusSource::None;
}

void SdlBackend::toggleFullscreen() {
    if (!window_) return;
    bool on = !fullscreen_;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        std::fprintf(stderr, "quillmoor: cannot switch full screen: %s\n", SDL_GetError());
        return;
    }
    fullscreen_ = on;
    presentFrame();
}

std::string SdlBackend::saveScreenshot() {
    RgbaPicture picture = screenPicture(frame_.data());
    char stamp[32] = "screenshot";
    std::time_t t = std::time(nullptr);
    if (std::tm local{}; localtime_r(&t, &local)) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);

    std::vector<std::filesystem::path> folders{std::filesystem::path(".")};
    if (!documents_.empty()) folders.emplace_back(documents_);
    std::string error;
    for (auto& folder : folders) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        std::filesystem::path path;
        for (int n = 1; n < 1000; ++n) {
            std::string name =
                std::string("quillmoor-") + stamp + (n > 1 ? "-" + std::to_string(n) : "") + ".png";
            path = folder / name;
            if (!std::filesystem::exists(path, ec)) break;
        }
        if (writePng(path.string(), picture, &error)) {
            std::string shown = std::filesystem::absolute(path, ec).lexically_normal().string();
            if (ec) shown = path.string();
            std::printf("quillmoor: screenshot saved to %s\n", shown.c_str());
            std::fflush(stdout);
            return shown;
        }
    }
    std::fprintf(stderr, "quillmoor: cannot save a screenshot: %s\n", error.c_str());
    return {};
}

// ---- sound ------------------------------------------------------------------------------------

bool SdlBackend::openSound() {
    if (options_.mute) return false;
    if (!sound_->open()) return false;
    // Every sound is converted now, while nothing is drawn or updated.
    if (pack_ && !soundsConverted_) {
        soundsConverted_ = true;
        for (const auto& e : pack_->entries())
            if (e.type == ResourceType::Wave) {
                int number = static_cast<int>(e.number);
                sound_->prepare(number, findResource(number, e.type));
            }
    }
    return true;
}

bool SdlBackend::playSound(int number) {
    auto bytes = findResource(number, ResourceType::Wave);
    if (bytes.empty()) return false;
    if (options_.mute || !openSound()) return true; // the game runs silent
    if (!sound_->prepare(number, bytes)) return false;
    return sound_->play(number);
}

} // namespace platform::sdl
