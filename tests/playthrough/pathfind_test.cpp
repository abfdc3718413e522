// The cost field on small hand-drawn grids: walls, costly cells, portals, standing next to things.
#include "pathfind.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// '#' wall, '~' water (blocks as well), '.' floor, ',' road (half the cost), 'i' an item to bump first, 'a' a
// portal landing on 'A' (and 'b' on 'B'), '@' the start.
struct Drawn {
    pt::PathGrid grid;
    int startX = -1, startY = -1;
};

Drawn draw(const std::vector<std::string>& rows) {
    Drawn d;
    const int h = static_cast<int>(rows.size()), w = static_cast<int>(rows[0].size());
    d.grid.reset(w, h);
    d.grid.jumpCost = 50;
    std::vector<std::pair<char, int>> landings;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const char c = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            const auto i = static_cast<std::size_t>(d.grid.index(x, y));
            if (c == '#' || c == '~') continue;
            d.grid.leaveCost[i] = c == ',' ? 5 : 10;
            if (c == 'i') d.grid.enterExtra[i] = 25;
            if (c == '@') d.startX = x, d.startY = y;
            if (c == 'A' || c == 'B') landings.push_back({c, static_cast<int>(i)});
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const char c = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            if (c != 'a' && c != 'b') continue;
            const auto i = static_cast<std::size_t>(d.grid.index(x, y));
            d.grid.leaveCost[i] = 0; // a portal is never stood on
            for (auto [mark, at] : landings)
                if (mark == c - 'a' + 'A') d.grid.jumpTo[i] = at;
        }
    return d;
}

struct Case {
    const char* what;
    std::vector<std::string> rows;
    int toX, toY;
    int dist;         // cost to reach (to), or pt::kUnreachable
    int stepX, stepY; // the first cell to walk into
};

TEST(PathField, CostsAndFirstStepsOnDrawnGrids) {
    const Case cases[] = {
        {"straight along a corridor", {"@...."}, 4, 0, 40, 1, 0},
        {"round a wall, not through it", {"@#..", ".#..", "...."}, 2, 0, 60, 0, 1},
        {"a walled-in cell is out of reach", {"@..#.", "...#.", "####."}, 4, 0, pt::kUnreachable, -1, -1},
        {"the road is taken when it is cheaper than the short way", {"@...", ",,,,"}, 3, 1, 25, 0, 1},
        {"an item to bump costs its bump, so the way goes round it when that is cheaper",
         {"@i.", "..."},
         2,
         0,
         40,
         0,
         1},
        {"a portal jumps over the river", {"@a~~A.", "..~~.."}, 5, 0, 70, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Drawn d = draw(c.rows);
        pt::PathField field;
        pt::computeField(d.grid, d.startX, d.startY, field);
        const int to = d.grid.index(c.toX, c.toY);
        EXPECT_EQ(field.dist[static_cast<std::size_t>(to)], c.dist);
        const int step = pt::firstStep(field, to);
        if (c.stepX < 0) {
            EXPECT_EQ(step, -1);
        } else {
            EXPECT_EQ(step, d.grid.index(c.stepX, c.stepY));
        }
    }
}

TEST(PathField, StandsNextToWhatItMustBumpInto) {
    // The villager 'V' stands in a cell nobody may enter; the cheapest side to stand on is the
    // near one, and from right beside it the answer is where the hero already stands.
    Drawn d = draw({"@..#.", "..#V.", "....."});
    d.grid.leaveCost[static_cast<std::size_t>(d.grid.index(3, 1))] = 0;
    pt::PathField field;
    pt::computeField(d.grid, d.startX, d.startY, field);
    const int n = pt::bestNeighbour(d.grid, field, 3, 1);
    EXPECT_EQ(n, d.grid.index(3, 2)) << "below it: the cell above is walled off";

    pt::computeField(d.grid, 3, 2, field);
    EXPECT_EQ(pt::bestNeighbour(d.grid, field, 3, 1), field.origin);
    EXPECT_EQ(pt::firstStep(field, field.origin), -1) << "no step to where the hero is";
}

TEST(PathField, RunsAfterTheFirstAllocateNothing) {
    // The field is rebuilt whenever the hero changes cell: once its buffers have grown for the
    // map they are reused, whatever the origin.
    Drawn d = draw({"@.........", "....#.....", "....#.....", ".........."});
    pt::PathField field;
    for (int x = 0; x < 10; ++x)
        pt::computeField(d.grid, x, x % 4, field);
    const auto* dist = field.dist.data();
    const auto* heap = field.heap.data();
    for (int x = 0; x < 10; ++x) {
        pt::computeField(d.grid, x, x % 4, field);
        EXPECT_EQ(field.dist.data(), dist);
        EXPECT_EQ(field.heap.data(), heap);
    }
    pt::computeField(d.grid, 5, 2, field);
    EXPECT_EQ(field.dist[0], 70);
}

} // namespace
