// The world update and the whole timer tick on a busy level: a 30 x 30 map with 60 creatures
// (monsters, some hurt or armed and already after the hero, and villagers) among scenery and
// items, the hero walking a square round the middle. The tick is the shell's own: the world
// update, the requests, the sound cue, the frame and its presentation on a 240 x 320 565 display.
#include "data/embedded_pack.h"
#include "gfx/back_buffer.h"
#include "model/entity.h"
#include "model/game_world.h"
#include "platform/headless/headless_backend.h"
#include "platform/resource_pack.h"
#include "render/frame.h"
#include "rules/movement.h"
#include "rules/world_update.h"
#include "shell/flow.h"
#include "shell/game_app.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr std::int16_t kSide = 30;
// Row 1 is the hero, 2 the marker, 3 to 62 the creatures, 63 to 92 scenery and items, and 200 to
// 214 the weapons.
constexpr std::int16_t kRows = 300;
constexpr std::int16_t kHero = 1;
// Kinds: 0 scenery, 1 hero, 2 monster, 3 villager, 4 coins, 5 potion, 6 weapon.
constexpr std::int16_t kCategories[] = {0, 7, 6, 5, 12, 1, 2};
constexpr std::int16_t kDirections = 8;
// Used both for the animation table and for the width of the sheets in RunningGame::start, so the
// two agree.
const std::int16_t kFrames[3] = {4, 6, 4}; // idle, moving, attacking

// The base goes into the low byte and the modifier into the high one, a negative modifier as 50
// plus its size: packed(30, -3) is 53 * 256 + 30 = 13598. A positive modifier must stay at 50 or
// below, or it would read as a negative one.
std::int16_t packed(std::int32_t base, std::int32_t modifier = 0) {
    std::uint32_t high = static_cast<std::uint32_t>(modifier >= 0 ? modifier : 50 - modifier) & 0xFF;
    return static_cast<std::int16_t>(static_cast<std::uint16_t>((high << 8) | (base & 0xFF)));
}

// Each pixel gets an alpha of 255, which is what the opaque flag set at the end promises.
std::unique_ptr<Image> solid(std::int32_t width, std::int32_t height, std::uint8_t shade) {
    auto image = std::make_unique<Image>();
    image->width = width;
    image->height = height;
    const std::size_t n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    image->pixels = std::make_unique<std::uint8_t[]>(n * 4);
    for (std::size_t i = 0; i < n; ++i) {
        std::uint8_t* p = &image->pixels[i * 4];
        p[0] = shade;
        p[1] = static_cast<std::uint8_t>(shade / 2);
        p[2] = static_cast<std::uint8_t>(255 - shade);
        p[3] = 255;
    }
    image->opaque = true; // as loading marks it
    return image;
}

// The copy includes the terminating zero, hence n + 1 characters and a loop that runs up to n
// itself.
std::unique_ptr<char16_t[]> text(const char16_t* s) {
    std::size_t n = 0;
    while (s[n])
        ++n;
    auto out = std::make_unique<char16_t[]>(n + 1);
    for (std::size_t i = 0; i <= n; ++i)
        out[i] = s[i];
    return out;
}

// The busy level. Positions are spread by a fixed pseudo-random sequence, so every run is alike.
std::unique_ptr<LevelData> busyLevel() {
    auto level = std::make_unique<LevelData>();
    level->levelNumber = 1;
    level->overlaySheetRow = -1;
    level->frameSheetRow = -1;
    // Indexed by kind: place stores the kind as the entity's name, so the order here must follow
    // that of kCategories.
    const char16_t* texts[] = {u"Welcome.", u"Hero", u"Rat", u"Elder", u"Coins", u"Potion", u"Axe"};
    level->textCount = 7;
    for (auto* t : texts)
        level->texts.push_back(text(t));
    level->tileTypeCount = 3;
    level->tileTypes.resize(3, 4);
    level->tileTypes[0][2] = 1; // grass
    level->tileTypes[1][2] = 0; // rock
    level->tileTypes[2][2] = 1; // road
    level->tileTypes[2][3] = 4;
    for (int t = 0; t < 3; ++t)
        level->tileTypes[t][1] = 1; // one picture each
    level->animationCount = 3;
    level->animations.resize(3, 4);
    for (int d = 0; d < 3; ++d) {
        level->animations[d][1] = kFrames[d];
        level->animations[d][2] = kDirections;
        level->animations[d][3] = 1;
    }
    level->kindCount = 7;
    level->kinds.resize(7, 5);
    for (int k = 0; k < 7; ++k) {
        level->kinds[k][0] = kCategories[k];
        level->kinds[k][1] = static_cast<std::int16_t>(k < 7 ? k : -1);
        level->kinds[k][2] = 0;
        level->kinds[k][3] = 1;
        level->kinds[k][4] = 2;
    }
    level->entityCount = kRows;
    level->entities.resize(kRows, 31);
    // -1 marks a row as empty. This comes before anything is placed, and the rows not filled later
    // keep it.
    for (int r = 0; r < kRows; ++r)
        level->entities[r][0] = -1;
    // Each square takes two values, so x starts at 2 * x: first the tile type, then the row of the
    // entity standing there, or -1.
    level->mapValuesPerRow = kSide * 2;
    level->mapRows = kSide;
    level->mapCells.resize(kSide, kSide * 2);
    level->hasMap = true;
    // Player row, -, spawn marker, projectile pool (none), templates, -, -, intro text, spare rows.
    level->trailer = {kHero, 0, 2, 250, 0, 260, 0, 0, 0, 270, 20, 7, 0};

    std::uint32_t seed = 11;
    // Gives 0 to n - 1. Everything below draws from this one sequence, so one more call in the
    // middle changes all of the level that follows.
    auto next = [&](std::uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<std::int32_t>((seed >> 16) % n);
    };
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            // One square in twelve is rock, and a tenth of the others road: of the 900 squares
            // about 75 are rock, 83 road and the rest grass. The second draw happens only if the
            // first did not give rock.
            level->mapCells[y][2 * x] = static_cast<std::int16_t>(next(12) == 0 ? 1 : next(10) == 0 ? 2 : 0);
            level->mapCells[y][2 * x + 1] = -1;
        }
    // A tile is 240 units wide and the entity stands at its centre, so the hero on tile 15 is at
    // 15 * 240 + 120 = 3720. The square turns to grass, so nobody starts on rock, and records the
    // row, which is how freeCell knows it is taken.
    auto place = [&](std::int16_t row, std::int16_t kind, int tx, int ty) {
        std::int16_t* e = level->entities[row];
        e[col::Kind] = kind;
        e[col::X] = static_cast<std::int16_t>(tx * 240 + 120);
        e[col::Y] = static_cast<std::int16_t>(ty * 240 + 120);
        e[col::Name] = kind;
        e[col::Action] = action::Idle;
        e[col::Hp] = packed(30);
        e[col::Speed] = packed(10);
        e[col::Target] = -1;
        e[col::Weapon] = -1;
        level->mapCells[ty][2 * tx] = 0;
        level->mapCells[ty][2 * tx + 1] = row;
    };
    place(kHero, 1, 15, 15);
    level->entities[kHero][col::QuickItem] = -1;
    level->entities[kHero][col::Stealth] = packed(4);
    place(2, 0, 15, 18); // the spawn marker stands in for scenery here

    std::int16_t row = 3;
    // Draws squares until one has no entity; the terrain needs no test, since place resets it.
    // With 92 entities on 900 squares a free one is found quickly.
    auto freeCell = [&](int& tx, int& ty) {
        do {
            tx = next(kSide);
            ty = next(kSide);
        } while (level->mapCells[ty][2 * tx + 1] != -1);
    };
    for (int i = 0; i < 60; ++i, ++row) {
        int tx, ty;
        freeCell(tx, ty);
        // Every sixth creature is a villager, which gives 10 villagers and 50 monsters.
        bool villager = i % 6 == 5;
        place(row, villager ? 3 : 2, tx, ty);
        std::int16_t* e = level->entities[row];
        // Speeds run from 6 to 25 and levels from 0 to 4.
        e[col::Speed] = packed(6 + next(20));
        e[col::Level] = static_cast<std::int16_t>(next(5));
        if (!villager) {
            if (i % 2) e[col::Hp] = packed(30, -3); // hurt: it comes after the hero
            if (i % 3 == 0) e[col::Target] = kHero;
            // Villagers have odd numbers, so each multiple of 4 is a monster and 15 of them are
            // armed. The weapon has a row of its own but no square on the map. Monster 8, for one,
            // carries row 202 with shot template 260, while monster 4 carries row 201 without one.
            if (i % 4 == 0) {
                std::int16_t weapon = static_cast<std::int16_t>(200 + i / 4);
                level->entities[weapon][col::Kind] = 6;
                level->entities[weapon][col::AttackDelay] = 20;
                level->entities[weapon][col::FirstShotTemplate] =
                    static_cast<std::int16_t>(i % 8 == 0 ? 260 : 0);
                e[col::Weapon] = weapon;
            }
        }
    }
    // Ten each of scenery, coins and potions, in the rows right after the creatures.
    for (int i = 0; i < 30; ++i, ++row) {
        int tx, ty;
        freeCell(tx, ty);
        place(row, static_cast<std::int16_t>(i % 3 == 0 ? 0 : i % 3 == 1 ? 4 : 5), tx, ty);
    }
    return level;
}

// The hero walks a square of 40 updates a side and turns; the shell would do the same on keys.
std::int32_t walkCommand(const GameWorld& world, std::int64_t update) {
    // A lap takes 160 updates: update 95 gives 95 / 40 = 2, so the hero walks left.
    switch ((update / 40) % 4) {
    case 0:
        return world.rightCommand;
    case 1:
        return world.downCommand;
    case 2:
        return world.leftCommand;
    default:
        return world.upCommand;
    }
}

// Counts 66 ms an update in steps of 100 ms, so update 1000 is at 660. The remainder keeps it
// within 16 bits: at update 49,649 it starts again from 0.
std::int16_t clockOf(std::int64_t update) {
    return static_cast<std::int16_t>((update * 66 / 100) % 32768);
}

void fail(benchmark::State& state, const std::string& why) {
    state.SkipWithError(why.c_str());
}

// ---- the world update alone ---------------------------------------------------------------------

void BM_UpdateWorld(benchmark::State& state) {
    platform::HeadlessBackend backend;
    platform::setBackend(&backend);
    auto world = std::make_unique<GameWorld>();
    initWorld(*world, std::nullopt);
    // A fixed seed, so each run plays out the same.
    configureWorld(*world, {.seed = 1234});
    auto level = busyLevel();
    std::string error;
    if (!bindLevel(*world, *level, &error)) return fail(state, "the level does not bind: " + error);
    // A text box that binding may have opened is dropped, so the updates are measured with none on
    // screen.
    world->textBox = nullptr;

    std::int64_t update = 0;
    for (auto _ : state) {
        world->pendingCommand = walkCommand(*world, update);
        updateWorld(*world, clockOf(update));
        // No shell runs here to take the cue, so it is cleared by hand before the next update.
        world->soundCue = -1;
        ++update;
    }
    state.SetItemsProcessed(state.iterations());
    // Released while the level it was bound to still exists, since the level is a local destroyed
    // before the world.
    releaseWorld(*world);
    platform::setBackend(nullptr);
}
BENCHMARK(BM_UpdateWorld);

// ---- the whole tick -------------------------------------------------------------------------------

struct RunningGame {
    // Members are destroyed in reverse order, so the pack and the backend outlast the application
    // that uses them.
    platform::ResourcePack pack;
    platform::HeadlessBackend backend;
    std::unique_ptr<GameApp> app;

    // On failure it returns false with the reason in error, and the destructor cleans up whatever
    // was set up by then.
    bool start(std::string& error) {
        if (!pack.open(embeddedPack(), &error)) return false;
        backend.setResourcePack(&pack);
        backend.setDocumentsFolder("/tmp/quillmoor-bench");
        platform::setBackend(&backend);
        app = std::make_unique<GameApp>(0, 1);
        if (!initialize(*app)) {
            error = "the application does not start";
            return false;
        }
        GameApp& a = *app;
        // The application owns the level from here on, so it lives as long as the world bound to
        // it needs it.
        a.level = busyLevel();
        if (!bindLevel(*a.world, *a.level, &error)) return false;
        a.world->textBox = nullptr;
        a.world->currentMenu = nullptr;
        // The level's pictures, as loading them would leave them: a tile picture per type, a sheet
        // per animation row (frames x directions frames of 32 x 40).
        a.pictures.tileImages.clear();
        // The outer index is the tile type, the inner one the picture; one picture each, as
        // busyLevel declares.
        for (int t = 0; t < a.level->tileTypeCount; ++t) {
            a.pictures.tileImages.emplace_back();
            a.pictures.tileImages.back().push_back(solid(48, 48, static_cast<std::uint8_t>(60 + 40 * t)));
        }
        a.pictures.sheetImages.clear();
        // With 8 directions the sheets are 1024, 1536 and 1024 pixels wide.
        for (int d = 0; d < a.level->animationCount; ++d)
            a.pictures.sheetImages.push_back(
                solid(32 * kFrames[d] * kDirections, 40, static_cast<std::uint8_t>(200 - 30 * d)));
        // Past the title, with the level loaded and no progress left to show, as the pictures were
        // made above instead of being read.
        a.onTitle = 0;
        a.levelActive = 1;
        a.levelLoaded = 1;
        a.loadProgress = 0;
        // The game's clock starts from the backend's present time.
        a.clockBase = backend.tickCount();
        return true;
    }
    // The order matters: the application shuts down and the buffer goes while the backend is still
    // installed, and the pointer is cleared before the backend itself is destroyed. Without an
    // application, shutdown is skipped.
    ~RunningGame() {
        if (app) shutdown(*app);
        app.reset();
        BackBuffer::destroyInstance();
        platform::setBackend(nullptr);
    }
};

void BM_Tick(benchmark::State& state) {
    RunningGame game;
    std::string error;
    if (!game.start(error)) return fail(state, error);
    GameApp& app = *game.app;
    std::int64_t update = 0;
    for (auto _ : state) {
        // The command is set before the tick that carries it out, and the fake clock moves by one
        // timer period, so game time passes evenly however fast the loop runs.
        app.world->pendingCommand = walkCommand(*app.world, update++);
        game.backend.advance(66);
        tick(app);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Tick);

// The frame alone (composition and presentation) of the same running level, for comparison.
void BM_DrawFrame(benchmark::State& state) {
    RunningGame game;
    std::string error;
    if (!game.start(error)) return fail(state, error);
    GameApp& app = *game.app;
    // Two and a half laps, not timed, so that the creatures have spread and fought before the
    // frame is measured.
    for (std::int64_t update = 0; update < 400; ++update) {
        app.world->pendingCommand = walkCommand(*app.world, update);
        game.backend.advance(66);
        tick(app);
    }
    // Neither the world nor the clock moves in here, so each iteration draws the same moment.
    for (auto _ : state)
        benchmark::DoNotOptimize(drawFrame(frameState(app)));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrawFrame);

} // namespace
