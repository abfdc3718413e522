/*
 * Builds a ready-to-draw game state in memory and gives tests the means to change it and read the
 * result back as pixels. The pictures are flat colours that name their own family and index, and
 * the font's glyphs carry their character code as pixels, so a drawn screen can be decoded without
 * reference images. The constructor binds a small level to the world, opens the shared back
 * buffer, places the hero and fills in the pictures. Tests then move actors or set stats, draw,
 * and check with the pixel and text readers. The back buffer is a single shared instance, so the
 * destructor destroys it.
 */
#include "support/app_fixture.h"

#include "model/entity.h"
#include "model/game_world.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace qmtest {

std::unique_ptr<Image> solidImage(std::int32_t width, std::int32_t height, Rgba colour) {
    auto image = std::make_unique<Image>();
    image->width = width;
    image->height = height;
    // new[] leaves the bytes uninitialised; the loop below writes all four bytes of each pixel.
    // Widening to size_t before multiplying keeps the product out of 32-bit arithmetic.
    image->pixels.reset(new std::uint8_t[std::size_t(width) * std::size_t(height) * 4]);
    for (std::size_t i = 0; i < std::size_t(width) * std::size_t(height); ++i)
        std::memcpy(image->pixels.get() + i * 4, colour.data(), 4);
    return image;
}

// Rows are stored one after another with four bytes a pixel, and nothing checks the range: x and y
// must lie inside the image.
void setPixel(Image& image, std::int32_t x, std::int32_t y, Rgba colour) {
    std::memcpy(image.pixels.get() + (std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 4,
                colour.data(), 4);
}

// Lays the frames side by side, one for each colour. With frameWidth 48 and six colours the image
// is 288 wide, and frame 2 covers x 96 to 143.
std::unique_ptr<Image> stripImage(std::int32_t frameWidth, std::int32_t height,
                                  const std::vector<Rgba>& colours) {
    auto image = solidImage(frameWidth * static_cast<std::int32_t>(colours.size()), height, kClear);
    for (std::size_t f = 0; f < colours.size(); ++f)
        for (std::int32_t y = 0; y < height; ++y)
            for (std::int32_t x = 0; x < frameWidth; ++x)
                setPixel(*image, static_cast<std::int32_t>(f) * frameWidth + x, y, colours[f]);
    return image;
}

// Each glyph's top row spells its character code in binary, lowest bit leftmost, for readText to
// decode. 'A' is 65, so its cell starts at (10, 40), and bits 0 and 6 ink cell columns 1 and 7.
std::unique_ptr<Image> codedFont() {
    auto font = solidImage(160, 160, kClear);
    for (int code = 33; code <= 126; ++code) {
        const std::int32_t cellX = (code % 16) * 10, cellY = (code / 16) * 10;
        // Cell column 0 is never drawn; glyph column j is cell column j + 1.
        for (std::int32_t j = 0; j < 8; ++j)
            if (code & (1 << j)) setPixel(*font, cellX + 1 + j, cellY, kWhite);
        // Glyph column 8 is inked for every character, which is how readText tells a glyph from a
        // blank.
        setPixel(*font, cellX + 9, cellY, kWhite);
        // The rows below are solid, so only the top row carries the code.
        for (std::int32_t y = 1; y < 10; ++y)
            for (std::int32_t x = 1; x < 10; ++x)
                setPixel(*font, cellX + x, cellY + y, kWhite);
    }
    return font;
}

// Decodes text drawn with codedFont. The given y must be the top pixel row of the line, and x the
// first glyph column of the first character; one row lower, every glyph has all eight bits inked
// and reads as 255.
std::u16string readText(BackBuffer& buffer, std::int32_t x, std::int32_t y, Rgba ink,
                        std::int32_t maxCharacters, std::int32_t pitch) {
    std::u16string text;
    if (y < 0 || y >= buffer.height()) return text;
    auto inked = [&](std::int32_t px) {
        return px >= 0 && px < buffer.width() && std::memcmp(buffer.pixelAt(px, y), ink.data(), 4) == 0;
    };
    for (std::int32_t i = 0; i < maxCharacters; ++i) {
        const std::int32_t px = x + pitch * i;
        // The marker column must fit on the buffer, so a character cut off before it ends the
        // text.
        if (px + 8 >= buffer.width()) break;
        if (!inked(px + 8)) {
            text += u' ';
            continue;
        }
        int code = 0;
        for (std::int32_t j = 0; j < 8; ++j)
            if (inked(px + j)) code |= 1 << j;
        text += static_cast<char16_t>(code);
    }
    // Blanks after the last glyph cannot be told from empty background, so they are dropped;
    // leading and inner ones stay.
    while (!text.empty() && text.back() == u' ')
        text.pop_back();
    return text;
}

// In this and the following colour functions the fixed channels mark the family and the varying
// ones the index: tile type 2 is {40, 82, 40, 255}. The cast to a byte wraps, so tile types stay
// distinct only up to 175.
Rgba tileColour(std::int32_t type) {
    return {40, static_cast<std::uint8_t>(80 + type), 40, 255};
}
Rgba sheetColour(std::int32_t row, std::int32_t frame) {
    return {static_cast<std::uint8_t>(100 + row), static_cast<std::uint8_t>(20 + frame), 160, 255};
}
Rgba overlayColour(std::int32_t index) {
    return {60, 60, static_cast<std::uint8_t>(100 + index), 255};
}
Rgba iconColour(std::int32_t index) {
    return {180, static_cast<std::uint8_t>(100 + index), 20, 255};
}
Rgba padColour(std::int32_t index) {
    return {20, static_cast<std::uint8_t>(140 + index), 140, 255};
}
Rgba menuButtonColour(std::int32_t index) {
    return {150, 150, static_cast<std::uint8_t>(50 + index), 255};
}
Rgba titleColour(std::int32_t index) {
    return {static_cast<std::uint8_t>(10 + index), 200, 10, 255};
}

LevelRecipe appLevelRecipe() {
    LevelRecipe want;
    want.tileTypes = 3;
    want.animations = 5;
    want.kinds = 4;
    want.entities = 12;
    want.mapWidth = 20;
    want.mapHeight = 16;
    return want;
}

// The level's tables are completed before bindLevel runs, and the hero is placed after it, because
// the entity rows are reached through the bound world.
AppFixture::AppFixture(const LevelRecipe& want) {
    app.levelList.allocate(std::vector<std::int32_t>(6, 35)); // the title's list: a title and five places
    app.levelList.entries[0][0] = u'a';
    app.levelList.entries[0][1] = 0;
    GameWorld& w = *app.world;
    initWorld(w, testModule());
    configureWorld(w, {.seed = 1234});
    app.screen.screenWidth = 240;
    app.screen.playfieldHeight = 272;
    // With 48-pixel tiles, 240 / 48 gives 5 columns; 272 / 48 is over 5, so a sixth, partly
    // visible row is needed.
    app.screen.screenColumns = 5;
    app.screen.screenRows = 6;

    app.level = makeLevel(want);
    LevelData& lv = *app.level;
    lv.overlaySheetRow = kOverlaySheet;
    lv.frameSheetRow = kFrameSheet;
    for (std::int32_t t = 0; t < lv.tileTypeCount; ++t)
        lv.tileTypes[t][1] = 1; // one picture each
    // The last two shapes multiply out to 4 x 4 x 1 = 16 and 6 x 1 x 1 = 6, the frame counts of
    // the overlay and frame strips built below.
    const std::int16_t sheetShape[5][3] = {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {4, 4, 1}, {6, 1, 1}};
    for (std::int32_t d = 0; d < lv.animationCount && d < 5; ++d)
        for (std::int32_t c = 0; c < 3; ++c)
            lv.animations[d][c + 1] = sheetShape[d][c];
    const std::int16_t kindRows[4][5] = {{category::Hero, 1, kHeroSheet, kHeroSheet, kHeroSheet},
                                         {category::Monster, 2, kMonsterSheet, kMonsterSheet, kMonsterSheet},
                                         {category::Villager, 2, kItemSheet, kItemSheet, kItemSheet},
                                         {category::Consumable, 3, kItemSheet, kItemSheet, kItemSheet}};
    for (std::int32_t k = 0; k < lv.kindCount && k < 4; ++k)
        for (std::int32_t c = 0; c < 5; ++c)
            lv.kinds[k][c] = kindRows[k][c];

    std::string error;
    // ADD_FAILURE records the failure and carries on, hence the test of w.entities before the hero
    // is placed.
    if (!bindLevel(w, lv, &error)) ADD_FAILURE() << "the fixture level does not bind: " << error;
    w.textBox = nullptr; // the introduction is dismissed

    BackBuffer* buffer = BackBuffer::instance();
    if (!buffer || !buffer->open(1)) ADD_FAILURE() << "the back buffer does not open";

    if (w.entities) {
        placeActor(w.playerRow, kHeroKind, 2520, 2400);
        setStat(w.playerRow, col::Hp, 60);
        setStat(w.playerRow, col::Mp, 40);
        hero()[col::Level] = 1;
        hero()[col::Weapon] = -1;
        hero()[col::Target] = -1;
        hero()[col::QuickItem] = -1;
    }

    app.pictures.fontImage = codedFont();
    app.pictures.logoImage = solidImage(160, 28, kLogoColour);
    for (std::int32_t i = 0; i < 5; ++i)
        app.pictures.titleImages.push_back(solidImage(240, 320, titleColour(i)));
    app.pictures.tileImages.resize(static_cast<std::size_t>(lv.tileTypeCount));
    for (std::int32_t t = 0; t < lv.tileTypeCount; ++t)
        app.pictures.tileImages[t].push_back(solidImage(48, 48, tileColour(t)));
    // Sized by the level's animation count, so a recipe with fewer animations skips the sheets it
    // has no slot for.
    app.pictures.sheetImages.resize(static_cast<std::size_t>(lv.animationCount));
    for (std::int32_t d = 0; d < lv.animationCount && d < 3; ++d)
        app.pictures.sheetImages[d] = stripImage(kActorWidth, kActorHeight, {sheetColour(d, 0)});
    if (lv.animationCount > kOverlaySheet)
        app.pictures.sheetImages[kOverlaySheet] =
            stripImage(24, 24, std::vector<Rgba>(16, sheetColour(kOverlaySheet, 0)));
    if (lv.animationCount > kFrameSheet) {
        std::vector<Rgba> pieces;
        for (std::int32_t f = 0; f < 6; ++f)
            pieces.push_back(sheetColour(kFrameSheet, f));
        auto sheet = stripImage(48, 48, pieces);
        // Edges are 2-pixel lines (vertical at the piece's left, horizontal at its top); the gauge
        // frame keeps only its top two rows, its window lets the gauge show.
        for (std::int32_t y = 0; y < 48; ++y)
            for (std::int32_t x = 0; x < 48; ++x) {
                // Piece 2 keeps columns 0 and 1, pieces 3 and 5 keep rows 0 and 1; the other
                // pieces stay solid.
                if (x >= 2) setPixel(*sheet, 2 * 48 + x, y, kClear);
                if (y >= 2) setPixel(*sheet, 3 * 48 + x, y, kClear);
                if (y >= 2) setPixel(*sheet, 5 * 48 + x, y, kClear);
            }
        app.pictures.sheetImages[kFrameSheet] = std::move(sheet);
    }
    for (std::int32_t m = 0; m < 16; ++m)
        app.pictures.overlayImages.push_back(solidImage(48, 48, overlayColour(m)));
    for (std::int32_t i = 0; i < 10; ++i)
        app.pictures.statusIcons.push_back(solidImage(18, 18, iconColour(i)));
    for (std::int32_t i = 0; i < 18; ++i)
        app.pictures.padImages.push_back(solidImage(16, 16, padColour(i)));
    for (std::int32_t i = 0; i < 2; ++i)
        app.pictures.menuButtonImages.push_back(solidImage(18, 18, menuButtonColour(i)));
    app.pictures.bagButtonImage = solidImage(13, 18, kBagColour);

    // Sets the state of a running level directly, without going through the title or loading.
    app.onTitle = 0;
    app.levelLoaded = 1;
    app.loadProgress = 0;
    app.clockBase = 0;
    backend.now = 100; // world clock 1
}

AppFixture::~AppFixture() {
    // The display belongs to the backend, which goes after this body.
    BackBuffer::destroyInstance();
}

FrameState AppFixture::frame() {
    return gatherFrame(app);
}

FrameSheet AppFixture::sheet() {
    return frameSheet(frame());
}

std::int16_t* AppFixture::row(std::int32_t r) {
    return app.world->entities[r];
}
std::int16_t* AppFixture::hero() {
    return row(app.world->playerRow);
}

// A cell is 240 units wide and holds two values, the second being its occupant's row. The hero at
// (2520, 2400) falls in cell (10, 10), so mapCells[10][21] receives his row. The cell an actor
// stood in before is not cleared here.
std::int16_t* AppFixture::placeActor(std::int32_t r, std::int16_t kind, std::int16_t x, std::int16_t y) {
    std::int16_t* e = row(r);
    e[col::Kind] = kind;
    e[col::X] = x;
    e[col::Y] = y;
    e[col::Action] = action::Idle;
    e[col::Frame] = 0;
    e[col::Facing] = 0;
    GameWorld& w = world();
    const std::int32_t cx = x / 240, cy = y / 240;
    if (w.mapCells && cx >= 0 && cy >= 0 && cx < w.mapWidth && cy < w.mapHeight)
        w.mapCells[cy][2 * cx + 1] = static_cast<std::int16_t>(r);
    return e;
}

void AppFixture::moveHero(std::int16_t x, std::int16_t y) {
    GameWorld& w = world();
    std::int16_t* h = hero();
    const std::int32_t cx = h[col::X] / 240, cy = h[col::Y] / 240;
    // The old cell is emptied only if it still names the hero, so an actor placed there since
    // keeps its place.
    if (cx >= 0 && cy >= 0 && cx < w.mapWidth && cy < w.mapHeight &&
        w.mapCells[cy][2 * cx + 1] == w.playerRow)
        w.mapCells[cy][2 * cx + 1] = -1;
    placeActor(w.playerRow, h[col::Kind], x, y);
}

void AppFixture::setStat(std::int32_t r, std::int32_t column, std::int32_t base, std::int32_t modifier) {
    // Zeroing the column first discards the earlier base and modifier, so repeated calls do not
    // add up.
    row(r)[column] = 0;
    setStatBase(world(), static_cast<std::int16_t>(r), static_cast<std::int16_t>(column), base);
    addStatModifier(world(), static_cast<std::int16_t>(r), static_cast<std::int16_t>(column), modifier);
}

void AppFixture::addOverlayLayer() {
    LevelData& lv = level();
    lv.hasOverlay = 1;
    // Map rows hold two values a cell but the overlay one, hence the halving: 40 values make 20
    // overlay cells.
    lv.overlayCells.resize(lv.mapRows, lv.mapValuesPerRow / 2);
}

// Takes ownership and frees the sheet it replaces; d must be below the level's animation count.
void AppFixture::setSheet(std::int32_t d, std::unique_ptr<Image> sheet) {
    app.pictures.sheetImages[static_cast<std::size_t>(d)] = std::move(sheet);
}

Rgba AppFixture::pixel(std::int32_t x, std::int32_t y) {
    const std::uint8_t* p = buffer().pixelAt(x, y);
    return {p[0], p[1], p[2], p[3]};
}

void AppFixture::fill(Rgba colour) {
    buffer().clear(colour[0], colour[1], colour[2], colour[3]);
}

// Stops at the first pixel that differs; an empty rectangle gives true, whereas any gives false
// for one.
bool AppFixture::all(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, Rgba colour) {
    for (std::int32_t j = y; j < y + height; ++j)
        for (std::int32_t i = x; i < x + width; ++i)
            if (pixel(i, j) != colour) return false;
    return true;
}

bool AppFixture::any(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, Rgba colour) {
    for (std::int32_t j = y; j < y + height; ++j)
        for (std::int32_t i = x; i < x + width; ++i)
            if (pixel(i, j) == colour) return true;
    return false;
}

} // namespace qmtest
