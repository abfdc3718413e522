#pragma once
// The hero's inventory. Items are entity rows: on the map a registered row, in the inventory a
// copy of it in one of the hero's slot rows, in a shop a stock row copied on every purchase.
// Stacking, effects, using up, dropping and selling live here; wearing and using items is the
// equipment's, taking items in (pick-up, reward, purchase) is acquire.h's.
//
// Every refusal is a notification that leaves the rows as they were; refusals of removeItem and
// dropStack also ask for the refusal sound.

#include "model/game_world.h"

#include <cstdint>

// A stack takes more items only while it holds fewer than this many.
constexpr std::int16_t kStackLimit = 15;

// The inventory slot that would receive item: the first stack it joins (same kind, sameItem, fewer
// than kStackLimit), else the first empty slot, else -1.
std::int16_t findSlot(GameWorld& world, std::int16_t item);

// Whether item stacks with slot: same kind and, for items with a distinct marker, every column but
// position, animation, count, owner and map row equal; otherwise the same name.
bool sameItem(const GameWorld& world, std::int16_t item, std::int16_t slot);

// Applies item's three effect pairs to target: to its modifiers (wearing off by the drift) when
// asModifier, else to its base values. With asModifier and override above 0 every pair applies
// -override instead of its amount. Each pair shows "<stat> <amount>".
void applyEffects(GameWorld& world, std::int16_t item, std::int16_t target, bool asModifier,
                  std::int16_t override);

// one: uses up one of the stack (the slot empties with the last); otherwise drops the whole stack
// beside the hero. A worn item is refused.
void removeItem(GameWorld& world, std::int16_t slot, bool one);

// Puts the whole stack of slot on a free cell beside the hero, in the map row that represents it
// (a spare row is handed out the first time).
void dropStack(GameWorld& world, std::int16_t slot);

// Sells one of item's stack for half its price; false when refused (worn, no price).
bool sellOne(GameWorld& world, std::int16_t item);
