// Keys, controller buttons, sticks and pointer positions as the game sees them.
#include "platform/sdl/sdl_input.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::sdl;

TEST(SdlKeys, KeyboardKeysBecomeTheHandheldsCodes) {
    struct Case {
        SDL_Scancode scancode;
        SDL_Keycode keycode;
        int expected;
    };
    const Case cases[] = {
        {SDL_SCANCODE_LEFT, SDLK_LEFT, 37},
        {SDL_SCANCODE_UP, SDLK_UP, 38},
        {SDL_SCANCODE_RIGHT, SDLK_RIGHT, 39},
        {SDL_SCANCODE_DOWN, SDLK_DOWN, 40},
        {SDL_SCANCODE_0, SDLK_0, 48},
        {SDL_SCANCODE_1, SDLK_1, 49},
        {SDL_SCANCODE_5, SDLK_5, 53},
        {SDL_SCANCODE_9, SDLK_9, 57},
        // A layout whose digit row gives symbols without Shift still gives digits.
        {SDL_SCANCODE_2, SDLK_AMPERSAND, 50},
        // Keypad digits by position: with Num Lock off the keycodes are navigation keys.
        {SDL_SCANCODE_KP_0, SDLK_KP_0, 96},
        {SDL_SCANCODE_KP_0, SDLK_INSERT, 96},
        {SDL_SCANCODE_KP_1, SDLK_END, 97},
        {SDL_SCANCODE_KP_5, SDLK_KP_5, 101},
        {SDL_SCANCODE_KP_8, SDLK_UP, 104},
        {SDL_SCANCODE_KP_9, SDLK_PAGEUP, 105},
        // Letters by the layout's keycode, as capital ASCII; letters the game has no use for are
        // not passed on, so that a key rebound in the settings is gone from its old place.
        {SDL_SCANCODE_A, SDLK_a, 0},
        {SDL_SCANCODE_M, SDLK_m, 77},
        {SDL_SCANCODE_Z, SDLK_z, 'Z'},
        {SDL_SCANCODE_Y, SDLK_z, 'Z'}, // a German keyboard
        {SDL_SCANCODE_X, SDLK_x, 'X'},
        {SDL_SCANCODE_C, SDLK_c, 'C'},
        {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 27},
        {SDL_SCANCODE_TAB, SDLK_TAB, 9}, // the map
        // The start key.
        {SDL_SCANCODE_RETURN, SDLK_RETURN, 13},
        {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 13},
        {SDL_SCANCODE_SPACE, SDLK_SPACE, 13},
        // Keys the game has no use for.
        {SDL_SCANCODE_F1, SDLK_F1, 0},
        {SDL_SCANCODE_F11, SDLK_F11, 0},
        {SDL_SCANCODE_F12, SDLK_F12, 0},
        {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, 0},
        {SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, 0},
        {SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(virtualKeyFor(c.scancode, c.keycode), c.expected)
            << SDL_GetScancodeName(c.scancode) << " / keycode " << c.keycode;
}

TEST(SdlKeys, ControllerButtonsAreTheHandheldsKeys) {
    struct Case {
        SDL_GameControllerButton button;
        int expected;
    };
    const Case cases[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, 38},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 40},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 37},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 39},
        {SDL_CONTROLLER_BUTTON_A, 13},
        {SDL_CONTROLLER_BUTTON_X, 'Z'},
        {SDL_CONTROLLER_BUTTON_Y, 'X'},
        {SDL_CONTROLLER_BUTTON_B, 27},
        {SDL_CONTROLLER_BUTTON_START, 'M'},
        {SDL_CONTROLLER_BUTTON_BACK, 9},
        {SDL_CONTROLLER_BUTTON_GUIDE, 0},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 'C'},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 0},
        {SDL_CONTROLLER_BUTTON_INVALID, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(controllerButtonKey(c.button), c.expected) << int(c.button);
}

TEST(SdlKeys, StickPressesFarOutAndLetsGoNearTheCentre) {
    struct Case {
        int held, value, expected;
    };
    const Case cases[] = {
        {0, 0, 0},
        {0, kStickPress - 1, 0},
        {0, kStickPress, 1},
        {0, -kStickPress, -1},
        {0, 32767, 1},
        {0, -32768, -1},
        {1, kStickPress - 1, 1}, // held: stays between the two thresholds
        {1, kStickRelease + 1, 1},
        {1, kStickRelease, 0},
        {-1, -kStickRelease - 1, -1},
        {-1, -kStickRelease, 0},
        {1, -kStickPress, -1}, // flicked across
        {-1, kStickPress, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(stickDirection(c.held, c.value), c.expected) << "held " << c.held << " value " << c.value;
}

TEST(SdlScreen, LetterboxUsesTheLargestWholeScaleThatFits) {
    struct Case {
        int w, h;
        ScreenRect expected;
    };
    const Case cases[] = {
        {240, 320, {0, 0, 240, 320}},      {480, 640, {0, 0, 480, 640}},
        {479, 640, {119, 160, 240, 320}},  // one pixel short of 2x: back to 1x, centred
        {1920, 1080, {600, 60, 720, 960}}, // a wide monitor, 3x, bars left and right
        {800, 800, {160, 80, 480, 640}},   {500, 2000, {10, 680, 480, 640}}, // bars above and below
        {120, 400, {0, 120, 120, 160}}, // smaller than the screen: shrunk, shape kept
        {400, 160, {140, 0, 120, 160}},    {0, 0, {0, 0, 1, 1}},
    };
    for (const auto& c : cases) {
        ScreenRect r = screenRectFor(c.w, c.h);
        EXPECT_EQ(r.x, c.expected.x) << c.w << "x" << c.h;
        EXPECT_EQ(r.y, c.expected.y) << c.w << "x" << c.h;
        EXPECT_EQ(r.w, c.expected.w) << c.w << "x" << c.h;
        EXPECT_EQ(r.h, c.expected.h) << c.w << "x" << c.h;
    }
}

TEST(SdlScreen, PointerPositionsMapToScreenPixelsClamped) {
    const ScreenRect wide = screenRectFor(1920, 1080); // 3x at (600, 60)
    struct Case {
        ScreenRect rect;
        double x, y;
        int sx, sy;
    };
    const Case cases[] = {
        {{0, 0, 480, 640}, 0, 0, 0, 0}, {{0, 0, 480, 640}, 1.9, 1.9, 0, 0},
        {{0, 0, 480, 640}, 2, 3, 1, 1}, {{0, 0, 480, 640}, 479, 639, 239, 319},
        {wide, 600, 60, 0, 0},          {wide, 602.9, 62.9, 0, 0},
        {wide, 603, 63, 1, 1},          {wide, 600 + 3 * 120, 60 + 3 * 200, 120, 200},
        {wide, 1319, 1019, 239, 319},   {wide, 100, 10, 0, 0}, // in the left bar: clamped to the edge
        {wide, 1900, 1070, 239, 319},                          // right bar, bottom
        {wide, -50, 500, 0, 146},       {{0, 120, 120, 160}, 60, 200, 120, 160}, // shrunk screen: half size
    };
    for (const auto& c : cases) {
        Point p = drawableToScreen(c.rect, c.x, c.y);
        EXPECT_EQ(p.x, c.sx) << c.x << "," << c.y;
        EXPECT_EQ(p.y, c.sy) << c.x << "," << c.y;
    }
}

TEST(SdlScreen, StylusParameterPacksXLowAndYHigh) {
    EXPECT_EQ(pointParam({0, 0}), 0);
    EXPECT_EQ(pointParam({239, 319}), 239 | (319 << 16));
    EXPECT_EQ(pointParam({1, 2}), 0x00020001);
}
