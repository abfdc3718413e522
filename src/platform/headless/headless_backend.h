#pragma once
// The in-memory backend: a fake millisecond clock, messages from a feeder (a script or a test),
// the display as memory with settable format and pitches, sounds recorded instead of played.
// Headless runs find no other instance, so any number can run side by side.

#include "platform/backend.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class HeadlessBackend : public Backend {
  public:
    struct DisplayConfig {
        std::uint32_t width = 240;
        std::uint32_t height = 320;
        std::int32_t xPitch = 2;
        std::int32_t yPitch = 480;
        std::uint32_t format = kfDirect565;
        bool refuseOpen = false; // openDisplay fails, as with no display device
        bool refuseDraw = false; // beginDraw returns null
    };

    HeadlessBackend();

    // Clock.
    std::uint32_t tickCount() override { return now_; }
    void setClock(std::uint32_t ms) { now_ = ms; }
    void advance(std::uint32_t ms) { now_ += ms; }
    // Posts WM_TIMER for every running timer.
    void deliverTimers();

    // Messages. When the queue is empty getMessage asks the feeder for more; a feeder returns
    // false once it has nothing left, after which the main window is asked to close.
    using Feeder = std::function<bool()>;
    void setFeeder(Feeder feeder) { feeder_ = std::move(feeder); }
    bool getMessage(Message& out) override;
    // Delivers every queued message now (tests that drive the game message by message).
    void pumpQueued();
    WindowHandle mainWindow() const;

    // Display.
    void configureDisplay(const DisplayConfig& config) { config_ = config; }
    const DisplayConfig& displayConfig() const { return config_; }
    int openDisplay(WindowHandle window, int flags) override;
    GXDisplayProperties displayProperties() override;
    void* beginDraw() override;
    void endDraw() override;
    void closeDisplay() override;
    bool displayOpen() const { return displayOpen_; }
    int framesPresented() const { return frames_; }
    // The 16-bit word the game wrote for screen pixel (x, y), read through the pitches.
    std::uint16_t displayWord(std::uint32_t x, std::uint32_t y) const;
    // What the display shows, expanded to 8-bit RGBA (rows top down).
    std::vector<std::uint8_t> displayRgba() const;

    // Sounds.
    bool playSound(int number) override;
    const std::vector<int>& sounds() const { return sounds_; }
    std::vector<int> takeSounds(); // the sounds since the last take

    // What the game showed or asked for.
    void messageBox(WindowHandle owner, const char16_t* text, const char16_t* caption,
                    std::uint32_t style) override;
    const std::vector<std::pair<std::u16string, std::u16string>>& messageBoxes() const { return boxes_; }
    void setForegroundWindow(WindowHandle window) override { foreground_.push_back(window); }
    const std::vector<WindowHandle>& foregroundRequests() const { return foreground_; }

  private:
    std::size_t origin() const;

    std::uint32_t now_ = 1000; // a running system's clock is never 0
    Feeder feeder_;
    bool closeSent_ = false;
    DisplayConfig config_;
    bool displayOpen_ = false;
    std::vector<std::uint8_t> memory_;
    int frames_ = 0;
    std::vector<int> sounds_;
    std::size_t soundsTaken_ = 0;
    std::vector<std::pair<std::u16string, std::u16string>> boxes_;
    std::vector<WindowHandle> foreground_;
};

} // namespace platform
