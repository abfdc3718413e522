/*
 * Finds the open back buffer for callers that write text, and returns 0 without one.
 */
#include "render/screen_text.h"

#include "gfx/text.h"
#include "render/render_util.h"

int drawText(const Image* font, const char16_t* text, std::int32_t x, std::int32_t y,
             std::int32_t characterWidth, std::int32_t characterHeight, std::uint8_t red, std::uint8_t green,
             std::uint8_t blue) {
    BackBuffer* buffer = render_detail::openBuffer();
    if (!buffer) return 0;
    // The leading buffer argument selects another overload, so this does not recurse.
    return drawText(*buffer, font, text, x, y, characterWidth, characterHeight, red, green, blue);
}
