/*
 * Kills running copies of the game at random moments and checks that the save they leave still
 * loads. runCrashSoak writes the script from saveLoop into a temporary folder, starts the copies
 * with startCopy, kills them in order of time and passes the save to saveProblem after each kill.
 * The folder serves all rounds, so a save left by one round is what the next one starts from. What
 * the copies printed is counted once at the end, and crashTable turns the figures into text.
 */
#include "crash.h"

#include "data/embedded_pack.h"
#include "model/game_world.h"
#include "model/level_data.h"
#include "platform/files.h"
#include "platform/resource_pack.h"
#include "rules/save_file.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace soak {

namespace {

namespace fs = std::filesystem;

constexpr int kVillage = 6000;

// The warrior's new game, then over and over: a step to the right and "Save" from the game menu;
// every fifth time "Quit Game", "Continue" and the village, which loads the save just written.
std::string saveLoop(int saves) {
    std::string s = "tick\nkey right\nkey right\nkey right\nkey start\ntick\nkey down\nkey "
                    "start\ntick\ntick\nkey start\ntick\n";
    for (int i = 0; i < saves; ++i) {
        s += "keydown right\ntick\nkeyup right\nkey m\ntick\nkey down\nkey down\nkey down\nkey start\ntick\n";
        // True for i = 4, 9, 14 and so on: 2000 saves hold 400 reloads.
        if (i % 5 == 4)
            s += "key m\ntick\nkey down\nkey down\nkey down\nkey down\nkey down\nkey start\ntick\ntick\n"
                 "key start\ntick\nkey start\ntick\ntick\nkey start\ntick\n";
    }
    return s;
}

// A pid of -1 means there is no process to kill or wait for.
struct Copy {
    pid_t pid = -1;
    std::string err;
};

// The error file is named after the copy's number alone and opened for appending, so copy 0 of
// every round adds to the same copy0.err. The game is started by its path as given, without a
// search through PATH.
bool startCopy(const CrashOptions& o, const fs::path& dir, const fs::path& script, int n, Copy& c) {
    c.err = (dir / ("copy" + std::to_string(n) + ".err")).string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, c.err.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW,
                                     0644);
    std::vector<std::string> args = {o.game,          "--headless", "--script",
                                     script.string(), "--save-dir", (dir / "saves").string()};
    // argv points into the strings of args, so args must be complete before this and stay alive
    // until posix_spawn returns.
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const int failed = posix_spawn(&c.pid, o.game.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed == 0;
}

// What the copies said on stderr: a copy that saves and loads as it should says nothing.
int complaints(const std::string& file, std::vector<std::string>& notes) {
    // A file that is not there yields no lines and so counts as 0.
    std::ifstream in(file);
    int n = 0;
    for (std::string line; std::getline(in, line);) {
        ++n;
        // Every line is counted, but a repeated one is noted once. The limit of five is shared
        // with the notes on broken saves, which are there first.
        if (notes.size() < 5 && std::find(notes.begin(), notes.end(), "said: " + line) == notes.end())
            notes.push_back("said: " + line);
    }
    return n;
}

} // namespace

std::string saveProblem(const std::string& file) {
    std::vector<std::uint8_t> image;
    std::string why;
    if (platform::readWholeFile(file, 16u << 20, image, &why) != platform::FileRead::Read) return why;
    if (image.empty()) return "an empty save";
    platform::ResourcePack pack;
    if (!pack.open(embeddedPack(), &why)) return why;
    LevelData level;
    std::vector<std::uint16_t> ids;
    if (!decodeLevel(pack.find(platform::ResourceType::Bin, kVillage), true, level, ids, &why)) return why;
    // The save is applied onto a world that already has its level bound, so these steps must keep
    // their order.
    GameWorld world;
    initWorld(world, 1);
    configureWorld(world);
    if (!bindLevel(world, level, &why)) return why;
    const SaveApplied result = applySaveImage(world, image, &why);
    releaseWorld(world);
    return result == SaveApplied::Whole ? std::string() : why;
}

bool runCrashSoak(const CrashOptions& o, CrashReport& r, std::string* error) {
    r = CrashReport{};
    std::string pattern = (fs::temp_directory_path() / "quillmoor-crash-XXXXXX").string();
    // mkdtemp replaces the X's in pattern itself, so dir can be taken from it only afterwards.
    if (!mkdtemp(pattern.data())) {
        if (error) *error = "no temporary folder";
        return false;
    }
    const fs::path dir = pattern;
    const fs::path script = dir / "save_loop.txt";
    const std::string loop = saveLoop(2000);
    if (platform::createNewFile(script.string(),
                                {reinterpret_cast<const std::uint8_t*>(loop.data()), loop.size()},
                                error) != platform::FileWrite::Written) {
        std::error_code ec;
        fs::remove_all(dir, ec);
        return false;
    }
    const fs::path save = dir / "saves" / "quillmoor.dat0";
    // The same seed and options draw the same delays, though where in a save a kill lands still
    // depends on the machine.
    std::mt19937_64 rng(o.seed);
    // Both ends count: 150 to 600 gives 451 possible delays. The floor of 1 keeps the remainder
    // below from dividing by zero when the latest time lies before the earliest.
    const int span = std::max(1, o.latestKillMs - o.earliestKillMs + 1);
    bool ok = true;
    for (int run = 0; run < o.runs && ok; ++run) {
        ++r.runs;
        std::vector<Copy> copies(static_cast<std::size_t>(std::max(1, o.copies)));
        std::vector<std::pair<int, std::size_t>> kills; // ms after the start, copy
        for (std::size_t i = 0; i < copies.size(); ++i) {
            // After a failed start the loop below still kills and reaps the copies already
            // running, so none outlives the folder.
            if (!startCopy(o, dir, script, static_cast<int>(i), copies[i])) {
                if (error) *error = o.game + ": cannot be started";
                ok = false;
                break;
            }
            kills.push_back(
                {o.earliestKillMs + static_cast<int>(rng() % static_cast<std::uint64_t>(span)), i});
        }
        // One thread does all the killing, so the times must ascend; otherwise a short delay would
        // wait behind a longer one.
        std::sort(kills.begin(), kills.end());
        const auto start = std::chrono::steady_clock::now();
        for (const auto& [ms, i] : kills) {
            // Sleeping until a fixed time keeps the check of one save from pushing back later
            // kills. If a check overruns the next time, that kill follows at once.
            std::this_thread::sleep_until(start + std::chrono::milliseconds(ms));
            Copy& c = copies[i];
            // kill with a pid of -1 would signal every process the user may signal.
            if (c.pid < 0) continue;
            ::kill(c.pid, SIGKILL);
            int status = 0;
            // Waits until the copy is really gone, so it can no longer write when the save is
            // read, and leaves no zombie.
            waitpid(c.pid, &status, 0);
            c.pid = -1;
            // A copy that had already exited by itself is not counted as a kill, but the save is
            // checked all the same.
            if (WIFSIGNALED(status)) ++r.kills;
            // Checked after every kill, while the other copies may still be saving.
            if (!fs::exists(save)) continue;
            ++r.savesChecked;
            const std::string problem = saveProblem(save.string());
            if (!problem.empty()) {
                ++r.broken;
                if (r.notes.size() < 5)
                    r.notes.push_back("broken: run " + std::to_string(run) + ", copy " + std::to_string(i) +
                                      " killed after " + std::to_string(ms) + " ms: " + problem);
            }
        }
    }
    for (int i = 0; i < std::max(1, o.copies); ++i)
        r.complaints += complaints((dir / ("copy" + std::to_string(i) + ".err")).string(), r.notes);
    // The error code form does not throw when something cannot be removed. Broken saves go with
    // the folder, so only the notes tell of them.
    std::error_code ec;
    fs::remove_all(dir, ec);
    // Broken saves do not make this false; the caller has to look at r.broken.
    return ok;
}

std::string crashTable(const CrashOptions& o, const CrashReport& r) {
    char line[300];
    std::snprintf(
        line, sizeof line,
        "%d runs of %d cop%s killed at random from %d to %d ms: %d kills, %d saves checked after a kill, "
        "%d broken, %d lines on stderr\n",
        r.runs, o.copies, o.copies == 1 ? "y" : "ies", o.earliestKillMs, o.latestKillMs, r.kills,
        r.savesChecked, r.broken, r.complaints);
    // Notes are added outside the fixed buffer, so a long one is not cut.
    std::string out = line;
    for (const std::string& note : r.notes)
        out += note + "\n";
    return out;
}

} // namespace soak
