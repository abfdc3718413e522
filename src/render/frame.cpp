#include "render/frame.h"

#include "app/game_app.h"
#include "gfx/back_buffer.h"
#include "gfx/blit.h"

bool drawFrame(GameApp& app) {
    BackBuffer* buffer = BackBuffer::instance();
    if (!buffer || !buffer->isOpen()) return false;
    if (app.onTitle) {
        buffer->clear(0, 0, 0, 255);
        std::size_t index = static_cast<std::size_t>(app.heroClass + 1);
        if (index < app.titleImages.size()) blitOpaque(*buffer, app.titleImages[index].get(), nullptr, 0, 0);
    }
    return buffer->present();
}
