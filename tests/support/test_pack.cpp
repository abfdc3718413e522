/*
 * Builds a resource pack from drawn pictures and generated levels laid over a base pack, so that
 * tests run on known data. buildTestPack drives it: pictures are painted on a Canvas and encoded,
 * fixtureLevel makes the level for a hero class and level number, and the encoded bytes are
 * gathered in one list for writePack. Fixture entries go in before those of the base pack, because
 * an entry already listed wins. The levels refer to pictures by number, so those numbers must stay
 * in step with the ones the pictures are added under.
 */
#include "support/test_pack.h"

#include "gfx/picture_encode.h"
#include "model/entity.h"
#include "platform/resource_pack.h"

#include <array>
#include <cstdlib>

namespace qmtest {

namespace {

using Rgb = std::array<std::uint8_t, 3>;
// Background of the figures and window pieces. It is painted as an ordinary opaque pixel, so only
// its colour, not its alpha, tells it from the drawing.
constexpr Rgb kKey = {255, 0, 255};

// All drawing goes through set, which drops coordinates outside the picture, so a shape may
// overhang an edge. The constructor fills the whole area first, which leaves every pixel with
// alpha 255.
struct Canvas {
    RgbaPicture picture;
    Canvas(std::int32_t w, std::int32_t h, Rgb fill) {
        picture.width = w;
        picture.height = h;
        picture.pixels.resize(static_cast<std::size_t>(w) * h * 4);
        rect(0, 0, w, h, fill);
    }
    void set(std::int32_t x, std::int32_t y, Rgb c) {
        if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) return;
        auto* p = &picture.pixels[(static_cast<std::size_t>(y) * picture.width + x) * 4];
        p[0] = c[0], p[1] = c[1], p[2] = c[2], p[3] = 255;
    }
    void rect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, Rgb c) {
        for (std::int32_t j = y; j < y + h; ++j)
            for (std::int32_t i = x; i < x + w; ++i)
                set(i, j, c);
    }
    // Compares squared distances, so no square root is needed. Both ends of the range count:
    // radius 2 gives a shape 5 pixels wide made of 13 pixels.
    void disc(std::int32_t cx, std::int32_t cy, std::int32_t r, Rgb c) {
        for (std::int32_t j = cy - r; j <= cy + r; ++j)
            for (std::int32_t i = cx - r; i <= cx + r; ++i)
                if ((i - cx) * (i - cx) + (j - cy) * (j - cy) <= r * r) set(i, j, c);
    }
    std::vector<std::uint8_t> encode() const { return encodePicture(picture); }
};

std::vector<std::uint8_t> tilePicture(Rgb base, Rgb speck) {
    Canvas c(24, 24, base);
    // The first speck of each row is shifted so that the specks don't line up in columns: rows 1,
    // 6, 11, 16 and 21 start at x = 3, 4, 5, 6 and 0.
    for (std::int32_t y = 1; y < 24; y += 5)
        for (std::int32_t x = (y * 3) % 7; x < 24; x += 7)
            c.set(x, y, speck);
    return c.encode();
}

std::vector<std::uint8_t> heroSheet() {
    Canvas c(24, 24, kKey);
    c.disc(12, 6, 4, {240, 200, 160});   // head
    c.rect(7, 11, 10, 8, {40, 90, 220}); // tunic
    c.rect(8, 19, 3, 5, {90, 60, 30});   // legs
    c.rect(13, 19, 3, 5, {90, 60, 30});
    return c.encode();
}

std::vector<std::uint8_t> monsterSheet() {
    Canvas c(24, 24, kKey);
    c.disc(12, 14, 9, {200, 30, 30});
    c.rect(8, 10, 3, 3, {255, 255, 255});
    c.rect(14, 10, 3, 3, {255, 255, 255});
    return c.encode();
}

std::vector<std::uint8_t> potionSheet() {
    Canvas c(24, 24, kKey);
    c.rect(10, 4, 4, 5, {200, 200, 200});
    c.disc(12, 15, 7, {160, 40, 200});
    return c.encode();
}

std::vector<std::uint8_t> overlaySheet() {
    return Canvas(24, 24, {128, 128, 128}).encode();
}

// The window pieces, 24 x 24 each (48 x 48 once doubled): up arrow, down arrow, vertical edge,
// horizontal edge, background, gauge frame.
std::vector<std::uint8_t> frameSheet() {
    const Rgb gold = {230, 190, 40};
    Canvas c(6 * 24, 24, kKey);
    for (std::int32_t i = 0; i < 6; ++i) {
        const std::int32_t x0 = i * 24;
        switch (i) {
        case 0: // up arrow
            // Each row starts one pixel further left and is two wider: row 0 is 1 pixel at x0 + 5,
            // row 4 is 9 pixels from x0 + 1. The down arrow runs through the same rows in reverse.
            for (std::int32_t j = 0; j < 5; ++j)
                c.rect(x0 + 5 - j, j, 1 + 2 * j, 1, gold);
            break;
        case 1: // down arrow
            for (std::int32_t j = 0; j < 5; ++j)
                c.rect(x0 + 1 + j, j, 9 - 2 * j, 1, gold);
            break;
        case 2:
            c.rect(x0, 0, 1, 24, gold);
            break; // its left column is the edge
        case 3:
            c.rect(x0, 0, 24, 1, gold);
            break; // its top row is the edge
        case 4:
            c.rect(x0, 0, 24, 24, {30, 40, 90});
            for (std::int32_t y = 0; y < 24; y += 4)
                c.rect(x0, y, 24, 1, {45, 60, 120});
            break;
        case 5:
            c.rect(x0, 0, 24, 24, {80, 70, 60});
            // Painting the background colour over the solid piece opens a round hole in it.
            c.disc(x0 + 12, 12, 8, kKey);
            break;
        }
    }
    return c.encode();
}

std::vector<std::uint8_t> overlayPicture(int m) {
    Canvas c(24, 24, kKey);
    const Rgb colours[] = {{250, 230, 60}, {250, 120, 180}, {120, 220, 255}, {255, 255, 255}};
    // The three discs stand at x = 5, 12 and 19, and m rotates their heights: 6, 12, 18 for m = 0
    // but 12, 18, 6 for m = 1. Heights repeat at m = 3, where only the colour differs from m = 0.
    for (std::int32_t k = 0; k < 3; ++k)
        c.disc(5 + 7 * k, 6 + 6 * ((k + m) % 3), 2, colours[m % 4]);
    return c.encode();
}

// Columns that aren't listed keep their value, so a later call can override part of a row set
// earlier.
void setRow(Table& table, std::int32_t row, std::initializer_list<std::pair<int, std::int16_t>> values) {
    for (auto [column, value] : values)
        table[row][column] = value;
}

} // namespace

const char* heroClassName(int heroClass) {
    static const char* names[] = {"Warrior", "Rogue", "Huntress", "Enchantress"};
    return heroClass >= 0 && heroClass < 4 ? names[heroClass] : "";
}

const char* fixtureLevelName(int level) {
    static const char* names[] = {"village", "forest", "mountain", "camp", "arena"};
    return level >= 1 && level <= 5 ? names[level - 1] : "";
}

std::string fixtureIntro(int heroClass, int level) {
    return std::string("Test level ") + std::to_string(level) + ", the " + fixtureLevelName(level) +
           ", for the " + heroClassName(heroClass) + ". Walk about and read this box.";
}

// Levels 1 to 5 are 6 to 10 cells wide. fixtureLevel puts the monster in cell column 4, so a width
// below 5 would not hold it.
int fixtureMapWidth(int level) {
    return 5 + level;
}
int fixtureOverlayCount(int level) {
    return level == 5 ? 1 : 4;
}

// The tables refer to each other by row number, so moving a row, a text or a kind means changing
// the values that point to it. The shape sets only the tile types and sheets; the other tables
// keep their size, apart from the map width, which follows the level.
fixture::Level fixtureLevel(int heroClass, int level, const FixtureShape& shape) {
    fixture::Level out;
    LevelData& d = out.data;
    d.formatTag = 101;
    d.levelNumber = static_cast<std::int16_t>(level);
    d.overlaySheetRow = 3;
    d.frameSheetRow = 4;

    // The order gives the text numbers used below: 0 and 2 and 3 are the names of hero, monster
    // and potion, and 1 is the introduction named in the trailer. The two empty texts are slots 4
    // and 5, matching the trailer's next name slot 4 with 2 left.
    d.texts.push_back(fixture::makeText(heroClassName(heroClass)));
    d.texts.push_back(fixture::makeText(fixtureIntro(heroClass, level)));
    d.texts.push_back(fixture::makeText("Rat"));
    d.texts.push_back(fixture::makeText("Potion"));
    d.texts.push_back(fixture::makeText("")); // name slots for items read from a save
    d.texts.push_back(fixture::makeText(""));

    const std::int32_t tileTypes = shape.tileTypes;
    d.tileTypes = fixture::makeTable(tileTypes, 4, 0);
    for (std::int32_t i = 0; i < tileTypes; ++i)
        setRow(d.tileTypes, i, {{1, shape.slotsPerTile}, {2, 1}});

    d.animations = fixture::makeTable(shape.sheets, 4, 0);
    for (std::int32_t j = 0; j < shape.sheets; ++j)
        setRow(d.animations, j, {{1, 1}, {2, 1}, {3, 1}});
    // The side squared equals fixtureOverlayCount: 2 x 2 = 4 pictures, or 1 in level 5. The two
    // must change together.
    const std::int16_t overlaySide = level == 5 ? 1 : 2;
    if (shape.sheets > 3) setRow(d.animations, 3, {{1, overlaySide}, {2, overlaySide}});
    if (shape.sheets > 4) setRow(d.animations, 4, {{1, 6}, {2, 1}});

    // Tile pictures come first in the list and sheet pictures after them. With more than 3 tile
    // types the pictures repeat, so type 3 uses 5001 again.
    for (std::int32_t i = 0; i < tileTypes; ++i)
        out.pictureIds.push_back(static_cast<std::uint16_t>(5001 + i % 3));
    // Sheets 0 to 4 use 5004 to 5008, in the order buildTestPack adds them; further sheets reuse
    // the hero picture.
    for (std::int32_t j = 0; j < shape.sheets; ++j)
        out.pictureIds.push_back(static_cast<std::uint16_t>(j < 5 ? 5004 + j : 5004));

    // The row here is what an entity's Kind holds: 0 for the hero, 1 for the monster, 2 for the
    // potion.
    d.kinds = fixture::makeTable(
        5,
        {{category::Hero, 0, 0, 0, 0}, {category::Monster, 2, 1, 1, 1}, {category::Consumable, 3, 2, 2, 2}});

    d.entities = fixture::makeTable(kFixtureEntityRows, 31, 0);
    for (std::int32_t r = 0; r < kFixtureEntityRows; ++r)
        d.entities[r][col::Kind] = -1;
    // Blocks of rows follow one another without overlap: inventory in rows 4 and 5, quest log in
    // row 6, then by the trailer the projectile pool in rows 7 and 8 and the template block at 9.
    setRow(d.entities, kFixturePlayerRow,
           {{col::Kind, 0},          {col::X, 600},           {col::Y, 600},
            {col::Name, 0},          {col::Action, 2},        {col::FirstInventory, 4},
            {col::InventorySize, 2}, {col::Hp, 30},           {col::Mp, 10},
            {col::Str, 8},           {col::Dex, 6},           {col::Def, 4},
            {col::Weapon, -1},       {col::Speed, 10},        {col::Level, 1},
            {col::Money, 25},        {col::Target, -1},       {col::QuickItem, -1},
            {col::Facing, 270},      {col::FirstQuestLog, 6}, {col::QuestLogSize, 1}});
    setRow(d.entities, kFixtureMonsterRow,
           {{col::Kind, 1},
            {col::X, 1080},
            {col::Y, 600},
            {col::Name, 2},
            {col::Action, 2},
            {col::Hp, 12},
            {col::Str, 3},
            {col::Dex, 3},
            {col::Def, 1},
            {col::Speed, 5},
            {col::Level, 1},
            {col::Target, -1},
            {col::Facing, 180}});
    // Kind stays -1 and no map cell names this row, so it holds a position without standing on the
    // map as an entity.
    setRow(d.entities, kFixtureMarkerRow, {{col::X, 600}, {col::Y, 840}, {9, 2}, {10, 3}});
    setRow(d.entities, kFixturePotionRow,
           {{col::Kind, 2},
            {col::X, 360},
            {col::Y, 360},
            {col::Name, 3},
            {col::Action, 2},
            {col::EffectStat1, 10},
            {col::EffectAmount1, 10},
            {col::Price, 5},
            {col::Count, 1},
            {col::Owner, -1}});

    const std::int32_t width = fixtureMapWidth(level);
    d.mapValuesPerRow = static_cast<std::int16_t>(2 * width);
    d.mapRows = kFixtureMapHeight;
    d.mapCells = fixture::makeTable(kFixtureMapHeight, 2 * width, -1);
    // Only the even columns are written, which leaves the occupants in the odd ones at -1. The
    // tile type runs diagonally through the available types, and the check for 0 avoids a division
    // by zero.
    for (std::int32_t y = 0; y < kFixtureMapHeight; ++y)
        for (std::int32_t x = 0; x < width; ++x)
            d.mapCells[y][2 * x] = static_cast<std::int16_t>(tileTypes > 0 ? (x + y) % tileTypes : 0);
    // Occupants must agree with the entity positions, at 240 units a cell: the monster's x of 1080
    // is 4 x 240 + 120, the middle of column 4, and its y of 600 the middle of row 2.
    d.mapCells[2][2 * 2 + 1] = kFixturePlayerRow;
    d.mapCells[2][2 * 4 + 1] = kFixtureMonsterRow;
    d.mapCells[1][2 * 1 + 1] = kFixturePotionRow;
    d.hasOverlay = 1;
    d.overlayCells = fixture::makeTable(kFixtureMapHeight, width, 0);
    d.overlayCells[0][0] = 0x01;
    d.overlayCells[4][3] = level == 5 ? 0x01 : 0x12;
    d.hasMap = true;

    // Player, -, marker, projectile pool (first, count), template block, -, -, introduction text,
    // next item id, item ids left, next name slot, name slots left.
    d.trailer = {kFixturePlayerRow, 0, kFixtureMarkerRow, 7, 2, 9, 0, 0, 1, 10, 2, 4, 2};
    // Counts are taken from the tables as they are, so this has to come after the last table is
    // filled.
    fixture::syncCounts(d);
    return out;
}

// Returns false when the base pack doesn't open, a fixture level can't be encoded or writing
// fails. In the first two cases out has not been touched yet.
bool buildTestPack(std::span<const std::uint8_t> basePack, std::vector<std::uint8_t>& out,
                   const TestPackOptions& options, std::string* error) {
    platform::ResourcePack base;
    if (!base.open(basePack, error)) return false;

    std::vector<platform::PackInput> inputs;
    auto add = [&](platform::ResourceType type, int number, std::vector<std::uint8_t> bytes) {
        inputs.push_back({type, static_cast<std::uint32_t>(number), std::move(bytes)});
    };
    // The fixture pictures.
    add(platform::ResourceType::Bin, 5001, tilePicture({70, 150, 60}, {40, 110, 40}));
    add(platform::ResourceType::Bin, 5002, tilePicture({160, 120, 70}, {130, 95, 50}));
    add(platform::ResourceType::Bin, 5003, tilePicture({40, 90, 190}, {90, 140, 230}));
    add(platform::ResourceType::Bin, 5004, heroSheet());
    add(platform::ResourceType::Bin, 5005, monsterSheet());
    add(platform::ResourceType::Bin, 5006, potionSheet());
    add(platform::ResourceType::Bin, 5007, overlaySheet());
    add(platform::ResourceType::Bin, 5008, frameSheet());
    for (int m = 0; m < 4; ++m)
        add(platform::ResourceType::Bin, 6056 + m, overlayPicture(m));

    // The fixture levels.
    for (int heroClass = 0; heroClass < 4; ++heroClass)
        for (int level = 1; level <= 5; ++level) {
            const int number = levelResource(heroClass, level);
            // Leaving the level out is enough to make it missing, because the copy loop below
            // doesn't bring back the base pack's own level.
            if (options.missingLevels.count(number)) continue;
            auto shape = options.shapes.count(number) ? options.shapes.at(number) : FixtureShape{};
            auto fixture = fixtureLevel(heroClass, level, shape);
            // Points the player row past the end of the entity table. The level must still pass
            // the encoding check below, so that it reaches the pack and fails only when used.
            if (options.unplayableLevels.count(number)) fixture.data.trailer[0] = kFixtureEntityRows + 100;
            // Map data is built for every hero class but encoded only for class 0.
            const bool withMap = heroClass == 0;
            std::string why;
            if (!checkLevelEncodable(fixture.data, fixture.pictureIds, withMap, &why)) {
                if (error) *error = "fixture level " + std::to_string(number) + ": " + why;
                return false;
            }
            add(platform::ResourceType::Bin, number, encodeLevel(fixture.data, fixture.pictureIds, withMap));
        }

    // Everything else of the base pack; its own levels and pictures of these numbers give way.
    for (const auto& entry : base.entries()) {
        bool taken = false;
        // The list also holds base entries copied so far, so if the base pack repeats a type and
        // number, its first entry is kept.
        for (const auto& input : inputs)
            taken = taken || (input.type == entry.type && input.number == entry.number);
        // The range spans 20 numbers, one for each of 4 classes and 5 levels, and is dropped
        // whole, whether or not a fixture level replaced the entry.
        const bool level =
            entry.type == platform::ResourceType::Bin && entry.number >= 6000 && entry.number <= 6019;
        if (taken || level) continue;
        auto bytes = base.find(entry.type, entry.number);
        add(entry.type, static_cast<int>(entry.number), {bytes.begin(), bytes.end()});
    }
    return platform::writePack(std::move(inputs), out, error);
}

// Writes four header values and then the player row, each as two bytes with the high byte first:
// 31 becomes 00 1F and -1 becomes FF FF. A row of 31 values gives 8 + 62 = 70 bytes.
std::vector<std::uint8_t> saveImage(std::int16_t version, std::int16_t levelsUnlocked, std::int16_t level,
                                    const std::vector<std::int16_t>& playerRow) {
    std::vector<std::uint8_t> out;
    auto put = [&](std::int16_t v) {
        out.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(v) >> 8));
        out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    };
    put(version);
    put(levelsUnlocked);
    put(level);
    // The number of values in the player row, equal to the columns of the entity table. It is
    // written as a constant, so playerRow needs 31 values for it to hold.
    put(31);
    for (auto v : playerRow)
        put(v);
    return out;
}

} // namespace qmtest
