// The shell's menus: the cursor, the main menu, options, the level list, the new game question,
// and the sound cues with the quarter-second rule for footsteps.
#include "model/text.h"
#include "rules/notify.h"
#include "shell/flow.h"
#include "shell_harness.h"

#include <cstring>
#include <functional>

#include <unistd.h>

namespace shelltest {
namespace {

using Menus = Shell;

constexpr int kUp = 38, kDown = 40, kLeft = 37, kRight = 39, kStart = 13, kEscape = 27;

TEST_F(Menus, CursorScrollsAtBothEndsOfALongList) {
    GameApp& a = start();
    chooseHero(0);
    Menu& list = world().inventoryList;
    for (int i = 1; i <= 20; ++i)
        setMenuText(list, i, u"item");
    openMenu(world(), &list, nullptr);
    ASSERT_EQ(menuEntryCount(&list), 21);
    a.cursor.cursorRow = 1, a.cursor.firstVisibleRow = 1, a.cursor.visibleRows = 12;
    backend.takeSounds();

    key(kUp);
    EXPECT_EQ(a.cursor.cursorRow, 1);
    EXPECT_EQ(backend.takeSounds(), std::vector<int>{7016})
        << "the cursor sound plays even when it cannot move";

    struct Step {
        int key, times, cursor, first;
    } steps[] = {
        {kDown, 11, 12, 1},                 // down to the last shown entry without scrolling
        {kDown, 1, 13, 2},                  // leaving it scrolls by one
        {kDown, 7, 20, 9},                  // the last entry at the bottom of the window
        {kDown, 1, 20, 9},                  // and no further
        {kUp, 10, 10, 9},                   // up inside the window does not scroll
        {kUp, 1, 9, 8},                     // reaching the first shown entry scrolls at once
        {kUp, 7, 2, 1},     {kUp, 1, 1, 1}, // the top
        {kUp, 1, 1, 1},
    };
    for (const auto& s : steps) {
        for (int i = 0; i < s.times; ++i)
            key(s.key);
        EXPECT_EQ(a.cursor.cursorRow, s.cursor) << "key " << s.key << " x" << s.times;
        EXPECT_EQ(a.cursor.firstVisibleRow, s.first) << "key " << s.key << " x" << s.times;
    }
    EXPECT_EQ(world().menuChoice, 0) << "moving the cursor chooses nothing";
}

TEST_F(Menus, CursorStaysOnTheMenuBeforeTheWindowHasMeasuredIt) {
    GameApp& a = start();
    chooseHero(0);
    // visibleRows 0: the menu window has not drawn this menu yet.
    a.cursor.cursorRow = 4, a.cursor.firstVisibleRow = 1, a.cursor.visibleRows = 0;
    key(kDown);
    EXPECT_EQ(a.cursor.cursorRow, 4) << "the last entry of the main menu";
    a.cursor.cursorRow = 1;
    key(kDown);
    EXPECT_EQ(a.cursor.cursorRow, 2);
}

TEST_F(Menus, ChoosingBackingAndTheirSounds) {
    GameApp& a = start();
    chooseHero(1);
    openMenu(world(), &world().gameMenu, nullptr); // a world menu: the shell only records the choice
    a.cursor.cursorRow = 3;
    backend.takeSounds();
    key(kRight);
    EXPECT_EQ(world().menuChoice, 3);
    EXPECT_EQ(backend.takeSounds(), std::vector<int>{7015});
    key(kLeft);
    EXPECT_EQ(world().menuChoice, -1);
    EXPECT_TRUE(backend.takeSounds().empty()) << "back is silent";
    a.cursor.cursorRow = 2;
    key(kStart);
    EXPECT_EQ(world().menuChoice, 2);
    EXPECT_EQ(backend.takeSounds(), std::vector<int>{7015});
    key('K');
    EXPECT_EQ(world().menuChoice, 2) << "other keys change nothing";
    key(kEscape);
    EXPECT_EQ(world().currentMenu, &world().gameMenu) << "the world's menus close on Escape only in a level";

    a.soundOn = 0;
    key(kDown);
    key(kStart);
    EXPECT_TRUE(backend.takeSounds().empty()) << "no menu sounds with the sound off";
}

TEST_F(Menus, OptionsMarkFollowsTheSound) {
    GameApp& a = start();
    chooseHero(0);
    chooseEntry(4); // "Options"
    ASSERT_EQ(world().currentMenu, &a.optionsMenu);
    EXPECT_EQ(entries(world().currentMenu), (std::vector<std::u16string>{u"options", u" sound*"}));
    backend.takeSounds();

    chooseEntry(1);
    EXPECT_EQ(a.soundOn, 0);
    EXPECT_EQ(text(menuText(a.optionsMenu, 1)), u" sound ");
    EXPECT_EQ(world().currentMenu, &a.optionsMenu) << "the options stay, reopened";
    EXPECT_EQ(world().menuChoice, 0);
    EXPECT_EQ(backend.takeSounds(), std::vector<int>{7015}) << "the selection sound came before the switch";

    chooseEntry(1);
    EXPECT_EQ(a.soundOn, 1);
    EXPECT_EQ(text(menuText(a.optionsMenu, 1)), u" sound*");
    EXPECT_TRUE(backend.takeSounds().empty());

    key(kLeft);
    EXPECT_EQ(world().currentMenu, &world().mainMenu);
}

TEST_F(Menus, TapsOnTheShellsMenus) {
    GameApp& a = start();
    chooseHero(0);
    a.cursor.listTop = 48, a.cursor.firstVisibleRow = 1; // as the menu window lays the list out
    tap(120, 48 + 3 * 11 + 2);                           // the fourth row: "Options"
    ASSERT_EQ(world().currentMenu, &a.optionsMenu);
    tap(24, 248); // where the menu button is in a level: the shell's menu stays
    EXPECT_EQ(world().currentMenu, &a.optionsMenu);
    tap(120, 300); // the pad's place: no pad outside a level
    EXPECT_EQ(world().currentMenu, &a.optionsMenu);
    EXPECT_EQ(a.cursor.cursorRow, 4);
    tap(120, 50); // " sound*"
    EXPECT_EQ(a.soundOn, 0);
}

TEST_F(Menus, EscapeInTheMainMenuDoesNothing) {
    GameApp& a = start();
    chooseHero(0);
    key(kEscape);
    pump();
    EXPECT_EQ(world().currentMenu, &world().mainMenu);
    EXPECT_EQ(world().menuChoice, 0);
    EXPECT_NE(backend.mainWindow(), platform::kNoWindow);
    EXPECT_EQ(a.levelActive, 0);
}

void expectTheProgramEnds(Shell& t, GameApp& a) {
    EXPECT_EQ(a.world->currentMenu, &a.world->mainMenu);
    EXPECT_NE(t.backend.mainWindow(), platform::kNoWindow) << "the close request is posted, not sent";
    t.pump();
    EXPECT_EQ(t.backend.mainWindow(), platform::kNoWindow) << "the window closed";
    EXPECT_TRUE(t.backend.quitPosted());
}

TEST_F(Menus, QuitGameEndsTheProgramThroughTheWindowsClose) {
    GameApp& a = start();
    chooseHero(0);
    chooseEntry(3);
    expectTheProgramEnds(*this, a);
}

TEST_F(Menus, BackInTheMainMenuEndsTheProgramToo) {
    GameApp& a = start();
    chooseHero(0);
    key(kLeft);
    expectTheProgramEnds(*this, a);
}

TEST_F(Menus, ContinueWithoutASaveDoesNothingAndNewStartsAtOnce) {
    GameApp& a = start();
    chooseHero(2);
    chooseEntry(1);
    EXPECT_EQ(world().currentMenu, &world().mainMenu);
    EXPECT_EQ(a.levelActive, 0);

    world().levelsUnlocked = 4;
    chooseEntry(2);
    EXPECT_EQ(a.levelActive, 1);
    EXPECT_EQ(a.newGame, 1);
    EXPECT_EQ(world().levelsUnlocked, 1);
    EXPECT_EQ(a.levelResource, 6010);
    EXPECT_EQ(world().currentMenu, &world().mainMenu) << "the menu stays until the next tick loads the level";
    tick();
    EXPECT_EQ(world().currentMenu, nullptr);
    EXPECT_EQ(a.levelLoaded, 1);
}

TEST_F(Menus, ContinueListsTheLevelsTheSaveUnlocked) {
    GameApp& a = start();
    chooseHero(3);
    const std::vector<std::u16string> all = {u"village", u"forest", u"mountain", u"camp", u"arena"};
    auto version = [](std::vector<std::uint8_t> file, std::uint8_t v) {
        file[1] = v;
        return file;
    };
    struct Case {
        std::vector<std::uint8_t> file;
        std::size_t shown; // 0: the list does not open
    } cases[] = {
        {fixtureSave(3, 3), 3},
        {fixtureSave(3, 7), 5}, // more than there are: all five
        {fixtureSave(3, 1), 1},
        {fixtureSave(3, 5), 5},
        {fixtureSave(3, 6), 5},               // the game finished on the last place: all five
        {version(fixtureSave(3, 2), 100), 2}, // the older version is read alike
        {fixtureSave(3, 0), 0},
        {fixtureSave(3, -3), 0},              // a damaged count offers nothing
        {version(fixtureSave(3, 3), 102), 0}, // written by a newer game
        {qmtest::saveImage(101, 3), 0},       // the header alone
        {{0, 101, 0}, 0},                     // too short to say
        {{}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "file of " << c.file.size() << " bytes, " << c.shown << " shown");
        openMenu(world(), &world().mainMenu, nullptr);
        writeSave(c.file);
        chooseEntry(1);
        if (c.shown == 0) {
            EXPECT_NE(world().currentMenu, &a.levelList);
            continue;
        }
        ASSERT_EQ(world().currentMenu, &a.levelList);
        auto shown = entries(&a.levelList);
        ASSERT_FALSE(shown.empty());
        shown.erase(shown.begin()); // the placeholder title
        EXPECT_EQ(shown, std::vector<std::u16string>(all.begin(), all.begin() + static_cast<long>(c.shown)));
        EXPECT_EQ(a.levelActive, 0);
    }
    openMenu(world(), &a.levelList, nullptr);
    key(kLeft);
    EXPECT_EQ(world().currentMenu, &world().mainMenu) << "back from the list";
}

TEST_F(Menus, NewWithASaveAsksFirst) {
    GameApp& a = start();
    chooseHero(1);
    writeSave(fixtureSave(1, 2));
    chooseEntry(2);
    ASSERT_EQ(world().currentMenu, &world().newGameMenu);
    EXPECT_EQ(entries(world().currentMenu),
              (std::vector<std::u16string>{u"New Game", u"Delete Old?", u"No"}));
    chooseEntry(2); // "No"
    EXPECT_EQ(world().currentMenu, &world().mainMenu);
    EXPECT_EQ(a.levelActive, 0);
    EXPECT_EQ(a.level, nullptr);

    chooseEntry(2);
    key(kLeft); // back answers no as well
    EXPECT_EQ(world().currentMenu, &world().mainMenu);
    EXPECT_EQ(a.levelActive, 0);

    chooseEntry(2);
    chooseEntry(1); // "Delete Old?"
    EXPECT_EQ(a.levelActive, 1);
    EXPECT_EQ(a.newGame, 1);
    EXPECT_EQ(a.levelResource, 6005);
    EXPECT_TRUE(std::filesystem::exists(savePath(a))) << "the old file stays until the next save";
}

// A save that is there but cannot be continued is said on screen in one line, over "New Game":
// "No" keeps it as it is, and "New" still asks "Delete Old?" before anything can replace it. The
// details go to stderr with the file's name.
TEST_F(Menus, AnUnusableSaveIsSaidOnScreenAndKeptUnlessThePlayerStartsAfresh) {
    GameApp& a = start();
    chooseHero(0);
    struct Case {
        const char* what;
        std::function<void(const std::string&)> plant;
        const char* says;   // on stderr
        const char* screen; // the reason shown
    };
    auto file = [this](std::vector<std::uint8_t> bytes) {
        return [this, bytes](const std::string&) { writeSave(bytes); };
    };
    const std::vector<std::uint8_t> good = fixtureSave(0, 3);
    auto damaged = [&good](auto change) {
        std::vector<std::uint8_t> bytes = good;
        change(bytes);
        return bytes;
    };
    const char* damagedLine = "The save cannot be loaded: it is damaged.";
    std::vector<Case> cases = {
        {"a folder at its name", [](const std::string& p) { std::filesystem::create_directories(p); },
         "is a folder, not a file", "The save cannot be loaded: it cannot be read."},
        {"no levels unlocked", file(fixtureSave(0, 0)), "levels unlocked is 0", damagedLine},
        {"a negative count", file(fixtureSave(0, -3)), "levels unlocked is -3", damagedLine},
        {"a newer game's", file(damaged([](auto& b) { b[1] = 102; })), "newer than this game's",
         "The save cannot be loaded: a newer version of the game wrote it."},
        {"too short to say", file({0, 101, 0}), "too short", damagedLine},
        {"the header alone", file(qmtest::saveImage(101, 3)), "too short", damagedLine},
        {"two bytes cut off", file(damaged([](auto& b) { b.resize(b.size() - 2); })), "too short",
         damagedLine},
        {"two bytes added", file(damaged([](auto& b) {
             b.insert(b.end(), {0, 0});
         })),
         "its contents take", damagedLine},
        {"another column count", file(damaged([](auto& b) { b[7] = 30; })), "column", damagedLine},
        {"a level that is none", file(damaged([](auto& b) { b[5] = 9; })), "names level 9", damagedLine},
    };
    if (::geteuid() != 0) // the owner of every file reads them all
        cases.push_back({"no permission to read it",
                         [this, &good](const std::string& p) {
                             writeSave(good);
                             std::filesystem::permissions(p, std::filesystem::perms::none);
                         },
                         "Permission denied", "The save cannot be loaded: it cannot be read."});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = savePath(a);
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(documents);
        c.plant(path);
        const auto before =
            std::filesystem::is_regular_file(path) ? bytesOf(path) : std::vector<std::uint8_t>{};
        openMenu(world(), &world().mainMenu, nullptr);
        testing::internal::CaptureStderr();
        chooseEntry(1); // "Continue"
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(path), std::string::npos) << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        ASSERT_EQ(world().currentMenu, &world().newGameMenu) << "the choice to keep it or start afresh";
        ASSERT_NE(world().textBox, nullptr);
        EXPECT_EQ(text(world().textBox), std::u16string(c.screen, c.screen + std::strlen(c.screen)) +
                                             u" Choose No to keep it, or Delete Old? to start afresh.");
        key(kStart); // the box closes; the choice stays
        tick();
        EXPECT_EQ(world().textBox, nullptr);
        EXPECT_EQ(world().currentMenu, &world().newGameMenu);
        chooseEntry(2); // "No"
        EXPECT_EQ(world().currentMenu, &world().mainMenu);
        EXPECT_EQ(a.levelActive, 0) << "nothing starts in its place";
        chooseEntry(2); // "New"
        EXPECT_EQ(world().currentMenu, &world().newGameMenu) << "asks before the old save can go";
        chooseEntry(2); // "No"
        EXPECT_EQ(a.levelActive, 0);
        std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add);
        if (!before.empty()) {
            EXPECT_EQ(bytesOf(path), before) << "the file as it was";
        }
    }
}

TEST_F(Menus, SaveFilesAreOnePerClassInTheDocumentsFolder) {
    GameApp& a = start();
    EXPECT_EQ(savePath(a), "") << "no class yet";
    for (int c = 0; c < 4; ++c) {
        a.heroClass = c;
        EXPECT_EQ(savePath(a), documents.string() + "/quillmoor.dat" + char('0' + c));
    }
    // A documents folder so long that the name would not fit: no save file rather than a cut path.
    backend.setDocumentsFolder(std::string(250, 'd'));
    EXPECT_EQ(savePath(a), "");
    EXPECT_EQ(peekSave(a), 0);
    backend.setDocumentsFolder(std::string(240, 'd'));
    EXPECT_EQ(savePath(a).size(), 240u + 15u);
}

// The footstep (cue 1) starts only when more than 250 ms have passed since the last cue started;
// every other cue always starts; cues note their time even while the sound is off; the menu's
// own sounds leave the time alone.
TEST_F(Menus, FootstepsWaitAQuarterSecondWithTheSoundOnOrOff) {
    GameApp& a = start();
    chooseHero(0);
    backend.takeSounds();
    auto cueAfter = [&](std::uint32_t ms, int cue) {
        backend.advance(ms);
        world().soundCue = cue;
        send(platform::WM_TIMER, 1);
        EXPECT_EQ(world().soundCue, cue::None);
        return backend.takeSounds();
    };
    using V = std::vector<int>;
    EXPECT_EQ(a.lastCueTime, 0u);
    EXPECT_EQ(cueAfter(66, 1), V{7001}) << "the first footstep starts";
    EXPECT_EQ(cueAfter(66, 1), V{});
    EXPECT_EQ(cueAfter(184, 1), V{}) << "250 ms after is not more than 250";
    EXPECT_EQ(cueAfter(1, 1), V{7001});
    EXPECT_EQ(cueAfter(66, 2), V{7002}) << "other cues are never held back";
    EXPECT_EQ(cueAfter(66, 1), V{}) << "cue 2 set the time";
    EXPECT_EQ(cueAfter(66, 4), V{7004});
    EXPECT_EQ(cueAfter(66, 4), V{7004});
    EXPECT_EQ(cueAfter(0, 9), V{}) << "a cue whose sound the game lacks plays nothing";
    EXPECT_EQ(a.lastCueTime, platform::tickCount()) << "but counts as started";

    const std::uint32_t before = a.lastCueTime;
    openMenu(world(), &world().gameMenu, nullptr);
    backend.advance(500);
    key(kDown);
    key(kStart);
    EXPECT_EQ(backend.takeSounds(), (V{7016, 7015}));
    EXPECT_EQ(a.lastCueTime, before) << "the menu sounds do not count";
    openMenu(world(), nullptr, nullptr);

    a.soundOn = 0;
    EXPECT_EQ(cueAfter(300, 2), V{});
    const std::uint32_t silentStart = a.lastCueTime;
    EXPECT_EQ(silentStart, platform::tickCount()) << "a cue with the sound off still notes its time";
    a.soundOn = 1;
    EXPECT_EQ(cueAfter(66, 1), V{}) << "so the footstep after it waits as it would have";
    EXPECT_EQ(cueAfter(200, 1), V{7001});
    a.soundOn = 0;
    EXPECT_EQ(cueAfter(66, 1), V{});
    EXPECT_EQ(a.lastCueTime, silentStart + 66 + 200) << "a held-back footstep leaves the time alone";
}

} // namespace
} // namespace shelltest
