#include "render/frame.h"

#include "shell/game_app.h"
#include "gfx/blit.h"
#include "render/hud.h"
#include "render/loading_screen.h"
#include "render/map_view.h"
#include "render/render_util.h"
#include "render/sprites.h"
#include "render/windows.h"
#include "model/game_world.h"

namespace {

void drawLevel(GameApp& app) {
    const GameWorld& world = *app.world;
    // A menu or the text box covers the whole playfield, so the map is left out under them.
    if (!world.currentMenu && !world.textBox) {
        drawMapTiles(app);
        drawMapActors(app);
        drawProjectiles(app);
        drawTargetBar(app);
    }
    drawTextBox(app);
    drawMenuWindow(app);
    drawHudBand(app);
    drawButtons(app);
    if (world.currentMenu && world.textBox) drawMessageBar(app);
}

} // namespace

bool drawFrame(GameApp& app) {
    BackBuffer* buffer = render_detail::openBuffer();
    if (!buffer) return false;
    if (app.onTitle) {
        buffer->clear(0, 0, 0, 255);
        // Picture 0 has no class highlighted; 1 to 4 highlight classes 0 to 3.
        const std::int64_t index = std::int64_t(app.heroClass) + 1;
        if (index >= 0 && index < static_cast<std::int64_t>(app.titleImages.size()))
            blitOpaque(*buffer, app.titleImages[static_cast<std::size_t>(index)].get(), nullptr, 0, 0);
    } else if (app.world && app.levelLoaded) {
        drawLevel(app);
    } else if (app.world) {
        // The shell's menus and the loading phase; with no progress yet the previous picture stays.
        drawTextBox(app);
        drawMenuWindow(app);
        if (app.loadProgress > 0) drawLoadingScreen(app);
    }
    return buffer->present();
}
