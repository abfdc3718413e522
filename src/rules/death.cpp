#include "rules/death.h"

#include "model/entity.h"
#include "model/text.h"
#include "model/text_numbers.h"
#include "rules/movement.h"
#include "rules/notify.h"

namespace {

constexpr std::int16_t kXpNotice = 7;
constexpr std::int16_t kLevelNotice = 10;
constexpr std::int16_t kDeathNotice = 40;
constexpr std::int32_t kMaxBase = kMaxRaisedBase; // see entity.h: HP must stay killable

bool heroPresent(const GameWorld& world) {
    return isEntityRow(world, world.playerRow);
}

// A string-table text followed by a number, as the notification.

// Writes the whole column as its base: the modifier becomes 0.
void restore(GameWorld& world, std::int16_t row, int column) {
    std::int16_t& packed = world.entities[row][column];
    packed = statBase(world, row, static_cast<std::int16_t>(column));
}

// The same with the base raised; held at kMaxRaisedBase so the stat can still reach 0.
void restoreRaised(GameWorld& world, std::int16_t row, int column, std::int32_t rise) {
    std::int32_t base = statBase(world, row, static_cast<std::int16_t>(column)) + rise;
    world.entities[row][column] = static_cast<std::int16_t>(base > kMaxBase ? kMaxBase : base);
}

void levelUp(GameWorld& world, std::int16_t threshold) {
    const std::int16_t hero = world.playerRow;
    std::int16_t* h = world.entities[hero];
    world.soundCue = cue::LevelUp;
    h[col::Xp] = static_cast<std::int16_t>(h[col::Xp] - threshold);
    // Full health and mana on the raised bases.
    restoreRaised(world, hero, col::Hp, kLevelUpHpMp);
    restoreRaised(world, hero, col::Mp, kLevelUpHpMp);
    h[col::StatPoints] = static_cast<std::int16_t>(h[col::StatPoints] + kLevelUpPoints);
    h[col::Level] = static_cast<std::int16_t>(h[col::Level] + 1);
    for (int column : {col::Str, col::Dex, col::Def, col::Speed})
        restore(world, hero, column);
    // Stealth keeps its modifier.
    notifyTextAndNumber(world, kTextLevelUp, u"Level ", h[col::Level], kLevelNotice, style::Plain);
}

// The monster's row turns into a copy of one of its loot templates, in place.
void dropLoot(GameWorld& world, std::int16_t monster, std::int16_t loot) {
    const std::int16_t x = world.entities[monster][col::X];
    const std::int16_t y = world.entities[monster][col::Y];
    const std::int16_t* t = world.entities[loot];
    if (t[col::X] <= 0) {
        // No place of its own: the loot lies where the monster fell, in the cell it held.
        copyRow(world, monster, loot);
        world.entities[monster][col::X] = x;
        world.entities[monster][col::Y] = y;
        return;
    }
    // The template names a place: the monster's cell is left, and the loot goes to the corner of
    // a free tile around that place, or nowhere when there is none.
    leaveCell(world, monster);
    copyRow(world, monster, loot);
    const std::int16_t* r = world.entities[monster];
    const std::int32_t cell = findFreeCell(world, tileOf(world, r[col::X]), tileOf(world, r[col::Y]));
    if (cell == kNoCell || cellOccupant(world, cellX(cell), cellY(cell)) != -1) return; // off the map
    placeAt(world, monster, cellX(cell) * world.unitsPerTile, cellY(cell) * world.unitsPerTile);
}

} // namespace

void grantExperience(GameWorld& world, std::int16_t monster) {
    if (!heroPresent(world) || !isEntityRow(world, monster)) return;
    const std::int16_t level = world.entities[monster][col::Level];
    if (level == 0) return; // level-0 monsters give nothing

    std::int16_t* h = world.entities[world.playerRow];
    std::int32_t d = std::int32_t(level) - h[col::Level];
    d = d < -4 ? -4 : d > 4 ? 4 : d;
    const std::int16_t gain = world.xpByLevelDifference[static_cast<std::size_t>(d + 4)];
    h[col::Xp] = static_cast<std::int16_t>(h[col::Xp] + gain);
    const auto threshold = static_cast<std::int16_t>(h[col::Level] * kXpPerLevel);
    notifyTextAndNumber(world, kTextXp, u"XP", gain, kXpNotice, style::Plain);
    if (h[col::Xp] < threshold) return;
    levelUp(world, threshold);
}

void killMonster(GameWorld& world, std::int16_t monster) {
    if (!isEntityRow(world, monster)) return;
    world.soundCue = cue::MonsterDied;
    grantExperience(world, monster);

    const std::int16_t* m = world.entities[monster];
    const std::int32_t roll = randomBelow(world, m[col::DropRange]);
    const std::int16_t count = m[col::LootTemplateCount];
    if (count <= 0 || roll < m[col::DropThreshold]) {
        leaveCell(world, monster); // the row keeps its data but is gone from the map
    } else {
        const std::int32_t loot = m[col::FirstLootTemplate] + randomBelow(world, count);
        if (isEntityRow(world, loot) && loot != monster)
            dropLoot(world, monster, static_cast<std::int16_t>(loot));
        else
            leaveCell(world, monster); // a template outside the table leaves nothing
    }

    if (heroPresent(world) && world.entities[world.playerRow][col::Target] == monster)
        world.entities[world.playerRow][col::Target] = -1;
}

void startHeroDeath(GameWorld& world) {
    if (!heroPresent(world)) return;
    if (world.deathCountdown > 0) return; // already under way
    std::int16_t* h = world.entities[world.playerRow];
    world.soundCue = cue::HeroDied;
    world.deathCountdown = kDeathPauseTicks;
    world.autoAttack = 0;
    h[col::Target] = -1;

    const std::int16_t old = h[col::Xp];
    std::int32_t now = std::int32_t(old) - std::int32_t(h[col::Level]) * kDeathXpPerLevel;
    if (now < 0) now = 0;
    h[col::Xp] = static_cast<std::int16_t>(now);
    notifyTextAndNumber(world, kTextDeathLostXp, u"Death, lost XP:", old - now, kDeathNotice, style::Death);
}

void respawnHero(GameWorld& world) {
    if (!heroPresent(world)) return;
    const std::int16_t hero = world.playerRow;
    const std::int16_t marker = world.spawnMarkerRow;
    if (isEntityRow(world, marker)) {
        const std::int32_t mx = tileOf(world, world.entities[marker][col::X]);
        const std::int32_t my = tileOf(world, world.entities[marker][col::Y]);
        const std::int32_t free = findFreeCell(world, mx, my);
        // Crowded all round: the hero stays on the cell where he fell, which is still his.
        if (free != kNoCell)
            placeOnTile(world, hero, free);
        else
            placeOnTile(world, hero, mx - 1, my);
    }

    settleHero(world);
    for (int column : {col::Hp, col::Mp, col::Str, col::Dex, col::Def, col::Speed})
        restore(world, hero, column);
}
