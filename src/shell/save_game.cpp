#include "shell/save_game.h"

#include "model/game_world.h"
#include "model/text.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "rules/notify.h"
#include "rules/save_file.h"
#include "shell/game_app.h"

#include <cstdio>
#include <vector>

namespace {

// No save of the layout could be larger: a file beyond this is not one of ours.
constexpr std::size_t kMaxSaveBytes = 16u << 20;
// How long a save waits for another copy of the game that is saving into the same folder.
constexpr std::uint32_t kSaveLockWaitMs = 2000;

void complain(const std::string& path, const std::string& what) {
    std::fprintf(stderr, "quillmoor: %s: %s\n", path.c_str(), what.c_str());
}

// The save file's path, or why there is none.
bool pathOfSave(const GameApp& app, char (&path)[kSavePathCapacity], std::string& why) {
    if (saveFilePath(app.heroClass, path)) return true;
    if (app.heroClass < 0 || app.heroClass > 3) {
        why = "no hero class is chosen";
    } else {
        char16_t folder[kSavePathCapacity] = {};
        platform::documentsFolder(folder, kSavePathCapacity);
        why = "the save folder's path is " + std::to_string(textLength(folder)) +
              " characters long, too long for a save path of at most " +
              std::to_string(kSavePathCapacity - 1);
    }
    return false;
}

// What is at the save's name, read whole when it is a save-sized file. A link is refused: the save
// that replaces it would not be written through it.
platform::FileRead readSave(const char* path, std::vector<std::uint8_t>& out, std::string& why) {
    return platform::readWholeFile(path, kMaxSaveBytes, out, &why, platform::Links::Refuse);
}

} // namespace

std::string savePath(const GameApp& app) {
    char path[kSavePathCapacity];
    return saveFilePath(app.heroClass, path) ? std::string(path) : std::string();
}

SaveOnDisk lookAtSave(GameApp& app) {
    SaveOnDisk found;
    if (!app.world) return found;
    char path[kSavePathCapacity];
    std::string why;
    if (!pathOfSave(app, path, why)) {
        std::fprintf(stderr, "quillmoor: there is no save file: %s\n", why.c_str());
        return found;
    }
    std::vector<std::uint8_t> image;
    switch (readSave(path, image, why)) {
    case platform::FileRead::Missing:
        return found;
    case platform::FileRead::Refused:
        found.present = true;
        std::fprintf(stderr, "quillmoor: the save file cannot be used: %s\n", why.c_str());
        return found;
    case platform::FileRead::Read:
        break;
    }
    found.present = true;
    if (image.size() < 4) {
        complain(path, "the save file is " + std::to_string(image.size()) +
                           " bytes, too short for its version and levels unlocked");
        return found;
    }
    std::size_t cursor = 0;
    std::int16_t version = 0;
    get16(app.world->saveBigEndian, image, cursor, version);
    if (version > app.world->saveVersion) {
        complain(path, "the save file has version " + std::to_string(version) + ", newer than this game's " +
                           std::to_string(app.world->saveVersion));
        return found;
    }
    found.levelsUnlocked = readSaveProgress(*app.world, image);
    if (found.levelsUnlocked < 1)
        complain(path, "the save file's levels unlocked is " + std::to_string(found.levelsUnlocked) +
                           ": it offers no level to continue");
    return found;
}

std::int16_t peekSave(GameApp& app) {
    return lookAtSave(app).levelsUnlocked;
}

bool saveGame(GameApp& app) {
    if (!app.world) return false;
    GameWorld& world = *app.world;
    auto failed = [&](const std::string& where, const std::string& why) {
        complain(where, "the game cannot be saved: " + why);
        notifyText(world, kTextSaveFailed, 7, style::Plain);
        return false;
    };
    char path[kSavePathCapacity];
    std::string why;
    if (!pathOfSave(app, path, why)) return failed("the save file", why);
    std::vector<std::uint8_t> image;
    if (!buildSaveImage(world, image, &why)) return failed(path, why);

    platform::FolderLock lock;
    if (!platform::lockFolderOf(lock, path, kSaveLockWaitMs, &why)) return failed(path, why);
    platform::removeStaleTemporaries(path); // left by a copy of the game killed while it saved
    const bool written = platform::replaceFile(path, image, &why);
    platform::unlockFolder(lock);
    if (!written) return failed(path, why);
    ++app.savesWritten;
    notifyText(world, kTextSaved, 7, style::Plain);
    return true;
}

bool loadGame(GameApp& app) {
    if (!app.world) return true;
    char path[kSavePathCapacity];
    std::string why;
    if (!pathOfSave(app, path, why)) return true;
    std::vector<std::uint8_t> image;
    switch (readSave(path, image, why)) {
    case platform::FileRead::Missing:
        return true; // no save: the level as its resource defines it
    case platform::FileRead::Refused:
        std::fprintf(stderr, "quillmoor: the save is not loaded: %s\n", why.c_str());
        return false;
    case platform::FileRead::Read:
        break;
    }
    switch (applySaveImage(*app.world, image, &why)) {
    case SaveApplied::Whole:
        break;
    case SaveApplied::Stopped:
        complain(path, "the save was loaded in part: " + why);
        break;
    case SaveApplied::Newer:
    case SaveApplied::Refused:
        complain(path, "the save is not loaded: " + why);
        break;
    }
    return true;
}
