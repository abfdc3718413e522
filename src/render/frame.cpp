#include "render/frame.h"

#include "gfx/blit.h"
#include "model/game_world.h"
#include "render/hud.h"
#include "render/level_map.h"
#include "render/loading_screen.h"
#include "render/map_view.h"
#include "render/pictures.h"
#include "render/render_util.h"
#include "render/sprites.h"
#include "render/windows.h"

namespace {

bool tradeMenuOpen(const GameWorld& world) {
    const Menu* menu = world.currentMenu;
    return menu && (menu == &world.tradeMenu || menu == &world.buyMenu || menu == &world.sellMenu);
}

void drawLevel(const FrameState& frame, const FrameSheet& sheet) {
    GameWorld& world = *frame.world;
    const Scene& scene = frame.scene;
    // A menu or the text box covers the whole playfield, so the map is left out under them.
    if (!world.currentMenu && !world.textBox) {
        drawMapTiles(scene, frame.level, frame.drawOverlayLayer);
        drawMapActors(scene);
        drawProjectiles(scene);
        drawTargetBar(scene);
    }
    drawTextBox(scene, sheet, *frame.cursor);
    drawMenuWindow(world, scene, sheet, *frame.cursor);
    drawHudBand(world, scene, sheet);
    drawButtons(scene);
    if (world.currentMenu && world.textBox) drawMessageBar(scene);
    // What a trade did ("No coins", "Equipped!", the money after a sale) shows over its menus, in
    // the same bar; the handheld left it unseen until the menus closed.
    if (!world.textBox && tradeMenuOpen(world)) drawMessageBar(scene);
}

} // namespace

bool drawFrame(const FrameState& frame) {
    BackBuffer* buffer = render_detail::openBuffer();
    if (!buffer) return false;
    const Pictures& pictures = *frame.scene.pictures;
    if (frame.onTitle) {
        buffer->clear(0, 0, 0, 255);
        // Picture 0 has no class highlighted; 1 to 4 highlight classes 0 to 3.
        const std::int64_t index = std::int64_t(frame.heroClass) + 1;
        if (index >= 0 && index < static_cast<std::int64_t>(pictures.titleImages.size()))
            blitOpaque(*buffer, pictures.titleImages[static_cast<std::size_t>(index)].get(), nullptr, 0, 0);
    } else if (frame.world && frame.levelLoaded && frame.mapShown) {
        drawLevelMap(frame.scene, frame.level, frame.drawOverlayLayer, frame.mapPicture);
    } else if (frame.world && frame.levelLoaded) {
        drawLevel(frame, frameSheet(frame));
    } else if (frame.world) {
        // The shell's menus and the loading phase; with no progress yet the previous picture stays.
        const FrameSheet sheet = frameSheet(frame);
        drawTextBox(frame.scene, sheet, *frame.cursor);
        drawMenuWindow(*frame.world, frame.scene, sheet, *frame.cursor);
        if (frame.loadProgress > 0)
            drawLoadingScreen(pictures.logoImage.get(), frame.scene.screen, frame.loadProgress);
    }
    return buffer->present();
}
