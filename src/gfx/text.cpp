// Bitmap text: characters stamped from the 16 x 16 cells of the font sheet in one flat colour.
#include "gfx/text.h"

#include "gfx/blit.h"

#include <algorithm>
#include <limits>

namespace {

// The pen walk that drawing and measuring share: at(pen, line, code) for every character drawn.
template <class At>
void walkPen(const char16_t* text, std::int64_t x, std::int64_t y, std::int64_t advance,
             std::int64_t lineHeight, At at) {
    std::int64_t pen = x, line = y;
    for (const char16_t* c = text; *c; ++c) {
        if (*c == u'\n') {
            pen = x;
            line += lineHeight;
        } else if (*c != u' ') {
            at(pen, line, *c);
        }
        pen += advance; // after every character, spaces and line feeds included
    }
}

} // namespace

std::int32_t glyphWidth(std::int32_t fontSheetWidth) {
    return (fontSheetWidth >> 4) - 1;
}

TextInk measureText(const char16_t* text, std::int32_t characterWidth, std::int32_t fontSheetWidth) {
    TextInk ink;
    if (!text) return ink;
    const std::int64_t glyph = glyphWidth(fontSheetWidth);
    bool any = false;
    walkPen(text, 0, 0, std::int64_t(characterWidth) - 2, 0,
            [&](std::int64_t pen, std::int64_t, char16_t code) {
                if (code > 255 || glyph <= 0) return; // no cell on the sheet: nothing drawn
                ink.left = any ? std::min(ink.left, pen) : pen;
                ink.right = any ? std::max(ink.right, pen + glyph) : pen + glyph;
                any = true;
            });
    return ink;
}

void drawGlyph(BackBuffer& buffer, const Image* font, int code, std::int32_t x, std::int32_t y,
               std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    if (!font || !font->pixels) return;
    if (code < 0 || code > 255) return; // no cell on the sheet
    const std::int32_t cellWidth = font->width >> 4;
    const std::int32_t cellHeight = font->height >> 4;
    const std::int32_t column = code % 16, row = code / 16;
    // The cell's first column is never drawn, so the cell's second column lands at x.
    const Rect source{column * cellWidth + 1, row * cellHeight, (column + 1) * cellWidth,
                      (row + 1) * cellHeight};
    blitStamp(buffer, font, &source, x, y, red, green, blue);
}

int drawText(BackBuffer& buffer, const Image* font, const char16_t* text, std::int32_t x, std::int32_t y,
             std::int32_t characterWidth, std::int32_t /*characterHeight*/, std::uint8_t red,
             std::uint8_t green, std::uint8_t blue) {
    if (!font || !font->pixels || !text) return 0;
    const std::int64_t lineHeight = font->height >> 4;
    const std::int64_t advance = std::int64_t(characterWidth) - 2;
    constexpr std::int64_t kLow = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kHigh = std::numeric_limits<std::int32_t>::max();
    // The pen is kept wide so a long text cannot wrap it around onto the screen again.
    walkPen(text, x, y, advance, lineHeight, [&](std::int64_t pen, std::int64_t line, char16_t code) {
        if (pen >= kLow && pen <= kHigh && line >= kLow && line <= kHigh)
            drawGlyph(buffer, font, code, static_cast<std::int32_t>(pen), static_cast<std::int32_t>(line),
                      red, green, blue);
    });
    return 0;
}
