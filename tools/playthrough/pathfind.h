#pragma once
// Path-finding on the tile grid: a cost field from the hero's cell (Dijkstra over the four
// neighbours), with portals as jumps from their cell to where they land. Knows nothing of the
// game's records: the planner fills the grid from what it sees.

#include <cstdint>
#include <vector>

namespace pt {

struct PathGrid {
    int width = 0, height = 0;
    // Per cell: what leaving it costs (0: the cell cannot be entered), and what entering it costs
    // on top (a bump that picks something up first).
    std::vector<std::int32_t> leaveCost;
    std::vector<std::int32_t> enterExtra;
    // Per cell: -1, or the cell a portal standing there lands the hero on. A portal cell is never
    // entered: walking into it is the jump.
    std::vector<std::int32_t> jumpTo;
    std::int32_t jumpCost = 0;

    void reset(int w, int h);
    int index(int x, int y) const { return y * width + x; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    bool open(int i) const { return leaveCost[static_cast<std::size_t>(i)] > 0; }
};

constexpr std::int32_t kUnreachable = 0x3FFFFFFF;

struct PathField {
    int origin = -1;
    std::vector<std::int32_t> dist;   // kUnreachable where the hero cannot get
    std::vector<std::int32_t> parent; // the cell it is reached from; -1 at the origin
    std::vector<std::uint64_t> heap;  // kept between runs so a run allocates nothing
};

// Costs from (ox, oy) to every cell. A portal cell gets the cost of walking into it, its landing
// cell that plus the jump.
void computeField(const PathGrid& grid, int ox, int oy, PathField& field);

// The neighbour of the origin to walk into on the way to cell i (a portal cell when the way
// starts with a jump); -1 when i is the origin or out of reach.
int firstStep(const PathField& field, int i);

// The cheapest open four-neighbour of (x, y), or the origin itself when it stands next to it:
// where to stand to bump into something at (x, y). -1 when none is reachable.
int bestNeighbour(const PathGrid& grid, const PathField& field, int x, int y);

} // namespace pt
