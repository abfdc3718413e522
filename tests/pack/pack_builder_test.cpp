// The resource compiler: WAVE checks, source file names, whole builds of small resource trees
// (good and broken), the stage hook, and the export of a built pack.
#include "../../tools/pack/pack_builder.h"

#include "gfx/image.h"
#include "gfx/picture_encode.h"
#include "pack_test_support.h"
#include "platform/files.h"
#include "platform/resource_export.h"
#include "platform/resource_strings.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

using packtest::TempDir;
using packtest::WaveRecipe;
using packtest::fs::path;
using platform::ResourceType;

namespace {

using Px = std::array<int, 4>;

// ---- WAVE ---------------------------------------------------------------------------------------

struct WaveCase {
    // Becomes the last part of the generated test's name, so it has to be unique and made of
    // letters, digits and underscores.
    const char* name;
    // The resource number is part of the check, since the sample size required depends on it: 16
    // bits for 7001, 8 bits for 7002.
    std::uint32_t number;
    // Edits a recipe that is otherwise acceptable, so a refusal can be traced to this one change.
    std::function<void(WaveRecipe&)> change;
    // For a refused file this is a fragment that must occur somewhere in the error, not the whole
    // message.
    const char* error; // nullptr: accepted
};

class WaveCheck : public ::testing::TestWithParam<WaveCase> {};

TEST_P(WaveCheck, AcceptsTheGamesFormatOnly) {
    WaveRecipe want;
    // This has to come before the case's own change: "7001_eight_bit" sets the bits back to 8 and
    // would be overruled if the order were swapped.
    if (GetParam().number == 7001) want.bits = 16;
    GetParam().change(want);
    const auto bytes = packtest::makeWave(want);
    std::string error;
    const bool ok = packbuild::checkWave(bytes, GetParam().number, &error);
    if (!GetParam().error) {
        EXPECT_TRUE(ok) << error;
    } else {
        EXPECT_FALSE(ok);
        EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
    }
}

// An odd data size is fine by itself: 101 bytes are 101 samples at 8 bits. For 7001, at 16 bits,
// they are 50 samples and one byte left over, hence "half_sample". A riffSizeDelta of 10 makes the
// header promise more than the file has, and -50 ends the RIFF chunk early, so that the last 50
// bytes count as stray.
INSTANTIATE_TEST_SUITE_P(
    Cases, WaveCheck,
    ::testing::Values(
        WaveCase{"eight_bit", 7002, [](WaveRecipe&) {}, nullptr},
        WaveCase{"sixteen_bit_7001", 7001, [](WaveRecipe&) {}, nullptr},
        WaveCase{"extra_odd_chunk", 7003, [](WaveRecipe& s) { s.extraChunk = true; }, nullptr},
        WaveCase{"odd_data_padded", 7004, [](WaveRecipe& s) { s.dataBytes = 101; }, nullptr},
        WaveCase{"7001_eight_bit", 7001, [](WaveRecipe& s) { s.bits = 8; }, "sound 7001 must be 16-bit"},
        WaveCase{"sixteen_bit_other", 7002, [](WaveRecipe& s) { s.bits = 16; }, "sound 7002 must be 8-bit"},
        WaveCase{"stereo", 7002, [](WaveRecipe& s) { s.channels = 2; }, "2 channels; sounds must be mono"},
        WaveCase{"rate", 7002, [](WaveRecipe& s) { s.rate = 44100; }, "44100 Hz; sounds must be 22050 Hz"},
        WaveCase{"float", 7002, [](WaveRecipe& s) { s.formatTag = 3; }, "format 3 is not PCM"},
        WaveCase{"extensible", 7002, [](WaveRecipe& s) { s.formatTag = 0xFFFE; }, "extensible"},
        WaveCase{"block_align", 7002, [](WaveRecipe& s) { s.blockAlign = 2; }, "inconsistent 'fmt ' chunk"},
        WaveCase{"byte_rate", 7002, [](WaveRecipe& s) { s.byteRate = 11025; }, "inconsistent 'fmt ' chunk"},
        WaveCase{"no_samples", 7002, [](WaveRecipe& s) { s.dataBytes = 0; }, "no samples"},
        WaveCase{"half_sample", 7001, [](WaveRecipe& s) { s.dataBytes = 101; }, "ends inside a sample"},
        WaveCase{"no_format", 7002, [](WaveRecipe& s) { s.withFormat = false; }, "before the 'fmt ' chunk"},
        WaveCase{"no_data", 7002, [](WaveRecipe& s) { s.withData = false; }, "no 'data' chunk"},
        WaveCase{"data_first", 7002, [](WaveRecipe& s) { s.dataFirst = true; }, "before the 'fmt ' chunk"},
        WaveCase{"riff_too_long", 7002, [](WaveRecipe& s) { s.riffSizeDelta = 10; }, "truncated"},
        WaveCase{"cut", 7002, [](WaveRecipe& s) { s.cut = 30; }, "truncated"},
        WaveCase{"riff_ends_early", 7002, [](WaveRecipe& s) { s.riffSizeDelta = -50; }, "50 stray bytes"},
        WaveCase{"trailing", 7002, [](WaveRecipe& s) { s.trailing = 3; },
                 "3 stray bytes after the RIFF chunk"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WaveCheck, RefusesWhatIsNotAWaveFile) {
    std::string error;
    for (std::string text : {"", "RIFF", "RIFF\x04\0\0\0WAVX", "RIFX\x04\0\0\0WAVE"}) {
        std::vector<std::uint8_t> bytes(text.begin(), text.end());
        EXPECT_FALSE(packbuild::checkWave(bytes, 7002, &error));
        // Compared in full, so each of these texts must fail with the same message, whether it is
        // too short or has a wrong tag.
        EXPECT_EQ(error, "not a RIFF WAVE file");
    }
}

TEST(WaveCheck, ChunkRunningPastTheRiffEndIsRefused) {
    auto bytes = packtest::makeWave(WaveRecipe{});
    // Announce a data chunk larger than what follows.
    const std::size_t dataSize = bytes.size() - 100 - 4;
    // The offset counts back from the file's end over 100 sample bytes and the 4-byte size in
    // front of them. Sizes are little-endian, so changing the first byte makes the chunk claim 255
    // bytes where 100 follow. The RIFF size stays correct, which leaves the chunk as the only
    // fault. If the recipe's default data size changes, the 100 has to change too.
    bytes[dataSize] = 0xFF;
    std::string error;
    EXPECT_FALSE(packbuild::checkWave(bytes, 7002, &error));
    EXPECT_NE(error.find("chunk 'data' runs past the end"), std::string::npos) << error;
}

// ---- names --------------------------------------------------------------------------------------

TEST(ResourceFileName, NumberAndOptionalName) {
    // The number is checked only for names that are accepted; the 0 in the other rows is a filler.
    struct Case {
        const char* file;
        bool ok;
        std::uint32_t number;
    };
    // Leading zeros are dropped (0007 is 7), the extension matches in either letter case, and a
    // dash must be followed by a name. Ten digits are refused even though 1234567890 would fit
    // into 32 bits.
    for (auto c : {Case{"5001.png", true, 5001}, Case{"5001-grass.png", true, 5001},
                   Case{"108-logo-big.PNG", true, 108}, Case{"0007-x.png", true, 7},
                   Case{"grass.png", false, 0}, Case{"5001_grass.png", false, 0}, Case{"5001-.png", false, 0},
                   Case{"-5001.png", false, 0}, Case{".png", false, 0}, Case{"5001.wav", false, 0},
                   Case{"5001.png.bak", false, 0}, Case{"1234567890.png", false, 0}}) {
        std::uint32_t number = 0;
        EXPECT_EQ(packbuild::parseResourceFileName(c.file, "png", number), c.ok) << c.file;
        if (c.ok) {
            EXPECT_EQ(number, c.number) << c.file;
        }
    }
}

// ---- whole builds ---------------------------------------------------------------------------

void writePicture(const path& p, int w, int h, Px colour) {
    // Lets callers write straight into folders that do not exist yet, such as art/ui.
    std::filesystem::create_directories(p.parent_path());
    // A checkerboard: pixels with an even x + y, starting with (0,0), are fully transparent and
    // the others take the colour, so a picture of more than one pixel holds both kinds.
    auto picture = packtest::makePicture(w, h, [&](int x, int y) {
        return (x + y) % 2 ? colour : Px{0, 0, 0, 0};
    });
    std::string error;
    // A fatal assertion returns from this helper only; the test that called it carries on with the
    // failure recorded.
    ASSERT_TRUE(platform::writePng(p.string(), picture, &error)) << error;
}

// strings.txt, two pictures (one in a subfolder), two sounds and the icon, plus files the build skips.
void writeGoodTree(const path& root) {
    // Text 49 is a single space and needs its quotes to survive parsing. The line starting with #
    // is a comment, so three texts come out of this.
    packtest::writeText(root / "strings.txt", "# texts\n1 Main Menu\n49 \" \"\n7017 Quillmoor Pocket PC\n");
    writePicture(root / "art" / "5001-grass.png", 24, 24, {10, 200, 30, 255});
    writePicture(root / "art" / "ui" / "8020-bag.png", 13, 18, {200, 100, 0, 255});
    // Neither this file nor the hidden one below holds PNG data, so a build that tried to compile
    // them would report an error instead of passing.
    packtest::writeText(root / "art" / "notes.txt", "the art sources");
    packtest::writeText(root / "art" / ".hidden.png", "an editor's backup");
    // Sound 7001 must be 16-bit, so its recipe is changed here; 7015 below takes the default
    // recipe as it is.
    packtest::writeBytes(root / "sounds" / "7001-step.wav", packtest::makeWave([] {
                             WaveRecipe s;
                             s.bits = 16;
                             return s;
                         }()));
    packtest::writeBytes(root / "sounds" / "7015.wav", packtest::makeWave(WaveRecipe{}));
    writePicture(root / "icon.png", 32, 32, {1, 2, 3, 255});
}

// Turns bytes into a string so that gtest can compare and print them. The length comes from the
// range, so zero bytes inside are kept.
std::string text(std::span<const std::uint8_t> bytes) {
    return {bytes.begin(), bytes.end()};
}

// Holds the bytes of one build together with the pack opened from them; after a failed build the
// pack has not been opened.
struct BuiltPack {
    std::vector<std::uint8_t> bytes;
    platform::ResourcePack pack;
};

// Returns whether the build itself succeeded. Failing to open the finished pack is recorded as a
// test failure but still returns true.
bool build(const path& root, BuiltPack& out, std::vector<std::string>* errors = nullptr) {
    packbuild::Build b;
    b.root = root;
    const bool ok = packbuild::buildPack(b, out.bytes);
    // Copied before the early return below, because the tests of broken trees need the messages of
    // a failed build.
    if (errors) *errors = b.errors;
    if (!ok) return false;
    std::string error;
    EXPECT_TRUE(out.pack.open(out.bytes, &error)) << error;
    return true;
}

} // namespace

TEST(PackBuild, CompilesAResourceTree) {
    TempDir dir;
    writeGoodTree(dir.path);
    BuiltPack built;
    std::vector<std::string> errors;
    ASSERT_TRUE(build(dir.path, built, &errors)) << (errors.empty() ? "" : errors[0]);
    const auto& pack = built.pack;
    // Three texts, two pictures, two sounds and the icon; a skipped file that slipped in would
    // raise the total.
    EXPECT_EQ(pack.entries().size(), 3u + 2u + 2u + 1u);

    EXPECT_EQ(text(pack.find(ResourceType::String, 1)), "Main Menu");
    EXPECT_EQ(text(pack.find(ResourceType::String, 49)), " ");
    EXPECT_EQ(text(pack.find(ResourceType::String, 7017)), "Quillmoor Pocket PC");

    // The expected bytes are made here by reading the source PNG and encoding it again, so this
    // checks that the build stores exactly what encodePicture gives. The second picture is decoded
    // instead, which covers the way back and the lookup in a subfolder.
    RgbaPicture grass;
    std::string error;
    ASSERT_TRUE(readPng((dir / "art/5001-grass.png").string(), grass, &error));
    EXPECT_EQ(text(pack.find(ResourceType::Bin, 5001)), text(encodePicture(grass)));
    Image bag;
    ASSERT_TRUE(decodePicture(bag, pack.find(ResourceType::Bin, 8020)));
    EXPECT_EQ(bag.width, 13);
    EXPECT_EQ(bag.height, 18);

    // Sounds are stored byte for byte as they are on disk, header included.
    EXPECT_EQ(text(pack.find(ResourceType::Wave, 7001)),
              text(packtest::readBytes(dir / "sounds/7001-step.wav")));
    EXPECT_EQ(text(pack.find(ResourceType::Wave, 7015)), text(packtest::readBytes(dir / "sounds/7015.wav")));
    // The icon's file name carries no number; the build files it under 135, with the PNG data
    // unchanged.
    EXPECT_EQ(text(pack.find(ResourceType::Icon, 135)), text(packtest::readBytes(dir / "icon.png")));
}

TEST(PackBuild, SameSourcesGiveTheSamePack) {
    TempDir dir;
    writeGoodTree(dir.path);
    BuiltPack a, b;
    ASSERT_TRUE(build(dir.path, a));
    ASSERT_TRUE(build(dir.path, b));
    // Compares the whole packs, so a changing order of entries or anything that varies between
    // runs would show up here.
    EXPECT_EQ(a.bytes, b.bytes);
}

TEST(PackBuild, OptionalSourcesMayBeMissing) {
    TempDir dir;
    // There is no art folder, no sounds folder and no icon; the single text is enough for a valid
    // pack.
    packtest::writeText(dir / "strings.txt", "1 Main Menu\n");
    BuiltPack built;
    ASSERT_TRUE(build(dir.path, built));
    ASSERT_EQ(built.pack.entries().size(), 1u);
    EXPECT_EQ(text(built.pack.find(ResourceType::String, 1)), "Main Menu");
}

TEST(PackBuild, TheGamesResourcesBuild) {
    BuiltPack built;
    std::vector<std::string> errors;
    // An EXPECT rather than an ASSERT, so that after a failed build the loop below still runs and
    // lists each error as a failure of its own.
    EXPECT_TRUE(build(path(QM_SOURCE_DIR) / "resources", built, &errors));
    for (auto& e : errors)
        ADD_FAILURE() << e;
    EXPECT_EQ(text(built.pack.find(ResourceType::String, 64)), "Verolith");
}

struct BrokenTreeCase {
    const char* name;
    // Runs on a complete good tree, so whatever it adds, replaces or removes is the only thing
    // wrong.
    std::function<void(const path& root)> damage;
    const char* file;    // the file the error names, relative to the root
    const char* message; // a part of the error
};

class BrokenTree : public ::testing::TestWithParam<BrokenTreeCase> {};

// Each case must give one error that starts with the path of the damaged file, and a failed build
// must leave the output bytes empty.
TEST_P(BrokenTree, FailsNamingTheFile) {
    TempDir dir;
    writeGoodTree(dir.path);
    GetParam().damage(dir.path);
    BuiltPack built;
    std::vector<std::string> errors;
    EXPECT_FALSE(build(dir.path, built, &errors));
    EXPECT_TRUE(built.bytes.empty());
    // All errors are joined so that a wrong count prints every message, not just the number.
    std::string all;
    for (auto& e : errors)
        all += e + "\n";
    // One fault must not cause follow-up errors. It is fatal because the checks below read
    // errors[0].
    ASSERT_EQ(errors.size(), 1u) << all;
    const std::string file = (dir.path / GetParam().file).string();
    // With a start position of 0, rfind can match only at the very beginning, which makes this a
    // starts-with test.
    EXPECT_EQ(errors[0].rfind(file, 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find(GetParam().message), std::string::npos) << errors[0];
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenTree,
    ::testing::Values(
        BrokenTreeCase{"no_strings", [](const path& r) { std::filesystem::remove(r / "strings.txt"); },
                       "strings.txt", ": missing"},
        BrokenTreeCase{"strings_syntax",
                       [](const path& r) { packtest::writeText(r / "strings.txt", "1 A\n1 B\n"); },
                       "strings.txt", ":2: text 1 is already defined on line 1"},
        BrokenTreeCase{"art_name",
                       [](const path& r) {
                           writePicture(r / "art" / "tree.png", 24, 24, {1, 1, 1, 255});
                       },
                       "art/tree.png", "name must be <number>.png"},
        BrokenTreeCase{"art_number",
                       [](const path& r) {
                           // The name is well formed; it is the number that is refused for a
                           // picture. The stage test further down adds a BIN 6000 of its own
                           // without such a complaint.
                           writePicture(r / "art" / "6000-level.png", 24, 24, {1, 1, 1, 255});
                       },
                       "art/6000-level.png", "6000 is not a picture number"},
        BrokenTreeCase{"art_size",
                       [](const path& r) {
                           // Certain picture numbers have a fixed size; 108 has to be 160x28, and
                           // this one is a single row short.
                           writePicture(r / "art" / "108-logo.png", 160, 27, {1, 1, 1, 255});
                       },
                       "art/108-logo.png", "is 160x27, it must be 160x28"},
        BrokenTreeCase{"art_too_large",
                       [](const path& r) {
                           // A proper PNG with a usable name, refused because of its width of
                           // 4097.
                           writePicture(r / "art" / "5002-huge.png", 4097, 1, {1, 1, 1, 255});
                       },
                       "art/5002-huge.png", "cannot be a picture of the game"},
        BrokenTreeCase{"art_not_png",
                       [](const path& r) { packtest::writeText(r / "art" / "5003.png", "text"); },
                       "art/5003.png", "not a PNG file"},
        BrokenTreeCase{"art_twice",
                       [](const path& r) {
                           // The tree already has 5001-grass.png. The error is expected on the
                           // newcomer and points back to the other file, so the test relies on
                           // "grass" being taken before "other".
                           writePicture(r / "art" / "5001-other.png", 24, 24, {1, 1, 1, 255});
                       },
                       "art/5001-other.png", "BIN 5001 is already made from"},
        BrokenTreeCase{
            "sound_number",
            [](const path& r) { packtest::writeBytes(r / "sounds" / "7009.wav", packtest::makeWave({})); },
            "sounds/7009.wav", "7009 is not a sound number"},
        BrokenTreeCase{
            "sound_name",
            [](const path& r) { packtest::writeBytes(r / "sounds" / "hit.wav", packtest::makeWave({})); },
            "sounds/hit.wav", "name must be <number>.wav"},
        BrokenTreeCase{"sound_format",
                       [](const path& r) {
                           // This replaces the good 7015.wav under the same name, so the rate is
                           // the only complaint and no duplicate arises.
                           WaveRecipe s;
                           s.rate = 11025;
                           packtest::writeBytes(r / "sounds" / "7015.wav", packtest::makeWave(s));
                       },
                       "sounds/7015.wav", "11025 Hz"},
        BrokenTreeCase{"icon_not_png", [](const path& r) { packtest::writeText(r / "icon.png", "GIF89a"); },
                       "icon.png", "not a PNG file"},
        BrokenTreeCase{"art_is_a_file",
                       [](const path& r) {
                           // The folder has to go first, since a file cannot be written at a path
                           // that a folder occupies.
                           std::filesystem::remove_all(r / "art");
                           packtest::writeText(r / "art", "oops");
                       },
                       "art", "not a folder"}),
    [](const auto& info) { return std::string(info.param.name); });

// A broken file does not stop the build: the remaining pictures and the sounds are still checked,
// and the errors come in a fixed order, pictures by name and then sounds.
TEST(PackBuild, ReportsEveryBrokenFile) {
    TempDir dir;
    writeGoodTree(dir.path);
    packtest::writeText(dir / "art" / "5004.png", "broken");
    packtest::writeText(dir / "art" / "5005.png", "broken");
    // An empty file, which fails the WAVE check.
    packtest::writeBytes(dir / "sounds" / "7002.wav", {});
    packbuild::Build b;
    b.root = dir.path;
    std::vector<std::uint8_t> bytes;
    EXPECT_FALSE(packbuild::buildPack(b, bytes));
    ASSERT_EQ(b.errors.size(), 3u);
    EXPECT_NE(b.errors[0].find("5004.png"), std::string::npos);
    EXPECT_NE(b.errors[1].find("5005.png"), std::string::npos);
    EXPECT_NE(b.errors[2].find("7002.wav"), std::string::npos);
}

TEST(PackBuild, RootMustBeAFolder) {
    TempDir dir;
    BuiltPack built;
    std::vector<std::string> errors;
    // The path does not exist at all. That alone must be reported, without further complaints
    // about the sources missing below it.
    EXPECT_FALSE(build(dir / "nothing", built, &errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("not a resources folder"), std::string::npos);
}

// ---- the stage hook -----------------------------------------------------------------------------

namespace {
// The stage below is registered for the whole test program and so takes part in the other tests'
// builds as well; this flag keeps it idle except in the one test that wants it.
bool gExtraStageOn = false;
void extraStage(packbuild::Build& b) {
    if (!gExtraStageOn) return;
    const path source = b.root / "levels" / "village.txt";
    // A stage reports a problem through addError and returns, rather than throwing or stopping the
    // build itself.
    if (!std::filesystem::exists(source)) {
        packbuild::addError(b, source.string() + ": missing");
        return;
    }
    // The source path is handed over with the bytes; it is recorded for the resource and turns up
    // in the message when two sources claim the same number.
    packbuild::addResource(b, ResourceType::Bin, 6000, {1, 2, 3}, source);
    packbuild::addResource(b, ResourceType::Bin, 5001, {4}, source); // clashes with art/5001-grass.png
}
// Registration happens in the constructor, while the program's static objects are set up, so the
// stage is known before the first test runs.
const packbuild::StageRegistration extraStageReg{"zz-test-levels", extraStage};
} // namespace

TEST(PackBuild, RegisteredStagesJoinTheBuild) {
    TempDir dir;
    writeGoodTree(dir.path);
    packtest::writeText(dir / "levels" / "village.txt", "level");
    // Switched on just before buildPack and off right after it, ahead of the checks; a fatal
    // assertion that leaves the test early can then not keep the stage active for later builds.
    gExtraStageOn = true;
    packbuild::Build b;
    b.root = dir.path;
    std::vector<std::uint8_t> bytes;
    const bool ok = packbuild::buildPack(b, bytes);
    gExtraStageOn = false;
    EXPECT_FALSE(ok);
    ASSERT_EQ(b.errors.size(), 1u);
    // The stage's file is blamed and the picture is named as the earlier source, so the pictures
    // must have been added before this stage ran.
    EXPECT_EQ(b.errors[0], (dir / "levels/village.txt").string() + ": BIN 5001 is already made from " +
                               (dir / "art/5001-grass.png").string());
    // Resource 6000 did not clash, so its source is on record even though the build as a whole
    // failed. The fatal check guards the at() below, which throws for a missing key.
    ASSERT_EQ(b.sources.count({ResourceType::Bin, 6000}), 1u);
    EXPECT_EQ(b.sources.at({ResourceType::Bin, 6000}), (dir / "levels/village.txt").string());
}

// ---- export -------------------------------------------------------------------------------------

TEST(PackExport, WritesEveryResourceAndTheTextsRoundTrip) {
    TempDir dir;
    writeGoodTree(dir / "src");
    packtest::writeText(
        dir / "src" / "strings.txt",
        "1 Main Menu\n48 \" NONE\"\n49 \" \"\n67 \"Requires level \"\n90 \"a \\\"b\\\" \\\\ \\x7F\"\n");
    BuiltPack built;
    ASSERT_TRUE(build(dir / "src", built));

    std::string error;
    const path out = dir / "out";
    ASSERT_TRUE(platform::exportPack(built.pack, out.string(), &error)) << error;

    // Pictures are exported in the pack's own encoding, so they are compared with the pack. Sounds
    // and the icon are stored unchanged and can be compared with their source files.
    EXPECT_EQ(text(packtest::readBytes(out / "BIN/5001.bin")),
              text(built.pack.find(ResourceType::Bin, 5001)));
    EXPECT_EQ(text(packtest::readBytes(out / "BIN/8020.bin")),
              text(built.pack.find(ResourceType::Bin, 8020)));
    EXPECT_EQ(text(packtest::readBytes(out / "WAVE/7001.wav")),
              text(packtest::readBytes(dir / "src/sounds/7001-step.wav")));
    EXPECT_EQ(text(packtest::readBytes(out / "WAVE/7015.wav")),
              text(packtest::readBytes(dir / "src/sounds/7015.wav")));
    EXPECT_EQ(text(packtest::readBytes(out / "icon.png")), text(packtest::readBytes(dir / "src/icon.png")));

    // strings.txt reads back through the compiler's own parser to the same texts.
    const auto source = packtest::readBytes(out / "strings.txt");
    std::vector<platform::StringSourceEntry> entries;
    std::vector<std::string> errors;
    ASSERT_TRUE(platform::parseStringSource(std::string(source.begin(), source.end()), "strings.txt", entries,
                                            errors))
        << errors[0];
    // Counts the texts in the pack, as each true comparison adds 1. Without the size check, a text
    // left out of the export would go unnoticed, because the loop after it visits only the entries
    // that were read back.
    std::size_t strings = 0;
    for (auto& e : built.pack.entries())
        strings += e.type == ResourceType::String;
    ASSERT_EQ(entries.size(), strings);
    for (auto& e : entries)
        EXPECT_EQ(e.text, text(built.pack.find(ResourceType::String, e.number))) << e.number;

    // And the exported folder, taken as a resources tree for its texts, builds them again.
    TempDir again;
    // Only the texts are copied: the exported pictures are .bin files, not the PNG files the build
    // takes, and the other sources may be absent.
    std::filesystem::copy_file(out / "strings.txt", again / "strings.txt");
    BuiltPack rebuilt;
    ASSERT_TRUE(build(again.path, rebuilt));
    for (auto& e : entries)
        EXPECT_EQ(text(rebuilt.pack.find(ResourceType::String, e.number)), e.text) << e.number;
}

TEST(PackExport, FailureNamesTheFile) {
    TempDir dir;
    packtest::writeText(dir / "src" / "strings.txt", "1 Main Menu\n");
    // Gives the pack a BIN resource, so the export has something to write into the folder that is
    // blocked below.
    writePicture(dir / "src" / "art" / "5001.png", 24, 24, {1, 2, 3, 255});
    BuiltPack built;
    ASSERT_TRUE(build(dir / "src", built));
    // An ordinary file sits where the BIN folder should be, so the folder cannot be created and
    // the export fails at a known path, which the error has to contain.
    packtest::writeText(dir / "out" / "BIN", "a file where the folder goes");
    std::string error;
    EXPECT_FALSE(platform::exportPack(built.pack, (dir / "out").string(), &error));
    EXPECT_NE(error.find((dir / "out" / "BIN").string()), std::string::npos) << error;
}
