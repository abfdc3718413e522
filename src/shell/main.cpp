// quillmoor: the game. Plays in a window through SDL2, or runs a script headless.
#include "data/embedded_pack.h"
#include "model/resource_check.h"
#include "platform/files.h"
#include "platform/headless/headless_backend.h"
#include "platform/resource_export.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_settings.h"
#include "shell/command_line.h"
#include "shell/game_app.h"
#include "shell/headless_script.h"
#include "shell/port_notice.h"
#include "shell/recorder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#ifndef QUILLMOOR_VERSION
#define QUILLMOOR_VERSION "0.1.0"
#endif

namespace {

int fail(const std::string& message) {
    std::fprintf(stderr, "quillmoor: %s\n", message.c_str());
    return 2;
}

// Every file the game is given is read whole, and must be a regular file within its cap.
constexpr std::size_t kMaxPackBytes = 256u << 20;
constexpr std::size_t kMaxScriptBytes = 64u << 20;

bool readInput(const std::string& path, std::size_t cap, std::vector<std::uint8_t>& out, std::string& error) {
    return platform::readWholeFile(path, cap, out, &error) == platform::FileRead::Read;
}

int run(int argc, char** argv);

// The commented default settings file, where the game reads it; one already there is kept.
int writeSettings() {
    const std::string path = platform::sdl::settingsPath();
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::string text = platform::sdl::defaultSettingsText(), error;
    // Created or not at all: a file, or a link to one that is not there yet, is left as it is.
    switch (platform::createNewFile(path, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()},
                                    &error)) {
    case platform::FileWrite::Written:
        break;
    case platform::FileWrite::Taken:
        return fail(error + "; move it away first to have the defaults written");
    case platform::FileWrite::Failed:
        return fail(error);
    }
    std::printf("quillmoor: wrote %s\n", path.c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Whatever goes wrong ends with a message and an exit code, never with an escaping exception.
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        return fail(e.what());
    } catch (...) {
        return fail("an unknown error ended the game");
    }
}

namespace {

// The game's data: the embedded pack, or a modder's pack (read into file, which must outlive the
// pack) checked before anything uses it. Returns false with the reason in error.
bool openPack(const CommandLine& options, std::vector<std::uint8_t>& file, platform::ResourcePack& pack,
              std::string& error) {
    std::span<const std::uint8_t> bytes = embeddedPack();
    std::string name = "the embedded resource pack";
    if (!options.resources.empty()) {
        if (!readInput(options.resources, kMaxPackBytes, file, error)) return false;
        bytes = file;
        name = options.resources;
    }
    if (pack.open(bytes, &error) && checkResources(pack, &error)) return true;
    error = name + ": " + error;
    return false;
}

void printTimedemo(const std::string& script, long ticks, double seconds) {
    std::printf("%s: %ld ticks in %.3f s: %.0f ticks per second (%.1f times the game's pace)\n",
                script.c_str(), ticks, seconds, ticks / std::max(seconds, 1e-9),
                ticks * 0.066 / std::max(seconds, 1e-9));
}

// --headless: the script played on the headless backend; 3 when a replay leaves its recording.
int runHeadless(const CommandLine& options, const platform::ResourcePack& pack, const std::string& saveDir) {
    std::string error;
    std::vector<std::uint8_t> text;
    if (!readInput(options.script, kMaxScriptBytes, text, error)) return fail(error);
    std::vector<ScriptCommand> commands;
    if (!parseScript(std::string(text.begin(), text.end()), options.script, commands, &error))
        return fail(error);

    platform::HeadlessBackend backend;
    if (!prepareStart(commands, options.script, backend, saveDir, &error)) return fail(error);
    backend.setResourcePack(&pack);
    backend.setDocumentsFolder(saveDir);
    platform::setBackend(&backend);
    GameApp* running = nullptr;
    std::unique_ptr<ScriptRunner> runner;
    // The script starts once start-up has run, so its first command sees the splash.
    backend.setFeeder([&]() {
        if (!runner) {
            running = static_cast<GameApp*>(platform::windowUserData(backend.mainWindow()));
            if (!running) return false;
            runner = std::make_unique<ScriptRunner>(std::move(commands), options.script, backend, *running);
        }
        return runner->step();
    });
    const auto started = std::chrono::steady_clock::now();
    int code = gameMain(0, 1);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    platform::setBackend(nullptr);
    if (runner && runner->diverged()) {
        fail(runner->error());
        return 3;
    }
    if (runner && !runner->error().empty()) return fail(runner->error());
    if (options.timedemo) printTimedemo(options.script, runner ? runner->ticks() : 0, took.count());
    return code;
}

// The window's options: the port's settings, which the flags win over, and the recorder's tap.
platform::SdlOptions windowOptions(const CommandLine& options, const platform::sdl::PortSettings& settings,
                                   const std::string& saveDir, Recorder& recorder) {
    platform::SdlOptions sdl;
    sdl.tap = options.record.empty() ? nullptr : &recorder;
    sdl.scale = options.scale ? options.scale : settings.scale;
    sdl.fullscreen = options.fullscreen || (settings.fullscreen && !options.windowed);
    sdl.mute = options.mute;
    sdl.bindings = settings.bindings;
    sdl.screenshotFolder = platform::sdl::screenshotFolder(saveDir);
    // A recording keeps the game's state to what its replay repeats: the notice goes to stderr only.
    const bool recording = !options.record.empty();
    sdl.screenshotSaved = [recording](platform::WindowHandle window, const std::string& path) {
        if (recording) return;
        if (auto* app = static_cast<GameApp*>(platform::windowUserData(window)))
            showPortNotice(*app, screenshotNotice(path));
    };
    sdl.presentation = options.renderer == "surface" ? platform::Presentation::Surface
                       : options.renderer == "gpu"   ? platform::Presentation::Gpu
                                                     : platform::Presentation::Auto;
    return sdl;
}

// The game in its window, recorded with --record.
int runWindowed(const CommandLine& options, const platform::ResourcePack& pack, const std::string& saveDir) {
    std::string error;
    Recorder recorder;
    if (!options.record.empty() && !recorder.open(options.record, saveDir, &error)) return fail(error);

    // A bad settings file is named in one line and the game plays on the defaults.
    platform::sdl::PortSettings settings;
    if (!platform::sdl::loadSettings(platform::sdl::settingsPath(), settings, &error))
        std::fprintf(stderr, "quillmoor: %s; playing with the default settings\n", error.c_str());
    auto backend = platform::makeSdlBackend(windowOptions(options, settings, saveDir, recorder));
    if (!backend) return fail("the window system could not be started");
    backend->setResourcePack(&pack);
    backend->setDocumentsFolder(saveDir);
    platform::setBackend(backend.get());
    int code = gameMain(0, 1);
    platform::setBackend(nullptr);
    backend.reset();
    if (!recorder.close(&error)) return fail(error);
    return code;
}

int run(int argc, char** argv) {
    CommandLine options;
    std::string error;
    if (!parseCommandLine(argc, argv, options, &error)) return fail(error + " (try --help)");
    if (options.help) {
        std::fputs(commandLineHelp(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("quillmoor %s\n", QUILLMOOR_VERSION);
        return 0;
    }
    if (options.writeSettings) return writeSettings();

    std::vector<std::uint8_t> packFile;
    platform::ResourcePack pack;
    if (!openPack(options, packFile, pack, error)) return fail(error);
    if (!options.exportDir.empty())
        return platform::exportPack(pack, options.exportDir, &error) ? 0 : fail(error);

    const std::string saveDir = options.saveDir.empty() ? defaultSaveFolder() : options.saveDir;
    return options.headless ? runHeadless(options, pack, saveDir) : runWindowed(options, pack, saveDir);
}

} // namespace
