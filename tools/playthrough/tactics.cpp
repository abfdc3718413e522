#include "tactics.h"

#include "planner.h"

#include "model/entity.h"
#include "rules/combat.h"

#include <cstdlib>

namespace pt {

namespace {

constexpr int kDetourSteps = 2; // a monster two tiles off, round a corner, is still close

// Whether the way to cell n (beside a monster at (mx, my)) takes at most limit steps and keeps
// within two tiles of it: walking it, the hero never leaves the monster's range, so he never turns
// back to what he was about halfway and then round to it again.
bool shortWayInRange(const PathGrid& grid, const PathField& field, int n, int mx, int my, int limit) {
    if (n < 0 || field.dist[static_cast<std::size_t>(n)] >= kUnreachable) return false;
    int steps = 0;
    for (int c = n; c != field.origin; c = field.parent[static_cast<std::size_t>(c)]) {
        if (c < 0 || ++steps > limit) return false;
        if (std::max(std::abs(c % grid.width - mx), std::abs(c / grid.width - my)) > 2) return false;
    }
    return true;
}

int chebyshev(const View& v, int a, int b) {
    return std::max(std::abs(tileX(v, a) - tileX(v, b)), std::abs(tileY(v, a) - tileY(v, b)));
}

bool liveMonster(const View& v, int m) {
    return m > 0 && category(v, m) == category::Monster && onMap(v, m) && statValue(v, m, col::Hp) > 0;
}

int reach(const View& v, int weapon) {
    return weapon > 0 && cell(v, weapon, col::FirstShotTemplate) > 0 ? kRangedReach : kMeleeRange;
}

int shotCost(const View& v, int weapon) {
    int cost = 0;
    const int first = cell(v, weapon, col::FirstShotTemplate);
    for (int t = first; first > 0 && t < first + cell(v, weapon, col::ShotTemplateCount); ++t)
        cost += cell(v, t, col::ShotMpCost);
    return cost;
}

} // namespace

int threat(const View& v, const PathGrid& grid, const PathField& field, const Shunned* passBy,
           std::int64_t now, int last) {
    const int hero = playerRow(v);
    const int hx = tileX(v, hero), hy = tileY(v, hero);
    const auto letBe = [&](int o) { return passBy && passBy->has(o, now); };
    // Beside him, a diagonal one too, it strikes and is struck where it stands; two tiles off, only
    // a short walk away.
    const auto close = [&](int m) {
        const int d = chebyshev(v, hero, m), mx = tileX(v, m), my = tileY(v, m);
        if (d != 2) return d <= 1;
        const int straight = std::abs(mx - hx) + std::abs(my - hy) - 1;
        return shortWayInRange(grid, field, bestNeighbour(grid, field, mx, my), mx, my,
                               straight + kDetourSteps);
    };
    const int own = cell(v, hero, col::Target);
    if (liveMonster(v, own) && close(own) && !letBe(own)) return own;
    // Measured from where the hero stands, not from his cell: halfway between two cells the
    // nearest by cells turns from one monster to another and back with every step.
    const auto apart = [&](int o) {
        return std::max(std::abs(cell(v, o, col::X) - cell(v, hero, col::X)),
                        std::abs(cell(v, o, col::Y) - cell(v, hero, col::Y)));
    };
    int best = -1, bestDistance = 0;
    for (int y = hy - 2; y <= hy + 2; ++y)
        for (int x = hx - 2; x <= hx + 2; ++x) {
            const int o = occupant(v, x, y);
            if (!liveMonster(v, o) || cell(v, o, col::Target) != hero || letBe(o) || !close(o)) continue;
            // the one fought last is kept unless another is nearer by half a cell
            const int d = apart(o) - (o == last ? 120 : 0);
            if (best < 0 || d < bestDistance) best = o, bestDistance = d;
        }
    return best;
}

bool hurt(const View& v) {
    const int hero = playerRow(v);
    return statValue(v, hero, col::Hp) * 5 < statBase(v, hero, col::Hp) * 2;
}

bool outOfMana(const View& v) {
    const int hero = playerRow(v), weapon = cell(v, hero, col::Weapon);
    const int cost = weapon > 0 ? shotCost(v, weapon) : 0;
    return cost > 0 && statValue(v, hero, col::Mp) < cost;
}

DrinkStep drinkStep(const View& v, bool wantHealing) {
    const int hero = playerRow(v);
    auto fits = [&](int row) {
        return row > 0 && cell(v, row, col::Kind) >= 0 &&
               (wantHealing ? healing(v, row) : restoresMana(v, row));
    };
    if (fits(cell(v, hero, col::QuickItem))) return DrinkStep::Use;
    const int first = cell(v, hero, col::FirstInventory), n = cell(v, hero, col::InventorySize);
    for (int s = first; s < first + n; ++s)
        if (fits(s) && (cell(v, s, col::Flags) & flag::NotUsable) == 0) return DrinkStep::Cycle;
    return DrinkStep::None;
}

bool throwKey(const View& v, int m, int& key) {
    const int hero = playerRow(v);
    if (hurt(v)) return false;
    int shot = -1;
    const int first = cell(v, hero, col::FirstInventory), n = cell(v, hero, col::InventorySize);
    for (int s = first; s < first + n && shot < 0; ++s)
        if (category(v, s) == category::Weapon && (cell(v, s, col::Flags) & flag::ShotItem) &&
            usableBy(v, s) && cell(v, s, col::Count) > 0)
            shot = s;
    if (shot < 0) return false;
    const int hx = tileX(v, hero), hy = tileY(v, hero), mx = tileX(v, m), my = tileY(v, m);
    const int along = std::abs(mx - hx) + std::abs(my - hy);
    if ((hx != mx && hy != my) || along < 2 || along > 3) return false;
    const int sx = (mx > hx) - (mx < hx), sy = (my > hy) - (my < hy);
    for (int i = 1; i < along; ++i) // a shot stops at anything standing in its way
        if (!tilePassable(v, hx + sx * i, hy + sy * i) || occupant(v, hx + sx * i, hy + sy * i) != -1)
            return false;
    const Keys keys = keysOf(v);
    if (cell(v, hero, col::QuickItem) != shot) {
        key = keys.a;
        return true;
    }
    const int facing = sx > 0 ? 0 : sx < 0 ? 180 : sy < 0 ? 90 : 270;
    if (cell(v, hero, col::Facing) != facing) {
        key = sx > 0 ? keys.right : sx < 0 ? keys.left : sy < 0 ? keys.up : keys.down;
        return true;
    }
    key = keys.b;
    return true;
}

int directionKey(const Keys& keys, int a, int b, int w) {
    const int ax = a % w, ay = a / w, bx = b % w, by = b / w;
    if (bx > ax) return keys.right;
    if (bx < ax) return keys.left;
    if (by > ay) return keys.down;
    return keys.up;
}

FightStep fightStep(const View& v, const PathGrid& grid, const PathField& field, int m) {
    FightStep step;
    const int hero = playerRow(v);
    const Keys keys = keysOf(v);
    const int hx = tileX(v, hero), hy = tileY(v, hero), mx = tileX(v, m), my = tileY(v, m);
    const int here = grid.index(hx, hy), there = grid.index(mx, my);
    const bool beside = std::abs(hx - mx) + std::abs(hy - my) == 1;
    if (cell(v, hero, col::Target) != m) {
        // Walking into it makes it the target; from a corner it comes round by itself.
        if (beside) return FightStep{FightStep::Hold, directionKey(keys, here, there, grid.width), -1};
        if (chebyshev(v, hero, m) == 1 && cell(v, m, col::Target) == hero) return step;
        const int n = bestNeighbour(grid, field, mx, my);
        if (n >= 0 && n != here) return FightStep{FightStep::WalkTo, 0, n};
        return step;
    }
    if (!autoAttack(v)) return FightStep{FightStep::Press, keys.start, -1};
    const int weapon = cell(v, hero, col::Weapon);
    const int dx = std::abs(cell(v, m, col::X) - cell(v, hero, col::X));
    const int dy = std::abs(cell(v, m, col::Y) - cell(v, hero, col::Y));
    if (dx > reach(v, weapon) || dy > reach(v, weapon)) {
        const int n = bestNeighbour(grid, field, mx, my);
        if (n >= 0 && n != here) return FightStep{FightStep::WalkTo, 0, n};
        if (beside) return FightStep{FightStep::Hold, directionKey(keys, here, there, grid.width), -1};
    }
    return step;
}

} // namespace pt
