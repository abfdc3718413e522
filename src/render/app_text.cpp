/*
 * Forwards a text to the lower-level drawText, adding the open back buffer and the application's
 * font.
 */
#include "render/app_text.h"

#include "shell/game_app.h"
#include "gfx/text.h"
#include "render/render_util.h"

int drawText(GameApp& app, const char16_t* text, std::int32_t x, std::int32_t y, std::int32_t characterWidth,
             std::int32_t characterHeight, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    BackBuffer* buffer = render_detail::openBuffer();
    if (!buffer) return 0;
    // The leading buffer argument selects another overload, so this doesn't recurse; app keeps
    // ownership of the font.
    return drawText(*buffer, app.fontImage.get(), text, x, y, characterWidth, characterHeight, red, green,
                    blue);
}
