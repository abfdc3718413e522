#pragma once
// Deaths: the monster and hero updates notice a non-positive "HP" and call in here; the world
// update brings the hero back when the death pause is over. Experience and levels come with the
// kills. Items, money and levels are never lost.

#include "model/game_world.h"

#include <cstdint>

// Ticks of the pause between a death and the respawn.
constexpr std::int16_t kDeathPauseTicks = 40;

// Experience needed for the next level: the hero's level times this. It counts from 0 again after
// every level-up.
constexpr std::int16_t kXpPerLevel = 100;
// What a level-up adds to the HP and MP bases, and to the unspent stat points.
constexpr std::int16_t kLevelUpHpMp = 4;
constexpr std::int16_t kLevelUpPoints = 2;
// A death costs the hero his level times this in experience (never below 0).
constexpr std::int16_t kDeathXpPerLevel = 10;

// Experience for killing monster, by its level against the hero's (-4..+4, from
// xpByLevelDifference); a level-0 monster gives nothing. At most one level-up per kill.
void grantExperience(GameWorld& world, std::int16_t monster);

// A monster whose HP is gone: experience for the hero, then loot or nothing left on the map.
void killMonster(GameWorld& world, std::int16_t monster);
// The hero's HP is gone: experience lost and the death pause started.
void startHeroDeath(GameWorld& world);
// The death pause is over: the hero stands at the spawn marker again with full attributes.
void respawnHero(GameWorld& world);
