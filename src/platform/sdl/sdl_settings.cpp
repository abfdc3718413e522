// The port's settings file: its defaults, reading it with toml++, and where it and screenshots live.
#include "platform/sdl/sdl_settings.h"

#include "platform/files.h"
#include "platform/platform.h"

#include <SDL.h>
// toml++ as headers alone, without exceptions: a bad file comes back as a result with its line.
// Lists and inline tables nest no deeper than a few levels, where settings use two, so that no
// file runs the parser's recursion deep.
#define TOML_HEADER_ONLY 1
#define TOML_EXCEPTIONS 0
#define TOML_ENABLE_FORMATTERS 0
#define TOML_MAX_NESTED_VALUES 8
// toml++ checks its own invariants with assert() in a debug build and has the compiler assume them
// in a release one; a text can break some of them (`[,` does), which the parser then refuses. So
// neither: a debug build reads a file as a release build does, and no build assumes what a file can
// break.
#define TOML_ASSERT(expr) static_assert(true)
#include <toml++/impl/preprocessor.h>
#undef TOML_ASSERT_ASSUME
#define TOML_ASSERT_ASSUME(expr) static_assert(true)
#include <toml++/toml.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

namespace platform::sdl {

namespace {

// Two tables of defaults, one for keys and one for controller buttons, feed the list of game keys,
// the built-in bindings and the text of the default file, so the three agree. Loading reads the
// file's bytes and hands them to parseSettings, which lays each TOML table over a fresh copy of
// the defaults. The readers for the single tables don't stop at a fault but collect it in a shared
// Faults, and one fault is enough to throw the whole result away. The paths come from the
// environment, and the screenshot folder may also come from the desktop's own user-dirs file.
struct DefaultKey {
    GameKey key;
    std::vector<const char*> keys; // SDL's key names
    const char* what;              // the comment in the default file
};

const std::vector<DefaultKey>& defaultKeys() {
    static const std::vector<DefaultKey> table = [] {
        std::vector<DefaultKey> t = {
            {{"up", VK_UP}, {"Up"}, "walk north; menu cursor up"},
            {{"down", VK_DOWN}, {"Down"}, "walk south; menu cursor down"},
            {{"left", VK_LEFT}, {"Left"}, "walk west; back in a menu"},
            {{"right", VK_RIGHT}, {"Right"}, "walk east; choose in a menu"},
            {{"start", VK_RETURN}, {"Return", "Space", "Keypad Enter"}, "attack; choose; close a text"},
            {{"a", 'Z'}, {"Z"}, "next quick-use item"},
            {{"b", 'X'}, {"X"}, "use the quick-use item"},
            {{"c", 'C'}, {"C"}, "sound on / off"},
            {{"esc", VK_ESCAPE}, {"Escape"}, "close menus and texts"},
            {{"m", VK_M}, {"M"}, "the game menu"},
            {{"i", VK_I}, {"I"}, "closes the game's menus"},
            {{"q", VK_Q}, {"Q"}, "closes the game's menus"},
            {{"t", VK_T}, {"T"}, "closes the game's menus"},
            {{"tab", VK_TAB}, {"Tab"}, "the map of the whole place (any key closes it)"},
        };
        static const char* digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
        static const char* pads[] = {"kp0", "kp1", "kp2", "kp3", "kp4", "kp5", "kp6", "kp7", "kp8", "kp9"};
        static const char* padKeys[] = {"Keypad 0", "Keypad 1", "Keypad 2", "Keypad 3", "Keypad 4",
                                        "Keypad 5", "Keypad 6", "Keypad 7", "Keypad 8", "Keypad 9"};
        static const char* digitUse[] = {"the game menu", "walk up-left",   "walk north", "walk up-right",
                                         "walk west",     "attack",         "walk east",  "walk down-left",
                                         "walk south",    "walk down-right"};
        for (int d = 0; d < 10; ++d)
            t.push_back({{digits[d], VK_0 + d}, {digits[d]}, digitUse[d]});
        for (int d = 0; d < 10; ++d)
            t.push_back({{pads[d], VK_NUMPAD0 + d}, {padKeys[d]}, digitUse[d]});
        return t;
    }();
    return table;
}

struct DefaultButton {
    SDL_GameControllerButton button;
    const char* key; // the game key's name
};
constexpr DefaultButton kDefaultButtons[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, "up"},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "down"},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "left"},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "right"},
    {SDL_CONTROLLER_BUTTON_A, "start"}, // south
    {SDL_CONTROLLER_BUTTON_X, "a"},     // west
    {SDL_CONTROLLER_BUTTON_Y, "b"},     // north
    {SDL_CONTROLLER_BUTTON_B, "esc"},   // east
    {SDL_CONTROLLER_BUTTON_START, "m"},
    {SDL_CONTROLLER_BUTTON_BACK, "tab"},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "c"},
};
// Bindings::buttons is indexed by SDL's button number, but its size is a plain number because the
// header has no SDL types. An SDL with more buttons stops the build here instead of writing past
// the array.
static_assert(SDL_CONTROLLER_BUTTON_MAX <= kControllerButtons);

std::string lowerCase(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// SDL's key names in any case, as SDL_GetScancodeFromName finds them (the first key of a name),
// without its walk through all of them for every name: a long list in the file stays quick.
SDL_Scancode scancodeFromName(std::string_view name) {
    static const std::map<std::string, SDL_Scancode, std::less<>> byName = [] {
        std::map<std::string, SDL_Scancode, std::less<>> names;
        for (int i = SDL_SCANCODE_UNKNOWN + 1; i < SDL_NUM_SCANCODES; ++i)
            if (const char* n = SDL_GetScancodeName(static_cast<SDL_Scancode>(i)); n && n[0])
                names.emplace(lowerCase(n), static_cast<SDL_Scancode>(i));
        return names;
    }();
    const auto found = byName.find(lowerCase(name));
    return found == byName.end() ? SDL_SCANCODE_UNKNOWN : found->second;
}

// A key name as SDL writes it ("Z", "Return", "Keypad 5"), any case. False for no such key.
bool keyBinding(const std::string& name, int code, KeyBinding& out) {
    out = {};
    out.code = code;
    if (name.size() == 1 && std::isalpha(static_cast<unsigned char>(name[0]))) {
        out.letter = std::tolower(static_cast<unsigned char>(name[0]));
        return true;
    }
    SDL_Scancode sc = scancodeFromName(name);
    if (sc == SDL_SCANCODE_UNKNOWN) return false;
    out.scancode = sc;
    return true;
}

// The backend keeps F11, F12 and Alt+Enter for itself.
bool backendKey(const KeyBinding& b) {
    // Letters have scancode 0 and so never match. Alt+Enter can't be tested here, as a binding
    // holds no modifiers; plain Return stays free to bind.
    return b.scancode == SDL_SCANCODE_F11 || b.scancode == SDL_SCANCODE_F12;
}

// The way back from keyBinding, for messages: letter 'z' is shown as "Z", other keys by SDL's
// name.
std::string keyName(const KeyBinding& b) {
    if (b.letter) return std::string(1, static_cast<char>(std::toupper(b.letter)));
    return SDL_GetScancodeName(static_cast<SDL_Scancode>(b.scancode));
}

const char* gameKeyName(int code) {
    for (const GameKey& k : gameKeys())
        if (k.code == code) return k.name;
    return "?";
}

// Where something stands in the file, so that of several faults the one told is the first a reader
// meets.
struct Where {
    std::uint32_t line = 0, column = 0;
    auto operator<=>(const Where&) const = default;
};

Where whereOf(const toml::source_region& r) {
    return {r.begin.line, r.begin.column};
}

struct Faults {
    Where at;
    std::string what;
    // text() makes the message only for a fault ahead of those so far: a file of thousands of
    // faults costs no thousands of messages.
    template <typename Text> void add(Where w, Text&& text) {
        if (!what.empty() && !(w < at)) return;
        at = w;
        what = text();
    }
};

// The length of the UTF-8 character that starts s, 0 when s starts with no character: a stray
// byte, a cut sequence, an overlong form, a surrogate or past U+10FFFF.
std::size_t utf8Length(std::string_view s, char32_t& c) {
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = b(0);
    std::size_t n = lead < 0x80                    ? 1
                    : lead >= 0xc2 && lead <= 0xdf ? 2
                    : lead >= 0xe0 && lead <= 0xef ? 3
                    : lead >= 0xf0 && lead <= 0xf4 ? 4
                                                   : 0;
    if (n == 0 || n > s.size()) return 0;
    c = n == 1 ? lead : lead & (0x7f >> n);
    for (std::size_t i = 1; i < n; ++i) {
        if ((b(i) & 0xc0) != 0x80) return 0;
        c = (c << 6) | (b(i) & 0x3f);
    }
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < least[n] || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff)) return 0;
    return n;
}

// Text from the file as a message shows it: on one line and cut short, control characters, bytes
// of no character and the characters that turn a terminal's text around written as \xNN or \u{N},
// so that what the player reads is the one line the game means.
std::string shown(std::string_view s, std::size_t most = 32) {
    std::string out;
    std::size_t characters = 0;
    while (!s.empty()) {
        if (characters++ == most) return out + "...";
        char32_t c = 0;
        std::size_t n = utf8Length(s, c);
        char escaped[16];
        if (n == 0) {
            std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(s[0]));
            out += escaped;
            n = 1;
        } else if (c < 0x20 || c == 0x7f || (c >= 0x80 && c < 0xa0) || (c >= 0x200b && c <= 0x200f) ||
                   (c >= 0x2028 && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069) || c == 0xfeff) {
            std::snprintf(escaped, sizeof escaped, c < 0x100 ? "\\x%02X" : "\\u{%X}",
                          static_cast<unsigned>(c));
            out += escaped;
        } else {
            out.append(s.substr(0, n));
        }
        s.remove_prefix(n);
    }
    return out;
}

std::string quoted(std::string_view s) {
    std::string out(1, '\'');
    return out.append(shown(s)).append(1, '\'');
}

void readWindow(const toml::table& window, PortSettings& out, Faults& faults) {
    for (const auto& entry : window) {
        const toml::key& key = entry.first;
        const toml::node& v = entry.second;
        const Where at = whereOf(key.source());
        if (key == "scale") {
            const std::optional<std::int64_t> scale = v.value_exact<std::int64_t>();
            if (!scale || *scale < 1 || *scale > 8)
                faults.add(at, [&] { return std::string("scale takes a whole number from 1 to 8"); });
            else
                out.scale = static_cast<int>(*scale);
        } else if (key == "fullscreen") {
            if (!v.is_boolean())
                faults.add(at, [&] { return std::string("fullscreen takes true or false"); });
            else
                out.fullscreen = v.as_boolean()->get();
        } else {
            faults.add(at, [&] {
                return "unknown setting " + quoted(key.str()) + " in [window] (scale, fullscreen)";
            });
        }
    }
}

// A key name of the file, where it stands and the game key it is for.
struct NamedKey {
    KeyBinding binding;
    Where at;
};

void readKeys(const toml::table& keys, Bindings& out, Faults& faults) {
    std::set<int> rebound; // the game keys the file gives
    std::vector<NamedKey> named;
    for (const auto& entry : keys) {
        const toml::key& key = entry.first;
        const toml::node& v = entry.second;
        const Where at = whereOf(key.source());
        const int code = gameKeyCode(key.str());
        if (code == 0) {
            faults.add(at, [&] { return "unknown game key " + quoted(key.str()) + " in [keys]"; });
            continue;
        }
        const toml::array* list = v.as_array();
        if (!list) {
            faults.add(at, [&] { return shown(key.str()) + " takes a list of key names, like [\"Z\"]"; });
            continue;
        }
        rebound.insert(code);
        for (const toml::node& name : *list) {
            KeyBinding b;
            const Where nameAt = whereOf(name.source());
            const toml::value<std::string>* text = name.as_string();
            // SDL reads a name up to its first NUL; a name with one would stand for another key.
            if (!text || text->get().find('\0') != std::string::npos || !keyBinding(text->get(), code, b)) {
                faults.add(nameAt, [&] {
                    return (text ? quoted(text->get()) : std::string("a non-text")) +
                           " is no key name (names as SDL gives them: \"Z\", \"Return\", "
                           "\"Keypad 5\", \"Left Shift\")";
                });
                continue;
            }
            if (backendKey(b)) {
                faults.add(nameAt, [&] { return keyName(b) + " is kept for fullscreen and screenshots"; });
                continue;
            }
            named.push_back({b, nameAt});
        }
    }
    // A game key given in the file loses its default keys; the others keep theirs.
    std::erase_if(out.keys, [&](const KeyBinding& b) { return rebound.count(b.code) != 0; });
    // One key stands for one game key: each name of the file, in the order a reader meets them,
    // against the keys already taken. Once through, so that a long list costs no more than its
    // length.
    std::map<std::pair<int, int>, int> taken; // (letter, scancode) -> game key code
    for (const KeyBinding& b : out.keys)
        taken.emplace(std::pair(b.letter, b.scancode), b.code);
    std::stable_sort(named.begin(), named.end(),
                     [](const NamedKey& a, const NamedKey& b) { return a.at < b.at; });
    for (const NamedKey& n : named) {
        const auto [holder, fresh] =
            taken.emplace(std::pair(n.binding.letter, n.binding.scancode), n.binding.code);
        const int held = holder->second;
        if (fresh) {
            out.keys.push_back(n.binding);
        } else if (held == n.binding.code) {
            faults.add(n.at, [&] {
                return keyName(n.binding) + " is named twice for " + gameKeyName(n.binding.code);
            });
            break; // the first fault is the one told
        } else {
            faults.add(n.at, [&] {
                return keyName(n.binding) + " stands for both " + gameKeyName(held) + " and " +
                       gameKeyName(n.binding.code);
            });
            break;
        }
    }
}

void readController(const toml::table& controller, Bindings& out, Faults& faults) {
    for (const auto& entry : controller) {
        const toml::key& key = entry.first;
        const toml::node& v = entry.second;
        const Where at = whereOf(key.source());
        // SDL reads a name up to its first NUL, as for the keys.
        const SDL_GameControllerButton button =
            key.str().find('\0') == std::string::npos
                ? SDL_GameControllerGetButtonFromString(std::string(key.str()).c_str())
                : SDL_CONTROLLER_BUTTON_INVALID;
        if (button < 0 || button >= kControllerButtons) {
            faults.add(at, [&] {
                return "unknown controller button " + quoted(key.str()) +
                       " (a b x y back start leftshoulder rightshoulder dpup dpdown ...)";
            });
            continue;
        }
        const toml::value<std::string>* text = v.as_string();
        const int code = text ? gameKeyCode(text->get()) : 0;
        if (!text || (code == 0 && !text->get().empty())) {
            faults.add(at, [&] {
                return shown(key.str()) + " takes a game key's name (up, start, a, m, ...) or \"\" for none";
            });
            continue;
        }
        out.buttons[button] = code;
    }
}

// A settings file is a few dozen lines; past this it is no settings file, and reading it would
// hold the window up.
constexpr std::size_t kMaxSettingsBytes = 32u << 10;

// The line that the byte at offset is on, counting from 1.
std::uint32_t lineAt(std::string_view text, std::size_t offset) {
    text = text.substr(0, offset);
    return 1 + static_cast<std::uint32_t>(std::count(text.begin(), text.end(), '\n'));
}

// The lines an editor shows for the text: a last line ended by '\n' opens no new one.
std::uint32_t linesOf(std::string_view text) {
    std::uint32_t lines = lineAt(text, text.size());
    if (!text.empty() && text.back() == '\n') --lines;
    return std::max<std::uint32_t>(lines, 1);
}

// What a file must be before toml++ 3.3 reads it, for two faults of its own that a file can reach:
// it walks the tables of a dotted key or table name recursively, so a key of thousands of parts
// runs its stack out; and its test for Unicode blanks ends in an unreachable branch (undefined
// behaviour) for many characters (U+00A1 to U+0499 among them) wherever it asks whether one is a
// blank: outside strings, and after a backslash in a string. Settings need neither:
// every name in them is ASCII and their keys have one dot. So, outside comments, the text must be
// ASCII, and a key has a few dots at most; comments may hold any UTF-8.
constexpr int kMostDotsInAKey = 8;

struct Refusal {
    std::size_t offset;
    std::string what;
};

// Every byte from 0x80 on outside a comment is refused: as no UTF-8 or as no ASCII.
Refusal notAscii(std::string_view text, std::size_t at) {
    char32_t c = 0;
    const std::size_t n = utf8Length(text.substr(at), c);
    if (n == 0)
        return {at, "byte " + shown(text.substr(at, 1)) + " is no UTF-8 text; settings files are UTF-8"};
    return {at, quoted(text.substr(at, n)) +
                    " outside a comment; settings are ASCII, other letters only in comments"};
}

std::optional<Refusal> beforeParsing(std::string_view text) {
    const bool bom = text.substr(0, 3) == "\xEF\xBB\xBF"; // as toml++ reads it: no character
    int dots = 0;                                         // in the key that is being read
    for (std::size_t i = bom ? 3 : 0; i < text.size(); ++i) {
        const char c = text[i];
        if (static_cast<unsigned char>(c) >= 0x80) return notAscii(text, i);
        if (c == '#') {
            const std::size_t end = std::min(text.find('\n', i), text.size());
            for (std::size_t j = i + 1, n = 0; j < end; j += n) {
                char32_t ignored = 0;
                if ((n = utf8Length(text.substr(j, end - j), ignored)) == 0) return notAscii(text, j);
            }
            i = end - 1; // the newline is read next
        } else if (c == '"' || c == '\'') {
            // To its end as toml++ finds it, or later, never sooner: a '#' that toml++ reads as part of
            // a string is not taken for a comment here.
            const bool escapes = c == '"';
            const std::string_view three(text.substr(i, 3));
            const bool multiline = three.size() == 3 && three[1] == c && three[2] == c;
            std::size_t j = i + (multiline ? 3 : 1);
            for (; j < text.size(); ++j) {
                if (static_cast<unsigned char>(text[j]) >= 0x80) return notAscii(text, j);
                if (escapes && text[j] == '\\' && j + 1 < text.size() &&
                    static_cast<unsigned char>(text[j + 1]) < 0x80) {
                    ++j;
                } else if (!multiline && text[j] == '\n') {
                    break; // not closed: toml++ stops here
                } else if (text[j] == c && (!multiline || text.substr(j, 3) == three)) {
                    if (multiline) {
                        j += 2;
                        while (j + 1 < text.size() && text[j + 1] == c) // quotes that end the text
                            ++j;
                    }
                    break;
                }
            }
            i = std::min(j, text.size() - 1);
            if (text[i] == '\n') --i;
        } else if (c == '.') {
            // Values have one at most (1.5, a time's fraction); '=', ',', brackets and lines end a key.
            if (++dots > kMostDotsInAKey)
                return Refusal{i, "a key or table name of more than " + std::to_string(kMostDotsInAKey + 1) +
                                      " parts, where settings take two"};
        } else if (c == '\n' || c == '=' || c == ',' || c == '[' || c == ']' || c == '{' || c == '}') {
            dots = 0;
        }
    }
    return std::nullopt;
}

// toml++'s words for a fault, less its own framing: "Error while parsing array: expected ..."
// becomes "array: expected ...", without the name of its compile-time setting.
std::string parserFault(std::string_view what) {
    constexpr std::string_view kLead = "Error while parsing ";
    if (what.substr(0, kLead.size()) == kLead) what.remove_prefix(kLead.size());
    if (what.find("exceeded maximum nested value depth") != std::string_view::npos)
        return "lists or inline tables nested more than " + std::to_string(TOML_MAX_NESTED_VALUES) +
               " deep, where settings take two";
    std::string out = shown(what, 160);
    if (!out.empty()) out[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(out[0])));
    return out;
}

} // namespace

const std::vector<GameKey>& gameKeys() {
    static const std::vector<GameKey> keys = [] {
        std::vector<GameKey> k;
        for (const DefaultKey& d : defaultKeys())
            k.push_back(d.key);
        return k;
    }();
    return keys;
}

// The comparison is exact, so "Up" gives 0 although "up" is a game key; SDL's key names are the
// ones taken in any case.
int gameKeyCode(std::string_view name) {
    for (const GameKey& k : gameKeys())
        if (name == k.name) return k.code;
    return 0;
}

const Bindings& defaultBindings() {
    static const Bindings bindings = [] {
        Bindings b;
        for (const DefaultKey& d : defaultKeys())
            for (const char* name : d.keys) {
                KeyBinding k;
                // A default name that SDL doesn't know is left out without a message.
                if (keyBinding(name, d.key.code, k)) b.keys.push_back(k);
            }
        for (const DefaultButton& d : kDefaultButtons)
            b.buttons[d.button] = gameKeyCode(d.key);
        return b;
    }();
    return bindings;
}

bool parseSettings(const std::string& text, const std::string& name, PortSettings& out, std::string* error) {
    out = PortSettings{};
    const std::uint32_t lines = linesOf(text);
    auto fail = [&](std::uint32_t line, const std::string& what) {
        out = PortSettings{};
        // A fault at the end of the text is told on its last line, which the reader can find.
        line = std::clamp<std::uint32_t>(line, 1, lines);
        if (error) *error = name + ":" + std::to_string(line) + ": " + what;
        return false;
    };
    if (text.size() > kMaxSettingsBytes)
        return fail(lineAt(text, kMaxSettingsBytes), "the file goes on past " +
                                                         std::to_string(kMaxSettingsBytes >> 10) +
                                                         " KiB here, more than settings take");
    if (const std::optional<Refusal> refused = beforeParsing(text))
        return fail(lineAt(text, refused->offset), refused->what);
    toml::parse_result parsed = toml::parse(std::string_view(text));
    if (!parsed) return fail(parsed.error().source().begin.line, parserFault(parsed.error().description()));
    Faults faults;
    PortSettings read;
    for (const auto& entry : parsed.table()) {
        const toml::key& key = entry.first;
        const toml::node& v = entry.second;
        const Where at = whereOf(key.source());
        if (!v.is_table()) {
            faults.add(at, [&] {
                return quoted(key.str()) + " belongs in a table: [window], [keys] or [controller]";
            });
        } else if (key == "window") {
            readWindow(*v.as_table(), read, faults);
        } else if (key == "keys") {
            readKeys(*v.as_table(), read.bindings, faults);
        } else if (key == "controller") {
            readController(*v.as_table(), read.bindings, faults);
        } else {
            faults.add(at,
                       [&] { return "unknown table [" + shown(key.str()) + "] (window, keys, controller)"; });
        }
    }
    if (!faults.what.empty()) return fail(faults.at.line, faults.what);
    out = read;
    return true;
}

bool loadSettings(const std::string& path, PortSettings& out, std::string* error) {
    out = PortSettings{};
    std::vector<std::uint8_t> bytes;
    std::string why;
    switch (readWholeFile(path, 1u << 20, bytes, &why)) {
    case FileRead::Missing:
        // Counts as success: out already holds the defaults and error is left alone.
        return true;
    case FileRead::Refused:
        if (error) *error = why;
        return false;
    case FileRead::Read:
        break;
    }
    return parseSettings(std::string(bytes.begin(), bytes.end()), path, out, error);
}

std::string defaultSettingsText() {
    std::string t =
        "# Quillmoor's own settings: what belongs to playing on this computer, not to the game.\n"
        "# (The game's sound switch, the C key, is not kept between games, as the game intends.)\n"
        "# Command-line flags win over this file. Delete a line to have its default back.\n"
        "\n"
        "[window]\n"
        "scale = 2           # the window shows the 240 x 320 screen N times its size, 1 to 8\n"
        "fullscreen = false  # F11 or Alt+Enter toggles while playing\n"
        "\n"
        "# The handheld's keys and the keyboard keys that stand for them, by SDL's key names\n"
        "# (\"Z\", \"Return\", \"Keypad 5\", \"Left Shift\", \"Page Up\"). Letters follow the keyboard\n"
        "# layout; all other keys go by their place on the keyboard. A key stands for one game key;\n"
        "# [] leaves a game key without a keyboard key. F11 and F12 are kept for fullscreen and\n"
        "# screenshots.\n"
        "[keys]\n";
    for (const DefaultKey& d : defaultKeys()) {
        // Digit keys are written quoted, so that they read as names and not as numbers.
        const bool digit = std::isdigit(static_cast<unsigned char>(d.key.name[0]));
        std::string line = digit ? "\"" : "";
        line.append(d.key.name).append(digit ? "\" = [" : " = [");
        for (std::size_t i = 0; i < d.keys.size(); ++i)
            line += (i ? ", \"" : "\"") + std::string(d.keys[i]) + "\"";
        line += "]";
        line.resize(std::max<std::size_t>(line.size() + 1, 44), ' ');
        t += line + "# " + d.what + "\n";
    }
    t += "\n"
         "# Game controller buttons (SDL's names: a b x y back guide start leftstick rightstick\n"
         "# leftshoulder rightshoulder dpup dpdown dpleft dpright) and the game key each stands for;\n"
         "# \"\" for none. The left stick always walks.\n"
         "[controller]\n";
    for (const DefaultButton& d : kDefaultButtons)
        t += std::string(SDL_GameControllerGetStringForButton(d.button)) + " = \"" + d.key + "\"\n";
    return t;
}

std::string settingsPath() {
    // A relative XDG_CONFIG_HOME is passed over as if it were not set, and an empty HOME likewise.
    // With neither, the file is a hidden one in the current folder.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/')
        return std::string(xdg) + "/quillmoor/settings.toml";
    if (const char* home = std::getenv("HOME"); home && home[0])
        return std::string(home) + "/.config/quillmoor/settings.toml";
    return ".quillmoor-settings.toml";
}

std::string picturesFolderIn(std::string_view userDirs, const std::string& home) {
    constexpr std::string_view kKey = "XDG_PICTURES_DIR";
    std::string found;
    while (!userDirs.empty()) {
        // The min turns "no newline found" into the full length, so a last line without a newline
        // is read too. The one two lines down keeps the removal within the text, and each round
        // still takes something away, so the loop ends.
        const std::size_t end = std::min(userDirs.find('\n'), userDirs.size());
        std::string_view line = userDirs.substr(0, end);
        userDirs.remove_prefix(std::min(end + 1, userDirs.size()));
        auto skipBlanks = [&] {
            while (!line.empty() && (line[0] == ' ' || line[0] == '\t'))
                line.remove_prefix(1);
        };
        skipBlanks();
        if (line.substr(0, kKey.size()) != kKey) continue;
        line.remove_prefix(kKey.size());
        skipBlanks();
        // Also turns away longer names that merely begin with the key, as these have another
        // character where the '=' belongs.
        if (line.empty() || line[0] != '=') continue;
        line.remove_prefix(1);
        skipBlanks();
        if (line.empty() || line[0] != '"') continue;
        line.remove_prefix(1);
        std::string value;
        // "$HOME" must be the whole name: "$HOMEWORK/x" fails here and then fails the test for a
        // leading slash too.
        if (line.substr(0, 5) == "$HOME" && (line.size() == 5 || line[5] == '/' || line[5] == '"')) {
            // Without a home, "$HOME/Pictures" would become "/Pictures", so the line is skipped.
            if (home.empty()) continue;
            value = home;
            line.remove_prefix(5);
        } else if (line.empty() || line[0] != '/') {
            continue; // neither under $HOME nor absolute
        }
        bool closed = false;
        // Appends the rest to what value holds: with home "/home/me", the remaining /Pictures"
        // gives "/home/me/Pictures". A backslash before a quote adds the quote instead of ending
        // the value, and text after the closing quote is ignored.
        for (std::size_t i = 0; i < line.size() && !closed; ++i) {
            if (line[i] == '"')
                closed = true;
            else if (line[i] == '\\' && i + 1 < line.size())
                value += line[++i];
            else
                value += line[i];
        }
        // An unfinished value is dropped, and a folder found on an earlier line stands.
        if (!closed) continue;
        // Trailing slashes go, but a lone "/" is kept.
        while (value.size() > 1 && value.back() == '/')
            value.pop_back();
        found = value;
    }
    return found;
}

std::string screenshotFolder(const std::string& saveFolder) {
    // Taken as it stands, with no expansion of $HOME and no test for an absolute path, unlike the
    // values read from user-dirs.dirs.
    if (const char* pictures = std::getenv("XDG_PICTURES_DIR"); pictures && pictures[0]) return pictures;
    const char* home = std::getenv("HOME");
    std::string userDirs;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/')
        userDirs = std::string(xdg) + "/user-dirs.dirs";
    else if (home && home[0])
        userDirs = std::string(home) + "/.config/user-dirs.dirs";
    if (!userDirs.empty()) {
        constexpr std::size_t kMaxUserDirsBytes = 64u << 10; // a few lines of folder names
        std::vector<std::uint8_t> bytes;
        std::string error;
        switch (readWholeFile(userDirs, kMaxUserDirsBytes, bytes, &error)) {
        case FileRead::Read: {
            const std::string text(bytes.begin(), bytes.end());
            // A string can't be built from a null pointer, so an unset HOME is passed as empty;
            // lines with $HOME are then skipped while absolute ones still count.
            if (std::string folder = picturesFolderIn(text, home ? home : ""); !folder.empty()) return folder;
            break;
        }
        case FileRead::Refused:
            // Only a file that is there but refused is worth a message. A missing one, or one that
            // names no folder, leads to the save folder silently.
            std::fprintf(stderr, "quillmoor: %s; screenshots go to the save folder\n", error.c_str());
            break;
        case FileRead::Missing:
            break;
        }
    }
    return saveFolder + "/screenshots";
}

} // namespace platform::sdl
