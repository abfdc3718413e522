/*
 * Starts the application, pumps its window messages and tears it down again. gameMain owns the
 * GameApp: initialize opens the window, back buffer, world and first pictures in that order, run
 * keeps a timer going whose messages drive tick, and shutdown releases what had been reached.
 * windowProc gets the GameApp back from the window's user data, and handleMessage passes keys,
 * stylus, timer and paint on to the code that handles them. worldInitialised is the shared flag
 * that tells whether the world has been set up yet.
 */
#include "shell/game_app.h"

#include "base/geometry.h"
#include "gfx/back_buffer.h"
#include "gfx/blit.h"
#include "gfx/text.h"
#include "model/entity.h"
#include "model/game_world.h"
#include "model/menu.h"
#include "model/text_numbers.h"
#include "render/frame.h"
#include "shell/flow.h"
#include "shell/input.h"
#include "shell/level_assets.h"
#include "shell/level_loader.h"
#include "shell/pictures.h"
#include "shell/ui_images.h"

namespace {
constexpr int kIconResource = 135;
constexpr int kAcceleratorTable = 7017;
// Row numbers equal level numbers, so choosing row 3 loads level 3.
constexpr int kLevelListEntries = 6; // placeholder title and five level names
constexpr int kLevelNameCapacity = 35;

// Runs an input handler and latches the command it newly set, so that a release before the next
// tick cannot take it away unseen.
template <typename Handler> void latchingCommands(GameApp& app, Handler handle) {
    const std::int32_t before = app.worldInitialised ? app.world->pendingCommand : -1;
    handle();
    if (!app.worldInitialised) return;
    const std::int32_t after = app.world->pendingCommand;
    // A held key that repeats leaves the command unchanged and is not latched again. Going from -1
    // to 38, say, latches 38; a key release then clears pendingCommand, and the next world update
    // can still act on 38 once.
    if (after != -1 && after != before) app.latchedCommand = after;
}
} // namespace

// The world is allocated here but not set up; worldInitialised stays false until initialize has
// called initWorld.
GameApp::GameApp(platform::ModuleInstance inst, std::int32_t mode) : instance(inst), showMode(mode) {
    world = std::make_unique<GameWorld>();
    levelList.allocate(std::vector<std::int32_t>(kLevelListEntries, kLevelNameCapacity));
    levelList.entries[0][0] = u'a'; // the menu window never draws a title as a row
    levelList.entries[0][1] = 0;
}

// Defined here because the header only forward-declares GameWorld, and unique_ptr needs the
// complete type to delete it.
GameApp::~GameApp() = default;

FrameState frameState(GameApp& app) {
    return gatherFrame(app);
}

bool registerWindowClass(GameApp& app, const char16_t* className) {
    platform::WindowClass cls;
    cls.style = 3; // redraw on horizontal and vertical size changes
    cls.proc = windowProc;
    cls.instance = app.instance;
    cls.iconResource = kIconResource;
    cls.background = 0; // the white brush
    cls.className = className;
    return platform::registerWindowClass(cls);
}

bool createMainWindow(GameApp& app, const char16_t* className, const char16_t* windowTitle) {
    app.window = platform::createWindow(className, windowTitle);
    if (app.window == platform::kNoWindow) return false;
    // The window keeps a plain pointer, so the GameApp has to outlive the dispatching of messages;
    // gameMain frees it last.
    platform::setWindowUserData(app.window, &app);
    return true;
}

// Returns false for a game already running, a failed window or a failed display; only the last
// sets displayFailed, and with it exit code 1. Whatever was opened before the failure is left for
// shutdown.
bool initialize(GameApp& app) {
    platform::loadString(kTextWindowClass, app.className, 100);
    platform::loadString(kTextWindowTitle, app.title, 100);

    // One game at a time: bring the running one to the front and leave.
    if (auto other = platform::findWindow(app.className, app.title)) {
        app.window = other;
        platform::setForegroundWindow(other | 1);
        return false;
    }

    if (!registerWindowClass(app, app.className)) return false;
    if (!createMainWindow(app, app.className, app.title)) return false;
    platform::showWindow(app.window, app.showMode);
    // This may bring a paint message before the back buffer is open, which is why handleMessage
    // checks the buffer before drawing.
    platform::updateWindow(app.window);

    BackBuffer* buffer = BackBuffer::instance();
    if (!buffer || !buffer->open(app.window)) {
        app.displayFailed = true;
        return false;
    }

    app.inputOpen = platform::openInput() != 0;
    app.keys = platform::defaultKeys(platform::GX_NORMALKEYS);

    auto props = platform::displayProperties();
    ScreenMeasures& screen = app.screen;
    screen.screenWidth = static_cast<std::int32_t>(props.cxWidth);
    screen.playfieldHeight = static_cast<std::int32_t>(props.cyHeight) - geometry::kHudBand;
    screen.screenColumns =
        divideRoundUp(*app.world, static_cast<std::int16_t>(screen.screenWidth), geometry::kTilePixels);
    screen.screenRows =
        divideRoundUp(*app.world, static_cast<std::int16_t>(screen.playfieldHeight), geometry::kTilePixels);

    initWorld(*app.world, app.instance);
    app.worldInitialised = true;

    Pictures& pictures = app.pictures;
    pictures.fontImage = loadKeyedPicture(109);
    pictures.logoImage = loadPicture(108);

    // The splash, while the title pictures are prepared.
    const Image& logo = *pictures.logoImage;
    buffer->clear(0, 0, 0, 255);
    // Centred across, at the top: a 200-wide logo on a 240-wide display starts at 20.
    blitOpaque(*buffer, &logo, nullptr, (screen.screenWidth - logo.width) / 2, 0);
    drawText(*buffer, pictures.fontImage.get(), u"Please wait...", 0, logo.height + 5, 12, 10, 255, 255, 255);
    // Presented now, because the loop below loads and scales five pictures before the menu opens.
    buffer->present();

    pictures.titleImages.clear();
    for (int i = 0; i < 5; ++i) {
        auto picture = loadPicture(129 + i);
        // playfieldHeight was reduced by the HUD band above; adding the band back gives the full
        // display height for the title pictures.
        resizeImage(*picture, screen.screenWidth, screen.playfieldHeight + geometry::kHudBand);
        pictures.titleImages.push_back(std::move(picture));
    }

    app.clockBase = platform::tickCount();
    configureLikeTheGame(app, *app.world);
    openMenu(*app.world, &app.world->mainMenu, nullptr);
    return true;
}

// Reads the key list and screen measures, so initialize fills both first. The seed is the tick
// count at the call, so worlds configured at different times can differ in it.
void configureLikeTheGame(const GameApp& app, GameWorld& world) {
    configureWorld(world, WorldSettings{
                              .upKey = app.keys.vkUp.code,
                              .downKey = app.keys.vkDown.code,
                              .rightKey = app.keys.vkRight.code,
                              .leftKey = app.keys.vkLeft.code,
                              .startKey = app.keys.vkStart.code,
                              .aKey = app.keys.vkA.code,
                              .bKey = app.keys.vkB.code,
                              .seed = static_cast<std::int32_t>(platform::tickCount()),
                              .screenWidth = app.screen.screenWidth,
                              .playfieldHeight = app.screen.playfieldHeight,
                          });
}

// Stops a timer already running, so a changed timerInterval takes effect on the next call. The
// default of 66 ms gives about 15 ticks a second.
void startTimer(GameApp& app) {
    if (app.timerId) stopTimer(app);
    app.timerId = platform::setTimer(app.window, 1, static_cast<std::uint32_t>(app.timerInterval));
}

// An id of 0 means no timer, so a second call does nothing.
void stopTimer(GameApp& app) {
    if (app.timerId == 0) return;
    platform::killTimer(app.window, app.timerId);
    app.timerId = 0;
}

void run(GameApp& app) {
    startTimer(app);
    platform::Message msg;
    while (platform::getMessage(msg)) {
        // The game carries no accelerator table, so every message is dispatched.
        if (platform::translateAccelerator(msg.window, kAcceleratorTable, msg)) continue;
        platform::translateMessage(msg);
        platform::dispatchMessage(msg);
    }
    stopTimer(app);
}

std::intptr_t windowProc(platform::WindowHandle window, std::uint32_t message, std::uintptr_t wparam,
                         std::intptr_t lparam) {
    // Messages that arrive before the application is attached get the default treatment.
    if (auto* app = static_cast<GameApp*>(platform::windowUserData(window))) {
        std::intptr_t result = 0;
        if (handleMessage(*app, message, wparam, lparam, result)) return result;
    }
    return platform::defaultWindowProc(window, message, wparam, lparam);
}

// Returns true when the message is dealt with, with result 0; other messages go on to
// defaultWindowProc. Those include WM_CLOSE, which the main menu's quit choice posts.
bool handleMessage(GameApp& app, std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam,
                   std::intptr_t& result) {
    result = 0;
    switch (message) {
    case platform::WM_DESTROY:
    case platform::WM_QUIT:
        platform::postQuit(0);
        return true;
    case platform::WM_PAINT: {
        platform::beginPaint(app.window);
        BackBuffer* buffer = BackBuffer::instance();
        if (buffer && buffer->isOpen()) drawFrame(frameState(app));
        platform::endPaint(app.window);
        return true;
    }
    case platform::WM_KEYDOWN:
        latchingCommands(app, [&] { onKeyDown(app, static_cast<std::int32_t>(wparam)); });
        return true;
    case platform::WM_KEYUP:
    case platform::WM_LBUTTONUP:
        // A release clears the held command whichever key it was; the latched copy stays for the
        // next tick.
        if (app.worldInitialised) app.world->pendingCommand = -1;
        return true;
    case platform::WM_TIMER:
        tick(app);
        return true;
    case platform::WM_MOUSEMOVE:
    case platform::WM_LBUTTONDOWN:
        latchingCommands(app, [&] { onStylus(app, lparam, wparam, message); });
        return true;
    default:
        return false;
    }
}

// Also runs after an initialize that stopped halfway, so input, world and level are each checked
// before their release. releaseWorld needs the GameWorld object and therefore comes before
// world.reset().
void shutdown(GameApp& app) {
    if (app.inputOpen) {
        platform::closeInput();
        app.inputOpen = false;
    }
    releaseUiImages(app);
    if (app.worldInitialised) {
        releaseWorld(*app.world);
        app.worldInitialised = false;
    }
    app.world.reset();
    releaseLevelPictures(app);
    if (app.level) releaseLevel(app);
    releaseOne(app.pictures.logoImage);
    releaseOne(app.pictures.fontImage);
    releaseTitleImages(app);
    app.levelList = Menu{};
    BackBuffer::destroyInstance();
    releaseSet(app.pictures.statusIcons);
}

int gameMain(platform::ModuleInstance instance, std::int32_t showMode) {
    auto app = std::make_unique<GameApp>(instance, showMode);
    bool started = initialize(*app);
    if (started) {
        run(*app);
    } else {
        // A refused display asked the window to close: let it close as it normally would.
        platform::Message msg;
        // peekMessage does not wait, so this ends once the queue is empty even if no WM_QUIT
        // comes.
        while (platform::peekMessage(msg) && msg.message != platform::WM_QUIT)
            platform::dispatchMessage(msg);
    }
    bool failed = app->displayFailed;
    shutdown(*app);
    app.reset();
    return failed ? 1 : 0;
}
