#include "render/loading_screen.h"

#include "gfx/blit.h"
#include "render/render_util.h"

using render_detail::openBuffer;

void drawLoadingBackground(const Image* logo, const ScreenMeasures& screen) {
    BackBuffer* buffer = openBuffer();
    if (!buffer) return;
    buffer->clear(0, 0, 0, 255);
    if (logo)
        blitOpaque(*buffer, logo, nullptr, (screen.screenWidth - logo->width) / 2,
                   (screen.playfieldHeight - logo->height) / 2);
}

void drawLoadingScreen(const Image* logo, const ScreenMeasures& screen, std::int16_t loadProgress) {
    BackBuffer* buffer = openBuffer();
    if (!buffer) return;
    buffer->clear(0, 0, 0, 255);
    drawLoadingBackground(logo, screen);

    // In single precision, as the handheld computed it: the float rounding decides whether a
    // partial segment is 50 or 51 (and so on) bright.
    const std::int32_t percent = loadProgress;
    const float filled = static_cast<float>(percent * 20) * 0.01f;
    const std::int32_t whole = static_cast<std::int32_t>(filled);
    const std::int32_t brightness = static_cast<std::int32_t>((filled - static_cast<float>(whole)) * 255.0f);
    const auto partial = static_cast<std::uint8_t>(brightness < 0 ? 0 : brightness > 255 ? 255 : brightness);

    const std::int32_t pitch = screen.screenWidth / 20;
    const std::int32_t y = screen.playfieldHeight + 36;
    // Segments past the screen's edge would draw nothing; the loop stops there.
    for (std::int32_t i = 0; i < whole && i * pitch + 2 < screen.screenWidth; ++i)
        buffer->fillRect(i * pitch + 2, y, pitch - 4, 12, 0, 255, 255);
    buffer->fillRect(whole * pitch + 2, y, pitch - 4, 12, 0, partial, partial);
}
