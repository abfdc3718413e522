#pragma once
// A backend provides the platform services. The common part (window records, message queue,
// resources from a pack, files) lives here; the SDL and headless backends add the clock, the
// display, input and sound.

#include "platform/message_queue.h"
#include "platform/platform.h"
#include "platform/resource_pack.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

// Recording: sees every message before the game gets it and holds the clock the game reads, so
// that a headless run given the same messages at the same clock repeats the game exactly.
class MessageTap {
  public:
    virtual ~MessageTap() = default;
    // The clock the game sees from start-up to its first message, given the real one.
    virtual std::uint32_t startClock(std::uint32_t now) = 0;
    // A message about to reach the game (for a timer, with the deadline it fired at; ownPost when
    // the game posted it to itself, as its "Quit Game" does); returns the clock the game sees
    // until the next one.
    virtual std::uint32_t message(const Message& m, std::uint32_t due, bool ownPost) = 0;
};

class Backend {
  public:
    virtual ~Backend();

    // Window records. Handles count from 1; the window keeps its class's procedure.
    virtual bool registerWindowClass(const WindowClass& cls);
    virtual WindowHandle createWindow(const char16_t* className, const char16_t* title);
    virtual void destroyWindow(WindowHandle window);
    void setWindowUserData(WindowHandle window, void* data);
    void* windowUserData(WindowHandle window) const;
    virtual void showWindow(WindowHandle window, int mode);
    virtual void updateWindow(WindowHandle window);
    virtual WindowHandle findWindow(const char16_t* className, const char16_t* title);
    virtual void setForegroundWindow(WindowHandle window);
    virtual std::intptr_t defaultWindowProc(WindowHandle window, std::uint32_t message, std::uintptr_t wparam,
                                            std::intptr_t lparam);
    virtual ClientRect clientRect(WindowHandle window);
    virtual Point clientToScreen(WindowHandle window, Point p);
    virtual void beginPaint(WindowHandle) {}
    virtual void endPaint(WindowHandle) {}

    // Messages. The queue is shared; backends feed it from their own sources when it runs dry.
    virtual bool getMessage(Message& out) = 0;
    virtual bool peekMessage(Message& out) { return popQueued(out); }
    std::intptr_t dispatchMessage(const Message& msg);
    std::intptr_t sendMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wparam,
                              std::intptr_t lparam);
    // False when the queue is full and the message was dropped.
    bool postMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam);
    void postQuit(int code);
    virtual void messageBox(WindowHandle owner, const char16_t* text, const char16_t* caption,
                            std::uint32_t style);

    // Timer and clock.
    virtual std::uint32_t setTimer(WindowHandle window, std::uint32_t id, std::uint32_t intervalMs);
    virtual void killTimer(WindowHandle window, std::uint32_t id);
    virtual std::uint32_t tickCount() = 0;
    // Posts WM_TIMER for every timer whose deadline has come by now, and moves each deadline on in
    // its own rhythm (nextDeadline), so that the ticks keep their pace whatever the loop's.
    void postDueTimers(std::uint32_t now);

    // Resources come from the pack given here (the embedded one, or --resources).
    void setResourcePack(const ResourcePack* pack) { pack_ = pack; }
    const ResourcePack* resourcePack() const { return pack_; }
    virtual std::span<const std::uint8_t> findResource(int number, ResourceType type) const;
    virtual int loadString(int number, char16_t* buffer, int capacity) const;

    virtual bool playSound(int number) = 0;

    // Saves go here; see documentsFolder.
    void setDocumentsFolder(std::string path) { documents_ = std::move(path); }
    const std::string& documentsFolderPath() const { return documents_; }
    int documentsFolder(char16_t* buffer, int capacity) const;
    std::FILE* openFile(const char* path, const char* mode);

    // Display and input.
    virtual int openDisplay(WindowHandle window, int flags) = 0;
    virtual GXDisplayProperties displayProperties() = 0;
    virtual void* beginDraw() = 0;
    virtual void endDraw() = 0;
    // Only rows firstRow to endRow - 1 changed; a backend that cannot use that shows the frame.
    virtual void endDrawRows(std::uint32_t /*firstRow*/, std::uint32_t /*endRow*/) { endDraw(); }
    virtual void closeDisplay() = 0;
    virtual int openInput() { return 1; }
    virtual GXKeyList defaultKeys(int option);
    virtual void closeInput() {}

    // The window procedure of a window, for backends that deliver their own messages.
    WindowProc windowProcOf(WindowHandle window) const;
    bool windowAlive(WindowHandle window) const;
    bool quitPosted() const { return quit_; }
    int quitCode() const { return quitCode_; }

    struct TimerRecord {
        WindowHandle window = kNoWindow;
        std::uint32_t id = 0;
        std::uint32_t interval = 0;
        std::uint32_t next = 0;  // tick count of the next expiry
        std::uint32_t fired = 0; // the expiry the last posted WM_TIMER stood for
    };
    const std::vector<TimerRecord>& timers() const { return timers_; }

  protected:
    struct WindowRecord {
        std::u16string className, title;
        WindowProc proc = nullptr;
        void* userData = nullptr;
        bool alive = true;
        bool visible = false;
    };
    // The window input goes to: the one showing the display while it lives, else the first alive.
    WindowHandle inputWindow(WindowHandle display) const;
    // Posts an input message there. Only the newest stylus position matters, as on the handheld:
    // a move replaces a move still last in the queue.
    void postInput(WindowHandle display, std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam);
    WindowRecord* record(WindowHandle window);
    const WindowRecord* record(WindowHandle window) const;
    bool popQueued(Message& out); // true when a message was queued (quit included)

    std::vector<WindowClass> classes_;
    std::vector<std::u16string> classNames_;
    std::vector<WindowRecord> windows_; // handle = index + 1
    MessageQueue queue_;
    std::vector<TimerRecord> timers_;
    bool quit_ = false;
    int quitCode_ = 0;
    const ResourcePack* pack_ = nullptr;
    std::string documents_;
};

// The deadline after a timer whose deadline has come fired at now: one interval on, or, when the
// loop fell behind by whole intervals, the first deadline still ahead in the same rhythm (missed
// ticks are dropped, not delivered in a burst). Wraps with the 32-bit clock.
std::uint32_t nextDeadline(std::uint32_t deadline, std::uint32_t interval, std::uint32_t now);

// The stylus message parameter: x in the low 16 bits, y in the high 16 bits.
inline std::intptr_t pointParam(Point p) {
    return static_cast<std::intptr_t>((static_cast<std::uint32_t>(p.x) & 0xFFFFu) |
                                      ((static_cast<std::uint32_t>(p.y) & 0xFFFFu) << 16));
}

// The key message parameter as the handheld's: repeat count 1, bit 30 the previous state, bit 31
// released.
inline std::intptr_t keyParam(bool down, bool repeat) {
    std::uint32_t p = 1;
    if (!down)
        p |= 0xC0000000u;
    else if (repeat)
        p |= 0x40000000u;
    return static_cast<std::intptr_t>(p);
}

// A 16-bit display word as 8-bit red, green, blue and opaque alpha, each channel widened as
// c * 255 / its largest value: what screenshots and the web page show.
inline void rgbaOfWord(std::uint16_t w, bool is565, std::uint8_t* out) {
    if (is565) {
        out[0] = static_cast<std::uint8_t>((w >> 11 & 31) * 255 / 31);
        out[1] = static_cast<std::uint8_t>((w >> 5 & 63) * 255 / 63);
    } else {
        out[0] = static_cast<std::uint8_t>((w >> 10 & 31) * 255 / 31);
        out[1] = static_cast<std::uint8_t>((w >> 5 & 31) * 255 / 31);
    }
    out[2] = static_cast<std::uint8_t>((w & 31) * 255 / 31);
    out[3] = 255;
}

// The backend in use; the game's services go to it. Not owned.
void setBackend(Backend* backend);
Backend* backend();

} // namespace platform
