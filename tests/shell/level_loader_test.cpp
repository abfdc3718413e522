// loadLevel, loadLevelMap and releaseLevel over a backend that serves fixture resources.

#include "platform/backend.h"
#include "shell/game_app.h"
#include "shell/level_assets.h"
#include "shell/level_loader.h"
#include "support/level_fixture.h"

#include <gtest/gtest.h>

#include <map>

using Bytes = std::vector<std::uint8_t>;

namespace {

// Resources come from the bins map, and each Bin lookup is logged in asked, in order, whether or
// not it finds something. The other overrides return inert values: no messages, a clock that stays
// at 0, no sound and no drawing surface.
class FixtureBackend : public platform::Backend {
  public:
    std::map<int, Bytes> bins;
    // Mutable because findResource is const but still has to log the lookup.
    mutable std::vector<int> asked;

    // The span views the bytes held in bins, so it is valid only while that entry stays unchanged.
    // An unknown number gives an empty span, as does a type other than Bin, which is not logged
    // either.
    std::span<const std::uint8_t> findResource(int number, platform::ResourceType type) const override {
        if (type != platform::ResourceType::Bin) return {};
        asked.push_back(number);
        auto it = bins.find(number);
        if (it == bins.end()) return {};
        return it->second;
    }
    bool getMessage(platform::Message&) override { return false; }
    std::uint32_t tickCount() override { return 0; }
    bool playSound(int) override { return false; }
    int openDisplay(platform::WindowHandle, int) override { return 0; }
    platform::GXDisplayProperties displayProperties() override { return {}; }
    void* beginDraw() override { return nullptr; }
    void endDraw() override {}
    void closeDisplay() override {}
};

// Resource numbers are 6000 + 5 x class + level - 1, so 6006 is class 1 on level 2 and 6001 is the
// class 0 resource of that same level. 6003 holds a truncated level, while 6002 and 6004 stay
// absent for the "not found" cases.
class LevelLoader : public testing::Test {
  protected:
    void SetUp() override {
        // Class 0 carries the map; the other classes' resources do not.
        village = fixture::smallLevel(true, true);
        backend.bins[6000] = encodeLevel(village.data, village.pictureIds, true);
        auto forest = fixture::smallLevel(true, false);
        forest.data.levelNumber = 2;
        // A marker cell: finding 2 here later shows that the map came from 6001.
        forest.data.mapCells[2][6] = 2;
        backend.bins[6001] = encodeLevel(forest.data, forest.pictureIds, true);
        rogueForest = fixture::smallLevel(false, false);
        rogueForest.data.levelNumber = 2;
        // This text and the picture id below set 6006 apart from 6001, so a loader that took more
        // than the map from 6001 would fail the comparison.
        rogueForest.data.texts[0] = fixture::makeText("Rogue");
        rogueForest.pictureIds[0] = 5100;
        backend.bins[6006] = encodeLevel(rogueForest.data, rogueForest.pictureIds, false);
        Bytes broken = backend.bins[6000];
        // Cutting only the tail leaves the map readable, so reading gets as far as the entities
        // before it fails.
        broken.resize(broken.size() - 20);
        backend.bins[6003] = broken;
        platform::setBackend(&backend);
    }
    // Runs before the fixture's members are destroyed, so the platform is not left with a pointer
    // to a dead backend.
    void TearDown() override { platform::setBackend(nullptr); }

    // Puts something in all three lists, so that finding them empty later proves a release. Empty
    // tile slots and a null overlay are included because a release has to cope with them too.
    void givePictures() {
        app.pictures.tileImages.resize(3);
        app.pictures.tileImages[0].push_back(std::make_unique<Image>());
        app.pictures.sheetImages.push_back(std::make_unique<Image>());
        app.pictures.overlayImages.push_back(std::make_unique<Image>());
        app.pictures.overlayImages.push_back(nullptr);
    }
    void expectNoPictures() {
        EXPECT_TRUE(app.pictures.tileImages.empty());
        EXPECT_TRUE(app.pictures.sheetImages.empty());
        EXPECT_TRUE(app.pictures.overlayImages.empty());
    }
    void expectNoLevel() {
        EXPECT_EQ(app.level, nullptr);
        EXPECT_TRUE(app.pictureIds.empty());
    }

    FixtureBackend backend;
    GameApp app{0, 1};
    // Kept as the expected values for whole-level comparisons; the other levels are checked by
    // single fields or messages.
    fixture::Level village, rogueForest;
};

} // namespace

TEST_F(LevelLoader, TheWarriorReadsTheWholeLevelMapIncluded) {
    app.heroClass = 0;
    givePictures();
    ASSERT_EQ(loadLevel(app, 6000), 1);
    expectNoPictures(); // the old pictures go first
    ASSERT_NE(app.level, nullptr);
    std::string why;
    EXPECT_TRUE(fixture::sameLevel(village.data, *app.level, true, &why)) << why;
    EXPECT_TRUE(app.level->hasMap);
    EXPECT_EQ(app.pictureIds, village.pictureIds);
}

TEST_F(LevelLoader, AnotherClassTakesItsMapFromTheWarriorsResource) {
    app.heroClass = 1;
    ASSERT_EQ(loadLevel(app, 6006), 1);
    ASSERT_NE(app.level, nullptr);
    // The class's own resource has no map layers, so the level is incomplete until loadLevelMap
    // has run.
    EXPECT_FALSE(app.level->hasMap);
    EXPECT_TRUE(app.level->mapCells.empty());

    ASSERT_EQ(loadLevelMap(app, 6001), 1);
    EXPECT_TRUE(app.level->hasMap);
    EXPECT_EQ(app.level->mapValuesPerRow, 8);
    EXPECT_EQ(app.level->mapRows, 3);
    EXPECT_EQ(app.level->mapCells[2][6], 2);
    EXPECT_EQ(app.level->hasOverlay, 0);
    EXPECT_TRUE(app.level->overlayCells.empty());
    // Everything else is the class's own resource.
    std::string why;
    EXPECT_TRUE(fixture::sameLevel(rogueForest.data, *app.level, false, &why)) << why;
    EXPECT_EQ(app.pictureIds, rogueForest.pictureIds);
    // One lookup for each call, the class's resource first: the map is not fetched by loadLevel
    // itself.
    EXPECT_EQ(backend.asked, (std::vector<int>{6006, 6001}));
}

TEST_F(LevelLoader, ALoadReplacesThePreviousLevel) {
    app.heroClass = 0;
    ASSERT_EQ(loadLevel(app, 6000), 1);
    // Given between the two loads, so only the second load can have removed them.
    givePictures();
    ASSERT_EQ(loadLevel(app, 6001), 1);
    expectNoPictures();
    EXPECT_EQ(app.level->levelNumber, 2);
    EXPECT_EQ(app.level->mapCells[2][6], 2);
}

TEST_F(LevelLoader, AMissingOrMalformedResourceLeavesNoLevelAndSaysWhy) {
    const struct {
        const char* name;
        int number;
        std::string message;
    } cases[] = {
        {"missing", 6002, "quillmoor: level resource 6002: not found\n"},
        {"truncated", 6003, "quillmoor: level resource 6003: entities: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        app.heroClass = 0;
        // A good level is loaded first, so the failed load has to remove it and not merely refrain
        // from creating one.
        ASSERT_EQ(loadLevel(app, 6000), 1);
        givePictures();
        testing::internal::CaptureStderr();
        EXPECT_EQ(loadLevel(app, c.number), 0);
        std::string err = testing::internal::GetCapturedStderr();
        expectNoLevel();
        expectNoPictures();
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. The detail after "entities: " is left open.
        EXPECT_EQ(err.rfind(c.message, 0), 0u) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
}

TEST_F(LevelLoader, AMapThatCannotBeReadLeavesNoLevel) {
    app.heroClass = 1;
    testing::internal::CaptureStderr();
    // 6000 does hold a readable map, so the refusal comes from the absent level alone.
    EXPECT_EQ(loadLevelMap(app, 6000), 0); // no level to take it
    EXPECT_NE(testing::internal::GetCapturedStderr().find("level resource 6000: no level loaded"),
              std::string::npos);
    expectNoLevel();

    ASSERT_EQ(loadLevel(app, 6006), 1);
    testing::internal::CaptureStderr();
    // The level from 6006 is valid but has no map, and it is dropped with the failure. That is why
    // the next case has to load it again.
    EXPECT_EQ(loadLevelMap(app, 6004), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "quillmoor: level resource 6004: not found (the map layers of the level)\n");
    expectNoLevel();

    // A malformed map resource: cut inside its map cells.
    backend.bins[6009] = Bytes(backend.bins[6000].begin(), backend.bins[6000].begin() + 30);
    ASSERT_EQ(loadLevel(app, 6006), 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(loadLevelMap(app, 6009), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr().rfind("quillmoor: level resource 6009: mapCells: ", 0),
              0u);
    expectNoLevel();
}

TEST_F(LevelLoader, ReleaseFreesTheLevelAndItsPictureList) {
    app.heroClass = 0;
    ASSERT_EQ(loadLevel(app, 6000), 1);
    releaseLevel(app);
    expectNoLevel();
    // Calling clear() would empty the list but keep its buffer; a capacity of 0 shows that the
    // memory was given back.
    EXPECT_EQ(app.pictureIds.capacity(), 0u);
    releaseLevel(app); // nothing to free
    expectNoLevel();

    givePictures();
    releaseLevelPictures(app);
    expectNoPictures();
    // The second call finds the lists already empty and must leave them so.
    releaseLevelPictures(app);
    expectNoPictures();
}
