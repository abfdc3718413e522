#pragma once
// Villagers and portals as the hero meets them: the bumps of the movement rules and the villagers'
// quest indicator, refreshed by the world update. Also the quest log: a villager's quest templates
// are copied into free rows of the hero's log when taken and paid out when completed.
//
// Progress through the game is one number, levelsUnlocked: a level below it counts as done, so its
// villagers deal in no quests and its quest gates stand open.

#include "model/game_world.h"

#include <cstdint>

// Ticks of the pause between using a portal and arriving.
constexpr std::int16_t kTeleportPauseTicks = 20;

// The hero bumped into a villager: a quest completed or given, else trade, travel or idle talk.
void talk(GameWorld& world, std::int16_t villager);

// The hero bumped into a portal. True when a teleport was started or its destination was valid;
// on false the hero is put back on the centre of his tile.
bool usePortal(GameWorld& world, std::int16_t portal);

// With act, completes or gives one quest of the villager; without act, only sets the villager's
// indicator (status 2) when acting would do something.
void questCheck(GameWorld& world, std::int16_t villager, bool act);

// The first quest-log row holding quest id, else -1; id 0 finds a free log row.
std::int16_t findQuest(const GameWorld& world, std::int16_t id);

// Whether the quest of template can be taken (not taken or done already, and the log has room);
// with take it is copied into the log as taken and its text is shown.
bool offerQuest(GameWorld& world, std::int16_t questTemplate, bool take);

// Pays out the quest of a log row (money, reward item, unlocked levels) and shows its completion
// text. Unlocking levels empties the whole log, the finished quest included.
void completeQuest(GameWorld& world, std::int16_t logRow);
