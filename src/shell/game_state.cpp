// The `state` command of headless scripts: what a test needs to know of the running game.
#include "base/utf8.h"
#include "model/game_world.h"
#include "platform/files.h"
#include "shell/game_app.h"
#include "shell/headless_script.h"
#include "shell/save_game.h"

#include <nlohmann/json.hpp>

namespace {

nlohmann::json textOrNull(const char16_t* text) {
    return text ? nlohmann::json(toUtf8(text)) : nlohmann::json();
}

} // namespace

std::string gameStateText(GameApp& app, const std::vector<int>& sounds, int framesPresented) {
    using nlohmann::json;
    json s;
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
        s["menu"] = textOrNull(m->entries.empty() ? nullptr : m->entries[0]);
        for (auto* e : m->entries) {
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
    const std::string text = gameStateText(app, backend.takeSounds(), backend.framesPresented());
    return platform::writeWholeFile(path, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()},
                                    error);
}
