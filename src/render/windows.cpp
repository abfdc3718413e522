#include "render/windows.h"

#include "gfx/blit.h"
#include "model/entity.h"
#include "model/game_world.h"
#include "model/menu.h"
#include "model/text.h"
#include "render/pictures.h"
#include "render/render_util.h"
#include "render/screen_text.h"
#include "render/sprites.h"
#include "render/text_places.h"
#include "rules/item_lists.h"
#include "rules/stats_lists.h"

using render_detail::entityRow;
using render_detail::openBuffer;

namespace {

constexpr std::int32_t kTitleHeight = 48;
constexpr std::int32_t kRowPitch = 10;      // menu rows and text lines
constexpr std::int32_t kFirstRowGap = 2;    // the first row stands this far below listTop
constexpr std::int32_t kMaxListRows = 12;   // entries a menu shows at most
constexpr std::int32_t kWordCapacity = 512; // characters of one text box word, terminator included

// Frame sheet pieces.
constexpr std::int32_t kUpArrow = 0;
constexpr std::int32_t kDownArrow = 1;
constexpr std::int32_t kVerticalEdge = 2;
constexpr std::int32_t kHorizontalEdge = 3;
constexpr std::int32_t kBackground = 4;

// The title area both windows share: framed pieces when a level is loaded, and the logo.
void drawTitleArea(const Scene& scene, const FrameSheet& sheet, bool withLogo) {
    const std::int32_t w = scene.screen.screenWidth;
    drawWindowFrame(sheet, 0, 0, w, kTitleHeight, true);
    BackBuffer* buffer = openBuffer();
    const Image* logo = scene.pictures->logoImage.get();
    if (withLogo && buffer && logo) blitOpaque(*buffer, logo, nullptr, (w - logo->width) / 2, 10);
}

// The list builders of the inventory and the stats fill infoLines and name the portrait's row,
// every frame, so that the panel follows the cursor.
void refreshInfoPanel(GameWorld& world, std::int32_t cursorRow) {
    world.infoPortraitRow = -1;
    if (world.currentMenu == &world.inventoryList) {
        selectInventoryRow(world, cursorRow);
    } else if (world.currentMenu == &world.statsList) {
        buildStatsInfo(world);
    }
}

// State of the text box layout.
struct Layout {
    const Image* font;     // the words are written in it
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
bool placeWord(Layout& layout, const char16_t* word, std::int32_t length, bool lineFeed) {
    const std::int32_t width = kRowPitch * length;
    if (layout.x + width < layout.right) {
        if (layout.line >= layout.scroll)
            drawText(layout.font, word, layout.x, layout.y - kRowPitch * layout.scroll, 12, 10, 255, 255,
                     255);
        layout.x += width + kRowPitch;
    } else {
        if (!newLine(layout)) return false;
        if (layout.line >= layout.scroll)
            drawText(layout.font, word, 4, layout.y - kRowPitch * layout.scroll, 12, 10, 255, 255, 255);
        layout.x = 4 + width + kRowPitch;
    }
    return !lineFeed || newLine(layout);
}

// Lays out the text; true when it stopped with text left below the box.
bool layOutText(const Scene& scene, std::int32_t textScroll, const char16_t* text) {
    Layout layout;
    layout.font = scene.pictures->fontImage.get();
    layout.scroll = textScroll;
    layout.right = scene.screen.screenWidth - 4;
    layout.bottom = scene.screen.playfieldHeight + 4;

    char16_t word[kWordCapacity];
    std::int32_t length = 0;
    for (const char16_t* c = text;; ++c) {
        const char16_t ch = *c;
        if (ch == 0 || ch == u' ' || ch == u'\n') {
            word[length] = 0;
            if (!placeWord(layout, word, length, ch == u'\n')) return true;
            if (ch == 0) return false;
            length = 0;
        } else if (length < kWordCapacity - 1) {
            word[length++] = ch; // a longer word is cut
        }
    }
}

} // namespace

void drawWindowFrame(const FrameSheet& sheet, std::int32_t x, std::int32_t y, std::int32_t width,
                     std::int32_t height, bool fill) {
    if (!sheet.image) return;
    if (fill)
        for (std::int32_t j = 0; y + 48 * j < y + height; ++j)
            for (std::int32_t i = 0; x + 48 * i < x + width; ++i)
                drawFramePiece(sheet, kBackground, x + 48 * i, y + 48 * j);
    for (std::int32_t j = 0; y + 48 * j < y + height; ++j) {
        drawFramePiece(sheet, kVerticalEdge, x, y + 48 * j);
        drawFramePiece(sheet, kVerticalEdge, x + width - 2, y + 48 * j);
    }
    for (std::int32_t i = 0; x + 48 * i < x + width; ++i) {
        drawFramePiece(sheet, kHorizontalEdge, x + 48 * i, y);
        drawFramePiece(sheet, kHorizontalEdge, x + 48 * i, y + height - 2);
    }
}

void drawMenuWindow(GameWorld& world, const Scene& scene, const FrameSheet& sheet, ListCursor& cursor) {
    BackBuffer* buffer = openBuffer();
    if (!buffer) return;
    Menu* menu = world.currentMenu;
    if (!menu || world.textBox) return;

    refreshInfoPanel(world, cursor.cursorRow);
    cursor.listTop = kTitleHeight;

    const std::int32_t w = scene.screen.screenWidth, ph = scene.screen.playfieldHeight;
    const bool haveSheet = sheet.image != nullptr;
    if (!haveSheet || menu == &world.mainMenu) buffer->fillRect(0, 0, w, ph + 48, 0, 0, 0);
    drawTitleArea(scene, sheet, world.infoPortraitRow == -1);
    buffer->fillRect(0, kTitleHeight, w, ph - kTitleHeight, 0, 0, 0);

    if (world.menuReset) {
        cursor.firstVisibleRow = 1;
        world.menuChoice = 0;
        cursor.visibleRows = 0;
        world.menuReset = 0;
        cursor.cursorRow = 1;
    }
    const std::int32_t n = menuEntryCount(menu);

    // The arrows follow the list as the previous frame showed it.
    if (haveSheet) {
        if (cursor.visibleRows + cursor.firstVisibleRow < n)
            drawFramePiece(sheet, kDownArrow, w - 12, ph - 14);
        if (cursor.firstVisibleRow > 1) drawFramePiece(sheet, kUpArrow, w - 12, 54);
    }

    std::int32_t rows = (ph - kTitleHeight) / kRowPitch;
    if (n - 1 < rows) rows = n - 1;
    if (rows > kMaxListRows) rows = kMaxListRows;
    cursor.visibleRows = rows;

    const Image* font = scene.pictures->fontImage.get();
    const Menu* values = world.currentMenuValues;
    const std::int32_t first = cursor.firstVisibleRow;
    for (std::int32_t i = first; i < first + cursor.visibleRows && i < n; ++i) {
        if (i < 1) continue; // the title is never a row
        const char16_t* entry = menuText(*menu, i);
        const bool selected = i == cursor.cursorRow;
        const std::uint8_t r = selected ? 0 : 255, g = selected ? 15 : 255, b = 255;
        const std::int32_t y = cursor.listTop + kFirstRowGap + (i - first) * kRowPitch;
        const std::int32_t x = menuEntryX(w, entry, values != nullptr);
        drawText(font, entry, x, y, 12, 10, r, g, b);
        if (values)
            if (const char16_t* value = menuText(*values, i))
                drawText(font, value, valueColumnX(w), y, 12, 10, r, g, b);
    }

    drawInfoPanel(scene);
}

std::int32_t menuEntryAt(const ListCursor& cursor, std::int32_t y) {
    if (cursor.listTop < 0) return -1;
    const std::int32_t below = y - (cursor.listTop + kFirstRowGap);
    if (below < 0) return -1;
    const std::int32_t row = below / kRowPitch;
    return row < cursor.visibleRows ? cursor.firstVisibleRow + row : -1;
}

void drawInfoPanel(const Scene& scene) {
    if (!scene.world || scene.world->infoPortraitRow == -1) return;
    const GameWorld& world = *scene.world;
    const Image* font = scene.pictures->fontImage.get();
    const std::int32_t w = scene.screen.screenWidth;
    drawText(font, menuText(world.infoLines, 0), kInfoLineX, 4, 12, 13, 255, 255, 255);
    drawText(font, menuText(world.infoLines, 1), kInfoLineX, 17, 12, 13, 255, 255, 255);
    const char16_t* third = menuText(world.infoLines, 2);
    if (third && third[0]) drawText(font, third, kInfoLineX, 30, 12, 13, 255, 255, 255);
    drawActor(scene, world.infoPortraitRow, infoPortraitX(w), 24, false);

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
    drawText(font, tag, w - 48, 24, 12, 10, 255, 255, 255);
}

void drawTextBox(const Scene& scene, const FrameSheet& sheet, ListCursor& cursor) {
    BackBuffer* buffer = openBuffer();
    if (!buffer || !scene.world || !scene.world->textBox) return;
    const std::int32_t w = scene.screen.screenWidth, ph = scene.screen.playfieldHeight;

    drawTitleArea(scene, sheet, true);
    buffer->fillRect(0, kTitleHeight, w, ph - kTitleHeight, 0, 0, 0);

    // The down arrow shows what the previous frame's layout found.
    if (sheet.image) {
        if (cursor.textHasMore) drawFramePiece(sheet, kDownArrow, w - 12, ph - 12);
        if (cursor.textScroll > 0) drawFramePiece(sheet, kUpArrow, w - 12, 56);
    }

    cursor.textHasMore = 0;
    if (layOutText(scene, cursor.textScroll, scene.world->textBox)) cursor.textHasMore = 1;
}
