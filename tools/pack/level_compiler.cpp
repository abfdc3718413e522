// The driver: the settings and the shared map once, then the four class variants, their problems
// said once each, with the classes that have them.
#include "level_compiler.h"

#include "level_map.h"
#include "level_settings.h"
#include "level_variant.h"

#include <map>
#include <set>

namespace levelc {

const char* const kClassNames[kClassCount] = {"warrior", "rogue", "huntress", "enchantress"};
const char* const kClassTitles[kClassCount] = {"Warrior", "Rogue", "Huntress", "Enchantress"};

bool pictureSize(const std::vector<std::uint8_t>& bytes, PictureInfo& info) {
    if (bytes.size() < 8) return false;
    auto le32 = [&](std::size_t at) {
        return static_cast<std::int32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                         static_cast<std::uint32_t>(bytes[at + 3]) << 24);
    };
    info.width = le32(0);
    info.height = le32(4);
    return true;
}

namespace {

// The problems of every class, each once and in the order first found, with the classes it
// concerns.
struct ClassErrors {
    std::vector<std::string> order;
    std::map<std::string, std::vector<int>> classesOf;

    void add(int cls, const std::vector<std::string>& errors) {
        std::set<std::string> seen;
        for (const std::string& e : errors) {
            if (!seen.insert(e).second) continue;
            if (!classesOf.count(e)) order.push_back(e);
            classesOf[e].push_back(cls);
        }
    }
};

// "the Rogue and the Huntress": the classes a problem is found in, when not all.
std::string classList(const std::vector<int>& classes) {
    std::string who;
    for (std::size_t i = 0; i < classes.size(); ++i)
        who += std::string(i == 0                    ? ""
                           : i + 1 == classes.size() ? " and the "
                                                     : ", the ") +
               kClassTitles[classes[i]];
    return who;
}

void reportClassErrors(const ClassErrors& found, std::vector<std::string>& errors) {
    for (const std::string& e : found.order) {
        const auto& classes = found.classesOf.at(e);
        errors.push_back(classes.size() == kClassCount ? e : e + " (for the " + classList(classes) + ")");
    }
}

bool readMap(const fs::path& levelFile, const Settings& settings, TiledMap& map,
             std::vector<std::string>& errors) {
    const fs::path mapPath = levelFile.parent_path() / settings.mapFile;
    std::error_code ec;
    if (!fs::exists(mapPath, ec)) {
        errors.push_back(
            at(settings.mapWhere, "the map " + mapPath.lexically_normal().string() + " does not exist"));
        return false;
    }
    return loadTiledMap(mapPath.lexically_normal(), map, errors);
}

bool passOn(bool ok, const ErrorSink& sink, std::vector<std::string>& errors) {
    if (!ok) errors.insert(errors.end(), sink.list.begin(), sink.list.end());
    return ok;
}

} // namespace

bool compileLevel(const fs::path& levelFile, const ArtCatalogue& art, const PictureSizes& pictures,
                  CompiledLevel& out, std::vector<std::string>& errors) {
    out = CompiledLevel{};
    out.source = levelFile.string();
    Definitions defs;
    if (!loadDefinitions(levelFile, defs, errors)) return false;
    ErrorSink sink;
    Settings settings;
    if (!passOn(readSettings(defs, settings, sink), sink, errors)) return false;
    out.levelNumber = settings.levelNumber;
    TiledMap map;
    if (!readMap(levelFile, settings, map, errors)) return false;
    SharedMap shared;
    if (!passOn(buildSharedMap(defs, map, art, pictures, settings, shared, sink), sink, errors)) return false;

    // The four variants; a problem that only some of them have says which.
    ClassErrors found, warned;
    for (int c = 0; c < kClassCount; ++c) {
        ErrorSink classErrors;
        VariantBuild variant{defs, map, art, pictures, settings, shared, c, classErrors};
        compileVariant(variant, out.variants[c]);
        found.add(c, classErrors.list);
        warned.add(c, out.variants[c].warnings);
    }
    reportClassErrors(found, errors);
    reportClassErrors(warned, out.warnings);
    return found.order.empty();
}

} // namespace levelc
