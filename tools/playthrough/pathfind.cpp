/*
 * Spreads walking costs outward from one cell of a tile grid and reads routes back out of the
 * result. The caller sizes the grid with reset and fills in costs and portals, then computeField
 * writes dist and parent, and firstStep and bestNeighbour read them. Both readers rely on a field
 * computed from a grid of the same size, so a changed grid needs a new run first.
 */
#include "pathfind.h"

#include <algorithm>
#include <functional>

namespace pt {

// Leaves every cell closed and without a portal; jumpCost keeps its old value.
void PathGrid::reset(int w, int h) {
    width = w, height = h;
    const auto n = static_cast<std::size_t>(w * h);
    leaveCost.assign(n, 0);
    enterExtra.assign(n, 0);
    jumpTo.assign(n, -1);
}

namespace {
constexpr int kDx[4] = {0, 1, 0, -1};
constexpr int kDy[4] = {-1, 0, 1, 0};

// Heap entries are cost in the high half, cell in the low half: the smallest cost pops first.
std::uint64_t entry(std::int32_t cost, int cell) {
    // Costs must not be negative: the widening cast would carry the sign into the high bits and
    // sort such an entry last.
    return (static_cast<std::uint64_t>(cost) << 32) | static_cast<std::uint32_t>(cell);
}
} // namespace

void computeField(const PathGrid& grid, int ox, int oy, PathField& field) {
    const auto n = static_cast<std::size_t>(grid.width * grid.height);
    field.dist.assign(n, kUnreachable);
    field.parent.assign(n, -1);
    field.heap.clear();
    field.origin = -1;
    if (!grid.inside(ox, oy)) return;
    field.origin = grid.index(ox, oy);
    auto& dist = field.dist;
    auto& heap = field.heap;
    const auto greater = std::greater<std::uint64_t>();
    dist[static_cast<std::size_t>(field.origin)] = 0;
    heap.push_back(entry(0, field.origin));
    while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end(), greater);
        const std::uint64_t top = heap.back();
        heap.pop_back();
        const int c = static_cast<int>(top & 0xFFFFFFFFu);
        const auto d = static_cast<std::int32_t>(top >> 32);
        // A cell is pushed again whenever its cost drops, and the dearer entry stays in the heap;
        // it no longer matches dist and is dropped here.
        if (d != dist[static_cast<std::size_t>(c)]) continue;
        if (grid.jumpTo[static_cast<std::size_t>(c)] >= 0 && c != field.origin) {
            // Walked into a portal: the way goes on from where it lands.
            const int to = grid.jumpTo[static_cast<std::size_t>(c)];
            const std::int32_t nd = d + grid.jumpCost;
            if (nd < dist[static_cast<std::size_t>(to)]) {
                dist[static_cast<std::size_t>(to)] = nd;
                field.parent[static_cast<std::size_t>(to)] = c;
                heap.push_back(entry(nd, to));
                std::push_heap(heap.begin(), heap.end(), greater);
            }
            continue;
        }
        const int cx = c % grid.width, cy = c / grid.width;
        // The floor of 1 charges something even for a cell whose leaveCost is 0, such as an origin
        // that was not opened.
        const std::int32_t leave = std::max<std::int32_t>(grid.leaveCost[static_cast<std::size_t>(c)], 1);
        for (int k = 0; k < 4; ++k) {
            const int nx = cx + kDx[k], ny = cy + kDy[k];
            if (!grid.inside(nx, ny)) continue;
            const int i = grid.index(nx, ny);
            const bool portal = grid.jumpTo[static_cast<std::size_t>(i)] >= 0;
            if (!portal && !grid.open(i)) continue;
            const std::int32_t nd = d + leave + grid.enterExtra[static_cast<std::size_t>(i)];
            if (nd < dist[static_cast<std::size_t>(i)]) {
                dist[static_cast<std::size_t>(i)] = nd;
                field.parent[static_cast<std::size_t>(i)] = c;
                heap.push_back(entry(nd, i));
                std::push_heap(heap.begin(), heap.end(), greater);
            }
        }
    }
}

int firstStep(const PathField& field, int i) {
    if (i < 0 || static_cast<std::size_t>(i) >= field.dist.size() ||
        field.dist[static_cast<std::size_t>(i)] >= kUnreachable)
        return -1;
    if (i == field.origin) return -1;
    int c = i;
    // The walk back stops at the cell whose parent is the origin. A landing cell's parent is the
    // portal cell, so a route that begins with a jump yields the portal.
    while (field.parent[static_cast<std::size_t>(c)] != field.origin) {
        c = field.parent[static_cast<std::size_t>(c)];
        if (c < 0) return -1;
    }
    return c;
}

int bestNeighbour(const PathGrid& grid, const PathField& field, int x, int y) {
    int best = -1;
    std::int32_t bestCost = kUnreachable;
    for (int k = 0; k < 4; ++k) {
        const int nx = x + kDx[k], ny = y + kDy[k];
        if (!grid.inside(nx, ny)) continue;
        const int i = grid.index(nx, ny);
        // Standing on a portal is not possible; its landing cell may be next to the target.
        if (grid.jumpTo[static_cast<std::size_t>(i)] >= 0 && i != field.origin) continue;
        const std::int32_t d = field.dist[static_cast<std::size_t>(i)];
        // The strict test drops cells without a route, and on a tie the first of up, right, down,
        // left stays.
        if (d < bestCost) bestCost = d, best = i;
    }
    return best;
}

} // namespace pt
