// The "levels" stage of the build: every resources/levels/**/<place>.level.jsonc becomes the four
// level resources of its place (6000 + class x 5 + level - 1), checked before they are written.
#include "level_stage.h"

#include "level_compiler.h"
#include "pack_builder.h"

#include <algorithm>

namespace levelc {

namespace {

bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

} // namespace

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
        if (!name.empty() && name[0] == '.') {
            if (it->is_directory(ec)) it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file(ec) && endsWith(name, kLevelFileSuffix)) files.push_back(it->path());
    }
    if (ec) errors.push_back(levelsDir.string() + ": cannot read the folder: " + ec.message());
    std::sort(files.begin(), files.end());
    return files;
}

PictureSizes picturesOfBuild(const std::vector<platform::PackInput>& resources) {
    PictureSizes sizes;
    for (const auto& r : resources) {
        if (r.type != platform::ResourceType::Bin || (r.number >= 6000 && r.number <= 6019)) continue;
        PictureInfo info;
        if (pictureSize(r.bytes, info)) sizes[r.number] = info;
    }
    return sizes;
}

void addLevels(packbuild::Build& build) {
    std::vector<std::string> errors;
    const std::vector<fs::path> files = findLevelFiles(build.root / "levels", errors);
    for (auto& e : errors)
        packbuild::addError(build, e);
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
    const PictureSizes pictures = picturesOfBuild(build.resources);
    for (const fs::path& file : files) {
        CompiledLevel level;
        errors.clear();
        if (!compileLevel(file, art, pictures, level, errors)) {
            for (auto& e : errors)
                packbuild::addError(build, e);
            continue;
        }
        for (int c = 0; c < kClassCount; ++c)
            packbuild::addResource(build, platform::ResourceType::Bin,
                                   levelResourceNumber(c, level.levelNumber),
                                   std::move(level.variants[c].bytes), file);
    }
}

namespace {
const packbuild::StageRegistration reg{"levels", addLevels};
} // namespace

} // namespace levelc
