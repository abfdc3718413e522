#pragma once
// The application record: window, timer, default keys, screen measures, shell state, every
// picture, the world and the loaded level.

#include "model/level_data.h"
#include "model/menu.h"
#include "platform/platform.h"
#include "render/frame_state.h"
#include "render/level_map.h"
#include "render/pictures.h"
#include "shell/options_menu.h"

#include <cstdint>
#include <memory>
#include <vector>

struct GameWorld;

struct GameApp {
    platform::WindowHandle window = platform::kNoWindow;
    platform::ModuleInstance instance = 0;
    std::uint8_t drawOverlayLayer = 1;
    std::uint8_t levelActive = 0;
    std::uint8_t levelLoaded = 0;
    std::uint8_t newGame = 1;
    Menu levelList;
    std::uint32_t clockBase = 0;
    std::int32_t timerInterval = 66;
    std::uint32_t timerId = 0;
    std::int16_t loadProgress = -1;
    ListCursor cursor; // the menu list's and the text box's
    std::uint8_t onTitle = 1;
    std::uint8_t soundOn = 1;
    Pictures pictures;
    std::unique_ptr<GameWorld> world;
    bool worldInitialised = false;
    std::unique_ptr<LevelData> level;
    std::vector<std::uint16_t> pictureIds;
    std::int32_t heroClass = -1;
    std::int32_t showMode = 1;
    platform::GXKeyList keys;

    // The display's width, its height less the HUD band, and the playfield in tiles.
    ScreenMeasures screen;

    char16_t className[100] = {};
    char16_t title[100] = {};
    bool inputOpen = false;
    bool displayFailed = false; // the display could not be opened at start-up

    // The shell's own state.
    Menu optionsMenu = makeOptionsMenu(); // " sound*" / " sound " follows soundOn
    std::uint32_t lastCueTime = 0;        // tick count of the last sound cue started, 0: none yet
    std::int32_t levelResource = -1;      // the level resource chosen last, for messages
    std::uint32_t savesWritten = 0;       // saves written whole, for a recording's checkpoints
    int refusedSave = 0; // the game text saying why the chosen place's save was not loaded, 0: none
    // A command pressed since the last tick: a press and release between two ticks still acts
    // once, on the next tick (-1: none).
    std::int32_t latchedCommand = -1;
    // The map of the whole place is shown over the paused game (since tick count mapOpenedAt);
    // its picture is kept from when it opens until it closes or the level changes.
    std::uint8_t mapShown = 0;
    std::uint32_t mapOpenedAt = 0;
    LevelMapCache mapPicture;

    GameApp(platform::ModuleInstance instance, std::int32_t showMode);
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;
};

// What drawFrame reads of the application as it stands: pointers into it and copies of its
// values, nothing allocated. Gathered anew for every frame.
FrameState frameState(GameApp& app);

bool initialize(GameApp& app);
// Gives a world the key codes and screen geometry the application's own world has.
void configureLikeTheGame(const GameApp& app, GameWorld& world);
void run(GameApp& app);
void shutdown(GameApp& app);
bool registerWindowClass(GameApp& app, const char16_t* className);
bool createMainWindow(GameApp& app, const char16_t* className, const char16_t* windowTitle);
void startTimer(GameApp& app);
void stopTimer(GameApp& app);
std::intptr_t windowProc(platform::WindowHandle window, std::uint32_t message, std::uintptr_t wparam,
                         std::intptr_t lparam);
bool handleMessage(GameApp& app, std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam,
                   std::intptr_t& result);

// The entry point's work: create the application, start it, run it, tear it down. Returns the
// process exit code: 0, or 1 when the display could not be opened.
int gameMain(platform::ModuleInstance instance, std::int32_t showMode);
