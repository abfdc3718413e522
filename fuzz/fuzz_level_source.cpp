// The sources a modder writes for a level: the map, its tilesets, the level's definitions and the
// definitions it includes, each replaced in turn by the input (its first byte says which) in a copy
// of the village's sources, and the level compiled as the pack tool compiles it. The compiler takes
// or refuses them; a refusal says what is wrong, and what it takes decodes as the game decodes it.
#include "level_compiler.h"
#include "level_sources.h"
#include "level_stage.h"

#include "data/embedded_pack.h"
#include "model/level_data.h"
#include "platform/resource_pack.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct Sources {
    fs::path root;
    levelc::ArtCatalogue art;
    levelc::PictureSizes pictures;
    Sources() {
        root = fs::temp_directory_path() / ("quillmoor-fuzz-level-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        fs::copy(fs::path(QM_SOURCE_DIR) / "resources" / "levels", root / "levels",
                 fs::copy_options::recursive);
        std::vector<std::string> errors;
        if (!levelc::loadArtCatalogue(fs::path(QM_SOURCE_DIR) / "resources" / "art" / "sheets.json", art,
                                      errors))
            std::abort();
        platform::ResourcePack pack;
        if (!pack.open(embeddedPack(), nullptr)) std::abort();
        for (const auto& e : pack.entries()) {
            if (e.type != platform::ResourceType::Bin || (e.number >= 6000 && e.number <= 6019)) continue;
            const auto bytes = pack.find(e.type, e.number);
            levelc::PictureInfo info;
            if (levelc::pictureSize({bytes.begin(), bytes.end()}, info)) pictures[e.number] = info;
        }
    }
    ~Sources() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

Sources& sources() {
    static Sources s;
    return s;
}

void write(const fs::path& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    Sources& s = sources();
    const char* files[] = {"village/village.tmj", "village/village.level.jsonc", "village/terrain.tsj",
                           "village/overlay.tsj", "common/game.jsonc"};
    const fs::path replaced = s.root / "levels" / files[data[0] % 5];
    const fs::path original = fs::path(QM_SOURCE_DIR) / "resources" / "levels" / files[data[0] % 5];
    write(replaced, data + 1, size - 1);

    levelc::CompiledLevel level;
    std::vector<std::string> errors;
    const bool compiled = levelc::compileLevel(s.root / "levels" / "village" / "village.level.jsonc", s.art,
                                               s.pictures, level, errors);
    fs::copy_file(original, replaced, fs::copy_options::overwrite_existing);
    if (!compiled) {
        if (errors.empty()) std::abort();
        for (const auto& e : errors)
            if (e.empty()) std::abort();
        return 0;
    }
    for (int c = 0; c < levelc::kClassCount; ++c) {
        LevelData back;
        std::vector<std::uint16_t> ids;
        std::string error;
        if (!decodeLevel(level.variants[c].bytes, c == 0, back, ids, &error)) std::abort();
    }
    return 0;
}
