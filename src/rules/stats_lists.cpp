/*
 * Turns the player's row of the entity table into text for the stats list, the info panel and the
 * quest list, and spends stat points on that same row. The builders write straight into the menus'
 * own entries through menuText, bounded by each entry's capacity. The texts are copies of the row,
 * so an upgrade made by spendStatPoints shows in the value entries only once buildStatsValues runs
 * again. One table, kStats, numbers the stats for both the list and the spending, so its order has
 * to match statsList.
 */
#include "rules/stats_lists.h"

#include "model/entity.h"
#include "model/menu.h"
#include "model/text.h"
#include "model/text_numbers.h"
#include "rules/notify.h"

#include <algorithm>

namespace {

// The stats as statsList numbers them (choice n is kStats[n - 1]): the column, the step an
// upgrade adds to the base, and the cap the base must be below for an upgrade to take.
struct StatChoice {
    int column;
    std::int16_t step;
    // The cap gates the old base, not the result: HP at 198 is below 200 and goes to 202, while at
    // 200 it is refused.
    std::int16_t cap;
};
constexpr StatChoice kStats[] = {
    {col::Hp, 4, 200},      // "HP/MAX"
    {col::Mp, 4, 200},      // "MP/MAX"
    {col::Str, 1, 100},     // "STR"
    {col::Dex, 1, 100},     // "DEX"
    {col::Def, 2, 100},     // "DEF", which also toughens: HP + 1 + (level mod 2)
    {col::Speed, 2, 100},   // "SPD"
    {col::Stealth, 1, 100}, // "STL"
};
constexpr std::int32_t kStatCount = static_cast<std::int32_t>(std::size(kStats));
// Counted from 1 like the menu choices, so it means kStats[4]; it must move with the DEF row if
// the table is reordered.
constexpr std::int32_t kDefChoice = 5;
constexpr std::int32_t kMaxBase = kMaxRaisedBase; // see entity.h: HP must stay killable

constexpr std::int32_t kPieceCapacity = 16;

// The guard before world.entities is indexed with playerRow; the functions below do not read the
// hero's row until it has passed.
bool haveHero(const GameWorld& world) {
    return isEntityRow(world, world.playerRow);
}

// Appends a string-table text to the line.
void appendText(const GameWorld& world, char16_t* line, std::int32_t capacity, int number) {
    char16_t piece[kPieceCapacity] = {};
    loadText(world, number, piece);
    textAppend(line, capacity, piece);
}

// Appends a label and its colon ("CLS:").
void appendLabel(const GameWorld& world, char16_t* line, std::int32_t capacity, int number) {
    appendText(world, line, capacity, number);
    appendText(world, line, capacity, kTextColon);
}

} // namespace

void buildStatsValues(GameWorld& world) {
    if (haveHero(world)) {
        char16_t slash[kPieceCapacity] = {};
        loadText(world, kTextSlash, slash);
        // Counts from 1 because entry n belongs to kStats[n - 1]; entry 0 is not touched.
        for (std::int32_t n = 1; n <= kStatCount; ++n) {
            char16_t* entry = menuText(world.statsValues, n);
            if (!entry) continue;
            const std::int32_t capacity = world.statsValues.capacity(static_cast<std::size_t>(n));
            const auto column = static_cast<std::int16_t>(kStats[n - 1].column);
            char16_t number[kPieceCapacity];
            // The copy replaces the entry's old text and the two appends extend it, giving for
            // example "12/20". The value is in the entry before the base is formatted, so one
            // number buffer serves both.
            textCopy(entry, capacity, formatSmallNumber(statValue(world, world.playerRow, column), number));
            textAppend(entry, capacity, slash);
            textAppend(entry, capacity, formatSmallNumber(statBase(world, world.playerRow, column), number));
        }
    }
    openMenu(world, &world.statsList, &world.statsValues);
}

void buildStatsInfo(GameWorld& world) {
    // The lines below are built by appending alone, so each must start empty or it would grow with
    // every call. This also leaves the panel blank when there is no hero.
    for (std::int32_t i = 0; i < kInfoLineCount; ++i)
        if (char16_t* line = menuText(world.infoLines, i)) line[0] = 0;
    world.infoPortraitRow = world.playerRow;
    if (!haveHero(world)) return;
    const std::int16_t* hero = world.entities[world.playerRow];
    char16_t number[kNumberScratchCapacity];

    // CLS:<class>LVL:<level>
    if (char16_t* line = menuText(world.infoLines, 0)) {
        const std::int32_t capacity = world.infoLines.capacity(0);
        appendLabel(world, line, capacity, kTextCls);
        textAppend(line, capacity, kindName(world, hero[col::Kind]));
        appendLabel(world, line, capacity, kTextLvl);
        textAppend(line, capacity, formatSmallNumber(hero[col::Level], number));
    }
    // PTS:<points>XP:<experience>/<experience the next level needs>
    if (char16_t* line = menuText(world.infoLines, 1)) {
        const std::int32_t capacity = world.infoLines.capacity(1);
        appendLabel(world, line, capacity, kTextPts);
        textAppend(line, capacity, formatSmallNumber(hero[col::StatPoints], number));
        appendLabel(world, line, capacity, kTextXp);
        textAppend(line, capacity, formatNumber(world, hero[col::Xp], number));
        appendText(world, line, capacity, kTextSlash);
        // The target is the level times 100, so a level 3 hero with 120 experience reads 120/300.
        textAppend(line, capacity, formatNumber(world, std::int32_t(hero[col::Level]) * 100, number));
    }
    // WPN:<weapon name>, or WPN: NONE unarmed
    if (char16_t* line = menuText(world.infoLines, 2)) {
        const std::int32_t capacity = world.infoLines.capacity(2);
        appendLabel(world, line, capacity, kTextWpn);
        const std::int16_t weapon = hero[col::Weapon];
        // A negative weapon means unarmed. A row number outside the entity table adds nothing
        // after the label.
        if (weapon < 0)
            appendText(world, line, capacity, kTextNoneValue);
        else if (isEntityRow(world, weapon))
            textAppend(line, capacity, world.texts[world.entities[weapon][col::Name]]);
    }
}

void spendStatPoints(GameWorld& world, std::int32_t choice) {
    if (!haveHero(world)) return;
    std::int16_t* hero = world.entities[world.playerRow];
    // The test matches the price taken below, so the points cannot drop under zero.
    if (hero[col::StatPoints] < 2) {
        notifyText(world, kTextNoPoints, 20, style::Plain);
        return;
    }
    hero[col::StatPoints] = static_cast<std::int16_t>(hero[col::StatPoints] - 2);
    if (choice < 1 || choice > kStatCount) return;

    const StatChoice& stat = kStats[choice - 1];
    // The base is compared and raised, not the current value, so a temporary modifier neither
    // blocks an upgrade nor becomes permanent.
    const std::int32_t base = statBase(world, world.playerRow, static_cast<std::int16_t>(stat.column));
    if (base >= stat.cap) return;
    // Whole-column writes: the new base with no modifier.
    hero[stat.column] = static_cast<std::int16_t>(base + stat.step);
    if (choice == kDefChoice) {
        const std::int32_t hpBase = statBase(world, world.playerRow, col::Hp);
        // An odd level adds 2 and an even one 1: from a base of 50, level 3 gives 52 and level 4
        // gives 51. This gain ignores the HP cap in kStats and is held by kMaxBase instead.
        const std::int32_t toughened = hpBase + 1 + (hero[col::Level] & 1);
        hero[col::Hp] = static_cast<std::int16_t>(std::min(toughened, kMaxBase));
    }
}

void buildQuestList(GameWorld& world) {
    if (char16_t* title = menuText(world.questList, 0))
        loadText(world, kTextQuests, title, world.questList.capacity(0));
    if (haveHero(world)) {
        const std::int16_t* hero = world.entities[world.playerRow];
        // A negative size becomes 0 and one above kQuestListSlots is cut. Entry 0 holds the title,
        // so log row i goes to entry i + 1.
        const std::int32_t size = std::clamp<std::int32_t>(hero[col::QuestLogSize], 0, kQuestListSlots);
        for (std::int32_t i = 0; i < size; ++i) {
            char16_t* entry = menuText(world.questList, i + 1);
            if (!entry) break;
            const std::int32_t capacity = world.questList.capacity(static_cast<std::size_t>(i + 1));
            const std::int32_t row = hero[col::FirstQuestLog] + i;
            const std::int16_t* quest = isEntityRow(world, row) ? world.entities[row] : nullptr;
            const char16_t* title = quest ? world.texts[quest[col::Name]] : nullptr;
            // A negative kind marks an unused log slot, and it is tested first so that such a slot
            // reads as empty whatever level its row holds.
            if (quest && quest[col::Kind] < 0) {
                loadText(world, kTextEmptySlot, entry, capacity);
            } else if (quest && quest[col::QuestLevel] == world.currentLevel && title && title[0]) {
                textCopy(entry, capacity, title);
                if (quest[col::QuestState] == 2) textAppend(entry, capacity, u"(done)");
            } else {
                // Another level's quest; also a row or title the level does not have, which would
                // otherwise end the list early.
                textCopy(entry, capacity, world.notAvailableText.get());
            }
        }
        // A longer log of an earlier level must not show through: the list ends after this one.
        if (char16_t* after = menuText(world.questList, size + 1)) after[0] = 0;
    }
    openMenu(world, &world.questList, nullptr);
}
