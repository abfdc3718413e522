#pragma once
// The backend the browser plays with: the 240 x 320 display on the page's canvas, the page's keys
// and pointer as the handheld's keys and stylus, sounds through Web Audio, saves kept by the
// browser. The page's loop runs one turn per animation frame: the browser must never wait on the
// game, so getMessage never waits either.

#include "platform/backend.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform::web {

class WebBackend : public Backend {
  public:
    WebBackend();

    // The next queued message; when none is queued, the sources are pumped once and, still with
    // nothing, a message that means nothing is returned (the page's loop ends its turn on an
    // empty queue and never calls this).
    bool getMessage(Message& out) override;
    std::uint32_t tickCount() override;
    bool playSound(int number) override;
    void messageBox(WindowHandle owner, const char16_t* text, const char16_t* caption,
                    std::uint32_t style) override;

    int openDisplay(WindowHandle window, int flags) override;
    GXDisplayProperties displayProperties() override;
    void* beginDraw() override;
    void endDraw() override;
    void endDrawRows(std::uint32_t firstRow, std::uint32_t endRow) override;
    void closeDisplay() override;

    // The page's loop: the timers that are due go into the queue at the start of a turn; the
    // saves written during it are handed to the browser's storage at its end.
    void beginTurn();
    void endTurn();
    // Milliseconds until the next timer is due (0 when it is), -1 with no timer or a held clock.
    int msUntilDue();

    // A held clock, for tests that must see the same frames as a headless run: held before the
    // game starts, it starts where the headless clock does; then it moves only by step, which is
    // one headless tick (66 ms, then every timer fires once).
    void holdClock();
    static bool pageHoldsClock(); // the page asks for it (?clock=held)
    bool clockHeld() const { return clockHeld_; }
    void step();
    void advanceHeldClock(std::uint32_t ms) { heldNow_ += ms; }
    // For measuring the drawing alone: beginDraw hands out nothing, so a present stops at once.
    void refuseDraw(bool refuse) { drawRefused_ = refuse; }

    // The page's input. key is true when the key means something to the game (the page then keeps
    // the browser from acting on it).
    bool key(std::string_view code, std::string_view name, bool down, bool repeat);
    // phase: 0 down, 1 move, 2 up; x, y in CSS pixels of the canvas shown w x h.
    void stylus(int phase, double x, double y, double w, double h);
    // The page lost the focus: whatever is held is let go, as the desktop does.
    void letGo();

    // What the game did, for tests: the sounds since the last take, the frames presented.
    std::vector<int> takeSounds();
    int framesPresented() const { return frames_; }

  private:
    void post(std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam);
    WindowHandle target() const;
    void prepareSounds();

    std::vector<std::uint16_t> frame_;
    std::vector<std::uint32_t> rgba_;   // the frame as the canvas takes it, RGBA bytes in order
    std::vector<std::uint32_t> expand_; // a display word's RGBA
    bool displayOpen_ = false;
    bool drawRefused_ = false;
    WindowHandle displayWindow_ = kNoWindow;
    bool clockHeld_ = false;
    std::uint32_t heldNow_ = 0;
    bool soundsPrepared_ = false;
    bool keyDown_[256] = {};
    bool stylusDown_ = false;
    std::vector<int> sounds_; // the latest only: nobody may ever take them
    int frames_ = 0;
};

} // namespace platform::web
