// The `state` command of headless scripts: what a test needs to know of the running game.
#include "base/utf8.h"
#include "model/game_world.h"
#include "platform/files.h"
#include "shell/game_app.h"
#include "shell/headless_script.h"
#include "shell/save_game.h"

#include <nlohmann/json.hpp>

namespace {

// Null text becomes JSON null and empty text stays "", so a test can tell a box that is not there
// from one that is blank.
nlohmann::json textOrNull(const char16_t* text) {
    return text ? nlohmann::json(toUtf8(text)) : nlohmann::json();
}

} // namespace

std::string gameStateText(GameApp& app, const std::vector<int>& sounds, int framesPresented) {
    using nlohmann::json;
    json s;
    // Until worldInitialised is set the world counts as absent even if app.world holds one. Each
    // field below is still written, with null, 0 or -1 in place of world data, so the set of keys
    // does not depend on how far start-up got.
    const GameWorld* w = app.worldInitialised ? app.world.get() : nullptr;
    s["onTitle"] = app.onTitle != 0;
    s["heroClass"] = app.heroClass;
    s["levelActive"] = app.levelActive != 0;
    s["levelLoaded"] = app.levelLoaded != 0;
    s["newGame"] = app.newGame != 0;
    s["soundOn"] = app.soundOn != 0;
    s["loadProgress"] = app.loadProgress;
    s["cursorRow"] = app.cursor.cursorRow;
    s["firstVisibleRow"] = app.cursor.firstVisibleRow;
    s["visibleRows"] = app.cursor.visibleRows;
    s["textScroll"] = app.cursor.textScroll;
    s["menu"] = json();
    s["menuEntries"] = json::array();
    if (w && w->currentMenu) {
        const Menu* m = w->currentMenu;
        // Entry 0 is given both here and as the first item of menuEntries, since the loop below
        // starts at the beginning too.
        s["menu"] = textOrNull(m->entries.empty() ? nullptr : m->entries[0]);
        for (auto* e : m->entries) {
            // A null or empty entry ends the list, whatever comes after it: "A", "B", "", "C"
            // gives A and B.
            if (!e || !e[0]) break;
            s["menuEntries"].push_back(toUtf8(e));
        }
    }
    s["menuChoice"] = w ? w->menuChoice : 0;
    s["textBox"] = w ? textOrNull(w->textBox) : json();
    s["message"] = w ? textOrNull(w->message) : json();
    s["clock"] = w ? w->clock : 0;
    s["levelsUnlocked"] = w ? w->levelsUnlocked : 0;
    s["currentLevel"] = w ? w->currentLevel : 0;
    s["pendingCommand"] = w ? w->pendingCommand : -1;
    s["mapShown"] = app.mapShown != 0;
    s["autoAttack"] = w ? w->autoAttack : 0;
    s["deathCountdown"] = w ? w->deathCountdown : 0;
    s["player"] = json();
    // playerRow indexes the entity table below, so it must lie in 0 to entityCount - 1; without a
    // loaded level or with a row outside that range, player stays null.
    if (w && w->entities && app.levelLoaded && w->playerRow >= 0 && w->playerRow < w->entityCount) {
        json row = json::array();
        for (int c = 0; c < kEntityColumns; ++c)
            row.push_back(w->entities[w->playerRow][c]);
        s["player"] = row;
    }
    s["sounds"] = sounds;
    s["framesPresented"] = framesPresented;
    std::string save = savePath(app);
    s["savePath"] = save.empty() ? json() : json(save);
    return s.dump(2) + '\n';
}

bool writeGameState(GameApp& app, platform::HeadlessBackend& backend, const std::string& path,
                    std::string* error) {
    // Taking the sounds hands over those started since they were last taken, so two state commands
    // in a row do not list the same sound twice.
    const std::string text = gameStateText(app, backend.takeSounds(), backend.framesPresented());
    return platform::writeFileNoFollow(
        path, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, error);
}

namespace {

// The fields a checkpoint leaves out: they follow the window system and the folder, not the game.
nlohmann::json checkpointOf(GameApp& app) {
    // The state goes through its own text, so both sides of a comparison are values read from
    // JSON. The sounds and frames passed are placeholders, erased below; the backend is not asked,
    // so a check takes no sounds away from a later state command.
    nlohmann::json s = nlohmann::json::parse(gameStateText(app, {}, 0));
    s.erase("sounds");
    s.erase("framesPresented");
    s.erase("savePath");
    return s;
}

// The first place where two values differ, as "name is X, the recording has Y"; empty when equal.
std::string firstDifference(const std::string& name, const nlohmann::json& now, const nlohmann::json& then) {
    // Lists of equal length are searched item by item so the message can name the index: player
    // [7, 2] against [7, 3] gives "player[1] is 2, the recording has 3". Lists of different length
    // are printed whole.
    if (now.is_array() && then.is_array() && now.size() == then.size()) {
        for (std::size_t i = 0; i < now.size(); ++i)
            if (auto d = firstDifference(name + "[" + std::to_string(i) + "]", now[i], then[i]); !d.empty())
                return d;
        return {};
    }
    if (now == then) return {};
    return name + " is " + now.dump() + ", the recording has " + then.dump();
}

} // namespace

std::string checkpointText(GameApp& app) {
    // Without an indent the dump has no line breaks, and those inside strings are escaped, which a
    // check needs because parseScript reads it from a single line.
    return checkpointOf(app).dump();
}

std::string compareCheckpoint(GameApp& app, const std::string& recorded) {
    const nlohmann::json now = checkpointOf(app);
    // With exceptions off, bad JSON gives a discarded value, which is not an object and so ends in
    // the message below.
    const nlohmann::json then = nlohmann::json::parse(recorded, nullptr, false);
    if (!then.is_object()) return "the recorded state is not a JSON object";
    // The walk follows the recorded fields; one that the state has and the recording lacks is not
    // reported.
    for (auto& [key, value] : then.items()) {
        // This must come before now[key]: indexing a const JSON object by a key it lacks is
        // undefined.
        if (!now.contains(key)) return key + " is not a field of the game state";
        if (auto d = firstDifference(key, now[key], value); !d.empty()) return d;
    }
    return {};
}
