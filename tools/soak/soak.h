#pragma once
// The monkey soak: the real game, headless, fed random input (keys pressed and held, taps and
// drags anywhere on the screen) across the four hero classes and every place the resource pack
// holds, with the world's registry and stats checked after every tick.

#include "model/game_world.h"
#include "platform/resource_pack.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace soak {

// What must hold of a bound world after every tick: every cell's occupant stands inside that cell,
// no row is the occupant of two cells, the count of live projectiles is the number of rows in use
// in the projectile pool, every creature's HP and MP bases stay within what the packed modifier
// can take back to 0 (kMaxRaisedBase), and the hero's coins lie within 0 and the cap. Empty when
// all hold, else the first that does not.
std::string worldFault(const GameWorld& world);

struct Options {
    std::uint64_t seed = 1;
    std::int64_t ticks = 100000;       // in all, shared out over the places
    std::int64_t ticksPerRound = 4000; // a round plays one place from the start of the game on
    std::string saveDir;               // empty: a folder of its own, removed at the end
    int faultsShown = 5;
};

struct Place {
    int heroClass = 0;
    int level = 1;
    std::int64_t ticks = 0;       // ticks with the place's level running
    std::int64_t rounds = 0;      // rounds begun for it
    std::set<std::int32_t> cells; // the map cells the hero stood on
};

struct Report {
    std::int64_t ticks = 0;     // timer ticks sent
    std::int64_t checked = 0;   // ticks after which a level was running and was checked
    std::int64_t rounds = 0;    // games started
    std::int64_t faults = 0;    // ticks after which worldFault found something
    std::int64_t saves = 0;     // "Saved" shown
    std::int64_t deaths = 0;    // deaths of the hero
    std::int64_t gameExits = 0; // rounds the game ended itself (its own quit)
    std::vector<Place> places;
    std::vector<std::string> faultNotes; // the first few, with where they happened
};

// The places of the pack: level 1 of every class, and every later level whose resource is there
// with the first class's map of it.
std::vector<Place> placesOf(const platform::ResourcePack& pack);

// Runs the soak on the pack. False with a message when it cannot start (no save folder).
bool runSoak(const platform::ResourcePack& pack, const Options& options, Report& report, std::string* error);

// The report as a table: one line a place, then the totals.
std::string reportTable(const Report& report);

} // namespace soak
