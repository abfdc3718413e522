#pragma once
// The real application on the headless backend, driven through its window messages, with the
// game's embedded pack or the test pack of fixture levels.

#include "data/embedded_pack.h"
#include "gfx/back_buffer.h"
#include "model/entity.h"
#include "model/game_world.h"
#include "model/level_data.h"
#include "platform/headless/headless_backend.h"
#include "rules/save_file.h"
#include "shell/game_app.h"
#include "shell/save_game.h"
#include "support/test_pack.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace shelltest {

// Notes the loading state at every presented frame.
class RecordingBackend : public platform::HeadlessBackend {
  public:
    struct Frame {
        std::int16_t loadProgress;
        std::uint8_t levelLoaded;
    };
    GameApp* app = nullptr;
    std::vector<Frame> frames;
    void endDraw() override {
        if (app) frames.push_back({app->loadProgress, app->levelLoaded});
        HeadlessBackend::endDraw();
    }
    // Reading a picture (or any BIN resource) takes this long on the clock, as it does on a real
    // one; 0 leaves the clock standing, as headless runs have it.
    std::uint32_t msPerLookup = 0;
    std::span<const std::uint8_t> findResource(int number, platform::ResourceType type) const override {
        if (type == platform::ResourceType::Bin) lookupTime_ += msPerLookup;
        return HeadlessBackend::findResource(number, type);
    }
    std::uint32_t tickCount() override { return HeadlessBackend::tickCount() + lookupTime_; }

  private:
    mutable std::uint32_t lookupTime_ = 0;
};

// The test pack with the default fixture levels, built once.
inline const std::vector<std::uint8_t>& defaultTestPack() {
    static const std::vector<std::uint8_t> bytes = [] {
        std::vector<std::uint8_t> out;
        std::string error;
        EXPECT_TRUE(qmtest::buildTestPack(embeddedPack(), out, {}, &error)) << error;
        return out;
    }();
    return bytes;
}

// A file's bytes, none when it cannot be read.
inline std::vector<std::uint8_t> bytesOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Ends the game as its window closing would, and leaves no backend or back buffer behind for the
// next test.
inline void closeGame(std::unique_ptr<GameApp>& app) {
    if (app) shutdown(*app);
    app.reset();
    BackBuffer::destroyInstance();
    platform::setBackend(nullptr);
}

class Shell : public ::testing::Test {
  public:
    void SetUp() override {
        documents = std::filesystem::path(::testing::TempDir()) /
                    ("quillmoor-shell-" +
                     std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(documents);
        backend.setDocumentsFolder(documents.string());
        platform::setBackend(&backend);
    }
    void TearDown() override {
        closeGame(app);
        std::filesystem::remove_all(documents);
    }

    // Starts the game on the given pack bytes (the default test pack when none).
    GameApp& start(const std::vector<std::uint8_t>* packBytes = nullptr) {
        const auto& bytes = packBytes ? *packBytes : defaultTestPack();
        std::string error;
        EXPECT_TRUE(pack.open(bytes, &error)) << error;
        backend.setResourcePack(&pack);
        app = std::make_unique<GameApp>(0, 1);
        EXPECT_TRUE(initialize(*app));
        backend.app = app.get();
        return *app;
    }
    GameApp& startWith(const qmtest::TestPackOptions& options) {
        std::string error;
        EXPECT_TRUE(qmtest::buildTestPack(embeddedPack(), customPack, options, &error)) << error;
        return start(&customPack);
    }

    GameWorld& world() { return *app->world; }
    void send(std::uint32_t message, std::uintptr_t wparam = 0, std::intptr_t lparam = 0) {
        platform::sendMessage(app->window, message, wparam, lparam);
    }
    void keyDown(int code) { send(platform::WM_KEYDOWN, static_cast<std::uintptr_t>(code)); }
    void key(int code) {
        keyDown(code);
        send(platform::WM_KEYUP, static_cast<std::uintptr_t>(code));
    }
    static std::intptr_t point(int x, int y) {
        return static_cast<std::intptr_t>((static_cast<std::uint32_t>(x) & 0xFFFF) |
                                          ((static_cast<std::uint32_t>(y) & 0xFFFF) << 16));
    }
    void stylusDown(int x, int y) { send(platform::WM_LBUTTONDOWN, platform::MK_LBUTTON, point(x, y)); }
    void stylusMove(int x, int y) { send(platform::WM_MOUSEMOVE, platform::MK_LBUTTON, point(x, y)); }
    void stylusUp(int x, int y) { send(platform::WM_LBUTTONUP, 0, point(x, y)); }
    void tap(int x, int y) {
        stylusDown(x, y);
        stylusUp(x, y);
    }
    void tick(int n = 1) {
        for (int i = 0; i < n; ++i) {
            backend.advance(66);
            send(platform::WM_TIMER, 1);
        }
    }
    // Delivers what the game posted to itself (the window's close request, for one).
    void pump() { backend.pumpQueued(); }

    // On the title: highlight the class with the left and right keys, then start with it.
    void chooseHero(int heroClass) {
        static const int presses[4][2] = {{39, 3}, {39, 1}, {37, 1}, {39, 2}}; // key, times from none
        for (int i = 0; i < presses[heroClass][1]; ++i)
            key(presses[heroClass][0]);
        ASSERT_EQ(app->heroClass, heroClass);
        key(13);
        ASSERT_EQ(app->onTitle, 0);
        tick();
    }
    // The main menu's cursor on an entry, then the action key.
    void chooseEntry(int entry) {
        app->cursor.cursorRow = entry;
        key(13);
    }
    // From the title to the first level of a new game, the introduction showing.
    void newGame(int heroClass) {
        chooseHero(heroClass);
        chooseEntry(2); // "New"
        tick();
        ASSERT_EQ(app->levelLoaded, 1);
    }
    void writeSave(const std::vector<std::uint8_t>& bytes) {
        std::string path = savePath(*app);
        ASSERT_FALSE(path.empty());
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // The save a hero of the class would write on a new game's level (1 to 5) of the started
    // game's pack, with the given levels unlocked: a whole save that "Continue" takes.
    std::vector<std::uint8_t> fixtureSave(int heroClass, std::int16_t levelsUnlocked, int levelNumber = 1) {
        std::vector<std::uint8_t> image;
        LevelData level;
        std::vector<std::uint16_t> pictureIds;
        std::string error;
        const auto bytes =
            pack.find(platform::ResourceType::Bin, qmtest::levelResource(heroClass, levelNumber));
        EXPECT_TRUE(decodeLevel(bytes, heroClass == 0, level, pictureIds, &error)) << error;
        if (heroClass > 0) {
            const auto map = pack.find(platform::ResourceType::Bin, qmtest::levelResource(0, levelNumber));
            EXPECT_TRUE(decodeLevelMap(map, level, &error)) << error;
        }
        GameWorld w;
        initWorld(w, std::nullopt);
        configureLikeTheGame(*app, w);
        EXPECT_TRUE(bindLevel(w, level, &error)) << error;
        w.levelsUnlocked = levelsUnlocked;
        EXPECT_TRUE(buildSaveImage(w, image, &error)) << error;
        releaseWorld(w);
        return image;
    }
    std::u16string text(const char16_t* t) { return t ? std::u16string(t) : std::u16string(u"<none>"); }
    std::vector<std::u16string> entries(const Menu* menu) {
        std::vector<std::u16string> out;
        if (menu)
            for (auto* e : menu->entries) {
                if (!e || !e[0]) break;
                out.emplace_back(e);
            }
        return out;
    }
    std::u16string intro(int heroClass, int level) {
        std::string s = qmtest::fixtureIntro(heroClass, level);
        return {s.begin(), s.end()};
    }

    std::filesystem::path documents;
    std::vector<std::uint8_t> customPack;
    platform::ResourcePack pack;
    RecordingBackend backend;
    std::unique_ptr<GameApp> app;
};

} // namespace shelltest
