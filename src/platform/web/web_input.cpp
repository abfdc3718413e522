#include "platform/web/web_input.h"

#include "base/geometry.h"

#include <algorithm>
#include <cmath>

namespace platform::web {

namespace {

struct Named {
    std::string_view code;
    int key;
};

// The handheld has one start key; Enter, Space and keypad Enter all stand for it. Tab is the
// port's own key, the map of the whole place. F11 is the page's (fullscreen); F12 and the other
// function keys stay the browser's.
constexpr Named kByPlace[] = {
    {"ArrowLeft", VK_LEFT}, {"ArrowUp", VK_UP},    {"ArrowRight", VK_RIGHT},
    {"ArrowDown", VK_DOWN}, {"Enter", VK_RETURN},  {"NumpadEnter", VK_RETURN},
    {"Space", VK_RETURN},   {"Escape", VK_ESCAPE}, {"Tab", VK_TAB},
};

} // namespace

int virtualKeyForDom(std::string_view code, std::string_view key) {
    for (const Named& n : kByPlace)
        if (code == n.code) return n.key;
    // Keypad digits stay digits whatever Num Lock says; the digit row goes by place, since the
    // game reads the digits as a phone keypad and some layouts give digits only with Shift.
    if (code.size() == 7 && code.substr(0, 6) == "Numpad" && code[6] >= '0' && code[6] <= '9')
        return VK_NUMPAD0 + (code[6] - '0');
    if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9')
        return VK_0 + (code[5] - '0');
    if (key.size() == 1) {
        char c = key[0];
        if (c >= 'a' && c <= 'z') return 'A' + (c - 'a');
        if (c >= 'A' && c <= 'Z') return c;
    }
    return 0;
}

Point canvasToScreen(double x, double y, double w, double h) {
    using geometry::kScreenHeight;
    using geometry::kScreenWidth;
    if (!std::isfinite(x)) x = 0;
    if (!std::isfinite(y)) y = 0;
    double sx = std::floor(x * kScreenWidth / std::max(w, 1.0));
    double sy = std::floor(y * kScreenHeight / std::max(h, 1.0));
    Point p;
    p.x = static_cast<std::int32_t>(std::clamp(sx, 0.0, double(kScreenWidth - 1)));
    p.y = static_cast<std::int32_t>(std::clamp(sy, 0.0, double(kScreenHeight - 1)));
    return p;
}

} // namespace platform::web
