#include "render/windows.h"

#include "shell/game_app.h"
#include "gfx/blit.h"
#include "render/app_text.h"
#include "render/render_util.h"
#include "render/sprites.h"
#include "model/entity.h"
#include "model/game_world.h"
#include "rules/item_lists.h"
#include "model/menu.h"
#include "rules/stats_lists.h"
#include "model/text.h"

using render_detail::entityRow;
using render_detail::openBuffer;

namespace {

constexpr std::int32_t kTitleHeight = 48;
constexpr std::int32_t kRowPitch = 10;      // menu rows and text lines
constexpr std::int32_t kMaxListRows = 12;   // entries a menu shows at most
constexpr std::int32_t kWordCapacity = 512; // characters of one text box word, terminator included

// Frame sheet pieces.
constexpr std::int32_t kUpArrow = 0;
constexpr std::int32_t kDownArrow = 1;
constexpr std::int32_t kVerticalEdge = 2;
constexpr std::int32_t kHorizontalEdge = 3;
constexpr std::int32_t kBackground = 4;

std::int32_t frameSheetRow(const GameApp& app) {
    return app.level ? app.level->frameSheetRow : -1;
}

void drawPiece(GameApp& app, std::int32_t piece, std::int32_t x, std::int32_t y) {
    drawSheetFrame(app, frameSheet(app), frameSheetRow(app), piece, x, y);
}

// The title area both windows share: framed pieces when a level is loaded, and the logo.
void drawTitleArea(GameApp& app, bool withLogo) {
    drawWindowFrame(app, 0, 0, app.screenWidth, kTitleHeight, true);
    BackBuffer* buffer = openBuffer();
    if (withLogo && buffer && app.logoImage)
        blitOpaque(*buffer, app.logoImage.get(), nullptr, (app.screenWidth - app.logoImage->width) / 2, 10);
}

// The panel's texts come from the list builders of the inventory and the stats, which fill
// infoLines and name the portrait's row, every frame so that the panel follows the cursor. Until
// those builders are in the game the panel stays hidden.
void refreshInfoPanel(GameApp& app) {
    GameWorld& world = *app.world;
    world.infoPortraitRow = -1;
    if (world.currentMenu == &world.inventoryList) {
        selectInventoryRow(world, app.cursorRow);
    } else if (world.currentMenu == &world.statsList) {
        buildStatsInfo(world);
    }
}

// State of the text box layout.
struct Layout {
    std::int32_t scroll;   // lines scrolled away
    std::int32_t x = 4;    // pen
    std::int32_t y = 52;   // line, before scrolling
    std::int32_t line = 0; // line number
    std::int32_t right;    // a word must end left of this
    std::int32_t bottom;   // a line must end above this
};

// Starts a new line; false when it would not fit on the screen.
bool newLine(Layout& layout) {
    ++layout.line;
    layout.y += kRowPitch;
    layout.x = 4;
    return layout.y - kRowPitch * layout.scroll + kRowPitch < layout.bottom;
}

// Places one word; false when the layout must stop.
bool placeWord(GameApp& app, Layout& layout, const char16_t* word, std::int32_t length, bool lineFeed) {
    const std::int32_t width = kRowPitch * length;
    if (layout.x + width < layout.right) {
        if (layout.line >= layout.scroll)
            drawText(app, word, layout.x, layout.y - kRowPitch * layout.scroll, 12, 10, 255, 255, 255);
        layout.x += width + kRowPitch;
    } else {
        if (!newLine(layout)) return false;
        if (layout.line >= layout.scroll)
            drawText(app, word, 4, layout.y - kRowPitch * layout.scroll, 12, 10, 255, 255, 255);
        layout.x = 4 + width + kRowPitch;
    }
    return !lineFeed || newLine(layout);
}

// Lays out the text; true when it stopped with text left below the box.
bool layOutText(GameApp& app, const char16_t* text) {
    Layout layout;
    layout.scroll = app.textScroll;
    layout.right = app.screenWidth - 4;
    layout.bottom = app.playfieldHeight + 4;

    char16_t word[kWordCapacity];
    std::int32_t length = 0;
    for (const char16_t* c = text;; ++c) {
        const char16_t ch = *c;
        if (ch == 0 || ch == u' ' || ch == u'\n') {
            word[length] = 0;
            if (!placeWord(app, layout, word, length, ch == u'\n')) return true;
            if (ch == 0) return false;
            length = 0;
        } else if (length < kWordCapacity - 1) {
            word[length++] = ch; // a longer word is cut
        }
    }
}

} // namespace

void drawWindowFrame(GameApp& app, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                     bool fill) {
    if (!app.levelLoaded || !frameSheet(app)) return;
    if (fill)
        for (std::int32_t j = 0; y + 48 * j < y + height; ++j)
            for (std::int32_t i = 0; x + 48 * i < x + width; ++i)
                drawPiece(app, kBackground, x + 48 * i, y + 48 * j);
    for (std::int32_t j = 0; y + 48 * j < y + height; ++j) {
        drawPiece(app, kVerticalEdge, x, y + 48 * j);
        drawPiece(app, kVerticalEdge, x + width - 2, y + 48 * j);
    }
    for (std::int32_t i = 0; x + 48 * i < x + width; ++i) {
        drawPiece(app, kHorizontalEdge, x + 48 * i, y);
        drawPiece(app, kHorizontalEdge, x + 48 * i, y + height - 2);
    }
}

void drawMenuWindow(GameApp& app) {
    BackBuffer* buffer = openBuffer();
    if (!buffer || !app.world) return;
    GameWorld& world = *app.world;
    Menu* menu = world.currentMenu;
    if (!menu || world.textBox) return;

    refreshInfoPanel(app);
    app.listTop = kTitleHeight;

    const std::int32_t w = app.screenWidth, ph = app.playfieldHeight;
    const bool haveSheet = frameSheet(app) != nullptr;
    if (!haveSheet || menu == &world.mainMenu) buffer->fillRect(0, 0, w, ph + 48, 0, 0, 0);
    drawTitleArea(app, world.infoPortraitRow == -1);
    buffer->fillRect(0, kTitleHeight, w, ph - kTitleHeight, 0, 0, 0);

    if (world.menuReset) {
        app.firstVisibleRow = 1;
        world.menuChoice = 0;
        app.visibleRows = 0;
        world.menuReset = 0;
        app.cursorRow = 1;
    }
    const std::int32_t n = menuEntryCount(menu);

    // The arrows follow the list as the previous frame showed it.
    if (haveSheet) {
        if (app.visibleRows + app.firstVisibleRow < n) drawPiece(app, kDownArrow, w - 12, ph - 14);
        if (app.firstVisibleRow > 1) drawPiece(app, kUpArrow, w - 12, 54);
    }

    std::int32_t rows = (ph - kTitleHeight) / kRowPitch;
    if (n - 1 < rows) rows = n - 1;
    if (rows > kMaxListRows) rows = kMaxListRows;
    app.visibleRows = rows;

    const Menu* values = world.currentMenuValues;
    for (std::int32_t i = app.firstVisibleRow; i < app.firstVisibleRow + app.visibleRows && i < n; ++i) {
        if (i < 1) continue; // the title is never a row
        const char16_t* entry = menuText(*menu, i);
        const bool selected = i == app.cursorRow;
        const std::uint8_t r = selected ? 0 : 255, g = selected ? 15 : 255, b = 255;
        const std::int32_t y = (i - app.firstVisibleRow + 5) * kRowPitch;
        const std::int32_t x = values ? 2 : (w - textLength(entry) * 10) / 2;
        drawText(app, entry, x, y, 12, 10, r, g, b);
        if (values)
            if (const char16_t* value = menuText(*values, i))
                drawText(app, value, w / 2 + 24, y, 12, 10, r, g, b);
    }

    drawInfoPanel(app);
}

void drawInfoPanel(GameApp& app) {
    if (!app.world || app.world->infoPortraitRow == -1) return;
    GameWorld& world = *app.world;
    const std::int32_t w = app.screenWidth;
    drawText(app, menuText(world.infoLines, 0), 4, 4, 12, 13, 255, 255, 255);
    drawText(app, menuText(world.infoLines, 1), 4, 17, 12, 13, 255, 255, 255);
    const char16_t* third = menuText(world.infoLines, 2);
    if (third && third[0]) drawText(app, third, 4, 30, 12, 13, 255, 255, 255);
    drawActor(app, world.infoPortraitRow, w - 24, 24, false);

    if (world.currentMenu != &world.inventoryList) return;
    const std::int16_t* item = entityRow(world, world.selectedItemRow);
    if (!item) return;
    // The level the item needs, then the first letter of the class it is for ("*": any class).
    char16_t tag[8];
    formatSmallNumber(item[col::RequiredLevel], tag);
    char16_t mark[2] = {u'*', 0};
    if (item[col::RequiredClass] >= 0) {
        const char16_t* name = kindName(world, item[col::RequiredClass]);
        mark[0] = name ? name[0] : 0;
    }
    textAppend(tag, mark);
    drawText(app, tag, w - 48, 24, 12, 10, 255, 255, 255);
}

void drawTextBox(GameApp& app) {
    BackBuffer* buffer = openBuffer();
    if (!buffer || !app.world || !app.world->textBox) return;
    const std::int32_t w = app.screenWidth, ph = app.playfieldHeight;

    drawTitleArea(app, true);
    buffer->fillRect(0, kTitleHeight, w, ph - kTitleHeight, 0, 0, 0);

    // The down arrow shows what the previous frame's layout found.
    if (frameSheet(app)) {
        if (app.textHasMore) drawPiece(app, kDownArrow, w - 12, ph - 12);
        if (app.textScroll > 0) drawPiece(app, kUpArrow, w - 12, 56);
    }

    app.textHasMore = 0;
    if (layOutText(app, app.world->textBox)) app.textHasMore = 1;
}
