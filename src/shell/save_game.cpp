#include "shell/save_game.h"

#include "shell/game_app.h"
#include "platform/platform.h"
#include "rules/notify.h"
#include "model/game_world.h"
#include "rules/save_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// No save of the layout could be larger: a file beyond this is not one of ours.
constexpr long kMaxSaveBytes = 16L << 20;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

void complain(const char* path, const std::string& what) {
    std::fprintf(stderr, "quillmoor: %s: %s\n", path, what.c_str());
}

// The whole file. False when it does not open (no save: nothing said) or cannot be read whole.
bool readWholeSave(const char* path, std::vector<std::uint8_t>& out) {
    std::unique_ptr<std::FILE, FileCloser> file(platform::openFile(path, "rb"));
    if (!file) return false;
    if (std::fseek(file.get(), 0, SEEK_END) != 0) {
        complain(path, "the save file cannot be read");
        return false;
    }
    long size = std::ftell(file.get());
    if (size < 0 || std::fseek(file.get(), 0, SEEK_SET) != 0) {
        complain(path, "the save file cannot be read");
        return false;
    }
    if (size > kMaxSaveBytes) {
        complain(path, "the save file is " + std::to_string(size) + " bytes, larger than any save");
        return false;
    }
    out.resize(static_cast<std::size_t>(size));
    if (size > 0 && std::fread(out.data(), 1, out.size(), file.get()) != out.size()) {
        complain(path, "the save file cannot be read whole");
        return false;
    }
    return true;
}

} // namespace

std::string savePath(const GameApp& app) {
    char path[kSavePathCapacity];
    return saveFilePath(app.heroClass, path) ? std::string(path) : std::string();
}

std::int16_t peekSave(GameApp& app) {
    if (!app.world) return 0;
    char path[kSavePathCapacity];
    if (!saveFilePath(app.heroClass, path)) return 0;
    std::vector<std::uint8_t> image;
    if (!readWholeSave(path, image)) return 0;
    if (image.size() < 4) {
        complain(path, "the save file is " + std::to_string(image.size()) +
                           " bytes, too short for its version and levels unlocked");
        return 0;
    }
    std::size_t cursor = 0;
    std::int16_t version = 0;
    get16(app.world->saveBigEndian, image, cursor, version);
    if (version > app.world->saveVersion) {
        complain(path, "the save file has version " + std::to_string(version) + ", newer than this game's " +
                           std::to_string(app.world->saveVersion));
        return 0;
    }
    return readSaveProgress(*app.world, image);
}

void saveGame(GameApp& app) {
    if (!app.world) return;
    GameWorld& world = *app.world;
    char path[kSavePathCapacity];
    if (!saveFilePath(app.heroClass, path)) {
        std::fprintf(stderr, "quillmoor: the game cannot be saved: no save file for hero class %d\n",
                     static_cast<int>(app.heroClass));
        return;
    }
    std::vector<std::uint8_t> image;
    std::string why;
    if (!buildSaveImage(world, image, &why)) {
        complain(path, "the game cannot be saved: " + why);
        return;
    }

    // Written beside the old save and then put in its place: the old save survives any failure.
    const std::string temporary = std::string(path) + ".tmp";
    std::FILE* file = platform::openFile(temporary.c_str(), "wb");
    if (!file) {
        complain(temporary.c_str(), std::string("the save cannot be written: ") + std::strerror(errno));
        return;
    }
    bool written = std::fwrite(image.data(), 1, image.size(), file) == image.size();
    written = std::fflush(file) == 0 && written;
    int error = written ? 0 : errno;
    if (std::fclose(file) != 0 && written) {
        written = false;
        error = errno;
    }
    if (!written) {
        std::remove(temporary.c_str());
        complain(temporary.c_str(), std::string("the save cannot be written: ") + std::strerror(error));
        return;
    }
    if (std::rename(temporary.c_str(), path) != 0) {
        error = errno;
        std::remove(temporary.c_str());
        complain(path, std::string("the save cannot replace the old one: ") + std::strerror(error));
        return;
    }
    notifyText(world, kTextSaved, 7, style::Plain);
}

void loadGame(GameApp& app) {
    if (!app.world) return;
    char path[kSavePathCapacity];
    if (!saveFilePath(app.heroClass, path)) return;
    std::vector<std::uint8_t> image;
    if (!readWholeSave(path, image)) return; // no save: the level as its resource defines it
    std::string why;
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
}
