/*
 * Holds the state behind a small window system: classes, windows, timers and one message queue.
 * Input and due timers are posted to the queue, popQueued takes messages off it, and
 * dispatchMessage hands each to the procedure of its window; sendMessage and updateWindow call the
 * procedure directly. A class must be registered before a window of it can be created. The rest
 * serves resources, texts, files and key codes to the game.
 */
#include "platform/backend.h"

#include "base/utf8.h"
#include "platform/files.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>

namespace platform {

namespace {
// Not owned: setBackend stores the pointer, and the destructor clears it.
Backend* gBackend = nullptr;

std::u16string toU16(const char16_t* s) {
    return s ? std::u16string(s) : std::u16string();
}
} // namespace

void setBackend(Backend* b) {
    gBackend = b;
}
Backend* backend() {
    return gBackend;
}

// Destroying a backend that is not the current one leaves the current one in place.
Backend::~Backend() {
    if (gBackend == this) gBackend = nullptr;
}

// classes_ and classNames_ grow together, so one index serves both; createWindow relies on that. A
// second class of the same name is refused.
bool Backend::registerWindowClass(const WindowClass& cls) {
    if (!cls.className || !cls.proc) return false;
    for (auto& name : classNames_)
        if (name == cls.className) return false;
    classes_.push_back(cls);
    classNames_.push_back(cls.className);
    return true;
}

WindowHandle Backend::createWindow(const char16_t* className, const char16_t* title) {
    for (std::size_t i = 0; i < classes_.size(); ++i) {
        if (classNames_[i] != toU16(className)) continue;
        WindowRecord w;
        w.className = classNames_[i];
        w.title = toU16(title);
        w.proc = classes_[i].proc;
        windows_.push_back(std::move(w));
        // A handle is the window's place in windows_ counted from 1: the third window gets 3.
        // Destroyed windows keep their record, so a handle is not given out again.
        return static_cast<WindowHandle>(windows_.size());
    }
    return kNoWindow;
}

// Also finds destroyed windows, so callers test alive where it matters. The pointer should not be
// kept across a call that may create a window.
Backend::WindowRecord* Backend::record(WindowHandle window) {
    if (window == kNoWindow || window > windows_.size()) return nullptr;
    return &windows_[window - 1];
}
const Backend::WindowRecord* Backend::record(WindowHandle window) const {
    if (window == kNoWindow || window > windows_.size()) return nullptr;
    return &windows_[window - 1];
}

bool Backend::windowAlive(WindowHandle window) const {
    auto* w = record(window);
    return w && w->alive;
}

WindowProc Backend::windowProcOf(WindowHandle window) const {
    auto* w = record(window);
    return w && w->alive ? w->proc : nullptr;
}

void Backend::destroyWindow(WindowHandle window) {
    auto* w = record(window);
    if (!w || !w->alive) return;
    // The window procedure sees WM_DESTROY while the window still exists, as on the handheld.
    if (w->proc) w->proc(window, WM_DESTROY, 0, 0);
    // Looked up again because the procedure may have created windows, and growing the list can
    // move the records.
    w = record(window);
    w->alive = false;
    w->userData = nullptr;
    // erase returns the following timer, so the iterator steps on only when a timer is kept.
    // Messages already queued for the window stay there, but dispatchMessage finds no procedure
    // for them and returns 0.
    for (auto it = timers_.begin(); it != timers_.end();)
        it = it->window == window ? timers_.erase(it) : it + 1;
}

void Backend::setWindowUserData(WindowHandle window, void* data) {
    if (auto* w = record(window); w && w->alive) w->userData = data;
}
void* Backend::windowUserData(WindowHandle window) const {
    auto* w = record(window);
    return w && w->alive ? w->userData : nullptr;
}

void Backend::showWindow(WindowHandle window, int) {
    if (auto* w = record(window)) w->visible = true;
}

// Paints at once, without passing through the queue.
void Backend::updateWindow(WindowHandle window) {
    if (auto* w = record(window); w && w->alive && w->proc) w->proc(window, WM_PAINT, 0, 0);
}

// Returns the oldest live match. A null title matches only an empty one, as toU16 turns null into
// the empty text.
WindowHandle Backend::findWindow(const char16_t* className, const char16_t* title) {
    for (std::size_t i = 0; i < windows_.size(); ++i) {
        auto& w = windows_[i];
        if (w.alive && w.className == toU16(className) && w.title == toU16(title))
            return static_cast<WindowHandle>(i + 1);
    }
    return kNoWindow;
}

void Backend::setForegroundWindow(WindowHandle) {}

std::intptr_t Backend::defaultWindowProc(WindowHandle window, std::uint32_t message, std::uintptr_t,
                                         std::intptr_t) {
    if (message == WM_CLOSE) destroyWindow(window);
    return 0;
}

// Every window is taken to cover the whole display from 0, 0, which is why clientToScreen can
// return its point unchanged.
ClientRect Backend::clientRect(WindowHandle) {
    auto p = displayProperties();
    return {0, 0, static_cast<std::int32_t>(p.cxWidth), static_cast<std::int32_t>(p.cyHeight)};
}

Point Backend::clientToScreen(WindowHandle, Point p) {
    return p;
}

std::intptr_t Backend::dispatchMessage(const Message& msg) {
    if (auto proc = windowProcOf(msg.window)) return proc(msg.window, msg.message, msg.wparam, msg.lparam);
    return 0;
}

std::intptr_t Backend::sendMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wparam,
                                   std::intptr_t lparam) {
    if (auto proc = windowProcOf(window)) return proc(window, message, wparam, lparam);
    return 0;
}

bool Backend::postMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wparam,
                          std::intptr_t lparam) {
    return queue_.pushBack({window, message, wparam, lparam});
}

// Only the first call counts; a later one changes neither the code nor the queue. The code travels
// in wparam.
void Backend::postQuit(int code) {
    if (quit_) return;
    quit_ = true;
    quitCode_ = code;
    queue_.pushBack({kNoWindow, WM_QUIT, static_cast<std::uintptr_t>(code), 0}); // its slot is kept free
}

bool Backend::popQueued(Message& out) {
    return queue_.popFront(out);
}

// Writes to stderr and returns at once, with no wait for an answer.
void Backend::messageBox(WindowHandle, const char16_t* text, const char16_t* caption, std::uint32_t) {
    std::string t = toUtf8(text), c = toUtf8(caption);
    std::fprintf(stderr, "quillmoor: %s: %s\n", c.c_str(), t.c_str());
}

std::uint32_t Backend::setTimer(WindowHandle window, std::uint32_t id, std::uint32_t intervalMs) {
    if (!windowAlive(window) || intervalMs == 0) return 0;
    // Setting an existing timer again replaces it, so a window has at most one timer per id and
    // killTimer may stop at its first match.
    killTimer(window, id);
    timers_.push_back({window, id, intervalMs, tickCount() + intervalMs});
    return id;
}

// Falls back to the oldest live window when display is not alive.
WindowHandle Backend::inputWindow(WindowHandle display) const {
    if (windowAlive(display)) return display;
    for (std::size_t i = 0; i < windows_.size(); ++i)
        if (windows_[i].alive) return static_cast<WindowHandle>(i + 1);
    return kNoWindow;
}

void Backend::postInput(WindowHandle display, std::uint32_t message, std::uintptr_t wparam,
                        std::intptr_t lparam) {
    WindowHandle w = inputWindow(display);
    if (w == kNoWindow) return;
    // Successive moves are folded into the last one so they do not fill the queue. Only the newest
    // message is looked at, which keeps the order around presses: move, move, press, move becomes
    // move, press, move.
    if (message == WM_MOUSEMOVE && !queue_.empty() && queue_.back().message == WM_MOUSEMOVE &&
        queue_.back().window == w) {
        queue_.back().wparam = wparam;
        queue_.back().lparam = lparam;
        return;
    }
    postMessage(w, message, wparam, lparam);
}

void Backend::postDueTimers(std::uint32_t now) {
    for (auto& t : timers_) {
        // The signed difference survives the wrap of the 32-bit clock: with now at 4294967295 and
        // next at 5 it is -6, so the timer is not yet due.
        if (static_cast<std::int32_t>(now - t.next) < 0) continue;
        postMessage(t.window, WM_TIMER, t.id, 0);
        // Records the deadline that was met, not the moment it was noticed. However many intervals
        // were missed, one message is posted.
        t.fired = t.next;
        t.next = nextDeadline(t.next, t.interval, now);
    }
}

std::uint32_t nextDeadline(std::uint32_t deadline, std::uint32_t interval, std::uint32_t now) {
    if (interval == 0) return now;
    std::uint32_t late = now - deadline;                      // how long ago the deadline passed
    if (static_cast<std::int32_t>(late) < 0) return deadline; // not due: nothing to advance
    // Stays on the timer's own grid and lands after now. Deadline 100, interval 50, now 230: late
    // is 130, 130 / 50 + 1 is 3, so the next is 250. Exactly on time at 100 it gives 150.
    return deadline + (late / interval + 1) * interval;
}

void Backend::killTimer(WindowHandle window, std::uint32_t id) {
    for (auto it = timers_.begin(); it != timers_.end(); ++it)
        if (it->window == window && it->id == id) {
            timers_.erase(it);
            return;
        }
}

std::span<const std::uint8_t> Backend::findResource(int number, ResourceType type) const {
    // A negative number would turn into a huge unsigned one in the cast, so it is answered with an
    // empty span, as is a backend without a pack.
    if (!pack_ || number < 0) return {};
    return pack_->find(type, static_cast<std::uint32_t>(number));
}

// Returns the length without the terminator. Capacity 4 and the text "Hello" give "Hel" and 3. A
// missing text leaves an empty string in a usable buffer.
int Backend::loadString(int number, char16_t* buffer, int capacity) const {
    auto bytes = findResource(number, ResourceType::String);
    if (bytes.empty() || !buffer || capacity <= 0) {
        if (buffer && capacity > 0 && bytes.empty()) buffer[0] = 0;
        return 0;
    }
    int n = 0;
    for (; n < capacity - 1 && n < static_cast<int>(bytes.size()); ++n)
        buffer[n] = bytes[n];
    buffer[n] = 0;
    return n;
}

int Backend::documentsFolder(char16_t* buffer, int capacity) const {
    if (!buffer || capacity <= 0) return 0;
    int n = 0;
    // Without the cast a byte above 127 would be negative where char is signed: 0xC3 would widen
    // to 0xFFC3 instead of 0x00C3.
    for (; n < capacity - 1 && n < static_cast<int>(documents_.size()); ++n)
        buffer[n] = static_cast<unsigned char>(documents_[n]);
    buffer[n] = 0;
    return n;
}

std::FILE* Backend::openFile(const char* path, const char* mode) {
    if (!path || !mode) return nullptr;
    if (mode[0] == 'w' || mode[0] == 'a') {
        std::error_code ec;
        auto parent = std::filesystem::path(path).parent_path();
        // Failure is not reported here, since the open that follows fails too if the folder is
        // absent. A bare file name has no parent and skips this.
        if (!parent.empty()) std::filesystem::create_directories(parent, ec);
        return openFileNoFollow(path, mode, nullptr);
    }
    return std::fopen(path, mode);
}

GXKeyList Backend::defaultKeys(int) {
    GXKeyList k;
    k.vkUp.code = VK_UP;
    k.vkDown.code = VK_DOWN;
    k.vkLeft.code = VK_LEFT;
    k.vkRight.code = VK_RIGHT;
    k.vkStart.code = VK_RETURN;
    // Virtual-key codes of letters are those of the capital letters.
    k.vkA.code = 'Z';
    k.vkB.code = 'X';
    k.vkC.code = 'C';
    return k;
}

} // namespace platform
