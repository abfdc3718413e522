// The game and its tools given what a careless or hostile user gives them: packs that lack what the
// game needs, inputs that are folders, devices or pipes, outputs that cannot be written. Each ends
// with one line saying what is wrong and exit code 2, never with an escaping exception, a hang or a
// report of success.
#include "data/embedded_pack.h"
#include "e2e_support.h"
#include "platform/resource_pack.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>
#include <utility>

namespace {

namespace fs = std::filesystem;
using platform::ResourceType;

int lines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// The embedded pack less the resources the test takes out, and maybe with one more.
fs::path packWithout(const TempDir& dir, const std::string& name,
                     const std::function<bool(ResourceType, std::uint32_t)>& leaveOut,
                     std::vector<platform::PackInput> extra = {}) {
    platform::ResourcePack embedded;
    std::string error;
    EXPECT_TRUE(embedded.open(embeddedPack(), &error)) << error;
    std::vector<platform::PackInput> inputs = std::move(extra);
    for (const auto& e : embedded.entries()) {
        if (leaveOut(e.type, e.number)) continue;
        const auto bytes = embedded.find(e.type, e.number);
        inputs.push_back({e.type, e.number, {bytes.begin(), bytes.end()}});
    }
    std::vector<std::uint8_t> out;
    EXPECT_TRUE(platform::writePack(inputs, out, &error)) << error;
    const fs::path path = dir.path / (name + ".pack");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return path;
}

TEST(HostileInput, APackThatLacksWhatTheGameNeedsIsRefusedBeforeItStarts) {
    TempDir dir;
    const auto bin = [](std::set<std::uint32_t> numbers) {
        return
            [numbers](ResourceType t, std::uint32_t n) { return t == ResourceType::Bin && numbers.count(n); };
    };
    const auto all = [](ResourceType type) {
        return [type](ResourceType t, std::uint32_t) { return t == type; };
    };
    platform::ResourcePack embedded;
    ASSERT_TRUE(embedded.open(embeddedPack(), nullptr));
    // A later class's village standing in as its arena (the game's own arena left out), which
    // takes its map from the Warrior's.
    const auto arena = embedded.find(ResourceType::Bin, 6005);
    struct Case {
        const char* what;
        std::function<bool(ResourceType, std::uint32_t)> leaveOut;
        std::vector<platform::PackInput> extra;
        const char* says;
    } cases[] = {
        {"an empty pack",
         [](ResourceType, std::uint32_t) { return true; },
         {},
         "the font (BIN 109); the logo (BIN 108)"},
        {"no font", bin({109}), {}, "the font (BIN 109)"},
        {"no title pictures", bin({130, 131}), {}, "the title pictures (BIN 130 and 131)"},
        {"no texts", all(ResourceType::String), {}, "the texts (80 of STRING 1 to 7017)"},
        {"no sounds", all(ResourceType::Wave), {}, "the sounds (13 of WAVE 7001 to 7016)"},
        {"no village for the warrior", bin({6000}), {}, "the first level of every hero class (BIN 6000)"},
        // The warrior's forest is there, so the forest is a place of this pack: every class needs it.
        {"no forest for the rogue", bin({6006}), {}, "level 2 of every hero class (BIN 6006)"},
        {"no pictures for the village", bin({5001}), {}, "the pictures of BIN 6000 (BIN 5001)"},
        {"an arena without its map",
         bin({6004, 6009, 6014, 6019}),
         {{ResourceType::Bin, 6009, {arena.begin(), arena.end()}}},
         "the map of BIN 6009 (BIN 6004)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path pack = packWithout(dir, "pack", c.leaveOut, c.extra);
        for (const std::vector<std::string>& mode :
             {std::vector<std::string>{"--headless", "--script", "script.txt"},
              {"--export-resources", "out"}}) {
            std::ofstream(dir.path / "script.txt") << "tick\n";
            std::vector<std::string> args = mode;
            args.insert(args.end(),
                        {"--resources", pack.string(), "--save-dir", (dir.path / "saves").string()});
            const RunResult run = runProgram(QM_GAME, args, dir.path);
            EXPECT_EQ(run.exitCode, 2) << run.err;
            EXPECT_EQ(lines(run.err), 1) << run.err;
            EXPECT_NE(run.err.find(pack.string() + ": the pack lacks what the game needs: "),
                      std::string::npos)
                << run.err;
            EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        }
        const RunResult played =
            runProgram(QM_PLAYTHROUGH, {"--class", "warrior", "--resources", pack.string()});
        EXPECT_EQ(played.exitCode, 2) << played.err;
        EXPECT_NE(played.err.find(c.says), std::string::npos) << played.err;
    }
    // A place the pack holds for no class is one not made yet: a pack of the village alone plays.
    const fs::path villageOnly = packWithout(dir, "village", [](ResourceType t, std::uint32_t n) {
        return t == ResourceType::Bin && n >= 6000 && n <= 6019 && n % 5 != 0;
    });
    std::ofstream(dir.path / "script.txt") << "tick\n";
    const RunResult run = runProgram(QM_GAME,
                                     {"--headless", "--script", "script.txt", "--resources",
                                      villageOnly.string(), "--save-dir", (dir.path / "saves").string()},
                                     dir.path);
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

// Every file the game and its tools read must be a regular file: a folder, a device that never
// ends, or a pipe with no writer is refused at once with what it is.
TEST(HostileInput, InputsThatAreNoFilesAreRefusedWithWhatTheyAre) {
    TempDir dir;
    fs::create_directories(dir.path / "folder");
    ASSERT_EQ(::mkfifo((dir.path / "pipe").c_str(), 0600), 0);
    std::ofstream(dir.path / "script.txt") << "tick\n";
    const std::string saves = (dir.path / "saves").string();
    struct Case {
        std::string what;
        std::string program;
        std::vector<std::string> args;
        std::string says;
    };
    std::vector<Case> cases;
    for (const auto& [input, is] :
         {std::pair<std::string, std::string>{(dir.path / "folder").string(), "is a folder"},
          {"/dev/zero", "is a device"},
          {(dir.path / "pipe").string(), "is a pipe"}}) {
        cases.push_back({"a pack that " + is,
                         QM_GAME,
                         {"--headless", "--script", "script.txt", "--resources", input},
                         input + ": " + is + ", not a file"});
        cases.push_back({"an exported pack that " + is,
                         QM_GAME,
                         {"--export-resources", "out", "--resources", input},
                         input + ": " + is + ", not a file"});
        cases.push_back({"a script that " + is,
                         QM_GAME,
                         {"--headless", "--script", input},
                         input + ": " + is + ", not a file"});
        cases.push_back({"a playthrough's pack that " + is,
                         QM_PLAYTHROUGH,
                         {"--class", "rogue", "--resources", input},
                         input + ": " + is + ", not a file"});
        cases.push_back({"a dumped level that " + is,
                         QM_PACK_TOOL,
                         {"dump-level", input},
                         input + ": " + is + ", not a file"});
        cases.push_back(
            {"a listed pack that " + is, QM_PACK_TOOL, {"list", input}, input + ": " + is + ", not a file"});
    }
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.program == QM_GAME) c.args.insert(c.args.end(), {"--save-dir", saves});
        const RunResult run = runProgram(c.program, c.args, dir.path);
        EXPECT_NE(run.exitCode, 0) << run.err;
        EXPECT_LT(run.exitCode, 128) << "ended by a signal: " << run.err;
        EXPECT_EQ(lines(run.err), 1) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
}

// An output that cannot be written fails the run with the reason, as other script failures do.
TEST(HostileInput, OutputsThatCannotBeWrittenFailTheRun) {
    TempDir dir;
    for (const char* command : {"state", "screenshot"}) {
        SCOPED_TRACE(command);
        const RunResult run = runGame(dir, std::string("tick\n") + command + " /dev/full\ntick\n");
        EXPECT_EQ(run.exitCode, 2) << run.err;
        EXPECT_EQ(lines(run.err), 1) << run.err;
        EXPECT_NE(run.err.find("script.txt:2: /dev/full: cannot be written: No space left on device"),
                  std::string::npos)
            << run.err;
        struct stat info {};
        ASSERT_EQ(::stat("/dev/full", &info), 0) << "the device is left where it is";
        EXPECT_TRUE(S_ISCHR(info.st_mode));
    }
}

} // namespace
