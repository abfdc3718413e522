#pragma once
// What to do next, decided from the level's own data as the world shows it: the quests of the
// villagers on the map and the hero's quest log, what each quest needs and who or what gives it
// (items lying about, monsters' loot, traders' stock), keys and the doors they open, portals, and
// the villager or portal that offers travel onward. No route is written down anywhere.

#include "observe.h"
#include "pathfind.h"

#include <cstdint>

namespace pt {

enum class GoalKind {
    None,
    TakeQuest, // talk to a villager who has a quest to give
    HandIn,    // talk to the owner of a quest whose needs are met
    PickUp,    // walk into an item lying on the map
    Hunt,      // kill a monster (for its loot, or because it is in the way)
    Shop,      // talk to a trader with something to buy or sell
    OpenDoor,  // walk into a locked portal with its key in the bag
    Travel,    // talk to (or walk into) what offers travel to the next place
};

const char* goalName(GoalKind kind);

struct Goal {
    GoalKind kind = GoalKind::None;
    int target = -1;       // the row to walk into
    int quest = -1;        // the quest row it serves (template or log row), -1 for none
    int item = -1;         // the item row it is after, -1 for none
    std::int32_t cost = 0; // path cost to stand next to the target
    bool sameAs(const Goal& other) const { return kind == other.kind && target == other.target; }
};

// Targets given up on for a while (they could not be reached or did not lead anywhere).
struct Shunned {
    static constexpr int kSize = 32;
    int row[kSize] = {};
    std::int64_t until[kSize] = {};
    int count = 0;
    void add(int r, std::int64_t untilTick);
    bool has(int r, std::int64_t now) const;
};

// Fills the grid from the map as the hero would walk it: passable tiles, free or holding an item
// (walking into an item picks it up), locked doors whose key he carries, portals that would take
// him, and his own cell. Creatures, villagers, scenery and closed doors block.
void buildGrid(const View& v, PathGrid& grid);

// The next goal for the hero on this place, or kind None with why filled in (a sentence for the
// dead-end report). field is the cost field from the hero's cell over grid. With mainPathOnly only
// the quests the place's main path needs are taken: the one that opens the next place and those it
// waits for.
Goal chooseGoal(const View& v, const PathGrid& grid, const PathField& field, const Shunned& shunned,
                std::int64_t now, char* why, int whyCapacity, bool mainPathOnly = false);

// Describes a goal for messages: "take the quest of Wren", "pick up Rat Tail at (4, 25)".
void describeGoal(const View& v, const Goal& goal, char* out, int capacity);

// ---- the hero and his things --------------------------------------------------------------------------

bool usableBy(const View& v, int item);     // class and level allow it
int weaponScore(const View& v, int item);   // for comparing weapons of the hero's kind
bool healing(const View& v, int item);      // a consumable that gives HP
int healAmount(const View& v, int item);    // the HP it gives
int healingCount(const View& v);            // healing consumables carried
bool restoresMana(const View& v, int item); // a consumable that gives MP
int manaCount(const View& v);               // mana consumables carried
bool castsForMana(const View& v);           // the hero's weapon pays mana for its shots
bool placeQuestsOver(const View& v);        // the place's quests can no longer be given or taken
// A monster that leaves the one thing a quest asks for: a place's boss.
bool holdsAQuestsOneThing(const View& v, int monster);

// An inventory slot whose item is worth wearing (a better weapon, a wearable of a category none is
// worn of), -1 for none.
int slotToEquip(const View& v);
// The stat (1 to 7, the stats list's order) to spend points on for the hero's class.
int statToRaise(const View& v, int pointsSpentBefore);

// Empty inventory slots; below kRoomKept the hero sells gear he has outgrown, so that what the
// quests ask for still fits.
constexpr int kRoomKept = 6;
int freeSlots(const View& v);
// Trading with trader: the next thing to sell (an inventory slot) and to buy (a stock row), -1 for
// none. Selling comes first: it pays for the buying.
int nextSale(const View& v);
// The nearest reachable trader selling a healing draught the hero can pay for, -1 for none.
int draughtSeller(const View& v, const PathGrid& grid, const PathField& field);
int nextPurchase(const View& v, int trader);

// The pieces of gear the place's traders sell for the hero's class (weapons and wearables, not
// draughts, knives or arrows): how many, what they cost together, and the stock rows of those the
// hero carries now (to at most 16).
struct GearOnOffer {
    int pieces = 0, cost = 0, carried = 0;
    int carriedRows[16] = {};
};
GearOnOffer gearOnOffer(const View& v);

} // namespace pt
