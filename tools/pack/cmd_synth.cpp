// quillmoor-pack synth: makes a sound from its recipe, and the build stage that does the same for
// every recipe under resources/sounds.
#include "commands.h"
#include "pack_builder.h"
#include "synth.h"

#include <algorithm>
#include <cstdio>

namespace {

// Turns sound recipes into WAVE bytes, one file at a time from the command line or a whole folder
// during a build. Both ways read the recipe, pass it through textOf and call synthesize; runSynth
// then writes the result to a file, while addSynthSounds checks it and adds it to the Build as a
// resource. The command stops at its first error, whereas the stage records an error and goes on
// with the next recipe.
std::string textOf(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

int runSynth(const std::vector<std::string>& args) {
    if (args.size() != 2 || (!args[0].empty() && args[0][0] == '-') ||
        (!args[1].empty() && args[1][0] == '-')) {
        std::fprintf(stderr, "usage: quillmoor-pack synth RECIPE OUT.wav\n");
        return 2;
    }
    std::vector<std::uint8_t> bytes, wav;
    std::string error;
    // The steps are chained with ||, so each runs only if the one before succeeded, and no file is
    // written for a recipe that fails. The one message printed belongs to the step that stopped
    // the chain.
    if (!packbuild::readFile(args[0], bytes, &error) ||
        !synth::synthesize(textOf(bytes), args[0], wav, &error) ||
        !packbuild::writeFileReplacing(args[1], wav, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}

const CommandRegistration reg{"synth", "synth RECIPE OUT.wav",
                              "make a sound (RIFF WAVE) from its recipe (.sfx, see docs/sounds.md)",
                              runSynth};

} // namespace

// Works in two passes: first it collects the recipes under the folder, then it handles them in
// sorted order. A recipe with a bad name, number or content adds an error to the build and is
// skipped, so one build can report several of them.
void addSynthSounds(packbuild::Build& build) {
    namespace fs = std::filesystem;
    const std::string extension = synth::kRecipeExtension;
    const fs::path dir = build.root / "sounds";
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return; // no folder, or the .wav stage has reported it
    std::vector<fs::path> recipes;
    // With ec these calls report failure through it instead of throwing. A failed step ends the
    // loop, and the check after it turns the failure into a build error; no recipe is then
    // synthesised, not even those already found.
    fs::recursive_directory_iterator it(dir, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.empty() && name[0] == '.') { // hidden, as the other stages skip them
            // Without this the iterator would still go down into a hidden folder on its next step;
            // continue passes over the folder's own entry only.
            if (it->is_directory(ec)) it.disable_recursion_pending();
            continue;
        }
        std::string ext = it->path().extension().string();
        // Lower case makes the match ignore case in file names. The lambda takes unsigned char
        // because tolower is undefined for negative values, which a plain char can hold.
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        if (it->is_regular_file(ec) && ext == "." + extension) recipes.push_back(it->path());
    }
    if (ec) {
        packbuild::addError(build, dir.string() + ": cannot read the folder: " + ec.message());
        return;
    }
    // The order of a directory walk is unspecified, so sorting gives the same order of resources
    // and errors on each run.
    std::sort(recipes.begin(), recipes.end());
    for (const fs::path& path : recipes) {
        const std::string where = path.string();
        std::uint32_t number = 0;
        // Only the file name is parsed, so subfolders can group recipes without changing their
        // numbers.
        if (!packbuild::parseResourceFileName(path.filename().string(), extension, number)) {
            packbuild::addError(build, where + ": name must be <number>." + extension +
                                           " or <number>-<name>." + extension);
            continue;
        }
        if (!packbuild::isSoundNumber(number)) {
            packbuild::addError(build,
                                where + ": " + std::to_string(number) + " is not a sound number of the game");
            continue;
        }
        std::vector<std::uint8_t> bytes, wav;
        std::string error;
        if (!packbuild::readFile(path, bytes, &error) ||
            !synth::synthesize(textOf(bytes), where, wav, &error)) {
            packbuild::addError(build, error);
            continue;
        }
        if (!packbuild::checkWave(wav, number, &error)) { // the synthesiser's own fault, should it happen
            packbuild::addError(build, where + ": the synthesised sound is refused: " + error);
            continue;
        }
        packbuild::addResource(build, packbuild::ResourceType::Wave, number, std::move(wav), path);
    }
}

// Sound recipes under resources/sounds become the game's WAVE resources at build time.
static const packbuild::StageRegistration synthStage{"synth", addSynthSounds};
