#include "rules/inventory.h"
#include "rules/combat.h"
