/*
 * Works out the save path for the app's hero class and peeks at the progress stored there.
 * peekSave reads the whole file into memory, checks its length and version, then hands the bytes
 * to readSaveProgress. A missing world, path or file gives 0 silently; a damaged or newer file
 * gives 0 with a line on stderr.
 */
#include "app/save_game.h"

#include "app/game_app.h"
#include "platform/platform.h"
#include "world/game_world.h"
#include "world/save_file.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// No save of the layout could be larger: a file beyond this is not one of ours.
constexpr long kMaxSaveBytes = 16L << 20;

// unique_ptr skips its deleter for a null pointer, so fclose never receives one when the open
// fails.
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
    // ftell gives -1 on failure. The rewind is needed because measuring left the position at the
    // end.
    if (size < 0 || std::fseek(file.get(), 0, SEEK_SET) != 0) {
        complain(path, "the save file cannot be read");
        return false;
    }
    // Tested before the resize, so an oversized file costs no memory; exactly 16777216 bytes still
    // passes.
    if (size > kMaxSaveBytes) {
        complain(path, "the save file is " + std::to_string(size) + " bytes, larger than any save");
        return false;
    }
    out.resize(static_cast<std::size_t>(size));
    // An empty file skips the read and succeeds with no bytes; peekSave then refuses it by length.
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
    // An equal or older version goes on: with saveVersion 3, a 3 is read and a 4 refused.
    if (version > app.world->saveVersion) {
        complain(path, "the save file has version " + std::to_string(version) + ", newer than this game's " +
                           std::to_string(app.world->saveVersion));
        return 0;
    }
    return readSaveProgress(*app.world, image);
}

void saveGame(GameApp&) {}

void loadGame(GameApp&) {}
