#include "platform/sdl/stop_signals.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include <signal.h>
#include <unistd.h>

namespace platform::sdl {

namespace {

static_assert(std::atomic<int>::is_always_lock_free, "the handlers need atomics without locks");

// Where the game stands: no request, a request the loop has not taken, the loop ending the game.
enum State : int { kRunning, kAsked, kEnding };
std::atomic<int> gState{kRunning};
std::atomic<int> gFirstSignal{0}; // the signal that asked the game to stop
char gLateLine[96] = "";          // what the watchdog says, made before any signal comes

// Only what a signal handler may call from here on: write, alarm, sigaction, _exit.
void say(const char* text) {
    std::size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t n = write(2, text, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        text += n;
        left -= static_cast<std::size_t>(n);
    }
}

const char* nameOf(int signal) {
    return signal == SIGINT ? "SIGINT" : "SIGTERM";
}

// The loop did not end the game in time: it waits in a call that does not come back.
void onAlarm(int) {
    if (gState.load() == kRunning) return; // stood down as it came
    const int first = gFirstSignal.load();
    say("quillmoor: ");
    say(nameOf(first));
    say(gLateLine);
    _exit(128 + first);
}

void onStop(int signal) {
    const int savedErrno = errno;
    int state = kRunning;
    if (gState.compare_exchange_strong(state, kAsked)) {
        gFirstSignal.store(signal);
        struct sigaction watchdog {};
        watchdog.sa_handler = onAlarm;
        sigemptyset(&watchdog.sa_mask);
        sigaction(SIGALRM, &watchdog, nullptr);
        alarm(kStopGraceSeconds);
    } else if (state == kEnding) { // asked again while ending: no more waiting
        say("quillmoor: ");
        say(nameOf(signal));
        say(" again: the game ends now\n");
        _exit(128 + signal);
    }
    errno = savedErrno;
}

} // namespace

void catchStopSignals() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    std::snprintf(gLateLine, sizeof gLateLine, ": the game did not end within %u seconds; it ends now\n",
                  kStopGraceSeconds);
    struct sigaction stop {};
    stop.sa_handler = onStop;
    sigemptyset(&stop.sa_mask);
    stop.sa_flags = SA_RESTART; // the game's own reads and writes carry on undisturbed
    // A signal the game was started to ignore (SIGINT of a job started in the background, say)
    // stays ignored.
    for (int signal : {SIGTERM, SIGINT}) {
        struct sigaction old {};
        if (sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_DFL)
            sigaction(signal, &stop, nullptr);
    }
}

bool takeStopRequest() {
    int asked = kAsked;
    return gState.compare_exchange_strong(asked, kEnding);
}

void forgetStopRequest() {
    alarm(0);
    gFirstSignal.store(0);
    gState.store(kRunning);
}

} // namespace platform::sdl
