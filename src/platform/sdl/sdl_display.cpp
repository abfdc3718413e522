// The window that shows the handheld's screen: the 565 frame memory as a streaming texture, drawn
// at the largest whole-number scale that fits, letterboxed; full screen on request.
#include "platform/sdl/sdl_backend_impl.h"

#include "base/utf8.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace platform::sdl {

namespace {

constexpr int kFramePitch = kScreenWidth * 2;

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
    std::string title = toUtf8(record(window)->title.c_str());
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
    uploadFrame();

    if (!controllersReady_) controllersReady_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!options_.mute) openSound();
    return 1;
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
    uploadFrame();
}

void SdlBackend::uploadFrame() {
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

ScreenRect SdlBackend::screenRect() const {
    int w = kScreenWidth * options_.scale, h = kScreenHeight * options_.scale;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return screenRectFor(w, h);
}

} // namespace platform::sdl
