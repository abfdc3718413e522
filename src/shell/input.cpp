#include "shell/input.h"

#include "base/geometry.h"
#include "gfx/back_buffer.h"
#include "model/entity.h"
#include "model/game_world.h"
#include "model/menu.h"
#include "platform/platform.h"
#include "render/windows.h"
#include "shell/flow.h"
#include "shell/game_app.h"
#include "shell/ui_images.h"

namespace {

// The heroes on the title picture from left to right, and the place of each class there.
constexpr std::int32_t kClassAtPosition[4] = {1, 3, 0, 2}; // Rogue, Enchantress, Warrior, Huntress
constexpr std::int32_t kPositionOfClass[4] = {2, 0, 3, 1};

// Where each hero stands on the title picture, in the 288 x 288 frame the pictures are drawn in;
// all bounds exclusive, tested in this order.
struct TitleBox {
    std::int32_t heroClass, left, right, top, bottom;
};
constexpr TitleBox kTitleBoxes[] = {
    {1, 18, 54, 105, 201},
    {3, 71, 116, 83, 169},
    {0, 124, 203, 75, 167},
    {2, 221, 282, 92, 193},
};
constexpr std::int32_t kTitleFrame = 288;

using geometry::kHudBand;
using geometry::kTilePixels;

// Phone-keypad layout: the digit keys and the numeric keypad stand for the direction keys, the
// centre for start, 0 for the menu key, and the keypad corners for the digit diagonals.
std::int32_t translateKey(const GameApp& app, std::int32_t code) {
    switch (code) {
    case platform::VK_0:
    case platform::VK_NUMPAD0:
        return platform::VK_M;
    case platform::VK_2:
    case platform::VK_NUMPAD2:
        return app.keys.vkUp.code;
    case platform::VK_4:
    case platform::VK_NUMPAD4:
        return app.keys.vkLeft.code;
    case platform::VK_5:
    case platform::VK_NUMPAD5:
        return app.keys.vkStart.code;
    case platform::VK_6:
    case platform::VK_NUMPAD6:
        return app.keys.vkRight.code;
    case platform::VK_8:
    case platform::VK_NUMPAD8:
        return app.keys.vkDown.code;
    case platform::VK_NUMPAD1:
        return platform::VK_1;
    case platform::VK_NUMPAD3:
        return platform::VK_3;
    case platform::VK_NUMPAD7:
        return platform::VK_7;
    case platform::VK_NUMPAD9:
        return platform::VK_9;
    default:
        return code;
    }
}

// The hero is chosen: the title pictures give way to the shell's and the HUD's, and the main
// menu, current since start-up, shows.
void confirmHero(GameApp& app) {
    releaseTitleImages(app);
    loadUiImages(app);
    app.onTitle = 0;
}

void titleKey(GameApp& app, std::int32_t code) {
    const bool none = app.heroClass < 0 || app.heroClass > 3;
    if (code == app.keys.vkRight.code) {
        // With no hero highlighted, right starts from the leftmost one.
        std::int32_t position = none ? 0 : kPositionOfClass[app.heroClass] + 1;
        app.heroClass = kClassAtPosition[position > 3 ? 3 : position];
    } else if (code == app.keys.vkLeft.code) {
        // ... and left from the rightmost one.
        std::int32_t position = none ? 3 : kPositionOfClass[app.heroClass] - 1;
        app.heroClass = kClassAtPosition[position < 0 ? 0 : position];
    }
    if (code == app.keys.vkStart.code && app.heroClass >= 0) confirmHero(app);
}

void levelKey(GameApp& app, std::int32_t code) {
    GameWorld& world = *app.world;
    switch (code) {
    case platform::VK_TAB: // the port's own key: the map of the whole place
        if (app.levelLoaded == 1) showLevelMap(app, true);
        return;
    case platform::VK_LEFT:
        world.pendingCommand = world.leftCommand;
        return;
    case platform::VK_UP:
        world.pendingCommand = world.upCommand;
        return;
    case platform::VK_RIGHT:
        world.pendingCommand = world.rightCommand;
        return;
    case platform::VK_DOWN:
        world.pendingCommand = world.downCommand;
        return;
    case platform::VK_1:
        world.pendingCommand = world.upLeftCommand;
        return;
    case platform::VK_3:
        world.pendingCommand = world.upRightCommand;
        return;
    case platform::VK_7:
        world.pendingCommand = world.downLeftCommand;
        return;
    case platform::VK_9:
        world.pendingCommand = world.downRightCommand;
        return;
    default:
        break;
    }
    if (code == platform::VK_M) openMenu(world, &world.gameMenu, nullptr);
    if (code == world.actionCommand)
        world.pendingCommand = world.actionCommand;
    else if (code == app.keys.vkA.code)
        world.pendingCommand = world.nextQuickItemCommand;
    else if (code == app.keys.vkB.code)
        world.pendingCommand = world.useQuickItemCommand;
    else if (code == app.keys.vkC.code)
        toggleSound(app);
}

std::int32_t titleHeroAt(const GameApp& app, std::int32_t x, std::int32_t y) {
    const ScreenMeasures& screen = app.screen;
    if (screen.screenWidth <= 0 || screen.playfieldHeight + kHudBand <= 0) return -1;
    const std::int32_t rx = x * kTitleFrame / screen.screenWidth;
    // Unsigned, as the game divides it: a point above the screen lands far below the boxes.
    const std::uint32_t ry = static_cast<std::uint32_t>(y * kTitleFrame) /
                             static_cast<std::uint32_t>(screen.playfieldHeight + kHudBand);
    for (const auto& box : kTitleBoxes)
        if (box.left < rx && rx < box.right && static_cast<std::uint32_t>(box.top) < ry &&
            ry < static_cast<std::uint32_t>(box.bottom))
            return box.heroClass;
    return -1;
}

// A button's size from its picture; the stored size when the picture is missing.
std::int32_t imageWidth(const Image* image, std::int32_t fallback) {
    return image && image->width > 0 ? image->width : fallback;
}
std::int32_t imageHeight(const Image* image, std::int32_t fallback) {
    return image && image->height > 0 ? image->height : fallback;
}
const Image* firstOf(const ImageSet& set) {
    return set.empty() ? nullptr : set[0].get();
}

// The on-screen pad in the middle of the HUD band: three by three cells of the pad pictures' size.
bool padTap(GameApp& app, std::int32_t x, std::int32_t y, std::uint32_t message) {
    const std::int32_t p = app.screen.playfieldHeight;
    if (!(96 <= x && x < 144 && p < y && y < p + kHudBand)) return false;
    GameWorld& world = *app.world;
    const std::int32_t w = imageWidth(firstOf(app.pictures.padImages), 16);
    const std::int32_t h = imageHeight(firstOf(app.pictures.padImages), 16);
    const std::int32_t row = y < p + h ? 0 : y < p + 2 * h ? 1 : 2;
    const std::int32_t column = x < 96 + w ? 0 : x < 96 + 2 * w ? 1 : 2;
    const std::int32_t commands[3][3] = {
        {world.upLeftCommand, world.upCommand, world.upRightCommand},
        {world.leftCommand, world.actionCommand, world.rightCommand},
        {world.downLeftCommand, world.downCommand, world.downRightCommand},
    };
    world.pendingCommand = commands[row][column];
    // Over an open menu a pad tap acts once, as the key with that code would.
    if (message == platform::WM_LBUTTONDOWN && world.currentMenu && world.pendingCommand != -1) {
        handleMenuKey(app, world.pendingCommand);
        world.pendingCommand = -1;
    }
    return true;
}

// The corner buttons, the quick item and the menu rows; true when the tap was theirs.
bool buttonTap(GameApp& app, std::int32_t x, std::int32_t y) {
    GameWorld& world = *app.world;
    const std::int32_t w = app.screen.screenWidth, p = app.screen.playfieldHeight;

    // The menu button opens the game menu or closes whatever menu is open. It is drawn only in a
    // level, and there only: in the shell it would close the shell's own menu and leave nothing.
    const Image* menuButton = firstOf(app.pictures.menuButtonImages);
    std::int32_t my = (kHudBand - imageHeight(menuButton, 18)) / 2,
                 mx = (kHudBand - imageWidth(menuButton, 18)) / 2;
    if (app.levelLoaded == 1 && p - kHudBand + my < y && y < p - my && mx < x && x < kHudBand - mx) {
        openMenu(world, world.currentMenu ? nullptr : &world.gameMenu, nullptr);
        return true;
    }
    my = (kHudBand - imageHeight(app.pictures.bagButtonImage.get(), 18)) / 2;
    mx = (kHudBand - imageWidth(app.pictures.bagButtonImage.get(), 13)) / 2;
    if (p - kHudBand + my < y && y < p - my && w - kHudBand + mx < x && x < w - mx) {
        world.pendingCommand = world.nextQuickItemCommand;
        return true;
    }
    if (w - 2 * kHudBand < x && x < w - kHudBand && p + 8 < y && y < p + 56) {
        world.pendingCommand = world.useQuickItemCommand;
        return true;
    }
    if (world.currentMenu) {
        // A tap chooses the row it touches, as the window drew it (the handheld counted rows 11
        // pixels apart over rows drawn 10 apart); a row that holds no entry selects nothing.
        const std::int32_t entry = menuEntryAt(app.cursor, y);
        if (entry >= 1 && entry < menuEntryCount(world.currentMenu)) {
            app.cursor.cursorRow = entry;
            handleMenuKey(app, world.actionCommand);
        }
        world.pendingCommand = -1;
        return true;
    }
    return false;
}

// A monster on the tapped cell, if any.
bool monsterAt(const GameWorld& world, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t p) {
    if (!world.entities || !world.mapCells || !isEntityRow(world, world.playerRow)) return false;
    const std::int16_t* player = world.entities[world.playerRow];
    const std::int32_t tileX = (x - w / 2) / kTilePixels + player[col::X] / geometry::kUnitsPerTile;
    const std::int32_t tileY = (y - p / 2) / kTilePixels + player[col::Y] / geometry::kUnitsPerTile;
    if (tileX < 0 || tileX >= world.mapWidth || tileY < 0 || tileY >= world.mapHeight) return false;
    const std::int16_t occupant = world.mapCells[tileY][2 * tileX + 1];
    if (occupant == -1 || !isEntityRow(world, occupant)) return false;
    const std::int16_t kind = world.entities[occupant][col::Kind];
    return kind != -1 && kindCategory(world, kind) == category::Monster;
}

// The map cut into thirds around the hero's tile in the centre of the playfield.
std::int32_t mapDirection(const GameWorld& world, std::int32_t x, std::int32_t y, std::int32_t w,
                          std::int32_t p) {
    const std::int32_t cx = (w - kTilePixels) / 2, cy = (p - kTilePixels) / 2;
    const std::int32_t column = x < cx ? 0 : x > cx + kTilePixels ? 2 : 1;
    const std::int32_t row = y < cy ? 0 : y > cy + kTilePixels ? 2 : 1;
    // The straight directions are the arrow keys themselves, the diagonals the digit keys.
    const std::int32_t codes[3][3] = {
        {platform::VK_7, platform::VK_UP, platform::VK_9},
        {platform::VK_LEFT, world.actionCommand, platform::VK_RIGHT},
        {platform::VK_1, platform::VK_DOWN, platform::VK_3},
    };
    return codes[row][column];
}

} // namespace

void onKeyDown(GameApp& app, std::int32_t code) {
    if (!app.world || !app.worldInitialised) return;
    GameWorld& world = *app.world;
    code = translateKey(app, code);
    if (app.mapShown) {
        showLevelMap(app, false); // any key closes the map, and does nothing else
    } else if (app.onTitle) {
        titleKey(app, code);
    } else if (world.textBox) {
        scrollTextBox(app, code);
    } else if (world.currentMenu) {
        handleMenuKey(app, code);
    } else {
        levelKey(app, code);
    }
}

void scrollTextBox(GameApp& app, std::int32_t code) {
    GameWorld& world = *app.world;
    ListCursor& cursor = app.cursor;
    if (code == world.upCommand && cursor.textScroll > 0) --cursor.textScroll;
    if (code == world.downCommand && cursor.textHasMore == 1) ++cursor.textScroll;
    if (code == world.actionCommand || code == platform::VK_ESCAPE) {
        cursor.textScroll = 0;
        world.textBox = nullptr;
    }
}

void onStylus(GameApp& app, std::intptr_t point, std::uintptr_t buttons, std::uint32_t message) {
    if (!app.world || !app.worldInitialised) return;
    GameWorld& world = *app.world;

    // Client point to screen pixels.
    const platform::ClientRect client = platform::clientRect(app.window);
    const platform::Point origin = platform::clientToScreen(app.window, {client.left, client.top});
    platform::clientToScreen(app.window, {client.right, client.bottom});
    const auto raw = static_cast<std::uint32_t>(point);
    const std::int32_t x = static_cast<std::int16_t>(static_cast<std::int16_t>(raw & 0xFFFF) + origin.x);
    const std::int32_t y = static_cast<std::int16_t>(static_cast<std::int16_t>(raw >> 16) + origin.y);
    const bool down = (buttons & platform::MK_LBUTTON) != 0;
    const bool move = message == platform::WM_MOUSEMOVE;

    if (app.mapShown) { // a tap only closes the map
        if (message == platform::WM_LBUTTONDOWN) showLevelMap(app, false);
        return;
    }

    if (world.textBox && !move) { // any tap only closes the box
        world.textBox = nullptr;
        app.cursor.textScroll = 0;
        return;
    }

    if (move && !down) {
        // A mouse pointing with no button pressed (the handheld's stylus cannot): on the title it
        // highlights the hero under it, and leaves the highlight when it points at no one; it
        // means nothing anywhere else, so a key held meanwhile keeps its command.
        if (app.onTitle)
            if (const std::int32_t hero = titleHeroAt(app, x, y); hero != -1) app.heroClass = hero;
        return;
    }

    if (app.onTitle) {
        // A drag only moves the highlight; a tap on a hero starts with it.
        app.heroClass = titleHeroAt(app, x, y);
        if (!move && app.heroClass != -1) confirmHero(app);
        return;
    }

    if (down && app.levelLoaded == 1 && padTap(app, x, y, message)) return;

    if (message == platform::WM_LBUTTONDOWN && buttonTap(app, x, y)) return;

    if (!down || app.levelLoaded == 0) {
        world.pendingCommand = -1;
        return;
    }
    const std::int32_t w = app.screen.screenWidth, p = app.screen.playfieldHeight;
    world.pendingCommand =
        monsterAt(world, x, y, w, p) ? world.actionCommand : mapDirection(world, x, y, w, p);
}

void showLevelMap(GameApp& app, bool shown) {
    if (shown == (app.mapShown != 0)) return;
    const std::uint32_t now = platform::tickCount();
    if (shown) {
        app.mapOpenedAt = now;
        // The place is drawn afresh each time the map opens, then kept while it is shown.
        if (BackBuffer* buffer = BackBuffer::instance(); buffer && buffer->isOpen())
            app.mapPicture.reset(buffer->width(), buffer->height());
        else
            app.mapPicture.forget();
    } else {
        app.clockBase += now - app.mapOpenedAt; // the world clock goes on where it stopped
    }
    app.mapShown = shown ? 1 : 0;
}
