#pragma once
// Putting pictures into the back buffer, with clipping and no blending.

#include "gfx/back_buffer.h"
#include "gfx/image.h"

#include <cstdint>

// Source rectangle in the picture's pixels; right and bottom exclusive.
struct Rect {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// Copies the pixels whose alpha is 255; (x, y) receives the source rectangle's top-left pixel.
void blitOpaque(BackBuffer& buffer, const Image* image, const Rect* source, std::int32_t x, std::int32_t y);
// Paints one colour wherever the picture's alpha is not 0.
void blitStamp(BackBuffer& buffer, const Image* image, const Rect* source, std::int32_t x, std::int32_t y,
               std::uint8_t red, std::uint8_t green, std::uint8_t blue);
