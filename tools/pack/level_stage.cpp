// The "levels" stage of the build: every resources/levels/**/<place>.level.jsonc becomes the four
// level resources of its place (6000 + class x 5 + level - 1), checked before they are written.
#include "level_stage.h"

#include "level_compiler.h"
#include "pack_builder.h"

#include <algorithm>

namespace levelc {

namespace {

// Comparing sizes first keeps s.size() - suffix.size() from wrapping round when the name is
// shorter than the suffix.
bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

} // namespace

// A missing folder gives an empty list without an error. If the walk breaks off, the files found
// so far are still returned and the error is added beside them.
std::vector<fs::path> findLevelFiles(const fs::path& levelsDir, std::vector<std::string>& errors) {
    std::vector<fs::path> files;
    std::error_code ec;
    if (!fs::exists(levelsDir, ec)) return files;
    if (!fs::is_directory(levelsDir, ec)) {
        errors.push_back(levelsDir.string() + ": not a folder");
        return files;
    }
    fs::recursive_directory_iterator it(levelsDir, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Names with a leading dot are passed over. For a folder the recursion must be switched
        // off before the next increment, which would otherwise step into it.
        if (!name.empty() && name[0] == '.') {
            if (it->is_directory(ec)) it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file(ec) && endsWith(name, kLevelFileSuffix)) files.push_back(it->path());
    }
    if (ec) errors.push_back(levelsDir.string() + ": cannot read the folder: " + ec.message());
    // Directory order is unspecified. Sorting fixes which level is compiled first, and so which
    // one sets the shared kinds for the rest.
    std::sort(files.begin(), files.end());
    return files;
}

PictureSizes picturesOfBuild(const std::vector<platform::PackInput>& resources) {
    PictureSizes sizes;
    for (const auto& r : resources) {
        // Numbers 6000 to 6019 are the levels of four classes by five levels (class 3, level 5:
        // 6000 + 15 + 4), stored as Bin just as pictures are, so only the number tells them apart.
        if (r.type != platform::ResourceType::Bin || (r.number >= 6000 && r.number <= 6019)) continue;
        PictureInfo info;
        if (pictureSize(r.bytes, info)) sizes[r.number] = info;
    }
    return sizes;
}

// What the hero carries crosses levels by kind number, so every level must number the shared
// kinds alike: the first level read sets the list, every other must have the same.
struct SharedKindsSeen {
    // Empty until a level has compiled, which is how sameSharedKinds knows that it holds the first
    // one.
    std::string source;
    std::vector<std::string> kinds;
};

bool carriedKindsShared(std::size_t levelFiles, const CompiledLevel& level,
                        std::vector<std::string>& errors) {
    // With a single level file there is no other level to carry an item to, so a local definition
    // is accepted.
    if (levelFiles < 2) return true;
    for (const std::string& kind : level.variants[0].localTravelling)
        errors.push_back(kind + " is an item or a projectile, which the hero carries from level to level: "
                                "define it in a file every level includes (common/game.jsonc), where every "
                                "level gives it the same number");
    return level.variants[0].localTravelling.empty();
}

bool sameSharedKinds(SharedKindsSeen& seen, const CompiledLevel& level, std::vector<std::string>& errors) {
    const std::vector<std::string>& kinds = level.variants[0].sharedKinds;
    if (seen.source.empty()) {
        seen = {level.source, kinds};
        return true;
    }
    if (kinds == seen.kinds) return true;
    // Finds the first place where the lists part. If one is a prefix of the other, i stops at the
    // shorter length: {a, b} against {a, b, c} gives i = 2, reported as shared kind 6, "none"
    // against 'c'. The 4 skips the hero kinds 0 to 3.
    std::size_t i = 0;
    while (i < kinds.size() && i < seen.kinds.size() && kinds[i] == seen.kinds[i])
        ++i;
    const auto name = [](const std::vector<std::string>& list, std::size_t k) {
        return k < list.size() ? "'" + list[k] + "'" : std::string("none");
    };
    errors.push_back(level.source + ": shared kind " + std::to_string(4 + i) + " is " + name(kinds, i) +
                     ", but " + name(seen.kinds, i) + " in " + seen.source +
                     ": every level must include the same shared files, so that what the hero carries "
                     "keeps its kind from level to level");
    return false;
}

void addLevels(packbuild::Build& build) {
    std::vector<std::string> errors;
    const std::vector<fs::path> files = findLevelFiles(build.root / "levels", errors);
    for (auto& e : errors)
        packbuild::addError(build, e);
    // Leaves before the catalogue is looked for, so resources without levels need no sheets.json.
    if (files.empty()) return;

    ArtCatalogue art;
    const fs::path catalogue = build.root / "art" / kArtCatalogueName;
    std::error_code ec;
    if (!fs::exists(catalogue, ec)) {
        packbuild::addError(build,
                            catalogue.string() + ": missing; the levels name their pictures through it");
        return;
    }
    errors.clear();
    if (!loadArtCatalogue(catalogue, art, errors)) {
        for (auto& e : errors)
            packbuild::addError(build, e);
        return;
    }
    // Taken once, before the loop. It relies on buildPack having run addArt before the registered
    // stages; run earlier, the map would lack the art folder's pictures.
    const PictureSizes pictures = picturesOfBuild(build.resources);
    SharedKindsSeen seen;
    for (const fs::path& file : files) {
        CompiledLevel level;
        // The list is reused for every file; without clearing it, the messages of one level would
        // be reported again with the next.
        errors.clear();
        if (!compileLevel(file, art, pictures, level, errors)) {
            for (auto& e : errors)
                packbuild::addError(build, e);
            continue;
        }
        for (auto& w : level.warnings)
            packbuild::addWarning(build, w);
        // Reported, and the build fails, but the resources still go in so that every other
        // problem of the pack is found in the same run.
        sameSharedKinds(seen, level, errors);
        carriedKindsShared(files.size(), level, errors);
        for (auto& e : errors)
            packbuild::addError(build, e);
        // The bytes are moved out, so level.variants must not be read for them afterwards. Two
        // files with the same level number meet in addResource, which keeps the first and reports
        // the second.
        for (int c = 0; c < kClassCount; ++c)
            packbuild::addResource(build, platform::ResourceType::Bin,
                                   levelResourceNumber(c, level.levelNumber),
                                   std::move(level.variants[c].bytes), file);
    }
}

namespace {
// Constructed before main runs, which puts addLevels in the table that buildPack walks.
const packbuild::StageRegistration reg{"levels", addLevels};
} // namespace

} // namespace levelc
