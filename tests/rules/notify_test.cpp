// Notifications: how long they stay, what replaces them, and that the text box leaves them be.
#include "model/text.h"
#include "model/text_numbers.h"
#include "rules/notify.h"
#include "rules_fixture.h"

#include <optional>
#include <string>

namespace {

using namespace rulestest;

// Time moves in two ways here: tick(n) runs an update at clock n, while assigning world.clock only
// changes the number that the next notify or expireNotification call reads.
class NotifyTest : public RulesFixture {
  protected:
    void SetUp() override { build(6, 6); }
};

TEST_F(NotifyTest, ANotificationOfSevenShownAtClock100IsClearedAtClock108) {
    world.clock = 100;
    notify(world, u"ambush!", 7, style::Ambush);
    EXPECT_EQ(world.messageStart, 100);
    EXPECT_EQ(world.messageDuration, 7);
    EXPECT_EQ(world.messageStyle, style::Ambush);
    // Updates come every 66 ms and the clock counts tenths, so a value may repeat or be skipped.
    struct Step {
        std::int16_t clock;
        bool shown;
    } steps[] = {{101, true}, {102, true}, {102, true}, {103, true},
                 {105, true}, {106, true}, {107, true}, {108, false}};
    // The seven tenths are over at 107, yet the message is still up then, because an update looks
    // at expiry only when the clock is a multiple of 3. At 105 just 5 tenths have passed, so 108
    // is the first look that clears it.
    for (const auto& s : steps) {
        tick(s.clock);
        EXPECT_EQ(world.message != nullptr, s.shown) << "clock " << s.clock;
    }
}

TEST_F(NotifyTest, ExpiryCountsFromTheStampOrFromTheClocksRestart) {
    struct Case {
        std::int16_t start, duration, clock;
        bool expired;
    } cases[] = {
        {100, 7, 106, false},
        {100, 7, 107, true},
        {100, 0, 100, true},
        {32760, 20, 32767, false}, // near the clock's end, still counted forward
        // Shown before the clock started again (a new level, or after 54 minutes): counted from 0,
        // not left up until the clock catches up.
        {5000, 7, 6, false},
        {5000, 7, 7, true},
    };
    for (const auto& c : cases) {
        world.clock = c.start;
        notify(world, u"x", c.duration, style::ByHero);
        // 32760 + 20 is 32780, more than the 16-bit clock can hold, so elapsed time is what
        // counts: 32767 - 32760 is 7, still below 20. With a stamp of 5000 and a clock of 6 or 7
        // the difference is negative, and the clock's own value serves as the elapsed time.
        world.clock = c.clock;
        // A direct call skips the multiple-of-3 wait of an update, which is why 107 already
        // expires a message stamped 100.
        expireNotification(world);
        EXPECT_EQ(world.message == nullptr, c.expired) << c.start << "+" << c.duration << " at " << c.clock;
    }
}

TEST_F(NotifyTest, ASecondNotificationReplacesTheFirstAndRestartsTheDuration) {
    world.clock = 100;
    notify(world, u"first", 7, style::Plain);
    world.clock = 105;
    // The new stamp is 105, so the message is due at 112 and goes at 114. Had the old stamp been
    // kept, the tick at 108 would have cleared it.
    notify(world, u"second", 7, style::OnHero);
    EXPECT_EQ(std::u16string(world.message), u"second");
    EXPECT_EQ(world.messageStyle, style::OnHero);
    tick(108);
    ASSERT_NE(world.message, nullptr) << "shown at 105, so it stays past 108";
    tick(111);
    ASSERT_NE(world.message, nullptr);
    tick(112);
    ASSERT_NE(world.message, nullptr) << "112 is no multiple of 3";
    tick(114);
    EXPECT_EQ(world.message, nullptr);
}

TEST_F(NotifyTest, TheTextBoxLeavesTheNotificationToExpireOnSchedule) {
    world.clock = 30;
    // Due at 30 + 10 = 40: the look at 39 sees 9 tenths and keeps it, the next one at 42 clears
    // it.
    notify(world, u"Level 2", 10, style::Plain);
    showText(world, u"The bridge is out.");
    EXPECT_EQ(std::u16string(world.textBox), u"The bridge is out.");
    EXPECT_EQ(std::u16string(world.message), u"Level 2");
    tick(39);
    EXPECT_NE(world.message, nullptr);
    tick(42);
    EXPECT_EQ(world.message, nullptr);
    EXPECT_NE(world.textBox, nullptr) << "only the player closes the text box";
    showText(world, nullptr);
    EXPECT_EQ(world.textBox, nullptr);
}

TEST_F(NotifyTest, AStringTableTextIsLoadedIntoTheMessageBuffer) {
    world.clock = 12;
    notifyText(world, kTextInventoryFull, 20, style::Plain);
    // Pointers are compared on purpose: the message refers to the world's own buffer, so writing
    // to that buffer later changes what is shown.
    EXPECT_EQ(world.message, world.messageBuffer);
    EXPECT_EQ(std::u16string(world.message), u"Inventory full");
    EXPECT_EQ(world.messageDuration, 20);
    EXPECT_EQ(world.messageStart, 12);
}

TEST_F(NotifyTest, AMissingTextIsReplacedByTheBuiltInOneAndANumberFollowsEither) {
    struct Case {
        const char* what;
        bool module;
        int number;
        bool withNumber;
        const char16_t* shown;
    } cases[] = {
        {"the table's text", true, kTextLevelUp, false, u"Level "},
        {"no such text in the table", true, 9999, false, u"built-in"},
        {"no table at all", false, kTextLevelUp, false, u"built-in"},
        {"the table's text and a number", true, kTextLevelUp, true, u"Level -15"},
        {"the built-in text and a number", false, kTextLevelUp, true, u"built-in-15"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        world.module = c.module ? std::optional(qmtest::testModule()) : std::nullopt;
        // Leftover text makes a call that fails to write the buffer show up as "stale" instead of
        // passing on the previous case's result.
        textCopy(world.messageBuffer, u"stale");
        if (c.withNumber)
            notifyTextAndNumber(world, c.number, u"built-in", -15, 9, style::ByHero);
        else
            notifyTextOr(world, c.number, u"built-in", 9, style::ByHero);
        EXPECT_EQ(world.message, world.messageBuffer);
        EXPECT_EQ(std::u16string(world.message), c.shown);
        EXPECT_EQ(world.messageDuration, 9);
        EXPECT_EQ(world.messageStyle, style::ByHero);
    }
}

} // namespace
