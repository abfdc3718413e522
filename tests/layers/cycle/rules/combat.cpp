// Combat calls the inventory, and the inventory calls combat: a cycle of rules.
#include "rules/combat.h"
#include "rules/inventory.h"
