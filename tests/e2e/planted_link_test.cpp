// Links planted where the game or its tools are about to write: every writer refuses the name in
// one line, and what the link points to, outside the folder, stays absent or as it was.
#include "data/embedded_pack.h"
#include "e2e_support.h"
#include "platform/resource_pack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>

namespace {

namespace fs = std::filesystem;

// What the planted link points to, in a folder of its own beside the one written into.
enum class Victim { Nothing, File, Folder };

// One row of the table below. The defaults let a row stop after args, but the values are given by
// position, so a row that sets settings must also spell out setUp and folder.
struct Writer {
    std::string what;
    std::string link; // where the link is planted, in the run's folder, where the program runs
    std::string program;
    std::vector<std::string> args;
    std::function<void(const fs::path&)> setUp = [](const fs::path&) {};
    bool folder = false;   // the link stands where a folder is made
    bool settings = false; // $XDG_CONFIG_HOME is the run's config/
};

// The name matches the one in kHeadless, and the file is closed when the statement ends, before
// the program starts.
void writeScript(const fs::path& dir, const std::string& text) {
    std::ofstream(dir / "script.txt") << text;
}

// A picture of the game's own (the logo), where the pack tool reads one.
void writePicture(const fs::path& dir) {
    platform::ResourcePack embedded;
    // A failure here returns from this helper only; the row's run then goes ahead without in.bin.
    ASSERT_TRUE(embedded.open(embeddedPack(), nullptr));
    const auto logo = embedded.find(platform::ResourceType::Bin, 108);
    std::ofstream(dir / "in.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(logo.data()), static_cast<std::streamsize>(logo.size()));
}

// The names are relative and resolve against the run's folder, the same folder that Writer::link
// is relative to.
const std::vector<std::string> kHeadless = {"--headless", "--script", "script.txt", "--save-dir", "saves"};
const std::vector<std::string> kExport = {"--export-resources", "out"};

TEST(PlantedLink, NoWriterFollowsALinkAtTheNameItWrites) {
    const std::vector<Writer> writers = {
        {"the headless runner's save file", "saves/quillmoor.dat0", QM_GAME, kHeadless,
         [](const fs::path& d) { writeScript(d, "savefile quillmoor.dat0 00650001\ntick\n"); }},
        {"the default settings",
         "config/quillmoor/settings.toml",
         QM_GAME,
         {"--write-settings"},
         [](const fs::path&) {},
         false,
         true},
        {"a script's state", "state.json", QM_GAME, kHeadless,
         [](const fs::path& d) { writeScript(d, "tick\nstate state.json\n"); }},
        {"a script's screenshot", "shot.png", QM_GAME, kHeadless,
         [](const fs::path& d) { writeScript(d, "tick\nscreenshot shot.png\n"); }},
        {"an export's texts", "out/strings.txt", QM_GAME, kExport},
        {"an export's picture", "out/BIN/6000.bin", QM_GAME, kExport},
        {"an export's folder", "out/BIN", QM_GAME, kExport, [](const fs::path&) {}, true},
        {"a built pack",
         "out.pack",
         QM_PACK_TOOL,
         {"build", "res", "-o", "out.pack"},
         [](const fs::path& d) {
             fs::create_directories(d / "res");
             std::ofstream(d / "res" / "strings.txt") << "1 Main Menu\n";
         }},
        {"a PNG made from a picture",
         "out.png",
         QM_PACK_TOOL,
         {"picture-to-png", "in.bin", "out.png"},
         writePicture},
        {"a picture made from a PNG",
         "out.bin",
         QM_PACK_TOOL,
         {"png-to-picture", "in.png", "out.bin"},
         [](const fs::path& d) {
             writePicture(d);
             // The tool makes its own input first, under a name that is not the planted one. If
             // this step failed, the later refusal could be about a missing in.png instead of the
             // link.
             const RunResult made = runProgram(QM_PACK_TOOL, {"picture-to-png", "in.bin", "in.png"}, d);
             EXPECT_EQ(made.exitCode, 0) << made.err;
         }},
        {"a playthrough's recording",
         "run.txt",
         QM_PLAYTHROUGH,
         {"--class", "warrior", "--until-level", "2", "--record", "run.txt", "--save-dir", "saves"}},
    };
    const std::string someoneElses = "someone else's file";
    for (const Writer& w : writers) {
        // Each writer meets a dangling link and a link to something real of the kind it would
        // write, a file or a folder. The two can take different paths: a plain existence check
        // follows links and reports a dangling one as absent.
        for (const Victim victim : {Victim::Nothing, w.folder ? Victim::Folder : Victim::File}) {
            SCOPED_TRACE(w.what + (victim == Victim::Nothing ? ", a link to nothing"
                                   : victim == Victim::File  ? ", a link to a file"
                                                             : ", a link to a folder"));
            // Both folders are fresh for every case, so nothing left by one run can decide the
            // next.
            TempDir dir, outside;
            // Runs before the link is planted, so that preparing the input cannot touch it.
            w.setUp(dir.path);
            const fs::path target = outside.path / "target";
            // With Victim::Nothing neither line applies and the target stays absent, which leaves
            // the link dangling.
            if (victim == Victim::File) std::ofstream(target) << someoneElses;
            if (victim == Victim::Folder) fs::create_directories(target);
            const fs::path link = dir.path / w.link;
            // The link's parent has to exist first: for out/BIN/6000.bin this makes out/BIN as a
            // real folder, and only the last name is a link.
            fs::create_directories(link.parent_path());
            fs::create_symlink(target, link);

            const char* config = std::getenv("XDG_CONFIG_HOME");
            // Copied because setenv may invalidate the pointer from getenv. Afterwards config
            // serves only to tell a variable that was unset from one that was set but empty.
            const std::string keptConfig = config ? config : "";
            // Set just around the run and put back right after it, because the environment belongs
            // to the whole test process and later rows would see the change.
            if (w.settings) setenv("XDG_CONFIG_HOME", (dir.path / "config").c_str(), 1);
            const RunResult run = runProgram(w.program, w.args, dir.path);
            if (w.settings)
                config ? setenv("XDG_CONFIG_HOME", keptConfig.c_str(), 1) : unsetenv("XDG_CONFIG_HOME");

            EXPECT_NE(run.exitCode, 0) << run.err;
            EXPECT_LT(run.exitCode, 128) << "ended by a signal: " << run.err;
            // Counting newlines holds the message to exactly one complete line.
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
            // Only the last part of the path is looked for: config/quillmoor/settings.toml must
            // give "settings.toml: is a link".
            EXPECT_NE(run.err.find(link.filename().string() + ": is a link"), std::string::npos) << run.err;
            EXPECT_TRUE(fs::is_symlink(link)) << "the link is left where it is";
            switch (victim) {
            case Victim::Nothing:
                // symlink_status does not follow links, so even a dangling link left at the target
                // would count as something made there.
                EXPECT_FALSE(fs::exists(fs::symlink_status(target))) << "nothing is made outside";
                break;
            case Victim::File:
                // The whole text is compared, so truncating, appending and overwriting would all
                // show.
                EXPECT_EQ(readText(target), someoneElses);
                break;
            case Victim::Folder:
                EXPECT_TRUE(fs::is_empty(target)) << "nothing is written into the folder outside";
                break;
            }
        }
    }
}

} // namespace
