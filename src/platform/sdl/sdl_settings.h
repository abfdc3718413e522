#pragma once
// The port's own settings: what belongs to playing on a desktop and not to the game (window scale,
// fullscreen, which keyboard keys and controller buttons stand for the handheld's keys). They live
// in $XDG_CONFIG_HOME/quillmoor/settings.toml; the game's own switches (sound) are not stored, as
// the game intends. No SDL types here, so that the entry point can hold them.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace platform::sdl {

// One of the handheld's keys, by the name the settings file and headless scripts give it.
struct GameKey {
    const char* name; // "up", "start", "a", "kp5", ...
    int code;         // its virtual-key code
};
// Every key the game reads, in the order the default settings file lists them.
const std::vector<GameKey>& gameKeys();
// The virtual-key code of a game key's name, 0 for none.
int gameKeyCode(std::string_view name);

// A keyboard key standing for a game key. Letters go by the layout's keycode (so that Z is where
// the keyboard says Z), every other key by its position (scancode).
struct KeyBinding {
    int scancode = 0; // SDL_Scancode; 0 for a letter
    int letter = 0;   // 'a' to 'z' for a letter, else 0
    int code = 0;     // the game key's virtual-key code
};

constexpr int kControllerButtons = 21; // SDL_CONTROLLER_BUTTON_MAX in SDL 2.0.14 and later

struct Bindings {
    std::vector<KeyBinding> keys;
    std::array<int, kControllerButtons> buttons{}; // virtual-key code per controller button, 0: none
};
// The keys of docs/controls.md.
const Bindings& defaultBindings();

struct PortSettings {
    int scale = 2;
    bool fullscreen = false;
    Bindings bindings = defaultBindings();
};

// Reads a settings file's text. A fault is one line, "NAME:LINE: what is wrong", and leaves out as
// the defaults: the game then plays on them rather than on half a file.
bool parseSettings(const std::string& text, const std::string& name, PortSettings& out, std::string* error);

// Reads the file at path: a missing file gives the defaults without a word; a bad or unreadable
// one gives the defaults and the one-line error.
bool loadSettings(const std::string& path, PortSettings& out, std::string* error);

// The commented default file that --write-settings writes; parsing it gives the defaults.
std::string defaultSettingsText();

// $XDG_CONFIG_HOME/quillmoor/settings.toml, else ~/.config/quillmoor/settings.toml.
std::string settingsPath();

// The pictures folder a desktop's user-dirs.dirs names (XDG_PICTURES_DIR="$HOME/Pictures"), read
// as the desktop reads it: a value in double quotes, "$HOME" or "$HOME/..." (home is what $HOME
// stands for) or an absolute path, a backslash taking the next character as it is. A line of
// another form is ignored; of several good lines the last counts. Empty when none names it.
std::string picturesFolderIn(std::string_view userDirs, const std::string& home);

// Where F12 puts screenshots: $XDG_PICTURES_DIR, else the pictures folder of
// $XDG_CONFIG_HOME/user-dirs.dirs (~/.config/user-dirs.dirs), else the save folder's screenshots/.
std::string screenshotFolder(const std::string& saveFolder);

} // namespace platform::sdl
