#pragma once
// The stats screen (the hero's seven stats with their values, and the info panel above them), the
// spending of stat points on an upgrade, and the quest list.

#include "model/game_world.h"

#include <cstdint>

// Fills statsValues entries 1 to 7 ("value/base" of each stat, in the order of statsList) and
// opens statsList with them beside it.
void buildStatsValues(GameWorld& world);

// Fills the four info lines for the hero (class and level; points and experience; weapon; an empty
// line) and shows his portrait. The menu window calls it on every frame of the stats list, so it
// builds in place and allocates nothing.
void buildStatsInfo(GameWorld& world);

// Spends two stat points on the stat of choice 1 to 7 (numbered as statsList). With fewer than two
// points it only shows "No points". The points go before the cap is looked at, and a raised stat is
// written whole, so a modifier it carried (damage, a potion) is gone.
void spendStatPoints(GameWorld& world, std::int32_t choice);

// Fills questList with one line per quest-log row ("<empty>", the title with "(done)" when
// finished, or "<N/A>" for a quest of another level) and opens it.
void buildQuestList(GameWorld& world);
