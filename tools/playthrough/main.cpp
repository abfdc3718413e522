// quillmoor-playthrough: plays one hero's whole campaign headless, through the game's own input,
// and says whether it can be finished; see docs/campaign.md.
#include "driver.h"
#include "recorder.h"
#include "report.h"

#include "data/embedded_pack.h"
#include "model/resource_check.h"
#include "platform/files.h"
#include "platform/headless/headless_backend.h"
#include "platform/platform.h"
#include "platform/resource_pack.h"
#include "shell/game_app.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// This text is kept by hand apart from parseFlags, so an option added there has to be added here
// too.
constexpr const char* kUsage =
    "usage: quillmoor-playthrough --class warrior|rogue|huntress|enchantress [--resources PACK]\n"
    "       [--until-level N] [--clock MS] [--record FILE] [--report FILE.json] [--screenshots DIR]\n"
    "       [--save-dir DIR] [--main-first]\n";

// The largest resource pack read.
constexpr std::size_t kMaxPackBytes = 256u << 20;

// The defaults double as "not given": class -1 is refused at the end of parsing, untilLevel 0
// means the whole campaign, and an empty string leaves its option off.
struct Flags {
    int heroClass = -1;
    int untilLevel = 0;
    std::string resources, record, report, screenshots, saveDir;
    std::uint32_t clock = 1000; // what start-up sees on the clock: it seeds the random numbers
    bool mainFirst = false;
};

// Exit code 2 means the run could not be set up or ended in an exception; play returns 1 when the
// run itself or its JSON report failed, and 0 on success.
int badFlags(const std::string& message) {
    std::fprintf(stderr, "quillmoor-playthrough: %s (try --help)\n", message.c_str());
    return 2;
}

// Returns false with error filled on the first bad argument. A true result with help set comes
// back at once, before the class is checked, so the caller must look at help before it uses f.
// When an option is repeated, the last value wins.
bool parseFlags(int argc, char** argv, Flags& f, std::string& error, bool& help) {
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--help" || flag == "-h") {
            help = true;
            return true;
        }
        // Options without a value must be handled above the check for a following argument, or
        // they would be refused as the last word of the command line.
        if (flag == "--main-first") {
            f.mainFirst = true;
            continue;
        }
        if (i + 1 >= argc) {
            error = flag.rfind("--", 0) == 0 ? flag + " needs a value" : "unknown argument '" + flag + "'";
            return false;
        }
        const std::string value = argv[++i];
        if (flag == "--class") {
            f.heroClass = pt::classNumber(value);
            if (f.heroClass < 0) {
                error = "unknown class '" + value + "' (warrior, rogue, huntress or enchantress)";
                return false;
            }
        } else if (flag == "--until-level") {
            // from_chars stops quietly at the first character that is not a digit, so p has to
            // reach the end as well: "3x" yields 3 but leaves p on the x and is refused.
            auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), f.untilLevel);
            if (ec != std::errc() || p != value.data() + value.size() || f.untilLevel < 2 ||
                f.untilLevel > 6) {
                error = "--until-level takes a number of levels unlocked from 2 to 6";
                return false;
            }
        } else if (flag == "--clock") {
            // The field is unsigned 32-bit, so from_chars itself rejects "-1" as no number and
            // 4294967296 as out of range.
            auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), f.clock);
            if (ec != std::errc() || p != value.data() + value.size()) {
                error = "--clock takes milliseconds from 0 to 4294967295";
                return false;
            }
        } else if (flag == "--resources") {
            f.resources = value;
        } else if (flag == "--record") {
            f.record = value;
        } else if (flag == "--report") {
            f.report = value;
        } else if (flag == "--screenshots") {
            f.screenshots = value;
        } else if (flag == "--save-dir") {
            f.saveDir = value;
        } else {
            error = "unknown option '" + flag + "'";
            return false;
        }
    }
    if (f.heroClass < 0) {
        error = "--class is required";
        return false;
    }
    return true;
}

} // namespace

int play(int argc, char** argv);

int main(int argc, char** argv) {
    // Whatever goes wrong ends with a message and an exit code, never with an escaping exception.
    try {
        return play(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quillmoor-playthrough: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "quillmoor-playthrough: an unknown error ended the run\n");
    }
    return 2;
}

int play(int argc, char** argv) {
    Flags flags;
    std::string error;
    bool help = false;
    if (!parseFlags(argc, argv, flags, error, help)) return badFlags(error);
    if (help) {
        std::fputs(kUsage, stdout);
        return 0;
    }

    std::vector<std::uint8_t> packFile;
    // packBytes is only a view, of either the embedded pack or packFile, so packFile must stay
    // alive and unchanged while the view is in use.
    std::span<const std::uint8_t> packBytes = embeddedPack();
    std::string packName = "the embedded resource pack";
    if (!flags.resources.empty()) {
        if (platform::readWholeFile(flags.resources, kMaxPackBytes, packFile, &error) !=
            platform::FileRead::Read)
            return badFlags(error);
        packBytes = packFile;
        packName = flags.resources;
    }
    platform::ResourcePack pack;
    // The content check runs only on a pack that opened, and whichever step fails leaves its
    // reason in error.
    if (!pack.open(packBytes, &error) || !checkResources(pack, &error))
        return badFlags(packName + ": " + error);

    // Saves go to a folder of their own, empty, so the run starts as a new player's would.
    namespace fs = std::filesystem;
    fs::path saveDir = flags.saveDir;
    bool ownSaveDir = false;
    if (saveDir.empty()) {
        std::string pattern = (fs::temp_directory_path() / "quillmoor-playthrough-XXXXXX").string();
        // mkdtemp writes the folder's real name over the six X's, which is why pattern is a
        // writable string and is read again afterwards.
        if (!mkdtemp(pattern.data())) return badFlags("no temporary folder for the save files");
        saveDir = pattern;
        // Only a folder made here is deleted after the run; one named with --save-dir is left with
        // its saves.
        ownSaveDir = true;
    } else {
        std::error_code ec;
        fs::create_directories(saveDir, ec);
    }
    if (!flags.screenshots.empty()) {
        std::error_code ec;
        fs::create_directories(flags.screenshots, ec);
    }

    pt::Recorder recorder;
    const std::string className = pt::className(flags.heroClass);
    if (!flags.record.empty() &&
        !pt::openRecorder(recorder, flags.record,
                          "# The " + className +
                              "'s campaign as quillmoor-playthrough played it. Replay:\n"
                              "#   quillmoor --headless --script " +
                              flags.record + " --save-dir EMPTY_FOLDER\n",
                          &error)) {
        std::fprintf(stderr, "quillmoor-playthrough: %s\n", error.c_str());
        return 2;
    }
    if (!flags.record.empty()) { // the replay must start from the same clock, for the same rolls
        ScriptCommand clock;
        clock.op = ScriptCommand::Op::Clock;
        // The command's field is signed, so a clock above 2147483647 is stored as a negative
        // number with the same bits: 4294967295 becomes -1.
        clock.a = static_cast<std::int32_t>(flags.clock);
        pt::record(recorder, clock);
    }

    pt::DriverOptions options;
    options.heroClass = flags.heroClass;
    options.untilLevel = flags.untilLevel;
    options.mainFirst = flags.mainFirst;
    options.screenshots = flags.screenshots;
    // Only the variable's presence counts; even an empty value turns tracing on.
    options.trace = std::getenv("QUILLMOOR_PLAYTHROUGH_TRACE") != nullptr; // for content makers

    // The backend gets raw pointers and a feeder that refers to driver, so pack, backend and
    // driver must all outlive gameMain.
    platform::HeadlessBackend backend;
    backend.setResourcePack(&pack);
    backend.setDocumentsFolder(saveDir.string());
    backend.setClock(flags.clock);
    platform::setBackend(&backend);
    auto driver = std::make_unique<pt::Driver>();
    pt::startDriver(*driver, options, backend, pack, flags.record.empty() ? nullptr : &recorder);
    backend.setFeeder([&]() { return pt::feed(*driver); });
    // The whole campaign happens inside this call: the game asks the feeder for input until feed
    // returns false, then closes.
    const int code = gameMain(0, 1);
    // The global pointer is cleared before backend, a local, goes out of scope.
    platform::setBackend(nullptr);
    if (ownSaveDir) {
        std::error_code ec;
        fs::remove_all(saveDir, ec);
    }
    // An incomplete recording is only warned about; it does not change the exit code.
    if (!pt::closeRecorder(recorder))
        std::fprintf(stderr, "quillmoor-playthrough: %s: not written whole\n", flags.record.c_str());
    // A game that failed prints no table and writes no JSON.
    if (code != 0) {
        std::fprintf(stderr, "quillmoor-playthrough: the game ended with code %d\n", code);
        return 1;
    }

    // A dead end still gets its table and JSON file; the outcome decides the exit code only after
    // both.
    const pt::RunReport& report = driver->report;
    std::fputs(pt::reportTable(report).c_str(), stdout);
    if (driver->outcome == pt::Outcome::Finished)
        std::printf("%s: %s\n", className.c_str(), report.ending.c_str());
    if (!flags.report.empty()) {
        const std::string json = pt::reportJson(report);
        // The braces make a byte view over the string's own characters, with no copy.
        if (!platform::writeFileNoFollow(
                flags.report, {reinterpret_cast<const std::uint8_t*>(json.data()), json.size()}, &error)) {
            std::fprintf(stderr, "quillmoor-playthrough: %s\n", error.c_str());
            return 1;
        }
    }
    if (driver->outcome != pt::Outcome::Finished) {
        std::fprintf(stderr, "quillmoor-playthrough: %s\n", report.ending.c_str());
        return 1;
    }
    return 0;
}
