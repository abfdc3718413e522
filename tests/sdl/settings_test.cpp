// The port's settings file: what a player may write in it, what is refused and how.
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <tuple>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace platform;
using namespace platform::sdl;

namespace {

// Looks a key up in the bindings a test has just parsed, through the overload that takes bindings,
// so a rebinding in the file shows in the result.
int keyFor(const PortSettings& s, SDL_Scancode sc, SDL_Keycode kc) {
    return virtualKeyFor(s.bindings, sc, kc);
}

} // namespace

TEST(PortSettings, TheWrittenDefaultFileReadsAsTheDefaults) {
    PortSettings s;
    std::string error;
    // The name passed beside the text is what error messages start with; no file is opened here. A
    // failure stops the test, since the comparisons below only mean something for settings that
    // were read.
    ASSERT_TRUE(parseSettings(defaultSettingsText(), "settings.toml", s, &error)) << error;
    EXPECT_EQ(s.scale, 2);
    EXPECT_FALSE(s.fullscreen);
    const Bindings& d = defaultBindings();
    // Turns bindings into tuples of code, scancode and letter and sorts them, so the two lists
    // compare equal whatever order they hold their entries in. A missing, extra or duplicated
    // binding still makes them differ.
    auto sorted = [](std::vector<KeyBinding> keys) {
        std::vector<std::tuple<int, int, int>> t;
        for (const KeyBinding& k : keys)
            t.emplace_back(k.code, k.scancode, k.letter);
        std::sort(t.begin(), t.end());
        return t;
    };
    EXPECT_EQ(sorted(s.bindings.keys), sorted(d.keys));
    EXPECT_EQ(s.bindings.buttons, d.buttons);
    // Every game key is in the file, so a player sees what there is to bind.
    for (const GameKey& k : gameKeys())
        EXPECT_TRUE(std::any_of(d.keys.begin(), d.keys.end(), [&](const KeyBinding& b) { return b.code == k.code; }))
            << k.name;
}

TEST(PortSettings, GoodFilesRebindWhatTheyName) {
    PortSettings s;
    std::string error;
    // A list replaces all the default keys of the game key it names, and an empty list leaves that
    // game key with none. Controller entries run the other way: the button is on the left and
    // takes one game key name, or an empty string for nothing.
    ASSERT_TRUE(parseSettings("[window]\nscale = 3\nfullscreen = true\n"
                              "[keys]\nb = [\"J\", \"Left Shift\"]\nup = [\"W\", \"Up\"]\nt = []\n"
                              "[controller]\nleftshoulder = \"b\"\nback = \"\"\n",
                              "s.toml", s, &error))
        << error;
    EXPECT_EQ(s.scale, 3);
    EXPECT_TRUE(s.fullscreen);
    struct Case {
        SDL_Scancode scancode;
        SDL_Keycode keycode;
        int expected;
    };
    // Each case gives the physical position and the layout's keycode separately, because letters
    // are matched by keycode and other keys by position. With up bound to W, position Z with
    // keycode w gives VK_UP, while the same position with keycode z still gives 'Z'.
    const Case cases[] = {
        {SDL_SCANCODE_J, SDLK_j, 'X'},          // the new key
        {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, 'X'}, // a key by its position
        {SDL_SCANCODE_X, SDLK_x, 0},             // the rebound key's default is gone
        {SDL_SCANCODE_W, SDLK_w, VK_UP},
        {SDL_SCANCODE_Z, SDLK_w, VK_UP}, // a French keyboard: W is where the layout says
        {SDL_SCANCODE_UP, SDLK_UP, VK_UP},
        {SDL_SCANCODE_T, SDLK_t, 0},        // left without a key
        {SDL_SCANCODE_Z, SDLK_z, 'Z'},      // keys not named keep their defaults
        {SDL_SCANCODE_KP_5, SDLK_KP_5, VK_NUMPAD5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(keyFor(s, c.scancode, c.keycode), c.expected) << SDL_GetScancodeName(c.scancode);
    // The button gives the code of the game key b, which is 'X', although b's keyboard keys were
    // changed to J and Left Shift in the same file. Rebinding keys changes what leads to a code,
    // not the code itself.
    EXPECT_EQ(controllerButtonKey(s.bindings, SDL_CONTROLLER_BUTTON_LEFTSHOULDER), 'X');
    EXPECT_EQ(controllerButtonKey(s.bindings, SDL_CONTROLLER_BUTTON_BACK), 0);
    EXPECT_EQ(controllerButtonKey(s.bindings, SDL_CONTROLLER_BUTTON_A), VK_RETURN);
}

TEST(PortSettings, ABadFileIsOneLineWithItsLineNumberAndLeavesTheDefaults) {
    struct Case {
        const char* text;
        const char* error; // what the message starts with
    };
    const Case cases[] = {
        {"[window]\nscale = 3\nscale 4\n", "s.toml:3: "},                      // no '='
        {"[window]\nscale = 9\n", "s.toml:2: scale takes a whole number from 1 to 8"},
        {"[window]\nscale = \"big\"\n", "s.toml:2: scale takes a whole number"},
        {"[window]\n\nfullscreen = 1\n", "s.toml:3: fullscreen takes true or false"},
        {"[window]\nscale = 3\nvsync = true\n", "s.toml:3: unknown setting 'vsync' in [window]"},
        {"[sound]\nvolume = 3\n", "s.toml:1: unknown table [sound]"},
        {"scale = 3\n", "s.toml:1: 'scale' belongs in a table"},
        {"[keys]\njump = [\"J\"]\n", "s.toml:2: unknown game key 'jump' in [keys]"},
        {"[keys]\na = \"J\"\n", "s.toml:2: a takes a list of key names"},
        {"[keys]\na = [\"Jay\"]\n", "s.toml:2: 'Jay' is no key name"},
        {"[keys]\na = [\"F12\"]\n", "s.toml:2: F12 is kept for fullscreen and screenshots"},
        {"[keys]\n\nb = [\"Z\"]\n", "s.toml:3: Z stands for both a and b"},
        {"[controller]\nturbo = \"a\"\n", "s.toml:2: unknown controller button 'turbo'"},
        {"[controller]\na = \"jump\"\n", "s.toml:2: a takes a game key's name"},
        // Of two faults the first in the file is told.
        {"[window]\nscale = 0\n[keys]\nzz = []\n", "s.toml:2: scale"},
        {"[keys]\nzz = []\n[window]\nscale = 0\n", "s.toml:2: unknown game key"},
    };
    for (const auto& c : cases) {
        PortSettings s;
        // 5 is neither the default nor a value in any of the files, so finding 2 afterwards shows
        // that a failed parse resets the caller's settings instead of leaving them as they were.
        s.scale = 5;
        std::string error;
        EXPECT_FALSE(parseSettings(c.text, "s.toml", s, &error)) << c.text;
        // Searching backwards from position 0 can only match at the very start, so this is a
        // prefix test.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << "\n" << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_EQ(s.scale, 2) << c.text; // the defaults, not half the file
        // The bindings must be back at the defaults too, including after the file that tried to
        // give Z to b.
        EXPECT_EQ(keyFor(s, SDL_SCANCODE_Z, SDLK_z), 'Z') << c.text;
    }
}

TEST(PortSettings, AMissingFileIsTheDefaultsAndAFolderIsRefused) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("qm-settings-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "folder.toml");
    PortSettings s;
    std::string error;
    EXPECT_TRUE(loadSettings((dir / "none.toml").string(), s, &error));
    EXPECT_EQ(s.scale, 2);
    // A path that exists but is a folder is an error, unlike a path with nothing at it, and the
    // message has to name it.
    EXPECT_FALSE(loadSettings((dir / "folder.toml").string(), s, &error));
    EXPECT_NE(error.find("folder.toml"), std::string::npos) << error;
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before loadSettings opens it.
    std::ofstream((dir / "s.toml").string()) << "[window]\nscale = 4\n";
    EXPECT_TRUE(loadSettings((dir / "s.toml").string(), s, &error)) << error;
    EXPECT_EQ(s.scale, 4);
    std::filesystem::remove_all(dir);
}

TEST(PortSettings, TheFilesLiveWhereTheDesktopSays) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* pictures = std::getenv("XDG_PICTURES_DIR");
    // The values are copied because the pointers from getenv may no longer be valid once setenv or
    // unsetenv has run; after that the pointers only tell whether a variable was set.
    std::string keepConfig = config ? config : "", keepPictures = pictures ? pictures : "";
    setenv("XDG_CONFIG_HOME", "/cfg", 1);
    EXPECT_EQ(settingsPath(), "/cfg/quillmoor/settings.toml");
    // HOME is used for the settings path only when XDG_CONFIG_HOME is absent, so this has to go
    // first.
    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", "/home/p", 1);
    EXPECT_EQ(settingsPath(), "/home/p/.config/quillmoor/settings.toml");
    setenv("XDG_PICTURES_DIR", "/pics", 1);
    EXPECT_EQ(screenshotFolder("/saves"), "/pics");
    unsetenv("XDG_PICTURES_DIR");
    EXPECT_EQ(screenshotFolder("/saves"), "/saves/screenshots");
    // Both variables are unset by now, so only one that had a value at the start needs putting
    // back.
    if (config) setenv("XDG_CONFIG_HOME", keepConfig.c_str(), 1);
    if (pictures) setenv("XDG_PICTURES_DIR", keepPictures.c_str(), 1);
}

// Desktops name the pictures folder in user-dirs.dirs, not in the environment; the file is read as
// the desktop reads it, and a line it would not take is passed over.
TEST(PortSettings, ThePicturesFolderIsReadFromTheDesktopsUserDirs) {
    // The text column is what the file holds after C++ escapes are undone. In the escaped case the
    // file has \" and \\, which become a plain quote and a single backslash, and its last line has
    // no newline but still counts. $HOME stands for the home folder only as a whole name, so
    // $HOMEDIR is refused.
    struct Case {
        const char* what;
        const char* text;
        const char* folder;
    } cases[] = {
        {"under home", "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "/home/p/Pictures"},
        {"absolute", "XDG_PICTURES_DIR=\"/srv/shots\"\n", "/srv/shots"},
        {"among the others, with comments",
         "# This file is written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
         "XDG_PICTURES_DIR=\"$HOME/Bilder\"\nXDG_VIDEOS_DIR=\"$HOME/Videos\"\n",
         "/home/p/Bilder"},
        {"blanks around =, a trailing slash, CRLF", "  XDG_PICTURES_DIR = \"$HOME/Pics/\"\r\n",
         "/home/p/Pics"},
        {"home itself", "XDG_PICTURES_DIR=\"$HOME\"\n", "/home/p"},
        {"escaped characters", "XDG_PICTURES_DIR=\"$HOME/My \\\"Shots\\\" \\\\ 2\"",
         "/home/p/My \"Shots\" \\ 2"},
        {"the last good line counts", "XDG_PICTURES_DIR=\"/a\"\nXDG_PICTURES_DIR=\"/b\"\n", "/b"},
        {"a bad line leaves the good one", "XDG_PICTURES_DIR=\"/a\"\nXDG_PICTURES_DIR=\"Pictures\"\n", "/a"},
        {"relative", "XDG_PICTURES_DIR=\"Pictures\"\n", ""},
        {"another variable than $HOME", "XDG_PICTURES_DIR=\"$HOMEDIR/Pictures\"\n", ""},
        {"not quoted", "XDG_PICTURES_DIR=$HOME/Pictures\n", ""},
        {"not closed", "XDG_PICTURES_DIR=\"/srv/shots\n", ""},
        {"commented out", "# XDG_PICTURES_DIR=\"/srv/shots\"\n", ""},
        {"another key", "XDG_PICTURES_DIRS=\"/srv/shots\"\nMY_XDG_PICTURES_DIR=\"/x\"\n", ""},
        {"no =", "XDG_PICTURES_DIR \"/srv/shots\"\n", ""},
        {"empty", "", ""},
    };
    // The home folder is passed in, so these cases don't depend on the environment.
    for (const Case& c : cases)
        EXPECT_EQ(picturesFolderIn(c.text, "/home/p"), c.folder) << c.what;
    EXPECT_EQ(picturesFolderIn("XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", ""), "")
        << "no home to stand for $HOME";

    // Where the file is, which wins, and what a file that cannot be read gives.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    const char* pictures = std::getenv("XDG_PICTURES_DIR");
    const std::string keepConfig = config ? config : "", keepHome = home ? home : "",
                      keepPictures = pictures ? pictures : "";
    const auto dir =
        std::filesystem::temp_directory_path() / ("quillmoor-user-dirs-" + std::to_string(getpid()));
    // Clears anything left by an earlier run that had the same process id and stopped before its
    // cleanup.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "home" / ".config");
    std::filesystem::create_directories(dir / "config");
    // The two files name different folders, so the result tells which of them was read.
    std::ofstream((dir / "home" / ".config" / "user-dirs.dirs").string())
        << "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n";
    std::ofstream((dir / "config" / "user-dirs.dirs").string()) << "XDG_PICTURES_DIR=\"/srv/shots\"\n";
    // Both must be gone for the lookup to reach the file under HOME. The steps below then add one
    // source at a time, each taking precedence over the ones already there.
    unsetenv("XDG_PICTURES_DIR");
    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", (dir / "home").c_str(), 1);
    EXPECT_EQ(screenshotFolder("/saves"), (dir / "home" / "Pictures").string()) << "~/.config";
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    EXPECT_EQ(screenshotFolder("/saves"), "/srv/shots") << "$XDG_CONFIG_HOME";
    setenv("XDG_PICTURES_DIR", "/from/the/environment", 1);
    EXPECT_EQ(screenshotFolder("/saves"), "/from/the/environment") << "the environment wins";
    unsetenv("XDG_PICTURES_DIR");
    // The file has to go first, as a folder can't be created where a file of that name exists. The
    // good file under home/.config is still there, so the expected fallback also shows that it
    // isn't consulted while XDG_CONFIG_HOME is set.
    std::filesystem::remove(dir / "config" / "user-dirs.dirs");
    std::filesystem::create_directories(dir / "config" / "user-dirs.dirs");
    // Capture starts just before the call and ends when the text is fetched, so the count of one
    // newline covers this lookup's warning alone.
    testing::internal::CaptureStderr();
    EXPECT_EQ(screenshotFolder("/saves"), "/saves/screenshots") << "a folder in the file's place";
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find((dir / "config" / "user-dirs.dirs").string()), std::string::npos) << said;

    std::filesystem::remove_all(dir);
    // Each variable is either set to its old value or removed, because an empty value is not the
    // same as an unset one, and later tests in this process share the environment.
    config ? setenv("XDG_CONFIG_HOME", keepConfig.c_str(), 1) : unsetenv("XDG_CONFIG_HOME");
    home ? setenv("HOME", keepHome.c_str(), 1) : unsetenv("HOME");
    pictures ? setenv("XDG_PICTURES_DIR", keepPictures.c_str(), 1) : unsetenv("XDG_PICTURES_DIR");
}
