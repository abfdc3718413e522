// Two copies of the game saving over and over into one folder (a headless script: a step, "Save",
// and now and then back to the main menu and "Continue", which reads the save) both save every
// time, read only whole saves and leave one whole save behind. The same killed at random moments
// is `quillmoor-soak crash`, which ctest runs briefly (tests/CMakeLists.txt).
#include "data/embedded_pack.h"
#include "e2e_support.h"
#include "model/game_world.h"
#include "model/level_data.h"
#include "platform/resource_pack.h"
#include "rules/save_file.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The warrior's new game, then `saves` times: a step to the right and "Save" from the game menu;
// every fifth time "Quit Game", "Continue" and the village, which loads the save just written.
std::string saveLoop(int saves) {
    std::string s = "tick\nkey right\nkey right\nkey right\nkey start\ntick\nkey down\nkey "
                    "start\ntick\ntick\nkey start\ntick\n";
    for (int i = 0; i < saves; ++i) {
        s += "keydown right\ntick\nkeyup right\nkey m\ntick\nkey down\nkey down\nkey down\nkey start\ntick\n";
        if (i % 5 == 4)
            s += "key m\ntick\nkey down\nkey down\nkey down\nkey down\nkey down\nkey start\ntick\ntick\n"
                 "key start\ntick\nkey start\ntick\ntick\nkey start\ntick\n";
    }
    return s;
}

struct Copy {
    pid_t pid = -1;
    fs::path err;
};

Copy startCopy(const TempDir& dir, const fs::path& script, const std::string& name) {
    Copy c;
    c.err = dir.path / (name + ".err");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, c.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> args = {QM_GAME,         "--headless", "--script",
                                     script.string(), "--save-dir", (dir.path / "saves").string()};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    EXPECT_EQ(posix_spawn(&c.pid, QM_GAME, &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    return c;
}

// Waits for the copy to end. The exit code, or 128 + the signal.
int endCopy(Copy& c) {
    int status = 0;
    waitpid(c.pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The village bound as a continued game binds it, to load saves into.
class Village {
  public:
    Village() {
        EXPECT_TRUE(pack_.open(embeddedPack(), nullptr));
        bytes_ = pack_.find(platform::ResourceType::Bin, 6000);
        initWorld(world_, 1);
        configureWorld(world_);
    }
    ~Village() { releaseWorld(world_); }
    // Empty when the file is a save that loads whole, else what is wrong with it.
    std::string problemOf(const fs::path& file) {
        const auto image = readFile(file);
        if (image.empty()) return "an empty save";
        LevelData level;
        std::vector<std::uint16_t> ids;
        if (!decodeLevel(bytes_, true, level, ids, nullptr) || !bindLevel(world_, level)) return "no village";
        std::string problem;
        const SaveApplied result = applySaveImage(world_, image, &problem);
        unbindLevel(world_);
        return result == SaveApplied::Whole ? std::string() : problem;
    }

  private:
    platform::ResourcePack pack_;
    std::span<const std::uint8_t> bytes_;
    GameWorld world_;
};

std::string saveProblem(Village& village, const fs::path& saves) {
    const fs::path save = saves / "quillmoor.dat0";
    if (!fs::exists(save)) return {};
    return village.problemOf(save);
}

TEST(Crash, TwoCopiesSavingIntoOneFolderBothSaveEveryTime) {
    TempDir dir;
    const fs::path script = dir.path / "save_loop.txt";
    std::ofstream(script) << saveLoop(60);
    Copy a = startCopy(dir, script, "a"), b = startCopy(dir, script, "b");
    EXPECT_EQ(endCopy(a), 0);
    EXPECT_EQ(endCopy(b), 0);
    for (const fs::path& err : {a.err, b.err})
        EXPECT_EQ(readText(err), "") << "no save failed, no save read was refused";
    Village village;
    EXPECT_EQ(saveProblem(village, dir.path / "saves"), "");
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir.path / "saves"))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"quillmoor.dat0"}) << "no temporary file stays behind";
}

} // namespace
