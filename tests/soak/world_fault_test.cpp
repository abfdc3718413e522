// The soak's checks after every tick: a world as the rules leave it passes, and each way the
// registry, the projectile pool or the stats can go wrong is named.
#include "rules/rules_fixture.h"
#include "soak.h"

#include <functional>

namespace {

using namespace rulestest;

// The using declarations make row and world public, so the lambdas in the test's table can reach
// them through the WorldFault& they are handed.
class WorldFault : public RulesFixture {
  public:
    using RulesFixture::row;
    using RulesFixture::world;
    std::int16_t monster = -1;
};

TEST_F(WorldFault, EachBrokenRuleOfTheWorldIsNamed) {
    struct Case {
        const char* what;
        std::function<void(WorldFault&)> breakIt;
        const char* says; // empty: nothing is wrong
    };
    // A cell is 240 units wide: X = 3 * 240 + 5 = 725 lies in column 3 while the registry still
    // has the hero in column 1. mapCells[4][2 * 4 + 1] is row 4, column 4; the odd slot of each
    // pair holds the occupant.
    const Case cases[] = {
        {"as the rules leave it", [](WorldFault&) {}, ""},
        {"an occupant beside its cell", [](WorldFault& t) { t.row(kHero)[col::X] = 3 * 240 + 5; },
         "registered in cell 1,1"},
        {"a row in two cells", [](WorldFault& t) { t.world.mapCells[4][2 * 4 + 1] = kHero; }, "in two cells"},
        {"a cell holding no row of the table", [](WorldFault& t) { t.world.mapCells[4][2 * 4 + 1] = 5000; },
         "outside the entity table"},
        {"a shot the count forgot", [](WorldFault& t) { t.row(kPoolFirst + 2)[col::Kind] = Potion; },
         "holds 1 live rows, the count says 0"},
        {"a count above the shots", [](WorldFault& t) { t.world.projectileActive = 2; }, "the count says 2"},
        {"a hero that cannot die", [](WorldFault& t) { t.row(kHero)[col::Hp] = packedStat(220); },
         "HP of base 220"},
        {"a monster whose mana never runs out",
         [](WorldFault& t) { t.row(t.monster)[col::Mp] = packedStat(255, -10); }, "MP of base 255"},
        {"coins above the cap", [](WorldFault& t) { t.row(kHero)[col::Money] = kMoneyCap + 1; },
         "30001 coins"},
        {"coins below none", [](WorldFault& t) { t.row(kHero)[col::Money] = -1; }, "-1 coins"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Building afresh keeps one case's damage out of the next. The monster must be placed
        // before breakIt runs, since a case may write to its row.
        build(8, 8, 1, 1);
        monster = put(Monster, 5, 5);
        c.breakIt(*this);
        const std::string fault = soak::worldFault(world);
        // An empty expectation is compared whole, because finding an empty text succeeds in any
        // string and would let a fault through.
        if (c.says[0] == 0) {
            EXPECT_EQ(fault, "");
        } else {
            EXPECT_NE(fault.find(c.says), std::string::npos) << fault;
        }
    }
}

} // namespace
