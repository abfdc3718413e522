// The figures of a running game, headless, on the game's own data: a tick in the village (hero
// standing, hero walking, and a busy scene with the projectile pool full in flight and monsters
// fighting the hero on screen) against the 66 ms the tick has; drawing and presenting apart; the
// map of the whole place, kept while it is open and on the frame it opens;
// presenting against a plain copy of the same 153,600 display bytes; the heap allocations of a
// tick delivered through the message queue; "New" until the level is loaded and bound, on a real
// clock; and the headless speed of a script in the village, in ticks per second.
//
// Ratios are counters of the benchmarks themselves, so one run gives them: budget_pct is the
// share of the 66 ms tick, vs_memcpy the time of present over the copy's, allocs_per_tick the
// allocations counted while ticking.
#include "data/embedded_pack.h"
#include "gfx/back_buffer.h"
#include "gfx/display_convert.h"
#include "model/entity.h"
#include "model/game_world.h"
#include "platform/headless/headless_backend.h"
#include "platform/resource_pack.h"
#include "render/frame.h"
#include "rules/combat.h"
#include "shell/flow.h"
#include "shell/game_app.h"
#include "shell/headless_script.h"
#include "shell/input.h"
#include "shell/level_assets.h"
#include "shell/level_loader.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

// Every operator new of the program is counted, so a benchmark can say how many its work made.
namespace {
std::atomic<long> gAllocations{0};
}
// GCC takes the free in a replaced delete for a mismatch with the replaced new that calls malloc.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

constexpr double kTickSeconds = 0.066;

// Times the benchmark loop on the wall clock, for the share of the 66 ms tick one iteration takes.
struct Budget {
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    double percent(const benchmark::State& state) const {
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return seconds / double(state.iterations()) / kTickSeconds * 100;
    }
};

// Allocations made inside a piece of work, counted around it only.
struct Allocations {
    long total = 0;
    template <class F> void during(F work) {
        const long before = gAllocations.load(std::memory_order_relaxed);
        work();
        total += gAllocations.load(std::memory_order_relaxed) - before;
    }
};

// The headless backend on the wall clock instead of the fake one, for what depends on real time.
class RealClockBackend : public platform::HeadlessBackend {
  public:
    std::uint32_t tickCount() override {
        using namespace std::chrono;
        return static_cast<std::uint32_t>(
            duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }
};

// The game on its own data: the Warrior's new game in the village, the introduction closed.
struct Village {
    platform::ResourcePack pack;
    std::unique_ptr<platform::HeadlessBackend> backend;
    std::unique_ptr<GameApp> app;
    std::string error;

    explicit Village(bool realClock = false) {
        if (realClock)
            backend = std::make_unique<RealClockBackend>();
        else
            backend = std::make_unique<platform::HeadlessBackend>();
        if (!pack.open(embeddedPack(), &error)) return;
        backend->setResourcePack(&pack);
        backend->setDocumentsFolder("/tmp/quillmoor-bench-saves");
        platform::setBackend(backend.get());
        app = std::make_unique<GameApp>(0, 1);
        if (!initialize(*app)) {
            error = "the game does not start";
            return;
        }
        startTimer(*app);
        app->soundOn = 0;
        tick();
        for (int i = 0; i < 3; ++i)
            key(platform::VK_RIGHT); // the Warrior
        tick();
        key(platform::VK_RETURN);
        tick();
        key(platform::VK_DOWN); // "New"
        key(platform::VK_RETURN);
        tick(3);
        key(platform::VK_RETURN); // the introduction closes
        tick();
        if (!app->levelLoaded) error = "the village does not load";
    }
    ~Village() {
        if (app) {
            stopTimer(*app);
            shutdown(*app);
        }
        app.reset();
        BackBuffer::destroyInstance();
        platform::setBackend(nullptr);
    }
    void key(int code) {
        backend->postMessage(app->window, platform::WM_KEYDOWN, static_cast<std::uintptr_t>(code), 0);
        backend->postMessage(app->window, platform::WM_KEYUP, static_cast<std::uintptr_t>(code), 0);
        backend->pumpQueued();
    }
    // Ticks as a real run has them: the timer posts WM_TIMER, the loop takes it from the queue.
    void tick(int n = 1) {
        for (int i = 0; i < n; ++i) {
            backend->advance(66);
            backend->deliverTimers();
            backend->pumpQueued();
        }
    }
    GameWorld& world() { return *app->world; }
    // Frames without their presentation: the display refuses to be drawn on, so present stops at
    // once.
    void drawOnly() {
        auto config = backend->displayConfig();
        config.refuseDraw = true;
        backend->configureDisplay(config);
    }
};

// The hero walks up and down the road, so the map scrolls: 30 ticks each way.
void walk(Village& v, std::int64_t tick) {
    v.world().pendingCommand = (tick / 30) % 2 ? v.world().downCommand : v.world().upCommand;
}

void BM_VillageTick(benchmark::State& state) {
    Village v;
    if (!v.error.empty()) return state.SkipWithError(v.error.c_str());
    const bool walking = state.range(0) != 0;
    std::int64_t n = 0;
    v.tick(20);
    Allocations allocations;
    Budget budget;
    for (auto _ : state) {
        if (walking) walk(v, n++);
        allocations.during([&] { v.tick(); });
    }
    state.counters["budget_pct"] = budget.percent(state);
    state.counters["allocs_per_tick"] = double(allocations.total) / double(state.iterations());
}
BENCHMARK(BM_VillageTick)->ArgName("walking")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The busy scene: every monster of the level stands around the hero and fights him, and the
// projectile pool is kept full, every shot in flight.
void BM_BusyTick(benchmark::State& state) {
    Village v;
    if (!v.error.empty()) return state.SkipWithError(v.error.c_str());
    GameWorld& w = v.world();
    const std::int16_t hero = w.playerRow;
    // A shot template of a weapon the level has, for the shooters.
    std::int16_t shot = -1;
    for (std::int32_t r = 0; r < w.entityCount && shot < 0; ++r)
        if (w.entities[r][col::Kind] != -1 && rowCategory(w, r) == category::Weapon &&
            w.entities[r][col::FirstShotTemplate] > 0 &&
            w.entities[r][col::FirstShotTemplate] < w.entityCount &&
            w.entities[w.entities[r][col::FirstShotTemplate]][col::Kind] != -1)
            shot = w.entities[r][col::FirstShotTemplate];
    std::vector<std::int16_t> monsters;
    for (std::int32_t r = 0; r < w.entityCount; ++r)
        if (r != hero && w.entities[r][col::Kind] != -1 && w.entities[r][col::Hp] != 0 &&
            w.entities[r][col::Target] != -2 &&
            (r < w.projectileFirstRow || r >= w.projectileFirstRow + w.projectileRowCount))
            if (rowCategory(w, r) == category::Monster) monsters.push_back(static_cast<std::int16_t>(r));
    // Around the hero, inside the playfield, each after him.
    const std::int16_t hx = w.entities[hero][col::X], hy = w.entities[hero][col::Y];
    int placed = 0;
    for (std::int16_t m : monsters) {
        const int dx = (placed % 5 - 2) * 40, dy = (placed / 5 % 5 - 2) * 40;
        w.entities[m][col::X] = static_cast<std::int16_t>(hx + dx);
        w.entities[m][col::Y] = static_cast<std::int16_t>(hy + dy);
        w.entities[m][col::Target] = hero;
        ++placed;
    }
    w.entities[hero][col::Hp] = 32000; // the hero holds out for the whole run
    Allocations allocations;
    Budget budget;
    std::int64_t n = 0;
    for (auto _ : state) {
        if (shot >= 0)
            for (std::size_t i = 0; w.projectileActive < w.projectileRowCount && !monsters.empty(); ++i)
                if (spawnProjectile(w, shot,
                                    monsters[(n + std::int64_t(i)) % std::int64_t(monsters.size())]) < 0)
                    break;
        w.pendingCommand = w.actionCommand; // the hero strikes back
        w.entities[hero][col::Hp] = 32000;
        allocations.during([&] { v.tick(); });
        ++n;
    }
    state.counters["budget_pct"] = budget.percent(state);
    state.counters["monsters"] = double(monsters.size());
    state.counters["shots_in_flight"] = double(w.projectileActive);
    state.counters["pool"] = double(w.projectileRowCount);
    state.counters["allocs_per_tick"] = double(allocations.total) / double(state.iterations());
}
BENCHMARK(BM_BusyTick)->Unit(benchmark::kMicrosecond);

// A village frame drawn (composition only, presenting cut out) and presented, apart.
void BM_VillageDraw(benchmark::State& state) {
    Village v;
    if (!v.error.empty()) return state.SkipWithError(v.error.c_str());
    BackBuffer* buffer = BackBuffer::instance();
    v.drawOnly();
    Budget budget;
    for (auto _ : state) {
        drawFrame(frameState(*v.app));
        benchmark::DoNotOptimize(buffer->pixels);
    }
    state.counters["budget_pct"] = budget.percent(state);
}
BENCHMARK(BM_VillageDraw)->Unit(benchmark::kMicrosecond);

// The map of the whole place over the paused village, drawn (presenting cut out) frame after
// frame as it stays open, and the first frame after it opens, against a village frame drawn in
// the same iteration: map_vs_village is the ratio.
void BM_LevelMapDraw(benchmark::State& state) {
    Village v;
    if (!v.error.empty()) return state.SkipWithError(v.error.c_str());
    BackBuffer* buffer = BackBuffer::instance();
    v.drawOnly();
    const bool opening = state.range(0) != 0;
    showLevelMap(*v.app, true);
    drawFrame(frameState(*v.app));
    double mapTime = 0, villageTime = 0;
    for (auto _ : state) {
        if (opening) {
            showLevelMap(*v.app, false); // not timed
            showLevelMap(*v.app, true);
        }
        auto t0 = std::chrono::steady_clock::now();
        drawFrame(frameState(*v.app));
        benchmark::DoNotOptimize(buffer->pixels);
        auto t1 = std::chrono::steady_clock::now();
        v.app->mapShown = 0;
        drawFrame(frameState(*v.app));
        benchmark::DoNotOptimize(buffer->pixels);
        v.app->mapShown = 1;
        auto t2 = std::chrono::steady_clock::now();
        mapTime += std::chrono::duration<double>(t1 - t0).count();
        villageTime += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    state.counters["map_vs_village"] = mapTime / villageTime;
}
BENCHMARK(BM_LevelMapDraw)
    ->ArgName("opening")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// ---- present against memcpy -----------------------------------------------------------------

// Two different frames presented in turn, so every present changes the whole display; each
// iteration also times a memcpy of the same 153,600 bytes between two buffers, for the ratio.
void BM_Present(benchmark::State& state) {
    Village v;
    if (!v.error.empty()) return state.SkipWithError(v.error.c_str());
    BackBuffer* buffer = BackBuffer::instance();
    const std::size_t bytes = std::size_t(buffer->width()) * buffer->height() * 4;
    std::vector<std::uint8_t> frames[2];
    for (int f = 0; f < 2; ++f) {
        v.tick();
        frames[f].assign(buffer->pixels, buffer->pixels + bytes);
        for (std::size_t i = 0; i < bytes; i += 4)
            frames[f][i] ^= std::uint8_t(f * 0x55 + (i >> 4)); // never equal
    }
    const bool unchanged = state.range(0) != 0;
    std::vector<std::uint8_t> from(153600, 1), to(153600, 2);
    double presentTime = 0, copyTime = 0;
    int f = 0;
    for (auto _ : state) {
        if (!unchanged) std::memcpy(buffer->pixels, frames[f ^= 1].data(), bytes); // not timed
        auto t0 = std::chrono::steady_clock::now();
        buffer->present();
        auto t1 = std::chrono::steady_clock::now();
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::ClobberMemory();
        auto t2 = std::chrono::steady_clock::now();
        presentTime += std::chrono::duration<double>(t1 - t0).count();
        copyTime += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    state.counters["vs_memcpy"] = presentTime / copyTime;
    state.counters["memcpy_us"] = copyTime / double(state.iterations()) * 1e6;
    state.SetLabel(display_convert::convertRowVersion());
}
BENCHMARK(BM_Present)->ArgName("unchanged")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

// ---- New until the level is loaded ------------------------------------------------------------

// The Warrior's first level read, its pictures loaded with the progress frames a real clock
// allows, and the world bound, as "New" and the tick after it do.
void BM_NewGameLoad(benchmark::State& state) {
    Village v(true);
    if (!v.error.empty()) return state.SkipWithError(v.error.c_str());
    GameApp& app = *v.app;
    int frames = 0;
    Budget budget;
    for (auto _ : state) {
        const int before = v.backend->framesPresented();
        loadLevel(app, 6000);
        app.levelLoaded = 0;
        if (!loadLevelPictures(app)) return state.SkipWithError("the level does not load");
        frames = v.backend->framesPresented() - before;
    }
    state.counters["budget_pct"] = budget.percent(state);
    state.counters["frames"] = frames;
}
BENCHMARK(BM_NewGameLoad)->Unit(benchmark::kMillisecond);

// ---- headless speed ---------------------------------------------------------------------------

// A script as `quillmoor --headless` runs it: start-up, into the village, then N ticks. The time
// of the ticks alone is the run's less that of the same script without them.
double runScript(int ticks) {
    const std::string text = "tick\nkey right\nkey right\nkey right\ntick\nkey start\ntick\nkey down\nkey "
                             "start\ntick 3\nkey start\ntick\n" +
                             (ticks > 0 ? "tick " + std::to_string(ticks) + "\n" : std::string());
    std::vector<ScriptCommand> commands;
    std::string error;
    if (!parseScript(text, "bench", commands, &error)) return -1;
    platform::ResourcePack pack;
    if (!pack.open(embeddedPack(), &error)) return -1;
    platform::HeadlessBackend backend;
    backend.setResourcePack(&pack);
    backend.setDocumentsFolder("/tmp/quillmoor-bench-saves");
    platform::setBackend(&backend);
    std::unique_ptr<ScriptRunner> runner;
    backend.setFeeder([&]() {
        if (!runner) {
            auto* running = static_cast<GameApp*>(platform::windowUserData(backend.mainWindow()));
            if (!running) return false;
            running->soundOn = 0;
            runner = std::make_unique<ScriptRunner>(std::move(commands), "bench", backend, *running);
        }
        return runner->step();
    });
    auto t0 = std::chrono::steady_clock::now();
    gameMain(0, 1);
    auto t1 = std::chrono::steady_clock::now();
    platform::setBackend(nullptr);
    return std::chrono::duration<double>(t1 - t0).count();
}

void BM_HeadlessScriptVillage(benchmark::State& state) {
    const int ticks = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const double with = runScript(ticks), without = runScript(0);
        if (with < 0 || without < 0) return state.SkipWithError("the script does not run");
        state.SetIterationTime(with - without);
    }
    state.counters["ticks_per_second"] =
        benchmark::Counter(double(ticks), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_HeadlessScriptVillage)->Arg(5000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
