#pragma once
// The playthrough: a feeder for the headless backend that, every time the game waits for a
// message, looks at the game (read only), decides, and sends the next input, exactly as a script
// would: key downs and ups, then a tick. It plays one hero's campaign from the title on.

#include "menus.h"
#include "pathfind.h"
#include "planner.h"
#include "recorder.h"
#include "report.h"

#include "platform/headless/headless_backend.h"
#include "platform/resource_pack.h"
#include "shell/headless_script.h"

#include <cstdint>
#include <string>

struct GameApp;

namespace pt {

struct DriverOptions {
    int heroClass = 0;
    int untilLevel = 0; // 0: the whole campaign
    std::string screenshots;
    std::int64_t stuckTicks = 15000; // no progress for this long is a dead end
    bool trace = false;              // each new goal on stderr
    bool mainFirst = false;          // take only the quests each place's main path needs
};

enum class Outcome { Running, Finished, DeadEnd };

struct Driver {
    DriverOptions options;
    platform::HeadlessBackend* backend = nullptr;
    const platform::ResourcePack* pack = nullptr;
    const GameApp* app = nullptr;
    Recorder* recorder = nullptr;

    // Input on its way: sent one command a call.
    static constexpr int kQueue = 8;
    ScriptCommand queue[kQueue];
    int queueHead = 0, queueSize = 0;
    int heldKey = 0;
    std::int64_t ticks = 0;
    const void* reading = nullptr; // the text box being read, and until when
    std::int64_t readUntil = 0;

    // What the hero is about.
    PathGrid grid;
    PathField field;
    int fieldCell = -1;
    std::int64_t fieldTick = -1000;
    Goal goal;
    std::int64_t goalSince = 0;
    int goalBumps = 0;
    int gearHad[16] = {}, gearHadCount = 0;  // the traders' pieces the hero has carried here
    int fallenTo = -1, fallsTo = 0;          // what the hero was after when he last fell, and how often
    Shunned outOfReach;                      // monsters after the hero that neither side can get at
    int approachFor = -1, approachCell = -1; // the goal's row, and the cell beside it walked to
    Shunned shunned;
    MenuPlan plan;
    int equipTries = 0;
    int menuTicks = 0; // decisions since the menus were last left
    int equipSlot = -1;
    int cycles = 0; // quick-slot presses looking for a draught
    int fightTarget = -1, fightHp = 0;
    // The boss fought now (-1: none): since when, and the hero's state as it began.
    int bossRow = -1;
    std::int64_t bossSince = 0;
    int bossPotions = 0, bossDeaths = 0, bossHp = 0, bossLowest = 0;
    char bossName[32] = {};
    std::int64_t fightSince = 0;
    // Since when no fight has wounded anybody, and what was seen last.
    std::int64_t quietSince = 0;
    int quietHeroHp = 0, quietMonster = -1, quietMonsterHp = 0;
    bool gameStarted = false;
    bool saveWanted = false; // a quest was done since the last save

    // Progress and figures.
    std::uint64_t signature = 0;
    std::int64_t progressTick = 0;
    RunReport report;
    int place = -1;
    int arrivalShot = 0;    // the level whose arrival picture waits for the hero to stand in it
    int lastExperience = 0; // the hero's experience since level 1
    int lastMoney = -1, lastDeath = 0, lastDone = 0, lastUnlocked = 0, lastPoints = 0;

    Outcome outcome = Outcome::Running;
    std::string ending; // the dead-end report, or how the campaign ended
    bool reportClosed = false;
};

void startDriver(Driver& d, const DriverOptions& options, platform::HeadlessBackend& backend,
                 const platform::ResourcePack& pack, Recorder* recorder);
// The feeder: sends one input, deciding the next ones when none are queued; false once the run is
// over (the game then closes).
bool feed(Driver& d);
// Looks at the game and queues the next inputs (feed calls it when nothing is queued).
void decide(Driver& d);
// Fills the report's closing figures from the game as it stands (feed does, as the run ends).
void closeReport(Driver& d);

int classNumber(const std::string& name); // -1 when unknown
const char* className(int heroClass);

} // namespace pt
