#include "shell/flow.h"

#include "model/game_world.h"
#include "model/menu.h"
#include "model/text.h"
#include "model/text_numbers.h"
#include "platform/platform.h"
#include "render/frame.h"
#include "rules/notify.h"
#include "shell/game_app.h"
#include "shell/level_assets.h"
#include "shell/level_loader.h"
#include "shell/save_game.h"
#include "shell/world_clock.h"

#include <algorithm>

namespace {

constexpr const char16_t* kLevelNames[kLevelsPerClass] = {u"village", u"forest", u"mountain", u"camp",
                                                          u"arena"};

// Keys that close the world's menus while a level runs: Escape, I, M, Q, T.
bool closesWorldMenus(std::int32_t code) {
    return code == platform::VK_ESCAPE || code == platform::VK_I || code == platform::VK_M ||
           code == platform::VK_Q || code == platform::VK_T;
}

void menuSound(const GameApp& app, int number) {
    if (app.soundOn) platform::playSound(number);
}

void showMainMenu(GameApp& app) {
    openMenu(*app.world, &app.world->mainMenu, nullptr);
}

// Level c (1 to 5) of the chosen class; the classes after the first take the map layers from the
// first class's resource of the same level.
void chooseLevel(GameApp& app, std::int32_t c) {
    app.levelResource = kFirstLevelResource + app.heroClass * kLevelsPerClass + c - 1;
    loadLevel(app, app.levelResource);
    if (app.heroClass > 0) loadLevelMap(app, kFirstLevelResource + c - 1);
}

void startNewGame(GameApp& app) {
    app.newGame = 1;
    app.world->levelsUnlocked = 1;
    chooseLevel(app, 1); // the old save file stays until the next save overwrites it
    app.levelActive = 1;
}

void continueGame(GameApp& app) {
    const SaveVerdict save = judgeSave(app);
    if (save.use == SaveUse::Missing) return;
    if (save.use == SaveUse::Unusable) { // said on screen; kept unless the player starts afresh
        offerFreshStart(app, save.reasonText);
        return;
    }
    const std::int16_t n = std::min<std::int16_t>(save.levelsUnlocked, kLevelsPerClass);
    for (std::int16_t i = 1; i <= n; ++i)
        setMenuText(app.levelList, i, kLevelNames[i - 1]);
    if (n < kLevelsPerClass) setMenuText(app.levelList, n + 1, u"");
    openMenu(*app.world, &app.levelList, nullptr);
}

void onMainMenu(GameApp& app, std::int32_t choice) {
    switch (choice) {
    case 1: // "Continue"
        continueGame(app);
        break;
    case 2: // "New": ask first when there is a game to lose, also one that cannot be read now
        if (judgeSave(app).use != SaveUse::Missing)
            openMenu(*app.world, &app.world->newGameMenu, nullptr);
        else
            startNewGame(app);
        break;
    case 3: // "Quit Game"
    case -1:
        showMainMenu(app);
        platform::postMessage(app.window, platform::WM_CLOSE, 0, 0); // the window's own close path
        break;
    case 4: // "Options"
        openMenu(*app.world, &app.optionsMenu, nullptr);
        break;
    default:
        break;
    }
}

void onLevelList(GameApp& app, std::int32_t choice) {
    if (choice == -1) {
        showMainMenu(app);
    } else if (choice >= 1 && choice <= kLevelsPerClass) {
        // The list stays current until the next tick closes it and loads the pictures.
        chooseLevel(app, choice);
        app.newGame = 0;
        app.levelActive = 1;
    }
}

void onOptionsMenu(GameApp& app, std::int32_t choice) {
    if (choice == -1) {
        showMainMenu(app);
    } else if (choice == 1) {
        toggleSound(app);
        openMenu(*app.world, &app.optionsMenu, nullptr);
    }
}

void onNewGameMenu(GameApp& app, std::int32_t choice) {
    if (choice == 1) // "Delete Old?"
        startNewGame(app);
    else if (choice == 2 || choice == -1) // "No"
        showMainMenu(app);
}

// A level that cannot start leads back to the main menu with nothing running. The details have
// been said on stderr by the loader; the player is told on screen, over the menu, until he closes
// the box. A save that could not be applied is kept, and the player may start afresh over it.
void abandonLevel(GameApp& app) {
    releaseLevelPictures(app);
    releaseLevel(app);
    app.levelLoaded = 0;
    app.levelActive = 0;
    app.loadProgress = 0;
    if (app.refusedSave != 0) {
        offerFreshStart(app, app.refusedSave);
        app.refusedSave = 0;
        return;
    }
    showMainMenu(app);
    GameWorld& world = *app.world;
    if (loadText(world, kTextPlaceUnplayable, world.messageBuffer, kMessageBufferCapacity) <= 0)
        textCopy(world.messageBuffer, kMessageBufferCapacity, u"This place cannot be played.");
    showText(world, world.messageBuffer);
}

void actOnWorldRequests(GameApp& app) {
    GameWorld& world = *app.world;
    if (world.saveRequested != 0) {
        saveGame(app);
        world.saveRequested = 0;
    }
    if (world.quitRequested != 0) { // back to the main menu, unsaved
        world.quitRequested = 0;
        app.levelLoaded = 0;
        showMainMenu(app);
        app.levelActive = 0;
        app.loadProgress = 0;
    }
    if (world.travelRequest > 0) { // saved, then the levels of the save to choose from
        world.travelRequest = 0;
        saveGame(app);
        showMainMenu(app);
        app.cursor.cursorRow = 1;
        handleMenuKey(app, world.actionCommand); // "Continue"
        app.levelLoaded = 0;
        app.loadProgress = 0;
        app.levelActive = 0;
        app.newGame = 0;
    }
}

// One world update. A command pressed and already released since the last tick is held for this
// update only, so that a press shorter than a tick still acts once.
void advanceLatched(GameApp& app) {
    GameWorld& world = *app.world;
    const std::int32_t latched = app.latchedCommand;
    const bool released = latched != -1 && world.pendingCommand == -1;
    if (released) world.pendingCommand = latched;
    advanceWorld(app);
    if (released && world.pendingCommand == latched) world.pendingCommand = -1;
}

} // namespace

void toggleSound(GameApp& app) {
    app.soundOn = app.soundOn ? 0 : 1;
    setSoundMark(app.optionsMenu, app.soundOn != 0);
}

void startSoundCue(GameApp& app, std::int32_t which) {
    const std::uint32_t now = platform::tickCount();
    // Footsteps are asked for on many ticks while walking: at most one in each quarter second.
    if (which == cue::Step && app.lastCueTime != 0 && now - app.lastCueTime <= kFootstepGapMs) return;
    if (app.soundOn) platform::playSound(kCueSoundBase + which);
    app.lastCueTime = now;
}

void tick(GameApp& app) {
    if (!app.world || !app.worldInitialised) {
        drawFrame(frameState(app));
        return;
    }
    GameWorld& world = *app.world;
    if (app.levelActive && !app.mapShown) { // the map pauses the game
        bool running = true;
        if (!app.levelLoaded) {
            openMenu(world, nullptr, nullptr);
            // The level resource may have been missing or refused when it was chosen.
            running = app.level && loadLevelPictures(app);
            if (!running) abandonLevel(app);
        }
        if (running) {
            advanceLatched(app);
            actOnWorldRequests(app);
        }
    }
    if (!app.mapShown) app.latchedCommand = -1;
    if (world.soundCue != cue::None) {
        startSoundCue(app, world.soundCue);
        world.soundCue = cue::None;
    }
    drawFrame(frameState(app));
}

void handleMenuKey(GameApp& app, std::int32_t code) {
    if (!app.world || !app.world->currentMenu) return;
    GameWorld& world = *app.world;
    Menu* menu = world.currentMenu;
    ListCursor& cursor = app.cursor;

    if (code == platform::VK_UP) {
        menuSound(app, kMenuCursorSound);
        if (cursor.cursorRow > 1) {
            --cursor.cursorRow;
            // Scrolls as soon as the cursor reaches the first shown entry.
            if (cursor.firstVisibleRow == cursor.cursorRow && cursor.firstVisibleRow > 1)
                --cursor.firstVisibleRow;
        }
    } else if (code == platform::VK_DOWN) {
        menuSound(app, kMenuCursorSound);
        const std::int32_t n = menuEntryCount(menu);
        const std::int32_t last = cursor.firstVisibleRow + cursor.visibleRows - 1;
        // Scrolls only when the cursor leaves the last shown entry; never past the menu's end.
        if (cursor.cursorRow < n - 1) {
            if (cursor.cursorRow < last) {
                ++cursor.cursorRow;
            } else if (last != n - 1) {
                ++cursor.firstVisibleRow;
                ++cursor.cursorRow;
            }
        }
    } else if (code == platform::VK_RIGHT) {
        menuSound(app, kMenuSelectSound);
        world.menuChoice = cursor.cursorRow;
    } else if (code == platform::VK_LEFT) {
        world.menuChoice = -1;
    } else if (code == world.actionCommand) {
        menuSound(app, kMenuSelectSound);
        world.menuChoice = cursor.cursorRow;
    }

    const std::int32_t choice = world.menuChoice;
    if (menu == &world.mainMenu) {
        onMainMenu(app, choice);
    } else if (menu == &app.levelList) {
        onLevelList(app, choice);
    } else if (menu == &app.optionsMenu) {
        onOptionsMenu(app, choice);
    } else if (menu == &world.newGameMenu) {
        onNewGameMenu(app, choice);
    } else if (closesWorldMenus(code) && app.levelLoaded == 1) {
        openMenu(world, nullptr, nullptr); // the world acts on its own menus' choices
    }
}
