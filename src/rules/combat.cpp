#include "rules/combat.h"

#include "model/entity.h"
#include "model/text.h"
#include "model/text_numbers.h"
#include "rules/inventory.h"
#include "rules/movement.h"
#include "rules/notify.h"

namespace {

// Rolls out of 100 at or below this are critical, for blows and projectiles alike.
constexpr std::int32_t kCriticalRoll = 5;
// A hero's surprise blow lands on rolls up to this.
constexpr std::int32_t kAmbushRoll = 90;
// The hit chance never falls below this, so rolls up to it always hit.
constexpr std::int32_t kLeastChance = 25;
constexpr std::int32_t kMeleeBaseChance = 50;
constexpr std::int32_t kShotBaseChance = 60;
// A critical adds this share (in percent) of the top damage. A projectile deals it all; a melee
// blow is then held to its weapon's range, so a melee critical deals exactly the top damage.
constexpr std::int32_t kCriticalBonus = 40;

constexpr std::int16_t kBlowNotice = 6;
constexpr std::int16_t kShotNotice = 7;
constexpr std::int16_t kAmbushNotice = 7;
constexpr std::int16_t kDoubleStrikeNotice = 7;

// A homing projectile counts as aligned with its target closer than this along an axis.
constexpr std::int32_t kHomingAlign = 8;

// A stat of a row the level data names; a row outside the table fights with nothing.
std::int32_t stat(const GameWorld& world, std::int32_t row, int column) {
    if (!isEntityRow(world, row)) return 0;
    return statValue(world, static_cast<std::int16_t>(row), static_cast<std::int16_t>(column));
}

bool isFighter(std::int16_t category) {
    return category == category::Monster || category == category::Hero;
}

std::int32_t sign(std::int32_t v) {
    return v < 0 ? -1 : v > 0 ? 1 : 0;
}

// ((diff * 65 + m * 35) / 100) * 10 + base, never below kLeastChance.
std::int32_t hitChance(std::int32_t diff, std::int32_t m, std::int32_t base) {
    std::int32_t chance = ((diff * 65 + m * 35) / 100) * 10 + base;
    return chance < kLeastChance ? kLeastChance : chance;
}

std::int32_t clampDamage(std::int32_t damage, std::int32_t low, std::int32_t high) {
    if (damage > high) damage = high;
    if (damage < low) damage = low;
    return damage;
}

// What a weapon row (or the fists) deals.
struct Arms {
    bool armed;
    std::int32_t delay, low, high;
};
Arms armsOf(const GameWorld& world, std::int16_t weaponRow) {
    if (weaponRow > 0 && isEntityRow(world, weaponRow)) {
        const std::int16_t* w = world.entities[weaponRow];
        return {true, w[col::AttackDelay], w[col::MinDamage], w[col::MaxDamage]};
    }
    return {false, kUnarmedDelay, kUnarmedMinDamage, kUnarmedMaxDamage};
}

// Fires the weapon's templates in order. False when the shooter ran out of MP, which ends the
// whole attack.
bool fireVolley(GameWorld& world, std::int16_t shooter, std::int16_t weaponRow) {
    const std::int16_t* w = world.entities[weaponRow];
    const std::int32_t first = w[col::FirstShotTemplate];
    const std::int32_t count = w[col::ShotTemplateCount];
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t t = first + i;
        if (!isEntityRow(world, t)) break; // templates past the table's end do not exist
        const std::int16_t cost = world.entities[t][col::ShotMpCost];
        if (statValue(world, shooter, col::Mp) < cost) return false;
        // Paid even when the pool has no room for this shot.
        addStatModifier(world, shooter, col::Mp, -cost);
        spawnProjectile(world, static_cast<std::int16_t>(t), shooter);
    }
    return true;
}

// The effect of a projectile that reached its target's last hit frame.
void landShot(GameWorld& world, std::int16_t row, std::int16_t target) {
    const std::int16_t* p = world.entities[row];
    const std::int16_t shooter = p[col::ShotShooter];
    const std::int32_t dexS = stat(world, shooter, col::Dex);
    const std::int32_t dexT = stat(world, target, col::Dex);
    const std::int32_t m = stat(world, shooter, col::Str) - stat(world, target, col::Def) / 2;
    const std::int32_t diff = dexS - dexT;
    const std::int32_t chance = hitChance(diff, m, kShotBaseChance);
    const std::int32_t roll = randomBelow(world, 100);

    // The damage is the negative of the first pair's amount; a beneficial shot (amount 0 or more)
    // ends up with no override and applies its pairs as they are.
    const std::int32_t a = -std::int32_t(p[col::EffectAmount1]);
    std::int32_t t;
    if (roll <= kCriticalRoll) {
        t = a + (a * kCriticalBonus) / 100;
    } else if (roll <= chance) {
        const std::int32_t lo = a / 3;
        t = lo + randomBelow(world, a - lo + 1);
        t = t + (t * (m * 3 - dexT + dexS)) / 100;
        t = clampDamage(t, lo, a);
    } else {
        notifyTextOr(world, kTextMiss, u"x", kShotNotice, style::ByHero);
        return;
    }
    const std::int16_t override = static_cast<std::int16_t>(t > 32767 ? 32767 : t < -32768 ? -32768 : t);
    applyEffects(world, row, target, true, override);

    // A shot with speed of its own pins the target down until the drift gives its speed back.
    if (statValue(world, row, col::Speed) > 0 && statModifier(world, target, col::Speed) == 0)
        addStatModifier(world, target, col::Speed, -statValue(world, target, col::Speed));
}

// A projectile at its target: it sticks (repeating) or lands once and is gone.
void updateHitting(GameWorld& world, std::int16_t row) {
    std::int16_t* p = world.entities[row];
    const std::int16_t target = p[col::Target];
    if (!isEntityRow(world, target)) {
        freeProjectile(world, row);
        return;
    }
    const std::int16_t frames = sheetFrames(world, row, action::Hitting);
    // A hit sheet without frames has only frame 0, which is then its last.
    const std::int16_t lastFrame = static_cast<std::int16_t>(frames > 0 ? frames - 1 : 0);
    const bool fighter = isFighter(rowCategory(world, target));
    if (statValue(world, target, col::Hp) <= 0) {
        freeProjectile(world, row);
        return;
    }
    const std::int16_t* t = world.entities[target];
    if (p[col::ShotRepeat] > 0) {
        p[col::X] = t[col::X];
        p[col::Y] = static_cast<std::int16_t>(t[col::Y] - kStuckRaise);
        if (fighter) {
            if (clockSince(world, p[col::ShotLastRepeat]) < p[col::ShotRepeat]) {
                animate(world, row);
                return;
            }
            p[col::ShotLastRepeat] = world.clock;
        }
    }
    if (p[col::Frame] != lastFrame) {
        animate(world, row);
        return;
    }
    if (fighter) landShot(world, row, target);
    if (p[col::ShotRepeat] > 0 && fighter) return;
    freeProjectile(world, row);
}

// One step of a flying projectile, and what it meets there.
void updateFlying(GameWorld& world, std::int16_t row) {
    std::int16_t* p = world.entities[row];
    const std::int16_t target = p[col::Target];
    std::int32_t sx, sy;
    if (p[col::ShotHoming] >= 1 && target >= 0 && isEntityRow(world, target)) {
        const std::int16_t* t = world.entities[target];
        sx = sign((std::int32_t(t[col::X]) - p[col::X]) / kHomingAlign);
        sy = sign((std::int32_t(t[col::Y]) - p[col::Y]) / kHomingAlign);
        p[col::ShotDirection] = world.facingAngles[sx + 1][sy + 1];
    } else {
        // Directions come from level data: any angle is read as its place on the circle.
        std::int32_t angle = p[col::ShotDirection] % 360;
        if (angle < 0) angle += 360;
        sx = world.octantStepX[angle / 45];
        sy = world.octantStepY[angle / 45];
    }
    const std::int32_t speed = statValue(world, row, col::Speed);
    const auto nx = static_cast<std::int16_t>(p[col::X] + sign(sx) * speed);
    const auto ny = static_cast<std::int16_t>(p[col::Y] + sign(sy) * speed);
    if (nx >= world.mapWidthUnits || nx <= 0 || ny >= world.mapHeightUnits || ny <= 0) {
        freeProjectile(world, row);
        return;
    }
    p[col::X] = nx;
    p[col::Y] = ny;

    const std::int32_t tx = tileOf(world, nx), ty = tileOf(world, ny);
    if (!cellPassable(world, tx, ty)) {
        freeProjectile(world, row);
        return;
    }
    const std::int16_t o = cellOccupant(world, tx, ty);
    if (o == -1) {
        animate(world, row);
        return;
    }
    // Items, villagers, portals and scenery absorb projectiles.
    if (!isFighter(rowCategory(world, o))) {
        freeProjectile(world, row);
        return;
    }
    const std::int16_t shooter = p[col::ShotShooter];
    if (o == shooter && !(p[col::Flags] & flag::TargetsShooter)) {
        animate(world, row); // a shot passes its own shooter
        return;
    }

    p[col::Target] = o;
    if (isEntityRow(world, shooter)) world.entities[shooter][col::Target] = o; // it turns on what it hit
    setAction(world, row, action::Hitting);
    // The noise may wake the monster even off screen; a stealthy hero makes less of it.
    if (randomBelow(world, 100) < (25 - stat(world, world.playerRow, col::Stealth)) * 2) world.alertedRow = o;
    animate(world, row);
}

} // namespace

void attack(GameWorld& world, std::int16_t attacker, std::int16_t weaponRow, std::int32_t distX,
            std::int32_t distY) {
    if (!isEntityRow(world, attacker)) return;
    std::int16_t* a = world.entities[attacker];
    const Arms arms = armsOf(world, weaponRow);
    const std::int32_t speed = statValue(world, attacker, col::Speed);
    const std::int32_t required = arms.delay - (speed * arms.delay) / 100;
    if (clockSince(world, a[col::LastAttack]) < required) return;

    a[col::LastAttack] = world.clock;
    setAction(world, attacker, action::Attacking);

    const bool melee = distX <= kMeleeRange && distY <= kMeleeRange;
    if (arms.armed && world.entities[weaponRow][col::FirstShotTemplate] > 0 && !melee) {
        if (!fireVolley(world, attacker, weaponRow)) return;
    } else {
        meleeStrike(world, attacker, weaponRow, a[col::Target]);
    }

    if (arms.armed && (world.entities[weaponRow][col::Flags] & flag::ShotItem)) {
        std::int16_t& count = world.entities[weaponRow][col::Count];
        count = static_cast<std::int16_t>(count - 1);
        if (count <= 0) removeItem(world, weaponRow, true);
    }
}

void meleeStrike(GameWorld& world, std::int16_t attacker, std::int16_t weaponRow, std::int16_t target) {
    if (!isEntityRow(world, attacker)) return;
    const std::int32_t dexA = statValue(world, attacker, col::Dex);
    const std::int32_t stl = statValue(world, attacker, col::Stealth);
    if (target < 0 || target == attacker || !isEntityRow(world, target)) return;

    const Arms arms = armsOf(world, weaponRow);
    const std::int32_t m = statValue(world, attacker, col::Str) - statValue(world, target, col::Def) / 2;
    const std::int32_t roll = randomBelow(world, 100);
    const std::int32_t diff = dexA - statValue(world, target, col::Dex);
    const std::int32_t chance = hitChance(diff, m, kMeleeBaseChance);

    const bool byHero = attacker == world.playerRow;
    const std::int16_t style = byHero ? style::ByHero : style::OnHero;
    if (byHero && stl > 0 && world.entities[target][col::Target] == -1 && roll <= kAmbushRoll) {
        // Caught unawares: the full weapon plus twice the stealth, whatever the defence.
        addStatModifier(world, target, col::Hp, -(arms.high + 2 * stl));
        notifyTextOr(world, kTextAmbush, u"ambush!", kAmbushNotice, style::Ambush);
        world.attackJitter = 0;
        return;
    }

    std::int32_t damage = 0;
    const bool critical = roll <= kCriticalRoll;
    const bool hit = !critical && roll < chance;
    if (critical) {
        damage = arms.high + (arms.high * kCriticalBonus) / 100;
        notifyTextOr(world, kTextPlus, u"+", kBlowNotice, style);
    } else if (hit) {
        damage = arms.low + randomBelow(world, arms.high - arms.low + 1);
        damage = damage + (damage * (m * 3 + diff)) / 100;
    } else {
        notifyTextOr(world, kTextMiss, u"x", kBlowNotice, style);
    }
    if (critical || hit) {
        damage = clampDamage(damage, arms.low, arms.high);
        addStatModifier(world, target, col::Hp, -damage);
    }
    if (hit) {
        formatNumber(world, damage, world.messageBuffer);
        notify(world, world.messageBuffer, kBlowNotice, style);
    }
    if (byHero)
        world.soundCue = damage > 0 ? cue::HeroHit : cue::HeroMiss;
    else
        world.soundCue = damage > 0 ? cue::MonsterHit : cue::MonsterMiss;

    if (byHero) {
        // Stealth against the target's, over stealth plus delay. With nothing to divide by (no
        // stealth and a weapon without delay, which strikes on every update anyway) there is no
        // double strike; the roll is still drawn, so the rolls that follow stay the same.
        const std::int32_t divisor = stl + arms.delay;
        const std::int32_t w =
            divisor != 0
                ? static_cast<std::int16_t>(((stl - statValue(world, target, col::Stealth)) * 100) / divisor)
                : -1;
        world.attackJitter = 0;
        if (randomBelow(world, 100) <= w) {
            // The next attack is ready two clock units from now.
            world.entities[attacker][col::LastAttack] =
                static_cast<std::int16_t>(world.clock - arms.delay + 2);
            notifyTextOr(world, kTextDoubleStrike, u"double strike", kDoubleStrikeNotice, style::Plain);
        }
    }
}

std::int16_t spawnProjectile(GameWorld& world, std::int16_t templateRow, std::int16_t shooter) {
    if (world.projectileRowCount <= 0 || world.projectileActive >= world.projectileRowCount) return -1;
    if (!isEntityRow(world, templateRow) || !isEntityRow(world, shooter)) return -1;
    if (world.entities[templateRow][col::Kind] == -1) return -1; // an empty template fires nothing

    std::int16_t row = -1;
    const std::int32_t end = world.projectileFirstRow + world.projectileRowCount;
    for (std::int32_t r = world.projectileFirstRow; r < end; ++r) {
        if (isEntityRow(world, r) && world.entities[r][col::Kind] == -1) {
            row = static_cast<std::int16_t>(r);
            break;
        }
    }
    if (row == -1) return -1;

    copyRow(world, row, templateRow);
    std::int16_t* p = world.entities[row];
    const std::int16_t* s = world.entities[shooter];
    p[col::Target] = (p[col::Flags] & flag::TargetsShooter) ? shooter : s[col::Target];
    // The template's offset turns the shot from the shooter's facing, so templates make a spread.
    std::int32_t angle = (std::int32_t(p[col::ShotDirection]) + s[col::Facing]) % 360;
    if (angle < 0) angle += 360;
    p[col::ShotDirection] = static_cast<std::int16_t>(angle);
    p[col::X] = s[col::X];
    p[col::Y] = s[col::Y];
    p[col::ShotShooter] = shooter;
    p[col::ShotSpawnClock] = world.clock;
    p[col::Action] = action::Flying;
    p[col::Frame] = 0;
    world.projectileActive = static_cast<std::int16_t>(world.projectileActive + 1);
    return row;
}

void freeProjectile(GameWorld& world, std::int16_t row) {
    // Freeing a free row twice would count the pool down below what is in use.
    if (!isEntityRow(world, row) || world.entities[row][col::Kind] == -1) return;
    world.entities[row][col::Kind] = -1;
    if (world.projectileActive > 0)
        world.projectileActive = static_cast<std::int16_t>(world.projectileActive - 1);
}

void updateProjectile(GameWorld& world, std::int16_t row) {
    if (!isEntityRow(world, row) || world.entities[row][col::Kind] == -1) return;
    const std::int16_t* p = world.entities[row];
    if (clockSince(world, p[col::ShotSpawnClock]) > p[col::ShotLifetime]) {
        freeProjectile(world, row);
        return;
    }
    if (p[col::Action] == action::Hitting)
        updateHitting(world, row);
    else
        updateFlying(world, row);
}
