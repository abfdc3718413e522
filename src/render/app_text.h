#pragma once
// Writing on the screen with the application's font.

#include <cstdint>

struct GameApp;

// The text in the font sheet at (x, y) in one colour, into the back buffer. Draws nothing without
// an open buffer, a font or a text. Returns 0.
int drawText(GameApp& app, const char16_t* text, std::int32_t x, std::int32_t y, std::int32_t characterWidth,
             std::int32_t characterHeight, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
