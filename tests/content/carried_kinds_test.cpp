// What the hero carries crosses levels by kind number (the save keeps inventory rows by kind), so
// the kinds of the shared files are numbered alike in every level, and a pack of several levels
// refuses an item or projectile kind that one level defines for itself.
#include "content_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace contenttest;

namespace {

// The meadow's carried kinds, as its level file defines them.
const std::vector<std::string> kCarriedKindLines = {
    R"(    "blade": {"category": "weapon", "idle": "folk"},)",
    R"(    "potion": {"category": "consumable", "idle": "folk"},)",
    R"(    "pelt": {"category": "pickupA", "idle": "folk"},)",
    R"(    "gold": {"category": "coins", "idle": "folk"},)",
    R"(    "bolt": {"category": "projectile", "idle": "shot"},)",
};

void replaceOnce(std::string& text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

// Moves the carried kinds out of the level file into the shared file every level includes.
void shareCarriedKinds(Fixture& f) {
    std::string moved;
    for (const std::string& line : kCarriedKindLines) {
        replaceOnce(f.files[Fixture::kLevel], line + "\n", "");
        moved += line + "\n";
    }
    replaceOnce(f.files[Fixture::kCommon], R"(  "kinds": {
)",
                R"(  "kinds": {
)" + moved);
}

// A second place on the same map: level 2, whose trader sells the wand before anything else and
// whose wolf drops coins first, so that it meets the carried kinds in another order.
void addSecondLevel(Fixture& f) {
    std::string grove = f.files[Fixture::kLevel];
    replaceOnce(grove, R"("level": 1,)", R"("level": 2,)");
    replaceOnce(grove,
                R"("stock": ["potion", "sword"], "classes": {"enchantress": {"stock": ["potion", "wand"]}})",
                R"("stock": ["wand", "sword", "potion"])");
    replaceOnce(grove, R"("loot": ["pelt", "coins"])", R"("loot": ["coins", "pelt"])");
    replaceOnce(grove, R"("unlocks": 2)", R"("unlocks": 3)");
    f.files["levels/meadow/grove.level.jsonc"] = grove;
}

// The kind of the first row of the level whose name is that text, -1 when there is none.
int kindNamed(const LevelData& level, const std::string& name) {
    for (int r = 0; r < level.entityCount; ++r)
        if (level.entities[r][col::Kind] >= 0 && textOf(level, level.entities[r][col::Name]) == name)
            return level.entities[r][col::Kind];
    return -1;
}

TEST(CarriedKinds, KeepTheirNumbersFromLevelToLevel) {
    Fixture fixture;
    shareCarriedKinds(fixture);
    addSecondLevel(fixture);
    BuiltPack built;
    buildFixture(fixture, built);
    ASSERT_TRUE(built.ok) << joined(built.errors);
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE("class " + std::to_string(c));
        Variant meadow, grove;
        loadVariant(built.pack, c, 1, meadow);
        loadVariant(built.pack, c, 2, grove);
        for (const char* item : {"Sword", "Potion", "Pelt", "Key"}) {
            const int kind = kindNamed(meadow.level, item);
            EXPECT_GE(kind, 4) << item << ": after the four heroes";
            EXPECT_EQ(kindNamed(grove.level, item), kind) << item;
            EXPECT_EQ(grove.level.kinds[kind][kindCol::Category],
                      meadow.level.kinds[kind][kindCol::Category]);
        }
    }
}

TEST(CarriedKinds, ACarriedKindOfOneLevelOnlyIsRefusedInAPackOfSeveral) {
    Fixture fixture;
    addSecondLevel(fixture); // the carried kinds stay in each level file
    BuiltPack built;
    buildFixture(fixture, built);
    ASSERT_FALSE(built.ok);
    const std::string errors = joined(built.errors);
    EXPECT_NE(errors.find("meadow.level.jsonc:16: kind 'blade' is an item or a projectile, which the hero "
                          "carries from level to level"),
              std::string::npos)
        << errors;
    EXPECT_NE(errors.find("grove.level.jsonc:21: kind 'bolt'"), std::string::npos) << errors;
}

TEST(CarriedKinds, AreAllowedInALevelOfItsOwn) {
    Fixture fixture; // one level, its carried kinds in its own file: nothing to carry them to
    BuiltPack built;
    buildFixture(fixture, built);
    EXPECT_TRUE(built.ok) << joined(built.errors);
}

TEST(CarriedKinds, LevelsMustShareTheSameFiles) {
    Fixture fixture;
    shareCarriedKinds(fixture);
    addSecondLevel(fixture);
    // The grove includes one shared file more, which puts a kind before the others.
    fixture.files["levels/common/extra.jsonc"] =
        R"({"kinds": {"ring": {"category": "wearableC", "idle": "folk"}}})";
    replaceOnce(fixture.files["levels/meadow/grove.level.jsonc"], R"("include": ["../common/heroes.jsonc"])",
                R"("include": ["../common/extra.jsonc", "../common/heroes.jsonc"])");
    BuiltPack built;
    buildFixture(fixture, built);
    ASSERT_FALSE(built.ok);
    const std::string errors = joined(built.errors);
    // The levels are read in name order, so the grove sets the list the meadow is held to.
    EXPECT_NE(errors.find("meadow.level.jsonc: shared kind 4 is 'blade', but 'ring' in "), std::string::npos)
        << errors;
    EXPECT_NE(errors.find("every level must include the same shared files"), std::string::npos) << errors;
}

} // namespace
