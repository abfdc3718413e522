#include "driver.h"

#include "observe.h"
#include "tactics.h"

#include "model/entity.h"
#include "platform/platform.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace pt {

namespace {

constexpr int kMenuKey = 77;                      // M opens the game menu
constexpr int kPositionOfClass[4] = {2, 0, 3, 1}; // where each class stands on the title picture
constexpr std::int64_t kGoalPatience = 4000;      // ticks on one goal before giving it up for a while
constexpr std::int64_t kShunFor = 6000;
constexpr std::int64_t kOutOfReachFor = 600;
constexpr std::int32_t kDetour = 8 * 120; // eight cells of plain ground
constexpr int kBumpPatience = 6;          // bumps into one target that change nothing
constexpr std::int64_t kFieldAge = 8;
constexpr std::int64_t kFightPatience = 60;
constexpr std::int64_t kFightGivenUp = 600; // ticks of a fight in which nobody is wounded
// A player reads what the text box says before closing it: 25 letters a second, a second at least.
constexpr int kReadingLettersPerSecond = 25;
constexpr int kMenuPatience =
    400; // ticks in one run of menus // ticks a cost field is trusted (monsters move)

void push(Driver& d, ScriptCommand::Op op, int a = 0) {
    ScriptCommand& c = d.queue[(d.queueHead + d.queueSize) % Driver::kQueue];
    c.op = op;
    c.a = a;
    c.b = 0;
    ++d.queueSize;
}
void pushTick(Driver& d) {
    push(d, ScriptCommand::Op::Tick);
}
// A key pressed for one tick: a command in a level is read by the world update, and letting go
// before it ran would clear it.
void press(Driver& d, int key) {
    push(d, ScriptCommand::Op::KeyDown, key);
    push(d, ScriptCommand::Op::Tick);
    push(d, ScriptCommand::Op::KeyUp, key);
}
void release(Driver& d) {
    if (d.heldKey) push(d, ScriptCommand::Op::KeyUp, d.heldKey);
    d.heldKey = 0;
}
// Keep walking with key held; a key the game has let go (a blocked step, a bump) is lifted first.
void hold(Driver& d, const View& v, int key) {
    if (d.heldKey == key && pendingCommand(v) == key) {
        pushTick(d);
        return;
    }
    if (d.heldKey == key) {
        release(d);
        pushTick(d);
        return;
    }
    release(d);
    push(d, ScriptCommand::Op::KeyDown, key);
    d.heldKey = key;
    pushTick(d);
}

const char* placeName(int level) {
    return level >= 1 && level <= kPlaces ? kPlaceNames[level - 1] : "?";
}

bool levelInPack(const Driver& d, int level) {
    if (level < 1 || level > kPlaces) return false;
    const auto cls = static_cast<std::uint32_t>(d.options.heroClass);
    const auto n = static_cast<std::uint32_t>(level - 1);
    if (d.pack->find(platform::ResourceType::Bin, 6000 + cls * 5 + n).empty()) return false;
    return cls == 0 || !d.pack->find(platform::ResourceType::Bin, 6000 + n).empty();
}

void finish(Driver& d, Outcome outcome, const std::string& why) {
    if (d.outcome != Outcome::Running) return;
    d.outcome = outcome;
    d.ending = why;
    release(d);
}

void deadEnd(Driver& d, const View& v, const char* why) {
    char goal[200], text[600];
    describeGoal(v, d.goal, goal, sizeof goal);
    const int hero = playerRow(v);
    std::snprintf(text, sizeof text,
                  "dead end in the %s (level %d), the hero at tile (%d, %d): could not %s: %s",
                  placeName(currentLevel(v)), currentLevel(v), tileX(v, hero), tileY(v, hero),
                  d.goal.kind == GoalKind::None ? "find anything to do" : goal, why);
    finish(d, Outcome::DeadEnd, text);
}

void screenshot(Driver& d, const std::string& name) {
    if (d.options.screenshots.empty()) return;
    std::string error;
    writeScreenshot(*d.backend,
                    d.options.screenshots + "/" + className(d.options.heroClass) + "-" + name + ".png",
                    &error);
}

// A fingerprint of what counts as getting on: levels, experience, money, things carried, quests.
std::uint64_t progressSignature(const View& v) {
    const int hero = playerRow(v);
    std::uint64_t s = static_cast<std::uint64_t>(levelsUnlocked(v)) * 1000003u +
                      static_cast<std::uint64_t>(currentLevel(v));
    auto mix = [&](int value) { s = s * 1099511628211u + static_cast<std::uint32_t>(value); };
    mix(cell(v, hero, col::Level));
    mix(cell(v, hero, col::Xp));
    mix(cell(v, hero, col::Money));
    const int first = cell(v, hero, col::FirstInventory);
    for (int r = first; r < first + cell(v, hero, col::InventorySize); ++r)
        mix(cell(v, r, col::Kind) * 16 + cell(v, r, col::Count));
    const int log = cell(v, hero, col::FirstQuestLog);
    for (int r = log; r < log + cell(v, hero, col::QuestLogSize); ++r)
        mix(cell(v, r, col::QuestId) * 4 + cell(v, r, col::QuestState));
    return s;
}

int questsDoneInLog(const View& v) {
    const int hero = playerRow(v), first = cell(v, hero, col::FirstQuestLog);
    int n = 0;
    for (int r = first; r < first + cell(v, hero, col::QuestLogSize); ++r)
        if (cell(v, r, col::Kind) > 0 && cell(v, r, col::QuestState) == 2) ++n;
    return n;
}

// Each level needs its number times 100 experience, counted from 0 again after the level-up.
int experienceSinceLevelOne(const View& v, int hero) {
    const int level = cell(v, hero, col::Level);
    return 50 * level * (level - 1) + cell(v, hero, col::Xp);
}

// The boss fight under way ends: with the boss's fall, or with the hero leaving it standing.
void endBossFight(Driver& d, const View& v, bool won) {
    RunReport& r = d.report;
    if (d.bossRow < 0 || d.place < 0) return;
    const int hero = playerRow(v);
    const PlaceFigures& p = r.places[d.place];
    if (r.bossCount < RunReport::kMaxBosses) {
        BossFight& b = r.bosses[r.bossCount++];
        b = BossFight{};
        b.place = d.place;
        std::snprintf(b.name, sizeof b.name, "%s", d.bossName);
        b.ticks = d.ticks - d.bossSince;
        b.hpBefore = d.bossHp, b.hpAfter = statValue(v, hero, col::Hp), b.hpLowest = d.bossLowest;
        b.hpMax = statBase(v, hero, col::Hp);
        b.draughts = p.potions - d.bossPotions, b.falls = p.deaths - d.bossDeaths;
        b.won = won;
        if (d.options.trace)
            std::fprintf(stderr,
                         "[%lld] boss fight with %s %s after %lld ticks: hero HP %d -> %d (lowest %d of %d), "
                         "%d draughts, %d falls\n",
                         static_cast<long long>(d.ticks), b.name, won ? "won" : "left",
                         static_cast<long long>(b.ticks), b.hpBefore, b.hpAfter, b.hpLowest, b.hpMax,
                         b.draughts, b.falls);
    }
    d.bossRow = -1;
}

void trackBossFight(Driver& d, const View& v) {
    if (d.bossRow < 0) return;
    if (category(v, d.bossRow) != category::Monster || !onMap(v, d.bossRow)) {
        endBossFight(d, v, true);
        return;
    }
    d.bossLowest = std::max(0, std::min(d.bossLowest, statValue(v, playerRow(v), col::Hp))); // 0: he fell
}

void trackFigures(Driver& d, const View& v) {
    const int hero = playerRow(v);
    const int level = currentLevel(v);
    if (level >= 1 && level <= kPlaces && level - 1 != d.place) {
        endBossFight(d, v, false);
        d.place = level - 1;
        PlaceFigures& p = d.report.places[d.place];
        p.visited = true;
        p.levelOnArrival = cell(v, hero, col::Level);
        d.lastMoney = cell(v, hero, col::Money);
        d.lastExperience = experienceSinceLevelOne(v, hero);
        d.lastDone = questsDoneInLog(v);
        d.lastUnlocked = levelsUnlocked(v);
        d.lastPoints = cell(v, hero, col::StatPoints);
        d.shunned = Shunned{};
        d.outOfReach = Shunned{};
        d.gearHadCount = 0;
        d.goal = Goal{};
        d.fieldCell = -1;
        d.arrivalShot = level; // taken once the introduction is read and the hero stands there
    }
    if (d.place < 0) return;
    trackBossFight(d, v);
    PlaceFigures& p = d.report.places[d.place];
    const int money = cell(v, hero, col::Money);
    if (money > d.lastMoney) p.earned += money - d.lastMoney;
    if (money < d.lastMoney) p.spent += d.lastMoney - money;
    d.lastMoney = money;
    // Experience only grows by kills (a fall takes some back, and is counted as a death).
    const int experience = experienceSinceLevelOne(v, hero);
    if (experience > d.lastExperience) ++p.kills, p.experience += experience - d.lastExperience;
    d.lastExperience = experience;
    if (deathCountdown(v) > 0 && d.lastDeath == 0) {
        ++p.deaths;
        // Felled twice on the way to one thing, a player does something else first (money,
        // draughts, a level) and comes back to it later.
        if (d.goal.kind != GoalKind::None) {
            if (d.goal.target == d.fallenTo && ++d.fallsTo >= 2) {
                d.shunned.add(d.goal.target, d.ticks + kShunFor);
                d.fallsTo = 0;
            } else if (d.goal.target != d.fallenTo) {
                d.fallenTo = d.goal.target, d.fallsTo = 1;
            }
        }
        if (d.options.trace)
            std::fprintf(stderr,
                         "[%lld] the hero fell at (%d, %d) carrying %d healing draughts and %d coins\n",
                         static_cast<long long>(d.ticks), tileX(v, hero), tileY(v, hero), healingCount(v),
                         cell(v, hero, col::Money));
    }
    d.lastDeath = deathCountdown(v);
    const int done = questsDoneInLog(v);
    if (done > d.lastDone) p.quests += done - d.lastDone, d.saveWanted = true;
    d.lastDone = done;
    if (levelsUnlocked(v) > d.lastUnlocked) ++p.quests, d.saveWanted = true; // that quest empties the log
    d.lastUnlocked = levelsUnlocked(v);
    const int points = cell(v, hero, col::StatPoints);
    if (points < d.lastPoints) d.plan.pointsSpent += (d.lastPoints - points) / 2;
    d.lastPoints = points;
    p.levelOnLeaving = cell(v, hero, col::Level);
    if (d.ticks % 30 == 0) { // what the traders here offer changes only as the hero levels and buys
        const GearOnOffer g = gearOnOffer(v);
        for (int i = 0; i < g.carried; ++i)
            if (std::find(d.gearHad, d.gearHad + d.gearHadCount, g.carriedRows[i]) ==
                    d.gearHad + d.gearHadCount &&
                d.gearHadCount < 16)
                d.gearHad[d.gearHadCount++] = g.carriedRows[i];
        p.gearPieces = g.pieces, p.gearCost = g.cost, p.gearCarried = d.gearHadCount;
    }
    p.finished = levelsUnlocked(v) > level;
    const std::uint64_t s = progressSignature(v);
    if (s != d.signature) d.signature = s, d.progressTick = d.ticks;
}

void refreshField(Driver& d, const View& v, bool force) {
    const int hero = playerRow(v);
    const int here = tileY(v, hero) * mapWidth(v) + tileX(v, hero);
    if (!force && here == d.fieldCell && d.ticks - d.fieldTick < kFieldAge) return;
    buildGrid(v, d.grid);
    computeField(d.grid, tileX(v, hero), tileY(v, hero), d.field);
    d.fieldCell = here;
    d.fieldTick = d.ticks;
}

// Walks toward grid cell n (a cell to stand on).
void walkTo(Driver& d, const View& v, int n) {
    const int step = firstStep(d.field, n);
    if (step < 0) {
        release(d);
        pushTick(d);
        return;
    }
    hold(d, v, directionKey(keysOf(v), d.field.origin, step, d.grid.width));
}

void fight(Driver& d, const View& v, int m) {
    if (m != d.bossRow && holdsAQuestsOneThing(v, m) && d.place >= 0) {
        endBossFight(d, v, false);
        d.bossRow = m, d.bossSince = d.ticks;
        d.bossPotions = d.report.places[d.place].potions, d.bossDeaths = d.report.places[d.place].deaths;
        d.bossHp = d.bossLowest = statValue(v, playerRow(v), col::Hp);
        levelText(v, cell(v, m, col::Name), d.bossName, sizeof d.bossName);
    }
    FightStep s = fightStep(v, d.grid, d.field, m);
    // A fight that wounds nobody (shots flying past a monster that cannot come round a corner)
    // is taken closer.
    const int hp = statValue(v, m, col::Hp) * 256 + statValue(v, playerRow(v), col::Hp);
    if (m != d.fightTarget || hp != d.fightHp) d.fightTarget = m, d.fightHp = hp, d.fightSince = d.ticks;
    // Nobody wounded however they are taken on (two monsters two cells off, the loot between them
    // keeping them from coming on and the hero from reaching them, each nearer in turn): let be.
    const int heroHp = statValue(v, playerRow(v), col::Hp), monsterHp = statValue(v, m, col::Hp);
    if (heroHp < d.quietHeroHp || (m == d.quietMonster && monsterHp < d.quietMonsterHp))
        d.quietSince = d.ticks;
    d.quietHeroHp = heroHp, d.quietMonster = m, d.quietMonsterHp = monsterHp;
    if (d.ticks - d.quietSince > kFightGivenUp) d.outOfReach.add(m, d.ticks + kOutOfReachFor);
    if (s.kind == FightStep::Wait && d.ticks - d.fightSince > kFightPatience) {
        const int n = bestNeighbour(d.grid, d.field, tileX(v, m), tileY(v, m));
        if (n >= 0 && n != d.field.origin)
            s = FightStep{FightStep::WalkTo, 0, n};
        else if (n == d.field.origin)
            s = FightStep{FightStep::Hold,
                          directionKey(keysOf(v), n, tileY(v, m) * d.grid.width + tileX(v, m), d.grid.width),
                          -1};
        else // nowhere to stand beside it, and it cannot come round: walk on
            d.outOfReach.add(m, d.ticks + kOutOfReachFor);
    }
    // A monster two cells off across a fence or a stream is only reached the long way round,
    // and walking that way takes the hero out of its sight and back: let it be for a while.
    if (s.kind == FightStep::WalkTo && d.field.dist[static_cast<std::size_t>(s.cell)] > kDetour) {
        d.outOfReach.add(m, d.ticks + kOutOfReachFor);
        s = FightStep{};
    }
    switch (s.kind) {
    case FightStep::Wait:
        release(d);
        pushTick(d);
        break;
    case FightStep::Press:
        release(d);
        press(d, s.key);
        break;
    case FightStep::Hold:
        hold(d, v, s.key);
        break;
    case FightStep::WalkTo:
        walkTo(d, v, s.cell);
        break;
    }
}

bool drink(Driver& d, const View& v, bool healingWanted) {
    const DrinkStep s = drinkStep(v, healingWanted);
    if (s == DrinkStep::None || d.cycles > 30) return false;
    release(d);
    if (s == DrinkStep::Use) {
        press(d, keysOf(v).b);
        d.cycles = 0;
        if (d.place >= 0) ++d.report.places[d.place].potions;
    } else {
        press(d, keysOf(v).a);
        ++d.cycles;
    }
    pushTick(d);
    return true;
}

void openGameMenu(Driver& d, const MenuPlan& plan) {
    d.plan.intent = plan.intent;
    d.plan.slot = plan.slot;
    release(d);
    press(d, kMenuKey);
}

void approach(Driver& d, const View& v);

// A goal taken up: its patience starts afresh, and the trace says it.
void setGoal(Driver& d, const View& v, const Goal& next) {
    if (next.sameAs(d.goal)) return;
    if (d.options.trace) {
        char text[200];
        describeGoal(v, next, text, sizeof text);
        std::fprintf(stderr, "[%lld] %s\n", static_cast<long long>(d.ticks), text);
    }
    d.goal = next;
    d.goalSince = d.ticks;
    d.goalBumps = 0;
}

// The goal's target is given up on for a while; the trace says why.
void shun(Driver& d, const View& v, const char* why) {
    if (d.options.trace) {
        char text[200];
        describeGoal(v, d.goal, text, sizeof text);
        std::fprintf(stderr, "[%lld] put aside for now, %s: %s\n", static_cast<long long>(d.ticks), why,
                     text);
    }
    d.shunned.add(d.goal.target, d.ticks + kShunFor);
    release(d);
    pushTick(d);
}

void pursue(Driver& d, const View& v) {
    if (d.arrivalShot > 0 && heroShown(v)) {
        screenshot(d, std::to_string(d.arrivalShot) + "-" + placeName(d.arrivalShot));
        d.arrivalShot = 0;
    }
    char why[240];
    setGoal(d, v, chooseGoal(v, d.grid, d.field, d.shunned, d.ticks, why, sizeof why, d.options.mainFirst));
    if (d.goal.kind == GoalKind::None) {
        if (currentLevel(v) >= kPlaces && placeQuestsOver(v)) {
            finish(d, Outcome::Finished, "the last place is done");
            return;
        }
        bool waiting = false;
        for (int i = 0; i < d.shunned.count; ++i)
            waiting = waiting || d.shunned.until[i] > d.ticks;
        if (!waiting) {
            deadEnd(d, v, why);
            return;
        }
        release(d);
        pushTick(d);
        return;
    }
    if (d.ticks - d.goalSince > kGoalPatience || d.goalBumps > kBumpPatience) {
        shun(d, v, d.goalBumps > kBumpPatience ? "walked into to no effect" : "not reached in time");
        d.goal = Goal{};
        return;
    }
    approach(d, v);
}

// Walks to the goal's target and into it.
void approach(Driver& d, const View& v) {
    const int tx = tileX(v, d.goal.target), ty = tileY(v, d.goal.target);
    // The cell to stand on is kept while it still touches the target and can be reached: chosen
    // afresh from each side of a cell boundary, two equally good cells had the hero step back and
    // forth across it.
    int n = d.approachCell;
    const bool keep = d.approachFor == d.goal.target && n >= 0 &&
                      d.field.dist[static_cast<std::size_t>(n)] < kUnreachable &&
                      std::abs(n % d.grid.width - tx) + std::abs(n / d.grid.width - ty) == 1;
    if (!keep) n = bestNeighbour(d.grid, d.field, tx, ty);
    d.approachFor = d.goal.target, d.approachCell = n;
    if (n < 0 || d.field.dist[static_cast<std::size_t>(n)] >= kUnreachable) {
        shun(d, v, "out of reach");
        return;
    }
    if (n == d.field.origin) {
        // Next to it: walk into it (talk, pick up, strike, open, travel).
        d.plan.intent = d.goal.kind == GoalKind::Shop     ? Intent::Trade
                        : d.goal.kind == GoalKind::Travel ? Intent::Travel
                                                          : Intent::None;
        const int key = directionKey(keysOf(v), d.field.origin, ty * d.grid.width + tx, d.grid.width);
        if (d.heldKey != key) ++d.goalBumps;
        hold(d, v, key);
        return;
    }
    walkTo(d, v, n);
}

void play(Driver& d, const View& v) {
    trackFigures(d, v);
    if (d.options.untilLevel > 0 && levelsUnlocked(v) >= d.options.untilLevel) {
        finish(d, Outcome::Finished, "levels unlocked reached " + std::to_string(d.options.untilLevel));
        return;
    }
    if (d.ticks - d.progressTick > d.options.stuckTicks) {
        char why[120];
        std::snprintf(why, sizeof why, "nothing got on for %lld ticks",
                      static_cast<long long>(d.options.stuckTicks));
        deadEnd(d, v, why);
        return;
    }
    if (deathCountdown(v) > 0 || teleportCountdown(v) > 0) {
        release(d);
        pushTick(d);
        d.fieldCell = -1;
        return;
    }
    const int hero = playerRow(v);
    refreshField(d, v, false);
    if (hurt(v) && drink(d, v, true)) return;
    if (hurt(v)) {
        // Nothing left to drink: back to a trader for more while there is money for it, else
        // fight on (a fall costs experience only).
        const int trader = draughtSeller(v, d.grid, d.field);
        if (trader >= 0) {
            setGoal(d, v, Goal{GoalKind::Shop, trader, -1, -1, 0});
            approach(d, v);
            return;
        }
    }
    const int m = threat(v, d.grid, d.field, &d.outOfReach, d.ticks, d.fightTarget);
    if (m < 0) d.quietSince = d.ticks;
    if (m >= 0) {
        if (outOfMana(v) && drink(d, v, false)) return;
        int key = 0;
        if (d.cycles <= 30 && throwKey(v, m, key)) {
            if (key == keysOf(v).a) ++d.cycles;
            release(d);
            press(d, key);
            return;
        }
        fight(d, v, m);
        return;
    }
    d.cycles = 0;
    if (cell(v, hero, col::StatPoints) >= 2) {
        openGameMenu(d, MenuPlan{Intent::SpendPoints, -1, 0});
        return;
    }
    if (d.saveWanted) { // a quest done is worth keeping
        d.saveWanted = false;
        openGameMenu(d, MenuPlan{Intent::Save, -1, 0});
        return;
    }
    const int slot = slotToEquip(v);
    if (slot >= 0 && !d.shunned.has(slot, d.ticks)) {
        if (slot != d.equipSlot) d.equipSlot = slot, d.equipTries = 0;
        if (++d.equipTries > 3) {
            d.shunned.add(slot, d.ticks + 100000);
        } else {
            if (d.options.trace && d.equipTries == 1) {
                char name[64];
                levelText(v, cell(v, slot, col::Name), name, sizeof name);
                std::fprintf(stderr, "[%lld] put on %s\n", static_cast<long long>(d.ticks), name);
            }
            openGameMenu(d, MenuPlan{Intent::Equip, slot, 0});
            return;
        }
    }
    pursue(d, v);
}

void onTitleScreen(Driver& d, const View& v) {
    const Keys keys = keysOf(v);
    const int now = heroClass(v), want = d.options.heroClass;
    if (now == want)
        press(d, keys.start);
    else if (now < 0 || now > 3 || kPositionOfClass[now] < kPositionOfClass[want])
        press(d, keys.right);
    else
        press(d, keys.left);
}

void inMenu(Driver& d, const View& v, MenuId menu) {
    release(d);
    const Keys keys = keysOf(v);
    int key = keys.left;
    // Menus lead somewhere within a few dozen keys; one that does not is left, and what was
    // wanted there is given up.
    if (++d.menuTicks > kMenuPatience) {
        if (!levelLoaded(v) || d.menuTicks > 2 * kMenuPatience) {
            deadEnd(d, v, "a menu did not lead anywhere");
            return;
        }
        if (d.plan.intent == Intent::Equip) d.shunned.add(d.plan.slot, d.ticks + 100000);
        d.plan.intent = Intent::None;
    }
    switch (menu) {
    case MenuId::Main:
        if (d.gameStarted) {
            deadEnd(d, v, "the game fell back to the main menu (a level could not start)");
            return;
        }
        key = selectKey(v, 2); // "New"
        break;
    case MenuId::NewGame:
        key = selectKey(v, 1);
        break; // "Delete Old?"
    case MenuId::LevelList: {
        const int to = travelDestination(v);
        if (!levelInPack(d, to)) {
            // The end of the places made so far: the whole campaign that exists is done, but a
            // run asked to reach further has not got there.
            char text[240];
            if (d.options.untilLevel > levelsUnlocked(v))
                std::snprintf(
                    text, sizeof text,
                    "levels unlocked stopped at %d, short of %d: the next place, the %s (level %d), is not "
                    "in the pack",
                    levelsUnlocked(v), d.options.untilLevel, placeName(to), to);
            else
                std::snprintf(
                    text, sizeof text,
                    "the campaign that exists is finished: the next place, the %s (level %d), is not in "
                    "the pack",
                    placeName(to), to);
            finish(d, d.options.untilLevel > levelsUnlocked(v) ? Outcome::DeadEnd : Outcome::Finished, text);
            return;
        }
        key = selectKey(v, to);
        break;
    }
    case MenuId::Options:
        key = keys.left;
        break;
    default:
        key = levelLoaded(v) ? worldMenuKey(v, d.plan) : keys.left;
        break;
    }
    if (key == keys.start && menu == MenuId::Main) d.gameStarted = true;
    press(d, key);
}

} // namespace

void decide(Driver& d) {
    if (!d.app) return;
    const View v = viewOf(*d.app);
    if (!worldReady(v)) {
        pushTick(d);
        return;
    }
    if (onTitle(v)) {
        onTitleScreen(d, v);
        return;
    }
    if (textBoxOpen(v)) {
        if (textBoxText(v) != d.reading) {
            d.reading = textBoxText(v);
            const int letters = textBoxLength(v);
            d.readUntil = d.ticks + std::max<std::int64_t>(15, letters * 15 / kReadingLettersPerSecond);
        }
        release(d);
        if (d.ticks < d.readUntil) {
            if (d.place >= 0) ++d.report.places[d.place].readingTicks;
            pushTick(d);
            return;
        }
        press(d, keysOf(v).start);
        return;
    }
    d.reading = nullptr;
    const MenuId menu = currentMenu(v);
    if (menu != MenuId::None) {
        if (levelLoaded(v)) trackFigures(d, v);
        if (levelLoaded(v) && d.ticks - d.progressTick > d.options.stuckTicks) {
            deadEnd(d, v, "nothing got on in the menus");
            return;
        }
        inMenu(d, v, menu);
        return;
    }
    d.menuTicks = 0;
    if (levelActive(v) && levelLoaded(v)) {
        play(d, v);
        return;
    }
    pushTick(d);
}

int classNumber(const std::string& name) {
    static const char* const names[4] = {"warrior", "rogue", "huntress", "enchantress"};
    for (int i = 0; i < 4; ++i)
        if (name == names[i]) return i;
    return -1;
}

const char* className(int heroClass) {
    static const char* const names[4] = {"warrior", "rogue", "huntress", "enchantress"};
    return heroClass >= 0 && heroClass < 4 ? names[heroClass] : "?";
}

void startDriver(Driver& d, const DriverOptions& options, platform::HeadlessBackend& backend,
                 const platform::ResourcePack& pack, Recorder* recorder) {
    d.options = options;
    d.backend = &backend;
    d.pack = &pack;
    d.recorder = recorder;
    d.report.heroClass = className(options.heroClass);
    d.report.mainFirst = options.mainFirst;
    d.field.heap.reserve(4096);
}

bool feed(Driver& d) {
    if (!d.app) {
        d.app = static_cast<const GameApp*>(platform::windowUserData(d.backend->mainWindow()));
        if (!d.app) return false;
    }
    if (d.queueSize == 0 && d.outcome == Outcome::Running) decide(d);
    if (d.queueSize == 0) {
        // Over: the figures are taken while the game still stands.
        if (!d.reportClosed) closeReport(d);
        return false;
    }
    const ScriptCommand& c = d.queue[d.queueHead];
    d.queueHead = (d.queueHead + 1) % Driver::kQueue;
    --d.queueSize;
    if (c.op == ScriptCommand::Op::Tick) {
        ++d.ticks;
        if (d.place >= 0) ++d.report.places[d.place].ticks;
    }
    sendInput(*d.backend, static_cast<platform::WindowHandle>(windowOf(viewOf(*d.app))), c);
    if (d.recorder) record(*d.recorder, c);
    return true;
}

void closeReport(Driver& d) {
    d.reportClosed = true;
    RunReport& r = d.report;
    r.totalTicks = d.ticks;
    r.finished = d.outcome == Outcome::Finished;
    r.ending = d.ending;
    if (!d.app) return;
    const View v = viewOf(*d.app);
    const int hero = playerRow(v);
    r.levelsUnlocked = levelsUnlocked(v);
    r.heroLevel = cell(v, hero, col::Level);
    for (int c = 0; c < 31; ++c)
        r.playerRow[c] = cell(v, hero, c);
    screenshot(d, "end");
}

} // namespace pt
