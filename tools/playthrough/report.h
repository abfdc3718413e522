#pragma once
// The figures of a run, per place: time, deaths, draughts, kills, experience, money, the hero's
// level, quests.

#include <cstdint>
#include <string>

namespace pt {

constexpr int kPlaces = 5;
extern const char* const kPlaceNames[kPlaces];

struct PlaceFigures {
    bool visited = false;
    std::int64_t ticks = 0;
    std::int64_t readingTicks = 0; // of those, the text box open while the hero reads it
    int deaths = 0;
    int potions = 0;
    int earned = 0;
    int spent = 0;
    int kills = 0;      // monsters killed (experience gained)
    int experience = 0; // experience gained, counted before a fall takes some back
    int gearPieces = 0, gearCost = 0, gearCarried = 0; // the traders' gear for the class: how much, had
    int levelOnArrival = 0;
    int levelOnLeaving = 0;
    int quests = 0;
    bool finished = false; // its main quest done (levels unlocked beyond it)
};

// A fight with a monster that leaves the one thing a quest asks for (a place's boss), from the first
// blow the hero aims at it to its fall, or to the hero leaving the place with it still standing.
struct BossFight {
    int place = 0;
    char name[32] = {};
    std::int64_t ticks = 0;
    int hpBefore = 0, hpAfter = 0, hpLowest = 0, hpMax = 0; // the hero's
    int draughts = 0, falls = 0;
    bool won = false;
};

struct RunReport {
    std::string heroClass;
    bool mainFirst = false; // only the quests of each place's main path were taken
    static constexpr int kMaxBosses = 40;
    BossFight bosses[kMaxBosses];
    int bossCount = 0;
    PlaceFigures places[kPlaces];
    std::int64_t totalTicks = 0;
    bool finished = false;
    std::string ending; // how the run ended, one sentence
    int levelsUnlocked = 0;
    int heroLevel = 0;
    int playerRow[31] = {};
};

// Minutes a player needs for that many ticks at 15 ticks a second.
double playerMinutes(std::int64_t ticks);
std::string reportJson(const RunReport& report);
// The table printed on stdout: a header, one line per place visited, a total.
std::string reportTable(const RunReport& report);

} // namespace pt
