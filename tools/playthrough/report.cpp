/*
 * Turns one RunReport into two texts: JSON for other programs and a fixed-width table for reading.
 * Both walk the places in index order and leave out those never visited, and both take their
 * minutes from playerMinutes. The JSON also carries the boss fights, the hero's row and how the
 * run ended, while the table adds a total that it sums itself. Nothing is kept between calls.
 */
#include "report.h"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace pt {

// The index ties the arrays together: RunReport::places and BossFight::place use it, and the JSON
// gives index + 1 as the level, so "village" is level 1 and "arena" level 5.
const char* const kPlaceNames[kPlaces] = {"village", "forest", "mountain", "camp", "arena"};

double playerMinutes(std::int64_t ticks) {
    return static_cast<double>(ticks) / 15.0 / 60.0;
}

// Minutes are rounded to a tenth by adding 0.5 to ten times the value and cutting: 4000 ticks are
// 4.44 minutes, 44.4 + 0.5 is cut to 44, giving 4.4. This holds for counts from 0 up.
std::string reportJson(const RunReport& r) {
    using nlohmann::json;
    // Made an array at once, so a run without places prints [] and not null.
    json places = json::array();
    for (int i = 0; i < kPlaces; ++i) {
        const PlaceFigures& p = r.places[i];
        if (!p.visited) continue;
        places.push_back(
            {{"place", kPlaceNames[i]},
             {"level", i + 1},
             {"ticks", p.ticks},
             {"minutes", static_cast<double>(static_cast<long>(playerMinutes(p.ticks) * 10 + 0.5)) / 10},
             {"readingMinutes",
              static_cast<double>(static_cast<long>(playerMinutes(p.readingTicks) * 10 + 0.5)) / 10},
             {"deaths", p.deaths},
             {"potions", p.potions},
             {"kills", p.kills},
             {"experience", p.experience},
             {"moneyEarned", p.earned},
             {"moneySpent", p.spent},
             {"traderGear", {{"pieces", p.gearPieces}, {"cost", p.gearCost}, {"had", p.gearCarried}}},
             {"heroLevelOnArrival", p.levelOnArrival},
             {"heroLevelOnLeaving", p.levelOnLeaving},
             {"questsDone", p.quests},
             {"finished", p.finished}});
    }
    json bosses = json::array();
    for (int i = 0; i < r.bossCount; ++i) {
        // b.place indexes kPlaceNames unchecked, so it must lie within 0 and kPlaces - 1.
        const BossFight& b = r.bosses[i];
        // Seconds are cut to a tenth, not rounded like the minutes: 100 ticks give 1000 / 15 = 66,
        // so 6.6.
        bosses.push_back({{"place", kPlaceNames[b.place]},
                          {"name", b.name},
                          {"won", b.won},
                          {"ticks", b.ticks},
                          {"seconds", static_cast<double>(b.ticks * 10 / 15) / 10},
                          {"heroHpBefore", b.hpBefore},
                          {"heroHpAfter", b.hpAfter},
                          {"heroHpLowest", b.hpLowest},
                          {"heroHpMax", b.hpMax},
                          {"draughts", b.draughts},
                          {"falls", b.falls}});
    }
    json player = json::array();
    for (int v : r.playerRow)
        player.push_back(v);
    json out = {
        {"class", r.heroClass},
        {"mode", r.mainFirst ? "main-first" : "every-quest"},
        {"finished", r.finished},
        {"ending", r.ending},
        {"ticks", r.totalTicks},
        {"minutes", static_cast<double>(static_cast<long>(playerMinutes(r.totalTicks) * 10 + 0.5)) / 10},
        {"levelsUnlocked", r.levelsUnlocked},
        {"heroLevel", r.heroLevel},
        {"player", player},
        {"places", places},
        {"bosses", bosses}};
    return out.dump(2) + "\n";
}

std::string reportTable(const RunReport& r) {
    std::string out;
    char line[200];
    std::snprintf(line, sizeof line, "%-12s %-9s %7s %7s %5s %6s %7s %5s %5s %6s %6s %11s %9s %6s\n", "class",
                  "place", "ticks", "minutes", "read", "deaths", "potions", "kills", "xp", "earned", "spent",
                  "gear", "level", "quests");
    out += line;
    // Gathers only the rows printed, so its ticks come from the places and not from r.totalTicks.
    PlaceFigures total;
    for (int i = 0; i < kPlaces; ++i) {
        const PlaceFigures& p = r.places[i];
        if (!p.visited) continue;
        char levels[24];
        std::snprintf(levels, sizeof levels, "%d -> %d", p.levelOnArrival, p.levelOnLeaving);
        char gear[32];
        // Had, offered, then cost: 2 of 5 pieces costing 300 print as "2/5 300".
        std::snprintf(gear, sizeof gear, "%d/%d %d", p.gearCarried, p.gearPieces, p.gearCost);
        std::snprintf(line, sizeof line,
                      "%-12s %-9s %7lld %7.1f %5.1f %6d %7d %5d %5d %6d %6d %11s %9s %6d\n",
                      r.heroClass.c_str(), kPlaceNames[i], static_cast<long long>(p.ticks),
                      playerMinutes(p.ticks), playerMinutes(p.readingTicks), p.deaths, p.potions, p.kills,
                      p.experience, p.earned, p.spent, gear, levels, p.quests);
        out += line;
        // Gear and hero levels are not summed; the total row leaves those two columns blank.
        total.ticks += p.ticks, total.readingTicks += p.readingTicks, total.deaths += p.deaths,
            total.potions += p.potions;
        total.kills += p.kills, total.experience += p.experience;
        total.earned += p.earned, total.spent += p.spent, total.quests += p.quests;
    }
    // The widths must match the header and the place rows, or the columns shift.
    std::snprintf(line, sizeof line, "%-12s %-9s %7lld %7.1f %5.1f %6d %7d %5d %5d %6d %6d %11s %9s %6d\n",
                  r.heroClass.c_str(), "all", static_cast<long long>(total.ticks), playerMinutes(total.ticks),
                  playerMinutes(total.readingTicks), total.deaths, total.potions, total.kills,
                  total.experience, total.earned, total.spent, "", "", total.quests);
    out += line;
    return out;
}

} // namespace pt
