// Which monster the hero turns to fight: those that can come at him, not one that a hedge keeps
// off, however close it stands.
#include "observe.h"
#include "planner.h"
#include "tactics.h"

#include "rules/rules_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace rulestest;

class Threat : public RulesFixture {
  protected:
    // The place drawn as rows: '#' wall, '@' the hero, 'm' a monster after him, 'o' one that has not
    // noticed him, 't' the hero's own target (not after him). The one expected is in capitals.
    // Returns the threat found and sets expected (-1 for none).
    int threatOn(const std::vector<std::string>& rows, int& expected) {
        const auto h = static_cast<std::int16_t>(rows.size()), w = static_cast<std::int16_t>(rows[0].size());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (rows[y][x] == '@') build(w, h, x, y);
        expected = -1;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const char c = rows[y][x];
                if (c == '#') setTile(x, y, Wall);
                const char lower = static_cast<char>(c | 0x20);
                if (lower != 'm' && lower != 'o' && lower != 't') continue;
                const std::int16_t m = put(Monster, x, y);
                if (lower == 'm') row(m)[col::Target] = kHero;
                if (lower == 't') row(kHero)[col::Target] = m;
                if (c != lower) expected = m;
            }
        const pt::View v = pt::viewOfWorld(world);
        pt::buildGrid(v, grid);
        pt::computeField(grid, pt::tileX(v, kHero), pt::tileY(v, kHero), field);
        return pt::threat(v, grid, field);
    }

    pt::PathGrid grid;
    pt::PathField field;
};

TEST_F(Threat, OnlyMonstersThatCanComeAtTheHeroAreFought) {
    const struct {
        const char* what;
        std::vector<std::string> rows;
    } cases[] = {
        {"two tiles off in the open", {".......", "...@...", ".......", ".....M.", "......."}},
        {"beside him", {".......", "...@M..", "......."}},
        {"the nearer of two", {"...m...", ".......", "...@M..", "......."}},
        {"round the end of a short hedge", {".......", "..#....", ".M#@...", "......."}},
        // The stall: turning to go round walked the hero out of its range, and his way on
        // brought him back.
        {"behind a hedge that ends far off",
         {".......", "..#....", "..#....", ".m#@...", "..#....", "..#...."}},
        // Round through a gap out of its range: the first step of the way leaves it three tiles off.
        {"round a hedge whose gap is out of its range",
         {".......", ".......", "....#@.", "....#..", "...m#..", "....#.."}},
        {"across a corner of hedges: it strikes from there", {".......", "..M#...", "..#@...", "......."}},
        {"three tiles off", {".......", "@......", "...m...", "......."}},
        {"one that has not noticed him", {".......", "...@...", ".....o.", "......."}},
        {"his own target, before it is after him", {".......", "...@...", ".....T.", "......."}},
        {"his own target behind the long hedge",
         {".......", "..#....", "..#....", ".t#@...", "..#....", "..#...."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int expected = -1;
        EXPECT_EQ(threatOn(c.rows, expected), expected);
    }
}

} // namespace
