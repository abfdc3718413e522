// The game in its window, on an X server of the test's own, asked to stop by SIGTERM or SIGINT (the
// session ending, Ctrl+C in the terminal). It ends promptly also when the server does not answer.
#include "e2e_support.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A list of strings as the null-ended array of pointers that exec and spawn take.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (auto& s : strings)
        out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

bool onPath(const char* program) {
    const char* path = std::getenv("PATH");
    std::string list = path ? path : "";
    for (std::size_t start = 0; start <= list.size();) {
        std::size_t end = list.find(':', start);
        if (end == std::string::npos) end = list.size();
        if (access((list.substr(start, end - start) + "/" + program).c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

// Xvfb on a free display number, which it tells through a pipe.
struct XServer {
    pid_t pid = -1;
    std::string display; // ":N", empty when it did not start

    XServer() {
        int fds[2];
        if (pipe(fds) != 0) return;
        const std::string fd = std::to_string(fds[1]);
        std::vector<std::string> args = {"Xvfb", "-displayfd", fd,  "-nolisten",
                                         "tcp",  "-screen",    "0", "640x480x24"};
        std::vector<char*> argv = pointers(args);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        if (posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c = 0;
        while (pid > 0 && poll(&p, 1, 30000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (!number.empty()) display = ":" + number;
    }
    ~XServer() {
        if (pid <= 0) return;
        kill(pid, SIGCONT); // a frozen server too
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
};

// The game's end: how it ended and what it said, or running = true when it had not ended in time.
struct Ending {
    bool running = false;
    int status = 0;
    std::string said;
};

Ending waitFor(pid_t game, int errFd, std::chrono::seconds bound) {
    Ending e;
    const auto until = std::chrono::steady_clock::now() + bound;
    pid_t ended = 0;
    while ((ended = waitpid(game, &e.status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(20ms);
    if (ended != game) {
        e.running = true;
        kill(game, SIGKILL);
        waitpid(game, nullptr, 0);
    }
    char buffer[512];
    for (ssize_t n; (n = read(errFd, buffer, sizeof buffer)) > 0;)
        e.said.append(buffer, static_cast<std::size_t>(n));
    return e;
}

TEST(WindowSignals, SigtermAndSigintEndTheGameAlsoWhenTheDisplayDoesNotAnswer) {
    if (!onPath("Xvfb")) GTEST_SKIP() << "Xvfb is missing (scripts/deps.sh installs it)";
    struct Case {
        const char* what;
        bool frozen; // the X server stopped (SIGSTOP) before the signal
        int signal;
        int exitCode;
        const char* says; // the one line on stderr; none when empty
    } cases[] = {
        // The game's own end, as when the window is closed.
        {"SIGTERM, the display answering", false, SIGTERM, 0, ""},
        // Whatever the game was waiting for, it ends a few seconds later.
        {"SIGTERM, the display frozen", true, SIGTERM, 128 + SIGTERM,
         "quillmoor: SIGTERM: the game did not end within 3 seconds; it ends now"},
        {"SIGINT, the display frozen", true, SIGINT, 128 + SIGINT,
         "quillmoor: SIGINT: the game did not end within 3 seconds; it ends now"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        XServer server;
        ASSERT_FALSE(server.display.empty()) << "Xvfb did not start";
        fs::create_directories(dir.path / "run");
        fs::permissions(dir.path / "run", fs::perms::owner_all);

        int err[2];
        ASSERT_EQ(pipe(err), 0);
        fcntl(err[0], F_SETFL, O_NONBLOCK);
        std::vector<std::string> env = {"DISPLAY=" + server.display,
                                        "SDL_VIDEODRIVER=x11",
                                        "SDL_AUDIODRIVER=dummy",
                                        "XDG_RUNTIME_DIR=" + (dir.path / "run").string(),
                                        "XDG_CONFIG_HOME=" + (dir.path / "config").string(),
                                        "HOME=" + dir.path.string()};
        for (char** e = environ; *e; ++e)
            if (const std::string v = *e; v.rfind("ASAN_", 0) == 0 || v.rfind("UBSAN_", 0) == 0 ||
                                          v.rfind("LSAN_", 0) == 0 || v.rfind("PATH=", 0) == 0)
                env.push_back(v);
        std::vector<std::string> args = {QM_GAME, "--mute", "--save-dir", (dir.path / "saves").string()};
        std::vector<char*> argv = pointers(args), envp = pointers(env);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, err[1], 2);
        posix_spawn_file_actions_addclose(&actions, err[0]);
        pid_t game = -1;
        ASSERT_EQ(posix_spawn(&game, QM_GAME, &actions, nullptr, argv.data(), envp.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
        close(err[1]);

        // The running game's socket appears as its window is made; a moment later it is in its loop,
        // drawing the title.
        for (int waited = 0; waited < 30000 && !fs::exists(dir.path / "run" / "quillmoor.sock"); waited += 20)
            std::this_thread::sleep_for(20ms);
        std::this_thread::sleep_for(1500ms);
        if (int status = 0; waitpid(game, &status, WNOHANG) == game) {
            char buffer[512];
            const ssize_t n = read(err[0], buffer, sizeof buffer);
            close(err[0]);
            FAIL() << "the game ended before it was asked to: "
                   << std::string(buffer, std::max<ssize_t>(n, 0));
        }
        if (c.frozen) kill(server.pid, SIGSTOP);
        kill(game, c.signal);
        // Far more than the few seconds the game allows itself.
        const Ending e = waitFor(game, err[0], 20s);
        close(err[0]);
        if (e.running) {
            ADD_FAILURE() << "still running 20 s after the signal; it said: " << e.said;
            continue;
        }
        if (!WIFEXITED(e.status)) {
            ADD_FAILURE() << "ended by signal " << WTERMSIG(e.status) << "; it said: " << e.said;
            continue;
        }
        EXPECT_EQ(WEXITSTATUS(e.status), c.exitCode) << e.said;
        if (*c.says) {
            EXPECT_EQ(e.said, std::string(c.says) + "\n");
        } else {
            EXPECT_EQ(e.said, "");
        }
    }
}

} // namespace
