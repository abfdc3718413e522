// quillmoor for the browser: the game on a page. The browser must never wait on the game, so the
// message loop runs in turns, one an animation frame, instead of waiting in getMessage; the page
// asks for a frame only when a timer is due or input came (qm_turn says when), as the desktop's
// loop sleeps until then. Everything else is the game as the desktop runs it. A game that ended
// ("Quit Game") or was stopped for another tab can be started again at the title, as new.
#include "gfx/back_buffer.h"
#include "model/resource_check.h"
#include "platform/files.h"
#include "platform/web/web_backend.h"
#include "render/frame.h"
#include "shell/flow.h"
#include "shell/game_app.h"
#include "shell/headless_script.h"
#include "shell/save_game.h"
#include "shell/world_clock.h"

#include <emscripten.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace {

// The page puts the pack here before the game starts, and keeps the saves folder in the browser.
constexpr const char* kPackPath = "/quillmoor.pack";
constexpr const char* kSaveFolder = "/saves";
constexpr std::size_t kMaxPackBytes = 256u << 20;
// The game carries no accelerator table; the desktop's loop asks for this one.
constexpr int kAcceleratorTable = 7017;

struct WebGame {
    std::vector<std::uint8_t> packBytes;
    platform::ResourcePack pack;
    platform::web::WebBackend backend;
    std::unique_ptr<GameApp> app;
    std::string state;       // the last state asked for, kept for the page to read
    std::uint32_t ticks = 0; // timer messages dispatched, for the measure of the loop's rhythm
};
WebGame* game = nullptr;

void stop() {
    shutdown(*game->app);
    game->app.reset();
    platform::setBackend(nullptr);
}

// One turn of the message loop: the timers that are due, then every queued message. The game's
// end is the page's to show: it offers to play again.
void turn() {
    if (!game || !game->app) return;
    game->backend.beginTurn();
    platform::Message msg;
    while (platform::peekMessage(msg)) {
        if (msg.message == platform::WM_QUIT) {
            stop();
            EM_ASM({ Module.page.gameEnded(); });
            return;
        }
        if (msg.message == platform::WM_TIMER) ++game->ticks;
        if (platform::translateAccelerator(msg.window, kAcceleratorTable, msg)) continue;
        platform::translateMessage(msg);
        platform::dispatchMessage(msg);
    }
    game->backend.endTurn();
}

int fail(const std::string& message) {
    std::fprintf(stderr, "quillmoor: %s\n", message.c_str());
    EM_ASM({ Module.page.say(UTF8ToString($0)); }, message.c_str());
    return 2;
}

// The median of a few blocks of n runs of work, in microseconds a run.
template <class F> double medianMicros(int n, F work) {
    std::vector<double> blocks;
    for (int b = 0; b < 5; ++b) {
        double t0 = emscripten_get_now();
        for (int i = 0; i < n; ++i)
            work(i);
        blocks.push_back((emscripten_get_now() - t0) * 1000.0 / n);
    }
    std::sort(blocks.begin(), blocks.end());
    return blocks[blocks.size() / 2];
}

// A game at the title, as when the page opened: the pack read from the page's file system, and a
// backend and an application of their own, so that nothing of a game before it carries over.
int start() {
    delete game;
    game = new WebGame; // lives as long as the page: the loop runs after main has returned
    if (platform::web::WebBackend::pageHoldsClock()) game->backend.holdClock();
    std::string error;
    if (platform::readWholeFile(kPackPath, kMaxPackBytes, game->packBytes, &error) !=
        platform::FileRead::Read)
        return fail(error);
    if (!game->pack.open(game->packBytes, &error) || !checkResources(game->pack, &error))
        return fail(std::string("quillmoor.pack: ") + error);

    game->backend.setResourcePack(&game->pack);
    game->backend.setDocumentsFolder(kSaveFolder);
    platform::setBackend(&game->backend);
    game->app = std::make_unique<GameApp>(0, 1);
    if (!initialize(*game->app)) {
        shutdown(*game->app);
        game->app.reset();
        platform::setBackend(nullptr);
        return fail("the page's canvas cannot show the game");
    }
    startTimer(*game->app);
    return 0; // the page runs the turns (qm_turn)
}

const char* verdictText(const SaveVerdict& v) {
    nlohmann::json out;
    out["use"] = v.use == SaveUse::Usable ? "usable" : v.use == SaveUse::Missing ? "missing" : "unusable";
    out["levelsUnlocked"] = v.levelsUnlocked;
    out["reason"] = v.reason;
    out["detail"] = v.detail;
    game->state = out.dump();
    return game->state.c_str();
}

} // namespace

extern "C" {

// One turn of the loop, run by the page on an animation frame. Returns the milliseconds until the
// next timer is due (0: at the next frame), -1 when only input can wake the game, -2 once it ended.
EMSCRIPTEN_KEEPALIVE int qm_turn() {
    turn();
    if (!game || !game->app) return -2;
    return game->backend.msUntilDue();
}

// The page's input, passed on to the backend.
EMSCRIPTEN_KEEPALIVE int qm_key(const char* code, const char* name, int down, int repeat) {
    return game && game->backend.key(code, name, down != 0, repeat != 0) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE void qm_stylus(int phase, double x, double y, double w, double h) {
    if (game) game->backend.stylus(phase, x, y, w, h);
}
EMSCRIPTEN_KEEPALIVE void qm_let_go() {
    if (game) game->backend.letGo();
}

// For tests, on a page whose clock is held (?clock=held): the clock moves only by qm_step, each
// step one headless tick, so that the page shows the frames a headless run of the same input shows.
EMSCRIPTEN_KEEPALIVE void qm_step(int ticks) {
    if (!game || !game->backend.clockHeld()) return;
    turn(); // the input that came since the last turn, at the same time
    for (int i = 0; i < ticks && game->app; ++i) {
        game->backend.step();
        turn();
    }
}
// Stops the game where it is, writing nothing: another tab has taken the saves over.
EMSCRIPTEN_KEEPALIVE void qm_stop() {
    if (game && game->app) stop();
}
// The game again from its title, whatever this one was doing; 0 when it started.
EMSCRIPTEN_KEEPALIVE int qm_restart() {
    if (game && game->app) stop();
    return start();
}

// Judges bytes offered as a save of a hero class (0 to 3) by the rules "Continue" follows, without
// touching the game in progress: JSON {use: usable|missing|unusable, levelsUnlocked, reason,
// detail}, or null while no game runs.
EMSCRIPTEN_KEEPALIVE const char* qm_check_save(int heroClass, const std::uint8_t* bytes, int size) {
    if (!game || !game->app || heroClass < 0 || heroClass > 3 || size < 0) return "null";
    return verdictText(judgeSaveImage(*game->app, heroClass,
                                      std::span<const std::uint8_t>(bytes, static_cast<std::size_t>(size))));
}

// The timer ticks the game has had, for measuring the loop's rhythm against the page's clock.
EMSCRIPTEN_KEEPALIVE double qm_ticks() {
    return game ? game->ticks : 0;
}

// The game state as the headless `state` command writes it (docs/cli.md).
EMSCRIPTEN_KEEPALIVE const char* qm_state() {
    if (!game || !game->app) return "null";
    game->state = gameStateText(*game->app, game->backend.takeSounds(), game->backend.framesPresented());
    return game->state.c_str();
}

// The frame's costs in the browser, as the desktop's benchmarks split them, on a page whose clock
// is held (each run moves it by one tick): the whole tick as the timer runs it, the world update
// alone, the drawing of the frame, and the present of a changed frame to the canvas (less the copy
// that makes each frame differ). Medians of five blocks of n, in microseconds; JSON.
EMSCRIPTEN_KEEPALIVE const char* qm_measure(int n) {
    if (!game || !game->app || !game->app->levelLoaded || !game->backend.clockHeld() || n < 1) return "null";
    GameApp& app = *game->app;
    BackBuffer* buffer = BackBuffer::instance();
    const std::size_t bytes = std::size_t(buffer->width()) * buffer->height() * 4;
    std::vector<std::uint8_t> frames[2];
    drawFrame(frameState(app));
    for (int f = 0; f < 2; ++f) {
        frames[f].assign(buffer->pixels, buffer->pixels + bytes);
        for (std::size_t i = 0; i < bytes; i += 4)
            frames[f][i] ^= std::uint8_t(f * 0x55 + (i >> 4)); // never equal
    }
    auto oneTickOn = [&] { game->backend.advanceHeldClock(66); };
    double whole = medianMicros(n, [&](int) { oneTickOn(), tick(app); });
    double update = medianMicros(n, [&](int) { oneTickOn(), advanceWorld(app); });
    game->backend.refuseDraw(true);
    double draw = medianMicros(n, [&](int) { drawFrame(frameState(app)); });
    game->backend.refuseDraw(false);
    double copyAndPresent = medianMicros(n, [&](int i) {
        std::memcpy(buffer->pixels, frames[i & 1].data(), bytes);
        buffer->present();
    });
    double copy = medianMicros(n, [&](int i) { std::memcpy(buffer->pixels, frames[i & 1].data(), bytes); });
    drawFrame(frameState(app));
    buffer->present();
    char out[240];
    std::snprintf(out, sizeof out,
                  "{\"tick\":%.2f,\"update\":%.2f,\"draw\":%.2f,\"present\":%.2f,\"copy\":%.2f}", whole,
                  update, draw, copyAndPresent - copy, copy);
    game->state = out;
    return game->state.c_str();
}

} // extern "C"

int main() {
    return start();
}
