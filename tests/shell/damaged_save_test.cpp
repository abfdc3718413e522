// Saves of the real game damaged as a disk, a cut download or an editor damages them, continued as a
// player would: each is either continued whole, the hero the save's own, or refused on screen with
// the file left byte for byte. None starts a place with the place's fresh hero, whose first save
// would write over the player's progress.
#include "model/entity.h"
#include "shell_harness.h"

#include <algorithm>
#include <random>

namespace shelltest {
namespace {

namespace fs = std::filesystem;
using DamagedSave = Shell;

constexpr int kStart = 13;

std::int16_t valueAt(const std::vector<std::uint8_t>& image, std::size_t index) {
    return static_cast<std::int16_t>(image[2 * index] << 8 | image[2 * index + 1]);
}

// The saves the save fuzzer starts from, each as found and, for those the game takes, cut short,
// grown, and with single values changed.
std::vector<std::pair<std::string, std::vector<std::uint8_t>>> damagedSaves() {
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> out;
    std::mt19937 random(2027);
    for (const auto& entry : fs::directory_iterator(fs::path(QM_SOURCE_DIR) / "fuzz" / "corpus" / "save")) {
        const std::string name = entry.path().filename().string();
        const auto bytes = bytesOf(entry.path());
        out.emplace_back(name, bytes);
        if (name.find("village-done") == std::string::npos || bytes.size() < 16) continue;
        auto shorter = bytes;
        shorter.resize(bytes.size() - 2);
        out.emplace_back(name + " cut by two bytes", shorter);
        auto longer = bytes;
        longer.insert(longer.end(), {0, 7});
        out.emplace_back(name + " grown by two bytes", longer);
        for (int i = 0; i < 12; ++i) {
            auto changed = bytes;
            const std::size_t at = 4 + random() % (bytes.size() / 2 - 4); // a value after the header
            const auto value = static_cast<std::uint16_t>(random());
            changed[2 * at] = static_cast<std::uint8_t>(value >> 8);
            changed[2 * at + 1] = static_cast<std::uint8_t>(value);
            out.emplace_back(name + " value " + std::to_string(at) + " = " + std::to_string(value), changed);
        }
    }
    return out;
}

TEST_F(DamagedSave, IsContinuedWholeOrRefusedOnScreenAndNeverPlayedOver) {
    const std::vector<std::uint8_t> gamePack(embeddedPack().begin(), embeddedPack().end());
    GameApp& a = start(&gamePack);
    chooseHero(0);
    int continued = 0, refused = 0;
    for (const auto& [what, image] : damagedSaves()) {
        SCOPED_TRACE(what);
        writeSave(image);
        const std::string path = savePath(a);
        openMenu(world(), &world().mainMenu, nullptr);
        auto refusedOnScreen = [&] {
            EXPECT_EQ(world().currentMenu, &world().newGameMenu);
            EXPECT_EQ(text(world().textBox).rfind(u"The save cannot be loaded: ", 0), 0u);
            key(kStart);
            chooseEntry(2); // "No"
            EXPECT_EQ(a.levelActive, 0);
            EXPECT_EQ(bytesOf(path), image) << "the file is the player's, as it was";
            ++refused;
        };
        testing::internal::CaptureStderr();
        chooseEntry(1); // "Continue"
        if (world().currentMenu != &a.levelList) {
            testing::internal::GetCapturedStderr();
            refusedOnScreen();
            continue;
        }
        // Every place the list offers: each takes the save whole or refuses it.
        const std::int32_t places = static_cast<std::int32_t>(entries(&a.levelList).size()) - 1;
        for (std::int32_t place = 1; place <= std::min(places, 2); ++place) {
            openMenu(world(), &world().mainMenu, nullptr);
            chooseEntry(1);
            ASSERT_EQ(world().currentMenu, &a.levelList);
            chooseEntry(place);
            tick();
            if (a.levelLoaded == 0) {
                refusedOnScreen();
                continue;
            }
            const std::int16_t* hero = world().entities[world().playerRow];
            EXPECT_EQ(hero[col::Money], valueAt(image, 4 + col::Money)) << "the save's hero, not the place's";
            EXPECT_EQ(hero[col::Xp], valueAt(image, 4 + col::Xp));
            EXPECT_EQ(world().levelsUnlocked, valueAt(image, 1));
            key(kStart);               // the introduction closes
            world().quitRequested = 1; // "Quit Game", unsaved
            tick();
            EXPECT_EQ(bytesOf(path), image);
            ++continued;
        }
        testing::internal::GetCapturedStderr();
    }
    EXPECT_GT(continued, 0) << "the good saves continue";
    EXPECT_GT(refused, 0);
}

} // namespace
} // namespace shelltest
