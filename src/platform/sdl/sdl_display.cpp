// The window that shows the handheld's screen: the 565 frame memory drawn at the largest
// whole-number scale that fits, letterboxed; full screen on request. Frames go either through the
// window's own surface, scaled and converted here, or as a streaming texture through SDL's
// renderer; only rows that changed are sent, and a frame equal to the last is not sent at all.
#include "platform/sdl/sdl_backend_impl.h"

#include "base/utf8.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <iterator>
#include <signal.h>
#include <string>
#include <unistd.h>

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
        watchDisplay();
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // The window's surface is the system's own memory (shared with the X server where it can be),
    // not a texture behind SDL's renderer, which would bring GL back.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    trace_ = std::getenv("QUILLMOOR_TRACE_FRAMES") != nullptr;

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
    frameSurface_ = SDL_CreateRGBSurfaceWithFormatFrom(frame_.data(), kScreenWidth, kScreenHeight, 16,
                                                       kFramePitch, SDL_PIXELFORMAT_RGB565);
    bool ready = false;
    if (window_ && frameSurface_) {
        if (options_.presentation == Presentation::Gpu) {
            ready = openRenderer();
        } else {
            presentation_ = Presentation::Surface;
            ready = SDL_GetWindowSurface(window_) != nullptr;
            if (!ready && options_.presentation == Presentation::Auto) ready = openRenderer();
        }
    }
    if (!ready) {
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

bool SdlBackend::openRenderer() {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_)
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING,
                                     kScreenWidth, kScreenHeight);
    if (!texture_) {
        if (renderer_) SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
        return false;
    }
    presentation_ = Presentation::Gpu;
    return true;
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
    return window_ && (texture_ || presentation_ == Presentation::Surface) ? frame_.data() : nullptr;
}

void SdlBackend::endDraw() {
    endDrawRows(0, kScreenHeight);
}

void SdlBackend::endDrawRows(std::uint32_t firstRow, std::uint32_t endRow) {
    uploadRows(firstRow, std::min<std::uint32_t>(endRow, kScreenHeight));
    ++presents_;
    traceFrame(firstRow < endRow);
}

void SdlBackend::uploadFrame() {
    uploadRows(0, kScreenHeight);
}

namespace {

// A 565 word as the surface's pixel: each channel widened to 8 bits by repeating its top bits,
// as SDL widens them and as screenshots show them.
struct PixelLayout {
    int red, green, blue; // shifts
    std::uint32_t alpha;  // the alpha mask, all set
};
inline std::uint32_t widen(std::uint16_t w, const PixelLayout& f) {
    const std::uint32_t r = w >> 11, g = (w >> 5) & 63, b = w & 31;
    return (r << 3 | r >> 2) << f.red | (g << 2 | g >> 4) << f.green | (b << 3 | b >> 2) << f.blue | f.alpha;
}

// One frame row into `scale` surface rows of scale x 240 pixels.
template <int Scale>
void scaleRow(const std::uint16_t* source, std::uint8_t* target, int pitch, int scale, const PixelLayout& f) {
    const int k = Scale > 0 ? Scale : scale;
    auto* out = reinterpret_cast<std::uint32_t*>(target);
    for (int x = 0; x < kScreenWidth; ++x) {
        const std::uint32_t p = widen(source[x], f);
        for (int j = 0; j < k; ++j)
            out[x * k + j] = p;
    }
    for (int j = 1; j < k; ++j)
        std::memcpy(target + std::ptrdiff_t(j) * pitch, target, std::size_t(kScreenWidth) * k * 4);
}

} // namespace

void SdlBackend::surfaceRows(SDL_Surface* surface, std::uint32_t firstRow, std::uint32_t endRow) {
    const ScreenRect r = screenRectFor(surface->w, surface->h);
    const int scale = r.w / kScreenWidth;
    const SDL_PixelFormat* f = surface->format;
    const bool exact = scale >= 1 && r.w == kScreenWidth * scale && f->BytesPerPixel == 4;
    if (!exact) {
        // A window smaller than the screen, or a surface of another depth: SDL scales and converts.
        SDL_Rect src{0, int(firstRow), kScreenWidth, int(endRow - firstRow)};
        SDL_Rect dst{r.x, r.y + int(firstRow) * r.h / kScreenHeight, r.w,
                     int(endRow) * r.h / kScreenHeight - int(firstRow) * r.h / kScreenHeight};
        SDL_BlitScaled(frameSurface_, &src, surface, &dst);
        return;
    }
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    const PixelLayout layout{f->Rshift, f->Gshift, f->Bshift, f->Amask};
    auto* base = static_cast<std::uint8_t*>(surface->pixels) + std::ptrdiff_t(r.y) * surface->pitch + r.x * 4;
    for (std::uint32_t y = firstRow; y < endRow; ++y) {
        const std::uint16_t* source = frame_.data() + std::size_t(y) * kScreenWidth;
        std::uint8_t* target = base + std::ptrdiff_t(y) * scale * surface->pitch;
        switch (scale) {
        case 1:
            scaleRow<1>(source, target, surface->pitch, 1, layout);
            break;
        case 2:
            scaleRow<2>(source, target, surface->pitch, 2, layout);
            break;
        case 3:
            scaleRow<3>(source, target, surface->pitch, 3, layout);
            break;
        case 4:
            scaleRow<4>(source, target, surface->pitch, 4, layout);
            break;
        default:
            scaleRow<0>(source, target, surface->pitch, scale, layout);
            break;
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

void SdlBackend::uploadRows(std::uint32_t firstRow, std::uint32_t endRow) {
    if (!window_ || firstRow >= endRow) return; // nothing changed: nothing to send
    if (presentation_ == Presentation::Gpu) {
        if (!texture_) return;
        SDL_Rect rows{0, int(firstRow), kScreenWidth, int(endRow - firstRow)};
        SDL_UpdateTexture(texture_, &rows, frame_.data() + std::size_t(firstRow) * kScreenWidth, kFramePitch);
        presentFrame();
        return;
    }
    const Uint64 start = SDL_GetPerformanceCounter();
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return;
    // A new or resized surface gets its bars and the whole screen; otherwise only the rows that changed.
    const bool whole = surface != paintedSurface_ || surface->w != paintedW_ || surface->h != paintedH_;
    if (whole) {
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        paintedSurface_ = surface;
        paintedW_ = surface->w;
        paintedH_ = surface->h;
        firstRow = 0;
        endRow = kScreenHeight;
        surfaceSamples_ = 0; // a new size: the cost is measured anew
    }
    surfaceRows(surface, firstRow, endRow);
    const ScreenRect r = screenRectFor(surface->w, surface->h);
    const int top = r.y + int(firstRow) * r.h / kScreenHeight,
              bottom = r.y + int(endRow) * r.h / kScreenHeight;
    SDL_Rect changed = whole ? SDL_Rect{0, 0, surface->w, surface->h} : SDL_Rect{r.x, top, r.w, bottom - top};
    SDL_UpdateWindowSurfaceRects(window_, &changed, 1);
    ++framesSent_;
    if (options_.presentation == Presentation::Auto) {
        const Uint64 ticks = SDL_GetPerformanceCounter() - start;
        noteSurfaceTime(ticks * 1000000000ull / SDL_GetPerformanceFrequency());
    }
}

// Auto: the surface stays unless its frames take longer than the renderer's would cost, which
// happens only for windows far larger than the screen on a slow path to the display.
void SdlBackend::noteSurfaceTime(std::uint64_t nanoseconds) {
    constexpr int kSamples = sizeof surfaceTimes_ / sizeof surfaceTimes_[0];
    constexpr std::uint64_t kSurfaceBudget = 4000000; // 4 ms of a 66 ms tick
    surfaceTimes_[surfaceSamples_++ % kSamples] = nanoseconds;
    if (surfaceSamples_ < kSamples) return;
    std::uint64_t sorted[kSamples];
    std::copy(std::begin(surfaceTimes_), std::end(surfaceTimes_), sorted);
    std::nth_element(sorted, sorted + kSamples / 2, sorted + kSamples);
    const std::uint64_t median = sorted[kSamples / 2];
    surfaceSamples_ = 0;
    if (median <= kSurfaceBudget) return;
    if (!openRenderer()) return; // no renderer either: the surface it is
    std::fprintf(
        stderr,
        "quillmoor: a frame took %.1f ms through the window surface; presenting through the renderer\n",
        double(median) / 1e6);
    uploadFrame();
}

// With QUILLMOOR_TRACE_FRAMES set, every frame the game presents is noted on stderr with the wall
// clock, so that a script can time the start-up from outside.
void SdlBackend::traceFrame(bool sent) {
    if (!trace_) return;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::fprintf(stderr, "quillmoor-trace: present %d at %lld.%09ld %s through the %s\n", presents_,
                 static_cast<long long>(now.tv_sec), now.tv_nsec, sent ? "sent" : "unchanged",
                 presentation_ == Presentation::Gpu ? "renderer" : "window surface");
}

void SdlBackend::presentFrame() {
    if (!window_) return;
    if (presentation_ == Presentation::Surface) {
        paintedSurface_ = nullptr; // everything again
        uploadRows(0, kScreenHeight);
        return;
    }
    if (!renderer_ || !texture_) return;
    ScreenRect r = screenRect();
    SDL_Rect dst{r.x, r.y, r.w, r.h};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
    SDL_RenderPresent(renderer_);
    ++framesSent_;
}

// ---- a display that goes away ------------------------------------------------------------------

namespace {

// The backend whose display Xlib watches, and the display's name, for the handler below.
SdlBackend* gWatched = nullptr;
char gDisplayName[128] = "";

// Xlib's own answer to a server that went away prints a line and calls exit(), whose handlers
// run the game's static destructors; those close the window through the dead connection, where
// Xlib then waits for an answer that never comes, spinning, deaf to the loop's close requests.
// The game ends here instead and says nothing more to the server. Saves are written whole or not
// at all, so nothing a close would have kept is lost.
int displayLost(void*) {
    std::fprintf(stderr, "quillmoor: the display %s went away; the game ends\n", gDisplayName);
    std::fflush(nullptr); // what a recording has written so far
    if (gWatched) gWatched->instanceLock().release();
    _exit(1);
}

} // namespace

void SdlBackend::watchDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return;
    // SDL has loaded Xlib by now; the handler goes into it without linking the game to Xlib.
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!xlib) return;
    using Handler = int (*)(void*); // Xlib's XIOErrorHandler, which takes the Display
    if (auto set = reinterpret_cast<Handler (*)(Handler)>(dlsym(xlib, "XSetIOErrorHandler"))) {
        set(displayLost);
        // A write to a server that went away raises SIGPIPE, which would end the game without a
        // word before Xlib sees the broken connection; ignored, the write fails and the handler
        // above speaks. (Only when nobody set a handler of their own.)
        struct sigaction old {};
        if (sigaction(SIGPIPE, nullptr, &old) == 0 && old.sa_handler == SIG_DFL)
            std::signal(SIGPIPE, SIG_IGN);
        gWatched = this;
        const char* name = std::getenv("DISPLAY");
        std::snprintf(gDisplayName, sizeof gDisplayName, "%s", name && name[0] ? name : "of the X server");
    }
    dlclose(xlib); // only the reference dlopen took
}

void SdlBackend::forgetDisplay() {
    if (gWatched == this) gWatched = nullptr;
}

void SdlBackend::closeDisplay() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (frameSurface_) SDL_FreeSurface(frameSurface_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    frameSurface_ = nullptr;
    paintedSurface_ = nullptr;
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

void SdlBackend::drawableSize(int& w, int& h) const {
    w = kScreenWidth * options_.scale;
    h = kScreenHeight * options_.scale;
    if (renderer_)
        SDL_GetRendererOutputSize(renderer_, &w, &h);
    else if (window_)
        SDL_GetWindowSizeInPixels(window_, &w, &h);
}

ScreenRect SdlBackend::screenRect() const {
    int w = 0, h = 0;
    drawableSize(w, h);
    return screenRectFor(w, h);
}

} // namespace platform::sdl
