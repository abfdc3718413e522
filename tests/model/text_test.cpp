// Wide-string helpers and the number formatting of the world.
#include "model/game_world.h"
#include "model/text.h"
#include "support/level_builder.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

// Null is shown as <null> instead of being handed to the std::u16string constructor, where it
// would be undefined behaviour.
std::u16string str(const char16_t* s) {
    return s ? std::u16string(s) : std::u16string(u"<null>");
}

// Capacity counts the terminator. With "ab", "cdefgh" and capacity 6, a copy keeps five
// characters, "cdefg", and an append has room for three more, "abcde". Both calls return the
// length that ended up in the buffer, not the length that was asked for.
TEST(Text, CopyAndAppendCutToTheCapacityAndNeverWritePastIt) {
    struct Case {
        const char16_t* start;
        const char16_t* add;
        std::int32_t capacity;
        const char16_t* copied;   // textCopy (buffer, capacity, add)
        const char16_t* appended; // start, then textAppend (buffer, capacity, add)
    } cases[] = {
        {u"", u"abc", 8, u"abc", u"abc"},
        {u"ab", u"cdef", 8, u"cdef", u"abcdef"},
        {u"ab", u"cdefgh", 6, u"cdefg", u"abcde"},
        {u"abcde", u"xyz", 6, u"xyz", u"abcde"}, // already full
        {u"ab", u"", 4, u"", u"ab"},
        {u"ab", nullptr, 4, u"", u"ab"}, // a missing text reads as empty
        {u"", u"abc", 1, u"", u""},      // room for the terminator only
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "capacity " << c.capacity);
        char16_t buffer[10];
        // The fill acts as a sentinel: buffer[capacity] must still be '#' after the call. The
        // largest capacity in the table is 8, so that element always lies inside the ten.
        std::fill(std::begin(buffer), std::end(buffer), u'#');
        EXPECT_EQ(textCopy(buffer, c.capacity, c.add), textLength(c.copied));
        EXPECT_EQ(str(buffer), c.copied);
        EXPECT_EQ(buffer[c.capacity], u'#');

        // Filled afresh so that leftovers of the copy above cannot hide a stray write by the
        // append.
        std::fill(std::begin(buffer), std::end(buffer), u'#');
        textCopy(buffer, c.capacity, c.start);
        EXPECT_EQ(textAppend(buffer, c.capacity, c.add), textLength(c.appended));
        EXPECT_EQ(str(buffer), c.appended);
        EXPECT_EQ(buffer[c.capacity], u'#');
    }
}

// None of the four elements is a terminator. The append puts one in the last element, which drops
// 'd', and then has no room for "e", so the length is 3.
TEST(Text, AppendToAnUnterminatedBufferCutsItFirst) {
    char16_t buffer[4] = {u'a', u'b', u'c', u'd'};
    EXPECT_EQ(textAppend(buffer, 4, u"e"), 3);
    EXPECT_EQ(str(buffer), u"abc");
}

TEST(Text, NothingIsWrittenWithoutABufferOrRoom) {
    char16_t buffer[2] = {u'#', u'#'};
    EXPECT_EQ(textCopy(nullptr, 5, u"abc"), 0);
    EXPECT_EQ(textCopy(buffer, 0, u"abc"), 0);
    EXPECT_EQ(textAppend(buffer, -1, u"abc"), 0);
    // Still '#', so with a capacity of 0 or below not even a terminator is stored.
    EXPECT_EQ(buffer[0], u'#');
}

TEST(Text, LengthAndCompare) {
    EXPECT_EQ(textLength(nullptr), 0);
    EXPECT_EQ(textLength(u""), 0);
    EXPECT_EQ(textLength(u"Potion"), 6);

    EXPECT_EQ(textCompare(u"Potion", u"Potion"), 0);
    // Null and the empty text compare as equal, in line with the length of 0 for both.
    EXPECT_EQ(textCompare(u"", nullptr), 0);
    // A text that is the beginning of another one sorts before it.
    EXPECT_LT(textCompare(u"Pot", u"Potion"), 0);
    EXPECT_GT(textCompare(u"Potion", u"Pot"), 0);
    EXPECT_LT(textCompare(u"Axe", u"Bow"), 0);
    EXPECT_NE(textCompare(u"potion", u"Potion"), 0); // letter case counts
    EXPECT_GT(textCompare(u"\u00e9", u"z"), 0);      // by code, beyond ASCII too
}

TEST(Text, NarrowingKeepsTheLowByteAndWideningIsOneToOne) {
    char narrow[8];
    EXPECT_EQ(narrowText(narrow, u"A\u0142b"), 3);
    EXPECT_EQ(static_cast<unsigned char>(narrow[0]), 0x41);
    EXPECT_EQ(static_cast<unsigned char>(narrow[1]), 0x42); // U+0142 keeps 0x42, no code page
    EXPECT_EQ(narrow[2], 'b');
    EXPECT_EQ(narrow[3], 0);
    // A capacity of 4 leaves three characters and the terminator.
    EXPECT_EQ(narrowText(narrow, 4, u"/quillmoor.dat0"), 3);
    EXPECT_STREQ(narrow, "/qu");

    char16_t wide[8];
    // 0xE9 is negative where char is signed; sign extension would give U+FFE9 instead of the
    // expected U+00E9.
    const char bytes[] = {'h', 'i', static_cast<char>(0xE9), '\n', 0};
    EXPECT_EQ(widenText(wide, bytes), 4);
    EXPECT_EQ(str(wide), u"hi\u00e9\n"); // bytes above 127 are not sign-extended
    EXPECT_EQ(widenText(wide, 3, "village"), 2);
    EXPECT_EQ(str(wide), u"vi");
}

// Above 999 the zeros of the last three digits stay, so 1000 gives "000" and 1234 gives "234",
// while 0 to 999 have no leading zeros. A negative value reads as "0".
TEST(FormatSmallNumber, DecimalWithoutSignOrPaddingLastThreeDigitsAbove999) {
    struct Case {
        std::int32_t value;
        const char16_t* text;
    } cases[] = {
        {0, u"0"},     {9, u"9"},      {10, u"10"},    {99, u"99"},     {100, u"100"},
        {999, u"999"}, {1000, u"000"}, {1234, u"234"}, {30000, u"000"}, {-7, u"0"},
    };
    for (const auto& c : cases) {
        char16_t buffer[8];
        EXPECT_EQ(formatSmallNumber(c.value, buffer), buffer);
        EXPECT_EQ(str(buffer), c.text) << c.value;
    }
    // Three elements hold two digits and the terminator, and the cut drops the last digit: 456
    // becomes "45".
    char16_t small[3];
    formatSmallNumber(456, small);
    EXPECT_EQ(str(small), u"45");
}

// INT32_MIN is in the table because its positive counterpart, 2147483648, does not fit in 32
// signed bits, so simply negating the value would overflow.
TEST(FormatNumber, SignedDecimal) {
    GameWorld world;
    initWorld(world, std::nullopt);
    struct Case {
        std::int32_t value;
        const char16_t* text;
    } cases[] = {
        {0, u"0"},
        {7, u"7"},
        {-15, u"-15"},
        {30000, u"30000"},
        {-32768, u"-32768"},
        {INT32_MAX, u"2147483647"},
        {INT32_MIN, u"-2147483648"},
    };
    for (const auto& c : cases) {
        char16_t buffer[20];
        EXPECT_EQ(formatNumber(world, c.value, buffer), buffer);
        EXPECT_EQ(str(buffer), c.text) << c.value;
    }
    // The sign takes up one of the two usable places, so only the first digit of -15 remains.
    char16_t small[3];
    formatNumber(world, -15, small);
    EXPECT_EQ(str(small), u"-1");
}

} // namespace
