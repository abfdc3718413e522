// quillmoor-soak: the game fed random input headless, its world checked after every tick; see
// docs/reliability.md.
#include "crash.h"
#include "soak.h"

#include "data/embedded_pack.h"
#include "model/resource_check.h"
#include "platform/files.h"
#include "platform/resource_pack.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace {

constexpr const char* kUsage =
    "usage: quillmoor-soak [--ticks N] [--round-ticks N] [--seed N] [--resources PACK] [--save-dir DIR]\n"
    "       quillmoor-soak crash --game PATH [--runs N] [--copies N] [--kill-after FROM-TO] [--seed N]\n"
    "  --ticks N        timer ticks in all, shared out over every class and place (default 100000)\n"
    "  --round-ticks N  ticks a game plays one place before the next starts (default 4000)\n"
    "  --seed N         the random input, the same for the same seed (default 1)\n"
    "  crash            copies of the game at PATH saving over and over, killed at random moments, the\n"
    "                   save checked after every kill; --copies of them on one save folder (default 1),\n"
    "                   --runs rounds of that (default 10), each copy killed FROM to TO ms after it\n"
    "                   starts (default 150-600)\n"
    "Exits 1 when a check after a tick found a fault, or a kill left a broken save, and names the first "
    "few.\n";

// 256 shifted left by 20 is 268,435,456 bytes, that is 256 MiB, the limit passed when a pack is
// read from disk.
constexpr std::size_t kMaxPackBytes = 256u << 20;

// Returns 2 so that a caller can print and leave in one statement. The value differs from the 1
// that stands for faults found, so a script can tell a run that failed from one that found
// something.
int bad(const std::string& message) {
    std::fprintf(stderr, "quillmoor-soak: %s\n", message.c_str());
    return 2;
}

// The whole text has to be the number: from_chars stops at the first character it cannot use, so
// "12x" fails on the pointer test, while an empty or overflowing text fails on ec. An unsigned T
// refuses a minus sign. T is deduced from both out and least, so the two must have exactly the
// same type, hence the braces at some calls. A value below least has already been stored in out,
// so a caller must give up on false.
template <typename T> bool number(const std::string& text, T& out, T least) {
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size() && out >= least;
}

int crashMain(int argc, char** argv) {
    soak::CrashOptions options;
    // Starts at 2 because argv[1] is the word "crash". Every option here takes a value, so the
    // loop consumes two arguments a turn.
    for (int i = 2; i < argc; ++i) {
        const std::string flag = argv[i];
        if (i + 1 >= argc) return bad(flag + " needs a value (try --help)");
        const std::string value = argv[++i];
        if (flag == "--game") {
            options.game = value;
        } else if (flag == "--runs") {
            if (!number(value, options.runs, 1)) return bad("--runs takes a number above 0");
        } else if (flag == "--copies") {
            if (!number(value, options.copies, 1) || options.copies > 8)
                return bad("--copies takes a number from 1 to 8");
        } else if (flag == "--seed") {
            if (!number(value, options.seed, std::uint64_t{0})) return bad("--seed takes a whole number");
        } else if (flag == "--kill-after") {
            const auto dash = value.find('-');
            // Splits at the first dash, and the left number must be parsed first because it is the
            // lower limit for the right one. "150-600" gives 150 and 600, "200-200" passes, and
            // "600-150" is refused since 150 is below 600.
            if (dash == std::string::npos || !number(value.substr(0, dash), options.earliestKillMs, 1) ||
                !number(value.substr(dash + 1), options.latestKillMs, options.earliestKillMs))
                return bad("--kill-after takes a range of milliseconds, FROM-TO");
        } else {
            return bad("unknown option '" + flag + "' (try --help)");
        }
    }
    if (options.game.empty()) return bad("crash needs --game PATH");
    soak::CrashReport report;
    std::string error;
    if (!soak::runCrashSoak(options, report, &error)) return bad(error);
    std::fputs(soak::crashTable(options, report).c_str(), stdout);
    // Complaints on stderr count as failure too, even when every save that was checked loaded
    // whole.
    return report.broken == 0 && report.complaints == 0 ? 0 : 1;
}

int soakMain(int argc, char** argv) {
    // The crash mode is recognised only as the very first argument; anywhere else the word is
    // treated as an option or as a value.
    if (argc > 1 && std::string(argv[1]) == "crash") return crashMain(argc, argv);
    soak::Options options;
    std::string resources;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        // Tested before the check for a value, since help stands alone.
        if (flag == "--help" || flag == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (i + 1 >= argc) return bad(flag + " needs a value (try --help)");
        const std::string value = argv[++i];
        if (flag == "--ticks") {
            if (!number(value, options.ticks, std::int64_t{1})) return bad("--ticks takes a number above 0");
        } else if (flag == "--round-ticks") {
            if (!number(value, options.ticksPerRound, std::int64_t{1}))
                return bad("--round-ticks takes a number above 0");
        } else if (flag == "--seed") {
            if (!number(value, options.seed, std::uint64_t{0})) return bad("--seed takes a whole number");
        } else if (flag == "--resources") {
            resources = value;
        } else if (flag == "--save-dir") {
            options.saveDir = value;
        } else {
            return bad("unknown option '" + flag + "' (try --help)");
        }
    }

    // Declared outside the branch that fills it because packBytes only points at the bytes: they
    // have to stay alive until the soak is over.
    std::vector<std::uint8_t> packFile;
    std::span<const std::uint8_t> packBytes = embeddedPack();
    std::string error;
    if (!resources.empty()) {
        if (platform::readWholeFile(resources, kMaxPackBytes, packFile, &error) != platform::FileRead::Read)
            return bad(error);
        packBytes = packFile;
    }
    platform::ResourcePack pack;
    // The resources are checked only once the pack has opened, and both steps report through the
    // same error string, which is printed after the name of the pack in use.
    if (!pack.open(packBytes, &error) || !checkResources(pack, &error))
        return bad((resources.empty() ? std::string("the embedded resource pack") : resources) + ": " +
                   error);

    // A steady clock, so a change of the system time cannot distort the rate. Reading and checking
    // the pack is not timed.
    const auto start = std::chrono::steady_clock::now();
    soak::Report report;
    if (!soak::runSoak(pack, options, report, &error)) return bad(error);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fputs(soak::reportTable(report).c_str(), stdout);
    // The rate is ticks over elapsed seconds: 100000 ticks in 20 s print as 5000. A zero duration
    // prints 0 instead of dividing by it.
    std::printf("seed %llu, %.1f s, %.0f ticks a second\n", static_cast<unsigned long long>(options.seed),
                seconds, seconds > 0 ? static_cast<double>(report.ticks) / seconds : 0.0);
    return report.faults == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    // Whatever goes wrong ends with a message and an exit code, never with an escaping exception.
    try {
        return soakMain(argc, argv);
    } catch (const std::exception& e) {
        return bad(e.what());
    } catch (...) {
        return bad("an unknown error ended the soak");
    }
}
