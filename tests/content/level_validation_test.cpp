// The level compiler refuses broken sources: each case breaks one rule in one file of the meadow
// and expects the build to fail with `file:line: what is wrong` pointing at the edit.
#include "content_support.h"

#include <gtest/gtest.h>

#include <functional>

using namespace contenttest;

namespace {

struct BrokenCase {
    const char* name;
    const char* file; // relative to the resources folder
    const char* find;
    const char* replace;
    const char* message;            // what the error must say
    const char* lineFile = nullptr; // where the error must point, when not at the edit
    const char* lineText = nullptr; // ... the line holding this text of lineFile
};

void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.name;
}

class BrokenSource : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenSource, IsRefusedWithFileAndLine) {
    const BrokenCase& c = GetParam();
    Fixture fixture;
    fixture.edit(c.file, c.find, c.replace);
    TempDir dir;
    fixture.write(dir.path);
    BuiltPack built;
    buildResources(dir.path, built);
    ASSERT_FALSE(built.ok) << "accepted";
    EXPECT_TRUE(built.pack.find(platform::ResourceType::Bin, 6000).empty());

    const std::string lineFile = c.lineFile ? c.lineFile : c.file;
    const std::string& text = fixture.files.at(lineFile);
    const int line = lineOf(text, c.lineText ? c.lineText : c.replace);
    ASSERT_GT(line, 0) << "the fixture has no such text";
    const std::string prefix =
        (dir.path / lineFile).lexically_normal().string() + ":" + std::to_string(line) + ": ";
    bool found = false;
    for (const std::string& e : built.errors)
        if (e.rfind(prefix, 0) == 0 && e.find(c.message) != std::string::npos) found = true;
    EXPECT_TRUE(found) << "wanted " << prefix << "..." << c.message << "\ngot:\n" << joined(built.errors);
}

const std::string kLongText = "\"doneText\": \"" + std::string(547, 'x') + "\"";
constexpr const char* kLevel = Fixture::kLevel;
constexpr const char* kCommon = Fixture::kCommon;
constexpr const char* kMap = Fixture::kMap;
constexpr const char* kCatalogue = Fixture::kCatalogue;

INSTANTIATE_TEST_SUITE_P(
    Rules, BrokenSource,
    ::testing::Values(
        // References in range and of the right category.
        BrokenCase{"weapon_not_a_weapon", kLevel, "\"weapon\": \"fangs\"", "\"weapon\": \"pelt\"",
                   "must name a weapon"},
        BrokenCase{"stock_not_an_item", kLevel, "\"stock\": [\"potion\", \"sword\"]",
                   "\"stock\": [\"potion\", \"elder\"]", "'elder' is not an item"},
        BrokenCase{"shot_not_a_projectile", kLevel, "\"shots\": [\"spark\", \"spark\"]",
                   "\"shots\": [\"spark\", \"potion\"]", "'potion' is not a projectile"},
        BrokenCase{"quest_needs_villager", kLevel, "\"needs\": \"pelt\"", "\"needs\": \"guard\"",
                   "must name an item"},
        BrokenCase{"raw_reference_to_row_0", kLevel, "\"talk\": \"Buy something.\",",
                   "\"talk\": \"Buy something.\", \"columns\": {\"FirstShopRow\": 0},",
                   "outside the table or row 0", kMap, "\"value\": \"trader\""},
        BrokenCase{"portal_to_nowhere", kMap, "\"type\": \"object\", \"value\": 12",
                   "\"type\": \"object\", \"value\": 99", "'to' names no object of the map"},
        // Inventory slots and quest-log rows.
        BrokenCase{"inventory_slots_over_24", kLevel, "\"spareRows\": 30",
                   "\"spareRows\": 30, \"inventorySlots\": 25",
                   "'inventorySlots' must be a whole number from 1 to 24"},
        BrokenCase{"inventory_longer_than_slots", kLevel, "\"spareRows\": 30",
                   "\"spareRows\": 30, \"inventorySlots\": 1",
                   "the inventory holds 2 items; the hero has 1 slots", kLevel, "\"inventory\""},
        BrokenCase{"quest_log_over_8", kLevel, "\"spareRows\": 30", "\"spareRows\": 30, \"questLogRows\": 9",
                   "'questLogRows' must be a whole number from 1 to 8"},
        // Values within 16 bits, and within what the rules can use.
        BrokenCase{"effect_beyond_16_bits", kLevel, "\"effects\": {\"hp\": 20}",
                   "\"effects\": {\"hp\": 40000}", "beyond the 16 bits"},
        BrokenCase{"raw_column_beyond_16_bits", kLevel, "\"dropChance\": 80",
                   "\"dropChance\": 80, \"columns\": {\"DropRange\": -40000}", "beyond the 16 bits"},
        BrokenCase{"price_too_high_to_buy", kLevel, "\"price\": 10", "\"price\": 20000",
                   "outside 0 to 10922"},
        BrokenCase{"stat_base_over_255", kLevel, "\"hp\": 30,", "\"hp\": 300,",
                   "'hp' (a base value) is 300, outside 0 to 205"},
        // The last place's main quest may finish the game (6), and nothing lies beyond it.
        BrokenCase{"unlocks_beyond_the_finished_game", kLevel, "\"unlocks\": 2", "\"unlocks\": 7",
                   "'unlocks' (levels unlocked) is 7, outside 1 to 6"},
        BrokenCase{"quest_count_over_14", kLevel, "\"count\": 2", "\"count\": 15",
                   "'count' is 15, outside 1 to 14"},
        // One occupant per cell, on a passable tile.
        BrokenCase{"two_objects_one_cell", kMap, "\"x\": 84, \"y\": 108", "\"x\": 60, \"y\": 108",
                   "one occupant per cell", kMap, "\"id\": 9,"},
        BrokenCase{"object_on_rock", kMap, "\"x\": 84, \"y\": 108", "\"x\": 180, \"y\": 12",
                   "whose tile is not passable; only scenery may"},
        BrokenCase{
            "unknown_object_property", kMap, "\"type\": \"object\", \"value\": 12",
            "\"type\": \"object\", \"value\": 12}, {\"name\": \"toX\", \"type\": \"int\", \"value\": 1",
            "unknown field 'toX'"},
        BrokenCase{"spawn_marker_under_a_wall", kMap, "\"x\": 36, \"y\": 84", "\"x\": 36, \"y\": 12",
                   "the spawn marker stands in the top row"},
        // Every picture in the pack.
        BrokenCase{"sheet_picture_missing", kCatalogue, "\"folk\": {\"number\": 5067",
                   "\"folk\": {\"number\": 5099", "picture 5099 ('folk') is not in the pack", kLevel,
                   "\"folk\": {\"category\": \"villager\""},
        BrokenCase{"tile_picture_missing", kCatalogue, "\"rock\": {\"number\": 5002",
                   "\"rock\": {\"number\": 5098", "picture 5098 ('rock') is not in the pack", kLevel,
                   "\"art\": \"rock\""},
        BrokenCase{"sheet_width_not_frames", kCatalogue, "\"frames\": 2, \"facings\": 8",
                   "\"frames\": 5, \"facings\": 8", "does not divide into 40 frames", kCommon,
                   "\"warrior\": {"},
        // Texts ASCII and within 546 characters.
        BrokenCase{"text_not_ascii", kLevel, "\"talk\": \"Hello.\"", "\"talk\": \"Hell\\u00f6.\"",
                   "outside printable ASCII"},
        BrokenCase{"text_too_long", kLevel, "\"doneText\": \"Done.\"", kLongText.c_str(),
                   "is 547 characters long; at most 546"},
        BrokenCase{"item_name_too_long", kLevel, "\"name\": \"Sword\"",
                   "\"name\": \"A Very Long Sword Of The Meadowlands\"", "at most 30 fit an item name"},
        BrokenCase{"intro_not_ascii_for_one_class", kLevel, "\"A rogue in the meadow.\"",
                   "\"A rogue in the meadow.\\t\"", "(for the Rogue)"},
        // Unknown names.
        BrokenCase{"unknown_entity_on_the_map", kMap, "\"value\": \"trader\"", "\"value\": \"tradr\"",
                   "unknown entity 'tradr'"},
        BrokenCase{"unknown_kind", kLevel, "\"kind\": \"beast\"", "\"kind\": \"beest\"",
                   "unknown kind 'beest'"},
        BrokenCase{"unknown_field", kLevel, "\"dropChance\": 80", "\"dropChanse\": 80",
                   "unknown field 'dropChanse' for a monster"},
        BrokenCase{"field_of_another_group", kLevel, "\"amount\": 12", "\"amount\": 12, \"talk\": \"Clink.\"",
                   "'talk' does not apply to coins"},
        BrokenCase{"unknown_quest", kLevel, "\"quests\": [\"pelts\", \"main\"]",
                   "\"quests\": [\"pelts\", \"mian\"]", "unknown quest 'mian'"},
        BrokenCase{"unknown_art", kLevel, "\"bolt\": {\"category\": \"projectile\", \"idle\": \"shot\"}",
                   "\"bolt\": {\"category\": \"projectile\", \"idle\": \"shoot\"}",
                   "names the picture 'shoot'"},
        BrokenCase{"unknown_tile_type", "levels/meadow/terrain.tsj", "\"value\": \"rock\"",
                   "\"value\": \"rocks\"", "names the unknown tile type 'rocks'", kMap, "1, 1, 2, "},
        BrokenCase{"unknown_stat", kLevel, "\"effects\": {\"hp\": 20}", "\"effects\": {\"hpp\": 20}",
                   "unknown stat 'hpp'"},
        BrokenCase{"unknown_raw_column", kLevel, "\"dropChance\": 80",
                   "\"dropChance\": 80, \"columns\": {\"DropRnge\": 40}", "unknown column 'DropRnge'"},
        BrokenCase{"raw_column_kind", kLevel, "\"dropChance\": 80",
                   "\"dropChance\": 80, \"columns\": {\"Kind\": 3}", "the kind is set with 'kind'"},
        BrokenCase{"unknown_class_override", kLevel, "\"rogue\": {\"stl\": 3}", "\"thief\": {\"stl\": 3}",
                   "unknown class 'thief'"},
        // Duplicate names.
        BrokenCase{"duplicate_key_in_one_object", kLevel,
                   "\"pelt\": {\"kind\": \"pelt\", \"name\": \"Pelt\", \"price\": 2},",
                   "\"pelt\": {\"kind\": \"pelt\", \"name\": \"Pelt\", \"price\": 2},\n    \"pelt\": "
                   "{\"kind\": \"pelt\"},",
                   "'pelt' is given twice in one object", kLevel, "\"pelt\": {\"kind\": \"pelt\"},"},
        BrokenCase{"duplicate_across_files", kCommon, "\"huntress\": {\"category\": \"hero\"",
                   "\"folk\": {\"category\": \"villager\", \"idle\": \"folk\"},\n    \"huntress\": "
                   "{\"category\": \"hero\"",
                   "kind 'folk' is defined twice (first at", kLevel, "\"folk\": {\"category\": \"villager\""},
        BrokenCase{"second_player", kMap, "\"value\": \"guard\"", "\"value\": \"hero\"",
                   "a second player object", kMap, "\"id\": 6,"},
        // The hero must be able to arm himself: the game clears his weapon when the level starts.
        BrokenCase{"no_weapon_to_take_up", kMap, "\"value\": \"sword\"", "\"value\": \"potion\"",
                   "the hero has no weapon he can take up", kMap, "\"value\": \"hero\""},
        BrokenCase{"starting_weapon_of_another_class", kLevel, "\"delay\": 12, \"price\": 10",
                   "\"delay\": 12, \"price\": 10, \"requiredClass\": \"warrior\"",
                   "the hero has no weapon he can take up", kMap, "\"value\": \"hero\""},
        BrokenCase{"worn_at_start", kLevel, "\"name\": \"Pelt\", \"price\": 2",
                   "\"name\": \"Pelt\", \"price\": 2, \"columns\": {\"Equipped\": 1}",
                   "a worn item cannot be used again"},
        BrokenCase{"spawn_marker_under_an_item", kMap, "\"x\": 36, \"y\": 84", "\"x\": 60, \"y\": 60",
                   "the cell above the spawn marker must be free and passable"},
        // Stand-ins and includes.
        BrokenCase{"as_unknown_entity", kLevel, "\"flower\": {\"kind\": \"flower\"}",
                   "\"flower\": {\"as\": \"flour\"}", "unknown entity 'flour'"},
        BrokenCase{"as_in_a_circle", kLevel, "\"flower\": {\"kind\": \"flower\"}",
                   "\"flower\": {\"as\": \"flower\"}", "'as' goes round in a circle"},
        BrokenCase{"missing_map", kLevel, "\"map\": \"meadow.tmj\"", "\"map\": \"field.tmj\"",
                   "field.tmj does not exist"},
        BrokenCase{"missing_include", kLevel, "[\"../common/heroes.jsonc\"]", "[\"../common/heros.jsonc\"]",
                   "heros.jsonc does not exist"},
        BrokenCase{"unknown_top_level_key", kLevel, "\"level\": 1,", "\"level\": 1, \"entites\": {},",
                   "unknown key 'entites'"},
        // Form of the files.
        BrokenCase{"json_syntax", kLevel, "\"level\": 1,", "\"level\": 1", "expected ',' or '}'", kLevel,
                   "\"map\""},
        BrokenCase{"flipped_tile", kMap, "   1, 1, 1, 1, 1, 1, 1, 2, \n",
                   "   1, 1, 1, 1, 1, 1, 1, 2147483650, \n", "a flipped or rotated tile"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LevelCompiler, ReportsEveryProblemNotJustTheFirst) {
    Fixture fixture;
    fixture.edit(kLevel, "\"dropChance\": 80", "\"dropChanse\": 80");
    fixture.edit(kLevel, "\"talk\": \"Hello.\"", "\"talk\": 7");
    BuiltPack built;
    buildFixture(fixture, built);
    ASSERT_FALSE(built.ok);
    EXPECT_NE(joined(built.errors).find("dropChanse"), std::string::npos) << joined(built.errors);
    EXPECT_NE(joined(built.errors).find("the talk of 'elder' must be a text"), std::string::npos)
        << joined(built.errors);
    // A problem every class has is said once, without naming classes.
    for (const auto& e : built.errors)
        EXPECT_EQ(e.find("(for the"), std::string::npos) << e;
}

// A trader's gear that the place gives away anyway is a warning with its stock line, the build
// going on; what is used up (the potion the quest also gives) is no reason for one.
TEST(LevelCompiler, WarnsOfStockThePlaceGivesAway) {
    struct Case {
        const char* find;
        const char* replace;
        std::vector<std::string> warnings; // each "what (for whom)", in order
    };
    const std::string stockLine = "\"stock\": [\"potion\", \"sword\"]";
    const std::string why = ": a shop should sell what the place does not give away";
    const std::string sword = "warning: Trader sells the Sword, which lies on the map at (2, 1)" + why +
                              " (for the Warrior, the Rogue and the Huntress)";
    const std::string wand =
        "warning: Trader sells the Wand, which is the reward of \"Pelts\"" + why + " (for the Enchantress)";
    const Case cases[] = {
        {"", "", {sword}},
        {"\"rewardItem\": \"potion\"", "\"rewardItem\": \"wand\"", {sword, wand}},
        {"\"stock\": [\"potion\", \"sword\"]", "\"stock\": [\"potion\"]", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.replace);
        Fixture fixture;
        if (*c.find) fixture.edit(kLevel, c.find, c.replace);
        BuiltPack built;
        buildFixture(fixture, built);
        ASSERT_TRUE(built.ok) << joined(built.errors);
        ASSERT_EQ(built.warnings.size(), c.warnings.size()) << joined(built.warnings);
        const std::string where =
            std::string(kLevel) + ":" + std::to_string(lineOf(fixture.files.at(kLevel), stockLine));
        for (std::size_t i = 0; i < c.warnings.size(); ++i) {
            EXPECT_NE(built.warnings[i].find(where + ": "), std::string::npos) << built.warnings[i];
            EXPECT_NE(built.warnings[i].find(c.warnings[i]), std::string::npos) << built.warnings[i];
        }
    }
}

TEST(LevelCompiler, ChecksDefinitionsNothingUses) {
    Fixture fixture;
    fixture.edit(kLevel, "\"flower\": {\"kind\": \"flower\"}",
                 "\"flower\": {\"kind\": \"flower\"},\n    \"spare\": {\"kind\": \"potion\", \"name\": "
                 "\"Spare\", \"price\": -1}");
    BuiltPack built;
    buildFixture(fixture, built);
    ASSERT_FALSE(built.ok);
    EXPECT_NE(joined(built.errors).find("'price' (a purchase costs three times it) is -1"), std::string::npos)
        << joined(built.errors);
}

} // namespace

namespace {

TEST(LevelStage, TwoFilesForOnePlaceAreRefused) {
    Fixture fixture;
    fixture.files["levels/meadow/again.level.jsonc"] = fixture.files.at(kLevel);
    BuiltPack built;
    buildFixture(fixture, built);
    ASSERT_FALSE(built.ok);
    EXPECT_NE(joined(built.errors).find("BIN 6000 is already made from"), std::string::npos)
        << joined(built.errors);
}

TEST(LevelStage, LevelsNeedTheArtCatalogue) {
    Fixture fixture;
    fixture.files.erase(kCatalogue);
    BuiltPack built;
    buildFixture(fixture, built);
    ASSERT_FALSE(built.ok);
    EXPECT_NE(joined(built.errors).find("sheets.json: missing"), std::string::npos) << joined(built.errors);
}

} // namespace

// A one-line text is measured where the game shows it, with the marks its list adds: the longest
// that fits is accepted, one letter more (10 pixels on the screen) is refused, pointing at the text.
// The meadow's pictures are 24 pixels wide, 48 on the screen; its font is the game's 10-pixel cell,
// so n letters ink 10n - 1 pixels, and a place "has" the widest run of letters it shows whole.
TEST(LevelCompiler, RefusesATextTooWideForWhereTheGameShowsIt) {
    struct WidthCase {
        const char* where; // the text as the fixture has it
        int fitting;       // the most letters it may have there
        const char* message;
    };
    const WidthCase cases[] = {
        // A centred list of 240 pixels: "(done)" after a quest title, "99x" before a potion.
        {"\"title\": \"Pelts\"", 18, "with its marks \"(done)\"; the quest list has 239"},
        {"\"name\": \"Potion\"", 21, "with its marks \"99x\"; the inventory list has 239"},
        {"\"name\": \"Sword\"", 23, "with its marks \"*\"; the inventory list has 239"},
        // The panel runs from x 4 to the portrait at 192: a price of 4 is asked as 12g.
        {"\"name\": \"Potion\"", 14, "with its marks \" 12g\"; the trade panel beside its picture has 179"},
        // A sale says the money after it: up to 30000.
        {"\"name\": \"Pelt\"", 14, "with its marks \"/30000\"; the notification of its sale has 199"},
        // A label starts at the left of a villager on the tile left of the hero (x 48).
        {"\"name\": \"Trader\"", 19, "the label over it on the map has 189"},
        // The target bar leaves 20 pixels each side.
        {"\"name\": \"Wolf\"", 20, "the target bar has 199"},
    };
    for (const WidthCase& c : cases) {
        SCOPED_TRACE(c.message);
        const std::string key = std::string(c.where).substr(0, std::string(c.where).find(':') + 3);
        for (int letters : {c.fitting, c.fitting + 1}) {
            const std::string replace = key + std::string(static_cast<std::size_t>(letters), 'M') + "\"";
            Fixture fixture;
            fixture.edit(kLevel, c.where, replace);
            TempDir dir;
            fixture.write(dir.path);
            BuiltPack built;
            buildResources(dir.path, built);
            const std::string errors = joined(built.errors);
            const bool refused = errors.find(c.message) != std::string::npos;
            EXPECT_EQ(refused, letters > c.fitting) << letters << " letters:\n" << errors;
            if (letters == c.fitting) continue;
            const std::string prefix = (dir.path / kLevel).lexically_normal().string() + ":" +
                                       std::to_string(lineOf(fixture.files.at(kLevel), replace)) + ": ";
            EXPECT_NE(errors.find(prefix), std::string::npos) << errors;
        }
    }
}
