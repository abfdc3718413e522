// The save image: 16-bit values and text records, the layout buildSaveImage writes, and what
// applySaveImage restores, refuses or leaves out on a small hand-built level.
#include "model/entity.h"
#include "model/game_world.h"
#include "model/level_data.h"
#include "rules/movement.h"
#include "rules/save_file.h"
#include "support/fake_backend.h"
#include "support/level_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
// The columns one row takes in the image, and the fourth value of its header, so a stored row is
// 31 x 2 = 62 bytes. The byte offsets and the row copies below rest on it; a table with another
// column count would need it changed first.
constexpr std::int32_t N = 31;

// The base goes in the low byte and the modifier in the high one, a negative modifier m as 50 - m:
// packed(40, -10) has the high byte 60 and packed(5, 2) is 0x0205. A modifier above 50 would share
// its byte with a negative one, 60 with -10, so test values stay at 50 or below. With no modifier
// the result equals the base, which is why the tests may compare such a column with a plain 40.
std::int16_t packed(std::int32_t base, std::int32_t modifier = 0) {
    std::uint32_t high = static_cast<std::uint32_t>(modifier >= 0 ? modifier : 50 - modifier) & 0xFF;
    return static_cast<std::int16_t>(static_cast<std::uint16_t>((high << 8) | (base & 0xFF)));
}

std::u16string str(const char16_t* s) {
    return s ? std::u16string(s) : std::u16string(u"<null>");
}

// ---- values and texts -------------------------------------------------------------------------

TEST(SaveValues, SixteenBitValuesGoHighByteFirstOrInTheMachinesOrder) {
    // The 0xAA filling shows which bytes a write touched: after two values the last two bytes must
    // still hold it. Three values fill the six bytes exactly, so the fourth write is the one
    // without room, and it must leave the cursor at 6.
    Bytes image(6, 0xAA);
    std::size_t cursor = 0;
    ASSERT_TRUE(put16(1, image, cursor, 0x1234));
    ASSERT_TRUE(put16(1, image, cursor, -2));
    EXPECT_EQ(cursor, 4u);
    EXPECT_EQ(image, (Bytes{0x12, 0x34, 0xFF, 0xFE, 0xAA, 0xAA}));
    ASSERT_TRUE(put16(0, image, cursor, 0x1234));
    std::uint16_t native = 0x1234;
    EXPECT_EQ(std::memcmp(image.data() + 4, &native, 2), 0) << "no flag: the machine's own order";
    EXPECT_FALSE(put16(1, image, cursor, 7)) << "no room left";
    EXPECT_EQ(cursor, 6u);

    // Reading takes the same three values back in the same flag order, 1, 1, 0. The flag is not
    // stored with a value, so a reader has to know which order it was written in.
    cursor = 0;
    std::int16_t a = 0, b = 0, c = 0;
    ASSERT_TRUE(get16(1, image, cursor, a));
    ASSERT_TRUE(get16(1, image, cursor, b));
    ASSERT_TRUE(get16(0, image, cursor, c));
    EXPECT_EQ(a, 0x1234);
    EXPECT_EQ(b, -2);
    EXPECT_EQ(c, 0x1234);
    EXPECT_FALSE(get16(1, image, cursor, a));
    EXPECT_EQ(cursor, 6u);
    std::size_t odd = 5;
    EXPECT_FALSE(get16(1, image, odd, a)) << "a single byte left is no value";
    // A cursor already past the end is the case an unsigned size - cursor would get wrong: 6 - 99
    // wraps to a huge number and looks like plenty of room.
    std::size_t past = 99;
    EXPECT_FALSE(get16(1, image, past, a));
}

TEST(SaveValues, TextRecordsKeepTheLowByteOfEachCharacter) {
    // One character for each case: plain ASCII, one above 127 that must not come back negative,
    // and 0x263A, which does not fit a byte and is cut to 0x3A. The loss is accepted, so the text
    // read back differs from the one written in its third character.
    const char16_t name[] = {u'R', 0xE9, 0x263A, u'x', 0};
    Bytes image(textRecordSize(name));
    ASSERT_EQ(image.size(), 10u) << "the count and every character take two bytes";
    std::size_t cursor = 0;
    ASSERT_TRUE(putText(1, image, cursor, name));
    EXPECT_EQ(image, (Bytes{0, 4, 0, 'R', 0, 0xE9, 0, 0x3A, 0, 'x'}));
    cursor = 0;
    auto back = getText(1, image, cursor);
    ASSERT_TRUE(back);
    EXPECT_EQ(cursor, 10u);
    EXPECT_EQ(str(back.get()), (std::u16string{u'R', 0xE9, 0x3A, u'x'}))
        << "each byte one character, 0 to 255";

    // A null text is written as a bare count of 0, two bytes, and is read back as an empty text. A
    // null result from getText therefore means failure and never an empty record.
    Bytes empty(2);
    cursor = 0;
    ASSERT_TRUE(putText(1, empty, cursor, nullptr));
    cursor = 0;
    EXPECT_EQ(str(getText(1, empty, cursor).get()), u"");

    cursor = 0;
    // The record needs 10 bytes and finds 5. The cursor must stay at 0, not behind a count that
    // was written before the room ran out.
    Bytes small(5);
    EXPECT_FALSE(putText(1, small, cursor, name));
    EXPECT_EQ(cursor, 0u);
}

TEST(SaveValues, ATextRecordThatRunsPastTheEndOrHasANegativeCountReadsNothing) {
    // The first image promises five characters, 10 bytes, and has two bytes after its count; the
    // last holds the count 0xFFFF, which is -1 as a signed value. In each case the cursor has to
    // stay before the count, so a caller can still tell where the bad record began.
    struct Case {
        const char* what;
        Bytes image;
    } cases[] = {
        {"count without its bytes", {0, 5, 'a', 'b'}},
        {"half a count", {0}},
        {"nothing", {}},
        {"negative count", {0xFF, 0xFF, 'a'}},
    };
    for (const auto& c : cases) {
        std::size_t cursor = 0;
        EXPECT_EQ(getText(1, c.image, cursor), nullptr) << c.what;
        EXPECT_EQ(cursor, 0u) << c.what;
    }
}

// ---- the fixture ------------------------------------------------------------------------------

// Kinds of the level.
enum : std::int16_t { Scenery = 0, HeroKind = 1, Staff = 2, Potion = 3, Ring = 4, Monster = 5, Quest = 6 };
// Rows.
constexpr std::int16_t kHero = 1, kMarker = 2, kMonster = 3;
// Rows 10 to 15. The saved quick-use item counts from the first of them, so row 12 is stored as 2.
constexpr std::int16_t kFirstSlot = 10, kSlots = 6;
constexpr std::int16_t kFirstQuest = 20, kQuests = 4;
// Embers owns rows 30 and 31, Frost rows 33 to 35. The gap at row 32 makes a writer that copies
// one continuous run, instead of following each staff's own first row and count, give a wrong
// image.
constexpr std::int16_t kEmbersTemplates = 30, kFrostTemplates = 33; // the staves' own rows
// Where a load puts the templates it carries. It differs from the rows they were saved from, so
// the tests can see them move: five templates go to rows 40 to 44.
constexpr std::int16_t kTemplateBlock = 40;
constexpr std::int16_t kFirstSpare = 50, kSpareRows = 10;
// Text numbers 6 to 13, right after the six fixed texts of startLevel. The number of fixed texts
// and this constant must change together, or loaded names would land on other texts.
constexpr std::int16_t kFirstNameSlot = 6, kNameSlots = 8;
constexpr std::int16_t kRows = 80;
// The marker stands on tile (3, 5); the hero starts on tile (1, 1).
constexpr std::int16_t kMarkerTileX = 3, kMarkerTileY = 5;

// A tile is 240 units wide, so its centre lies 120 in: tile 1 is at 360, tile 3 at 840 and tile 4
// at 1080.
std::int16_t centre(std::int32_t tile) {
    return static_cast<std::int16_t>(tile * 240 + 120);
}

// A level and the world bound to it, kept in one object so that neither is used without the other.
// The order of the members matters: they are destroyed from the last to the first, so the world
// goes before the level it was bound to.
struct Game {
    std::unique_ptr<LevelData> level;
    GameWorld world;

    std::int16_t* row(std::int32_t r) { return world.entities[r]; }
    std::int16_t* hero() { return row(kHero); }
    // A map cell is a pair of values, the tile type and then the row standing there, hence the +
    // 1. A free cell holds -1.
    std::int16_t occupant(std::int32_t tx, std::int32_t ty) { return world.mapCells[ty][2 * tx + 1]; }
    // The assertion leaves this helper and not the test that called it: a row that finds no place
    // is reported, and the test goes on with the row unregistered.
    void put(std::int16_t r, std::int16_t kind, std::int32_t tx, std::int32_t ty) {
        row(r)[col::Kind] = kind;
        ASSERT_TRUE(placeOnTile(world, r, tx, ty));
    }
    // The column holds a number in the text table, and that number changes when a save is loaded.
    // Comparing the text itself shows that a name survived the move to another slot.
    std::u16string name(std::int32_t r) { return str(world.texts[row(r)[col::Name]]); }
};

// A level of 80 rows on an 8 x 8 map, as it comes from its resource.
std::unique_ptr<Game> startLevel(std::int16_t levelNumber) {
    qmtest::LevelRecipe want;
    want.levelNumber = levelNumber;
    want.texts = {u"Welcome.", u"Hero", u"Staff of Embers", u"Staff of Frost", u"Potion", u"Ring"};
    for (int i = 0; i < kNameSlots; ++i)
        want.texts.push_back(u"");
    want.tileTypes = 1;
    want.animations = 1;
    want.kinds = 7;
    want.entities = kRows;
    want.mapWidth = 8;
    want.mapHeight = 8;
    // The places of the level's special rows, in the order bindLevel expects them. The shots' pool
    // takes rows 60 to 63, which a template block must not touch, and the spare rows 50 to 59 end
    // right before it.
    want.trailer = {kHero,       0,          kMarker,        60,        4, kTemplateBlock, 0, 0, 0,
                    kFirstSpare, kSpareRows, kFirstNameSlot, kNameSlots};
    auto game = std::make_unique<Game>();
    game->level = qmtest::makeLevel(want);
    // Indexed by kind number, so the order has to follow the enum of kinds: 7 belongs to HeroKind,
    // 2 to Staff, 1 to Potion. The rules look at the category, and a swapped entry would make the
    // loader see no hero in row 1.
    const std::int16_t categories[] = {0, 7, 2, 1, 9, 6, 3};
    for (int k = 0; k < 7; ++k)
        game->level->kinds[k][kindCol::Category] = categories[k];

    GameWorld& w = game->world;
    // The order is fixed: the kinds are filled in above, then the world is initialised, configured
    // and bound. Rows are reached through world.entities, so nothing below may be written before
    // bindLevel has succeeded.
    initWorld(w, qmtest::testModule());
    configureWorld(w);
    EXPECT_TRUE(bindLevel(w, *game->level));

    std::int16_t* h = game->hero();
    h[col::Kind] = HeroKind;
    h[col::Name] = 1;
    h[col::Action] = action::Idle;
    h[col::FirstInventory] = kFirstSlot;
    h[col::InventorySize] = kSlots;
    h[col::FirstQuestLog] = kFirstQuest;
    h[col::QuestLogSize] = kQuests;
    h[col::Hp] = packed(40);
    h[col::Mp] = packed(20);
    h[col::Str] = packed(10);
    h[col::Dex] = packed(8);
    h[col::Def] = packed(6);
    h[col::Speed] = packed(10);
    h[col::Stealth] = packed(5);
    h[col::Level] = 1;
    h[col::Target] = -1;
    h[col::QuickItem] = -1;
    h[col::Weapon] = -1;
    game->put(kHero, HeroKind, 1, 1);
    // The marker gets a position but is not registered in a cell, so its tile (3, 5) stays free
    // and another row can be put on it.
    std::int16_t* m = game->row(kMarker);
    m[col::X] = centre(kMarkerTileX);
    m[col::Y] = centre(kMarkerTileY);
    // These two columns end the image. 7 and 8 are the level's own values and playOn sets 4 and 6,
    // so a test can tell from them whether a load brought the saved ones back.
    m[9] = 7;
    m[10] = 8;
    return game;
}

// A hero three levels on: two staves (2 and 3 templates, one worn), an empty slot with a stale
// template number, potions for quick use, a kind-0 row without a name, a worn ring; quests of
// levels 1, 2 and 3; the marker moved; stats off their bases.
void playOn(Game& g) {
    GameWorld& w = g.world;
    // From here on the values are chosen to differ from those of startLevel, since a column with
    // equal values on both sides would pass even if the load had skipped it.
    w.levelsUnlocked = 3;
    std::int16_t* h = g.hero();
    h[col::Level] = 3;
    h[col::Xp] = 77;
    h[col::Money] = 120;
    // Effective HP is 30 and MP 15. A completed load fills both up by dropping the modifiers,
    // leaving plain 40 and 20.
    h[col::Hp] = packed(40, -10);
    h[col::Mp] = packed(20, -5);
    h[col::Str] = packed(12, 3); // the ring's +2 is in the base
    h[col::Speed] = packed(10, -2);
    h[col::Stealth] = packed(5, 2);
    h[col::Target] = kMonster;
    h[col::LastAttack] = 55;
    h[col::Action] = action::Moving;
    h[col::Weapon] = kFirstSlot;
    h[col::QuickItem] = kFirstSlot + 2;

    // Fills the columns the slots have in common and hands back the row for the rest. Kind -1
    // makes an empty slot. The map rows 70 to 75 lie outside the spare rows, so a load that forgot
    // to give out fresh ones would show.
    auto slot = [&](std::int16_t i, std::int16_t kind, std::int16_t name) {
        std::int16_t* s = g.row(kFirstSlot + i);
        s[col::Kind] = kind;
        s[col::Name] = name;
        s[col::Count] = 1;
        s[col::Owner] = kHero;
        s[col::MapRow] = 70 + i; // the map rows they were picked up from
        s[col::RequiredClass] = -1;
        return s;
    };
    std::int16_t* embers = slot(0, Staff, 2);
    embers[col::FirstShotTemplate] = kEmbersTemplates;
    embers[col::ShotTemplateCount] = 2;
    embers[col::Equipped] = 1;
    embers[col::MinDamage] = 3;
    // The stale number and count must be copied into the image as they stand but not followed:
    // taken at their word they would add four templates to the five that the two staves carry.
    std::int16_t* empty = slot(1, -1, 0);
    empty[col::FirstShotTemplate] = 5; // left over from what lay here
    empty[col::ShotTemplateCount] = 4;
    std::int16_t* potion = slot(2, Potion, 4);
    potion[col::Count] = 3;
    std::int16_t* frost = slot(3, Staff, 3);
    frost[col::FirstShotTemplate] = kFrostTemplates;
    frost[col::ShotTemplateCount] = 3;
    // Kind 0 marks a used slot that still gets no text record, unlike kinds above 0. Its name
    // number 1 therefore comes through a load unchanged and takes none of the level's name slots.
    std::int16_t* nameless = slot(4, Scenery, 1);
    nameless[col::Count] = 2;
    std::int16_t* ring = slot(5, Ring, 5);
    ring[col::EffectStat1] = col::Str;
    ring[col::EffectAmount1] = 2;
    ring[col::Equipped] = 1;

    // The amount is the negative row number, -30 for row 30, so a template can be recognised
    // wherever it lands. Owner 99 belongs to nobody here: the image keeps it, and the load has to
    // replace it with the hero.
    for (std::int16_t t : {30, 31, 33, 34, 35}) {
        std::int16_t* r = g.row(t);
        r[col::Kind] = Potion;
        r[col::EffectStat1] = col::Hp;
        r[col::EffectAmount1] = static_cast<std::int16_t>(-t);
        r[col::ShotMpCost] = static_cast<std::int16_t>(t % 7);
        r[col::Owner] = 99;
    }
    // Levels below, at and above level 2, on which most tests save and load. The fourth row of the
    // quest log is left empty, and the image has to carry it all the same.
    const std::int16_t questLevels[] = {1, 2, 3};
    for (std::int16_t q = 0; q < 3; ++q) {
        std::int16_t* r = g.row(kFirstQuest + q);
        r[col::Kind] = Quest;
        r[col::QuestLevel] = questLevels[q];
        r[col::QuestId] = static_cast<std::int16_t>(100 + q);
        r[col::QuestState] = 1;
    }
    g.row(kMarker)[9] = 4;
    g.row(kMarker)[10] = 6;
}

// Uses EXPECT because an ASSERT cannot leave a function that returns a value. A failed save is
// reported here with its message, and the caller goes on with whatever image it got.
Bytes saveOf(Game& g) {
    Bytes image;
    std::string error;
    EXPECT_TRUE(buildSaveImage(g.world, image, &error)) << error;
    return image;
}

// Reads an image back value by value.
struct Cursor {
    const Bytes& image;
    std::size_t at = 0;
    // A failed read reports the byte it happened at, gives 0 and leaves the position where it was,
    // so the first report in a failing test points at the spot where the layout parts from the
    // expected one.
    std::int16_t next() {
        std::int16_t v = 0;
        EXPECT_TRUE(get16(1, image, at, v)) << "at byte " << at;
        return v;
    }
    std::vector<std::int16_t> row() {
        std::vector<std::int16_t> out;
        for (int k = 0; k < N; ++k)
            out.push_back(next());
        return out;
    }
    std::u16string text() {
        auto t = getText(1, image, at);
        EXPECT_TRUE(t) << "at byte " << at;
        return str(t.get());
    }
};

// A copy, so a test can take a saved row as its expectation, overwrite the few columns a load
// changes and compare the whole row. A column changed by mistake is then caught without being
// named.
std::vector<std::int16_t> rowOf(Game& g, std::int32_t r) {
    return {g.row(r), g.row(r) + N};
}

// The offset is in bytes and is taken by value, so put16 moves a local copy and the caller can use
// the same offset again. Writing with flag 1 matches the byte order of the images made here.
void set16(Bytes& image, std::size_t at, std::int16_t v) {
    put16(1, image, at, v);
}
// Byte offsets in the image of the fixture.
constexpr std::size_t kHeaderBytes = 8;
// The header is four 16-bit values, 8 bytes, and the hero's row follows it, so column k starts at
// byte 8 + 2k.
constexpr std::size_t playerColumn(int k) {
    return kHeaderBytes + 2 * k;
}
// Byte 70, after the header and the hero's 62 bytes. This is the one slot with a fixed offset: the
// later ones shift with the names before them, as each named slot is followed by its text.
constexpr std::size_t kFirstSlotByte = kHeaderBytes + 2 * N;

// Everything of the world a refused save must leave alone.
struct Snapshot {
    // Copied from the level's own storage, so rows and cells are covered whole, tile types
    // included. The texts are copied as strings because a pointer may stay the same while the
    // characters behind it change.
    std::vector<std::int16_t> entities, cells;
    std::vector<std::u16string> texts;
    std::int16_t levelsUnlocked, nextItemId, itemIdsLeft, nextNameSlot, nameSlotsLeft;
    const char16_t* textBox;
    explicit Snapshot(Game& g)
        : entities(g.level->entities.values), cells(g.level->mapCells.values),
          levelsUnlocked(g.world.levelsUnlocked), nextItemId(g.world.nextItemId),
          itemIdsLeft(g.world.itemIdsLeft), nextNameSlot(g.world.nextNameSlot),
          nameSlotsLeft(g.world.nameSlotsLeft), textBox(g.world.textBox) {
        for (auto& t : g.level->texts)
            texts.push_back(str(t.get()));
    }
    // Compares the members one after another, so a new member is covered at once, provided the
    // constructor fills it from the world.
    bool operator==(const Snapshot&) const = default;
};

// GoogleTest makes a new fixture for each test, so the fake backend is in place before a test
// builds its first world and outlives the worlds in the test's body.
class SaveFile : public ::testing::Test {
  protected:
    qmtest::FakeBackend fake;
};

// ---- writing ------------------------------------------------------------------------------------

TEST_F(SaveFile, TheImageHoldsTheHeaderPlayerSlotsNamesTemplatesQuestsAndMarkerInOrder) {
    auto g = startLevel(2);
    playOn(*g);
    const Bytes image = saveOf(*g);

    // 2 x ((S + 1) x N + 4) + names + 2 x (N x Q + 2) + 2 x N x templates, where a name's record
    // is 2 x (length + 1) bytes: its count and each character as a 16-bit value.
    const std::size_t names = 2 * (15 + 1) + 2 * (6 + 1) + 2 * (14 + 1) + 2 * (4 + 1);
    // With the numbers of this level: 442 bytes for header, hero and slots, 86 for the four names,
    // 252 for the quest log and the marker, 310 for the templates, 1090 in all.
    EXPECT_EQ(image.size(), 2 * ((kSlots + 1) * N + 4) + names + 2 * (N * kQuests + 2) + 2 * N * 5);
    ASSERT_GE(image.size(), 2u);
    EXPECT_EQ(image[0], 0);
    EXPECT_EQ(image[1], 101) << "the version, high byte first";

    Cursor c{image};
    EXPECT_EQ(c.next(), 101);
    EXPECT_EQ(c.next(), 3) << "levels unlocked";
    EXPECT_EQ(c.next(), 2) << "the level saved on";
    EXPECT_EQ(c.next(), N);
    auto player = c.row();
    auto expected = rowOf(*g, kHero);
    expected[col::QuickItem] = 2; // the third slot
    EXPECT_EQ(player, expected);

    // Template numbers in the file count from 1, and 0 means none. Embers has two templates and
    // takes 1 and 2, so Frost starts at 3. They are positions in the file and not the table rows
    // 30 and 33.
    struct SlotCase {
        std::int16_t firstTemplate;
        const char16_t* name; // null: no text record follows
    } slots[] = {
        {1, u"Staff of Embers"}, // the first staff's templates come first in the file
        {5, nullptr},            // empty: its columns as they are, no number, no name
        {0, u"Potion"},
        {3, u"Staff of Frost"}, // after the two templates of the first staff
        {0, nullptr},           // kind 0 has no name
        {0, u"Ring"},
    };
    for (int i = 0; i < kSlots; ++i) {
        SCOPED_TRACE("slot " + std::to_string(i));
        auto values = c.row();
        auto own = rowOf(*g, kFirstSlot + i);
        own[col::FirstShotTemplate] = slots[i].firstTemplate;
        EXPECT_EQ(values, own);
        if (slots[i].name) {
            EXPECT_EQ(c.text(), slots[i].name);
        }
    }
    for (std::int16_t t : {30, 31, 33, 34, 35})
        EXPECT_EQ(c.row(), rowOf(*g, t)) << "template row " << t;
    for (int q = 0; q < kQuests; ++q)
        EXPECT_EQ(c.row(), rowOf(*g, kFirstQuest + q)) << "quest-log row " << q;
    EXPECT_EQ(c.next(), 4);
    EXPECT_EQ(c.next(), 6);
    // Without this check surplus bytes at the end would go unnoticed, as the reads above stop
    // after the last value they know.
    EXPECT_EQ(c.at, image.size()) << "the marker's columns end the file";
}

TEST_F(SaveFile, AWorldWhoseInventoryOrTemplatesLieOutsideTheTableHasNoSave) {
    // Each case breaks one range of the 80 rows: 10 + 75 and 33 + 50 end past the table, as does
    // 79 + 4, and -3 starts before it.
    struct Case {
        const char* what;
        int row, column;
        std::int16_t value;
        const char* says;
    } cases[] = {
        {"inventory past the end", kHero, col::InventorySize, 75, "inventory"},
        {"inventory before the start", kHero, col::FirstInventory, -3, "inventory"},
        {"quest log past the end", kHero, col::FirstQuestLog, 79, "quest log"},
        {"templates past the end", kFirstSlot + 3, col::ShotTemplateCount, 50, "projectile templates"},
    };
    for (const auto& c : cases) {
        auto g = startLevel(2);
        playOn(*g);
        g->row(c.row)[c.column] = c.value;
        // The image starts with three bytes in it, so the check for an empty one proves that a
        // failed save clears what the caller passed in, leaving no part of an image that could be
        // written to disk.
        Bytes image{1, 2, 3};
        std::string error;
        EXPECT_FALSE(buildSaveImage(g->world, image, &error)) << c.what;
        EXPECT_TRUE(image.empty()) << c.what;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
    }
}

// ---- loading --------------------------------------------------------------------------------------

TEST_F(SaveFile, ARoundTripOnTheSameLevelRestoresTheProgressIntoTheLevelsRows) {
    auto saved = startLevel(2);
    playOn(*saved);
    const Bytes image = saveOf(*saved);

    auto g = startLevel(2);
    std::string problem;
    ASSERT_EQ(applySaveImage(g->world, image, &problem), SaveApplied::Whole) << problem;
    GameWorld& w = g->world;
    EXPECT_EQ(w.levelsUnlocked, 3);

    // The player: the saved row, placed above the marker, with HP, MP and the drifting stats at
    // their bases; stealth keeps its modifier.
    std::int16_t* h = g->hero();
    // Starts from the whole saved row and lists what the load may change; money, XP, level and the
    // rest have to come through as saved. The place is (840, 1080), the tile above the marker.
    auto expected = rowOf(*saved, kHero);
    expected[col::X] = centre(kMarkerTileX);
    expected[col::Y] = centre(kMarkerTileY - 1);
    expected[col::Hp] = 40;
    expected[col::Mp] = 20;
    expected[col::Str] = 12;
    expected[col::Speed] = 10;
    expected[col::Target] = -1;
    expected[col::LastAttack] = 0;
    expected[col::Action] = action::Idle;
    expected[col::Frame] = 0;
    expected[col::FrameClock] = w.clock;
    EXPECT_EQ(rowOf(*g, kHero), expected);
    EXPECT_EQ(statValue(w, kHero, col::Hp), 40) << "full HP";
    EXPECT_EQ(statValue(w, kHero, col::Mp), 20) << "full MP";
    EXPECT_EQ(h[col::Weapon], kFirstSlot) << "the worn staff is the weapon again";
    EXPECT_EQ(h[col::QuickItem], kFirstSlot + 2) << "the quick-use item in the third slot again";
    EXPECT_EQ(statBase(w, kHero, col::Str), 12) << "the worn ring is not applied a second time";
    EXPECT_EQ(g->occupant(kMarkerTileX, kMarkerTileY - 1), kHero);
    EXPECT_EQ(g->occupant(1, 1), -1) << "the cell the level put him on is free";

    // The slots: their columns, owned by the hero, each with a fresh spare row; named slots take
    // the level's name slots in turn; template numbers point into the template block.
    const std::int16_t firstTemplate[] = {kTemplateBlock, 5, 0, kTemplateBlock + 2, 0, 0};
    // The named slots take texts 6, 7, 8 and 9 in turn. The empty slot and the kind-0 slot take
    // none and keep their saved numbers 0 and 1.
    const std::int16_t nameSlot[] = {kFirstNameSlot,     0, kFirstNameSlot + 1,
                                     kFirstNameSlot + 2, 1, kFirstNameSlot + 3};
    for (int i = 0; i < kSlots; ++i) {
        SCOPED_TRACE("slot " + std::to_string(i));
        auto want = rowOf(*saved, kFirstSlot + i);
        // A file number n becomes row 40 + n - 1, so 1 gives row 40 and 3 gives row 42. The 5 of
        // the empty slot is stale and stays as it was.
        want[col::FirstShotTemplate] = firstTemplate[i];
        want[col::Owner] = kHero;
        want[col::MapRow] = static_cast<std::int16_t>(kFirstSpare + i);
        want[col::Name] = nameSlot[i];
        EXPECT_EQ(rowOf(*g, kFirstSlot + i), want);
        if (want[col::Kind] > 0) {
            EXPECT_EQ(g->name(kFirstSlot + i), saved->name(kFirstSlot + i));
        }
    }
    // Six spare rows are gone, one for each slot with the empty one included, while four name
    // slots are, one for each named slot. The two counters advance by different rules.
    EXPECT_EQ(w.nextItemId, kFirstSpare + kSlots);
    EXPECT_EQ(w.itemIdsLeft, kSpareRows - kSlots);
    EXPECT_EQ(w.nextNameSlot, kFirstNameSlot + 4);
    EXPECT_EQ(w.nameSlotsLeft, kNameSlots - 4);

    // The five templates fill the block in slot order and belong to the hero.
    const std::int16_t sources[] = {30, 31, 33, 34, 35};
    for (int t = 0; t < 5; ++t) {
        auto want = rowOf(*saved, sources[t]);
        want[col::Owner] = kHero;
        EXPECT_EQ(rowOf(*g, kTemplateBlock + t), want) << "template " << t;
    }
    EXPECT_EQ(g->row(kTemplateBlock + 5)[col::Kind], -1) << "nothing past them";

    // Quests of the current and later levels stay; the one of level 1 is dropped.
    EXPECT_EQ(g->row(kFirstQuest)[col::Kind], -1);
    // Dropping a quest sets its kind to -1 and leaves the other columns, so the kind has to be
    // read before any other column of a quest row is believed.
    EXPECT_EQ(g->row(kFirstQuest)[col::QuestId], 100);
    for (int q = 1; q < kQuests; ++q)
        EXPECT_EQ(rowOf(*g, kFirstQuest + q), rowOf(*saved, kFirstQuest + q)) << "quest " << q;

    EXPECT_EQ(g->row(kMarker)[9], 4) << "saved on this level: the marker's columns come back";
    EXPECT_EQ(g->row(kMarker)[10], 6);

    // Saved again, the loaded world gives the same image but for what lives in this level's rows
    // (names in their slots, spare rows, owners).
    const Bytes again = saveOf(*g);
    EXPECT_EQ(again.size(), image.size());
}

TEST_F(SaveFile, OnAnotherLevelTheMarkerKeepsItsColumnsAndEarlierQuestsGo) {
    auto saved = startLevel(2);
    playOn(*saved);
    const Bytes image = saveOf(*saved);

    // The level loaded on decides here and not the one saved on: quests of levels 1 and 2 lie
    // before level 3. The placement does not depend on it, so the hero is set above the marker on
    // either level.
    auto g = startLevel(3);
    ASSERT_EQ(applySaveImage(g->world, image), SaveApplied::Whole);
    EXPECT_EQ(g->row(kMarker)[9], 7) << "as the level defines it";
    EXPECT_EQ(g->row(kMarker)[10], 8);
    EXPECT_EQ(g->row(kFirstQuest)[col::Kind], -1) << "level 1";
    EXPECT_EQ(g->row(kFirstQuest + 1)[col::Kind], -1) << "level 2";
    EXPECT_EQ(g->row(kFirstQuest + 2)[col::Kind], Quest) << "level 3, this one";
    EXPECT_EQ(g->occupant(kMarkerTileX, kMarkerTileY - 1), kHero) << "still above the marker";
}

TEST_F(SaveFile, TheQuickUseItemIsASlotNumberAndNoneLeavesTheLevelsValue) {
    // The value 13 is a row the saves here never name, so it shows the difference between a load
    // that writes -1 and one that leaves the column alone.
    struct Case {
        std::int16_t saved;  // the hero's quick-use row when saving
        std::int16_t stored; // in the file
        std::int16_t loaded; // on a level whose hero has 13 there
    } cases[] = {
        {kFirstSlot + 2, 2, kFirstSlot + 2},
        {kFirstSlot, 0, kFirstSlot},
        {-1, -1, 13},
    };
    for (const auto& c : cases) {
        auto saved = startLevel(2);
        playOn(*saved);
        saved->hero()[col::QuickItem] = c.saved;
        Bytes image = saveOf(*saved);
        std::size_t at = playerColumn(col::QuickItem);
        std::int16_t stored = 0;
        get16(1, image, at, stored);
        EXPECT_EQ(stored, c.stored) << c.saved;

        auto g = startLevel(2);
        g->hero()[col::QuickItem] = 13;
        ASSERT_EQ(applySaveImage(g->world, image), SaveApplied::Whole);
        EXPECT_EQ(g->hero()[col::QuickItem], c.loaded) << c.saved;
    }
}

TEST_F(SaveFile, VersionOneHundredClearsStealthAndANewerVersionChangesNothing) {
    // Version 100 clears the whole stealth column, base and modifier, while 101 keeps both. The -1
    // beside 102 is a filler that is not compared, as a newer file ends in the snapshot check.
    struct Case {
        std::int16_t version;
        SaveApplied result;
        std::int16_t stealth;
    } cases[] = {
        {101, SaveApplied::Whole, packed(5, 2)},
        {100, SaveApplied::Whole, 0},
        {102, SaveApplied::Newer, -1},
    };
    for (const auto& c : cases) {
        auto saved = startLevel(2);
        playOn(*saved);
        Bytes image = saveOf(*saved);
        set16(image, 0, c.version);
        // The progress can be read without applying the image: 3 levels unlocked for a version
        // that is understood, 0 for a newer one.
        EXPECT_EQ(readSaveProgress(saved->world, image), c.version > 101 ? 0 : 3);

        auto g = startLevel(2);
        const Snapshot before(*g);
        std::string problem;
        ASSERT_EQ(applySaveImage(g->world, image, &problem), c.result) << c.version;
        if (c.result == SaveApplied::Newer) {
            EXPECT_EQ(Snapshot(*g), before) << "nothing changes";
            EXPECT_NE(problem.find("102"), std::string::npos) << problem;
        } else {
            EXPECT_EQ(g->hero()[col::Stealth], c.stealth) << c.version;
        }
    }
}

TEST_F(SaveFile, WithoutSpareRowsASlotHasNoMapRow) {
    auto saved = startLevel(2);
    playOn(*saved);
    auto g = startLevel(2);
    // Rows 50 and 51 go to the first two slots, and the rest get -1. Running out of spare rows
    // does not stop a load, in contrast to running out of name slots.
    g->world.itemIdsLeft = 2;
    ASSERT_EQ(applySaveImage(g->world, saveOf(*saved)), SaveApplied::Whole);
    EXPECT_EQ(g->row(kFirstSlot)[col::MapRow], kFirstSpare);
    EXPECT_EQ(g->row(kFirstSlot + 1)[col::MapRow], kFirstSpare + 1) << "an empty slot takes one too";
    for (int i = 2; i < kSlots; ++i)
        EXPECT_EQ(g->row(kFirstSlot + i)[col::MapRow], -1) << i;
    EXPECT_EQ(g->world.itemIdsLeft, 0);
    EXPECT_EQ(g->world.nextItemId, kFirstSpare + 2);
}

TEST_F(SaveFile, WithoutNameSlotsTheLoadStopsAtTheSlotThatFindsNoneLeft) {
    auto saved = startLevel(2);
    playOn(*saved);
    const Bytes image = saveOf(*saved);
    // The expected number is both the count of slots loaded and the index of the slot that stops
    // the load. Slot 1 is empty and needs no name, so with two name slots the slots 0 to 2 are
    // loaded and slot 3 fails.
    struct Case {
        const char* what;
        std::int16_t nameSlots;  // nameSlotsLeft of the level
        std::int16_t textsAfter; // texts the table holds from the first name slot on
        int loadedSlots;
    } cases[] = {
        // Slot 0 and 2 are named: the second name takes the last slot, slot 3 finds none left.
        {"two name slots", 2, kNameSlots, 3},
        {"none at all", 0, kNameSlots, 0},
        // The level promises more slots than its text table holds: the named slot 3 finds none.
        {"slots past the text table", 8, 2, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto g = startLevel(2);
        g->world.nameSlotsLeft = c.nameSlots;
        // For the third case the table ends at 6 + 2 = 8 texts, so texts 6 and 7 exist and the
        // third name would need text 8, although the level's counter still promises more. The
        // other cases keep all 14 texts.
        g->world.texts.count = kFirstNameSlot + c.textsAfter;
        const Snapshot before(*g);
        std::string problem;
        ASSERT_EQ(applySaveImage(g->world, image, &problem), SaveApplied::Stopped);
        EXPECT_NE(problem.find("slot " + std::to_string(c.loadedSlots)), std::string::npos) << problem;
        for (int i = 0; i < kSlots; ++i) {
            const std::int16_t kind = g->row(kFirstSlot + i)[col::Kind];
            EXPECT_EQ(kind, i < c.loadedSlots ? saved->row(kFirstSlot + i)[col::Kind] : -1) << "slot " << i;
        }
        EXPECT_EQ(g->world.levelsUnlocked, 3) << "read before the slots";
        EXPECT_EQ(g->hero()[col::Money], 120);
        // Left undone: templates, quests, marker, placement and the full stats.
        EXPECT_EQ(g->row(kTemplateBlock)[col::Kind], -1);
        EXPECT_EQ(g->row(kFirstQuest + 1)[col::Kind], -1);
        EXPECT_EQ(g->row(kMarker)[9], 7);
        // The modifier of -10 is still there: the stats are filled up near the end of a load,
        // after the slots, so a stopped one leaves the hero as hurt as he was saved.
        EXPECT_EQ(g->hero()[col::Hp], packed(40, -10));
        EXPECT_EQ(g->hero()[col::X], centre(1)) << "where the level put him, on the cell he holds";
        EXPECT_EQ(g->hero()[col::Y], centre(1));
        EXPECT_EQ(g->occupant(1, 1), kHero);
        // The slot that stopped the load has taken no spare row, so the counter matches the slots
        // that were loaded.
        EXPECT_EQ(g->world.nextItemId, kFirstSpare + c.loadedSlots);
    }
}

TEST_F(SaveFile, ARowAboveTheMarkerKeepsItsCellAndTheHeroTakesAFreeOneOrStays) {
    auto saved = startLevel(2);
    playOn(*saved);
    const Bytes image = saveOf(*saved);

    auto g = startLevel(2);
    g->put(kMonster, Monster, kMarkerTileX, kMarkerTileY - 1);
    ASSERT_EQ(applySaveImage(g->world, image), SaveApplied::Whole);
    EXPECT_EQ(g->occupant(kMarkerTileX, kMarkerTileY - 1), kMonster);
    // The search begins at the upper left of the eight neighbours, (2, 3), and takes it at once
    // because it is free.
    EXPECT_EQ(g->occupant(kMarkerTileX - 1, kMarkerTileY - 2), kHero) << "the first free cell around";
    EXPECT_EQ(g->hero()[col::X], centre(kMarkerTileX - 1));
    EXPECT_EQ(g->occupant(1, 1), -1);

    auto full = startLevel(2);
    std::int16_t r = 70;
    // Nine rows fill the 3 x 3 tiles around (3, 4) line by line, from 70 at (2, 3) to 78 at (4,
    // 5), which puts row 74 in the middle. The hero's own tile (1, 1) lies outside the square.
    for (int ty = kMarkerTileY - 2; ty <= kMarkerTileY; ++ty)
        for (int tx = kMarkerTileX - 1; tx <= kMarkerTileX + 1; ++tx)
            full->put(r++, Scenery, tx, ty);
    ASSERT_EQ(applySaveImage(full->world, image), SaveApplied::Whole);
    EXPECT_EQ(full->hero()[col::X], centre(1)) << "nowhere to go: where the level put him";
    EXPECT_EQ(full->hero()[col::Y], centre(1));
    EXPECT_EQ(full->occupant(1, 1), kHero);
    EXPECT_EQ(full->occupant(kMarkerTileX, kMarkerTileY - 1), 74);
    EXPECT_EQ(statValue(full->world, kHero, col::Hp), 40) << "the rest of the load is done";
}

// A damaged, cut or edited file is refused whole: nothing of the world changes.
TEST_F(SaveFile, AFileThatDoesNotFitTheLevelIsRefusedWithNothingChanged) {
    auto saved = startLevel(2);
    playOn(*saved);
    const Bytes good = saveOf(*saved);
    const std::size_t slot0 = kFirstSlotByte;
    // Each case changes one value of a good image and names a piece of the message it must cause,
    // so a refusal for some other reason fails the test. For the last case: a staff with two
    // templates numbered from 5 needs 5 and 6, and the file carries five.
    struct Case {
        const char* what;
        std::size_t at; // value to change, or SIZE_MAX for none
        std::int16_t value;
        const char* says;
    } cases[] = {
        {"30 columns", 6, 30, "columns"},
        {"more slots than the level has", playerColumn(col::InventorySize), kSlots + 1, "inventory slots"},
        {"negative slot count", playerColumn(col::InventorySize), -1, "inventory slots"},
        {"longer quest log than the level has", playerColumn(col::QuestLogSize), kQuests + 1, "quest-log"},
        {"quick-use item past the slots", playerColumn(col::QuickItem), kSlots, "quick-use"},
        {"hero of kind -1", playerColumn(col::Kind), -1, "hero has kind -1"},
        {"hero of a kind past the table", playerColumn(col::Kind), 99, "hero has kind 99"},
        {"hero of kind 32767", playerColumn(col::Kind), 32767, "hero has kind 32767"},
        {"hero of a potion's kind", playerColumn(col::Kind), Potion, "no hero"},
        {"kind outside the kinds table", slot0, 7, "kind"},
        {"kind below -1", slot0, -2, "kind"},
        {"negative name length", slot0 + 2 * N, -1, "name"},
        {"name longer than the file", slot0 + 2 * N, 30000, "name"},
        {"templates past the table", slot0 + 2 * col::ShotTemplateCount, 100, "template block"},
        {"more templates than the file holds", slot0 + 2 * col::ShotTemplateCount, 20,
         "projectile templates"},
        {"template number past the templates carried", slot0 + 2 * col::FirstShotTemplate, 5,
         "does not carry"},
    };
    // Builds a new level for every image, so a load that did change something cannot colour the
    // cases after it.
    auto expectRefused = [&](const Bytes& image, const std::string& what, const char* says) {
        auto g = startLevel(2);
        const Snapshot before(*g);
        std::string problem;
        EXPECT_EQ(applySaveImage(g->world, image, &problem), SaveApplied::Refused) << what;
        EXPECT_EQ(Snapshot(*g), before) << what;
        if (says) {
            EXPECT_NE(problem.find(says), std::string::npos) << what << ": " << problem;
        }
    };
    for (const auto& c : cases) {
        Bytes image = good;
        set16(image, c.at, c.value);
        expectRefused(image, c.what, c.says);
    }
    Bytes longer = good;
    longer.push_back(0);
    expectRefused(longer, "a byte too many", "contents take");
    // Tries every length from 0 up to one byte short of the whole. The cuts fall inside the
    // header, rows, names and counts in turn, on odd bytes as well as even ones.
    for (std::size_t size = 0; size < good.size(); ++size)
        expectRefused(Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size)),
                      "cut to " + std::to_string(size) + " bytes", "bytes");
}

TEST_F(SaveFile, TemplatesThatWouldOverlapTheLevelsOwnRowsAreRefused) {
    auto saved = startLevel(2);
    playOn(*saved);
    const Bytes image = saveOf(*saved);
    // Five templates need five rows. From 18 they run into the quest log at 20, from 14 into the
    // last two slots, from 0 over hero and marker, from 77 past row 79, and from 58 into the pool
    // that begins at 60.
    for (std::int16_t block :
         {std::int16_t(kFirstQuest - 2), std::int16_t(kFirstSlot + 4), std::int16_t(0),
          std::int16_t(kRows - 3), std::int16_t(-1), std::int16_t(58) /* the shots' pool */}) {
        auto g = startLevel(2);
        g->world.templateBlockFirstRow = block;
        const Snapshot before(*g);
        EXPECT_EQ(applySaveImage(g->world, image), SaveApplied::Refused) << "block at " << block;
        EXPECT_EQ(Snapshot(*g), before);
    }
}

// Each block the save names may end on the entity table's last row, and not one row past it.
TEST_F(SaveFile, ABlockMayEndOnTheTablesLastRowButNotOnePast) {
    struct Case {
        const char* what;
        int row,
            column; // where the block starts: a column of the saved row, or -1: the level's template block
        std::int16_t size; // rows of the block
    };
    const Case writing[] = {
        {"the inventory", kHero, col::FirstInventory, kSlots},
        {"the quest log", kHero, col::FirstQuestLog, kQuests},
        {"a staff's templates", kFirstSlot + 3, col::FirstShotTemplate, 3},
    };
    for (const auto& c : writing) {
        for (std::int16_t past : {0, 1}) {
            SCOPED_TRACE(std::string(c.what) + (past ? ", one row past" : ", on the last row"));
            auto g = startLevel(2);
            playOn(*g);
            // The first row is 80 - size + past: an inventory of six starts at 74 and ends on row
            // 79, and with one more it starts at 75 and would need row 80.
            g->row(c.row)[c.column] = static_cast<std::int16_t>(kRows - c.size + past);
            Bytes image;
            std::string error;
            EXPECT_EQ(buildSaveImage(g->world, image, &error), !past) << error;
        }
    }

    auto saved = startLevel(2);
    playOn(*saved);
    const Bytes image = saveOf(*saved);
    const Case loading[] = {
        {"the inventory", kHero, col::FirstInventory, kSlots},
        {"the quest log", kHero, col::FirstQuestLog, kQuests},
        {"the template block", -1, 0, 5},
    };
    for (const auto& c : loading) {
        for (std::int16_t past : {0, 1}) {
            SCOPED_TRACE(std::string(c.what) + (past ? ", one row past" : ", on the last row"));
            auto g = startLevel(2);
            const auto first = static_cast<std::int16_t>(kRows - c.size + past);
            // The template block is a value of the world and not a column of a row, so it is set
            // directly. Its size of 5 in the table above is the number of templates the image
            // carries, 2 + 3.
            if (c.row < 0)
                g->world.templateBlockFirstRow = first;
            else
                g->row(c.row)[c.column] = first;
            const Snapshot before(*g);
            std::string problem;
            EXPECT_EQ(applySaveImage(g->world, image, &problem),
                      past ? SaveApplied::Refused : SaveApplied::Whole)
                << problem;
            if (past) {
                EXPECT_EQ(Snapshot(*g), before);
            }
        }
    }
}

// ---- one rule for reading and writing ----------------------------------------------------------------

// What the loader takes, the writer writes and the loader takes again, and from then on the image
// stays the same: loading it once more and saving gives the same bytes.
void expectRoundTrip(const Bytes& image, std::int16_t levelNumber, const std::string& what,
                     const std::function<void(Game&)>& prepare = {}) {
    SCOPED_TRACE(what);
    // Each pass begins with a fresh level, prepared in the same way, so nothing but the bytes of
    // the image is handed from one pass to the next.
    auto load = [&](const Bytes& file) {
        auto g = startLevel(levelNumber);
        if (prepare) prepare(*g);
        std::string problem;
        EXPECT_EQ(applySaveImage(g->world, file, &problem), SaveApplied::Whole) << problem;
        Bytes again;
        std::string error;
        EXPECT_TRUE(buildSaveImage(g->world, again, &error)) << error;
        return again;
    };
    // The first pass may alter the image: it fills up HP and MP and gives slots new owners and
    // spare rows. That is why the comparison is made between later passes and not with the image
    // given.
    const Bytes first = load(image);
    const Bytes second = load(first);
    EXPECT_EQ(load(second), second);
}

TEST_F(SaveFile, EveryLoadedSaveIsWrittenSoThatItLoadsAgain) {
    // No inventory at all and no quick-use item, on a level whose hero has one: the level's quick
    // item stays, and is no slot of the saved inventory.
    {
        auto saved = startLevel(2);
        playOn(*saved);
        saved->hero()[col::InventorySize] = 0;
        saved->hero()[col::QuickItem] = -1;
        saved->hero()[col::Weapon] = -1;
        // Row 10 would be the first slot of a normal inventory. With a saved size of 0 it is no
        // slot, so the writer must not store it as slot 0, an image the loader could not accept.
        const auto levelsQuickItem = [](Game& g) { g.hero()[col::QuickItem] = kFirstSlot; };
        expectRoundTrip(saveOf(*saved), 2, "no inventory, no quick-use item", levelsQuickItem);
        auto g = startLevel(2);
        levelsQuickItem(*g);
        ASSERT_EQ(applySaveImage(g->world, saveOf(*saved)), SaveApplied::Whole);
        Bytes image = saveOf(*g);
        std::size_t at = playerColumn(col::QuickItem);
        std::int16_t stored = 0;
        get16(1, image, at, stored);
        EXPECT_EQ(stored, -1) << "a quick item that is no slot is saved as none";
    }
    // A potion whose first-template column is set ahead of a staff: the running number moves on
    // at the potion though only the staff's templates are carried.
    for (std::int16_t staffNumber :
         {std::int16_t(3), std::int16_t(1)}) { // the running number, the weapons' own
        auto saved = startLevel(2);
        playOn(*saved);
        saved->hero()[col::InventorySize] = 4;
        saved->hero()[col::QuickItem] = -1;
        std::int16_t* potion = saved->row(kFirstSlot);
        // The first staff is overwritten with a potion, leaving four slots in use: potion, empty,
        // potion and Frost. The image then carries just the three templates of Frost.
        std::copy_n(saved->row(kFirstSlot + 2), N, potion);
        potion[col::FirstShotTemplate] = 1;
        potion[col::ShotTemplateCount] = 2;
        Bytes image = saveOf(*saved);
        ASSERT_EQ(saved->row(kFirstSlot + 3)[col::Kind], Staff);
        // The staff in the fourth slot, after the potion, the empty slot and the other potion.
        std::size_t staff = kFirstSlotByte;
        // The offset has to be summed up because names vary in length: a potion takes 62 + 14
        // bytes and the empty slot 62, so the staff starts at 70 + 76 + 62 + 76 = 284.
        for (int i = 0; i < 3; ++i)
            staff += 2 * N + (saved->row(kFirstSlot + i)[col::Kind] > 0
                                  ? textRecordSize(saved->name(kFirstSlot + i).c_str())
                                  : 0);
        std::size_t at = staff + 2 * col::FirstShotTemplate;
        std::int16_t written = 0;
        get16(1, image, at, written);
        ASSERT_EQ(written, 3) << "the writer's running number";
        // 3 repeats what the writer stored, counting the potion's two, and 1 counts the weapons'
        // templates alone. Both have to load and lead to the same row, the first of the template
        // block.
        set16(image, staff + 2 * col::FirstShotTemplate, staffNumber);
        expectRoundTrip(image, 2, "a potion numbered before a staff numbered " + std::to_string(staffNumber));
        auto g = startLevel(2);
        ASSERT_EQ(applySaveImage(g->world, image), SaveApplied::Whole);
        EXPECT_EQ(g->row(kFirstSlot + 3)[col::FirstShotTemplate], kTemplateBlock)
            << "where its templates went";
        // The amount -33 identifies the template as the one from row 33, so the right rows were
        // carried and not just the right number of them.
        EXPECT_EQ(rowOf(*g, kTemplateBlock)[col::EffectAmount1], -kFrostTemplates);
    }
    // A potion marked worn, which no rule does: the load takes the mark off instead of using one
    // up, as wearing it again would on every load.
    {
        auto saved = startLevel(2);
        playOn(*saved);
        saved->row(kFirstSlot + 2)[col::Equipped] = 1;
        expectRoundTrip(saveOf(*saved), 2, "a worn potion");
        auto g = startLevel(2);
        ASSERT_EQ(applySaveImage(g->world, saveOf(*saved)), SaveApplied::Whole);
        EXPECT_EQ(g->row(kFirstSlot + 2)[col::Count], 3) << "none used up";
        EXPECT_EQ(g->row(kFirstSlot + 2)[col::Equipped], 0);
    }
    auto saved = startLevel(2);
    playOn(*saved);
    expectRoundTrip(saveOf(*saved), 2, "the hero three levels on");
    expectRoundTrip(saveOf(*saved), 3, "carried to the next level");
}

// Saves the loader takes, and many it refuses, from random changes to a good one: a refused one
// changes nothing, a taken one is saved so that it loads again.
TEST_F(SaveFile, RandomlyDamagedSavesAreRefusedWholeOrLoadAndSaveAgain) {
    auto saved = startLevel(2);
    playOn(*saved);
    const Bytes good = saveOf(*saved);
    std::uint32_t state = 12345;
    // The sequence is fixed by its seed, so a failing run number can be repeated. The low bits of
    // such a generator repeat after a few steps, and the shift by 8 drops them before the
    // remainder is taken.
    auto next = [&](std::uint32_t n) {
        state = state * 1103515245u + 12345u;
        return (state >> 8) % n;
    };
    // Values at the edges of what the loader checks: the signed limits, -1 and -2 around the empty
    // kind, 6 and 7 around the slot and kind counts, 30 and 31 around the column count, 79 and 80
    // around the last row.
    const std::int16_t telling[] = {-32768, -2, -1, 0, 1, 2, 3, 5, 6, 7, 30, 31, 40, 79, 80, 32767};
    int taken = 0;
    for (int run = 0; run < 3000; ++run) {
        Bytes image = good;
        for (std::uint32_t k = 0, changes = 1 + next(3); k < changes; ++k) {
            // An even offset hits one whole value and never straddles two. Up to three values are
            // changed, and two changes may fall on the same one.
            const std::size_t at = 2 * next(static_cast<std::uint32_t>(image.size() / 2));
            set16(image, at,
                  next(2) ? telling[next(std::size(telling))] : static_cast<std::int16_t>(next(65536)));
        }
        auto g = startLevel(2);
        const Snapshot before(*g);
        std::string problem;
        const SaveApplied result = applySaveImage(g->world, image, &problem);
        if (result == SaveApplied::Refused || result == SaveApplied::Newer) {
            ASSERT_EQ(Snapshot(*g), before) << "run " << run << ": " << problem;
            continue;
        }
        // A load that stopped for want of name slots counts as taken too: it has changed the
        // world, so the world it leaves must still give a save that is not refused.
        ++taken;
        Bytes again;
        std::string error;
        ASSERT_TRUE(buildSaveImage(g->world, again, &error)) << "run " << run << ": " << error;
        auto h = startLevel(2);
        ASSERT_NE(applySaveImage(h->world, again, &problem), SaveApplied::Refused)
            << "run " << run << ": " << problem;
    }
    // Guards the test itself: if nearly everything were refused, the saving and loading again
    // above would hardly ever run and the test would pass without showing much.
    EXPECT_GT(taken, 300) << "most single changes still make a save";
}

// The weapon comes back by wearing the worn staff again; a weapon row that is no slot of this
// inventory is not kept.
TEST_F(SaveFile, TheWornWeaponIsEquippedAgainAndAStrayWeaponRowIsDropped) {
    // Row 45 lies in the template block and is no slot. It gives way to the worn staff where there
    // is one and becomes -1 where there is none. A weapon row inside the inventory, slot 3, is
    // kept even though that staff is not marked worn.
    struct Case {
        std::int16_t savedWeapon;
        std::int16_t staffWorn;
        std::int16_t loaded;
    } cases[] = {
        {kFirstSlot, 1, kFirstSlot},         {-1, 1, kFirstSlot}, {45, 1, kFirstSlot}, {45, 0, -1},
        {kFirstSlot + 3, 0, kFirstSlot + 3}, // a slot of the inventory stays as saved
    };
    for (const auto& c : cases) {
        auto saved = startLevel(2);
        playOn(*saved);
        saved->hero()[col::Weapon] = c.savedWeapon;
        saved->row(kFirstSlot)[col::Equipped] = c.staffWorn;
        auto g = startLevel(2);
        ASSERT_EQ(applySaveImage(g->world, saveOf(*saved)), SaveApplied::Whole);
        EXPECT_EQ(g->hero()[col::Weapon], c.loaded) << c.savedWeapon << ", worn " << c.staffWorn;
        EXPECT_EQ(g->hero()[col::LastAttack], 0);
        EXPECT_EQ(g->row(kFirstSlot)[col::Equipped], c.staffWorn);
    }
}

TEST_F(SaveFile, StartingGearLeavesTheMapOfAContinuedGameWhoseHeroCarriesItsSort) {
    // Rows 62 and 63: a staff on tile (6, 6), flagged as starting gear or not.
    struct Case {
        const char* what;
        bool flagged;
        bool heroCarriesAStaff;
        bool staysOnTheMap;
    } cases[] = {
        {"starting gear, the hero has a staff", true, true, false},
        {"starting gear, saved before it was taken up", true, false, true},
        {"an ordinary staff lying there", false, true, true},
    };
    for (const auto& c : cases) {
        auto saved = startLevel(1);
        playOn(*saved);
        // Emptying the slots by their kind is enough to make the hero carry no staff: the other
        // columns stay, and the templates of an empty slot are not saved.
        if (!c.heroCarriesAStaff)
            for (std::int16_t i = 0; i < kSlots; ++i)
                if (saved->row(kFirstSlot + i)[col::Kind] == Staff)
                    saved->row(kFirstSlot + i)[col::Kind] = -1;
        saved->hero()[col::Weapon] = -1;
        auto g = startLevel(1);
        // The staff is put on the level before the load, since it is the load that decides whether
        // it stays. It is not in the saved world at all, so the map comes from the level and the
        // inventory from the file.
        g->put(62, Staff, 6, 6);
        g->row(62)[col::Owner] = -1;
        g->row(62)[col::Flags] = c.flagged ? flag::StartingGear : 0;
        ASSERT_EQ(applySaveImage(g->world, saveOf(*saved)), SaveApplied::Whole) << c.what;
        // The cell is compared with row 62 itself, so a case in which the staff should stay also
        // fails if some other row has taken its place.
        EXPECT_EQ(g->occupant(6, 6) == 62, c.staysOnTheMap) << c.what;
    }
}

} // namespace
