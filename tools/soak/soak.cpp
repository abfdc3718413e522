/*
 * Plays the real game headless in rounds and checks its world after the ticks it sends. Each round
 * gets a new backend and a Monkey, and the backend pulls input from the Monkey's feed while
 * gameMain runs. The Monkey plans a few commands at a time from the state the game is in: through
 * title and menus to its target place, then random play there, then in some rounds a save. The
 * rounds share one save folder, which is how a later level becomes reachable, so the first levels
 * have to be played before the others. Counts, visited cells and faults gather in one Report that
 * outlives the rounds.
 */
#include "soak.h"

#include "model/entity.h"
#include "platform/headless/headless_backend.h"
#include "platform/platform.h"
#include "shell/game_app.h"
#include "shell/headless_script.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string_view>

namespace soak {

namespace {

namespace fs = std::filesystem;
using Op = ScriptCommand::Op;

// Maps are numbered from here in blocks of kLevelsPerClass, one block a class: class 2, level 3 is
// 6000 + 2 * 5 + 3 - 1 = 6012.
constexpr int kFirstLevel = 6000;
constexpr int kLevelsPerClass = 5;
// Entity positions are in these units, so X 500 lies in column 500 / 240 = 2.
constexpr int kUnitsPerTile = 240;

bool isCreature(const GameWorld& w, std::int32_t row) {
    return isCreatureCategory(rowCategory(w, row));
}

} // namespace

std::string worldFault(const GameWorld& w) {
    // A world without entities or a map has nothing to check and counts as sound.
    if (!w.entities || !w.mapCells) return {};
    auto rowName = [](std::int32_t r) { return "row " + std::to_string(r); };
    // How many cells name each row as their occupant. A negative entity count is taken as 0, as
    // the cast would otherwise ask for a huge vector.
    std::vector<int> cellsOf(static_cast<std::size_t>(std::max<std::int32_t>(w.entityCount, 0)), 0);
    for (std::int32_t ty = 0; ty < w.mapHeight; ++ty)
        for (std::int32_t tx = 0; tx < w.mapWidth; ++tx) {
            // A cell takes two values in its map row, and the second is the row of its occupant,
            // or -1 for none: column 3 has it at index 7.
            const std::int16_t o = w.mapCells[ty][2 * tx + 1];
            if (o == -1) continue;
            const std::string cell = " registered in cell " + std::to_string(tx) + "," + std::to_string(ty);
            // Has to come before the row is used as an index into cellsOf and the entity table
            // below.
            if (!isEntityRow(w, o)) return rowName(o) + cell + " is outside the entity table";
            if (++cellsOf[static_cast<std::size_t>(o)] > 1) return rowName(o) + " is registered in two cells";
            const std::int16_t* r = w.entities[o];
            // Negative positions are tested on their own because division rounds towards zero:
            // -100 / 240 is 0 and would pass as column 0.
            if (r[col::X] < 0 || r[col::Y] < 0 || r[col::X] / kUnitsPerTile != tx ||
                r[col::Y] / kUnitsPerTile != ty)
                return rowName(o) + " at " + std::to_string(r[col::X]) + "," + std::to_string(r[col::Y]) +
                       cell;
        }

    std::int32_t live = 0;
    // Counts the rows in use afresh and compares them with the running count the game keeps, so a
    // row freed or taken without updating that count shows up here.
    for (std::int32_t r = w.projectileFirstRow; r < w.projectileFirstRow + w.projectileRowCount; ++r)
        if (isEntityRow(w, r) && w.entities[r][col::Kind] != -1) ++live;
    if (live != w.projectileActive)
        return "the projectile pool holds " + std::to_string(live) + " live rows, the count says " +
               std::to_string(w.projectileActive);

    // A base above what a modifier can take back to 0 would make a creature that cannot die, or
    // mana that never runs out.
    for (std::int32_t r = 0; r < w.entityCount; ++r) {
        // A Kind of -1 marks a row that is not in use; what its other columns hold does not
        // matter.
        if (w.entities[r][col::Kind] == -1 || !isCreature(w, r)) continue;
        for (std::int16_t c : {col::Hp, col::Mp}) {
            const std::int16_t base = statBase(w, static_cast<std::int16_t>(r), c);
            if (base > kMaxRaisedBase)
                return rowName(r) + (c == col::Hp ? " has HP" : " has MP") + " of base " +
                       std::to_string(base) + ", more than a modifier can take back to 0";
        }
    }
    if (isEntityRow(w, w.playerRow)) {
        const std::int16_t money = w.entities[w.playerRow][col::Money];
        if (money < 0 || money > kMoneyCap) return "the hero carries " + std::to_string(money) + " coins";
    }
    return {};
}

std::vector<Place> placesOf(const platform::ResourcePack& pack) {
    std::vector<Place> places;
    // Levels are the outer loop, so level 1 of the classes comes before any level 2. runSoak walks
    // the list in this order, which lets the early rounds leave the saves that later levels
    // continue from.
    for (int level = 1; level <= kLevelsPerClass; ++level)
        for (int c = 0; c < 4; ++c) {
            const auto has = [&](int n) {
                return !pack.find(platform::ResourceType::Bin, static_cast<std::uint32_t>(n)).empty();
            };
            // Asks for the class's own map and for the first class's map of the same level: class
            // 2, level 3 needs both 6012 and 6002. For class 0 the two are the same resource.
            if (has(kFirstLevel + c * kLevelsPerClass + level - 1) && has(kFirstLevel + level - 1)) {
                Place p;
                p.heroClass = c;
                p.level = level;
                places.push_back(p);
            }
        }
    return places;
}

namespace {

// The keys a player can press: the arrows, start and the two quick keys, C, Escape, the letter
// keys of the menus, the digits and the keypad.
int randomKey(std::mt19937_64& rng) {
    static const int keys[] = {38, 40, 37, 39, 13, 'Z', 'X', 'C', 27, 77, 73,  81,  84,  48,  49,  50, 51,
                               52, 53, 54, 55, 56, 57,  96,  97,  98, 99, 100, 101, 102, 103, 104, 105};
    return keys[rng() % std::size(keys)];
}

// The player of one round. Plans fill the queue, feed hands out one command a call, and a new plan
// is made only when the queue is empty, so each plan sees the state its predecessor led to.
struct Monkey {
    std::mt19937_64 rng;
    platform::HeadlessBackend* backend = nullptr;
    GameApp* app = nullptr;
    Report* report = nullptr;
    const Options* options = nullptr;
    Place target;
    // Falls by one for each tick sent and may go below 0, as a plan already begun and the closing
    // save are still played out.
    std::int64_t ticksLeft = 0;
    std::deque<ScriptCommand> queue;
    // Set when a tick goes out and acted on at the next call of feed, because the tick is sent
    // only at the very end of a call.
    bool checkNext = false;
    bool saveAtEnd = false; // leaves a save behind for the later places of the class
    bool ending = false;
    // Counts over the whole round and is never reset, so going back to the menus in the middle of
    // play uses it up as well.
    int shellPlans = 0;
    std::int16_t lastDeath = 0;
    const char16_t* lastMessage = nullptr;
    std::int16_t lastMessageStart = 0;

    void push(Op op, std::int32_t a = 0, std::int32_t b = 0) {
        ScriptCommand c;
        c.op = op;
        c.a = a;
        c.b = b;
        queue.push_back(c);
    }
    void press(int key) { push(Op::Key, key); }
    void tick(int n = 1) {
        for (int i = 0; i < n; ++i)
            push(Op::Tick);
    }
    // A number from 0 to n - 1. n must be above 0, since the remainder by 0 is undefined.
    std::int32_t below(std::int32_t n) {
        return static_cast<std::int32_t>(rng() % static_cast<std::uint64_t>(n));
    }

    // The first entry of the current menu, then n entries down, then start.
    void choose(int entry) {
        // Entries count from 1, and the six presses up are there because the highlight may start
        // further down. choose(3) sends six ups, two downs and start.
        for (int i = 0; i < 6; ++i)
            press(38);
        for (int i = 1; i < entry; ++i)
            press(40);
        press(13);
        tick();
    }

    void planTitle() {
        // Key and number of presses for each class, 39 being right and 37 left: class 0 takes
        // three rights, class 2 a single left.
        static const int presses[4][2] = {{39, 3}, {39, 1}, {37, 1}, {39, 2}}; // from no hero highlighted
        if (app->heroClass != -1) {
            // Random presses moved the highlight: back to none is not possible, so go by steps.
            press(app->heroClass == target.heroClass ? 13 : (below(2) ? 37 : 39));
            tick();
            return;
        }
        for (int i = 0; i < presses[target.heroClass][1]; ++i)
            press(presses[target.heroClass][0]);
        press(13);
        tick();
    }

    void planShell() {
        GameWorld& w = *app->world;
        // Giving up queues nothing, so feed, finding the queue still empty, ends the round in the
        // same call.
        if (++shellPlans > 40) { // the place does not start: on to the next round
            ending = true;
            return;
        }
        if (w.currentMenu == &w.mainMenu) {
            choose(target.level == 1 ? 2 : 1); // "New", or "Continue"
        } else if (w.currentMenu == &w.newGameMenu) {
            choose(1); // "Delete Old?"
        } else if (w.currentMenu == &app->levelList) {
            choose(target.level);
        } else {
            press(37); // back
            tick();
        }
    }

    // What a monkey does with a level: presses, holds, taps and drags, and plain waiting.
    void planLevel() {
        // One roll from 0 to 99 picks the action, each limit being the sum of the shares so far:
        // 30 in 100 wait, 20 press a key, 15 hold one, 15 tap, 12 drag and 8 mash.
        const std::int32_t roll = below(100);
        if (roll < 30) {
            tick(1 + below(4));
        } else if (roll < 50) {
            press(randomKey(rng));
            tick();
        } else if (roll < 65) {
            // below(3) is non-zero two times in three, and 37 + below(4) is then one of the arrows
            // 37 to 40. The key is kept in a variable so that the same one is released after its 2
            // to 41 ticks.
            const int key = below(3) ? (37 + below(4)) : randomKey(rng); // mostly walking
            push(Op::KeyDown, key);
            tick(2 + below(40));
            push(Op::KeyUp, key);
            tick();
        } else if (roll < 80) {
            push(Op::Tap, below(240), below(320));
            tick();
        } else if (roll < 92) {
            std::int32_t x = below(240), y = below(320);
            push(Op::StylusDown, x, y);
            for (int i = 0, n = 2 + below(10); i < n; ++i) {
                // A step of -40 to 40 each way. The limits let the stylus go up to 20 beyond the
                // screen's edges, so drags that leave the screen are played too.
                x = std::clamp(x + below(81) - 40, -20, 260);
                y = std::clamp(y + below(81) - 40, -20, 340);
                push(Op::StylusMove, x, y);
                tick();
            }
            push(Op::StylusUp, x, y);
            tick();
        } else {
            // The world's keys in a burst, as a player mashing.
            for (int i = 0, n = 2 + below(6); i < n; ++i)
                press(randomKey(rng));
            tick();
        }
    }

    void planSave() {
        // Cleared first so that the save is planned once; when its commands have run out, feed
        // sees no more to do and ends the round.
        saveAtEnd = false;
        press(27);
        tick();
        press(13); // a text box closes
        tick();
        press(77); // the game menu
        tick();
        choose(4); // "Save"
    }

    void plan() {
        // The order matters: the title and the menus come before any level, a level still loading
        // only gets a tick to go on, and the save waits until a level is running even if the ticks
        // are used up.
        if (app->onTitle) return planTitle();
        if (!app->levelActive) return planShell();
        if (!app->levelLoaded) return tick();
        if (ticksLeft <= 0 && saveAtEnd) return planSave();
        planLevel();
    }

    void check() {
        // Every tick counts towards the total, in menus too, which is what lets runSoak reach its
        // limit. Only those with a loaded level go on to be checked.
        ++report->ticks;
        if (!app->levelLoaded || !app->world || !app->world->entities) return;
        GameWorld& w = *app->world;
        ++report->checked;
        // Credits the place really being played, not the target, because a round may stand in for
        // another level or wander elsewhere.
        for (Place& p : report->places)
            if (p.heroClass == app->heroClass && p.level == w.currentLevel) {
                ++p.ticks;
                if (isEntityRow(w, w.playerRow)) {
                    const std::int16_t* h = w.entities[w.playerRow];
                    // Packs the tile into one number, row * 1000 + column: column 7, row 12 gives
                    // 12007. Distinct as long as a map is less than 1000 tiles wide.
                    p.cells.insert(h[col::Y] / kUnitsPerTile * 1000 + h[col::X] / kUnitsPerTile);
                }
            }
        // Counts only the step from 0 to a running countdown, so a death that lasts many ticks is
        // one death.
        if (w.deathCountdown > 0 && lastDeath == 0) ++report->deaths;
        lastDeath = w.deathCountdown;
        // "Saved" shown anew: a new notification, or the same text posted again at another time.
        if (w.message && (w.message != lastMessage || w.messageStart != lastMessageStart) &&
            std::u16string_view(w.message) == u"Saved")
            ++report->saves;
        lastMessage = w.message;
        lastMessageStart = w.messageStart;
        const std::string fault = worldFault(w);
        if (fault.empty()) return;
        ++report->faults;
        // The limit holds for the notes only; the fault count above goes on rising.
        if (static_cast<int>(report->faultNotes.size()) < options->faultsShown)
            report->faultNotes.push_back("round " + std::to_string(report->rounds) + ", " +
                                         std::to_string(report->ticks) + " ticks in, class " +
                                         std::to_string(app->heroClass) + " level " +
                                         std::to_string(w.currentLevel) + ": " + fault);
        ending = true; // the world is not to be trusted further: the next round starts afresh
    }

    bool feed() {
        if (!app) {
            // Looked up here rather than before the round because the window comes into being only
            // once gameMain runs.
            app = static_cast<GameApp*>(platform::windowUserData(backend->mainWindow()));
            if (!app) return false;
        }
        // Comes before the test for the end, so the last tick is checked as well and a fault found
        // now stops the round at once.
        if (checkNext) {
            checkNext = false;
            check();
        }
        // A fault drops whatever is queued, but used-up ticks let the queue run dry first, so a
        // held key still gets its release. A hold of 41 ticks begun with 1 tick left overruns by
        // 40.
        if (ending || (ticksLeft <= 0 && !saveAtEnd && queue.empty())) return false;
        if (queue.empty()) plan();
        if (queue.empty()) return false;
        const ScriptCommand c = queue.front();
        queue.pop_front();
        if (c.op == Op::Tick) {
            --ticksLeft;
            checkNext = true;
        }
        sendInput(*backend, app->window, c);
        return true;
    }
};

// At least 4 bytes, because offerEveryLevel overwrites those at offsets 2 and 3.
bool playable(const std::string& saveFile) {
    std::error_code ec;
    return fs::is_regular_file(saveFile, ec) && fs::file_size(saveFile, ec) >= 4;
}

// A later place is reached through "Continue": the class's save must offer it.
void offerEveryLevel(const std::string& saveFile) {
    // Opened for reading as well as writing, since output alone would empty the file. Only the two
    // bytes at offset 2 change, to 0 and 5; the rest of the save stays.
    std::fstream f(saveFile, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(2);
    const char five[2] = {0, kLevelsPerClass};
    f.write(five, 2);
}

} // namespace

bool runSoak(const platform::ResourcePack& pack, const Options& options, Report& report, std::string* error) {
    report = Report{};
    report.places = placesOf(pack);
    // Also guards the remainder by the number of places in the loop below.
    if (report.places.empty()) {
        if (error) *error = "the pack holds no place to play";
        return false;
    }
    fs::path saveDir = options.saveDir;
    const bool ownSaveDir = saveDir.empty();
    if (ownSaveDir) {
        // mkdtemp writes the name it chose over the X's in this very string, so it needs a buffer
        // of its own that can be changed.
        std::string pattern = (fs::temp_directory_path() / "quillmoor-soak-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            if (error) *error = "no temporary folder for the save files";
            return false;
        }
        saveDir = pattern;
    }

    std::mt19937_64 rng(options.seed);
    std::size_t next = 0;
    while (report.ticks < options.ticks) {
        // Takes the places in turn. A reference, so the count of rounds lands in the report, whose
        // list must not grow while it is held.
        Place& place = report.places[next++ % report.places.size()];
        auto backend = std::make_unique<platform::HeadlessBackend>();
        backend->setResourcePack(&pack);
        backend->setDocumentsFolder(saveDir.string());
        platform::setBackend(backend.get());
        Monkey monkey;
        // Each round draws one seed from the main generator, so how many numbers a round uses up
        // does not shift the seeds of those after it.
        monkey.rng.seed(rng());
        monkey.backend = backend.get();
        monkey.report = &report;
        monkey.options = &options;
        // A copy: lowering its level further down leaves the report's entry alone.
        monkey.target = place;
        // The last round gets only what remains: with 98000 of 100000 ticks sent, 2000 rather than
        // 4000.
        monkey.ticksLeft = std::min(options.ticksPerRound, options.ticks - report.ticks);
        const std::string saveFile = saveDir.string() + "/quillmoor.dat" + char('0' + place.heroClass);
        if (place.level > 1) {
            if (playable(saveFile)) {
                offerEveryLevel(saveFile);
            } else {
                monkey.target.level = 1; // no save yet to continue from: make one first
                monkey.saveAtEnd = true;
            }
        } else {
            monkey.saveAtEnd = true;
        }
        // Holds the monkey by reference, which works because gameMain returns before the monkey
        // goes out of scope.
        backend->setFeeder([&monkey] { return monkey.feed(); });
        ++place.rounds;
        ++report.rounds;
        const std::int64_t before = report.ticks;
        gameMain(0, 1);
        // Unset before the backend is destroyed at the end of this turn, so that no pointer to a
        // dead one stays behind.
        platform::setBackend(nullptr);
        // Ticks left over without the monkey having called an end mean that the game stopped by
        // itself.
        if (monkey.ticksLeft > 0 && !monkey.ending) ++report.gameExits;
        // Without this the loop would never end, as its condition depends on ticks being sent.
        if (report.ticks == before) break; // nothing happened: the game does not start at all
    }
    // A folder given by the caller is kept, saves included. The error code keeps a failed removal
    // from throwing away a finished report.
    if (ownSaveDir) {
        std::error_code ec;
        fs::remove_all(saveDir, ec);
    }
    return true;
}

std::string reportTable(const Report& r) {
    // Indexed by heroClass, so the order has to follow the class numbers 0 to 3 that placesOf
    // hands out.
    static const char* const classes[4] = {"warrior", "rogue", "huntress", "enchantress"};
    std::string out;
    char line[200];
    std::snprintf(line, sizeof line, "%-12s %5s %10s %7s %7s\n", "class", "level", "ticks", "rounds",
                  "cells");
    out += line;
    for (const Place& p : r.places) {
        std::snprintf(line, sizeof line, "%-12s %5d %10lld %7lld %7zu\n", classes[p.heroClass], p.level,
                      static_cast<long long>(p.ticks), static_cast<long long>(p.rounds), p.cells.size());
        out += line;
    }
    std::snprintf(
        line, sizeof line,
        "%lld ticks (%lld checked in a level), %lld rounds, %lld saves, %lld deaths, %lld games ended "
        "by the player, %lld faults\n",
        static_cast<long long>(r.ticks), static_cast<long long>(r.checked), static_cast<long long>(r.rounds),
        static_cast<long long>(r.saves), static_cast<long long>(r.deaths),
        static_cast<long long>(r.gameExits), static_cast<long long>(r.faults));
    out += line;
    for (const std::string& note : r.faultNotes)
        out += "fault: " + note + "\n";
    return out;
}

} // namespace soak
