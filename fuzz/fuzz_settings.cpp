// Settings files from outside: any bytes are read or refused. A refusal is one printable line that
// names the file and a line inside the text, and leaves every setting at its default; what is read
// stays within what the game can use: a scale of 1 to 8, keys that stand for one game key each and
// not the backend's own, buttons that stand for a game key or none.
#include "platform/sdl/sdl_settings.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>

namespace {

using namespace platform::sdl;

bool isGameKey(int code) {
    return std::any_of(gameKeys().begin(), gameKeys().end(),
                       [&](const GameKey& k) { return k.code == code; });
}

bool isDefault(const PortSettings& s) {
    const Bindings& d = defaultBindings();
    if (s.scale != 2 || s.fullscreen || s.bindings.buttons != d.buttons) return false;
    if (s.bindings.keys.size() != d.keys.size()) return false;
    for (std::size_t i = 0; i < d.keys.size(); ++i) {
        const KeyBinding &a = s.bindings.keys[i], &b = d.keys[i];
        if (a.code != b.code || a.letter != b.letter || a.scancode != b.scancode) return false;
    }
    return true;
}

// The lines an editor shows for the text: a last line ended by '\n' opens no new one.
long linesOf(const std::string& text) {
    long lines = std::count(text.begin(), text.end(), '\n');
    if (!text.empty() && text.back() != '\n') ++lines;
    return std::max(lines, 1L);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    PortSettings s;
    s.scale = 7; // overwritten either way
    std::string error;
    if (!parseSettings(text, "settings.toml", s, &error)) {
        constexpr std::string_view kName = "settings.toml:";
        if (error.rfind(kName, 0) != 0) std::abort();
        std::size_t at = kName.size(), digits = 0;
        long line = 0;
        while (at < error.size() && error[at] >= '0' && error[at] <= '9' && digits < 9) {
            line = line * 10 + (error[at++] - '0');
            ++digits;
        }
        if (digits == 0 || line < 1 || line > linesOf(text)) std::abort();
        if (error.compare(at, 2, ": ") != 0 || error.size() <= at + 2) std::abort(); // and says what
        if (error.size() > 240) std::abort();                                        // one line to read
        for (unsigned char c : error)
            if (c < 0x20 || c == 0x7f) std::abort(); // nothing that moves a terminal's cursor
        if (!isDefault(s)) std::abort();
        return 0;
    }
    if (s.scale < 1 || s.scale > 8) std::abort();
    std::set<std::pair<int, int>> seen;
    for (const KeyBinding& k : s.bindings.keys) {
        if (!isGameKey(k.code)) std::abort();
        if ((k.letter != 0) == (k.scancode != 0)) std::abort(); // a letter or a position, not both
        if (k.letter && (k.letter < 'a' || k.letter > 'z')) std::abort();
        if (k.scancode && (k.scancode < 0 || k.scancode >= SDL_NUM_SCANCODES ||
                           k.scancode == SDL_SCANCODE_F11 || k.scancode == SDL_SCANCODE_F12))
            std::abort();
        if (!seen.emplace(k.letter, k.scancode).second) std::abort(); // one key, one game key
    }
    for (int code : s.bindings.buttons)
        if (code != 0 && !isGameKey(code)) std::abort();
    return 0;
}
