#pragma once
// Bitmap text from the font sheet: 16 x 16 cells for character codes 0 to 255.

#include "gfx/back_buffer.h"
#include "gfx/image.h"

#include <cstdint>

// The pixel columns, relative to the pen's start, that drawText inks for a text: from left to right
// (exclusive); both 0 when it inks nothing. Every glyph covers the drawn part of its cell, so the
// measure is the text's extent as the screen shows it, whatever the letters.
struct TextInk {
    std::int64_t left = 0;
    std::int64_t right = 0;
    std::int64_t width() const { return right - left; }
};

// The columns of a cell that drawGlyph draws: all but its first.
std::int32_t glyphWidth(std::int32_t fontSheetWidth);

// What drawText would ink for text with a font sheet fontSheetWidth pixels wide.
TextInk measureText(const char16_t* text, std::int32_t characterWidth, std::int32_t fontSheetWidth);

// One character from the font sheet, its cell's second column at x.
void drawGlyph(BackBuffer& buffer, const Image* font, int code, std::int32_t x, std::int32_t y,
               std::uint8_t red, std::uint8_t green, std::uint8_t blue);
// A zero-terminated text; the pen advances characterWidth - 2 after every character. Returns 0.
int drawText(BackBuffer& buffer, const Image* font, const char16_t* text, std::int32_t x, std::int32_t y,
             std::int32_t characterWidth, std::int32_t characterHeight, std::uint8_t red, std::uint8_t green,
             std::uint8_t blue);
