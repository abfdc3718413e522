// The web backend: the game's services on a page. What only the page can do (the canvas, Web Audio,
// the browser's storage) is asked of the page's own script (web/page.js) through Module.page.
#include "platform/web/web_backend.h"

#include "base/geometry.h"
#include "base/utf8.h"
#include "platform/web/web_input.h"

#include <emscripten.h>

#include <algorithm>
#include <climits>
#include <cstdio>

namespace {

// clang-format off
EM_JS(int, page_open_canvas, (), {
    return Module.page && Module.page.openCanvas() ? 1 : 0;
});
EM_JS(void, page_put_rows, (const std::uint8_t* rgba, int firstRow, int endRow), {
    Module.page.putRows(new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, 240 * 320 * 4), 240, 320),
                        firstRow, endRow);
});
EM_JS(void, page_add_sound, (int number, const std::uint8_t* bytes, int size), {
    Module.page.addSound(number, HEAPU8.slice(bytes, bytes + size));
});
EM_JS(int, page_play_sound, (int number), {
    return Module.page.playSound(number) ? 1 : 0;
});
EM_JS(int, page_holds_clock, (), {
    return Module.page.clockHeld() ? 1 : 0;
});
EM_JS(void, page_keep_saves, (), {
    Module.page.keepSaves();
});
EM_JS(void, page_say, (const char* text), {
    Module.page.say(UTF8ToString(text));
});
// clang-format on

} // namespace

namespace platform::web {

using geometry::kScreenHeight;
using geometry::kScreenWidth;

WebBackend::WebBackend()
    : frame_(std::size_t(kScreenWidth) * kScreenHeight, 0), rgba_(std::size_t(kScreenWidth) * kScreenHeight),
      expand_(65536) {
    // Every display word's RGBA once, so that a frame is one look-up a pixel.
    for (std::uint32_t w = 0; w < 65536; ++w)
        rgbaOfWord(static_cast<std::uint16_t>(w), true, reinterpret_cast<std::uint8_t*>(&expand_[w]));
}

// ---- messages and the clock ---------------------------------------------------------------------

WindowHandle WebBackend::target() const {
    return inputWindow(displayWindow_);
}

void WebBackend::post(std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam) {
    postInput(displayWindow_, message, wparam, lparam);
}

bool WebBackend::getMessage(Message& out) {
    if (popQueued(out)) return out.message != WM_QUIT;
    if (quit_) return false;
    beginTurn();
    if (popQueued(out)) return out.message != WM_QUIT;
    out = Message{target(), 0, 0, 0};
    return true;
}

std::uint32_t WebBackend::tickCount() {
    if (clockHeld_) return heldNow_;
    // The page's clock in milliseconds since it was opened, moved on so that it is never 0.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(emscripten_get_now()) + 1000u);
}

void WebBackend::beginTurn() {
    if (!clockHeld_) postDueTimers(tickCount());
}

int WebBackend::msUntilDue() {
    if (clockHeld_ || timers_.empty()) return -1;
    const std::uint32_t now = tickCount();
    std::int32_t wait = INT32_MAX;
    for (const auto& t : timers_)
        wait = std::min(wait, std::max<std::int32_t>(static_cast<std::int32_t>(t.next - now), 0));
    return wait;
}

void WebBackend::endTurn() {
    page_keep_saves();
}

void WebBackend::holdClock() {
    heldNow_ = 1000; // where the headless clock starts
    clockHeld_ = true;
}

bool WebBackend::pageHoldsClock() {
    return page_holds_clock() != 0;
}

void WebBackend::step() {
    heldNow_ += 66;
    for (auto& t : timers_)
        postMessage(t.window, WM_TIMER, t.id, 0);
}

void WebBackend::messageBox(WindowHandle owner, const char16_t* text, const char16_t* caption,
                            std::uint32_t style) {
    Backend::messageBox(owner, text, caption, style);
    std::string line = toUtf8(caption ? caption : u"") + ": " + toUtf8(text ? text : u"");
    page_say(line.c_str());
}

// ---- input ----------------------------------------------------------------------------------------

bool WebBackend::key(std::string_view code, std::string_view name, bool down, bool repeat) {
    int vk = virtualKeyForDom(code, name);
    if (vk <= 0 || vk > 255) return false;
    // The browser's repeats say they are repeats; a key held when the page lost the focus comes
    // up only once.
    if (!down && !keyDown_[vk]) return true;
    keyDown_[vk] = down;
    post(down ? WM_KEYDOWN : WM_KEYUP, static_cast<std::uintptr_t>(vk), keyParam(down, repeat));
    return true;
}

void WebBackend::stylus(int phase, double x, double y, double w, double h) {
    Point p = canvasToScreen(x, y, w, h);
    if (phase == 0) {
        if (stylusDown_) return; // the first pointer down is the stylus
        stylusDown_ = true;
        post(WM_LBUTTONDOWN, MK_LBUTTON, pointParam(p));
    } else if (phase == 1) {
        if (stylusDown_) post(WM_MOUSEMOVE, MK_LBUTTON, pointParam(p));
    } else if (stylusDown_) {
        stylusDown_ = false;
        post(WM_LBUTTONUP, 0, pointParam(p));
    }
}

void WebBackend::letGo() {
    for (int vk = 0; vk < 256; ++vk)
        if (keyDown_[vk]) {
            keyDown_[vk] = false;
            post(WM_KEYUP, static_cast<std::uintptr_t>(vk), keyParam(false, false));
        }
    if (stylusDown_) {
        stylusDown_ = false;
        post(WM_LBUTTONUP, 0, 0);
    }
}

// ---- the display ------------------------------------------------------------------------------------

int WebBackend::openDisplay(WindowHandle window, int) {
    if (!page_open_canvas()) return 0;
    displayOpen_ = true;
    displayWindow_ = window;
    if (!soundsPrepared_) prepareSounds();
    return 1;
}

GXDisplayProperties WebBackend::displayProperties() {
    GXDisplayProperties p;
    p.cxWidth = kScreenWidth;
    p.cyHeight = kScreenHeight;
    p.cbxPitch = 2;
    p.cbyPitch = kScreenWidth * 2;
    p.cBPP = 16;
    p.ffFormat = kfDirect565;
    return p;
}

void* WebBackend::beginDraw() {
    return displayOpen_ && !drawRefused_ ? frame_.data() : nullptr;
}

void WebBackend::endDraw() {
    endDrawRows(0, kScreenHeight);
}

void WebBackend::endDrawRows(std::uint32_t firstRow, std::uint32_t endRow) {
    if (!displayOpen_) return;
    ++frames_;
    if (endRow > std::uint32_t(kScreenHeight)) endRow = kScreenHeight;
    if (firstRow >= endRow) return; // an unchanged frame: nothing to send
    const std::size_t from = std::size_t(firstRow) * kScreenWidth, to = std::size_t(endRow) * kScreenWidth;
    for (std::size_t i = from; i < to; ++i)
        rgba_[i] = expand_[frame_[i]];
    page_put_rows(reinterpret_cast<const std::uint8_t*>(rgba_.data()), static_cast<int>(firstRow),
                  static_cast<int>(endRow));
}

void WebBackend::closeDisplay() {
    displayOpen_ = false;
}

// ---- sounds ---------------------------------------------------------------------------------------

void WebBackend::prepareSounds() {
    // Every sound goes to the page once, so that its decoding is done before the sound is wanted.
    soundsPrepared_ = true;
    if (!pack_) return;
    for (const auto& e : pack_->entries())
        if (e.type == ResourceType::Wave) {
            auto bytes = findResource(static_cast<int>(e.number), e.type);
            page_add_sound(static_cast<int>(e.number), bytes.data(), static_cast<int>(bytes.size()));
        }
}

std::vector<int> WebBackend::takeSounds() {
    std::vector<int> out;
    out.swap(sounds_);
    return out;
}

bool WebBackend::playSound(int number) {
    if (findResource(number, ResourceType::Wave).empty()) return false;
    if (!soundsPrepared_) prepareSounds();
    if (sounds_.size() >= 256) sounds_.erase(sounds_.begin());
    sounds_.push_back(number);
    page_play_sound(number); // a page that cannot play (muted, no audio) plays silent
    return true;
}

} // namespace platform::web
