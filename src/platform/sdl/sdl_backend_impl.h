#pragma once
// The SDL backend's record. main only needs sdl_backend.h; this header is for the backend's own
// files and its tests, which look at what the backend did. The backend's parts live by concern:
// sdl_backend.cpp the record's life, windows and the message loop; sdl_display.cpp the window
// that shows the screen; sdl_input.cpp keys, stylus and controllers; sdl_sound.cpp sounds;
// sdl_screenshot.cpp screenshots and the window icon.

#include "base/png.h"
#include "platform/backend.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_sound.h"
#include "platform/sdl/single_instance.h"

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::sdl {

// The handle findWindow gives for the game another process runs; setForegroundWindow takes it
// with its lowest bit set.
constexpr WindowHandle kOtherInstance = 0x7FFF0000u;

// Key repeat for the controller's directions (a keyboard repeats on its own).
constexpr std::uint32_t kRepeatDelayMs = 400;
constexpr std::uint32_t kRepeatIntervalMs = 100;
// The longest sleep of the message loop, so that raise requests are seen even with no timer.
constexpr std::uint32_t kIdleWaitMs = 250;

// The 16-bit 565 display as 8-bit RGBA, each channel widened by repeating its top bits.
RgbaPicture screenPicture(const std::uint16_t* frame);

// Whether a video driver shows a window someone can see. SDL's stand-ins (offscreen, dummy), which
// it picks when there is no display, count only when requested by name (SDL_VIDEODRIVER).
bool realVideoDriver(const char* driver, const char* requested);

class SdlBackend : public Backend {
  public:
    explicit SdlBackend(const SdlOptions& options);
    ~SdlBackend() override;

    WindowHandle createWindow(const char16_t* className, const char16_t* title) override;
    void destroyWindow(WindowHandle window) override;
    WindowHandle findWindow(const char16_t* className, const char16_t* title) override;
    void setForegroundWindow(WindowHandle window) override;

    bool getMessage(Message& out) override;
    bool peekMessage(Message& out) override;
    void messageBox(WindowHandle owner, const char16_t* text, const char16_t* caption,
                    std::uint32_t style) override;
    std::uint32_t tickCount() override;
    bool playSound(int number) override;

    int openDisplay(WindowHandle window, int flags) override;
    GXDisplayProperties displayProperties() override;
    void* beginDraw() override;
    void endDraw() override;
    void endDrawRows(std::uint32_t firstRow, std::uint32_t endRow) override;
    void closeDisplay() override;

    // Writes what the display shows as a PNG named after the time, in the screenshot folder or,
    // when that cannot be written, in the current folder; says where on stderr and to
    // screenshotSaved. Returns the path, empty on failure.
    std::string saveScreenshot();
    void toggleFullscreen();

    // For tests and tools.
    SDL_Window* sdlWindow() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }
    // The presentation in use once the display is open: Surface or Gpu.
    Presentation presentation() const { return presentation_; }
    // Frames sent to the window (a frame equal to the one shown is not sent).
    int framesSent() const { return framesSent_; }
    WindowHandle displayWindow() const { return displayWindow_; }
    ScreenRect screenRect() const;
    int raiseRequests() const { return raiseRequests_; }
    InstanceLock& instanceLock() { return lock_; }
    const SoundPlayer* soundPlayer() const { return sound_.get(); }
    const std::vector<std::uint16_t>& frame() const { return frame_; }

  private:
    struct Controller {
        SDL_GameController* pad = nullptr;
        SDL_JoystickID id = -1;
        int stickX = 0, stickY = 0; // the direction each left-stick axis holds
    };

    // The message loop (sdl_backend.cpp).
    void handleEvent(const SDL_Event& event);
    void handleWindowEvent(const SDL_WindowEvent& event);
    void pollInstance();
    std::uint32_t pumpSources(); // events, raise requests, due timers into the queue; the time now
    void deliverDue(std::uint32_t now);
    std::uint32_t waitTime(std::uint32_t now) const;
    WindowHandle target() const;
    void post(std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam);
    bool queued(std::uint32_t message) const;
    bool handOver(Message& out); // the next queued message, shown to the tap first

    // Input (sdl_input.cpp).
    void handleKey(const SDL_KeyboardEvent& key, bool down);
    void handlePointer(const SDL_Event& event); // mouse buttons and motion, fingers
    void liftStylus();                          // a held stylus is let go
    void stylus(std::uint32_t message, double drawableX, double drawableY);
    void windowToDrawable(double& x, double& y) const;
    void handleController(const SDL_Event& event);
    void controllerKey(int key, bool down, bool repeats);
    void repeatControllerKey(std::uint32_t now); // the held direction again, when its time has come

    // Display (sdl_display.cpp).
    void uploadFrame();                                            // the whole frame memory to the window
    void uploadRows(std::uint32_t firstRow, std::uint32_t endRow); // rows that changed, to the window
    void presentFrame(); // what the window shows again, after it was uncovered or resized
    bool openRenderer();
    void drawableSize(int& w, int& h) const;
    void surfaceRows(SDL_Surface* surface, std::uint32_t firstRow, std::uint32_t endRow);
    void noteSurfaceTime(std::uint64_t nanoseconds);
    void traceFrame(bool sent);
    // A lost X connection ends the game at once, with one line (see displayLost).
    void watchDisplay();
    void forgetDisplay();

    // The window icon (sdl_screenshot.cpp).
    void setIcon(WindowHandle window);

    // Sound (sdl_sound.cpp).
    bool openSound();

    SdlOptions options_;
    bool sdlReady_ = false;   // events and timer
    bool videoReady_ = false; // the video subsystem is up
    bool controllersReady_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SDL_Surface* frameSurface_ = nullptr; // frame_ as an SDL surface, for scaling SDL does
    Presentation presentation_ = Presentation::Surface;
    // The surface path's measured cost: the last few frames' times, to decide whether to move on.
    std::uint64_t surfaceTimes_[16] = {};
    int surfaceSamples_ = 0;
    SDL_Surface* paintedSurface_ = nullptr; // the surface whose bars are painted
    int paintedW_ = 0, paintedH_ = 0;
    int framesSent_ = 0;
    int presents_ = 0; // frames the game presented
    bool trace_ = false;
    WindowHandle displayWindow_ = kNoWindow;
    std::vector<std::uint16_t> frame_;
    bool fullscreen_ = false;

    // The stylus is the left mouse button or the first finger down, whichever came first.
    enum class StylusSource { None, Mouse, Finger };
    StylusSource stylusSource_ = StylusSource::None;
    SDL_FingerID stylusFinger_ = 0;

    std::vector<Controller> controllers_;
    int repeatKey_ = 0;
    std::uint32_t repeatAt_ = 0;

    std::unique_ptr<SoundPlayer> sound_;
    bool soundsConverted_ = false;
    InstanceLock lock_;
    int raiseRequests_ = 0;
    std::uint32_t tapClock_ = 0; // the clock the game sees while a tap records
    int closesPosted_ = 0;       // WM_CLOSE of the window system still queued
};

} // namespace platform::sdl
