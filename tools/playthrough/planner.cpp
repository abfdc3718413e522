#include "planner.h"

#include "model/entity.h"

#include <algorithm>
#include <cstdio>

namespace pt {

namespace {

// Costs are tenths of a tick: a tile at speed 20 costs 120, about twelve ticks.
constexpr std::int32_t kBumpCost = 20;      // a pick-up bump before stepping on
constexpr std::int32_t kFightCost = 600;    // going through a monster means fighting it
constexpr std::int32_t kJumpCost = 210;     // the teleport pause
constexpr std::int32_t kNearLoot = 6 * 120; // loot this close is taken on the way
constexpr int kDx[4] = {0, 1, 0, -1};
constexpr int kDy[4] = {-1, 0, 1, 0};

int hero(const View& v) {
    return playerRow(v);
}

// Reads the item's effect pairs, a stat column and an amount; negative amounts are left out rather
// than taken off. An item with 3 on Def and 2 on another stat scores 2 * 3 + 2 = 8.
int wearScore(const View& v, int item) {
    // Defence counts double: it is what keeps a hero standing; any other stat once.
    int score = 0;
    for (const auto& pair : kEffectPairs) {
        const int stat = cell(v, item, pair[0]), amount = cell(v, item, pair[1]);
        if (stat > 0 && amount > 0) score += stat == col::Def ? 2 * amount : amount;
    }
    return score;
}

bool isItemRow(const View& v, int row) {
    return isItemCategory(category(v, row));
}

bool carriedKeyFor(const View& v, int portal) {
    const int key = cell(v, portal, col::PortalKeyItem);
    if (key <= 0) return false;
    // findSlot also answers with an empty slot when the key is not carried but would fit, so the
    // slot's Kind has to be tested before the key counts as carried.
    const int s = findSlot(v, key);
    return s != -1 && cell(v, s, col::Kind) != -1;
}

// Where a portal's jump lands: the game's free-cell search around its destination.
int landingCell(const View& v, int tx, int ty) {
    // The square around the destination is cut off at the map's edges and searched row by row, and
    // the first free cell wins: for a destination of (0, 5) well inside the map's height that is x
    // 0 to 1 and y 4 to 6. With none free the result is -1, which in jumpTo reads as no portal, so
    // the cell stays closed.
    const int w = mapWidth(v), h = mapHeight(v);
    const int x0 = std::max(tx - 1, 0), y0 = std::max(ty - 1, 0);
    const int x1 = tx + 1 >= w ? tx : tx + 1, y1 = ty + 1 >= h ? ty : ty + 1;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (occupant(v, x, y) == -1 && tilePassable(v, x, y)) return y * w + x;
    return -1;
}

bool questGateOpen(const View& v, int portal) {
    const int need = cell(v, portal, col::PortalRequiredQuest);
    if (need <= 0 || levelsUnlocked(v) > currentLevel(v)) return true;
    const int q = findQuest(v, need);
    return q >= 0 && cell(v, q, col::QuestState) == 2;
}

// The travel destination of a villager or portal, 0 when it offers none the hero may take now.
int travelTo(const View& v, int row) {
    const int needs = cell(v, row, col::TravelUnlockNeeded);
    // A row without an unlock number offers no travel at all. A destination of 0 stands for the
    // current level, so chooseGoal, which asks for a higher one, passes it over.
    if (needs <= 0 || levelsUnlocked(v) < needs) return 0;
    const int to = cell(v, row, col::TravelDestination);
    return to == 0 ? currentLevel(v) : to;
}

std::int32_t approachCost(const View& v, const PathGrid& grid, const PathField& field, int row) {
    // The game refuses a step toward a tile that lets nobody through before it looks who stands
    // there: loot that fell on one is never picked up.
    if (!tilePassable(v, tileX(v, row), tileY(v, row))) return kUnreachable;
    // The price is that of the cell to stand on, not of the target's own cell: the target is
    // bumped into from beside it, so its entry cost does not count against it as a goal.
    const int n = bestNeighbour(grid, field, tileX(v, row), tileY(v, row));
    return n < 0 ? kUnreachable : field.dist[static_cast<std::size_t>(n)];
}

// A template is matched to the log by its quest id. A quest without a log row reads as 0, not
// taken; 1 is in progress and 2 is done.
int questState(const View& v, int templateRow) {
    const int q = findQuest(v, cell(v, templateRow, col::QuestId));
    return q >= 0 && cell(v, q, col::Kind) > 0 ? cell(v, q, col::QuestState) : 0;
}

// The game's own offer test for one template, read only.
bool offerable(const View& v, int t) {
    if (cell(v, t, col::QuestRequiredLevel) > cell(v, hero(v), col::Level)) return false;
    const int pre = cell(v, t, col::QuestPrerequisite);
    if (pre > 0) {
        const int p = findQuest(v, pre);
        if (p < 0 || cell(v, p, col::QuestState) != 2) return false;
    }
    const int q = findQuest(v, cell(v, t, col::QuestId));
    if (q > 0 && cell(v, q, col::QuestState) != 0) return false;
    return findQuest(v, 0) != -1;
}

// Whether the log row's needs are met, as the owner checks them on talking.
bool readyToHandIn(const View& v, int r) {
    const int need = cell(v, r, col::QuestRequiredItem);
    if (need == -1) return true;
    // An empty slot is a possible answer of findSlot, so sameItem has to confirm that the item is
    // there. The count is that of this one slot: 3 in it against a need of 5 is not ready.
    const int s = findSlot(v, need);
    return s != -1 && sameItem(v, s, need) && cell(v, s, col::Count) >= cell(v, r, col::QuestRequiredCount);
}

bool inLog(const View& v, int r) {
    return cell(v, r, col::Kind) > 0 && cell(v, r, col::QuestState) == 1;
}

template <typename F> void forEachLogRow(const View& v, F f) {
    const int first = cell(v, hero(v), col::FirstQuestLog), n = cell(v, hero(v), col::QuestLogSize);
    for (int r = first; r < first + n; ++r)
        f(r);
}
template <typename F> void forEachSlot(const View& v, F f) {
    const int first = cell(v, hero(v), col::FirstInventory), n = cell(v, hero(v), col::InventorySize);
    for (int s = first; s < first + n; ++s)
        if (cell(v, s, col::Kind) != -1) f(s);
}
// Every row standing on the map, in map order.
template <typename F> void forEachOnMap(const View& v, F f) {
    // The scan goes row by row from the top left, and chooseGoal replaces its best only for a
    // lower cost, so of two equally cheap targets in a group the first in this order wins. The
    // hero's own row is left out.
    const int w = mapWidth(v), h = mapHeight(v), me = hero(v);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int o = occupant(v, x, y);
            if (o >= 0 && o != me && cell(v, o, col::Kind) >= 0) f(o);
        }
}

// The quest ids of the place's main path: the quest that opens the next place, its prerequisite,
// that one's, and so on (to at most kMainPath); how many.
constexpr int kMainPath = 16;
int mainPath(const View& v, int (&ids)[kMainPath]) {
    int byId[kMainPath][2] = {}, known = 0, n = 0, next = 0;
    forEachOnMap(v, [&](int o) {
        if (category(v, o) != category::Villager) return;
        const int first = cell(v, o, col::FirstQuestTemplate), count = cell(v, o, col::QuestTemplateCount);
        for (int t = first; t < first + count && known < kMainPath; ++t) {
            byId[known][0] = cell(v, t, col::QuestId), byId[known++][1] = cell(v, t, col::QuestPrerequisite);
            if (cell(v, t, col::QuestUnlocks) > 0) next = cell(v, t, col::QuestId);
        }
    });
    while (next > 0 && n < kMainPath) {
        ids[n++] = next;
        int pre = 0;
        for (int i = 0; i < known; ++i)
            if (byId[i][0] == next) pre = byId[i][1];
        next = pre;
    }
    return n;
}

// Whether any quest of a villager on the map that is not done yet asks for item.
bool wantedByQuests(const View& v, int item) {
    // Quests still to be taken count as well as those in the log, so a needed item is picked up
    // early and kept from sale. Once the next place is unlocked nothing is wanted.
    if (placeQuestsOver(v)) return false;
    bool wanted = false;
    forEachOnMap(v, [&](int o) {
        if (wanted || category(v, o) != category::Villager) return;
        const int first = cell(v, o, col::FirstQuestTemplate), n = cell(v, o, col::QuestTemplateCount);
        for (int t = first; t < first + n; ++t) {
            const int need = cell(v, t, col::QuestRequiredItem);
            if (need > 0 && questState(v, t) != 2 && sameItem(v, item, need)) wanted = true;
        }
    });
    return wanted;
}

bool keyForADoor(const View& v, int item) {
    bool key = false;
    forEachOnMap(v, [&](int o) {
        const int k = cell(v, o, col::PortalKeyItem);
        if (category(v, o) == category::Portal && k > 0 && sameItem(v, item, k)) key = true;
    });
    return key;
}

int wornOfCategory(const View& v, int cat) {
    int worn = -1;
    forEachSlot(v, [&](int s) {
        if (category(v, s) == cat && cell(v, s, col::Equipped) > 0) worn = s;
    });
    return worn;
}

// The best score of the wearables of a category carried that the hero may wear, -1 for none.
int bestCarried(const View& v, int cat) {
    // Starts at -1 so that a wearable scoring 0 still beats having none. Worn and stowed pieces
    // both count, which keeps a second copy of a usable piece from being picked up or bought.
    int best = -1;
    forEachSlot(v, [&](int s) {
        if (category(v, s) == cat && usableBy(v, s)) best = std::max(best, wearScore(v, s));
    });
    return best;
}

// Whether an item lying about is worth the walk.
bool worthTaking(const View& v, int item) {
    const int cat = category(v, item);
    if (cat != category::Coins && findSlot(v, item) == -1) return false; // the bag is full
    if (cat == category::Coins || cat == category::Consumable) return true;
    if (keyForADoor(v, item)) return true;
    // A quest takes what it asks for from a stack below 15 only: a full stack would never do.
    if (wantedByQuests(v, item)) {
        int carried = 0;
        forEachSlot(v, [&](int s) {
            if (sameItem(v, s, item)) carried += cell(v, s, col::Count);
        });
        return carried < 14;
    }
    if (!usableBy(v, item)) return false;
    if (cat == category::Weapon) {
        if (cell(v, item, col::Flags) & flag::ShotItem) return true; // ammunition for the quick slot
        const int w = cell(v, hero(v), col::Weapon);
        return w < 0 || weaponScore(v, item) > weaponScore(v, w);
    }
    if (isWearableCategory(cat)) return wearScore(v, item) > bestCarried(v, cat);
    return false;
}

void copyName(const View& v, int row, char* out, int capacity) {
    levelText(v, cell(v, row, col::Name), out, capacity);
    if (!out[0]) std::snprintf(out, static_cast<std::size_t>(capacity), "row %d", row);
}

} // namespace

const char* goalName(GoalKind kind) {
    switch (kind) {
    case GoalKind::None:
        return "nothing";
    case GoalKind::TakeQuest:
        return "take a quest";
    case GoalKind::HandIn:
        return "hand in a quest";
    case GoalKind::PickUp:
        return "pick up";
    case GoalKind::Hunt:
        return "hunt";
    case GoalKind::Shop:
        return "trade";
    case GoalKind::OpenDoor:
        return "open a door";
    case GoalKind::Travel:
        return "travel on";
    }
    return "?";
}

// A row already listed gets the new time in place of the old. When the list is full, entry 0 gives
// way, whatever time it still had. Entries that have run out stay until overwritten.
void Shunned::add(int r, std::int64_t untilTick) {
    for (int i = 0; i < count; ++i)
        if (row[i] == r) {
            until[i] = untilTick;
            return;
        }
    const int i = count < kSize ? count++ : 0;
    row[i] = r, until[i] = untilTick;
}

// The limit itself is outside: a row shunned until tick 500 is still avoided at 499 and free again
// at 500.
bool Shunned::has(int r, std::int64_t now) const {
    for (int i = 0; i < count; ++i)
        if (row[i] == r && until[i] > now) return true;
    return false;
}

bool usableBy(const View& v, int item) {
    if (cell(v, item, col::Flags) & flag::NotUsable) return false;
    const int cls = cell(v, item, col::RequiredClass);
    if (cls != -1 && cls != cell(v, hero(v), col::Kind)) return false;
    return cell(v, item, col::RequiredLevel) <= cell(v, hero(v), col::Level);
}

// Damage over delay, times 100 to keep some precision in whole numbers. Min and max are added,
// which is twice the average hit, so shot templates, whose damage is a negative EffectAmount1, are
// doubled too. Damage 4 to 6 at delay 20 gives 10 * 100 / 20 = 50; one shot template of -5 lifts
// it to 100. A delay below 1 is taken as 1, which avoids a division by zero.
int weaponScore(const View& v, int item) {
    const int delay = std::max(1, cell(v, item, col::AttackDelay));
    int damage = cell(v, item, col::MinDamage) + cell(v, item, col::MaxDamage);
    const int first = cell(v, item, col::FirstShotTemplate);
    for (int t = first; first > 0 && t < first + cell(v, item, col::ShotTemplateCount); ++t)
        damage += 2 * std::max(0, -cell(v, t, col::EffectAmount1));
    return damage * 100 / delay;
}

namespace {

// A consumable that adds to the stat's column.
bool gives(const View& v, int item, int stat) {
    if (category(v, item) != category::Consumable) return false;
    for (const auto& pair : kEffectPairs)
        if (cell(v, item, pair[0]) == stat && cell(v, item, pair[1]) > 0) return true;
    return false;
}

// Draughts carried that give the stat, a stack counting each of its items.
int countGiving(const View& v, int stat) {
    int n = 0;
    forEachSlot(v, [&](int s) {
        if (gives(v, s, stat)) n += std::max(1, cell(v, s, col::Count));
    });
    return n;
}

} // namespace

bool healing(const View& v, int item) {
    return gives(v, item, col::Hp);
}

// Adds up the Hp pairs without looking at the category or the sign, so healing has to be asked
// first, as nextPurchase does.
int healAmount(const View& v, int item) {
    int hp = 0;
    for (const auto& pair : kEffectPairs)
        if (cell(v, item, pair[0]) == col::Hp) hp += cell(v, item, pair[1]);
    return hp;
}

int healingCount(const View& v) {
    return countGiving(v, col::Hp);
}

bool restoresMana(const View& v, int item) {
    return gives(v, item, col::Mp);
}

int manaCount(const View& v) {
    return countGiving(v, col::Mp);
}

bool castsForMana(const View& v) {
    const int w = cell(v, hero(v), col::Weapon);
    const int first = w > 0 ? cell(v, w, col::FirstShotTemplate) : 0;
    for (int t = first; first > 0 && t < first + cell(v, w, col::ShotTemplateCount); ++t)
        if (cell(v, t, col::ShotMpCost) > 0) return true;
    return false;
}

bool holdsAQuestsOneThing(const View& v, int monster) {
    if (category(v, monster) != category::Monster) return false;
    const int loot = cell(v, monster, col::FirstLootTemplate),
              loots = cell(v, monster, col::LootTemplateCount);
    bool holds = false;
    forEachOnMap(v, [&](int o) {
        if (holds || category(v, o) != category::Villager) return;
        const int first = cell(v, o, col::FirstQuestTemplate), n = cell(v, o, col::QuestTemplateCount);
        for (int t = first; t < first + n; ++t)
            for (int l = loot; l < loot + loots; ++l)
                if (cell(v, t, col::QuestRequiredCount) == 1 &&
                    sameItem(v, l, cell(v, t, col::QuestRequiredItem)))
                    holds = true;
    });
    return holds;
}

bool placeQuestsOver(const View& v) {
    return levelsUnlocked(v) > currentLevel(v);
}

// Weapons come before wearables, and -1 means nothing carried is better. An unarmed hero starts
// from a score of -1, so even a weapon scoring 0 is taken up. Both score comparisons are strict:
// if an equal piece counted as better, repeated calls would swap two alike for ever.
int slotToEquip(const View& v) {
    int best = -1;
    const int w = cell(v, hero(v), col::Weapon);
    int bestScore = w >= 0 ? weaponScore(v, w) : -1;
    forEachSlot(v, [&](int s) {
        const int cat = category(v, s);
        if (cell(v, s, col::Equipped) > 0 || !usableBy(v, s)) return;
        if (cat == category::Weapon && !(cell(v, s, col::Flags) & flag::ShotItem) &&
            weaponScore(v, s) > bestScore)
            best = s, bestScore = weaponScore(v, s);
    });
    if (best >= 0) return best;
    // The first wearable that beats the worn one of its category is taken, not the best; repeated
    // calls climb to the best, as each swap raises the worn score.
    forEachSlot(v, [&](int s) {
        const int cat = category(v, s);
        const int worn = isWearableCategory(cat) ? wornOfCategory(v, cat) : -1;
        if (best < 0 && isWearableCategory(cat) && cell(v, s, col::Equipped) <= 0 && usableBy(v, s) &&
            (worn < 0 || wearScore(v, s) > wearScore(v, worn)))
            best = s;
    });
    return best;
}

int statToRaise(const View& v, int pointsSpentBefore) {
    // Stats list order: 1 HP, 2 MP, 3 STR, 4 DEX, 5 DEF, 6 SPD, 7 STL. Each class alternates its
    // own striking stat with health.
    static constexpr int kByClass[4][2] = {{3, 1}, {4, 1}, {4, 1}, {2, 1}};
    // A Kind outside 0 to 3 falls back to the first row. An even count picks the class's own stat,
    // an odd one health: Kind 3 raises 2 (MP) first, then 1 (HP), then 2 again. The count must not
    // be negative, or the remainder would index before the row.
    const int kind = cell(v, hero(v), col::Kind);
    const int c = kind >= 0 && kind < 4 ? kind : 0;
    return kByClass[c][pointsSpentBefore % 2];
}

int freeSlots(const View& v) {
    const int first = cell(v, hero(v), col::FirstInventory), n = cell(v, hero(v), col::InventorySize);
    int free = 0;
    for (int s = first; s < first + n; ++s)
        if (cell(v, s, col::Kind) == -1) ++free;
    return free;
}

int nextSale(const View& v) {
    int sale = -1;
    forEachSlot(v, [&](int s) {
        if (sale >= 0 || cell(v, s, col::Equipped) > 0 || cell(v, s, col::Price) <= 0) return;
        const int cat = category(v, s);
        const bool gear = (cat == category::Weapon && (cell(v, s, col::Flags) & flag::ShotItem) == 0) ||
                          isWearableCategory(cat);
        // What is worn beats it: a weapon or a piece of armour carried since something better came.
        const int worn = cat == category::Weapon   ? cell(v, hero(v), col::Weapon)
                         : isWearableCategory(cat) ? wornOfCategory(v, cat)
                                                   : -1;
        const bool outclassed = gear && usableBy(v, s) && worn > 0 && worn != s &&
                                (cat == category::Weapon ? weaponScore(v, s) <= weaponScore(v, worn)
                                                         : wearScore(v, s) <= wearScore(v, worn));
        // Unusable gear is sold when neither the NotUsable flag nor the level stands in the way,
        // which leaves the class as the reason. Gear that a level 5 hero can wear at level 8 is
        // therefore not junk.
        const bool junk = cat == category::PickupA || cat == category::PickupB || outclassed ||
                          ((cat == category::Weapon || isWearableCategory(cat)) && !usableBy(v, s) &&
                           (cell(v, s, col::Flags) & flag::NotUsable) == 0 &&
                           cell(v, s, col::RequiredLevel) <= cell(v, hero(v), col::Level));
        if (junk && !wantedByQuests(v, s) && !keyForADoor(v, s)) sale = s;
    });
    return sale;
}

// Names one shop row a call, in the order weapon, armour, healing draught, mana draught, or -1.
// Money and bag are read afresh, so the answer holds until something is bought or sold.
int nextPurchase(const View& v, int trader) {
    const int money = cell(v, hero(v), col::Money);
    const int first = cell(v, trader, col::FirstShopRow), n = cell(v, trader, col::ShopSize);
    // Buying is reckoned at three times the Price column; gearOnOffer, draughtSeller and
    // chooseGoal use the same factor, so a change here has to reach them too.
    auto cost = [&](int s) { return cell(v, s, col::Price) * 3; };
    // Gear is bought with what is left over the price of the draughts a hero wants (four, and one
    // more for every three levels: later fights are longer), those in the bag or not: a hero who
    // spends his last coin on a blade has nothing to drink once the bag is empty.
    const int wanted = 4 + cell(v, hero(v), col::Level) / 3;
    // The strongest healing draught the hero can pay for (a weak one heals a late hero by a sliver
    // a swallow), else the cheapest, whose price is kept back all the same.
    int potion = -1, cheapest = -1;
    for (int s = first; s < first + n; ++s) {
        if (!healing(v, s)) continue;
        if (cheapest < 0 || cost(s) < cost(cheapest)) cheapest = s;
        if (cost(s) <= money && (potion < 0 || healAmount(v, s) > healAmount(v, potion))) potion = s;
    }
    if (potion < 0) potion = cheapest;
    // At level 7 wanted is 4 + 7 / 3 = 6; with a draught priced 10, costing 30, the reserve is
    // 180, and a blade costing 300 needs 480 in the purse. A trader without healing draughts
    // leaves the reserve at 0.
    const int reserve = potion >= 0 ? cost(potion) * wanted : 0;
    const int w = cell(v, hero(v), col::Weapon);
    for (int s = first; s < first + n; ++s) { // a better weapon first
        if (category(v, s) != category::Weapon || (cell(v, s, col::Flags) & flag::ShotItem) ||
            !usableBy(v, s))
            continue;
        if (cost(s) + reserve <= money && (w < 0 || weaponScore(v, s) > weaponScore(v, w)) &&
            findSlot(v, s) != -1) {
            // A better weapon may lie in the bag not yet wielded, while the comparison above looks
            // at the wielded one; without this test the same weapon could be bought twice.
            bool have = false;
            forEachSlot(v, [&](int i) {
                have = have || (sameItem(v, s, i) && weaponScore(v, i) >= weaponScore(v, s));
            });
            if (!have) return s;
        }
    }
    for (int s = first; s < first + n; ++s) { // armour of a kind not yet carried, keeping the draughts' price
        const int cat = category(v, s);
        if (isWearableCategory(cat) && usableBy(v, s) && wearScore(v, s) > bestCarried(v, cat) &&
            cost(s) + reserve <= money && findSlot(v, s) != -1)
            return s;
    }
    if (potion >= 0 && healingCount(v) < wanted && cost(potion) <= money && findSlot(v, potion) != -1)
        return potion;
    // A hero whose spells cost mana keeps a few draughts of it as well, after the healing ones.
    int manaDraught = -1;
    for (int s = first; s < first + n; ++s)
        if (restoresMana(v, s) && (manaDraught < 0 || cost(s) < cost(manaDraught))) manaDraught = s;
    if (manaDraught >= 0 && castsForMana(v) && manaCount(v) < 4 && cost(manaDraught) + reserve <= money &&
        findSlot(v, manaDraught) != -1)
        return manaDraught;
    return -1;
}

// RequiredLevel is not looked at, unlike in usableBy, so pieces the hero can use at a later level
// count too.
GearOnOffer gearOnOffer(const View& v) {
    GearOnOffer g;
    const int heroKind = cell(v, hero(v), col::Kind);
    forEachOnMap(v, [&](int o) {
        if (category(v, o) != category::Villager || cell(v, o, col::ShopSize) <= 0) return;
        const int first = cell(v, o, col::FirstShopRow);
        for (int s = first; s < first + cell(v, o, col::ShopSize); ++s) {
            const int cat = category(v, s), cls = cell(v, s, col::RequiredClass);
            const bool gear = (cat == category::Weapon && (cell(v, s, col::Flags) & flag::ShotItem) == 0) ||
                              isWearableCategory(cat);
            if (!gear || (cell(v, s, col::Flags) & flag::NotUsable) || (cls != -1 && cls != heroKind))
                continue;
            ++g.pieces;
            g.cost += cell(v, s, col::Price) * 3;
            bool have = false;
            forEachSlot(v, [&](int i) { have = have || sameItem(v, s, i); });
            // carriedRows holds shop rows, not bag slots, and stops at 16 entries, while pieces
            // and cost go on counting.
            if (have && g.carried < 16) g.carriedRows[g.carried++] = s;
        }
    });
    return g;
}

// Gives the villager cheapest to reach who sells a healing draught the hero can pay for and has
// room for, or -1. One such row settles the matter for a villager, as the walk is the same for the
// others.
int draughtSeller(const View& v, const PathGrid& grid, const PathField& field) {
    int best = -1;
    std::int32_t bestCost = kUnreachable;
    forEachOnMap(v, [&](int o) {
        if (category(v, o) != category::Villager || cell(v, o, col::ShopSize) <= 0) return;
        const int first = cell(v, o, col::FirstShopRow);
        for (int s = first; s < first + cell(v, o, col::ShopSize); ++s)
            if (healing(v, s) && cell(v, s, col::Price) * 3 <= cell(v, hero(v), col::Money) &&
                findSlot(v, s) != -1) {
                const std::int32_t c = approachCost(v, grid, field, o);
                if (c < bestCost) bestCost = c, best = o;
                break;
            }
    });
    return best;
}

// Closes the whole grid and opens cells one by one, so what no branch below handles, such as a
// villager or a locked door without its key, stays a wall. Has to run again once something moved,
// before computeField.
void buildGrid(const View& v, PathGrid& grid) {
    const int w = mapWidth(v), h = mapHeight(v), me = hero(v);
    if (grid.width != w || grid.height != h) grid.reset(w, h);
    std::fill(grid.leaveCost.begin(), grid.leaveCost.end(), 0);
    std::fill(grid.enterExtra.begin(), grid.enterExtra.end(), 0);
    std::fill(grid.jumpTo.begin(), grid.jumpTo.end(), -1);
    grid.jumpCost = kJumpCost;
    const int speed = std::max(1, statValue(v, me, col::Speed));
    const int marker = spawnMarkerRow(v);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int i = grid.index(x, y);
            if (!tilePassable(v, x, y)) continue;
            // At speed 20 without a bonus this is 2400 / 20 = 120; a bonus of 4 makes it 100. The
            // floor of 1 guards against a sum of zero or less.
            const std::int32_t leave = 2400 / std::max(1, speed + tileSpeedBonus(v, x, y));
            const int o = occupant(v, x, y);
            const int cat = o >= 0 ? category(v, o) : -1;
            if (o < 0 || o == me || cell(v, o, col::Kind) < 0) {
                grid.leaveCost[static_cast<std::size_t>(i)] = leave;
            } else if (isItemCategory(cat)) {
                // An item the bag has no room for stays where it lies and blocks the way.
                if (cat != category::Coins && findSlot(v, o) == -1) continue;
                grid.leaveCost[static_cast<std::size_t>(i)] = leave;
                grid.enterExtra[static_cast<std::size_t>(i)] = kBumpCost;
            } else if (cat == category::Monster) {
                grid.leaveCost[static_cast<std::size_t>(i)] = leave;
                grid.enterExtra[static_cast<std::size_t>(i)] = kFightCost;
            } else if (cat == category::Portal && o != marker) {
                // A portal with a key item is a door: with the key its cell becomes a tile to bump
                // open, without it a wall. It gets no jump.
                if (cell(v, o, col::PortalKeyItem) > 0) {
                    if (carriedKeyFor(v, o)) { // it opens and vanishes
                        grid.leaveCost[static_cast<std::size_t>(i)] = leave;
                        grid.enterExtra[static_cast<std::size_t>(i)] = kBumpCost;
                    }
                } else if (cell(v, o, col::TravelUnlockNeeded) <= 0 && cell(v, o, col::PortalDestX) >= 0 &&
                           cell(v, o, col::PortalDestY) >= 0 && questGateOpen(v, o)) {
                    // leaveCost stays 0 here; computeField admits the cell for its jumpTo alone.
                    grid.jumpTo[static_cast<std::size_t>(i)] =
                        landingCell(v, cell(v, o, col::PortalDestX), cell(v, o, col::PortalDestY));
                }
            }
        }
    // The hero's own cell can come out closed when its tile lets nobody through. It then gets 120,
    // the price of a tile at speed 20, as computeField would otherwise charge 1 for leaving it.
    if (grid.inside(tileX(v, me), tileY(v, me))) {
        const int i = grid.index(tileX(v, me), tileY(v, me));
        if (grid.leaveCost[static_cast<std::size_t>(i)] == 0)
            grid.leaveCost[static_cast<std::size_t>(i)] = 120;
        grid.enterExtra[static_cast<std::size_t>(i)] = 0;
    }
}

Goal chooseGoal(const View& v, const PathGrid& grid, const PathField& field, const Shunned& shunned,
                std::int64_t now, char* why, int whyCapacity, bool mainPathOnly) {
    if (whyCapacity > 0) why[0] = 0;
    const int me = hero(v);
    Goal best;
    std::int32_t bestCost = kUnreachable;
    auto offer = [&](GoalKind kind, int target, int quest, int item) {
        if (shunned.has(target, now)) return;
        const std::int32_t c = approachCost(v, grid, field, target);
        if (c < bestCost) {
            bestCost = c;
            best = Goal{kind, target, quest, item, c};
        }
    };
    auto done = [&] { return best.kind != GoalKind::None; };
    char name[64];
    bool unreachableQuest = false;

    // An unarmed hero takes up the weapon lying beside him first.
    if (cell(v, me, col::Weapon) < 0 && slotToEquip(v) < 0)
        forEachOnMap(v, [&](int o) {
            if (category(v, o) == category::Weapon && usableBy(v, o) &&
                !(cell(v, o, col::Flags) & flag::ShotItem))
                offer(GoalKind::PickUp, o, -1, o);
        });
    if (done()) return best;

    const bool over = placeQuestsOver(v);
    // Quests whose needs are met go back to their givers; the one that opens the next place waits
    // until nothing else can be done here, since finishing it closes every quest of the place.
    bool otherWork = false;
    int unlockRow = -1;
    // On the main path only its quests are taken, and a quest a trader gave on the way (talking to
    // a trader takes the quest it offers before it trades) is let be.
    int path[kMainPath] = {};
    const int pathLength = mainPathOnly && !over ? mainPath(v, path) : 0;
    auto wanted = [&](int questRow) {
        if (!mainPathOnly) return true;
        for (int i = 0; i < pathLength; ++i)
            if (path[i] == cell(v, questRow, col::QuestId)) return true;
        return false;
    };
    if (!over) {
        forEachLogRow(v, [&](int r) {
            if (!inLog(v, r) || !readyToHandIn(v, r) || !wanted(r)) return;
            if (cell(v, r, col::QuestUnlocks) > 0)
                unlockRow = r;
            else if (onMap(v, cell(v, r, col::QuestOwner)))
                offer(GoalKind::HandIn, cell(v, r, col::QuestOwner), r, -1);
        });
        if (done()) return best;
        // A villager whose next offer is off the main path is not talked to (talking would take it),
        // unless a quest of the path waits behind it in the villager's order.
        forEachOnMap(v, [&](int o) {
            if (category(v, o) != category::Villager) return;
            const int first = cell(v, o, col::FirstQuestTemplate), n = cell(v, o, col::QuestTemplateCount);
            for (int t = first; t < first + n; ++t)
                if (offerable(v, t)) {
                    bool pathBehind = false;
                    for (int u = t + 1; u < first + n; ++u)
                        pathBehind = pathBehind || (wanted(u) && questState(v, u) != 2);
                    if (!wanted(t) && !pathBehind) break;
                    offer(GoalKind::TakeQuest, o, t, -1);
                    if (wanted(t) && cell(v, t, col::QuestUnlocks) <= 0) otherWork = true;
                    break;
                }
        });
        if (done()) return best;
    }

    // Loot close by, and the trader when there is something worth buying.
    forEachOnMap(v, [&](int o) {
        if (isItemRow(v, o) && worthTaking(v, o)) offer(GoalKind::PickUp, o, -1, o);
    });
    if (done() && bestCost <= kNearLoot) return best;
    best = Goal{}, bestCost = kUnreachable;
    forEachOnMap(v, [&](int o) {
        if (category(v, o) == category::Villager && cell(v, o, col::ShopSize) > 0 &&
            (nextPurchase(v, o) >= 0 ||
             (nextSale(v) >= 0 && (healingCount(v) < 2 || freeSlots(v) < kRoomKept))))
            offer(GoalKind::Shop, o, -1, -1);
    });
    if (done()) return best;

    // Gather what the quests in the log still need: from the map, from monsters, from traders.
    if (!over) {
        forEachLogRow(v, [&](int r) {
            if (!inLog(v, r) || readyToHandIn(v, r) || !wanted(r)) return;
            const int need = cell(v, r, col::QuestRequiredItem);
            if (cell(v, r, col::QuestUnlocks) <= 0) otherWork = true;
            const std::int32_t before = bestCost;
            const GoalKind kindBefore = best.kind;
            forEachOnMap(v, [&](int o) {
                const int cat = category(v, o);
                if (isItemCategory(cat) && sameItem(v, o, need)) offer(GoalKind::PickUp, o, r, o);
                if (cat == category::Monster && cell(v, o, col::LootTemplateCount) > 0) {
                    const int first = cell(v, o, col::FirstLootTemplate);
                    for (int l = first; l < first + cell(v, o, col::LootTemplateCount); ++l)
                        if (sameItem(v, l, need)) {
                            offer(GoalKind::Hunt, o, r, l);
                            break;
                        }
                }
                if (cat == category::Villager && cell(v, o, col::ShopSize) > 0) {
                    const int first = cell(v, o, col::FirstShopRow);
                    for (int s = first; s < first + cell(v, o, col::ShopSize); ++s)
                        if (sameItem(v, s, need) && cell(v, s, col::Price) * 3 <= cell(v, me, col::Money)) {
                            offer(GoalKind::Shop, o, r, s);
                            break;
                        }
                }
            });
            if (best.kind == kindBefore && bestCost == before) {
                unreachableQuest = true;
                levelText(v, cell(v, r, col::Name), name, sizeof name);
                char item[64];
                copyName(v, need, item, sizeof item);
                std::snprintf(
                    why, static_cast<std::size_t>(whyCapacity),
                    "the quest \"%s\" needs %d x %s, and nothing reachable lies about, drops it or sells it",
                    name, cell(v, r, col::QuestRequiredCount), item);
            }
        });
        if (done()) return best;
        if (unlockRow >= 0 && !otherWork && onMap(v, cell(v, unlockRow, col::QuestOwner)))
            offer(GoalKind::HandIn, cell(v, unlockRow, col::QuestOwner), unlockRow, -1);
        if (done()) return best;
    }

    // Everything else worth picking up, and the doors the hero has keys for.
    forEachOnMap(v, [&](int o) {
        if (isItemRow(v, o) && worthTaking(v, o)) offer(GoalKind::PickUp, o, -1, o);
        if (category(v, o) == category::Portal && cell(v, o, col::PortalKeyItem) > 0 && carriedKeyFor(v, o))
            offer(GoalKind::OpenDoor, o, -1, -1);
    });
    if (done()) return best;

    // The place is done: on to the next one.
    if (over) {
        int wanted = 0;
        forEachOnMap(v, [&](int o) {
            const int cat = category(v, o);
            if (cat != category::Villager && cat != category::Portal) return;
            const int to = travelTo(v, o);
            if (to > currentLevel(v)) {
                wanted = to;
                offer(GoalKind::Travel, o, -1, -1);
            }
        });
        if (done()) return best;
        std::snprintf(why, static_cast<std::size_t>(whyCapacity), "%s",
                      wanted
                          ? "the way onward is out of reach"
                          : "the place is done, but no villager or portal on the map offers travel onward");
        return best;
    }
    if (!why[0])
        std::snprintf(
            why, static_cast<std::size_t>(whyCapacity), "%s",
            unlockRow >= 0     ? "the quest that opens the next place is ready, but its giver is out of reach"
            : unreachableQuest ? why
                               : "no quest is left to take or finish here, and none opened the next place");
    return best;
}

// The quest is a template row for TakeQuest and a log row for the other goals that have one; both
// are read through Name. A missing target leaves the name empty and the position at (-1, -1).
void describeGoal(const View& v, const Goal& goal, char* out, int capacity) {
    char name[64] = {}, quest[64] = {};
    if (goal.target >= 0) copyName(v, goal.target, name, sizeof name);
    if (goal.quest >= 0) levelText(v, cell(v, goal.quest, col::Name), quest, sizeof quest);
    const int x = goal.target >= 0 ? tileX(v, goal.target) : -1,
              y = goal.target >= 0 ? tileY(v, goal.target) : -1;
    const auto n = static_cast<std::size_t>(capacity);
    switch (goal.kind) {
    case GoalKind::TakeQuest:
        std::snprintf(out, n, "take the quest \"%s\" from %s at (%d, %d)", quest, name, x, y);
        break;
    case GoalKind::HandIn:
        std::snprintf(out, n, "hand \"%s\" in to %s at (%d, %d)", quest, name, x, y);
        break;
    case GoalKind::PickUp:
        std::snprintf(out, n, "pick up %s at (%d, %d)%s%s%s", name, x, y, quest[0] ? " for \"" : "", quest,
                      quest[0] ? "\"" : "");
        break;
    case GoalKind::Hunt:
        std::snprintf(out, n, "hunt %s at (%d, %d)%s%s%s", name, x, y, quest[0] ? " for \"" : "", quest,
                      quest[0] ? "\"" : "");
        break;
    case GoalKind::Shop:
        std::snprintf(out, n, "trade with %s at (%d, %d)", name, x, y);
        break;
    case GoalKind::OpenDoor:
        std::snprintf(out, n, "open %s at (%d, %d)", name, x, y);
        break;
    case GoalKind::Travel:
        std::snprintf(out, n, "travel on with %s at (%d, %d)", name, x, y);
        break;
    case GoalKind::None:
        std::snprintf(out, n, "nothing");
        break;
    }
}

} // namespace pt
