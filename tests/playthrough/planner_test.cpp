// Goals chosen from a small level's own data: quests, what they need and where it comes from,
// the quest that opens the next place, and travel.
#include "observe.h"
#include "planner.h"

#include "model/text_numbers.h"
#include "rules/rules_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace {

using namespace rulestest;

// Writes small levels row by row into the rules fixture's world and checks which goal, purchase,
// sale or piece of gear the planner picks from them. Tests shape villagers, quests, loot and the
// bag through the helpers, then call choose(), which rebuilds the view, grid and cost field before
// asking for a goal. Questions about trading and gear need just a view and are asked directly. All
// of it shares one table: the bag starts at row 100, the quest log at 110 and spare rows at 200,
// and these ranges must not run into each other.
constexpr std::int16_t kInventory = 100, kSlots = 4, kLog = 110, kLogRows = 4;
constexpr std::int16_t kTextPotion = 3; // "Potion"
constexpr std::int16_t kTextArrow = 4;  // "Arrow", a quest item of another name

// An armed level 1 hero at (1, 1) on a map of 12 by 6 tiles, with four bag slots and an empty
// quest log. The helpers set table rows by hand instead of playing the moves that would lead
// there.
class Planner : public RulesFixture {
  protected:
    void SetUp() override {
        build(12, 6, 1, 1);
        std::int16_t* h = row(kHero);
        h[col::FirstInventory] = kInventory;
        h[col::InventorySize] = kSlots;
        h[col::FirstQuestLog] = kLog;
        h[col::QuestLogSize] = kLogRows;
        h[col::Level] = 1;
        sword = spare(Sword);
        row(sword)[col::MinDamage] = 2, row(sword)[col::MaxDamage] = 4, row(sword)[col::AttackDelay] = 10;
        h[col::Weapon] = sword; // armed already: the planner goes for quests
        // QuestId 0 leaves a log row free, so a test starts with no quest taken.
        for (int r = kLog; r < kLog + kLogRows; ++r)
            row(static_cast<std::int16_t>(r))[col::QuestId] = 0;
        nextRow = 200;
        wanted = spare(Potion);
        // The wanted item and the quests get different names, so that a message can be checked for
        // the item and for the quest's title separately.
        row(wanted)[col::Name] = kTextArrow;
    }

    // A villager on (x, y) giving the quests made with quest().
    std::int16_t villager(int x, int y) {
        std::int16_t v = put(Villager, x, y);
        return v;
    }
    // A quest template of villager v asking for count of the wanted item (or nothing, with -1).
    std::int16_t quest(std::int16_t v, std::int16_t id, std::int16_t count, std::int16_t unlocks = 0,
                       std::int16_t after = 0) {
        std::int16_t t = spare(Potion);
        std::int16_t* q = row(t);
        q[col::Name] = kTextPotion;
        // A count of -1 also leaves the required item at -1, which makes a quest that is ready to
        // hand in as soon as it is taken.
        q[col::QuestRequiredItem] = count > 0 ? wanted : -1;
        q[col::QuestRequiredCount] = count;
        q[col::QuestPrerequisite] = after;
        q[col::QuestLevel] = 1;
        q[col::QuestId] = id;
        q[col::QuestUnlocks] = unlocks;
        q[col::QuestOwner] = v;
        // A villager's quests are a first row and a count, so they have to lie in consecutive
        // rows: make all quests of one villager before taking spare rows for anything else.
        if (row(v)[col::QuestTemplateCount] == 0) row(v)[col::FirstQuestTemplate] = t;
        ++row(v)[col::QuestTemplateCount];
        return t;
    }
    // The hero takes template t into log row i, as offerQuest does.
    void take(std::int16_t t, int i) {
        // The log holds a copy of the template, so a test can move the copy's QuestState on (1 is
        // taken, 2 is done) while the villager's template stays as it was.
        copyRow(world, static_cast<std::int16_t>(kLog + i), t);
        row(static_cast<std::int16_t>(kLog + i))[col::QuestState] = 1;
    }
    void carry(std::int16_t item, std::int16_t count, int slot = 0) {
        // This replaces what the slot held and does not add to it: carry(wanted, 1) followed by
        // carry(wanted, 2) leaves two pieces, not three. Flags such as Equipped must therefore be
        // set after the call.
        copyRow(world, static_cast<std::int16_t>(kInventory + slot), item);
        row(static_cast<std::int16_t>(kInventory + slot))[col::Count] = count;
    }
    std::int16_t lying(std::int16_t item, int x, int y) {
        std::int16_t r = put(Potion, x, y);
        copyRow(world, r, item);
        // Copying the item's row has overwritten the position that put() gave this one, so it is
        // placed on its tile again.
        placeOnTile(world, r, x, y);
        return r;
    }

    pt::Goal choose(std::string* why = nullptr) {
        // The order matters: the grid is read from the view, and the field is spread over the grid
        // from the hero's tile. Both are rebuilt on each call, so changes a test made to the world
        // since the last one count, and both stay in the fixture for a test to look at afterwards.
        const pt::View v = pt::viewOfWorld(world);
        pt::buildGrid(v, grid);
        pt::computeField(grid, pt::tileX(v, kHero), pt::tileY(v, kHero), field);
        char text[300];
        pt::Goal g = pt::chooseGoal(v, grid, field, shunned, 0, text, sizeof text);
        if (why) *why = text;
        return g;
    }

    std::int16_t sword = -1, wanted = -1;
    pt::PathGrid grid;
    pt::PathField field;
    pt::Shunned shunned;
};

TEST_F(Planner, TakesTheQuestThenFetchesWhatItNeedsThenHandsItIn) {
    const std::int16_t elder = villager(6, 1);
    const std::int16_t t = quest(elder, 1, 2);
    pt::Goal g = choose();
    EXPECT_EQ(g.kind, pt::GoalKind::TakeQuest);
    EXPECT_EQ(g.target, elder);

    take(t, 0);
    // The item lies about, and a monster that drops it stands nearer: the cheaper way wins.
    const std::int16_t far = lying(wanted, 10, 4);
    // A cell beside the rat is three steps from the hero at (1, 1), while the item at (10, 4) is
    // nine across and three down, twelve steps.
    const std::int16_t rat = put(Monster, 3, 3);
    row(rat)[col::FirstLootTemplate] = wanted, row(rat)[col::LootTemplateCount] = 1;
    g = choose();
    EXPECT_EQ(g.kind, pt::GoalKind::Hunt);
    EXPECT_EQ(g.target, rat);
    // The goal names the row of the quest log it serves, not the villager's template.
    EXPECT_EQ(g.quest, kLog);

    // With the rat off the map, the item on the ground is the one source left.
    leaveCell(world, rat);
    g = choose();
    EXPECT_EQ(g.kind, pt::GoalKind::PickUp);
    EXPECT_EQ(g.target, far);

    carry(wanted, 1);
    EXPECT_EQ(choose().kind, pt::GoalKind::PickUp) << "one is not enough";
    carry(wanted, 2);
    g = choose();
    EXPECT_EQ(g.kind, pt::GoalKind::HandIn);
    EXPECT_EQ(g.target, elder);
}

TEST_F(Planner, OffersFollowTheGameRulesForPrerequisitesAndLevels) {
    const std::int16_t wren = villager(3, 4);
    const std::int16_t first = quest(wren, 1, -1);
    const std::int16_t elder = villager(8, 1);
    // This quest names quest 1 as its prerequisite, so it stays closed until the log shows quest 1
    // as done; having taken it is not enough.
    quest(elder, 2, -1, 0, /*after*/ 1);
    const std::int16_t guard = villager(10, 4);
    const std::int16_t senior = quest(guard, 3, -1);
    row(senior)[col::QuestRequiredLevel] = 3;

    pt::Goal g = choose();
    EXPECT_EQ(g.target, wren) << "the elder waits for Wren's quest, the guard for a higher level";

    take(first, 0);
    g = choose();
    EXPECT_EQ(g.kind, pt::GoalKind::HandIn) << "a quest needing nothing is done on the next talk";
    // The hand-in is set by hand: state 2 on the log row with quest id 1 opens the elder's quest.
    // The guard's still asks for level 3 of a level 1 hero.
    row(kLog)[col::QuestState] = 2;
    g = choose();
    EXPECT_EQ(g.kind, pt::GoalKind::TakeQuest);
    EXPECT_EQ(g.target, elder);
}

TEST_F(Planner, TheQuestThatOpensTheNextPlaceWaitsForTheOthers) {
    const std::int16_t elder = villager(2, 3);
    // It needs nothing, so by itself it could be handed in at once, and the elder is also the
    // nearer villager. Unlocking place 2 is what makes it wait.
    const std::int16_t main = quest(elder, 1, -1, /*unlocks*/ 2);
    const std::int16_t wren = villager(9, 4);
    const std::int16_t side = quest(wren, 2, 1);
    take(main, 0);
    pt::Goal g = choose();
    EXPECT_EQ(g.kind, pt::GoalKind::TakeQuest) << "finishing the main quest would close Wren's";
    EXPECT_EQ(g.target, wren);

    take(side, 1);
    lying(wanted, 10, 1);
    EXPECT_EQ(choose().kind, pt::GoalKind::PickUp);

    // Once the side quest is done no other is open here, and the main quest's turn comes.
    row(static_cast<std::int16_t>(kLog + 1))[col::QuestState] = 2;
    g = choose();
    EXPECT_EQ(g.kind, pt::GoalKind::HandIn);
    EXPECT_EQ(g.target, elder);
}

// On the main path only the quest that opens the next place and the chain it waits for are taken;
// a quest a trader handed over on the way is let be, and the main quest goes in once its chain is
// done.
TEST_F(Planner, OnTheMainPathTakesOnlyTheQuestsItsChainNeeds) {
    const std::int16_t elder = villager(2, 3);
    const std::int16_t main = quest(elder, 1, -1, /*unlocks*/ 2, /*after*/ 3);
    const std::int16_t nell = villager(4, 4); // nearest, but off the path
    const std::int16_t side = quest(nell, 2, -1);
    const std::int16_t fenn = villager(10, 4);
    const std::int16_t gear = quest(fenn, 3, -1);
    auto chooseOnPath = [&] {
        const pt::View v = pt::viewOfWorld(world);
        pt::buildGrid(v, grid);
        pt::computeField(grid, pt::tileX(v, kHero), pt::tileY(v, kHero), field);
        char text[300];
        return pt::chooseGoal(v, grid, field, shunned, 0, text, sizeof text, /*mainPathOnly*/ true);
    };
    EXPECT_EQ(choose().target, nell) << "every quest: the nearest first";
    pt::Goal g = chooseOnPath();
    EXPECT_EQ(g.kind, pt::GoalKind::TakeQuest);
    EXPECT_EQ(g.target, fenn) << "the main quest waits for Fenn's";

    take(side, 0); // given by a trader talked to for trade
    take(gear, 1);
    g = chooseOnPath();
    EXPECT_EQ(g.kind, pt::GoalKind::HandIn);
    EXPECT_EQ(g.target, fenn);
    row(static_cast<std::int16_t>(kLog + 1))[col::QuestState] = 2;
    g = chooseOnPath();
    EXPECT_EQ(g.kind, pt::GoalKind::TakeQuest);
    EXPECT_EQ(g.target, elder);
    take(main, 2);
    g = chooseOnPath();
    EXPECT_EQ(g.kind, pt::GoalKind::HandIn) << "Nell's quest, off the path, does not hold it back";
    EXPECT_EQ(g.target, elder);
    EXPECT_EQ(choose().target, nell) << "every quest: Nell's first, since the main one closes it";
}

// A quest of the main path that waits behind another in its villager's order is reached by taking
// that other one first: the game offers a villager's quests in order.
TEST_F(Planner, OnTheMainPathTakesAnotherQuestThatStandsBeforeOneOfThePath) {
    const std::int16_t elder = villager(2, 3);
    quest(elder, 1, -1, /*unlocks*/ 2, /*after*/ 3);
    const std::int16_t fenn = villager(10, 4);
    quest(fenn, 2, -1);
    quest(fenn, 3, -1);
    const pt::View v = pt::viewOfWorld(world);
    pt::buildGrid(v, grid);
    pt::computeField(grid, pt::tileX(v, kHero), pt::tileY(v, kHero), field);
    char text[300];
    const pt::Goal g = pt::chooseGoal(v, grid, field, shunned, 0, text, sizeof text, /*mainPathOnly*/ true);
    EXPECT_EQ(g.kind, pt::GoalKind::TakeQuest) << text;
    EXPECT_EQ(g.target, fenn);
}

// A quest takes what it asks for from a stack below 15 only, so a stack is not filled past 14 with
// what a quest not yet offered will ask for.
TEST_F(Planner, PicksUpWhatAQuestWantsOnlyWhileItsStackCanStillBeHandedIn) {
    const std::int16_t tusk = spare(Sword); // a thing carried, not drunk
    row(tusk)[col::Name] = kTextArrow;
    const std::int16_t elder = villager(6, 1);
    const std::int16_t t = quest(elder, 1, 6);
    row(t)[col::QuestRequiredItem] = tusk;
    row(t)[col::QuestRequiredLevel] = 5; // not offered yet
    const std::int16_t far = lying(tusk, 10, 4);
    carry(tusk, 13);
    pt::Goal g = choose();
    EXPECT_EQ(g.kind, pt::GoalKind::PickUp);
    EXPECT_EQ(g.target, far);
    carry(tusk, 14);
    g = choose();
    EXPECT_NE(g.target, far) << "one more would make a stack no quest takes";
}

TEST_F(Planner, ADonePlaceLeadsToWhoeverOffersTravelOnward) {
    const std::int16_t back = villager(3, 1); // travel to this same place only
    row(back)[col::TravelUnlockNeeded] = 1;
    const std::int16_t guard = villager(9, 4);
    row(guard)[col::TravelUnlockNeeded] = 2, row(guard)[col::TravelDestination] = 2;
    std::string why;
    EXPECT_EQ(choose(&why).kind, pt::GoalKind::None) << "the place is not done yet";

    // Unlocking place 2 meets the guard's condition. The other villager is nearer but leads
    // nowhere new, so distance does not decide here.
    world.levelsUnlocked = 2;
    const pt::Goal g = choose();
    EXPECT_EQ(g.kind, pt::GoalKind::Travel);
    EXPECT_EQ(g.target, guard);
}

TEST_F(Planner, SaysWhyWhenAQuestCannotBeDone) {
    const std::int16_t elder = villager(6, 1);
    // Nothing on the map is or drops the wanted item yet, so there is no goal, and the reason has
    // to say what is lacking.
    take(quest(elder, 1, 3), 0);
    std::string why;
    const pt::Goal g = choose(&why);
    EXPECT_EQ(g.kind, pt::GoalKind::None);
    EXPECT_NE(why.find("3 x Arrow"), std::string::npos) << why;
    EXPECT_NE(why.find("Potion"), std::string::npos) << "the quest's title: " << why;

    // Walled off: a source out of reach is no source.
    const std::int16_t rat = put(Monster, 10, 1);
    row(rat)[col::FirstLootTemplate] = wanted, row(rat)[col::LootTemplateCount] = 1;
    // The wall fills column 8 from top to bottom and cuts the rat at x = 10 off from the hero at x
    // = 1. Taking it down again shows that the wall alone ruled the rat out.
    for (int y = 0; y < 6; ++y)
        setTile(8, y, Wall);
    EXPECT_EQ(choose(&why).kind, pt::GoalKind::None);
    for (int y = 0; y < 6; ++y)
        setTile(8, y, Plain);
    EXPECT_EQ(choose().kind, pt::GoalKind::Hunt);
}

TEST_F(Planner, LootOnATileNobodyCanEnterIsLeftWhereItLies) {
    // A monster struck down against a hedge may leave its loot in the hedge's cell; the game
    // refuses a step into that tile before it sees what lies there, so it is never picked up.
    take(quest(villager(6, 1), 1, 1), 0);
    const std::int16_t inHedge = lying(wanted, 3, 3);
    setTile(3, 3, Wall);
    const std::int16_t open = lying(wanted, 10, 4);
    // By distance alone the item at (3, 3) would win, four steps against twelve.
    const pt::Goal g = choose();
    EXPECT_EQ(g.kind, pt::GoalKind::PickUp);
    EXPECT_EQ(g.target, open) << "the farther one, where it can be reached (not row " << inHedge << ")";
}

TEST_F(Planner, WalksThroughAPortalToReachTheOtherSide) {
    for (int y = 0; y < 6; ++y)
        setTile(5, y, Wall);
    const std::int16_t elder = villager(9, 2);
    quest(elder, 1, -1);
    EXPECT_EQ(choose().kind, pt::GoalKind::None) << "the elder is behind the wall";
    const std::int16_t ferry = put(Portal, 3, 1);
    // The portal at (3, 1) lands on (7, 2), beyond the wall in column 5 and on the elder's side.
    row(ferry)[col::PortalDestX] = 7, row(ferry)[col::PortalDestY] = 2;
    const pt::Goal g = choose();
    EXPECT_EQ(g.kind, pt::GoalKind::TakeQuest);
    // The field is the one choose() has just filled. Followed back from beside the elder, the way
    // runs through the landing cell and the portal to the hero, whose first step is from (1, 1) to
    // (2, 1).
    EXPECT_EQ(pt::firstStep(field, pt::bestNeighbour(grid, field, 9, 2)), grid.index(2, 1))
        << "toward the ferry";
}

TEST_F(Planner, BuysManaDraughtsAfterHealingOnesOnlyForAWeaponThatCastsForMana) {
    const std::int16_t trader = villager(6, 1);
    std::int16_t* t = row(trader);
    // The shop is a run of two rows, and nextRow is read before the two spare() calls that fill
    // them: the healing draught takes the first row and the mana draught the second. A spare row
    // taken in between would end up on sale.
    t[col::FirstShopRow] = nextRow, t[col::ShopSize] = 2;
    const std::int16_t heal = spare(Potion), manaStock = spare(Potion);
    for (auto [r, stat, name] :
         {std::tuple{heal, col::Hp, kTextPotion}, std::tuple{manaStock, col::Mp, kTextArrow}}) {
        row(r)[col::Name] = name;
        row(r)[col::EffectStat1] = static_cast<std::int16_t>(stat), row(r)[col::EffectAmount1] = 20;
        row(r)[col::Price] = 2;
    }
    row(kHero)[col::Money] = 100;
    for (int s = 0; s < kSlots; ++s)
        row(static_cast<std::int16_t>(kInventory + s))[col::Kind] = -1;
    auto purchase = [&] { return pt::nextPurchase(pt::viewOfWorld(world), trader); };

    carry(heal, 1, 0);
    EXPECT_EQ(purchase(), heal) << "healing comes first";
    carry(heal, 4, 0);
    EXPECT_EQ(purchase(), -1) << "a sword casts nothing";

    // The staff casts because it has a shot template of its own, and the mana that template costs
    // is what makes mana draughts worth buying.
    const std::int16_t staff = spare(Sword), spark = spare(Potion);
    row(staff)[col::FirstShotTemplate] = spark, row(staff)[col::ShotTemplateCount] = 1;
    row(staff)[col::MinDamage] = 1, row(staff)[col::MaxDamage] = 2, row(staff)[col::AttackDelay] = 10;
    row(spark)[col::ShotMpCost] = 3;
    row(kHero)[col::Weapon] = staff;
    EXPECT_EQ(purchase(), manaStock) << "the staff's spells cost mana";
    carry(manaStock, 4, 1);
    EXPECT_EQ(purchase(), -1) << "four are enough";
    row(spark)[col::ShotMpCost] = 0;
    // The stock goes back from four to one, so that the refusal comes from the free shots and not
    // from having enough.
    carry(manaStock, 1, 1);
    EXPECT_EQ(purchase(), -1) << "a bow's arrows cost nothing";
}

TEST_F(Planner, PutsOnAndBuysArmourOnlyWhenItIsBetterThanWhatItHas) {
    // The fixture's coins kind stands in for body armour here: one is worn, of defence 1.
    level->kinds[Coins][kindCol::Category] = category::WearableA;
    // Makes a piece of armour with the given defence and returns its row. A negative slot leaves
    // it out of the bag, for use as a trader's stock.
    auto armour = [&](int def, int slot) {
        const std::int16_t a = spare(Coins);
        row(a)[col::EffectStat1] = col::Def, row(a)[col::EffectAmount1] = static_cast<std::int16_t>(def);
        row(a)[col::RequiredClass] = -1, row(a)[col::Price] = 10;
        if (slot >= 0) carry(a, 1, slot);
        return a;
    };
    armour(1, 0);
    row(kInventory)[col::Equipped] = 1;
    armour(1, 1);
    EXPECT_EQ(pt::slotToEquip(pt::viewOfWorld(world)), -1) << "no better than the one worn";
    armour(4, 2);
    EXPECT_EQ(pt::slotToEquip(pt::viewOfWorld(world)), kInventory + 2) << "defence 4 over defence 1";

    // A trader's armour is worth buying only when it beats every piece of its kind carried.
    const std::int16_t smith = villager(6, 3);
    // Defence 3 beats the worn piece but not the one of defence 4 lying unworn in slot 2. With
    // that one gone, the best carried is 1 and the purchase makes sense.
    const std::int16_t stock = armour(3, -1);
    row(smith)[col::FirstShopRow] = stock, row(smith)[col::ShopSize] = 1;
    row(kHero)[col::Money] = 500;
    EXPECT_EQ(pt::nextPurchase(pt::viewOfWorld(world), smith), -1) << "defence 4 is carried already";
    row(static_cast<std::int16_t>(kInventory + 2))[col::Kind] = -1;
    EXPECT_EQ(pt::nextPurchase(pt::viewOfWorld(world), smith), stock);
}

TEST_F(Planner, SellsGearThatWhatItWearsOutclassesAndKeepsTheRest) {
    // The fixture's coins kind stands in for body armour: one of defence 3 is worn in slot 0.
    level->kinds[Coins][kindCol::Category] = category::WearableA;
    for (int s = 0; s < kSlots; ++s)
        row(static_cast<std::int16_t>(kInventory + s))[col::Kind] = -1;
    auto armour = [&](int def, int slot) {
        const std::int16_t a = spare(Coins);
        row(a)[col::EffectStat1] = col::Def, row(a)[col::EffectAmount1] = static_cast<std::int16_t>(def);
        row(a)[col::RequiredClass] = -1, row(a)[col::Price] = 10;
        carry(a, 1, slot);
    };
    auto blade = [&](int low, int high, int slot) {
        const std::int16_t b = spare(Sword);
        row(b)[col::MinDamage] = static_cast<std::int16_t>(low),
        row(b)[col::MaxDamage] = static_cast<std::int16_t>(high);
        row(b)[col::AttackDelay] = 10, row(b)[col::RequiredClass] = -1, row(b)[col::Price] = 10;
        carry(b, 1, slot);
    };
    armour(3, 0);
    row(kInventory)[col::Equipped] = 1;
    blade(2, 4, 1);
    row(static_cast<std::int16_t>(kInventory + 1))[col::Equipped] = 1;
    row(kHero)[col::Weapon] = kInventory + 1;
    const struct {
        const char* what;
        bool isArmour;
        int low, high; // defence for armour (low only)
        bool sold;
    } cases[] = {
        {"weaker armour", true, 1, 0, true},
        {"armour as good as the worn", true, 3, 0, true},
        {"better armour (put on next)", true, 5, 0, false},
        {"a weaker blade", false, 1, 2, true},
        {"a better blade", false, 4, 8, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.isArmour)
            armour(c.low, 2);
        else
            blade(c.low, c.high, 2);
        EXPECT_EQ(pt::nextSale(pt::viewOfWorld(world)), c.sold ? kInventory + 2 : -1);
    }
}

TEST_F(Planner, GoesToTheTraderToSellOnceTheBagRunsShortOfRoom) {
    constexpr int kBag = 10;
    row(kHero)[col::InventorySize] = kBag;
    for (int s = 0; s < kBag; ++s)
        row(static_cast<std::int16_t>(kInventory + s))[col::Kind] = -1;
    auto blade = [&](std::int16_t low, std::int16_t high, int slot) {
        const std::int16_t b = spare(Sword);
        row(b)[col::MinDamage] = low, row(b)[col::MaxDamage] = high, row(b)[col::AttackDelay] = 10;
        row(b)[col::RequiredClass] = -1, row(b)[col::Price] = 20;
        carry(b, 1, slot);
    };
    blade(1, 2, 0); // worse than the sword in hand
    blade(5, 8, 1); // better: it is kept to be put on
    const std::int16_t draught = spare(Potion);
    row(draught)[col::EffectStat1] = col::Hp, row(draught)[col::EffectAmount1] = 20,
    row(draught)[col::Price] = 2;
    carry(draught, 3, 2);
    const std::int16_t trader = villager(6, 1);
    row(trader)[col::FirstShopRow] = draught, row(trader)[col::ShopSize] = 1;
    row(kHero)[col::Money] = 0;

    EXPECT_EQ(pt::nextSale(pt::viewOfWorld(world)), kInventory)
        << "the old blade would go, the better one stays";
    EXPECT_NE(choose().kind, pt::GoalKind::Shop) << "seven slots free: no need to walk to the trader for it";

    for (int s = 3; s < kBag - pt::kRoomKept + 2; ++s)
        carry(wanted, 1, s); // quest pieces fill the bag
    const pt::Goal g = choose();
    EXPECT_EQ(g.kind, pt::GoalKind::Shop) << "to sell, with draughts enough and no coins to buy";
    EXPECT_EQ(g.target, trader);
}

TEST_F(Planner, AnItemTheBagHasNoRoomForBlocksTheWay) {
    for (int y = 0; y < 6; ++y)
        if (y != 2) setTile(5, y, Wall);
    const std::int16_t lyingPotion = lying(spare(Potion), 5, 2); // in the only gap of the wall
    const pt::View v = pt::viewOfWorld(world);
    for (int s = 0; s < kSlots; ++s)
        row(static_cast<std::int16_t>(kInventory + s))[col::Kind] = -1;
    pt::buildGrid(v, grid);
    const int gap = grid.index(5, 2);
    EXPECT_GT(grid.leaveCost[static_cast<std::size_t>(gap)], 0)
        << "room in the bag: walked into and picked up";
    for (int s = 0; s < kSlots; ++s)
        carry(wanted, 1, s);
    ASSERT_EQ(pt::findSlot(v, lyingPotion), -1);
    pt::buildGrid(v, grid);
    EXPECT_EQ(grid.leaveCost[static_cast<std::size_t>(gap)], 0)
        << "a full bag: the hero would bump it for ever";
}

} // namespace
