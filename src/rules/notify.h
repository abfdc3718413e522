#pragma once
// How the rules tell the player what happened: a one-line notification drawn over the map for a
// while (a new one replaces the current one), a sound cue the shell plays after the update, and the
// text box, which halts the world until the player dismisses it.

#include "model/game_world.h"

#include <cstdint>

// Sound cues: the shell plays the WAVE resource 7000 + cue after the world update and clears the
// request; only the last cue asked for during one update is heard.
namespace cue {
constexpr std::int32_t None = kNoSoundCue;
constexpr std::int32_t Step = 1;     // the hero made a step
constexpr std::int32_t HeroHit = 2;  // the hero's blow did damage
constexpr std::int32_t HeroMiss = 3; // the hero's blow missed or did no damage
constexpr std::int32_t PickUp = 4;   // the hero bumped into an item (also with a full inventory)
constexpr std::int32_t Drop = 5;     // a stack was dropped on the map
constexpr std::int32_t HeroDied = 6;
constexpr std::int32_t Teleport = 7;    // a portal teleport started
constexpr std::int32_t MonsterHit = 8;  // a monster's blow did damage
constexpr std::int32_t MonsterMiss = 9; // a monster's blow missed or did no damage
constexpr std::int32_t LevelUp = 10;
constexpr std::int32_t MonsterDied = 11;
constexpr std::int32_t ItemUsed = 12; // an item was equipped or used
constexpr std::int32_t Refused = 13;  // an item operation was refused, or the target is out of reach
} // namespace cue

// Notification styles; the renderer picks the colour. Any value but the first two is drawn plain.
namespace style {
constexpr std::int16_t OnHero = -2;            // effects on the hero and monsters' blows (red)
constexpr std::int16_t ByHero = -1;            // the hero's blows and projectile misses (green)
constexpr std::int16_t Ambush = 0;             // plain
constexpr std::int16_t Plain = 1;              // plain: items, experience, the quick item
constexpr std::int16_t Death = 10;             // plain
constexpr std::int16_t None = kNoMessageStyle; // nothing shown since the level was bound
} // namespace style

// Clock units since stamp, a clock value kept in the world or a row. The clock starts again at 0
// with every level (and after about 54 minutes), so a stamp later than the clock was taken before
// the restart and counts as taken at 0: a notification or an animation frame carried over would
// otherwise stay up until the clock caught up with it.
std::int16_t clockSince(const GameWorld& world, std::int16_t stamp);

// Shows text for duration clock units (tenths of a second) from now. Nothing is queued: the text is
// not copied, so a text composed in messageBuffer changes what is shown when the buffer changes.
void notify(GameWorld& world, const char16_t* text, std::int16_t duration, std::int16_t style);

// Loads string-table text number into messageBuffer and shows it.
void notifyText(GameWorld& world, int number, std::int16_t duration, std::int16_t style);

// String-table text number into the buffer, or the built-in text when the table has none: a world
// made without the application (tests, tools) still says what happened.
void loadTextOr(const GameWorld& world, int number, char16_t* buffer, std::int32_t capacity,
                const char16_t* fallback);
// Text number (or the built-in one) shown from messageBuffer.
void notifyTextOr(GameWorld& world, int number, const char16_t* fallback, std::int16_t duration,
                  std::int16_t style);
// The same with a signed number after the text, as in "Level 4".
void notifyTextAndNumber(GameWorld& world, int number, const char16_t* fallback, std::int32_t value,
                         std::int16_t duration, std::int16_t style);

// Clears the notification once its duration has passed.
void expireNotification(GameWorld& world);

// Opens the text box on text (null closes it). The text is a level text and is not copied.
void showText(GameWorld& world, const char16_t* text);
