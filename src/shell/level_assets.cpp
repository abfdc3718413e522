#include "shell/level_assets.h"

#include "base/geometry.h"
#include "model/entity.h"
#include "model/game_world.h"
#include "platform/platform.h"
#include "render/frame.h"
#include "shell/game_app.h"
#include "shell/save_game.h"
#include "shell/ui_images.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <string>

namespace {

constexpr int kFirstOverlayPicture = 6056;
using geometry::kTilePixels;

// A level's pictures load in a few milliseconds; a progress frame after every one of them would
// take longer than the pictures themselves. Frames come at most this often (by the platform's
// clock), which still shows the bar moving; the first and the last frame of a load always come.
constexpr std::uint32_t kProgressFrameMs = 2;

struct ProgressFrames {
    std::uint32_t last = 0; // tick count when the last progress frame was drawn
};

void firstProgressFrame(GameApp& app, ProgressFrames& frames) {
    drawFrame(frameState(app));
    frames.last = platform::tickCount();
}

void progressFrame(GameApp& app, ProgressFrames& frames) {
    if (platform::tickCount() - frames.last < kProgressFrameMs) return;
    firstProgressFrame(app, frames);
}

// Picture n decoded into a new Image; null (an empty slot) when the resource is missing or is not
// a picture.
std::unique_ptr<Image> levelPicture(int number) {
    auto bytes = platform::findResource(number, platform::ResourceType::Bin);
    if (bytes.empty()) return nullptr;
    auto image = std::make_unique<Image>();
    if (!decodePicture(*image, bytes)) return nullptr;
    return image;
}

int pictureId(const GameApp& app, std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= app.pictureIds.size()) return -1;
    return app.pictureIds[static_cast<std::size_t>(index)];
}

std::int16_t progress(std::int32_t k, std::int32_t total) {
    return static_cast<std::int16_t>(total > 0 ? k * 100 / total : 0);
}

// Pictures of the overlay set: column 1 x column 2 of the overlay sheet's row of animations.
std::int32_t overlayCount(const LevelData& level) {
    const std::int32_t row = level.overlaySheetRow;
    if (row < 0 || row >= level.animations.rowCount || level.animations.columnCount <= sheetCol::Directions)
        return 0;
    const std::int32_t n =
        level.animations[row][sheetCol::FrameCount] * level.animations[row][sheetCol::Directions];
    return n > 0 ? n : 0;
}

bool loadPictures(GameApp& app) {
    LevelData& level = *app.level;
    Pictures& pictures = app.pictures;
    releaseLevelPictures(app); // nothing, unless a load of this level was cut short before

    app.clockBase = platform::tickCount();
    app.loadProgress = 0;
    // The counts as the level states them; the decoder made the tables that large.
    const std::int32_t tileTypes = std::clamp<std::int32_t>(level.tileTypeCount, 0, level.tileTypes.rowCount);
    const std::int32_t sheets = std::clamp<std::int32_t>(level.animationCount, 0, level.animations.rowCount);
    const std::int32_t total = tileTypes + sheets;
    std::int32_t k = 0;

    pictures.tileImages.resize(static_cast<std::size_t>(tileTypes));
    ProgressFrames frames;
    firstProgressFrame(app, frames);
    for (std::int32_t i = 0; i < tileTypes; ++i) {
        const std::int32_t slots = level.tileTypes.columnCount > 1 ? level.tileTypes[i][1] : 0;
        ImageSet& entry = pictures.tileImages[static_cast<std::size_t>(i)];
        entry.resize(static_cast<std::size_t>(slots > 0 ? slots : 0));
        app.loadProgress = progress(k++, total);
        for (auto& slot : entry) {
            slot = levelPicture(pictureId(app, i));
            if (slot) resizeImage(*slot, kTilePixels, kTilePixels);
            progressFrame(app, frames);
        }
    }

    pictures.sheetImages.resize(static_cast<std::size_t>(sheets));
    for (std::int32_t j = 0; j < sheets; ++j) {
        app.loadProgress = progress(k++, total);
        auto sheet = levelPicture(pictureId(app, tileTypes + j));
        if (sheet) {
            applyColorKey(*sheet, 255, 0, 255);
            resizeImage(*sheet, sheet->width * 2, sheet->height * 2);
        }
        pictures.sheetImages[static_cast<std::size_t>(j)] = std::move(sheet);
        progressFrame(app, frames);
    }

    const std::int32_t overlays = overlayCount(level);
    pictures.overlayImages.resize(static_cast<std::size_t>(overlays));
    for (std::int32_t m = 0; m < overlays; ++m) {
        auto overlay = levelPicture(kFirstOverlayPicture + m);
        if (overlay) {
            applyColorKey(*overlay, 255, 0, 255);
            resizeImage(*overlay, kTilePixels, kTilePixels);
        }
        pictures.overlayImages[static_cast<std::size_t>(m)] = std::move(overlay);
    }

    if (!loadStatusIcons(app)) return false; // out of memory: the quit message is on its way

    std::string why;
    if (!bindLevel(*app.world, level, &why)) {
        std::fprintf(stderr, "quillmoor: level resource %d cannot be played: %s\n", app.levelResource,
                     why.c_str());
        return false;
    }
    // A continued game: the hero's progress from the save file. A save that is there but cannot be
    // read ends the start, so that the level's first save cannot replace the player's progress.
    if (app.newGame == 0 && !loadGame(app)) return false;

    drawFrame(frameState(app));
    app.levelLoaded = 1;
    return true;
}

} // namespace

bool loadLevelPictures(GameApp& app) {
    if (!app.level || !app.world || !app.worldInitialised) return false;
    try {
        return loadPictures(app);
    } catch (const std::bad_alloc&) {
        // The level's pictures do not fit in memory: the game ends through its normal close path.
        platform::postQuit(0);
        return false;
    }
}

void releaseLevelPictures(GameApp& app) {
    // Each set knows its own size, so this is safe whether or not the level is still there.
    Pictures& pictures = app.pictures;
    app.mapPicture.forget(); // it was made of these pictures
    for (auto& slots : pictures.tileImages)
        releaseSet(slots);
    std::vector<ImageSet>().swap(pictures.tileImages);
    releaseSet(pictures.sheetImages);
    releaseSet(pictures.overlayImages);
}
