#include "rules/quests.h"

#include "model/entity.h"
#include "model/menu.h"
#include "rules/acquire.h"
#include "rules/equipment.h"
#include "rules/inventory.h"
#include "rules/movement.h"
#include "rules/notify.h"

#include <algorithm>

namespace {

constexpr std::int16_t kNotTaken = 0;
constexpr std::int16_t kTaken = 1;
constexpr std::int16_t kDone = 2;

bool haveHero(const GameWorld& world) {
    return isEntityRow(world, world.playerRow);
}

// The hero's quest-log rows, first and count; rows the table does not have are skipped by callers.
struct Rows {
    std::int32_t first = 0;
    std::int32_t count = 0;
};
Rows questLog(const GameWorld& world) {
    if (!haveHero(world)) return {};
    const std::int16_t* hero = world.entities[world.playerRow];
    return {hero[col::FirstQuestLog], std::max<std::int32_t>(hero[col::QuestLogSize], 0)};
}

// Where a traveller or travel door leads: its own destination, or this level when it names none.
void offerTravel(GameWorld& world, const std::int16_t* from) {
    world.travelDestination =
        from[col::TravelDestination] != 0 ? from[col::TravelDestination] : world.currentLevel;
    openMenu(world, &world.travelMenu, nullptr);
}

void setIndicator(GameWorld& world, std::int16_t villager) {
    world.entities[villager][col::Status] = status::QuestWaiting;
}

} // namespace

std::int16_t findQuest(const GameWorld& world, std::int16_t id) {
    const Rows log = questLog(world);
    for (std::int32_t i = 0; i < log.count; ++i) {
        const std::int32_t row = log.first + i;
        if (isEntityRow(world, row) && world.entities[row][col::QuestId] == id)
            return static_cast<std::int16_t>(row);
    }
    return -1;
}

bool offerQuest(GameWorld& world, std::int16_t questTemplate, bool take) {
    if (!isEntityRow(world, questTemplate)) return false;
    const std::int16_t* t = world.entities[questTemplate];
    const std::int16_t held = findQuest(world, t[col::QuestId]);
    if (held > 0 && world.entities[held][col::QuestState] != kNotTaken) return false; // taken or done
    const std::int16_t free = findQuest(world, 0);
    if (free == -1) return false; // the log is full
    if (take) {
        copyRow(world, free, questTemplate);
        world.entities[free][col::QuestState] = kTaken;
        showText(world, world.texts[t[col::QuestTakeText]]);
    }
    return true;
}

void completeQuest(GameWorld& world, std::int16_t logRow) {
    if (!isEntityRow(world, logRow) || !haveHero(world)) return;
    std::int16_t* quest = world.entities[logRow];
    quest[col::QuestState] = kDone;
    const std::int16_t doneText = quest[col::QuestDoneText];

    // Summed wide and held at the purse's limit, as every other income.
    std::int16_t& money = world.entities[world.playerRow][col::Money];
    const std::int32_t sum = std::int32_t(money) + quest[col::QuestRewardMoney];
    money = static_cast<std::int16_t>(std::clamp<std::int32_t>(sum, -32768, kMoneyCap));

    if (quest[col::QuestRewardItem] > 0) takeItem(world, quest[col::QuestRewardItem], false);

    if (quest[col::QuestUnlocks] > 0) {
        world.levelsUnlocked = std::max(world.levelsUnlocked, quest[col::QuestUnlocks]);
        // The story moved on: the whole log starts afresh.
        const Rows log = questLog(world);
        for (std::int32_t i = 0; i < log.count; ++i) {
            const std::int32_t row = log.first + i;
            if (!isEntityRow(world, row)) continue;
            std::int16_t* r = world.entities[row];
            r[col::Kind] = -1;
            r[col::QuestId] = 0;
            r[col::QuestState] = kNotTaken;
        }
    }
    showText(world, world.texts[doneText]);
}

void questCheck(GameWorld& world, std::int16_t villager, bool act) {
    if (world.levelsUnlocked > world.currentLevel) return; // a finished level deals in no quests
    if (!isEntityRow(world, villager) || !haveHero(world)) return;
    const std::int16_t* v = world.entities[villager];
    if (v[col::QuestTemplateCount] <= 0) return;

    // Completion comes first: the first taken quest of this villager whose item the hero carries.
    const Rows log = questLog(world);
    for (std::int32_t i = 0; i < log.count; ++i) {
        const std::int32_t r = log.first + i;
        if (!isEntityRow(world, r)) continue;
        const std::int16_t* quest = world.entities[r];
        if (quest[col::Kind] <= 0 || quest[col::QuestState] != kTaken || quest[col::QuestOwner] != villager)
            continue;
        const auto logRow = static_cast<std::int16_t>(r);
        const std::int16_t need = quest[col::QuestRequiredItem];
        if (need == -1) {
            if (act)
                completeQuest(world, logRow);
            else
                setIndicator(world, villager);
            return;
        }
        if (!isEntityRow(world, need)) continue;
        // The stack is found as a pick-up would find one, so only a stack below 15 counts.
        const std::int16_t slot = findSlot(world, need);
        if (slot == -1 || !sameItem(world, slot, need) ||
            world.entities[slot][col::Count] < quest[col::QuestRequiredCount])
            continue;
        if (!act) {
            setIndicator(world, villager);
            return;
        }
        unequipItem(world, slot); // a worn one cannot be handed over
        for (std::int32_t n = 0; n < quest[col::QuestRequiredCount]; ++n)
            removeItem(world, slot, true);
        completeQuest(world, logRow);
        return;
    }

    // Then an offer: the first template the hero is ready for.
    const std::int16_t heroLevel = world.entities[world.playerRow][col::Level];
    for (std::int32_t i = 0; i < v[col::QuestTemplateCount]; ++i) {
        const std::int32_t t = v[col::FirstQuestTemplate] + i;
        if (!isEntityRow(world, t)) continue;
        const std::int16_t* quest = world.entities[t];
        if (quest[col::QuestRequiredLevel] > heroLevel) continue;
        if (quest[col::QuestPrerequisite] > 0) {
            const std::int16_t before = findQuest(world, quest[col::QuestPrerequisite]);
            if (before < 0 || world.entities[before][col::QuestState] != kDone) continue;
        }
        if (offerQuest(world, static_cast<std::int16_t>(t), act)) {
            if (!act) setIndicator(world, villager);
            return;
        }
    }
}

void talk(GameWorld& world, std::int16_t villager) {
    if (!isEntityRow(world, villager)) return;
    questCheck(world, villager, true);
    if (world.textBox) return; // a quest was handed out or completed: that is all this time

    const std::int16_t* v = world.entities[villager];
    if (v[col::ShopSize] > 0) {
        world.traderRow = villager;
        world.selectedItemRow = -1;
        world.upgradeChoice = -1;
        openMenu(world, &world.tradeMenu, nullptr);
    } else if (v[col::TravelUnlockNeeded] > 0 && world.levelsUnlocked >= v[col::TravelUnlockNeeded]) {
        offerTravel(world, v);
    } else if (v[col::TalkText] >= 1) {
        showText(world, world.texts[v[col::TalkText]]);
    }
}

bool usePortal(GameWorld& world, std::int16_t portal) {
    if (!isEntityRow(world, portal)) return false;
    const std::int16_t* p = world.entities[portal];

    // A travel door leads to another level once the story has got that far.
    if (p[col::TravelUnlockNeeded] > 0) {
        if (world.levelsUnlocked >= p[col::TravelUnlockNeeded])
            offerTravel(world, p);
        else
            showText(world, world.texts[p[col::PortalRefusalText]]);
        return false;
    }

    // A locked door opens for good before a hero who carries its key; he keeps the key.
    if (p[col::PortalKeyItem] > 0) {
        const std::int16_t slot =
            isEntityRow(world, p[col::PortalKeyItem]) ? findSlot(world, p[col::PortalKeyItem]) : -1;
        if (slot != -1 && world.entities[slot][col::Kind] != -1)
            leaveCell(world, portal);
        else
            showText(world, world.texts[p[col::PortalRefusalText]]);
        return false;
    }

    // A quest gate stays shut, without a word, until its quest is done; on a finished level it
    // does not ask.
    if (p[col::PortalRequiredQuest] > 0 && world.levelsUnlocked <= world.currentLevel) {
        const std::int16_t quest = findQuest(world, p[col::PortalRequiredQuest]);
        if (quest < 0 || world.entities[quest][col::QuestState] != kDone) return false;
        setAction(world, portal, action::Open);
    }

    if (p[col::PortalDestX] < 0 || p[col::PortalDestY] < 0) return false; // a sign, or a plain door

    // The spawn marker leads back to the last other portal the hero went through.
    if (portal != world.spawnMarkerRow && isEntityRow(world, world.spawnMarkerRow)) {
        std::int16_t* marker = world.entities[world.spawnMarkerRow];
        marker[col::PortalDestX] = static_cast<std::int16_t>(tileOf(world, p[col::X]));
        marker[col::PortalDestY] = static_cast<std::int16_t>(tileOf(world, p[col::Y]));
    }

    // The hero arrives after the teleport's pause; with no room there he stays where he is.
    const std::int32_t cell = findFreeCell(world, p[col::PortalDestX], p[col::PortalDestY]);
    if (cell != kNoCell) {
        world.soundCue = cue::Teleport;
        world.teleportCountdown = kTeleportPauseTicks;
        world.teleportX = static_cast<std::int16_t>(cellX(cell));
        world.teleportY = static_cast<std::int16_t>(cellY(cell));
    }
    return true;
}
