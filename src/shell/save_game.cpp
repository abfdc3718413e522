#include "shell/save_game.h"

#include "base/utf8.h"
#include "model/game_world.h"
#include "model/level_data.h"
#include "model/menu.h"
#include "model/text.h"
#include "model/text_numbers.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "rules/notify.h"
#include "rules/save_file.h"
#include "shell/game_app.h"
#include "shell/level_loader.h"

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
        // The folder is fetched here just to report its length. The buffer starts zeroed, so
        // textLength finds a terminator even if nothing is written to it.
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

enum class SaveFault : std::uint8_t { Unreadable, Damaged, Newer, NotForThisPlace };

// Appends UTF-8 text to the message buffer, cut at its capacity.
void textAppendUtf8(char16_t* buffer, const std::string& text) {
    std::int32_t n = textLength(buffer);
    for (std::size_t i = 0; i < text.size() && n < kMessageBufferCapacity - 1;) {
        const auto c = static_cast<std::uint8_t>(text[i]);
        char32_t cp = c;
        std::size_t len = 1;
        if (c >= 0xF0 && i + 3 < text.size()) {
            cp = (c & 0x07u) << 18 | (text[i + 1] & 0x3Fu) << 12 | (text[i + 2] & 0x3Fu) << 6 |
                 (text[i + 3] & 0x3Fu);
            len = 4;
        } else if (c >= 0xE0 && i + 2 < text.size()) {
            cp = (c & 0x0Fu) << 12 | (text[i + 1] & 0x3Fu) << 6 | (text[i + 2] & 0x3Fu);
            len = 3;
        } else if (c >= 0xC0 && i + 1 < text.size()) {
            cp = (c & 0x1Fu) << 6 | (text[i + 1] & 0x3Fu);
            len = 2;
        }
        i += len;
        buffer[n++] = cp > 0xFFFF ? u'?' : static_cast<char16_t>(cp); // the font has no such letters
    }
    buffer[n] = 0;
}

// A game text as UTF-8, or the built-in one when the pack has none of that number.
std::string textOf(const GameWorld& world, int number) {
    char16_t buffer[kMessageBufferCapacity] = {};
    if (loadText(world, number, buffer) > 0) return toUtf8(buffer);
    switch (number) {
    case kTextSaveDamaged:
        return "The save cannot be loaded: it is damaged.";
    case kTextSaveNewer:
        return "The save cannot be loaded: a newer version of the game wrote it.";
    case kTextSaveUnreadable:
        return "The save cannot be loaded: it cannot be read.";
    case kTextSaveNotForPlace:
        return "The save cannot be loaded: it does not fit this place.";
    default:
        return "Choose No to keep it, or Delete Old? to start afresh.";
    }
}

SaveVerdict unusable(const GameApp& app, SaveFault fault, std::string detail) {
    static constexpr int kReason[] = {kTextSaveUnreadable, kTextSaveDamaged, kTextSaveNewer,
                                      kTextSaveNotForPlace};
    SaveVerdict verdict;
    verdict.use = SaveUse::Unusable;
    verdict.reasonText = kReason[static_cast<int>(fault)];
    verdict.reason = textOf(*app.world, verdict.reasonText);
    verdict.detail = std::move(detail);
    return verdict;
}

// A level of a class bound to a world of its own, as a continued game binds it, for trying a save
// on it without touching the game in progress.
struct ScratchPlace {
    LevelData level;
    GameWorld world;
    bool bound = false;

    bool open(const GameApp& app, std::int32_t heroClass, std::int32_t number, std::string& why) {
        const int resource = kFirstLevelResource + heroClass * kLevelsPerClass + number - 1;
        auto bytes = platform::findResource(resource, platform::ResourceType::Bin);
        std::vector<std::uint16_t> pictureIds;
        if (bytes.empty() || !decodeLevel(bytes, heroClass == 0, level, pictureIds, &why)) return false;
        if (heroClass > 0) {
            auto map = platform::findResource(kFirstLevelResource + number - 1, platform::ResourceType::Bin);
            if (map.empty() || !decodeLevelMap(map, level, &why)) return false;
        }
        initWorld(world, app.world->module);
        configureLikeTheGame(app, world);
        bound = bindLevel(world, level, &why);
        return bound;
    }
    ~ScratchPlace() { releaseWorld(world); }
};

} // namespace

std::string savePath(const GameApp& app) {
    char path[kSavePathCapacity];
    return saveFilePath(app.heroClass, path) ? std::string(path) : std::string();
}

SaveVerdict judgeSaveImage(GameApp& app, std::int32_t heroClass, std::span<const std::uint8_t> image) {
    if (!app.world) return unusable(app, SaveFault::Unreadable, "the game is not started");
    const GameWorld& world = *app.world;
    if (image.size() < 8)
        return unusable(app, SaveFault::Damaged,
                        "the save is " + std::to_string(image.size()) + " bytes, too short for its header");
    std::size_t cursor = 0;
    std::int16_t version = 0, unlocked = 0, savedLevel = 0;
    get16(world.saveBigEndian, image, cursor, version);
    get16(world.saveBigEndian, image, cursor, unlocked);
    get16(world.saveBigEndian, image, cursor, savedLevel);
    if (version > world.saveVersion)
        return unusable(app, SaveFault::Newer,
                        "the save has version " + std::to_string(version) + ", newer than this game's " +
                            std::to_string(world.saveVersion));
    if (unlocked < 1)
        return unusable(app, SaveFault::Damaged,
                        "the save's levels unlocked is " + std::to_string(unlocked) +
                            ": it offers no level to continue");
    if (savedLevel < 1 || savedLevel > kLevelsPerClass)
        return unusable(app, SaveFault::Damaged,
                        "the save names level " + std::to_string(savedLevel) + ", which is none of the " +
                            std::to_string(kLevelsPerClass) + " places");

    // The same rules a continued level runs, on a scratch copy of the place it was saved on.
    ScratchPlace place;
    std::string why;
    if (!place.open(app, heroClass, savedLevel, why)) {
        // The pack lacks the place: that is no fault of the save, and starting the place says so.
        SaveVerdict ok;
        ok.use = SaveUse::Usable;
        ok.levelsUnlocked = unlocked;
        return ok;
    }
    switch (applySaveImage(place.world, image, &why)) {
    case SaveApplied::Whole:
    case SaveApplied::Stopped: {
        SaveVerdict ok;
        ok.use = SaveUse::Usable;
        ok.levelsUnlocked = unlocked;
        return ok;
    }
    case SaveApplied::Newer:
        return unusable(app, SaveFault::Newer, why);
    case SaveApplied::Refused:
        break;
    }
    return unusable(app, SaveFault::Damaged, why);
}

SaveVerdict judgeSave(GameApp& app) {
    SaveVerdict verdict;
    if (!app.world) return verdict;
    char path[kSavePathCapacity];
    std::string why;
    if (!pathOfSave(app, path, why)) {
        std::fprintf(stderr, "quillmoor: there is no save file: %s\n", why.c_str());
        return verdict;
    }
    std::vector<std::uint8_t> image;
    switch (readSave(path, image, why)) {
    case platform::FileRead::Missing:
        return verdict;
    case platform::FileRead::Refused:
        verdict = unusable(app, SaveFault::Unreadable, why);
        break;
    case platform::FileRead::Read:
        verdict = judgeSaveImage(app, app.heroClass, image);
        break;
    }
    if (verdict.use == SaveUse::Unusable) complain(path, "the save cannot be continued: " + verdict.detail);
    return verdict;
}

std::int16_t peekSave(GameApp& app) {
    const SaveVerdict verdict = judgeSave(app);
    return verdict.use == SaveUse::Usable ? verdict.levelsUnlocked : std::int16_t{0};
}

void offerFreshStart(GameApp& app, int reasonText) {
    GameWorld& world = *app.world;
    openMenu(world, &world.newGameMenu, nullptr);
    char16_t* line = world.messageBuffer;
    line[0] = 0;
    textAppendUtf8(line, textOf(world, reasonText));
    textAppendUtf8(line, " ");
    textAppendUtf8(line, textOf(world, kTextKeepOrDelete));
    showText(world, line);
}

bool saveGame(GameApp& app) {
    if (!app.world) return false;
    GameWorld& world = *app.world;
    // Returns false itself, so each failing step can report on stderr, tell the player and leave
    // saveGame in one statement.
    auto failed = [&](const std::string& where, const std::string& why) {
        complain(where, "the game cannot be saved: " + why);
        notifyText(world, kTextSaveFailed, 7, style::Plain);
        return false;
    };
    char path[kSavePathCapacity];
    std::string why;
    if (!pathOfSave(app, path, why)) return failed("the save file", why);
    std::vector<std::uint8_t> image;
    // The image is complete before the lock is taken, so a failure here touches nothing on disk
    // and the lock is held only for the file work.
    if (!buildSaveImage(world, image, &why)) return failed(path, why);

    platform::FolderLock lock;
    if (!platform::lockFolderOf(lock, path, kSaveLockWaitMs, &why)) return failed(path, why);
    // This must happen under the lock: without it, the temporary file could belong to another copy
    // that is still saving.
    platform::removeStaleTemporaries(path); // left by a copy of the game killed while it saved
    const bool written = platform::replaceFile(path, image, &why);
    // The lock is released before the result is checked, so a failed write does not keep the
    // folder locked.
    platform::unlockFolder(lock);
    if (!written) return failed(path, why);
    // Only a successful write counts, because the recorder compares this counter with the last
    // value it saw to decide when to write a checkpoint.
    ++app.savesWritten;
    notifyText(world, kTextSaved, 7, style::Plain);
    return true;
}

bool loadGame(GameApp& app) {
    app.refusedSave = 0;
    if (!app.world) return true;
    char path[kSavePathCapacity];
    std::string why;
    if (!pathOfSave(app, path, why)) return true;
    std::vector<std::uint8_t> image;
    SaveVerdict verdict;
    switch (readSave(path, image, why)) {
    case platform::FileRead::Missing:
        return true; // no save: the level as its resource defines it
    case platform::FileRead::Refused:
        verdict = unusable(app, SaveFault::Unreadable, why);
        break;
    case platform::FileRead::Read:
        switch (applySaveImage(*app.world, image, &why)) {
        case SaveApplied::Whole:
            return true;
        case SaveApplied::Stopped:
            complain(path, "the save was loaded in part: " + why);
            return true;
        case SaveApplied::Newer:
            verdict = unusable(app, SaveFault::Newer, why);
            break;
        case SaveApplied::Refused:
            // It may fit the place it was saved on and not this one.
            verdict = unusable(app,
                               judgeSaveImage(app, app.heroClass, image).use == SaveUse::Usable
                                   ? SaveFault::NotForThisPlace
                                   : SaveFault::Damaged,
                               why);
            break;
        }
        break;
    }
    complain(path, "the save is not loaded: " + verdict.detail);
    app.refusedSave = verdict.reasonText;
    return false;
}
