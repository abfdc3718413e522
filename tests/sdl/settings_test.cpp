// The port's settings file: what a player may write in it, what is refused and how.
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <tuple>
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
    ASSERT_TRUE(parseSettings(defaultSettingsText(), "settings.toml", s, &error)) << error;
    EXPECT_EQ(s.scale, 2);
    EXPECT_FALSE(s.fullscreen);
    const Bindings& d = defaultBindings();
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
        EXPECT_TRUE(std::any_of(d.keys.begin(), d.keys.end(), [&](const KeyBinding& b) {
            return b.code == k.code;
        })) << k.name;
}

TEST(PortSettings, GoodFilesRebindWhatTheyName) {
    PortSettings s;
    std::string error;
    // Names are ASCII; comments may be in any language, and an editor may put a byte-order mark first.
    ASSERT_TRUE(parseSettings(
        "\xef\xbb\xbf# Tasten f\xc3\xbcr das Spiel \xe6\x97\xa5\n"
        "[window]\nscale = 3\nfullscreen = true\n"
        "[keys]\nb = [\"J\", \"Left Shift\"]\nup = [\"W\", \"Up\"] # \xc3\xa9, \xc3\x9c\nt = []\n"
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
    const Case cases[] = {
        {SDL_SCANCODE_J, SDLK_j, 'X'},           // the new key
        {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, 'X'}, // a key by its position
        {SDL_SCANCODE_X, SDLK_x, 0},             // the rebound key's default is gone
        {SDL_SCANCODE_W, SDLK_w, VK_UP},
        {SDL_SCANCODE_Z, SDLK_w, VK_UP}, // a French keyboard: W is where the layout says
        {SDL_SCANCODE_UP, SDLK_UP, VK_UP},
        {SDL_SCANCODE_T, SDLK_t, 0},   // left without a key
        {SDL_SCANCODE_Z, SDLK_z, 'Z'}, // keys not named keep their defaults
        {SDL_SCANCODE_KP_5, SDLK_KP_5, VK_NUMPAD5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(keyFor(s, c.scancode, c.keycode), c.expected) << SDL_GetScancodeName(c.scancode);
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
        {"[window]\nscale = 3\nscale 4\n", "s.toml:3: "}, // no '='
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
        s.scale = 5;
        std::string error;
        EXPECT_FALSE(parseSettings(c.text, "s.toml", s, &error)) << c.text;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << "\n" << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_EQ(s.scale, 2) << c.text; // the defaults, not half the file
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

namespace {

std::string times(std::string_view part, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += part;
    return out;
}

// A refusal is one line to read: the file and a line inside it, then words; nothing that moves a
// terminal's cursor, and not the whole of a long name.
void expectOneClearLine(const std::string& error, const std::string& what) {
    EXPECT_EQ(error.find('\n'), std::string::npos) << what;
    EXPECT_TRUE(std::none_of(error.begin(), error.end(),
                             [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }))
        << what << ": " << error;
    EXPECT_LT(error.size(), 240u) << what << ": " << error;
}

void expectDefaults(const PortSettings& s, const std::string& what) {
    EXPECT_EQ(s.scale, 2) << what;
    EXPECT_FALSE(s.fullscreen) << what;
    EXPECT_EQ(s.bindings.keys.size(), defaultBindings().keys.size()) << what;
    EXPECT_EQ(keyFor(s, SDL_SCANCODE_UP, SDLK_UP), VK_UP) << what;
    EXPECT_EQ(keyFor(s, SDL_SCANCODE_Z, SDLK_z), 'Z') << what;
}

} // namespace

// Whatever bytes the file holds, the game starts: each of these once ended it (a stray byte read
// past the text, a nesting or a dotted key deep enough to run the stack out, a character the
// parser's blank test has no answer for), or told a line past the end, no words, or a name with a
// line break or a NUL in it. Each is one line with its line number, and the game plays on the
// defaults.
TEST(PortSettings, AnyBytesAreReadOrRefusedInOneLineWithTheDefaultsKept) {
    struct Case {
        const char* what;
        std::string text;
        const char* error; // what the message starts with
    };
    const Case cases[] = {
        {"a Latin-1 byte in a literal string", "up = ['\xdc']", "s.toml:1: byte \\xDC is no UTF-8"},
        {"... under [keys]", "[keys]\nup = ['\xdc']\n", "s.toml:2: byte \\xDC is no UTF-8"},
        {"a stray byte in a multi-line literal string", "[keys]\nup = [\n  '''\xafW''',\n]\n",
         "s.toml:3: byte \\xAF is no UTF-8"},
        {"10,000 nested lists", "[keys]\nup = " + times("[", 10000) + times("]", 10000) + "\n",
         "s.toml:2: lists or inline tables nested more than 8 deep"},
        {"4,000 nested inline tables", "[keys]\nup = " + times("{a=", 4000) + "1" + times("}", 4000) + "\n",
         "s.toml:2: lists or inline tables nested more than 8 deep"},
        {"a key of 16,000 parts", "[keys]\n" + times("a.", 16000) + "b = 1\n",
         "s.toml:2: a key or table name of more than 9 parts"},
        {"a table name of 16,000 parts", "\n[" + times("a . ", 8000) + "b]\n",
         "s.toml:2: a key or table name of more than 9 parts"},
        {"a letter where a blank may stand", "[keys]\n\xc3\xa9 = []\n",
         "s.toml:2: '\xc3\xa9' outside a comment"},
        {"... after a backslash", "[keys]\nup = [\"\"\"\\\xc3\xa9\"\"\"]\n",
         "s.toml:2: '\xc3\xa9' outside a comment"},
        {"... at the start", "\xef\xbb\xb8[", "s.toml:1: '\xef\xbb\xb8' outside a comment"},
        {"the text ends inside a list", "up = [", "s.toml:1: array: encountered end-of-file"},
        {"a table header without a name", "[keys]\nup = []\n[,", "s.toml:3: key: expected bare key"},
        {"... of arrays", "[[[", "s.toml:1: key: expected bare key"},
        {"a wrong value", "Ca = f]s\n", "s.toml:1: boolean: expected 'false'"},
        {"a line break in a key name", "[keys]\nup = [\"\"\" \n U#\"\"\",\n  '']\n",
         "s.toml:2: ' \\x0A U#' is no key name"},
        {"a NUL in a key name", "[keys]\nup = [\"Up\\u0000X\"]\n", "s.toml:2: 'Up\\x00X' is no key name"},
        {"a NUL in a button's name", "[controller]\n\"a\\u0000b\" = \"up\"\n",
         "s.toml:2: unknown controller button 'a\\x00b'"},
        {"a terminal's escape in a table name", "[\"\\u001b[2J\"]\n", "s.toml:1: unknown table [\\x1B[2J]"},
        {"a name of 10,000 letters", "[keys]\n" + times("k", 10000) + " = []\n",
         "s.toml:2: unknown game key 'kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk...'"},
        {"more than 32 KiB", "[window]\n" + times("# a comment to fill the file up\n", 1100),
         "s.toml:1025: the file goes on past 32 KiB"},
    };
    for (const Case& c : cases) {
        PortSettings s;
        s.scale = 5;
        std::string error;
        EXPECT_FALSE(parseSettings(c.text, "s.toml", s, &error)) << c.what;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.what << "\n" << error;
        expectOneClearLine(error, c.what);
        expectDefaults(s, c.what);
    }
}

// A key stands for one game key, and the check of that goes once through the names: a list of
// 5,000 (which took 36 s before the window opened) is told at its first repeat, on the line of the
// name itself.
TEST(PortSettings, ARepeatedKeyIsToldOnItsOwnLineHoweverLongTheList) {
    std::string fiveThousand = "[keys]\nup = [\n";
    const char* names[] = {"Up", "W", "E", "R"};
    for (int i = 0; i < 5000; ++i) {
        fiveThousand += '"';
        fiveThousand += names[i % 4];
        fiveThousand += "\",\n";
    }
    fiveThousand += "]\n";
    struct Case {
        const char* what;
        std::string text;
        const char* error;
    };
    const Case cases[] = {
        {"5,000 names", fiveThousand, "s.toml:7: Up is named twice for up"},
        {"two lists over lines", "[keys]\nup = [\"W\"]\ndown = [\n  \"S\",\n  \"W\",\n]\n",
         "s.toml:5: W stands for both up and down"},
    };
    for (const Case& c : cases) {
        PortSettings s;
        std::string error;
        EXPECT_FALSE(parseSettings(c.text, "s.toml", s, &error)) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
        expectDefaults(s, c.what);
    }
}
