/*
 * Runs the real programs for the end-to-end tests and brings back their exit code and output.
 * runGame writes a script into the test's folder and hands over to runProgram, which sends the
 * child's output to two temporary files, waits for it to end, then reads and deletes them.
 */
#include "e2e_support.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

extern char** environ;

namespace fs = std::filesystem;

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    std::random_device rd;
    // The process id separates test programs running side by side, the counter separates folders
    // within one process, and the random number guards against leftovers under a reused id.
    path = fs::temp_directory_path() / ("quillmoor-e2e-" + std::to_string(getpid()) + "-" +
                                        std::to_string(counter++) + "-" + std::to_string(rd()));
    fs::create_directories(path);
}

TempDir::~TempDir() {
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    fs::remove_all(path, ec);
}

std::vector<std::uint8_t> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty result, just like an empty file.
    return {std::istreambuf_iterator<char>(in), {}};
}

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

RunResult runProgram(const std::string& program, const std::vector<std::string>& args, const fs::path& cwd) {
    RunResult result;
    auto base = fs::temp_directory_path() /
                ("quillmoor-run-" + std::to_string(getpid()) + "-" + std::to_string(std::random_device{}()));
    std::string outPath = base.string() + ".out", errPath = base.string() + ".err";

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());

    // argv points into these strings, so the vector must not change once the pointers are taken.
    std::vector<std::string> argvStore{program};
    argvStore.insert(argvStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argvStore)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    // If the start fails, the exit code stays at -1.
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        // A child killed by signal 9 gives 137.
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    result.out = readText(outPath);
    result.err = readText(errPath);
    fs::remove(outPath);
    fs::remove(errPath);
    return result;
}

RunResult runGame(const TempDir& dir, const std::string& script, const std::vector<std::string>& extraArgs) {
    auto scriptPath = dir.path / "script.txt";
    // The temporary stream closes at the end of this statement, so the script is complete before
    // the game starts.
    std::ofstream(scriptPath, std::ios::binary) << script;
    std::vector<std::string> args = {"--headless", "--script", scriptPath.string(), "--save-dir",
                                     (dir.path / "saves").string()};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    return runProgram(QM_GAME, args, dir.path);
}
