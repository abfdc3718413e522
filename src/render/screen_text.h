#pragma once
// Writing on the screen: text in a font sheet, into the open back buffer.

#include <cstdint>

struct Image;

// The text in the font sheet at (x, y) in one colour, into the back buffer. Draws nothing without
// an open buffer, a font or a text. Returns 0.
int drawText(const Image* font, const char16_t* text, std::int32_t x, std::int32_t y,
             std::int32_t characterWidth, std::int32_t characterHeight, std::uint8_t red, std::uint8_t green,
             std::uint8_t blue);
