#include "rules/quests.h"

// Quests, trade, travel and teleports are still to come; the callers are in place. A portal that
// does nothing reports no teleport, as a sign does.
void talk(GameWorld&, std::int16_t) {}

bool usePortal(GameWorld&, std::int16_t) {
    return false;
}

void questCheck(GameWorld&, std::int16_t, bool) {}
