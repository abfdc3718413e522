// Saving and loading through the shell: "Save" and travel write the chosen class's file through a
// temporary file, a continued level applies it, and a file that cannot be written or does not fit
// leaves the old save and the level alone with a line on stderr.
#include "platform/files.h"
#include "rules/save_file.h"
#include "shell_harness.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <iterator>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace shelltest {
namespace {

using SaveGame = Shell;
namespace fs = std::filesystem;

constexpr int kStart = 13;
constexpr std::int16_t kHeroRow = qmtest::kFixturePlayerRow;
constexpr std::int16_t kSlotRow = 4; // the fixture hero's first inventory slot

std::vector<std::uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> imageOf(GameWorld& world) {
    std::vector<std::uint8_t> image;
    std::string error;
    EXPECT_TRUE(buildSaveImage(world, image, &error)) << error;
    return image;
}

// On level 1 of a new game, the introduction closed, the hero with some progress: money, a potion
// in the first slot chosen for quick use, hurt, two levels unlocked, the marker moved.
void makeProgress(Shell& t) {
    t.key(kStart);
    GameWorld& w = t.world();
    w.levelsUnlocked = 2;
    std::int16_t* hero = w.entities[kHeroRow];
    hero[col::Money] = 321;
    hero[col::Xp] = 40;
    hero[col::Hp] = static_cast<std::int16_t>(30 | (55 << 8)); // 30, less 5
    copyRow(w, kSlotRow, qmtest::kFixturePotionRow);
    w.entities[kSlotRow][col::Owner] = kHeroRow;
    w.entities[kSlotRow][col::Count] = 4;
    hero[col::QuickItem] = kSlotRow;
    w.entities[qmtest::kFixtureMarkerRow][9] = 5;
    w.entities[qmtest::kFixtureMarkerRow][10] = 6;
}

void save(Shell& t) {
    t.world().saveRequested = 1;
    t.tick();
    EXPECT_EQ(t.world().saveRequested, 0);
}

TEST_F(SaveGame, SaveWritesTheClassesOwnFileInOnePieceAndSaysSaved) {
    GameApp& a = start();
    newGame(2);
    makeProgress(*this);
    save(*this);

    const std::string path = savePath(a);
    ASSERT_EQ(path, (documents / "quillmoor.dat2").string());
    const auto bytes = fileBytes(path);
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(bytes[1], 101);
    EXPECT_EQ(bytes, imageOf(world())) << "the image of the world as it is";
    EXPECT_EQ(text(world().message), u"Saved");
    EXPECT_EQ(world().messageDuration, 7);
    EXPECT_EQ(world().messageStyle, 1);

    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(documents))
        files.push_back(entry.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"quillmoor.dat2"})
        << "no other class's file, no temporary left";
}

TEST_F(SaveGame, ContinuingAppliesTheSaveToTheLevelAndNewDoesNot) {
    GameApp& a = start();
    newGame(1);
    makeProgress(*this);
    save(*this);
    const auto saved = fileBytes(savePath(a));

    world().quitRequested = 1; // "Quit Game": back to the main menu
    tick();
    chooseEntry(1); // "Continue"
    ASSERT_EQ(world().currentMenu, &a.levelList);
    EXPECT_EQ(entries(&a.levelList), (std::vector<std::u16string>{u"a", u"village", u"forest"}));
    chooseEntry(1); // "village"
    tick();
    ASSERT_EQ(a.levelLoaded, 1);
    GameWorld& w = world();
    const std::int16_t* hero = w.entities[kHeroRow];
    EXPECT_EQ(w.levelsUnlocked, 2);
    EXPECT_EQ(hero[col::Money], 321);
    EXPECT_EQ(hero[col::Xp], 40);
    EXPECT_EQ(statValue(w, kHeroRow, col::Hp), 30) << "full HP";
    EXPECT_EQ(hero[col::QuickItem], kSlotRow);
    EXPECT_EQ(w.entities[kSlotRow][col::Kind], 2) << "the potion";
    EXPECT_EQ(w.entities[kSlotRow][col::Count], 4);
    EXPECT_EQ(text(w.texts[w.entities[kSlotRow][col::Name]]), u"Potion") << "its name from the file";
    EXPECT_EQ(w.entities[qmtest::kFixtureMarkerRow][9], 5);
    EXPECT_EQ(w.entities[qmtest::kFixtureMarkerRow][10], 6);
    // One tile above the marker (600, 840): the centre of tile (2, 2).
    EXPECT_EQ(hero[col::X], 600);
    EXPECT_EQ(hero[col::Y], 600);
    EXPECT_EQ(w.mapCells[2][2 * 2 + 1], kHeroRow);
    EXPECT_EQ(fileBytes(savePath(a)), saved) << "loading leaves the file alone";

    key(kStart); // the introduction closes
    world().quitRequested = 1;
    tick();
    chooseEntry(2); // "New", with a save present
    chooseEntry(1); // "Delete Old?"
    tick();
    ASSERT_EQ(a.levelLoaded, 1);
    EXPECT_EQ(world().entities[kHeroRow][col::Money], 25) << "a new game starts as the level defines it";
    EXPECT_EQ(world().entities[kSlotRow][col::Kind], -1);
    EXPECT_EQ(fileBytes(savePath(a)), saved) << "until the next save";
}

TEST_F(SaveGame, TravelSavesFirstSoTheLevelListShowsTheLevelsJustUnlocked) {
    GameApp& a = start();
    chooseHero(3);
    writeSave(fixtureSave(3, 1));
    chooseEntry(2);
    chooseEntry(1); // "Delete Old?"
    tick();
    key(kStart);
    world().levelsUnlocked = 3;
    world().travelDestination = 2;
    world().travelRequest = 2;
    tick();
    EXPECT_EQ(world().currentMenu, &a.levelList);
    EXPECT_EQ(entries(&a.levelList), (std::vector<std::u16string>{u"a", u"village", u"forest", u"mountain"}));
    EXPECT_EQ(fs::path(savePath(a)).filename(), "quillmoor.dat3");
}

// A write that fails leaves the previous save whole, shows "Save failed" and says why on stderr.
struct WriteFailure {
    const char* what;
    const char* says;
    bool oldSaveStays; // false: the save's own name is taken by a folder
};
void PrintTo(const WriteFailure& c, std::ostream* os) {
    *os << c.what;
}
class FailedWrite : public Shell, public ::testing::WithParamInterface<WriteFailure> {};

TEST_P(FailedWrite, KeepsThePreviousSaveAndSaysSo) {
    const auto& c = GetParam();
    GameApp& a = start();
    newGame(0);
    makeProgress(*this);
    save(*this);
    const std::string path = savePath(a);
    const auto previous = fileBytes(path);
    platform::FolderLock otherCopy; // another copy of the game in the middle of its own save
    if (c.oldSaveStays) {
        ASSERT_TRUE(platform::lockFolderOf(otherCopy, path, 0, nullptr));
    } else {
        fs::remove(path);
        fs::create_directories(fs::path(path) / "in the way");
    }

    world().entities[kHeroRow][col::Money] = 999;
    world().message = nullptr;
    testing::internal::CaptureStderr();
    save(*this);
    const std::string err = testing::internal::GetCapturedStderr();
    platform::unlockFolder(otherCopy);
    EXPECT_EQ(text(world().message), u"Save failed") << "the player sees it";
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    EXPECT_NE(err.find("quillmoor.dat0"), std::string::npos) << err;
    if (c.oldSaveStays) {
        EXPECT_EQ(fileBytes(path), previous);
    }
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(documents))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"quillmoor.dat0"}) << "the temporary file is cleared away";
}
INSTANTIATE_TEST_SUITE_P(
    Cases, FailedWrite,
    ::testing::Values(WriteFailure{"another copy saving", "another copy of the game is saving", true},
                      WriteFailure{"no way to replace the save", "cannot replace", false}));

// The save is never written through a name someone planted: the old fixed temporary name as a
// link to another file, or a stale temporary of a copy killed while it saved, left alone and
// cleared away.
TEST_F(SaveGame, PlantedLinksAndStaleTemporariesAreNotWrittenThrough) {
    GameApp& a = start();
    newGame(0);
    makeProgress(*this);
    const std::string path = savePath(a);
    fs::create_directories(documents);
    const fs::path victim = fs::path(::testing::TempDir()) / "quillmoor-victim";
    std::ofstream(victim) << "someone else's file";
    fs::create_symlink(victim, path + ".tmp");
    std::ofstream(path + ".saving-1-0") << "half a save";
    fs::create_symlink(victim, path + ".saving-2-0");
    save(*this);
    std::ifstream in(victim);
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "someone else's file");
    EXPECT_EQ(fileBytes(path), imageOf(world()));
    EXPECT_TRUE(fs::is_symlink(path + ".tmp")) << "a name that is not the game's stays";
    EXPECT_FALSE(fs::exists(fs::symlink_status(path + ".saving-1-0")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(path + ".saving-2-0")));
    fs::remove(victim);
}

// A save that is itself a link (to nothing, or to a file that reads as a save) is neither loaded
// through nor replaced by a plain file: looking, loading and saving each name it in one line, and
// what the link points to is left as it was.
class LinkedSave : public Shell, public ::testing::WithParamInterface<bool> {};

TEST_P(LinkedSave, IsNeitherReadNorReplaced) {
    const bool dangling = GetParam();
    GameApp& a = start();
    newGame(0);
    makeProgress(*this);
    const std::string path = savePath(a);
    const fs::path victim = documents.string() + "-elsewhere";
    const auto elsewhere = qmtest::saveImage(101, 3);
    fs::create_directories(documents);
    if (!dangling)
        std::ofstream(victim, std::ios::binary)
            .write(reinterpret_cast<const char*>(elsewhere.data()),
                   static_cast<std::streamsize>(elsewhere.size()));
    fs::create_symlink(victim, path);
    const auto rows = a.level->entities.values;

    auto saysOneLine = [&](const std::string& err) {
        EXPECT_NE(err.find(path + ": is a link"), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "one line: " << err;
    };
    testing::internal::CaptureStderr();
    EXPECT_EQ(judgeSave(a).use, SaveUse::Unusable) << "\"New\" asks before anything replaces it";
    saysOneLine(testing::internal::GetCapturedStderr());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(loadGame(a));
    saysOneLine(testing::internal::GetCapturedStderr());
    EXPECT_EQ(a.level->entities.values, rows);
    testing::internal::CaptureStderr();
    save(*this);
    saysOneLine(testing::internal::GetCapturedStderr());
    EXPECT_EQ(text(world().message), u"Save failed");

    EXPECT_TRUE(fs::is_symlink(path)) << "the link stays the player's own";
    if (dangling)
        EXPECT_FALSE(fs::exists(fs::symlink_status(victim)));
    else
        EXPECT_EQ(fileBytes(victim.string()), elsewhere);
    fs::remove(victim);
}
INSTANTIATE_TEST_SUITE_P(Cases, LinkedSave, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "ToNothing" : "ToASaveElsewhere";
                         });

// Another copy of the game saving into the same folder holds the folder's lock: a save waits for
// it and then saves; it never writes beside the other copy.
TEST_F(SaveGame, ASaveWaitsForAnotherCopyThatIsSaving) {
    GameApp& a = start();
    newGame(0);
    makeProgress(*this);
    fs::create_directories(documents);
    const int folder = ::open(documents.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    ASSERT_EQ(::flock(folder, LOCK_EX), 0);
    std::thread otherCopy([folder] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ::flock(folder, LOCK_UN);
    });
    const auto before = std::chrono::steady_clock::now();
    save(*this);
    const auto waited = std::chrono::steady_clock::now() - before;
    otherCopy.join();
    ::close(folder);
    EXPECT_GE(waited, std::chrono::milliseconds(250)) << "the save waited for the other copy";
    EXPECT_EQ(text(world().message), u"Saved");
    EXPECT_EQ(fileBytes(savePath(a)), imageOf(world()));
}

// The temporary file of another copy (here under the name every copy once used) is left alone.
TEST_F(SaveGame, AnotherCopysTemporaryFileIsLeftAlone) {
    GameApp& a = start();
    newGame(0);
    makeProgress(*this);
    fs::create_directories(documents);
    const std::string theirs = savePath(a) + ".tmp";
    std::ofstream(theirs) << "another copy's save, half written";
    save(*this);
    std::ifstream in(theirs);
    const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "another copy's save, half written");
    EXPECT_EQ(fileBytes(savePath(a)), imageOf(world()));
}

// The path of a save that cannot have one says why instead of naming a wrong class.
TEST_F(SaveGame, ASaveFolderTooLongForThePathSaysSo) {
    start();
    newGame(0);
    backend.setDocumentsFolder(std::string(250, 'd'));
    testing::internal::CaptureStderr();
    save(*this);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("250 characters long, too long for a save path of at most 255"), std::string::npos)
        << err;
    EXPECT_EQ(err.find("hero class"), std::string::npos) << err;
    EXPECT_EQ(text(world().message), u"Save failed");
}

// A file that does not fit is named on stderr with what is wrong; nothing of the level changes
// and the file stays as it is.
struct MisfitCase {
    const char* what;
    std::vector<std::uint8_t> file;
    const char* says;
};
void PrintTo(const MisfitCase& c, std::ostream* os) {
    *os << c.what;
}
class MisfitSave : public Shell, public ::testing::WithParamInterface<MisfitCase> {};

TEST_P(MisfitSave, IsNamedAndChangesNothing) {
    const auto& c = GetParam();
    GameApp& a = start();
    newGame(0);
    writeSave(c.file);
    const auto rows = a.level->entities.values;
    const auto levels = world().levelsUnlocked;
    testing::internal::CaptureStderr();
    loadGame(a);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(savePath(a)), std::string::npos) << err;
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "one line: " << err;
    EXPECT_EQ(a.level->entities.values, rows);
    EXPECT_EQ(world().levelsUnlocked, levels);
    EXPECT_EQ(fileBytes(savePath(a)), c.file) << "the player's file is not touched";
}
INSTANTIATE_TEST_SUITE_P(
    Cases, MisfitSave,
    ::testing::Values(MisfitCase{"only the header", qmtest::saveImage(101, 2), "too short"},
                      MisfitCase{"rows of 30 columns", {0, 101, 0, 2, 0, 1, 0, 30}, "30 columns"},
                      MisfitCase{"a newer game's", qmtest::saveImage(102, 2), "newer"}));

// A save that changes between the level list and the start of the level (another copy of the game,
// a disk going bad, a folder in its place; no permission for a player's own file) stops the start:
// played on with the level's fresh hero, the level's first save would replace progress the player
// never chose to delete. The player is told why, and the file stays as it is unless he starts
// afresh.
TEST_F(SaveGame, AContinuedLevelWhoseSaveCannotBeAppliedDoesNotStart) {
    GameApp& a = start();
    chooseHero(0);
    const std::vector<std::uint8_t> good = fixtureSave(0, 3);
    auto changed = [&good](std::size_t at, std::uint8_t value) {
        auto bytes = good;
        bytes[at] = value;
        return bytes;
    };
    auto cut = good;
    cut.resize(cut.size() - 2);
    struct Case {
        const char* what;
        std::function<void(const std::string&)> plant;
        const char16_t* screen;
    } cases[] = {
        {"a folder in its place",
         [](const std::string& p) {
             fs::remove(p);
             fs::create_directories(fs::path(p) / "progress");
         },
         u"The save cannot be loaded: it cannot be read."},
        {"cut short", [&](const std::string&) { writeSave(cut); },
         u"The save cannot be loaded: it is damaged."},
        {"another column count", [&](const std::string&) { writeSave(changed(7, 30)); },
         u"The save cannot be loaded: it is damaged."},
        {"a newer game's", [&](const std::string&) { writeSave(changed(1, 102)); },
         u"The save cannot be loaded: a newer version of the game wrote it."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(savePath(a));
        writeSave(good);
        openMenu(world(), &world().mainMenu, nullptr);
        chooseEntry(1); // "Continue"
        ASSERT_EQ(world().currentMenu, &a.levelList);
        chooseEntry(1); // "village"
        c.plant(savePath(a));
        const auto planted =
            fs::is_regular_file(savePath(a)) ? fileBytes(savePath(a)) : std::vector<std::uint8_t>{};
        testing::internal::CaptureStderr();
        tick();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("the save is not loaded"), std::string::npos) << err;
        EXPECT_EQ(a.levelLoaded, 0);
        EXPECT_EQ(a.levelActive, 0);
        EXPECT_EQ(world().entities, nullptr) << "no level runs with a fresh hero";
        EXPECT_EQ(world().currentMenu, &world().newGameMenu);
        EXPECT_EQ(text(world().textBox).rfind(c.screen, 0), 0u) << "said on screen";
        key(kStart);
        chooseEntry(2); // "No": kept
        EXPECT_EQ(world().currentMenu, &world().mainMenu);
        if (planted.empty()) {
            EXPECT_TRUE(fs::exists(fs::path(savePath(a)) / "progress"));
        } else {
            EXPECT_EQ(fileBytes(savePath(a)), planted);
        }
    }

    // "Delete Old?" is the player's yes: a new game, whose first save replaces the file.
    chooseEntry(1); // "Continue": the box says why
    key(kStart);
    chooseEntry(1); // "Delete Old?"
    tick();
    ASSERT_EQ(a.levelLoaded, 1);
    EXPECT_EQ(a.newGame, 1);
    world().saveRequested = 1;
    tick();
    EXPECT_EQ(fileBytes(savePath(a)), imageOf(world()));
}

TEST_F(SaveGame, WithoutAFileAContinuedLevelStartsAsItsResourceSays) {
    GameApp& a = start();
    newGame(0);
    const auto rows = a.level->entities.values;
    testing::internal::CaptureStderr();
    loadGame(a);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(a.level->entities.values, rows);
}

} // namespace
} // namespace shelltest
