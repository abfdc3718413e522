// Villagers who give, take back and pay for quests, trade and offer travel; portals that are
// locked, quest-gated, teleport within the level or lead to other levels.
#include "model/menu.h"
#include "rules/acquire.h"
#include "rules/equipment.h"
#include "rules/hero_step.h"
#include "rules/inventory.h"
#include "rules/notify.h"
#include "rules/quests.h"
#include "rules_fixture.h"

#include <string>
#include <vector>

namespace {

using namespace rulestest;

// Texts this level adds after the fixture's own six.
enum Text : std::int16_t {
    // These values are indices into the level's texts. The fixture's own take 0 to 5, so the order
    // here must match the order of the strings appended in SetUp, and TextCount comes out as 15.
    TakeText = 6,
    DoneText,
    RingTitle,
    IdleTalk,
    Refusal,
    RingName,
    KeyName,
    OtherTake,
    OtherDone,
    TextCount
};

// The blocks must not overlap: inventory slots are rows 100 to 105, log rows 200 to 203, and quest
// templates grow upwards from 300.
constexpr std::int16_t kInventory = 100, kSlots = 6;
constexpr std::int16_t kLog = 200, kLogRows = 4;
constexpr std::int16_t kTemplates = 300;
constexpr std::int16_t kQuestKind = 1; // any kind above 0 marks a quest row in use

// Building a string from a null pointer is undefined, so a missing text becomes a visible marker
// and a failed comparison can still be printed.
std::u16string str(const char16_t* s) {
    return s ? std::u16string(s) : std::u16string(u"<null>");
}

// The hero stands on (4, 4) of a 12 by 12 level, with villagers and doors put on neighbouring
// tiles. Tests that loop over cases call SetUp again to get a fresh world, so whatever a case
// changes has to be reset there.
class QuestTest : public RulesFixture {
  protected:
    void SetUp() override {
        build(12, 12, 4, 4);
        // More texts than the fixture brings, then bound again so the world sees them.
        const std::vector<std::u16string> more = {u"Bring me three rings.",
                                                  u"Thank you!",
                                                  u"Find the ring",
                                                  u"Nice weather.",
                                                  u"It is locked.",
                                                  u"Ring",
                                                  u"Key",
                                                  u"Another task.",
                                                  u"Well done."};
        for (const auto& t : more) {
            // The text is appended empty and then filled through its index, so the first one lands
            // on 6, the value of TakeText.
            level->texts.emplace_back();
            qmtest::setLevelText(*level, level->texts.size() - 1, t);
        }
        level->textCount = TextCount;
        ASSERT_TRUE(bindLevel(world, *level));
        world.textBox = nullptr;

        std::int16_t* h = row(kHero);
        h[col::Level] = 2;
        // A base of 10 is what the worn-item test expects to find again once the item's bonus is
        // gone.
        h[col::Str] = packedStat(10);
        h[col::FirstInventory] = kInventory;
        h[col::InventorySize] = kSlots;
        h[col::FirstQuestLog] = kLog;
        h[col::QuestLogSize] = kLogRows;
        // Kind -1 marks a slot as empty; the tests read the same value back when a stack has been
        // used up.
        for (std::int16_t r = kInventory; r < kInventory + kSlots; ++r)
            row(r)[col::Kind] = -1;
        for (std::int16_t r = kLog; r < kLog + kLogRows; ++r)
            row(r)[col::Kind] = -1; // free: quest id 0
        nextRow = 20;
        // Has to go back to the start as well, or a repeated SetUp would keep numbering after the
        // previous case's templates.
        nextTemplate = kTemplates;
    }

    // A villager next to the hero, silent unless given idle talk.
    std::int16_t villager(std::int32_t tx = 5, std::int32_t ty = 4) {
        std::int16_t v = put(Villager, tx, ty);
        row(v)[col::TalkText] = IdleTalk;
        // A villager's templates are one unbroken run of rows starting here. Finish all offers of
        // one villager before creating the next one that offers, or their runs would mix.
        row(v)[col::FirstQuestTemplate] = nextTemplate;
        return v;
    }
    // The villager's next quest template: no item wanted, nothing paid, this level's.
    std::int16_t offer(std::int16_t v, std::int16_t id) {
        std::int16_t t = nextTemplate++;
        std::int16_t* q = row(t);
        q[col::Kind] = kQuestKind;
        q[col::Name] = RingTitle;
        // Item references are row numbers, so "none" has to be -1 and not 0.
        q[col::QuestRequiredItem] = -1;
        q[col::QuestTakeText] = TakeText;
        q[col::QuestDoneText] = DoneText;
        // Read at the moment of the call: a test that changes currentLevel must do so before it
        // makes its offers.
        q[col::QuestLevel] = world.currentLevel;
        q[col::QuestId] = id;
        q[col::QuestOwner] = v;
        // The count grows together with nextTemplate, so first row plus count still spans exactly
        // this villager's offers.
        row(v)[col::QuestTemplateCount] = static_cast<std::int16_t>(row(v)[col::QuestTemplateCount] + 1);
        return t;
    }
    // A quest of template t already in the log row at index i, in the given state.
    std::int16_t inLog(std::int16_t t, std::int16_t state, std::int16_t i = 0) {
        std::int16_t r = static_cast<std::int16_t>(kLog + i);
        // The log holds its own copy. Fields set on the template afterwards do not reach it, so
        // tests either fill in the template before this call or change the returned log row.
        copyRow(world, r, t);
        row(r)[col::QuestState] = state;
        return r;
    }
    // An item template (not on the map) of kind k named name.
    std::int16_t item(std::int16_t k, std::int16_t name) {
        std::int16_t r = spare(k);
        row(r)[col::Name] = name;
        row(r)[col::Count] = 1;
        // No owner: this row is only the pattern that stacks, rewards, keys and wanted items refer
        // to. The copy made by stack() gets the hero as its owner.
        row(r)[col::Owner] = -1;
        return r;
    }
    // A stack of count copies of item in inventory slot i.
    std::int16_t stack(std::int16_t of, std::int16_t count, std::int16_t i = 0) {
        std::int16_t s = static_cast<std::int16_t>(kInventory + i);
        copyRow(world, s, of);
        row(s)[col::Count] = count;
        row(s)[col::Owner] = kHero;
        return s;
    }
    // Talks as the hero does, the previous text box read first.
    void talkTo(std::int16_t v) {
        // Clearing first means that a text found afterwards was shown by this very talk, and that
        // null means the villager stayed silent.
        world.textBox = nullptr;
        talk(world, v);
    }
    // Whether the villager would show its quest indicator.
    bool indicator(std::int16_t v) {
        // Status is wiped so that an earlier result cannot leak in. The check itself neither gives
        // nor completes anything: tests call it just before a talk and still find the quest
        // waiting for that talk.
        row(v)[col::Status] = 0;
        questCheck(world, v, false);
        return row(v)[col::Status] == status::QuestWaiting;
    }
    std::u16string textBox() const { return str(world.textBox); }
    std::u16string text(std::int16_t i) const { return str(world.texts[i]); }

    std::int16_t nextTemplate = kTemplates;
};

// ---- giving and completing ------------------------------------------------------------------------

TEST_F(QuestTest, ATalkGivesOneQuestAndTheNextCompletesItBeforeAnyOtherIsGiven) {
    std::int16_t v = villager();
    std::int16_t first = offer(v, 1);
    row(first)[col::QuestRewardMoney] = 40;
    std::int16_t second = offer(v, 2);
    row(second)[col::QuestTakeText] = OtherTake;
    row(kHero)[col::Money] = 5;

    EXPECT_TRUE(indicator(v));
    talkTo(v);
    EXPECT_EQ(textBox(), text(TakeText));
    EXPECT_EQ(row(kLog)[col::QuestId], 1);
    // A quest's state runs from 0, untaken, over 1, taken, to 2, done. Only the log row moves on;
    // whether a template has been taken is judged by finding its id in the log.
    EXPECT_EQ(row(kLog)[col::QuestState], 1);
    EXPECT_EQ(row(kLog)[col::QuestOwner], v);
    EXPECT_EQ(row(first)[col::QuestState], 0) << "the template stays untaken";
    EXPECT_EQ(world.currentMenu, nullptr) << "handing out a quest is all a talk does";

    // A quest wanting no item is completed on the very next talk, ahead of the second offer.
    EXPECT_TRUE(indicator(v));
    talkTo(v);
    EXPECT_EQ(textBox(), text(DoneText));
    EXPECT_EQ(row(kLog)[col::QuestState], 2);
    EXPECT_EQ(row(kHero)[col::Money], 45);
    // Quest id 0 means a free log row, so this shows that the talk which completed the first quest
    // did not also hand out the second.
    EXPECT_EQ(row(kLog + 1)[col::QuestId], 0) << "nothing else was given";

    talkTo(v);
    EXPECT_EQ(textBox(), text(OtherTake));
    EXPECT_EQ(row(kLog + 1)[col::QuestId], 2);

    // Both taken or done: the villager has nothing more and falls back on idle talk.
    talkTo(v); // completes the second
    EXPECT_FALSE(indicator(v));
    talkTo(v);
    EXPECT_EQ(textBox(), text(IdleTalk));
    // The template itself still says 0 here, so the refusal must come from the done copy in the
    // log.
    EXPECT_FALSE(offerQuest(world, first, false)) << "a done quest is not offered again";
}

TEST_F(QuestTest, AMoneyRewardIsHeldAtThePurseLimit) {
    struct Case {
        std::int16_t purse, reward, after;
    } cases[] = {
        {5, 40, 45},
        {29960, 40, 30000},    // exactly the limit
        {29961, 40, 30000},    // one past it
        {30000, 32767, 30000}, // a 16-bit sum would wrap negative
        {10, -20, -10},        // a fine is taken in full
        {-32000, -1000, -32768},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.purse << " + " << c.reward);
        std::int16_t v = villager();
        // Log row 0 is overwritten on each pass and put back to state 1, which lets the cases run
        // without a new SetUp.
        std::int16_t q = inLog(offer(v, 1), 1);
        row(q)[col::QuestRewardMoney] = c.reward;
        row(kHero)[col::Money] = c.purse;
        // 30000 + 32767 is 62767, which would read as -2769 in 16 bits, so the sum is formed wider
        // and then held at 30000. Downwards the limit is that of the type: -32000 - 1000 is -33000
        // and ends at -32768.
        completeQuest(world, q);
        EXPECT_EQ(row(kHero)[col::Money], c.after);
    }
}

TEST_F(QuestTest, AFetchQuestTakesTheItemsOneByOneAndAWornOneOffFirst) {
    struct Case {
        std::int16_t held;
        bool completes;
        std::int16_t left; // stack count afterwards; 0: the slot is empty
    };
    // The quest wants three: 3 leaves 0 and frees the slot, 5 leaves 2. The stack of 15 would be
    // plenty, but the search passes over full stacks, so the quest stays open.
    const Case cases[] = {
        {2, false, 2},   // not enough
        {3, true, 0},    // exactly enough: the slot empties
        {5, true, 2},    // the rest stays
        {15, false, 15}, // a full stack is not found the way a pick-up finds one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held);
        SetUp();
        std::int16_t v = villager();
        std::int16_t ring = item(Sword, RingName);
        row(ring)[col::EffectStat1] = col::Str;
        row(ring)[col::EffectAmount1] = 2;
        std::int16_t q = offer(v, 1);
        // The conditions go onto the template before inLog copies it, so the log row carries the
        // wanted item, the count of 3 and the reward too.
        row(q)[col::QuestRequiredItem] = ring;
        row(q)[col::QuestRequiredCount] = 3;
        row(q)[col::QuestRewardMoney] = 100;
        inLog(q, 1);
        // Worn: its effect is in the hero's base and it is his weapon.
        std::int16_t s = stack(ring, c.held);
        // Being worn is spread over three places that have to agree: the flag on the stack, the
        // hero's weapon reference, and his strength with the ring's 2 already added to the base of
        // 10.
        row(s)[col::Equipped] = 1;
        row(kHero)[col::Weapon] = s;
        row(kHero)[col::Str] = packedStat(12);

        EXPECT_EQ(indicator(v), c.completes);
        talkTo(v);
        if (c.completes) {
            EXPECT_EQ(row(kLog)[col::QuestState], 2);
            EXPECT_EQ(textBox(), text(DoneText));
            EXPECT_EQ(row(kHero)[col::Money], 100);
            EXPECT_EQ(row(s)[col::Equipped], 0);
            // 12 - 2 is 10: the bonus is taken out once, although three rings leave the stack.
            // Were the stack handed over while still worn, the hero would keep the bonus and a
            // weapon reference to a slot that may be empty.
            EXPECT_EQ(statBase(world, kHero, col::Str), 10) << "taken off before it was handed over";
            EXPECT_EQ(row(kHero)[col::Weapon], -1);
            if (c.left == 0)
                EXPECT_EQ(row(s)[col::Kind], -1);
            else
                EXPECT_EQ(row(s)[col::Count], c.left);
        } else {
            EXPECT_EQ(row(kLog)[col::QuestState], 1);
            EXPECT_EQ(row(s)[col::Count], c.left);
            EXPECT_EQ(row(s)[col::Equipped], 1);
            // The villager's only template has the same id as the quest in the log, so it is not
            // offered a second time either.
            EXPECT_EQ(textBox(), text(IdleTalk)) << "nothing to complete, nothing to give";
        }
    }
}

TEST_F(QuestTest, OnlyTheOwnerTakesAQuestBack) {
    std::int16_t owner = villager(5, 4);
    std::int16_t q = offer(owner, 1);
    std::int16_t other = villager(3, 4);
    offer(other, 9); // keeps other in the quest business
    inLog(q, 1);

    // The open quest wants no item and would be completed by its owner at once, so only the owner
    // check keeps it at state 1 here.
    talkTo(other);
    EXPECT_EQ(row(kLog)[col::QuestState], 1);
    EXPECT_EQ(row(kLog + 1)[col::QuestId], 9) << "the other villager gives its own instead";
    talkTo(owner);
    EXPECT_EQ(row(kLog)[col::QuestState], 2);
}

TEST_F(QuestTest, PrerequisitesAndTheHeroLevelHoldOffersBackButNotTheNextTemplate) {
    std::int16_t v = villager();
    std::int16_t later = offer(v, 2);
    row(later)[col::QuestPrerequisite] = 1;
    std::int16_t senior = offer(v, 3);
    row(senior)[col::QuestRequiredLevel] = 3; // the hero is level 2
    std::int16_t open = offer(v, 4);
    std::int16_t other = villager(3, 4);
    std::int16_t before = offer(other, 1);

    // Templates are tried in order and unsuitable ones are skipped: id 2 needs quest 1, id 3 needs
    // level 3, so id 4 is the one given.
    talkTo(v);
    EXPECT_EQ(row(kLog)[col::QuestId], row(open)[col::QuestId]) << "the first template the hero is ready for";
    talkTo(v); // and completes it
    ASSERT_EQ(row(kLog)[col::QuestState], 2);

    // The prerequisite taken but not done still holds the quest back.
    inLog(before, 1, 1);
    EXPECT_FALSE(indicator(v));
    talkTo(v);
    EXPECT_EQ(row(kLog + 2)[col::QuestId], 0);

    // Setting the state directly stands for the other villager having taken his quest back; the
    // prerequisite only looks at the log.
    row(kLog + 1)[col::QuestState] = 2;
    EXPECT_TRUE(indicator(v));
    talkTo(v);
    EXPECT_EQ(row(kLog + 2)[col::QuestId], 2);

    talkTo(v); // completes it
    EXPECT_FALSE(indicator(v)) << "the level-3 quest waits for a level-3 hero";
    row(kHero)[col::Level] = 3;
    talkTo(v);
    // This takes the last of the four log rows. One more quest in this test would find no room.
    EXPECT_EQ(row(kLog + 3)[col::QuestId], 3);
}

TEST_F(QuestTest, AFullLogTakesNoQuestAndKeepsTheIndicatorOff) {
    std::int16_t elsewhere = villager(3, 4);
    // Ids 10 to 13 fill all four rows with taken quests, none of them belonging to the villager
    // tested below.
    for (std::int16_t i = 0; i < kLogRows; ++i)
        inLog(offer(elsewhere, static_cast<std::int16_t>(10 + i)), 1, i);
    std::int16_t v = villager();
    std::int16_t q = offer(v, 1);

    // Free rows carry id 0, so looking for quest 0 is how a free row is found, and -1 means that
    // the log is full.
    EXPECT_EQ(findQuest(world, 0), -1);
    EXPECT_FALSE(offerQuest(world, q, false));
    EXPECT_FALSE(indicator(v));
    talkTo(v);
    EXPECT_EQ(textBox(), text(IdleTalk));
    EXPECT_EQ(findQuest(world, 1), -1);
}

TEST_F(QuestTest, UnlockingLevelsEmptiesTheWholeLog) {
    struct Case {
        std::int16_t unlockedBefore, unlocks, unlockedAfter;
    };
    // The unlocked level only ever rises: 2 goes up to 3, while a reward of 2 leaves 3 as it is.
    // The log is emptied in both cases, even when nothing new was unlocked.
    for (const Case& c : {Case{2, 3, 3}, Case{3, 2, 3}}) {
        SCOPED_TRACE(c.unlocks);
        SetUp();
        // A level counts as finished once levelsUnlocked is greater than its number. At 3 against
        // 3 it is not, so quests are still dealt with. It has to be set before the offers, which
        // copy the current level.
        world.currentLevel = 3; // not a finished level, whatever levelsUnlocked says
        world.levelsUnlocked = c.unlockedBefore;
        std::int16_t v = villager();
        std::int16_t finished = offer(v, 1);
        std::int16_t taken = offer(v, 2);
        std::int16_t q = offer(v, 3);
        row(q)[col::QuestUnlocks] = c.unlocks;
        // One row in each state: done, taken but impossible to complete, and the one this talk
        // completes. Emptying must not stop at done quests or at the row that caused it.
        inLog(finished, 2, 0);
        inLog(taken, 1, 1);
        inLog(q, 1, 2);
        // Wants rings the hero does not have: not completed, yet emptied.
        row(kLog + 1)[col::QuestRequiredItem] = item(Sword, RingName);
        row(kLog + 1)[col::QuestRequiredCount] = 3;

        talkTo(v);
        EXPECT_EQ(world.levelsUnlocked, c.unlockedAfter);
        EXPECT_EQ(textBox(), text(DoneText)) << "the completion text is still shown";
        for (std::int16_t r = kLog; r < kLog + kLogRows; ++r) {
            EXPECT_EQ(row(r)[col::Kind], -1) << r;
            EXPECT_EQ(row(r)[col::QuestId], 0) << r;
            EXPECT_EQ(row(r)[col::QuestState], 0) << r;
        }
    }
}

TEST_F(QuestTest, ARewardItemGoesToTheInventoryOrBesideTheHeroWhenItIsFull) {
    for (bool full : {false, true}) {
        SCOPED_TRACE(full ? "full" : "room");
        SetUp();
        std::int16_t v = villager();
        std::int16_t potion = item(Potion, 3);
        std::int16_t q = offer(v, 1);
        row(q)[col::QuestRewardItem] = potion;
        inLog(q, 1);
        std::int16_t ring = item(Sword, RingName);
        if (full)
            for (std::int16_t i = 0; i < kSlots; ++i)
                stack(ring, 15, i);

        talkTo(v);
        EXPECT_EQ(row(kLog)[col::QuestState], 2);
        if (!full) {
            EXPECT_EQ(row(kInventory)[col::Kind], Potion);
        } else {
            // The hero stands on (4, 4); the first free cell around him is (3, 3).
            EXPECT_NE(cellOccupant(world, 3, 3), -1);
            // Checked by category alone, so the test holds whichever row the dropped potion ends
            // up in.
            EXPECT_EQ(rowCategory(world, cellOccupant(world, 3, 3)), category::Consumable);
        }
    }
}

// ---- a finished level -----------------------------------------------------------------------------

TEST_F(QuestTest, OnAFinishedLevelVillagersDealInNoQuestsAndQuestGatesStandOpen) {
    // With 2 unlocked, level 1 lies behind the story. The quest in the log wants nothing and would
    // otherwise be completed by the talk below.
    world.levelsUnlocked = 2; // this is level 1
    std::int16_t v = villager();
    std::int16_t given = offer(v, 1);
    offer(v, 2);
    inLog(given, 1);

    EXPECT_FALSE(indicator(v));
    talkTo(v);
    EXPECT_EQ(row(kLog)[col::QuestState], 1) << "not completed";
    EXPECT_EQ(row(kLog + 1)[col::QuestId], 0) << "nothing given";
    EXPECT_EQ(textBox(), text(IdleTalk));

    std::int16_t gate = put(Portal, 6, 4);
    // Quest 7 is not in the log. On an unfinished level such a gate refuses, so getting through
    // shows that the finished level lifts the condition.
    row(gate)[col::PortalRequiredQuest] = 7;
    row(gate)[col::PortalDestX] = 9;
    row(gate)[col::PortalDestY] = 9;
    EXPECT_TRUE(usePortal(world, gate));
    EXPECT_EQ(world.teleportCountdown, 20);
}

// ---- trade, travel, idle talk ---------------------------------------------------------------------

TEST_F(QuestTest, ATraderWhoCompletesAQuestShowsItsTextAndTradesOnTheNextTalk) {
    std::int16_t v = villager();
    row(v)[col::ShopSize] = 2;
    inLog(offer(v, 1), 1);
    // Values other than -1, so that the reset on opening the trade menu can be told from a field
    // nobody touched.
    world.selectedItemRow = 5;
    world.upgradeChoice = 3;

    // A talk does one thing only, and completing a quest comes before trading. Opening the menu in
    // the same talk would mix it with the completion text.
    talkTo(v);
    EXPECT_EQ(textBox(), text(DoneText));
    EXPECT_EQ(world.currentMenu, nullptr);

    talkTo(v);
    EXPECT_EQ(world.textBox, nullptr);
    EXPECT_EQ(world.currentMenu, &world.tradeMenu);
    EXPECT_EQ(world.traderRow, v);
    EXPECT_EQ(world.selectedItemRow, -1);
    EXPECT_EQ(world.upgradeChoice, -1);
}

TEST_F(QuestTest, TravelIsOfferedOnceTheStoryHasGotFarEnough) {
    struct Case {
        const char* what;
        bool portal;
        std::int16_t destination, unlocked;
        std::int32_t expected; // 0: refused
    };
    // Both kinds need 2 unlocked levels, so 1 is refused. Destination 0 stands for the level the
    // hero is on, which is level 1 here, and so the expected value is 1 and not 0.
    const Case cases[] = {
        {"villager, named level", false, 4, 2, 4}, {"villager, this level", false, 0, 3, 1},
        {"villager, too early", false, 4, 1, 0},   {"door, named level", true, 4, 2, 4},
        {"door, this level", true, 0, 2, 1},       {"door, too early", true, 4, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        world.levelsUnlocked = c.unlocked;
        // No real destination, so a refused offer can be seen to have left the field alone.
        world.travelDestination = -7;
        std::int16_t r = c.portal ? put(Portal, 5, 4) : villager();
        row(r)[col::TravelUnlockNeeded] = 2;
        row(r)[col::TravelDestination] = c.destination;
        row(r)[col::PortalRefusalText] = Refusal;
        if (c.portal) {
            row(r)[col::PortalDestX] = 9; // a travel door never teleports
            row(r)[col::PortalDestY] = 9;
            // False even when travel is offered: opening the menu is not the same as the hero
            // going through, and the countdown stays at 0.
            EXPECT_FALSE(usePortal(world, r));
            EXPECT_EQ(world.teleportCountdown, 0);
        } else {
            talkTo(r);
        }
        if (c.expected) {
            EXPECT_EQ(world.currentMenu, &world.travelMenu);
            EXPECT_EQ(world.travelDestination, c.expected);
            EXPECT_EQ(world.textBox, nullptr);
        } else {
            EXPECT_EQ(world.currentMenu, nullptr);
            EXPECT_EQ(world.travelDestination, -7);
            // The refusal text is set on both rows, but only a door shows it. A villager who
            // cannot offer travel yet goes on to idle talk.
            EXPECT_EQ(textBox(), text(c.portal ? Refusal : IdleTalk));
        }
    }
}

TEST_F(QuestTest, ASilentVillagerWithNothingToDoSaysNothing) {
    std::int16_t v = villager();
    // Talk text 0 means no text at all, although 0 is also a valid index into the level's texts.
    row(v)[col::TalkText] = 0;
    talkTo(v);
    EXPECT_EQ(world.textBox, nullptr);
    EXPECT_EQ(world.currentMenu, nullptr);
}

// ---- portals --------------------------------------------------------------------------------------

TEST_F(QuestTest, ALockedDoorVanishesBeforeAHeroWithItsKeyAndRefusesOthers) {
    for (bool hasKey : {false, true}) {
        SCOPED_TRACE(hasKey ? "key" : "no key");
        SetUp();
        std::int16_t key = item(Potion, KeyName);
        row(key)[col::Marker] = 77;
        std::int16_t door = put(Portal, 5, 4);
        row(door)[col::PortalKeyItem] = key;
        row(door)[col::PortalRefusalText] = Refusal;
        row(door)[col::PortalDestX] = 9;
        row(door)[col::PortalDestY] = 9;
        // The key lies in the third slot with the first two empty, so the search must not give up
        // at an empty slot.
        std::int16_t s = hasKey ? stack(key, 1, 2) : -1;
        if (!hasKey) stack(item(Potion, RingName), 1, 0); // another item of the same kind is no key

        // False with the key as well: the bump only removes the door, and its destination is not
        // used although one is set.
        EXPECT_FALSE(usePortal(world, door));
        EXPECT_EQ(world.teleportCountdown, 0);
        if (hasKey) {
            EXPECT_EQ(cellOccupant(world, 5, 4), -1) << "the door is gone from the map";
            EXPECT_EQ(world.textBox, nullptr);
            EXPECT_EQ(row(s)[col::Kind], Potion) << "the hero keeps the key";
            EXPECT_EQ(row(s)[col::Count], 1);
        } else {
            EXPECT_EQ(cellOccupant(world, 5, 4), door);
            EXPECT_EQ(textBox(), text(Refusal));
        }
    }
}

TEST_F(QuestTest, AQuestGateOpensSilentlyOnlyOnceItsQuestIsDone) {
    struct Case {
        const char* what;
        std::int16_t state; // -1: not in the log
        bool through;
    };
    for (const Case& c : {Case{"not taken", -1, false}, Case{"taken", 1, false}, Case{"done", 2, true}}) {
        SCOPED_TRACE(c.what);
        SetUp();
        std::int16_t v = villager(3, 4);
        std::int16_t q = offer(v, 7);
        // State -1 leaves the log empty, so the gate has to treat a quest it cannot find like one
        // that is not done.
        if (c.state >= 0) inLog(q, c.state);
        std::int16_t gate = put(Portal, 5, 4);
        row(gate)[col::PortalRequiredQuest] = 7;
        row(gate)[col::PortalRefusalText] = Refusal;
        row(gate)[col::PortalDestX] = 9;
        row(gate)[col::PortalDestY] = 9;
        // A known starting action, so that a refused hero can be seen to leave the gate unopened.
        row(gate)[col::Action] = action::Idle;

        EXPECT_EQ(usePortal(world, gate), c.through);
        EXPECT_EQ(world.textBox, nullptr) << "a gate refuses without a word";
        EXPECT_EQ(row(gate)[col::Action], c.through ? action::Open : action::Idle);
        EXPECT_EQ(world.teleportCountdown, c.through ? 20 : 0);
    }
}

TEST_F(QuestTest, ASignOrADoorWithoutDestinationLeadsNowhere) {
    for (std::int16_t dest : {std::int16_t(-1), std::int16_t(0)}) {
        SCOPED_TRACE(dest);
        SetUp();
        std::int16_t sign = put(Portal, 5, 4);
        // The loop value only picks which coordinate is missing: -1 gives (3, -1) and 0 gives (-1,
        // 3). One negative coordinate is enough for there to be no destination.
        row(sign)[col::PortalDestX] = dest < 0 ? 3 : -1;
        row(sign)[col::PortalDestY] = dest < 0 ? -1 : 3;
        EXPECT_FALSE(usePortal(world, sign));
        EXPECT_EQ(world.teleportCountdown, 0);
        EXPECT_EQ(row(kSpawnMarker)[col::PortalDestX], 0) << "the spawn marker is not rewritten";
    }
}

TEST_F(QuestTest, TeleportsLeadThereAndTheSpawnMarkerLeadsBack) {
    row(kSpawnMarker)[col::Kind] = Portal;
    // The marker needs a place of its own on the map, since it is used as a portal further down.
    ASSERT_TRUE(placeOnTile(world, kSpawnMarker, 1, 8));
    std::int16_t door = put(Portal, 5, 4);
    row(door)[col::PortalDestX] = 9;
    row(door)[col::PortalDestY] = 9;

    world.soundCue = cue::None;
    EXPECT_TRUE(usePortal(world, door));
    EXPECT_EQ(world.soundCue, cue::Teleport);
    EXPECT_EQ(world.teleportCountdown, 20);
    EXPECT_EQ(world.teleportX, 8); // the first free cell around (9, 9)
    EXPECT_EQ(world.teleportY, 8);
    // The way back is the door's own tile, (5, 4), not the tile the hero stood on.
    EXPECT_EQ(row(kSpawnMarker)[col::PortalDestX], 5);
    EXPECT_EQ(row(kSpawnMarker)[col::PortalDestY], 4);

    // Using the portal only starts the countdown of 20; the hero is moved while these twenty
    // updates run it out.
    for (std::int16_t t = 1; t <= 20; ++t)
        tick(t);
    EXPECT_EQ(cellUnder(world, x(kHero), y(kHero)), packCell(8, 8));

    // The spawn marker does not rewrite itself and brings the hero back next to the door.
    EXPECT_TRUE(usePortal(world, kSpawnMarker));
    EXPECT_EQ(row(kSpawnMarker)[col::PortalDestX], 5);
    // The clock goes on from 21, because starting at 1 again would look like a restarted clock.
    for (std::int16_t t = 21; t <= 40; ++t)
        tick(t);
    EXPECT_EQ(cellUnder(world, x(kHero), y(kHero)), packCell(4, 3));
}

TEST_F(QuestTest, AFullyTakenDestinationLetsTheHeroStayWhereHeBumped) {
    std::int16_t door = put(Portal, 5, 4);
    row(door)[col::PortalDestX] = 9;
    row(door)[col::PortalDestY] = 9;
    // Walls cover the whole 3 by 3 block around (9, 9), the destination included, so the search
    // finds no cell to put the hero on.
    for (std::int32_t ty = 8; ty <= 10; ++ty)
        for (std::int32_t tx = 8; tx <= 10; ++tx)
            setTile(tx, ty, Wall);
    // The hero pressed against the door, short of his tile's centre.
    placeAt(world, kHero, 4 * 240 + 200, 4 * 240 + 120);

    world.soundCue = cue::None;
    bump(world, door);
    EXPECT_EQ(world.teleportCountdown, 0);
    EXPECT_EQ(world.soundCue, cue::None);
    EXPECT_EQ(x(kHero), 4 * 240 + 200) << "a true result does not snap him back";
    // The return address is written even though no teleport starts, so it does not prove that the
    // hero went anywhere.
    EXPECT_EQ(row(kSpawnMarker)[col::PortalDestX], 5);
}

TEST_F(QuestTest, BadRowsFromTheLevelDoNothing) {
    std::int16_t v = villager();
    row(v)[col::FirstQuestTemplate] = 30000; // past the table
    row(v)[col::QuestTemplateCount] = 3;
    // Four log rows from 998 would reach up to 1001. Both the talk and findQuest have to cope with
    // that range without reading past the table.
    row(kHero)[col::FirstQuestLog] = 998; // the log runs off the table's end
    talkTo(v);
    EXPECT_EQ(textBox(), text(IdleTalk));
    EXPECT_EQ(findQuest(world, 5), -1);
    // Row numbers come from level data, so negative ones and ones past the end are turned away
    // before any field is read.
    completeQuest(world, -3);
    EXPECT_FALSE(offerQuest(world, 30000, true));
    EXPECT_FALSE(usePortal(world, -1));
    // There is nothing to compare here: the call only has to return without touching a row outside
    // the table.
    talk(world, 30000);
}

} // namespace
