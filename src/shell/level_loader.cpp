#include "shell/level_loader.h"

#include "model/game_world.h"

#include "model/level_data.h"
#include "platform/platform.h"
#include "shell/game_app.h"
#include "shell/level_assets.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {

int refuse(GameApp& app, int number, const std::string& why) {
    releaseLevel(app);
    std::fprintf(stderr, "quillmoor: level resource %d: %s\n", number, why.c_str());
    return 0;
}

} // namespace

int loadLevel(GameApp& app, int number) {
    // The old pictures are counted from the old level, so they go first.
    releaseLevelPictures(app);
    auto bytes = platform::findResource(number, platform::ResourceType::Bin);
    if (app.level) releaseLevel(app);
    if (bytes.empty()) return refuse(app, number, "not found");

    auto level = std::make_unique<LevelData>();
    std::string error;
    if (!decodeLevel(bytes, app.heroClass == 0, *level, app.pictureIds, &error))
        return refuse(app, number, error);
    app.level = std::move(level);
    return 1;
}

int loadLevelMap(GameApp& app, int number) {
    if (!app.level) return refuse(app, number, "no level loaded to take its map");
    auto bytes = platform::findResource(number, platform::ResourceType::Bin);
    if (bytes.empty()) return refuse(app, number, "not found (the map layers of the level)");
    std::string error;
    app.mapPicture.forget(); // another place's map, or none
    if (!decodeLevelMap(bytes, *app.level, &error)) return refuse(app, number, error);
    return 1;
}

void releaseLevel(GameApp& app) {
    // The world points into the level's tables and texts: drop that first, so nothing can reach
    // a freed level.
    if (app.worldInitialised && app.world) unbindLevel(*app.world);
    app.level.reset();
    app.mapPicture.forget();
    std::vector<std::uint16_t>().swap(app.pictureIds);
}
