#pragma once
// Fighting: which monster to deal with, how to get it as the hero's target and keep striking, and
// when to drink. Every answer is an intention for the hand on the keys (see Hand in driver.h).

#include "observe.h"
#include "pathfind.h"

namespace pt {

struct Shunned;

// The monster the hero must deal with now: his own target while it is close, else the one fought
// last (kept, so that a hero halfway between two cells does not turn from one to another), else
// the nearest one that is after him within two tiles; those in passBy (a hound behind its pen's
// fence: neither can reach the other) are let be. -1 for none. Two tiles off, a monster counts
// only when the hero can stand beside it in at most two steps more than the straight way, along a
// way that keeps within its range (field is the cost field from his cell): one behind a wall or
// across water can come at him no more than he at it, and turning to go round to it would walk
// him out of its range, where his way on brings him back.
int threat(const View& v, const PathGrid& grid, const PathField& field, const Shunned* passBy = nullptr,
           std::int64_t now = 0, int last = -1);

// Whether HP is low enough to drink (below two fifths of its base).
bool hurt(const View& v);
// Whether the hero fights with projectiles and is short of the mana for a volley.
bool outOfMana(const View& v);

// What the hand should do about a consumable: press the quick-use key, cycle the quick slot, or
// nothing (none carried). wantHealing picks a healing draught, else a mana draught.
enum class DrinkStep { None, Use, Cycle };
DrinkStep drinkStep(const View& v, bool wantHealing);

// One step of a fight against monster m, as a key to hold (a direction, to bump it and make it the
// target), a key to press (the action key, to strike), a cell to walk toward, or nothing (wait).
struct FightStep {
    enum Kind { Wait, Press, Hold, WalkTo } kind = Wait;
    int key = 0;   // Press and Hold
    int cell = -1; // WalkTo: a grid cell index
};
FightStep fightStep(const View& v, const PathGrid& grid, const PathField& field, int m);

// Throwing from the quick slot (knives, barbed arrows) at monster m standing two or three tiles
// away in a straight, clear line: the key to press next (cycle the slot to the shot item, turn to
// face the monster, throw), or false when a throw does not fit.
bool throwKey(const View& v, int m, int& key);

// The arrow key that moves the hero from cell a to the four-neighbour cell b (grid width w).
int directionKey(const Keys& keys, int a, int b, int w);

} // namespace pt
