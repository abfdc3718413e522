#pragma once
// The entity table's columns: everything in a level is a row of 31 signed 16-bit columns whose
// meaning depends on the category of the row's kind. Also the columns of the kinds, sheets and
// tile types tables, the categories, actions, status bits and flags. Names only: the operations
// on rows are in model/entity.h.

#include <cstdint>

// Columns of every row of the entity table.
constexpr std::int16_t kEntityColumns = 31;

// ---- columns ------------------------------------------------------------------------------------------
// Rows refer to each other by index, -1 (and for many rules 0 or less) for none.
namespace col {
// Every row.
constexpr int Kind = 0; // row of kinds; -1: empty row (free slot, free pool row, used up)
constexpr int X = 1;    // position in world units (240 a tile)
constexpr int Y = 2;
constexpr int Name = 3; // text index; a quest's title
// Creatures 2 idle, 3 moving, 4 attacking; portals 3 open; projectiles 2 flying, 4 hitting.
constexpr int Action = 4;
constexpr int Frame = 5;      // animation frame
constexpr int FrameClock = 6; // clock of the last frame change

// Creatures (hero, monster, villager). Packed stats are marked (p).
constexpr int FirstInventory = 7;    // hero: first inventory row
constexpr int InventorySize = 8;     // hero: inventory slots
constexpr int FirstShopRow = 7;      // villager: first stock row
constexpr int ShopSize = 8;          // villager: stock rows; above 0 makes a trader
constexpr int FirstLootTemplate = 7; // monster
constexpr int LootTemplateCount = 8; // monster
constexpr int Hp = 10;               // (p)
constexpr int TalkText = 10;         // villager: idle talk text index
constexpr int Stealth = 11;          // (p) "STL"
constexpr int Mp = 12;               // (p)
// Villager and portal: levelsUnlocked needed to travel (0 or less: never).
constexpr int TravelUnlockNeeded = 12;
constexpr int Str = 13;               // (p)
constexpr int TravelDestination = 13; // villager and portal: destination level (0: the current one)
constexpr int Dex = 14;               // (p)
constexpr int Def = 15;               // (p)
constexpr int Weapon = 16;        // hero: equipped weapon row (-1 none); monster: weapon row (0 or less none)
constexpr int LastAttack = 17;    // clock of the last attack
constexpr int StatPoints = 18;    // hero: unspent stat points "PTS"
constexpr int Speed = 19;         // (p) "SPD"; also a projectile's flying speed
constexpr int Level = 20;         // "LVL"
constexpr int Xp = 21;            // hero: experience
constexpr int Money = 22;         // hero: coins, at most kMoneyCap
constexpr int Target = 23;        // current target row (-1 none); a projectile's target
constexpr int Status = 24;        // status bits, see namespace status
constexpr int QuickItem = 25;     // hero: quick-use item row (-1 none)
constexpr int DropRange = 25;     // monster: drop roll range
constexpr int Facing = 27;        // degrees counter-clockwise from east, y down
constexpr int FirstQuestLog = 28; // hero: first quest-log row
constexpr int QuestLogSize = 29;  // hero
constexpr int FirstQuestTemplate = 28; // villager
constexpr int QuestTemplateCount = 29; // villager
constexpr int DropThreshold = 28;      // monster
constexpr int Flags = 30;              // every group, see namespace flag

// Items (also the effect pairs of projectiles and their templates).
constexpr int EffectStat1 = 7; // stat column of the pair (0 or less: no effect)
constexpr int EffectAmount1 = 8;
constexpr int EffectStat2 = 9;
constexpr int EffectAmount2 = 10;
constexpr int EffectStat3 = 11;
constexpr int EffectAmount3 = 12;
constexpr int MinDamage = 13;         // weapon
constexpr int MaxDamage = 14;         // weapon
constexpr int FirstShotTemplate = 15; // weapon: first projectile template (0 or less: melee only)
constexpr int Price = 16;
constexpr int Count = 17;             // items in the stack
constexpr int Marker = 18;            // distinct marker, with Marker2
constexpr int Equipped = 19;          // 1 worn, 0 not
constexpr int RequiredLevel = 20;     // hero level needed
constexpr int Owner = 21;             // owner row, -1 when lying on the map
constexpr int Coins = 22;             // coins: amount
constexpr int ShotTemplateCount = 22; // weapon
constexpr int AttackDelay = 23;       // weapon, clock units
constexpr int RequiredClass = 24;     // the hero kind index, -1 any class
constexpr int Marker2 = 25;
constexpr int MapRow = 26; // spare row holding the stack on the map (0 or less: none yet)

// Quest rows.
constexpr int QuestRequiredItem = 7; // -1 none
constexpr int QuestRequiredCount = 8;
constexpr int QuestPrerequisite = 11; // quest id (0 or less: none)
constexpr int QuestTakeText = 12;
constexpr int QuestDoneText = 13;
constexpr int QuestLevel = 14;      // level number the quest belongs to
constexpr int QuestState = 15;      // 0 not taken, 1 taken, 2 done
constexpr int QuestRewardItem = 16; // 0 or less: none
constexpr int QuestRewardMoney = 17;
constexpr int QuestId = 18;      // 0: free log row
constexpr int QuestUnlocks = 19; // levelsUnlocked raised to this (0 or less: none)
constexpr int QuestRequiredLevel = 20;
constexpr int QuestOwner = 21; // villager row

// Portals.
constexpr int PortalKeyItem = 7; // 0 or less: none
constexpr int PortalDestX = 9;   // destination tile (negative: none)
constexpr int PortalDestY = 10;
constexpr int PortalRefusalText = 11;
constexpr int PortalRequiredQuest = 18; // quest id (0 or less: none)

// Projectiles (effect pairs as items; Speed and Target as creatures).
constexpr int ShotLifetime = 13; // clock units
constexpr int ShotHoming = 14;   // homing when 1 or more
constexpr int ShotSpawnClock = 15;
constexpr int ShotRepeat = 16; // repeat interval while stuck (0 or less: one hit)
constexpr int ShotLastRepeat = 17;
constexpr int ShotShooter = 21;
constexpr int ShotMpCost = 26;    // template: MP cost of the shot
constexpr int ShotDirection = 27; // degrees; template: offset added to the shooter's facing
} // namespace col

// The most coins the hero can carry.
constexpr std::int16_t kMoneyCap = 30000;

// The effect pairs of an item or projectile, in the order they apply.
constexpr int kEffectPairs[3][2] = {{col::EffectStat1, col::EffectAmount1},
                                    {col::EffectStat2, col::EffectAmount2},
                                    {col::EffectStat3, col::EffectAmount3}};

// Columns of a kinds row.
namespace kindCol {
constexpr int Category = 0;
constexpr int Name = 1;        // text index; negative: no name
constexpr int IdleSheet = 2;   // animations row for action 2
constexpr int MovingSheet = 3; // action 3
constexpr int AttackSheet = 4; // action 4
} // namespace kindCol

// Columns of an animations row.
namespace sheetCol {
constexpr int FrameCount = 1;
constexpr int Directions = 2;
} // namespace sheetCol

// Columns of a tile type row.
namespace tileCol {
constexpr int Passable = 2;   // 1: passable
constexpr int SpeedBonus = 3; // added to a creature's speed stepping from it
} // namespace tileCol

// Category codes (kinds column 0). 3, 4 and 11 have no rule.
namespace category {
constexpr int Scenery = 0;
constexpr int Consumable = 1;
constexpr int Weapon = 2;
constexpr int Villager = 5;
constexpr int Monster = 6;
constexpr int Hero = 7;
constexpr int Portal = 8;
constexpr int WearableA = 9; // one worn at a time of each wearable category
constexpr int PickupA = 10;  // picked up, no further rule
constexpr int Coins = 12;
constexpr int PickupB = 13;
constexpr int WearableB = 14;
constexpr int WearableC = 15;
} // namespace category

constexpr bool isCreatureCategory(int c) {
    return c == category::Villager || c == category::Monster || c == category::Hero;
}
constexpr bool isWearableCategory(int c) {
    return c == category::WearableA || c == category::WearableB || c == category::WearableC;
}
// What the hero picks up when he bumps into it.
constexpr bool isItemCategory(int c) {
    return c == category::Consumable || c == category::Weapon || isWearableCategory(c) ||
           c == category::PickupA || c == category::Coins || c == category::PickupB;
}

namespace action {
constexpr int Idle = 2;
constexpr int Moving = 3;
constexpr int Attacking = 4;
constexpr int Flying = 2;  // projectiles
constexpr int Hitting = 4; // projectiles
constexpr int Open = 3;    // portals
} // namespace action

// Column 24 of creatures.
namespace status {
constexpr std::uint16_t StatPoints = 1;    // the whole value: the hero has points to spend
constexpr std::uint16_t QuestWaiting = 2;  // the whole value: a villager has a quest to give or complete
constexpr std::uint16_t SpeedRising = 256; // high byte, rebuilt by every drift
constexpr std::uint16_t SpeedFalling = 512;
constexpr std::uint16_t StrRising = 1024;
constexpr std::uint16_t StrFalling = 2048;
constexpr std::uint16_t DefRising = 4096;
constexpr std::uint16_t DefFalling = 8192;
constexpr std::uint16_t DexRising = 16384;
constexpr std::uint16_t DexFalling = 32768;
} // namespace status

// Column 30.
namespace flag {
constexpr std::int16_t NotUsable = 1;      // items: cannot be equipped or used
constexpr std::int16_t NameShown = 2;      // name drawn on the map
constexpr std::int16_t ShotItem = 4;       // items: a shot
constexpr std::int16_t TargetsShooter = 8; // projectiles
constexpr std::int16_t StartingGear = 16;  // items on the map: handed out to a new game only
} // namespace flag
