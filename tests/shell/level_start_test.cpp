// Starting a level: which resources are read, the pictures and the progress shown while they load,
// the binding of the world, the way back to the menus, and levels that cannot start.
#include "alloc_counter.h"
#include "shell/flow.h"
#include "shell/level_assets.h"
#include "shell_harness.h"

namespace shelltest {
namespace {

using LevelStart = Shell;

constexpr int kStart = 13;

void expectLevel(Shell& t, GameApp& a, int heroClass, int level) {
    ASSERT_EQ(a.levelLoaded, 1);
    ASSERT_TRUE(a.level);
    GameWorld& w = *a.world;
    EXPECT_EQ(a.heroClass, heroClass);
    EXPECT_EQ(w.currentLevel, level);
    EXPECT_EQ(t.text(w.textBox), t.intro(heroClass, level)) << "the class's own resource";
    EXPECT_EQ(w.mapWidth, qmtest::fixtureMapWidth(level))
        << "the map of the first class's resource of that level";
    EXPECT_EQ(w.mapHeight, qmtest::kFixtureMapHeight);
    EXPECT_EQ(w.currentMenu, nullptr);
    EXPECT_EQ(w.playerRow, qmtest::kFixturePlayerRow);
    EXPECT_EQ(w.mapCells[2][2 * 2 + 1], qmtest::kFixturePlayerRow);
}

class NewGameByClass : public Shell, public ::testing::WithParamInterface<int> {};

TEST_P(NewGameByClass, LoadsLevelOneOfTheClassWithTheMapOfTheFirstClass) {
    const int heroClass = GetParam();
    GameApp& a = start();
    newGame(heroClass);
    EXPECT_EQ(a.levelResource, 6000 + 5 * heroClass);
    expectLevel(*this, a, heroClass, 1);
    EXPECT_EQ(a.newGame, 1);
    EXPECT_EQ(world().levelsUnlocked, 1);
    EXPECT_EQ(a.levelActive, 1);
}
INSTANTIATE_TEST_SUITE_P(EveryClass, NewGameByClass, ::testing::Values(0, 1, 2, 3));

TEST_F(LevelStart, ContinueToTheForestAsTheHuntressReadsItsResourceThenTheForestMap) {
    GameApp& a = start();
    chooseHero(2);
    writeSave(fixtureSave(2, 3));
    chooseEntry(1); // "Continue"
    ASSERT_EQ(world().currentMenu, &a.levelList);
    chooseEntry(2); // "forest"
    EXPECT_EQ(a.levelResource, 6011);
    EXPECT_EQ(a.newGame, 0);
    EXPECT_EQ(a.levelActive, 1);
    EXPECT_EQ(world().currentMenu, &a.levelList) << "until the tick";
    tick();
    expectLevel(*this, a, 2, 2);
    EXPECT_EQ(a.newGame, 0);
}

// The progress shown on the frames drawn while the pictures load: a frame when the tile sets are
// made, one after every tile slot and every sheet (k x 100 / (T + A) for the k-th picture) when
// each picture takes long enough to read (here 5 ms, past the 2 ms between progress frames), and a
// last one after binding; the loaded level follows on the tick's own frame.
struct ProgressCase {
    qmtest::FixtureShape shape;
    std::vector<std::int16_t> frames; // empty: every value k * 100 / (T + A) once
};
void PrintTo(const ProgressCase& c, std::ostream* os) {
    *os << c.shape.tileTypes << " tile types, " << c.shape.sheets << " sheets, " << c.shape.slotsPerTile
        << " slots a tile type";
}
class LoadingProgress : public Shell, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(LoadingProgress, RisesPictureByPicture) {
    const auto& shape = GetParam().shape;
    std::vector<std::int16_t> want = GetParam().frames;
    const int total = shape.tileTypes + shape.sheets;
    if (want.empty()) {
        want.push_back(0);
        for (int k = 0; k < total; ++k)
            want.push_back(static_cast<std::int16_t>(k * 100 / total));
        want.push_back(want.back());
    }
    qmtest::TestPackOptions options;
    options.shapes[6000] = shape;
    GameApp& a = startWith(options);
    chooseHero(0);
    chooseEntry(2);
    backend.frames.clear();
    backend.msPerLookup = 5;
    const std::uint32_t before = platform::tickCount();
    tick();
    ASSERT_EQ(a.levelLoaded, 1);
    ASSERT_EQ(backend.frames.size(), want.size() + 1);
    std::vector<std::int16_t> loading;
    for (std::size_t i = 0; i + 1 < backend.frames.size(); ++i) {
        EXPECT_EQ(backend.frames[i].levelLoaded, 0);
        loading.push_back(backend.frames[i].loadProgress);
    }
    EXPECT_EQ(loading, want);
    EXPECT_EQ(backend.frames.back().levelLoaded, 1);
    EXPECT_LT(a.loadProgress, 100) << "the progress never reaches 100";
    EXPECT_EQ(a.clockBase, before + 66) << "the world clock counts from the load";
    EXPECT_EQ(a.pictures.tileImages.size(), static_cast<std::size_t>(shape.tileTypes));
    EXPECT_EQ(a.pictures.sheetImages.size(), static_cast<std::size_t>(shape.sheets));
}
INSTANTIATE_TEST_SUITE_P(Shapes, LoadingProgress,
                         ::testing::Values(ProgressCase{{2, 3, 1}, {0, 0, 20, 40, 60, 80, 80}},
                                           ProgressCase{{4, 3, 1}, {0, 0, 14, 28, 42, 57, 71, 85, 85}},
                                           ProgressCase{{0, 0, 1}, {0, 0}},
                                           // two slots per tile type: a frame after each
                                           ProgressCase{{2, 1, 2}, {0, 0, 0, 33, 33, 66, 66}},
                                           ProgressCase{{30, 32, 1},
                                                        {}}, // the size of the game's first level
                                           ProgressCase{{40, 60, 1}, {}}));

// On a faster clock the progress frames thin out, at most one every 2 ms, but the bar still
// rises through them; on a clock that stands still (headless runs) only the load's first and last
// frames are drawn, and the load ends in the same state.
struct ThrottleCase {
    std::uint32_t msPerPicture;
    std::vector<std::int16_t> frames; // the progress on each frame of the load
};
void PrintTo(const ThrottleCase& c, std::ostream* os) {
    *os << c.msPerPicture << " ms a picture";
}
class ProgressFrames : public Shell, public ::testing::WithParamInterface<ThrottleCase> {};

TEST_P(ProgressFrames, ComeAtMostEveryFewMillisecondsAndStillRise) {
    qmtest::TestPackOptions options;
    options.shapes[6000] = {30, 32, 1}; // as the game's first level: k * 100 / 62 for the k-th picture
    GameApp& a = startWith(options);
    chooseHero(0);
    chooseEntry(2);
    backend.frames.clear();
    backend.msPerLookup = GetParam().msPerPicture;
    tick();
    ASSERT_EQ(a.levelLoaded, 1);
    std::vector<std::int16_t> loading;
    for (std::size_t i = 0; i + 1 < backend.frames.size(); ++i)
        loading.push_back(backend.frames[i].loadProgress);
    EXPECT_EQ(loading, GetParam().frames);
    EXPECT_EQ(a.loadProgress, 98) << "the same progress is left whatever was drawn";
    EXPECT_EQ(a.pictures.sheetImages.size(), 32u);
}
INSTANTIATE_TEST_SUITE_P(
    Clocks, ProgressFrames,
    ::testing::Values(ThrottleCase{0, {0, 98}},
                      // a frame after every second picture: the k-th for odd k, then the last
                      ThrottleCase{1, {0,  1,  4,  8,  11, 14, 17, 20, 24, 27, 30, 33, 37, 40, 43, 46, 50,
                                       53, 56, 59, 62, 66, 69, 72, 75, 79, 82, 85, 88, 91, 95, 98, 98}}));

TEST_F(LevelStart, PicturesArePreparedOnceForDrawing) {
    GameApp& a = start();
    newGame(0);
    ASSERT_EQ(a.pictures.tileImages.size(), 3u);
    for (auto& slots : a.pictures.tileImages) {
        ASSERT_EQ(slots.size(), 1u);
        ASSERT_TRUE(slots[0]);
        EXPECT_EQ(slots[0]->width, 48);
        EXPECT_EQ(slots[0]->height, 48);
        EXPECT_EQ(slots[0]->pixels[3], 255) << "tiles are not keyed";
    }
    ASSERT_EQ(a.pictures.sheetImages.size(), 5u);
    const int sheetWidths[] = {48, 48, 48, 48, 288};
    for (int j = 0; j < 5; ++j) {
        ASSERT_TRUE(a.pictures.sheetImages[j]);
        EXPECT_EQ(a.pictures.sheetImages[j]->width, sheetWidths[j]) << "sheets at twice their size";
        EXPECT_EQ(a.pictures.sheetImages[j]->height, 48);
    }
    EXPECT_EQ(a.pictures.sheetImages[0]->pixels[3], 0) << "the hero sheet's magenta corner is keyed out";
    ASSERT_EQ(a.pictures.overlayImages.size(), 4u) << "2 x 2 pictures in the overlay sheet's row";
    for (auto& o : a.pictures.overlayImages) {
        ASSERT_TRUE(o);
        EXPECT_EQ(o->width, 48);
        EXPECT_EQ(o->pixels[3], 0) << "overlays are keyed";
    }
    ASSERT_EQ(a.pictures.statusIcons.size(), 10u);
    EXPECT_EQ(a.pictures.statusIcons[0]->width, 18);
}

TEST_F(LevelStart, ASecondLevelReplacesTheFirstLevelsPictures) {
    GameApp& a = start();
    chooseHero(0);
    writeSave(fixtureSave(0, 5));
    chooseEntry(1);
    chooseEntry(1); // "village"
    tick();
    ASSERT_EQ(a.levelLoaded, 1);
    EXPECT_EQ(a.pictures.overlayImages.size(), 4u);
    key(kStart); // the introduction closes

    world().quitRequested = 1; // the game menu's "Quit Game"
    tick();
    EXPECT_EQ(a.levelLoaded, 0);
    EXPECT_EQ(a.levelActive, 0);
    EXPECT_EQ(world().currentMenu, &world().mainMenu);
    EXPECT_EQ(a.pictures.overlayImages.size(), 4u) << "the pictures stay while the menus show";

    chooseEntry(1);
    chooseEntry(5); // "arena"
    EXPECT_TRUE(a.pictures.overlayImages.empty()) << "choosing the level released the old pictures";
    EXPECT_TRUE(a.pictures.tileImages.empty());
    tick();
    expectLevel(*this, a, 0, 5);
    EXPECT_EQ(a.pictures.overlayImages.size(), 1u) << "the last level's single overlay picture";
    EXPECT_EQ(a.pictures.statusIcons.size(), 10u);
}

struct UnplayableCase {
    const char* what;
    qmtest::TestPackOptions options;
    int heroClass;
};
void PrintTo(const UnplayableCase& c, std::ostream* os) {
    *os << c.what;
}
class UnplayableLevel : public Shell, public ::testing::WithParamInterface<UnplayableCase> {};

TEST_P(UnplayableLevel, LeadsBackToTheMainMenu) {
    GameApp& a = startWith(GetParam().options);
    const int heroClass = GetParam().heroClass;
    chooseHero(heroClass);
    chooseEntry(2);
    tick();
    EXPECT_EQ(a.levelActive, 0);
    EXPECT_EQ(a.levelLoaded, 0);
    EXPECT_EQ(a.level, nullptr);
    EXPECT_TRUE(a.pictures.tileImages.empty());
    EXPECT_EQ(world().currentMenu, &world().mainMenu);
    EXPECT_EQ(world().entities, nullptr) << "nothing is bound";
    ASSERT_NE(world().textBox, nullptr) << "the player is told, not only stderr";
    EXPECT_EQ(std::u16string(world().textBox).rfind(u"This place cannot be played", 0), 0u);
    tick(3);
    EXPECT_NE(world().textBox, nullptr) << "the box stays until the player closes it";
    key(platform::VK_RETURN);
    tick();
    EXPECT_EQ(world().textBox, nullptr);
    EXPECT_EQ(world().currentMenu, &world().mainMenu) << "and the shell goes on";
    // Another level of the same class still starts.
    writeSave(fixtureSave(heroClass, 2, 2)); // saved on the second level, which is whole
    chooseEntry(1);
    chooseEntry(2);
    tick();
    expectLevel(*this, a, heroClass, 2);
}
INSTANTIATE_TEST_SUITE_P(Cases, UnplayableLevel,
                         ::testing::Values(UnplayableCase{"missing level", {{}, {6000}, {}}, 0},
                                           UnplayableCase{"missing map", {{}, {6000}, {}}, 1},
                                           UnplayableCase{"refused by the binding", {{}, {}, {6010}}, 2}));

TEST_F(LevelStart, TravelSavesAndOffersTheLevelsOfTheSave) {
    GameApp& a = start();
    chooseHero(3);
    writeSave(fixtureSave(3, 4));
    chooseEntry(2);
    chooseEntry(1); // "Delete Old?"
    tick();
    ASSERT_EQ(a.levelLoaded, 1);
    key(kStart); // the introduction closes
    backend.takeSounds();
    world().levelsUnlocked = 4; // what the hero has earned by now: the save written on travel holds it
    world().travelDestination = 2;
    world().travelRequest = 2; // confirmed in the travel menu
    tick();
    EXPECT_EQ(world().travelRequest, 0);
    EXPECT_EQ(a.levelLoaded, 0);
    EXPECT_EQ(a.levelActive, 0);
    EXPECT_EQ(a.newGame, 0);
    EXPECT_EQ(a.loadProgress, 0);
    EXPECT_EQ(world().currentMenu, &a.levelList);
    EXPECT_EQ(entries(&a.levelList).size(), 5u) << "the placeholder and four levels";
    EXPECT_EQ(backend.takeSounds(), std::vector<int>{7015}) << "the selection sound of \"Continue\", once";

    // A save that cannot be written leaves nothing to offer: the main menu stays.
    chooseEntry(1);
    tick();
    ASSERT_EQ(a.levelLoaded, 1);
    std::filesystem::remove(savePath(a));
    std::filesystem::create_directories(std::filesystem::path(savePath(a)) / "in the way");
    world().travelRequest = 1;
    tick();
    EXPECT_EQ(world().currentMenu, &world().newGameMenu)
        << "what is at the save's name cannot be continued: kept unless the player starts afresh";
    EXPECT_EQ(text(world().textBox).rfind(u"The save cannot be loaded: it cannot be read.", 0), 0u);
}

TEST_F(LevelStart, SaveRequestsAreTakenOnTheNextTick) {
    GameApp& a = start();
    newGame(0);
    world().saveRequested = 1;
    tick();
    EXPECT_EQ(world().saveRequested, 0);
    EXPECT_EQ(a.levelLoaded, 1) << "play goes on";
}

TEST_F(LevelStart, TicksOfARunningLevelAllocateNothing) {
    GameApp& a = start();
    newGame(1);
    key(kStart); // close the introduction
    a.soundOn = 0;
    tick(5);               // warm-up
    backend.app = nullptr; // the test's own frame log would count
    AllocationCounter counter;
    for (int i = 0; i < 30; ++i) {
        world().soundCue = i % 3 == 0 ? 1 : 4;
        backend.advance(66);
        send(platform::WM_TIMER, 1);
    }
    EXPECT_EQ(counter.count(), 0);
}

// As a real run delivers them: the timer posts WM_TIMER into the queue and the loop takes it out,
// for long enough that a queue growing in blocks would have had to grow. Nothing allocates, on
// this thread or any other.
TEST_F(LevelStart, TimerTicksThroughTheMessageQueueAllocateNothing) {
    GameApp& a = start();
    newGame(1);
    key(kStart); // close the introduction
    a.soundOn = 0;
    startTimer(a);
    backend.app = nullptr; // the test's own frame log would count
    auto oneTick = [&] {
        backend.advance(66);
        backend.deliverTimers();
        backend.pumpQueued();
    };
    for (int i = 0; i < 5; ++i)
        oneTick(); // warm-up
    AllocationCounter counter(AllocationCounter::Scope::AllThreads);
    for (int i = 0; i < 200; ++i) {
        world().soundCue = i % 3 == 0 ? 1 : 4;
        oneTick();
    }
    EXPECT_EQ(counter.count(), 0);
    stopTimer(a);
}

} // namespace
} // namespace shelltest
