#pragma once
// The application record: window, timer, default keys, screen measures, shell state, every
// picture, the world and the loaded level. Render code may include this header alone.

#include "shell/options_menu.h"
#include "gfx/image.h"
#include "platform/platform.h"
#include "model/level_data.h"
#include "model/menu.h"

#include <cstdint>
#include <memory>
#include <vector>

struct GameWorld;

using ImageSet = std::vector<std::unique_ptr<Image>>; // empty: none; a null entry is an empty slot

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
    std::int32_t firstVisibleRow = 1;
    std::int32_t visibleRows = 0;
    std::int32_t listTop = -1;
    std::int32_t cursorRow = 1;
    std::int32_t screenColumns = 0;
    std::int32_t screenRows = 0;
    std::int32_t textScroll = 0;
    std::uint8_t textHasMore = 0;
    std::uint8_t onTitle = 1;
    std::uint8_t soundOn = 1;
    std::unique_ptr<Image> logoImage;
    ImageSet overlayImages;
    ImageSet titleImages;
    std::vector<ImageSet> tileImages; // per tile type, its slots
    ImageSet sheetImages;
    ImageSet statusIcons;
    std::unique_ptr<Image> fontImage;
    ImageSet padImages;
    ImageSet menuButtonImages;
    std::unique_ptr<Image> bagButtonImage;
    std::unique_ptr<GameWorld> world;
    bool worldInitialised = false;
    std::unique_ptr<LevelData> level;
    std::vector<std::uint16_t> pictureIds;
    std::int32_t heroClass = -1;
    std::int32_t showMode = 1;
    platform::GXKeyList keys;

    // Screen measures: the display's width, and its height less the 48-pixel HUD band.
    std::int32_t screenWidth = 0;
    std::int32_t playfieldHeight = 0;

    char16_t className[100] = {};
    char16_t title[100] = {};
    bool inputOpen = false;
    bool displayFailed = false; // the display could not be opened at start-up

    // The shell's own state.
    Menu optionsMenu = makeOptionsMenu(); // " sound*" / " sound " follows soundOn
    std::uint32_t lastCueTime = 0;        // tick count of the last sound cue started, 0: none yet
    std::int32_t levelResource = -1;      // the level resource chosen last, for messages

    GameApp(platform::ModuleInstance instance, std::int32_t showMode);
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;
};

bool initialize(GameApp& app);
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
