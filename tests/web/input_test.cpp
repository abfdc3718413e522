// The page's keys and pointer as the desktop maps them.
#include "platform/web/web_input.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform;
using namespace platform::web;

TEST(WebInput, KeysMapAsOnTheDesktop) {
    struct Case {
        const char* code;
        const char* key;
        int vk;
    } cases[] = {
        {"ArrowLeft", "ArrowLeft", VK_LEFT},
        {"ArrowUp", "ArrowUp", VK_UP},
        {"ArrowRight", "ArrowRight", VK_RIGHT},
        {"ArrowDown", "ArrowDown", VK_DOWN},
        // One start key: Enter, Space and keypad Enter.
        {"Enter", "Enter", VK_RETURN},
        {"Space", " ", VK_RETURN},
        {"NumpadEnter", "Enter", VK_RETURN},
        {"Escape", "Escape", VK_ESCAPE},
        // The map of the whole place, as the desktop's Tab.
        {"Tab", "Tab", VK_TAB},
        // The keypad stays digits with Num Lock off; the digit row goes by place, shifted or not.
        {"Numpad0", "Insert", VK_NUMPAD0},
        {"Numpad9", "PageUp", VK_NUMPAD0 + 9},
        {"Digit1", "!", VK_0 + 1},
        {"Digit0", "à", VK_0},
        // Letters go by the layout: the key at QWERTY's Z is Y on a German keyboard.
        {"KeyZ", "z", 'Z'},
        {"KeyY", "z", 'Z'},
        {"KeyM", "M", 'M'},
        // Keys the game has no use for, the browser's own, and names that only look like the mapped ones.
        {"F5", "F5", 0},
        {"F12", "F12", 0},
        {"F11", "F11", 0},
        {"ShiftLeft", "Shift", 0},
        {"KeyQ", "й", 0},
        {"Digit", "x1", 0},
        {"NumpadAdd", "+", 0},
        {"", "", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(virtualKeyForDom(c.code, c.key), c.vk) << c.code << " / " << c.key;
}

TEST(WebInput, CanvasPointsBecomeScreenPixelsClamped) {
    struct Case {
        double x, y, w, h;
        int sx, sy;
    } cases[] = {
        {0, 0, 480, 640, 0, 0},
        {479.9, 639.9, 480, 640, 239, 319},
        {1.99, 3.99, 480, 640, 0, 1},
        {240, 320, 480, 640, 120, 160},
        {-5, 700, 480, 640, 0, 319},
        {100, 100, 240, 320, 100, 100},
        {1e300, -1e300, 720, 960, 239, 0},
        {std::nan(""), 10, 240, 320, 0, 10},
        {10, 10, 0, 0, 239, 319}, // a canvas not laid out yet
    };
    for (const Case& c : cases) {
        Point p = canvasToScreen(c.x, c.y, c.w, c.h);
        EXPECT_EQ(p.x, c.sx) << c.x << "," << c.y << " on " << c.w << "x" << c.h;
        EXPECT_EQ(p.y, c.sy) << c.x << "," << c.y << " on " << c.w << "x" << c.h;
    }
}
