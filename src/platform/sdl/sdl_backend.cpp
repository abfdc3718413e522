// The SDL backend's life, its windows and the single instance, and the message loop that turns
// SDL's events, raise requests and timers into the game's messages.
#include "platform/sdl/sdl_backend_impl.h"
#include "platform/sdl/stop_signals.h"

#include "base/utf8.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {

std::unique_ptr<Backend> makeSdlBackend(const SdlOptions& options) {
    return std::make_unique<sdl::SdlBackend>(options);
}

} // namespace platform

namespace platform::sdl {

namespace {

constexpr Uint32 kCoreSystems = SDL_INIT_EVENTS | SDL_INIT_TIMER;

// Messages and captions become one line each on stderr.
std::string oneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    return text;
}

} // namespace

// ---- life -------------------------------------------------------------------------------------

SdlBackend::SdlBackend(const SdlOptions& options)
    : options_(options), frame_(std::size_t(kScreenWidth) * kScreenHeight, 0),
      fullscreen_(options.fullscreen), sound_(std::make_unique<SoundPlayer>()) {
    options_.scale = std::clamp(options_.scale, 1, 16);
    // SDL asks the session's message bus to keep the screen saver off. Where a session has none,
    // libdbus would start a bus daemon of its own for us; a game should not, so it goes without.
    if (const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS"); !bus || !*bus)
        setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    // SIGTERM and SIGINT are the game's own to answer, also when the display is stuck.
    catchStopSignals();
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Events and the clock work without a display; the message loop needs them in any case.
    sdlReady_ = SDL_InitSubSystem(kCoreSystems) == 0;
    if (!sdlReady_) std::fprintf(stderr, "quillmoor: cannot start SDL: %s\n", SDL_GetError());
    if (options_.tap) tapClock_ = options_.tap->startClock(static_cast<std::uint32_t>(SDL_GetTicks()));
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
    forgetDisplay(); // only now: closing the connection may still find the server gone
    forgetStopRequest();
}

// ---- windows and the single instance ----------------------------------------------------------

WindowHandle SdlBackend::createWindow(const char16_t* className, const char16_t* title) {
    WindowHandle handle = Backend::createWindow(className, title);
    // The first window of the game makes this process the running game.
    if (handle != kNoWindow && lock_.acquire(toUtf8(className), toUtf8(title))) lock_.listen();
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
    if (lock_.otherRunning(toUtf8(className), toUtf8(title))) return kOtherInstance;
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
    return inputWindow(displayWindow_);
}

void SdlBackend::post(std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam) {
    if (message == WM_CLOSE) ++closesPosted_;
    postInput(displayWindow_, message, wparam, lparam);
}

bool SdlBackend::queued(std::uint32_t message) const {
    WindowHandle w = target();
    for (std::size_t i = 0; i < queue_.size(); ++i)
        if (queue_[i].window == w && queue_[i].message == message) return true;
    return false;
}

bool SdlBackend::handOver(Message& out) {
    if (!popQueued(out)) return false;
    if (!options_.tap || out.message == WM_QUIT) return true;
    std::uint32_t due = 0;
    if (out.message == WM_TIMER)
        for (auto& t : timers_)
            if (t.window == out.window && t.id == out.wparam) due = t.fired; // the expiry that fired
    bool ownPost = false;
    if (out.message == WM_CLOSE) {
        ownPost = closesPosted_ == 0;
        if (!ownPost) --closesPosted_;
    }
    tapClock_ = options_.tap->message(out, due, ownPost);
    return true;
}

bool SdlBackend::getMessage(Message& out) {
    for (;;) {
        if (handOver(out)) return out.message != WM_QUIT;
        if (quit_) return false;
        std::uint32_t now = pumpSources();
        if (!queue_.empty()) continue;
        // Idle time: what start-up left to finish, when nobody waits for it.
        if (sound_) sound_->finishClosing();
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
    if (handOver(out)) return true;
    pumpSources();
    return handOver(out);
}

std::uint32_t SdlBackend::pumpSources() {
    // Everything that happened goes into the queue first, so that timer ticks come in order.
    SDL_Event event;
    while (sdlReady_ && SDL_PollEvent(&event))
        handleEvent(event);
    if (takeStopRequest() && !queued(WM_CLOSE)) post(WM_CLOSE, 0, 0); // as a closed window
    pollInstance();
    auto now = static_cast<std::uint32_t>(SDL_GetTicks()); // the real clock, whatever the game sees
    deliverDue(now);
    return now;
}

void SdlBackend::deliverDue(std::uint32_t now) {
    postDueTimers(now);
    repeatControllerKey(now);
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
    std::string t = oneLine(toUtf8(text)), c = oneLine(toUtf8(caption));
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
    if (options_.tap) return tapClock_;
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
    case SDL_MOUSEMOTION:
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        handlePointer(event);
        break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
        handleController(event);
        break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        uploadFrame(); // the texture lost what it held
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
        liftStylus(); // so that no command stays held
        break;
    default:
        break;
    }
}

} // namespace platform::sdl
