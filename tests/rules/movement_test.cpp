// Map occupancy and movement: the free-cell search, placement, the step with its probe, animation
// timing and what the hero's bumps do.
#include "rules/hero_step.h"
#include "rules/movement.h"
#include "rules/notify.h"
#include "rules_fixture.h"

#include <utility>
#include <vector>

namespace {

using namespace rulestest;
using Cells = std::vector<std::pair<std::int32_t, std::int32_t>>;

// Builds small maps through RulesFixture, puts rows on them, calls a movement rule and reads back
// positions, cell occupants and row columns. A row's position and the cell that names it as
// occupant are kept in step by placeAt, placeOnTile and leaveCell, and step relies on that when it
// looks for something in the way. Cells are 240 units wide, so tile (3, 2) has its centre at (840,
// 600). Animation depends on world.clock, which the tests set by hand before they call setAction
// or animate.
class MovementTest : public RulesFixture {};

// ---- findFreeCell ---------------------------------------------------------------------------------

TEST_F(MovementTest, FindFreeCellScansTheClippedBlockRowByRow) {
    // The block is the 3 x 3 square around (tx, ty), cut to the map and read left to right, then
    // top to bottom. On this 5 x 4 map a request for (4, 1) leaves columns 3 and 4; with (3, 0),
    // (4, 0) and (3, 1) taken, the answer is (4, 1). A cell with an occupant or a wall is passed
    // over, and kNoCell means none was left.
    struct Case {
        const char* name;
        std::int32_t tx, ty;
        Cells taken, walls;
        std::int32_t expected;
    } cases[] = {
        {"top-left corner: only four cells are looked at",
         0,
         0,
         {{0, 0}, {1, 0}, {0, 1}, {1, 1}},
         {},
         kNoCell},
        {"top-left corner: the last of the four", 0, 0, {{0, 0}, {1, 0}, {0, 1}}, {}, packCell(1, 1)},
        {"an empty block starts at its top-left", 2, 2, {}, {}, packCell(1, 1)},
        {"the centre comes fifth", 2, 2, {{1, 1}, {2, 1}, {3, 1}, {1, 2}}, {}, packCell(2, 2)},
        {"bottom-right corner: four cells", 4, 3, {{3, 2}, {4, 2}, {3, 3}, {4, 3}}, {}, kNoCell},
        {"right edge: two columns", 4, 1, {{3, 0}, {4, 0}, {3, 1}}, {}, packCell(4, 1)},
        {"bottom edge: two rows", 2, 3, {{1, 2}, {2, 2}, {3, 2}}, {}, packCell(1, 3)},
        {"walls are never free", 2, 2, {}, {{1, 1}, {2, 1}, {3, 1}}, packCell(1, 2)},
        {"a full block",
         2,
         2,
         {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}, {1, 3}, {2, 3}},
         {{3, 3}},
         kNoCell},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new map for each case, so that neither occupants nor walls carry over into the next
        // one.
        build(5, 4);
        // build puts the hero on the map as well; registered, he could take a cell that a case
        // expects to be free.
        leaveCell(world, kHero);
        for (auto [tx, ty] : c.taken)
            put(Scenery, tx, ty);
        for (auto [tx, ty] : c.walls)
            setTile(tx, ty, Wall);
        EXPECT_EQ(findFreeCell(world, c.tx, c.ty), c.expected);
    }
}

TEST_F(MovementTest, ACellIsPackedWithItsRowInTheHighHalf) {
    // Row 1 shifted up by 16 bits is 0x10000, and column 4 fills the low half.
    EXPECT_EQ(packCell(4, 1), 0x10004);
    EXPECT_EQ(cellX(packCell(135, 92)), 135);
    EXPECT_EQ(cellY(packCell(135, 92)), 92);
}

// ---- placement ------------------------------------------------------------------------------------

TEST_F(MovementTest, PlaceOnTileMovesTheRegistrationToTheTileCentre) {
    build(5, 5, 1, 1);
    // Placement has to do two things: name the hero in the new cell and clear the old one, or he
    // would be found in both.
    EXPECT_TRUE(placeOnTile(world, kHero, 3, 2));
    EXPECT_EQ(x(kHero), 3 * 240 + 120);
    EXPECT_EQ(y(kHero), 2 * 240 + 120);
    EXPECT_EQ(occupant(3, 2), kHero);
    EXPECT_EQ(occupant(1, 1), -1);

    // Its own tile is no obstacle: the row is only centred.
    placeAt(world, kHero, 3 * 240 + 7, 2 * 240 + 200);
    EXPECT_TRUE(placeOnTile(world, kHero, 3, 2));
    EXPECT_EQ(x(kHero), 840);
    EXPECT_EQ(y(kHero), 600);
    EXPECT_EQ(occupant(3, 2), kHero);
}

// The requested tile holds the rat, so the search runs over the block around (2, 2). Its first
// cell, (1, 1), holds scenery, and the second, (2, 1), is free and becomes the hero's.
TEST_F(MovementTest, PlaceOnTileOfAnotherRowTakesTheFirstFreeCellAroundIt) {
    build(5, 5, 0, 4);
    std::int16_t rat = put(Monster, 2, 2);
    put(Scenery, 1, 1);
    EXPECT_TRUE(placeOnTile(world, kHero, 2, 2));
    EXPECT_EQ(occupant(2, 1), kHero);
    EXPECT_EQ(x(kHero), 2 * 240 + 120);
    EXPECT_EQ(y(kHero), 1 * 240 + 120);
    EXPECT_EQ(occupant(2, 2), rat);
    EXPECT_EQ(occupant(0, 4), -1);

    // As a packed cell, the way drops and the respawn hand it over.
    EXPECT_TRUE(placeOnTile(world, kHero, packCell(4, 4)));
    EXPECT_EQ(occupant(4, 4), kHero);
    // kNoCell is what a failed search returns, so it can be passed straight on: the call fails and
    // the registration stays as it was.
    EXPECT_FALSE(placeOnTile(world, kHero, kNoCell));
    EXPECT_EQ(occupant(4, 4), kHero);
}

// Overwriting the occupant of a crowded tile would leave that row in the table but on no cell, so
// it could never be found, drawn or updated again: the placement is refused instead.
TEST_F(MovementTest, PlacingOntoACrowdedTileIsRefusedAndLosesNoRow) {
    // On a 3 x 3 map the block around (1, 1) is the whole map. Eight monsters and the hero fill
    // it, so the search has nothing to return.
    build(3, 3, 0, 0);
    std::vector<std::int16_t> crowd;
    for (std::int32_t ty = 0; ty < 3; ++ty)
        for (std::int32_t tx = 0; tx < 3; ++tx)
            if (tx || ty) crowd.push_back(put(Monster, tx, ty));
    std::int16_t rat = occupant(1, 1);
    placeAt(world, kHero, 100, 30); // off centre in his own tile

    // The hero's own cell (0, 0) lies in the searched block but does not count as free for him. If
    // it did, the call would succeed and centre him at (120, 120) instead of leaving him at (100,
    // 30).
    EXPECT_FALSE(placeOnTile(world, kHero, 1, 1));
    EXPECT_EQ(occupant(1, 1), rat);
    EXPECT_EQ(x(rat), 360);
    EXPECT_EQ(x(kHero), 100) << "the row stays where it was";
    EXPECT_EQ(y(kHero), 30);
    EXPECT_EQ(occupant(0, 0), kHero);
    // Every monster must still be the occupant of the cell its own position falls in.
    for (std::int16_t r : crowd)
        EXPECT_EQ(occupant(x(r) / 240, y(r) / 240), r);
}

// A tile off the map is never taken as asked but goes to the search. The marker's x is 120, so 120
// / 240 - 1 gives column -1; the block around (-1, 1) clips to column 0, where (0, 0) is the first
// free cell.
TEST_F(MovementTest, PlaceOnTileOutsideTheMapLandsOnTheNearestFreeCellOrNowhere) {
    build(3, 3, 2, 2);
    std::int16_t marker = put(Portal, 0, 1);
    // The respawn's fallback, one tile left of a marker on the map's left edge.
    EXPECT_TRUE(placeOnTile(world, kHero, x(marker) / 240 - 1, 1));
    EXPECT_EQ(occupant(0, 0), kHero);
    EXPECT_GE(x(kHero), 0);

    build(1, 1, 0, 0);
    std::int16_t coins = spare(Coins);
    // Around (5, 5) the block has no cell in common with a 1 x 1 map, so the placement fails and
    // the hero keeps the only cell.
    EXPECT_FALSE(placeOnTile(world, coins, 5, 5));
    EXPECT_EQ(occupant(0, 0), kHero);
}

// Walls matter only to the search for a substitute cell. A direct request checks the map's bounds
// and the occupant, so a free wall tile is accepted.
TEST_F(MovementTest, AnImpassableFreeTileIsTakenAsAsked) {
    build(4, 4, 0, 0);
    setTile(2, 2, Wall);
    EXPECT_TRUE(placeOnTile(world, kHero, 2, 2));
    EXPECT_EQ(occupant(2, 2), kHero);
}

TEST_F(MovementTest, LeaveCellForgetsOnlyItsOwnRegistration) {
    build(4, 4, 1, 1);
    std::int16_t ghost = spare(Monster);
    x(ghost) = 360;
    y(ghost) = 300; // inside the hero's cell, registered nowhere
    // The ghost's position points at the hero's cell, but the cell names the hero. Clearing by
    // position alone would take the hero off the map.
    leaveCell(world, ghost);
    EXPECT_EQ(occupant(1, 1), kHero);
    leaveCell(world, kHero);
    EXPECT_EQ(occupant(1, 1), -1);
    EXPECT_EQ(x(kHero), 360) << "a row taken off the map keeps its position";
}

TEST_F(MovementTest, PlaceAtRegistersTheRowWhereverItIsPut) {
    build(4, 4, 1, 1);
    std::int16_t coins = spare(Coins);
    // The two offsets, 1 and 239, test both ends of a cell: 721 / 240 is column 3 and 719 / 240 is
    // row 2.
    placeAt(world, coins, 3 * 240 + 1, 2 * 240 + 239);
    EXPECT_EQ(occupant(3, 2), coins);
    placeAt(world, coins, 0, 5);
    EXPECT_EQ(occupant(3, 2), -1);
    EXPECT_EQ(occupant(0, 0), coins);
    // Integer division truncates toward zero, so -10 / 240 is 0. The sign has to be tested before
    // dividing, or the row would be registered in column 0.
    placeAt(world, coins, -10, 5);
    EXPECT_EQ(occupant(0, 0), -1) << "a negative position is off the map, not in column 0";
    EXPECT_EQ(x(coins), -10);
}

TEST_F(MovementTest, SnapToTilePutsTheHeroOnTheCentreOfHisTile) {
    build(4, 4, 2, 1);
    // The position (485, 470) lies near the left and lower borders of tile (2, 1), whose centre is
    // (600, 360).
    placeAt(world, kHero, 2 * 240 + 5, 240 + 230);
    snapToTile(world);
    EXPECT_EQ(x(kHero), 600);
    EXPECT_EQ(y(kHero), 360);
    EXPECT_EQ(occupant(2, 1), kHero);
}

// ---- step -----------------------------------------------------------------------------------------

// A 6 x 4 map: a wall at (1, 0), road (+5) at (1, 2), mud (-4) at (0, 2), a statue at (4, 1).
TEST_F(MovementTest, StepMovesBySpeedUnlessTheEdgeTheProbeOrAnOccupantStopsIt) {
    // The probe looks 40 units beyond the point the step would reach. From x = 189 at speed 10
    // that is 199 + 40 = 239, still column 0; from 200 it is 250, inside the wall's column. The
    // cell of the end point is tested too: at speed 250 from 910 the probe lands on 1200, past the
    // statue's column, while the end point 1160 lies in it. Facing runs counterclockwise in
    // degrees, with 0 to the right and 90 up.
    struct Case {
        const char* name;
        std::int32_t x, y, speed, dx, dy;
        bool moved;
        std::int32_t toX, toY, facing;
    } cases[] = {
        {"40 units short of a wall the probe hits it", 200, 120, 10, 1, 0, false, 200, 120, 0},
        {"one unit further back it may still close in", 189, 120, 10, 1, 0, true, 199, 120, 0},
        {"reaching x = 0 is refused", 10, 840, 10, -1, 0, false, 10, 840, 180},
        {"x = 1 is allowed, the probe truncating into column 0", 11, 840, 10, -1, 0, true, 1, 840, 180},
        {"reaching the map's width is refused", 1430, 840, 10, 1, 0, false, 1430, 840, 0},
        {"the probe past the right edge finds no passable tile", 1390, 840, 10, 1, 0, false, 1390, 840, 0},
        {"short of that the row walks on", 1389, 840, 10, 1, 0, true, 1399, 840, 0},
        {"reaching y = 0 is refused", 600, 10, 10, 0, -1, false, 600, 10, 90},
        {"reaching the map's height is refused", 600, 950, 10, 0, 1, false, 600, 950, 270},
        {"an occupant in the probe cell blocks", 920, 360, 10, 1, 0, false, 920, 360, 0},
        {"a fast row is stopped by an occupant of the cell it would enter", 910, 360, 250, 1, 0, false, 910,
         360, 0},
        {"speed 0 keeps the row and its facing", 600, 600, 0, 1, 0, false, 600, 600, 99},
        {"a road hurries the step from it", 360, 600, 10, 0, 1, true, 360, 615, 270},
        {"mud slows it", 120, 600, 10, 0, 1, true, 120, 606, 270},
        {"diagonal down-right covers both axes", 600, 600, 10, 1, 1, true, 610, 610, 315},
        {"diagonal up-left", 600, 600, 10, -1, -1, true, 590, 590, 135},
        {"diagonal up-right", 600, 600, 10, 1, -1, true, 610, 590, 45},
        {"diagonal down-left", 600, 600, 10, -1, 1, true, 590, 610, 225},
        {"no direction turns idle without turning", 600, 600, 10, 0, 0, false, 600, 600, 99},
    };
    build(6, 4);
    leaveCell(world, kHero);
    setTile(1, 0, Wall);
    setTile(1, 2, Road);
    setTile(0, 2, Mud);
    put(Scenery, 4, 1);
    std::int16_t rat = spare(Monster);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world.clock = 50;
        std::int16_t* r = row(rat);
        r[col::Speed] = packedStat(c.speed);
        // No direction yields 99, so finding it afterwards proves that the facing was not written.
        // A blocked step still turns the row, while speed 0 or no direction leaves it.
        r[col::Facing] = 99;
        r[col::Action] = action::Moving;
        r[col::Frame] = 2;
        // Older than the clock's 50, so a restarted animation can be told from one that was left
        // running.
        r[col::FrameClock] = 40;
        placeAt(world, rat, c.x, c.y);

        EXPECT_EQ(step(world, rat, c.dx, c.dy), c.moved);
        EXPECT_EQ(x(rat), c.toX);
        EXPECT_EQ(y(rat), c.toY);
        EXPECT_EQ(r[col::Facing], c.facing);
        // Holds for refused steps too: the row has to stay registered under the position it kept.
        EXPECT_EQ(occupant(c.toX / 240, c.toY / 240), rat);
        if (c.moved) {
            EXPECT_EQ(r[col::Action], action::Moving);
            EXPECT_EQ(r[col::Frame], 2) << "walking on keeps the walk animation running";
        } else if (c.speed == 0) {
            EXPECT_EQ(r[col::Action], action::Moving) << "a frozen row is left as it was";
        } else {
            EXPECT_EQ(r[col::Action], action::Idle);
            EXPECT_EQ(r[col::Frame], 0);
            EXPECT_EQ(r[col::FrameClock], 50);
        }
        leaveCell(world, rat);
    }
}

TEST_F(MovementTest, AStepAcrossATileBorderMovesTheRegistration) {
    build(4, 4, 0, 0);
    // From 235 a step of 10 ends at 245, past the border at 240, so the old cell must be released
    // and the new one taken in the same step.
    placeAt(world, kHero, 235, 120);
    world.clock = 7;
    EXPECT_TRUE(heroStep(world, 1, 0));
    EXPECT_EQ(x(kHero), 245);
    EXPECT_EQ(occupant(0, 0), -1);
    EXPECT_EQ(occupant(1, 0), kHero);
    EXPECT_EQ(row(kHero)[col::Action], action::Moving);
    // The change to Moving restarts the animation, which stamps the current clock.
    EXPECT_EQ(row(kHero)[col::FrameClock], 7);
}

// ---- bump -----------------------------------------------------------------------------------------

TEST_F(MovementTest, TheHeroBumpsWhatBlocksHimByItsCategory) {
    // The hero stands at 440 and steps by 10, so the probe reaches 490, inside the thing's tile
    // that starts at 480. What happens then depends on the category of the occupant, and in every
    // case the step itself reports no movement.
    struct Case {
        const char* name;
        std::int16_t kind;
        std::int32_t sound;
        bool takesAim;
        std::int32_t heroX; // where the hero ends up
    } cases[] = {
        {"coins", Coins, cue::PickUp, false, 440},
        {"a potion", Potion, cue::PickUp, false, 440},
        {"a sword", Sword, cue::PickUp, false, 440},
        {"a monster becomes his target", Monster, cue::None, true, 440},
        {"a portal that leads nowhere puts him back on his tile", Portal, cue::None, false, 360},
        {"a villager", Villager, cue::None, false, 440},
        {"scenery", Scenery, cue::None, false, 440},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        build(5, 3, 1, 1);
        std::int16_t thing = put(c.kind, 2, 1);
        if (c.kind == Portal) { // put()'s HP column is a portal's destination row
            row(thing)[col::PortalDestX] = -1;
            row(thing)[col::PortalDestY] = -1;
        }
        placeAt(world, kHero, 440, 360); // 8 pixels ahead lies the thing's tile
        world.soundCue = cue::None;
        EXPECT_FALSE(heroStep(world, 1, 0));
        EXPECT_EQ(world.soundCue, c.sound);
        EXPECT_EQ(row(kHero)[col::Target], c.takesAim ? thing : -1);
        // A portal that leads nowhere snaps him to 360, the centre of tile (1, 1); the other bumps
        // leave him at 440.
        EXPECT_EQ(x(kHero), c.heroX);
        EXPECT_EQ(y(kHero), 360);
        EXPECT_EQ(occupant(1, 1), kHero);
        EXPECT_EQ(row(kHero)[col::Action], action::Idle);
    }
}

TEST_F(MovementTest, TheHeroPicksUpCoinsWithoutMovingAndThenWalksIntoTheirCell) {
    build(5, 3, 1, 1);
    std::int16_t coins = put(Coins, 2, 1);
    row(coins)[col::Coins] = 25;
    row(kHero)[col::Money] = 100;
    placeAt(world, kHero, 440, 360);

    // The bump uses up this step: the money goes from 100 to 125 and the cell is emptied, but the
    // hero stays at 440.
    EXPECT_FALSE(heroStep(world, 1, 0));
    EXPECT_EQ(row(kHero)[col::Money], 125);
    EXPECT_EQ(occupant(2, 1), -1);
    EXPECT_EQ(x(kHero), 440);

    EXPECT_TRUE(heroStep(world, 1, 0));
    EXPECT_EQ(x(kHero), 450);
    // Four more steps of 10 lead from 450 to 490, past the border at 480, so the hero becomes the
    // occupant of the cell the coins lay in.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(heroStep(world, 1, 0));
    EXPECT_EQ(occupant(2, 1), kHero);
    EXPECT_EQ(row(kHero)[col::Money], 125) << "the coins were taken once";
}

TEST_F(MovementTest, OnlyTheHeroBumps) {
    build(5, 3, 2, 1);
    // At (440, 440) the rat is 40 units from the borders at 480 on both axes, so any step right or
    // down puts the probe into the hero's cell or the coins' cell.
    std::int16_t rat = putAt(Monster, 440, 440);
    std::int16_t coins = put(Coins, 1, 2);
    row(coins)[col::Coins] = 25;
    world.soundCue = cue::None;
    EXPECT_FALSE(step(world, rat, 1, 0)) << "into the hero";
    EXPECT_FALSE(step(world, rat, 0, 1)) << "into the coins";
    EXPECT_EQ(row(kHero)[col::Target], -1);
    EXPECT_EQ(row(kHero)[col::Money], 0);
    EXPECT_EQ(occupant(1, 2), coins);
    EXPECT_EQ(world.soundCue, cue::None);
}

// ---- actions and animation ------------------------------------------------------------------------

TEST_F(MovementTest, SetActionRestartsTheAnimationOnlyOnAChange) {
    build(4, 4);
    std::int16_t* h = row(kHero);
    h[col::Action] = action::Moving;
    h[col::Frame] = 3;
    h[col::FrameClock] = 10;
    world.clock = 20;
    // Asking for the action already running must change nothing; a walking row asks again on each
    // step and would otherwise stay on frame 0.
    setAction(world, kHero, action::Moving);
    EXPECT_EQ(h[col::Frame], 3);
    EXPECT_EQ(h[col::FrameClock], 10);
    setAction(world, kHero, action::Attacking);
    EXPECT_EQ(h[col::Action], action::Attacking);
    EXPECT_EQ(h[col::Frame], 0);
    EXPECT_EQ(h[col::FrameClock], 20);
}

TEST_F(MovementTest, AFrameStaysUpForTheDelayOfItsActionAndThenAdvances) {
    // Idle and attacking have fixed delays, with a shorter attack delay for the hero. Moving
    // divides 10 by the speed and never goes below 1: speed 3 gives 3, 10 - 8 = 2 gives 5, and 40
    // would give 0 but is raised to 1. Speeds of zero or less must not reach the division and give
    // 1.
    struct Case {
        const char* name;
        std::int16_t action;
        bool hero;
        std::int16_t speed; // packed
        std::int16_t delay;
    } cases[] = {
        {"idle", action::Idle, false, packedStat(10), 6},
        {"moving at speed 10", action::Moving, false, packedStat(10), 1},
        {"moving at speed 3", action::Moving, false, packedStat(3), 3},
        {"moving at speed 1", action::Moving, false, packedStat(1), 10},
        {"moving at speed 10 slowed by 8", action::Moving, false, packedStat(10, -8), 5},
        {"moving at speed 40 is still at least 1", action::Moving, false, packedStat(40), 1},
        {"moving without speed", action::Moving, false, packedStat(0), 1},
        {"moving with negative speed", action::Moving, false, packedStat(0, -5), 1},
        {"the hero attacking", action::Attacking, true, packedStat(10), 2},
        {"a monster attacking", action::Attacking, false, packedStat(10), 3},
        {"any other action", 0, false, packedStat(10), 1},
    };
    build(4, 4);
    setTile(2, 2, Road); // terrain does not hurry an animation
    std::int16_t rat = put(Monster, 2, 2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::int16_t r = c.hero ? kHero : rat;
        std::int16_t* v = row(r);
        v[col::Action] = c.action;
        v[col::Speed] = c.speed;
        // The rat stands on a road worth +5. Were that added, speed 3 would become 8 and the delay
        // 10 / 8 = 1 instead of 3.
        EXPECT_EQ(frameDelay(world, r), c.delay);

        world.clock = 1000;
        v[col::Frame] = 1;
        v[col::FrameClock] = static_cast<std::int16_t>(1000 - c.delay);
        animate(world, r);
        EXPECT_EQ(v[col::Frame], 1) << "exactly the delay is not enough";
        v[col::FrameClock] = static_cast<std::int16_t>(1000 - c.delay - 1);
        animate(world, r);
        // An action below Idle has no sheet to advance through, so its frame falls back to 0.
        EXPECT_EQ(v[col::Frame], c.action >= action::Idle ? 2 : 0);
        EXPECT_EQ(v[col::FrameClock], 1000);
    }
}

TEST_F(MovementTest, TheFrameWrapsAtTheEndOfTheActionsSheet) {
    build(4, 4);
    std::int16_t* h = row(kHero);
    // With the frames stamped 0, an age of 100 exceeds all the delays involved, so one call has to
    // advance each of them.
    world.clock = 100;
    struct Case {
        std::int16_t action, last;
    } cases[] = {{action::Idle, kIdleFrames - 1},
                 {action::Moving, kMovingFrames - 1},
                 {action::Attacking, kAttackFrames - 1}};
    for (const auto& c : cases) {
        h[col::Action] = c.action;
        h[col::Frame] = c.last;
        h[col::FrameClock] = 0;
        animate(world, kHero);
        EXPECT_EQ(h[col::Frame], 0) << "action " << c.action;
    }
    // A frame stamped before the clock started again counts from 0.
    h[col::Action] = action::Idle;
    h[col::Frame] = 1;
    h[col::FrameClock] = 30000;
    world.clock = 6;
    animate(world, kHero);
    EXPECT_EQ(h[col::Frame], 1);
    // The idle delay is 6 and the age must exceed it, so clock 6 keeps the frame and clock 7 moves
    // it on.
    world.clock = 7;
    animate(world, kHero);
    EXPECT_EQ(h[col::Frame], 2);

    // A kind that names no sheet holds frame 0 rather than dividing by nothing.
    level->kinds[HeroKind][2] = 77;
    h[col::Action] = action::Idle;
    h[col::Frame] = 2;
    // The clock still reads 7, so the frame is due and the missing frame count really comes into
    // play.
    h[col::FrameClock] = 0;
    animate(world, kHero);
    EXPECT_EQ(h[col::Frame], 0);
    EXPECT_EQ(sheetFrames(world, kHero, action::Idle), 0);
}

} // namespace
