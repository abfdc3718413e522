// The game's own sounds, made from the recipes in resources/sounds, and the two ways the tool
// makes them: the `synth` command and the build stage.
#include "synth.h"

#include "../pack/pack_test_support.h"
#include "commands.h"
#include "model/resource_check.h"
#include "pack_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

using packtest::TempDir;
namespace fs = std::filesystem;

namespace {

// Makes every recipe file in resources/sounds into WAVE bytes in memory and checks their numbers,
// format, length and loudness, then reaches the same synthesizer through the command line and
// through addSynthSounds. Both GameSounds tests start from gameSounds, which synthesizes the whole
// folder anew for each. The command and stage tests write tiny recipes into a TempDir and compare
// the bytes they get with a direct synth::synthesize call, so they check the way through the tool
// and not the sound itself. The set below is the exact list of numbers: adding or dropping a
// recipe means changing it too.
const std::set<std::uint32_t> kSoundNumbers = {7001, 7002, 7003, 7004, 7005, 7006, 7007,
                                               7008, 7010, 7011, 7013, 7015, 7016};

std::string textOf(const fs::path& p) {
    const auto bytes = packtest::readBytes(p);
    return std::string(bytes.begin(), bytes.end());
}

struct Sound {
    fs::path recipe;
    std::vector<std::uint8_t> wav;
};

// Uses EXPECT and not ASSERT because a fatal assertion returns without a value, which a function
// with a result cannot do; a bad recipe is therefore recorded and the walk goes on. Only files
// directly in the folder are seen, and the map puts them in order of number.
std::map<std::uint32_t, Sound> gameSounds() {
    std::map<std::uint32_t, Sound> sounds;
    for (const auto& entry : fs::directory_iterator(fs::path(QM_SOURCE_DIR) / "resources" / "sounds")) {
        if (entry.path().extension() != std::string(".") + synth::kRecipeExtension) continue;
        std::uint32_t number = 0;
        EXPECT_TRUE(packbuild::parseResourceFileName(entry.path().filename().string(),
                                                     synth::kRecipeExtension, number))
            << entry.path();
        // Has to come before the lookup below, which creates the entry. With a duplicate the later
        // file would take the first one's place.
        EXPECT_EQ(sounds.count(number), 0u) << "two recipes for " << number;
        Sound& s = sounds[number];
        s.recipe = entry.path();
        std::string error;
        EXPECT_TRUE(synth::synthesize(textOf(entry.path()), entry.path().string(), s.wav, &error)) << error;
    }
    return sounds;
}

TEST(GameSounds, EverySoundOfTheGameHasARecipeThatTheGameCanPlay) {
    const auto sounds = gameSounds();
    std::set<std::uint32_t> numbers;
    for (const auto& [number, sound] : sounds)
        numbers.insert(number);
    // Comparing whole sets catches a missing sound as well as an unexpected one.
    EXPECT_EQ(numbers, kSoundNumbers);

    for (const auto& [number, sound] : sounds) {
        SCOPED_TRACE(sound.recipe.filename().string());
        const auto& wav = sound.wav;
        std::string error;
        // Fatal from here on, since the measurements below divide by the format's byte rate and
        // read the samples.
        ASSERT_TRUE(checkWave(wav, &error)) << error;                    // what the game accepts
        ASSERT_TRUE(packbuild::checkWave(wav, number, &error)) << error; // rate and bit depth by number
        packbuild::WaveFormat format;
        ASSERT_TRUE(packbuild::parseWave(wav, format, &error)) << error;
        EXPECT_EQ(format.bitsPerSample, number == 7001 ? 16 : 8);

        // Short, as the game's effects are: the fanfare and the death up to a second, the rest less.
        const double ms = 1000.0 * format.dataBytes / format.byteRate;
        // The length is data bytes over bytes per second: 4410 bytes at 22050 bytes per second are
        // 200 ms.
        const bool long_ = number == 7006 || number == 7007 || number == 7010;
        EXPECT_GE(ms, 10);
        EXPECT_LE(ms, long_ ? 1100 : 450);
        if (number == 7001) {
            EXPECT_LE(ms, 80) << "the footstep plays up to four times a second";
        }

        // Loud enough to hear, never clipped: the loudest sample at -20 to -1 dBFS.
        int loudest = 0;
        const std::size_t step = format.bitsPerSample / 8;
        // A plain WAVE file has 44 bytes before its samples: 12 of RIFF header, 24 of format
        // chunk, 8 of data chunk header. Testing i + step keeps a 16-bit read inside the data.
        for (std::size_t i = 44; i + step <= 44 + format.dataBytes; i += step) {
            // 8-bit samples are unsigned with silence at 128, so they are centred and scaled to
            // the 16-bit range: 255 becomes 127 * 256 = 32512. 16-bit ones are low byte first, and
            // the cast brings back the sign: 0x8000 becomes -32768.
            const int v =
                step == 2 ? static_cast<std::int16_t>(wav[i] | wav[i + 1] << 8) : (wav[i] - 128) * 256;
            loudest = std::max(loudest, std::abs(v));
        }
        // The limits let peaks from 3277 to 29204 through; in 8 bits that is 13 to 114 steps from
        // silence. A silent sound gives minus infinity and fails the lower one.
        const double db = 20 * std::log10(loudest / 32768.0);
        EXPECT_GE(db, -20);
        EXPECT_LE(db, -1);
    }
}

// Each pair is compared once. The last check halves the size of 7001 because its samples take two
// bytes and those of 7002 one.
TEST(GameSounds, AreAllDifferent) {
    const auto sounds = gameSounds();
    for (auto a = sounds.begin(); a != sounds.end(); ++a)
        for (auto b = std::next(a); b != sounds.end(); ++b)
            EXPECT_NE(a->second.wav, b->second.wav) << a->first << " and " << b->first;
    // The footstep is the quiet one: it plays all the time while walking.
    EXPECT_LT(sounds.at(7001).wav.size() / 2, sounds.at(7002).wav.size());
}

// ---- the synth command ------------------------------------------------------------------------------

int runTool(std::vector<std::string> args) {
    // The program's name goes first, as a shell passes it, so the command lands in argv[1].
    args.insert(args.begin(), "quillmoor-pack");
    // The pointers are taken only after the insert, which may move the strings.
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    return runPackTool(static_cast<int>(args.size()), argv.data());
}

TEST(SynthCommand, WritesTheSoundOrSaysWhatIsWrong) {
    TempDir dir;
    const std::string good = "voice\n wave sine\n pitch 440\n envelope hold 50\n";
    packtest::writeText(dir / "7004-blip.sfx", good);
    packtest::writeText(dir / "broken.sfx", "voice\n wave sine\n");

    // The folder "out" does not exist yet, so the command has to create it.
    EXPECT_EQ(runTool({"synth", (dir / "7004-blip.sfx").string(), (dir / "out" / "blip.wav").string()}), 0);
    std::vector<std::uint8_t> expected;
    ASSERT_TRUE(synth::synthesize(good, "7004-blip.sfx", expected, nullptr));
    EXPECT_EQ(packtest::readBytes(dir / "out" / "blip.wav"), expected);

    // A failed run must also leave no output file behind.
    EXPECT_EQ(runTool({"synth", (dir / "broken.sfx").string(), (dir / "broken.wav").string()}), 1);
    EXPECT_FALSE(fs::exists(dir / "broken.wav"));
    EXPECT_EQ(runTool({"synth", (dir / "missing.sfx").string(), (dir / "missing.wav").string()}), 1);
    EXPECT_FALSE(fs::exists(dir / "missing.wav"));

    EXPECT_EQ(runTool({"synth"}), 2);
    EXPECT_EQ(runTool({"synth", (dir / "7004-blip.sfx").string()}), 2);
    EXPECT_EQ(runTool({"synth", (dir / "7004-blip.sfx").string(), "a.wav", "b.wav"}), 2);
    // With the option there are two arguments, the right count, so only the check for options can
    // refuse this one.
    EXPECT_EQ(runTool({"synth", "--loud", (dir / "7004-blip.sfx").string()}), 2);
}

// ---- the build stage --------------------------------------------------------------------------------

TEST(SynthStage, TurnsEveryRecipeUnderSoundsIntoAWaveResource) {
    TempDir dir;
    const std::string good = "voice\n wave sine\n pitch 440\n envelope hold 50\n";
    packtest::writeText(dir / "sounds" / "7001-step.sfx", good);
    packtest::writeText(dir / "sounds" / "menu" / "7016.sfx", good);   // subfolders too
    // Its text is no valid recipe, so reading it would show up as an error below.
    packtest::writeText(dir / "sounds" / ".7002-draft.sfx", "broken"); // hidden: skipped
    packtest::writeText(dir / "sounds" / "notes.txt", "not a recipe");
    packbuild::Build build;
    build.root = dir.path;
    addSynthSounds(build);
    ASSERT_TRUE(build.errors.empty()) << build.errors[0];
    ASSERT_EQ(build.resources.size(), 2u);
    std::map<std::uint32_t, std::vector<std::uint8_t>> made;
    for (const auto& r : build.resources) {
        EXPECT_EQ(r.type, platform::ResourceType::Wave);
        made[r.number] = r.bytes;
    }
    std::vector<std::uint8_t> step, tick;
    ASSERT_TRUE(synth::synthesize(good, "7001-step.sfx", step, nullptr));
    // The recipe text is the same for both; only the name passed along tells the numbers apart.
    ASSERT_TRUE(synth::synthesize(good, "7016.sfx", tick, nullptr));
    EXPECT_EQ(made[7001], step); // 16-bit, by its number
    EXPECT_EQ(made[7016], tick);
}

TEST(SynthStage, ReportsEveryBadRecipeWithItsFile) {
    TempDir dir;
    const std::string good = "voice\n wave sine\n pitch 440\n envelope hold 50\n";
    packtest::writeText(dir / "sounds" / "7002-hit.sfx", "voice\n wave sine\n envelope hold 50\n");
    packtest::writeText(dir / "sounds" / "7009-nothing.sfx", good);
    packtest::writeText(dir / "sounds" / "swish.sfx", good);
    packtest::writeText(dir / "sounds" / "7003-miss.sfx", good);
    packbuild::Build build;
    build.root = dir.path;
    addSynthSounds(build);
    const std::string sounds = (dir / "sounds").string() + "/";
    EXPECT_EQ(build.errors,
              (std::vector<std::string>{
                  sounds + "7002-hit.sfx:1: the voice has no pitch: give it a 'pitch' or an 'arpeggio'",
                  sounds + "7009-nothing.sfx: 7009 is not a sound number of the game",
                  sounds + "swish.sfx: name must be <number>.sfx or <number>-<name>.sfx"}));
    ASSERT_EQ(build.resources.size(), 1u); // the good one is still made
    EXPECT_EQ(build.resources[0].number, 7003u);
}

TEST(SynthStage, NoSoundsFolderIsNoError) {
    TempDir dir;
    packbuild::Build build;
    build.root = dir.path;
    addSynthSounds(build);
    EXPECT_TRUE(build.errors.empty());
    EXPECT_TRUE(build.resources.empty());
}

} // namespace
