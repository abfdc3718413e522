#include "render/loading_screen.h"

#include "shell/game_app.h"
#include "gfx/blit.h"
#include "render/render_util.h"

using render_detail::openBuffer;

void drawLoadingBackground(GameApp& app) {
    BackBuffer* buffer = openBuffer();
    if (!buffer) return;
    buffer->clear(0, 0, 0, 255);
    if (const Image* logo = app.logoImage.get())
        blitOpaque(*buffer, logo, nullptr, (app.screenWidth - logo->width) / 2,
                   (app.playfieldHeight - logo->height) / 2);
}

void drawLoadingScreen(GameApp& app) {
    BackBuffer* buffer = openBuffer();
    if (!buffer) return;
    buffer->clear(0, 0, 0, 255);
    drawLoadingBackground(app);

    // In single precision, as the handheld computed it: the float rounding decides whether a
    // partial segment is 50 or 51 (and so on) bright.
    const std::int32_t percent = app.loadProgress;
    const float filled = static_cast<float>(percent * 20) * 0.01f;
    const std::int32_t whole = static_cast<std::int32_t>(filled);
    const std::int32_t brightness = static_cast<std::int32_t>((filled - static_cast<float>(whole)) * 255.0f);
    const auto partial = static_cast<std::uint8_t>(brightness < 0 ? 0 : brightness > 255 ? 255 : brightness);

    const std::int32_t pitch = app.screenWidth / 20;
    const std::int32_t y = app.playfieldHeight + 36;
    // Segments past the screen's edge would draw nothing; the loop stops there.
    for (std::int32_t i = 0; i < whole && i * pitch + 2 < app.screenWidth; ++i)
        buffer->fillRect(i * pitch + 2, y, pitch - 4, 12, 0, 255, 255);
    buffer->fillRect(whole * pitch + 2, y, pitch - 4, 12, 0, partial, partial);
}
