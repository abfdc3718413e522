#pragma once
// Bitmap text from the font sheet: 16 x 16 cells for character codes 0 to 255.

#include "gfx/back_buffer.h"
#include "gfx/image.h"

#include <cstdint>

// One character from the font sheet, its cell's second column at x.
void drawGlyph(BackBuffer& buffer, const Image* font, int code, std::int32_t x, std::int32_t y, std::uint8_t red,
               std::uint8_t green, std::uint8_t blue);
// A zero-terminated text; the pen advances characterWidth - 2 after every character. Returns 0.
int drawText(BackBuffer& buffer, const Image* font, const char16_t* text, std::int32_t x, std::int32_t y,
             std::int32_t characterWidth, std::int32_t characterHeight, std::uint8_t red, std::uint8_t green,
             std::uint8_t blue);
