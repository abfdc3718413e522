#pragma once
// Items and the hero's inventory. Items are entity rows: on the map a registered row, in the
// inventory a copy of it in one of the hero's slot rows, in a shop a stock row copied on every
// purchase. The movement and world-update rules call in here when the hero bumps into an item and
// when the quick-use command is given; the item and trade menus, combat and quests call in too.
//
// Every refusal is a notification that leaves the rows as they were; refusals of useItem,
// removeItem, dropStack and buyOne also ask for the refusal sound.

#include "model/game_world.h"

#include <cstdint>

// A stack takes more items only while it holds fewer than this many.
constexpr std::int16_t kStackLimit = 15;
// The most coins the hero can carry.
constexpr std::int16_t kMoneyCap = 30000;

// The inventory slot that would receive item: the first stack it joins (same kind, sameItem, fewer
// than kStackLimit), else the first empty slot, else -1.
std::int16_t findSlot(GameWorld& world, std::int16_t item);

// Whether item stacks with slot: same kind and, for items with a distinct marker, every column but
// position, animation, count, owner and map row equal; otherwise the same name.
bool sameItem(const GameWorld& world, std::int16_t item, std::int16_t slot);

// Puts item into the hero's inventory. fromMap: picked up from the map (it leaves its cell), as
// opposed to a quest reward, which lands beside the hero when the inventory is full. Coins become
// money at once. A weapon is put on by itself when the hero has none.
void takeItem(GameWorld& world, std::int16_t item, bool fromMap);

// Applies item's three effect pairs to target: to its modifiers (wearing off by the drift) when
// asModifier, else to its base values. With asModifier and override above 0 every pair applies
// -override instead of its amount. Each pair shows "<stat> <amount>".
void applyEffects(GameWorld& world, std::int16_t item, std::int16_t target, bool asModifier,
                  std::int16_t override);

// Equips or uses an inventory item. silent: no taking off of other worn items, and a worn item is
// marked again (the save file re-marks worn items that way); apply: the item's effects are applied.
void useItem(GameWorld& world, std::int16_t item, bool silent, bool apply);

// Takes a worn item off, taking its effects off the hero's base values.
void unequipItem(GameWorld& world, std::int16_t item);

// one: uses up one of the stack (the slot empties with the last); otherwise drops the whole stack
// beside the hero. A worn item is refused.
void removeItem(GameWorld& world, std::int16_t slot, bool one);

// Puts the whole stack of slot on a free cell beside the hero, in the map row that represents it
// (a spare row is handed out the first time).
void dropStack(GameWorld& world, std::int16_t slot);

// Sells one of item's stack for half its price; false when refused (worn, no price).
bool sellOne(GameWorld& world, std::int16_t item);

// Buys one of a trader's stock row for three times its price; the stock row never changes.
void buyOne(GameWorld& world, std::int16_t stockRow);
