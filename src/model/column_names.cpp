/*
 * Maps column names to column numbers through one constant table. The compiler fills the table and
 * checks it in both directions: each column of a row must have a name, and each name must be
 * distinct and point inside the row. At run time the table is only read, either whole through a
 * span or by a linear search for one name, so calls need no setup and no particular order.
 */
#include "model/column_names.h"

#include "model/entity.h"
#include "model/level_data.h"

namespace {

// The name is the constant's own, so the two cannot drift apart; a constant added to namespace col
// belongs here too.
#define COLUMN(constant)                                                                                     \
    NamedColumn {                                                                                            \
#constant, col::constant                                                                             \
    }

// A column may appear under several names, so the table can be longer than kEntityColumns and a
// position in it is not a column number.
constexpr NamedColumn kNames[] = {
    COLUMN(Kind),
    COLUMN(X),
    COLUMN(Y),
    COLUMN(Name),
    COLUMN(Action),
    COLUMN(Frame),
    COLUMN(FrameClock),
    COLUMN(FirstInventory),
    COLUMN(InventorySize),
    COLUMN(FirstShopRow),
    COLUMN(ShopSize),
    COLUMN(FirstLootTemplate),
    COLUMN(LootTemplateCount),
    COLUMN(Hp),
    COLUMN(TalkText),
    COLUMN(Stealth),
    COLUMN(Mp),
    COLUMN(TravelUnlockNeeded),
    COLUMN(Str),
    COLUMN(TravelDestination),
    COLUMN(Dex),
    COLUMN(Def),
    COLUMN(Weapon),
    COLUMN(LastAttack),
    COLUMN(StatPoints),
    COLUMN(Speed),
    COLUMN(Level),
    COLUMN(Xp),
    COLUMN(Money),
    COLUMN(Target),
    COLUMN(Status),
    COLUMN(QuickItem),
    COLUMN(DropRange),
    COLUMN(Facing),
    COLUMN(FirstQuestLog),
    COLUMN(QuestLogSize),
    COLUMN(FirstQuestTemplate),
    COLUMN(QuestTemplateCount),
    COLUMN(DropThreshold),
    COLUMN(Flags),
    COLUMN(EffectStat1),
    COLUMN(EffectAmount1),
    COLUMN(EffectStat2),
    COLUMN(EffectAmount2),
    COLUMN(EffectStat3),
    COLUMN(EffectAmount3),
    COLUMN(MinDamage),
    COLUMN(MaxDamage),
    COLUMN(FirstShotTemplate),
    COLUMN(Price),
    COLUMN(Count),
    COLUMN(Marker),
    COLUMN(Equipped),
    COLUMN(RequiredLevel),
    COLUMN(Owner),
    COLUMN(Coins),
    COLUMN(ShotTemplateCount),
    COLUMN(AttackDelay),
    COLUMN(RequiredClass),
    COLUMN(Marker2),
    COLUMN(MapRow),
    COLUMN(QuestRequiredItem),
    COLUMN(QuestRequiredCount),
    COLUMN(QuestPrerequisite),
    COLUMN(QuestTakeText),
    COLUMN(QuestDoneText),
    COLUMN(QuestLevel),
    COLUMN(QuestState),
    COLUMN(QuestRewardItem),
    COLUMN(QuestRewardMoney),
    COLUMN(QuestId),
    COLUMN(QuestUnlocks),
    COLUMN(QuestRequiredLevel),
    COLUMN(QuestOwner),
    COLUMN(PortalKeyItem),
    COLUMN(PortalDestX),
    COLUMN(PortalDestY),
    COLUMN(PortalRefusalText),
    COLUMN(PortalRequiredQuest),
    COLUMN(ShotLifetime),
    COLUMN(ShotHoming),
    COLUMN(ShotSpawnClock),
    COLUMN(ShotRepeat),
    COLUMN(ShotLastRepeat),
    COLUMN(ShotShooter),
    COLUMN(ShotMpCost),
    COLUMN(ShotDirection),
};

#undef COLUMN

// Every column of a row has a name, every name a column of the row, and no name is given twice.
constexpr bool everyColumnNamed() {
    // Searches the table once per column; the first column that no entry gives ends the check with
    // false.
    for (int c = 0; c < kEntityColumns; ++c) {
        bool named = false;
        for (const NamedColumn& n : kNames)
            named = named || n.column == c;
        if (!named) return false;
    }
    return true;
}
constexpr bool namesInRangeAndDistinct() {
    for (const NamedColumn& a : kNames) {
        // Keeping negative columns out leaves -1 free to mean "not found" in entityColumnByName.
        if (a.column < 0 || a.column >= kEntityColumns) return false;
        // Addresses keep an entry from being compared with itself; the string_view makes the
        // comparison go by characters, not by pointer.
        for (const NamedColumn& b : kNames)
            if (&a != &b && std::string_view(a.name) == b.name) return false;
    }
    return true;
}
// A new column without a name stops the build here. A left-out constant whose column already has
// another name does not, so such aliases must be added with care.
static_assert(everyColumnNamed());
static_assert(namesInRangeAndDistinct());

} // namespace

std::span<const NamedColumn> entityColumnNames() {
    // The span views the static table, so it stays valid for the whole run and callers have
    // nothing to free.
    return kNames;
}

int entityColumnByName(std::string_view name) {
    // Names are distinct, so the first match is the only one. "Hp" is found; "hp" and an empty
    // name give -1.
    for (const NamedColumn& n : kNames)
        if (name == n.name) return n.column;
    return -1;
}
