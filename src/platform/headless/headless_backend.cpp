/*
 * Feeds the game's message loop from a queue and a callback, and keeps frames, sounds and message
 * boxes in memory to be read back. When the queue runs dry, getMessage asks the feeder, then posts
 * one WM_CLOSE, then quits. openDisplay sizes the memory from the configured pitches, and drawing
 * and reading back both start at origin(), so size and pitches must stay unchanged while that
 * memory is in use.
 */
#include "platform/headless/headless_backend.h"

#include <cstdlib>
#include <cstring>

namespace platform {

HeadlessBackend::HeadlessBackend() = default;

// Looks at neither the clock nor the interval; advance() alone posts nothing.
void HeadlessBackend::deliverTimers() {
    for (auto& t : timers_)
        postMessage(t.window, WM_TIMER, t.id, 0);
}

WindowHandle HeadlessBackend::mainWindow() const {
    // Handles are index + 1, which keeps 0 for kNoWindow.
    for (std::size_t i = 0; i < windows_.size(); ++i)
        if (windows_[i].alive) return static_cast<WindowHandle>(i + 1);
    return kNoWindow;
}

bool HeadlessBackend::getMessage(Message& out) {
    for (;;) {
        if (popQueued(out)) return out.message != WM_QUIT;
        if (quit_) return false;
        // True only means "look again", so a feeder must eventually queue something or return
        // false, or this loop spins.
        if (feeder_ && feeder_()) continue;
        if (!closeSent_) {
            // Set once and never cleared: a game that ignores the close gets the quit next time
            // round.
            closeSent_ = true;
            if (auto w = mainWindow()) {
                postMessage(w, WM_CLOSE, 0, 0);
                continue;
            }
        }
        postQuit(0); // nothing left to deliver: never wait forever
    }
}

void HeadlessBackend::pumpQueued() {
    Message m;
    while (popQueued(m)) {
        if (m.message == WM_QUIT) {
            queue_.pushFront(m); // leave the quit for whoever runs the loop
            return;
        }
        dispatchMessage(m);
    }
}

// Byte offset of pixel (0, 0). A negative pitch starts at the far end: height 320 with yPitch -480
// gives 319 * 480 = 153120.
std::size_t HeadlessBackend::origin() const {
    std::size_t o = 0;
    if (config_.yPitch < 0) o += std::size_t(config_.height - 1) * std::size_t(-(config_.yPitch & ~1));
    if (config_.xPitch < 0) o += std::size_t(config_.width - 1) * std::size_t(-(config_.xPitch & ~1));
    return o;
}

int HeadlessBackend::openDisplay(WindowHandle, int) {
    // Refusing zero sizes also keeps the unsigned "- 1" below from wrapping.
    if (config_.refuseOpen || config_.width == 0 || config_.height == 0) return 0;
    std::size_t ay = std::size_t(std::abs(config_.yPitch & ~1));
    std::size_t ax = std::size_t(std::abs(config_.xPitch & ~1));
    // Offset of the farthest pixel plus its two bytes; by default 153120 + 478 + 2 = 153600.
    std::size_t size = (config_.height - 1) * ay + (config_.width - 1) * ax + 2;
    memory_.assign(size, 0);
    displayOpen_ = true;
    return 1;
}

GXDisplayProperties HeadlessBackend::displayProperties() {
    GXDisplayProperties p;
    p.cxWidth = config_.width;
    p.cyHeight = config_.height;
    p.cbxPitch = config_.xPitch;
    p.cbyPitch = config_.yPitch;
    p.cBPP = 16;
    p.ffFormat = config_.format;
    return p;
}

void* HeadlessBackend::beginDraw() {
    if (!displayOpen_ || config_.refuseDraw) return nullptr;
    return memory_.data() + origin();
}

void HeadlessBackend::endDraw() {
    ++frames_;
}

void HeadlessBackend::closeDisplay() {
    // The memory stays, so the last frame can still be read.
    displayOpen_ = false;
}

std::uint16_t HeadlessBackend::displayWord(std::uint32_t x, std::uint32_t y) const {
    if (memory_.empty() || x >= config_.width || y >= config_.height) return 0;
    std::ptrdiff_t at = std::ptrdiff_t(origin()) + std::ptrdiff_t(y) * (config_.yPitch & ~1) +
                        std::ptrdiff_t(x) * (config_.xPitch & ~1);
    std::uint16_t w;
    // Copied bytewise, as the byte buffer holds no uint16_t objects to point at.
    std::memcpy(&w, memory_.data() + at, 2);
    return w;
}

std::vector<std::uint8_t> HeadlessBackend::displayRgba() const {
    std::vector<std::uint8_t> out(std::size_t(config_.width) * config_.height * 4);
    bool is565 = (config_.format & kfDirect565) != 0;
    for (std::uint32_t y = 0; y < config_.height; ++y)
        for (std::uint32_t x = 0; x < config_.width; ++x) {
            rgbaOfWord(displayWord(x, y), is565, &out[(std::size_t(y) * config_.width + x) * 4]);
        }
    return out;
}

bool HeadlessBackend::playSound(int number) {
    if (findResource(number, ResourceType::Wave).empty()) return false;
    sounds_.push_back(number);
    return true;
}

std::vector<int> HeadlessBackend::takeSounds() {
    // sounds_ keeps its full history; only the mark moves. After 3 taken and 2 more played, this
    // returns those 2.
    std::vector<int> out(sounds_.begin() + std::ptrdiff_t(soundsTaken_), sounds_.end());
    soundsTaken_ = sounds_.size();
    return out;
}

void HeadlessBackend::messageBox(WindowHandle owner, const char16_t* text, const char16_t* caption,
                                 std::uint32_t style) {
    // A u16string cannot be built from null, so null is recorded as empty text.
    boxes_.emplace_back(text ? text : u"", caption ? caption : u"");
    Backend::messageBox(owner, text, caption, style);
}

} // namespace platform
