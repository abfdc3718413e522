#include "rules/world_update.h"

#include "model/entity.h"
#include "model/menu.h"
#include "model/text.h"
#include "rules/acquire.h"
#include "rules/combat.h"
#include "rules/death.h"
#include "rules/equipment.h"
#include "rules/hero_step.h"
#include "rules/inventory.h"
#include "rules/menu_dispatch.h"
#include "rules/movement.h"
#include "rules/notify.h"
#include "rules/quests.h"

#include <cstdlib>

namespace {

// Closer than this along an axis (under 5 pixels) counts as aligned when turning toward someone.
constexpr std::int32_t kAlignUnits = 24;

// Periods of the rules, in clock units.
constexpr std::int16_t kExpiryPeriod = 3;
constexpr std::int16_t kQuestIndicatorPeriod = 5;
constexpr std::int16_t kDriftPeriod = 20;
constexpr std::int16_t kNoticePeriod = 40;

bool every(const GameWorld& world, std::int16_t period) {
    return world.clock % period == 0;
}

// Sign of a truncated quotient: closer than the divisor is 0.
std::int32_t signOf(std::int32_t v, std::int32_t divisor) {
    std::int32_t q = v / divisor;
    return q < 0 ? -1 : q > 0 ? 1 : 0;
}

// A weapon that owns projectile templates fires from afar.
bool isRanged(const GameWorld& world, std::int16_t weapon) {
    return weapon > 0 && isEntityRow(world, weapon) && world.entities[weapon][col::FirstShotTemplate] > 0;
}

std::int32_t reachOf(const GameWorld& world, std::int16_t weapon) {
    return isRanged(world, weapon) ? kRangedReach : kMeleeRange;
}

struct Offset {
    std::int32_t dx, dy;
};
// From one row to another, each axis taken as a 16-bit value.
Offset offsetBetween(const GameWorld& world, std::int16_t from, std::int16_t to) {
    const std::int16_t* a = world.entities[from];
    const std::int16_t* b = world.entities[to];
    return {static_cast<std::int16_t>(b[col::X] - a[col::X]),
            static_cast<std::int16_t>(b[col::Y] - a[col::Y])};
}

void face(GameWorld& world, std::int16_t row, const Offset& toward) {
    world.entities[row][col::Facing] =
        world.facingAngles[signOf(toward.dx, kAlignUnits) + 1][signOf(toward.dy, kAlignUnits) + 1];
}

bool beyond(const Offset& o, std::int32_t reach) {
    return std::abs(o.dx) > reach || std::abs(o.dy) > reach;
}

// The direction a held command walks in.
Offset commandDirection(const GameWorld& world, std::int32_t command) {
    if (command == world.upCommand) return {0, -1};
    if (command == world.downCommand) return {0, 1};
    if (command == world.rightCommand) return {1, 0};
    if (command == world.leftCommand) return {-1, 0};
    if (command == world.upRightCommand) return {1, -1};
    if (command == world.upLeftCommand) return {-1, -1};
    if (command == world.downRightCommand) return {1, 1};
    if (command == world.downLeftCommand) return {-1, 1};
    return {0, 0};
}

bool isBound(const GameWorld& world) {
    return world.entities && world.mapCells && isEntityRow(world, world.playerRow);
}

// The portal's 20 ticks are over: the hero arrives, idle and facing east, with nothing engaged.
void finishTeleport(GameWorld& world) {
    std::int16_t hero = world.playerRow;
    placeOnTile(world, hero, world.teleportX, world.teleportY);
    settleHero(world);
    world.teleportX = world.teleportY = -1;
}

} // namespace

void updateWorld(GameWorld& world, std::int16_t clock) {
    world.clock = clock;
    if (!isBound(world)) return;

    // The pauses count updates, not clock units, and hold everything else, expiry included.
    if (world.deathCountdown > 0) {
        if (--world.deathCountdown > 0) return;
        respawnHero(world);
    }
    if (world.teleportCountdown > 0) {
        if (--world.teleportCountdown > 0) return;
        finishTeleport(world);
    }

    if (world.currentMenu && world.menuChoice != 0) dispatchMenuChoice(world);
    if (world.quitRequested) return;

    // The held commands work under a menu or the text box too. The menu command stays pending, so
    // the game menu is opened afresh for as long as it is held.
    std::int16_t* hero = world.entities[world.playerRow];
    if (world.pendingCommand == world.menuCommand) {
        world.inventoryMode = 0;
        world.selectedItemRow = -1;
        world.upgradeChoice = -1;
        openMenu(world, &world.gameMenu);
    }
    if (world.pendingCommand == world.nextQuickItemCommand) {
        cycleQuickItem(world);
        world.pendingCommand = -1;
    }
    if (world.pendingCommand == world.useQuickItemCommand) {
        std::int16_t item = hero[col::QuickItem];
        if (item > 0 && isEntityRow(world, item) && world.entities[item][col::Kind] > 0) {
            useItem(world, item, false, true);
            world.pendingCommand = -1;
        }
    }

    if (!world.currentMenu && !world.textBox) {
        updateHero(world);
        updateVisibleArea(world);
        updateProjectiles(world);
    }

    if (every(world, kExpiryPeriod)) expireNotification(world);
}

void updateHero(GameWorld& world) {
    const std::int16_t hero = world.playerRow;
    std::int16_t* h = world.entities[hero];

    if (h[col::Money] > kMoneyCap) h[col::Money] = kMoneyCap;
    if (every(world, kDriftPeriod)) driftStats(world, hero);
    if (statValue(world, hero, col::Hp) <= 0) {
        startHeroDeath(world);
        return;
    }

    const std::int16_t weapon = h[col::Weapon];
    const std::int16_t target = h[col::Target];
    const std::int32_t reach = reachOf(world, weapon);

    if (h[col::StatPoints] > 0)
        h[col::Status] = static_cast<std::int16_t>(h[col::Status] | status::StatPoints);
    else
        h[col::Status] = static_cast<std::int16_t>(h[col::Status] & ~status::StatPoints);

    // The action command engages the attack; a ranged weapon fires at once, target or not.
    if (world.pendingCommand == world.actionCommand) {
        if (world.autoAttack) world.attackJitter = static_cast<std::int16_t>(randomBelow(world, 3) * 2 - 2);
        world.pendingCommand = -1;
        world.autoAttack = 1;
        if (isRanged(world, weapon)) attack(world, hero, weapon, kForceRanged, kForceRanged);
    }
    if (target < 1) world.autoAttack = 0;

    if (world.autoAttack && target > 0 && isEntityRow(world, target)) {
        Offset to = offsetBetween(world, hero, target);
        if (beyond(to, reach)) {
            world.soundCue = cue::Refused;
        } else {
            face(world, hero, to);
            attack(world, hero, weapon, std::abs(to.dx), std::abs(to.dy));
        }
    }

    // An attack animation plays on to its last frame unless a new command cuts it short.
    std::int16_t frame = h[col::Frame];
    bool attackPlaying =
        h[col::Action] == action::Attacking && frame < sheetFrames(world, hero, action::Attacking) - 1 &&
        (frame <= 0 || world.pendingCommand == world.actionCommand || world.pendingCommand == -1);
    if (!attackPlaying) {
        Offset d = commandDirection(world, world.pendingCommand);
        if (heroStep(world, d.dx, d.dy))
            world.soundCue = cue::Step;
        else
            world.pendingCommand = -1; // a blocked or empty step ends the command
        std::int16_t aim = h[col::Target];
        if (aim > 0 && isEntityRow(world, aim) && beyond(offsetBetween(world, hero, aim), reach))
            h[col::Target] = -1;
    }

    animate(world, hero);
}

void updateVisibleArea(GameWorld& world) {
    const std::int16_t hero = world.playerRow;
    std::int32_t tx = tileOf(world, world.entities[hero][col::X]);
    std::int32_t ty = tileOf(world, world.entities[hero][col::Y]);
    std::int32_t x0 = tx - divideRoundUp(world, world.viewColumns, 2);
    std::int32_t y0 = ty - divideRoundUp(world, world.viewRows, 2);
    if (x0 < 0) x0 = 0;
    if (y0 < 0) y0 = 0;
    // Cells are read as the scan reaches them: a creature that steps into a cell still ahead is
    // met, and updated, a second time.
    for (std::int32_t i = 0; i <= world.viewRows; ++i) {
        for (std::int32_t k = 0; k <= world.viewColumns; ++k) {
            if (x0 + k >= world.mapWidth || y0 + i >= world.mapHeight) break;
            std::int16_t o = cellOccupant(world, x0 + k, y0 + i);
            if (o == -1 || o == hero) continue;
            updateEntity(world, o);
            if (o == world.alertedRow) world.alertedRow = -1;
        }
    }
    if (world.alertedRow != -1) updateEntity(world, world.alertedRow);
}

void updateEntity(GameWorld& world, std::int16_t row) {
    switch (rowCategory(world, row)) {
    case category::Scenery:
        animate(world, row);
        break;
    case category::Villager:
        updateVillager(world, row);
        break;
    case category::Monster:
        updateMonster(world, row);
        break;
    case category::Portal: {
        const std::int16_t* p = world.entities[row];
        // A portal that leads somewhere and asks for no quest shows as open.
        if (p[col::PortalDestX] > 0 && p[col::PortalRequiredQuest] <= 0) setAction(world, row, action::Open);
        animate(world, row);
        break;
    }
    default:
        break;
    }
}

void updateVillager(GameWorld& world, std::int16_t row) {
    face(world, row, offsetBetween(world, row, world.playerRow));
    animate(world, row);
    if (every(world, kQuestIndicatorPeriod)) {
        world.entities[row][col::Status] = 0;
        questCheck(world, row, false);
    }
}

void updateMonster(GameWorld& world, std::int16_t row) {
    const std::int16_t hero = world.playerRow;
    std::int16_t* m = world.entities[row];

    if (every(world, kDriftPeriod)) driftStats(world, row);
    std::int16_t hp = statValue(world, row, col::Hp);
    if (hp <= 0) {
        killMonster(world, row);
        // Dead, it must not be kept alive off screen: an alerted monster would be killed, and
        // reward the hero, on every update.
        if (world.alertedRow == row) world.alertedRow = -1;
        return;
    }
    const bool wounded = hp < statBase(world, row, col::Hp);
    if (wounded) m[col::Target] = hero;

    if (m[col::Target] == -1) {
        // Not yet after the hero: it looks up every 40 clock units, and a stealthy hero may slip
        // by (the roll is only made against a hero with stealth).
        if (!every(world, kNoticePeriod)) {
            animate(world, row);
            return;
        }
        std::int16_t stealth = statValue(world, hero, col::Stealth);
        if (stealth > 0 && randomBelow(world, 100) > (20 - stealth) * 5 + m[col::Level]) {
            animate(world, row);
            return;
        }
        m[col::Target] = hero;
    }

    // The chase always heads for the hero, whoever the monster is after.
    Offset to = offsetBetween(world, row, hero);
    std::int32_t sx = signOf(to.dx, kAlignUnits), sy = signOf(to.dy, kAlignUnits);
    m[col::Facing] = world.facingAngles[sx + 1][sy + 1];

    const std::int16_t weapon = m[col::Weapon];
    if (weapon > 0) {
        if (beyond(to, reachOf(world, weapon))) {
            step(world, row, sx, sy);
        } else {
            m[col::Target] = hero;
            std::int16_t& heroTarget = world.entities[hero][col::Target];
            if (heroTarget <= 0) heroTarget = row;
            attack(world, row, weapon, std::abs(to.dx), std::abs(to.dy));
        }
    } else if (wounded) {
        step(world, row, sx, sy); // unarmed: it comes closer, but never strikes
    }

    // Once the last attack frame has been up a moment, the monster stands idle again.
    if (m[col::Action] == action::Attacking &&
        m[col::Frame] == sheetFrames(world, row, action::Attacking) - 1 &&
        clockSince(world, m[col::FrameClock]) > 3)
        setAction(world, row, action::Idle);
    if (m[col::Action] != action::Idle) animate(world, row);
}

void updateProjectiles(GameWorld& world) {
    if (world.projectileActive == 0) return;
    std::int32_t end = world.projectileFirstRow + world.projectileRowCount;
    for (std::int32_t r = world.projectileFirstRow; r < end; ++r)
        if (isEntityRow(world, r) && world.entities[r][col::Kind] != -1)
            updateProjectile(world, static_cast<std::int16_t>(r));
}

void cycleQuickItem(GameWorld& world) {
    std::int16_t* h = world.entities[world.playerRow];
    const std::int32_t start = h[col::FirstInventory];
    const std::int32_t count = h[col::InventorySize];
    const std::int32_t current = h[col::QuickItem];
    // From the slot after the current one, once round; the current item is never chosen again.
    const std::int32_t e = current >= 0 ? current : start - 1;
    std::int32_t f = e + 1;
    for (std::int32_t n = 0; n < count; ++n) {
        std::int32_t g = f < start + count ? f : start;
        if (g == e) break;
        if (isEntityRow(world, g)) {
            const std::int16_t* item = world.entities[g];
            const std::int16_t kindOf = rowCategory(world, g);
            bool usable = item[col::Kind] >= 0 && !(item[col::Flags] & flag::NotUsable) &&
                          (kindOf == category::Consumable ||
                           (kindOf == category::Weapon && (item[col::Flags] & flag::ShotItem)));
            if (usable) {
                h[col::QuickItem] = static_cast<std::int16_t>(g);
                textCopy(world.messageBuffer, world.texts[item[col::Name]]);
                notify(world, world.messageBuffer, 7, style::Plain);
                return;
            }
        }
        f = g + 1;
    }
}
