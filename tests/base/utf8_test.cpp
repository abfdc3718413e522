// Wide text to UTF-8: the one conversion behind window titles, stderr messages, script state and
// the tools' JSON. The output must be valid UTF-8 whatever the text holds.
#include "base/utf8.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace {

// Whether bytes are well-formed UTF-8: shortest forms, no surrogates, nothing above U+10FFFF.
bool validUtf8(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        std::size_t n = b < 0x80             ? 1
                        : (b & 0xE0) == 0xC0 ? 2
                        : (b & 0xF0) == 0xE0 ? 3
                        : (b & 0xF8) == 0xF0 ? 4
                                             : 0;
        if (n == 0 || i + n > s.size()) return false;
        char32_t c = n == 1 ? b : b & (0x7F >> n);
        for (std::size_t k = 1; k < n; ++k) {
            const auto t = static_cast<unsigned char>(s[i + k]);
            if ((t & 0xC0) != 0x80) return false;
            c = c << 6 | (t & 0x3F);
        }
        static const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (c < least[n] || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) return false;
        i += n;
    }
    return true;
}

} // namespace

TEST(Utf8, WideTextBecomesValidUtf8) {
    struct Case {
        const char* name;
        std::u16string text;
        std::string expected;
    };
    const Case cases[] = {
        {"empty", u"", ""},
        {"a title", u"Verolith", "Verolith"},
        {"printable ASCII", u"Please wait... (100%) ~[x]", "Please wait... (100%) ~[x]"},
        {"control characters", u"a\nb\tc\x7F", "a\nb\tc\x7F"},
        {"two bytes", u"caf\u00e9 \u00ff \u0080 \u07ff", "caf\xC3\xA9 \xC3\xBF \xC2\x80 \xDF\xBF"},
        {"three bytes", u"\u0800\u2014\uffff", "\xE0\xA0\x80\xE2\x80\x94\xEF\xBF\xBF"},
        {"mixed, with a pair", u"Caf\u00e9 \u2014 \U0001F600", "Caf\xC3\xA9 \xE2\x80\x94 \xF0\x9F\x98\x80"},
        {"lowest and highest pairs", u"\U00010000\U0010FFFF", "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"},
        {"lone high", std::u16string{0xD800}, "\xEF\xBF\xBD"},
        {"lone low", std::u16string{u'a', 0xDC00, u'b'},
         "a\xEF\xBF\xBD"
         "b"},
        {"high at the end", std::u16string{u'a', 0xDBFF}, "a\xEF\xBF\xBD"},
        {"two highs, then a low", std::u16string{0xD83D, 0xD83D, 0xDE00}, "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
        {"low before high", std::u16string{0xDE00, 0xD83D}, "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"high before ASCII", std::u16string{0xD83D, u'x'}, "\xEF\xBF\xBDx"},
    };
    for (const auto& c : cases) {
        const std::string got = toUtf8(c.text.c_str());
        EXPECT_EQ(got, c.expected) << c.name;
        EXPECT_TRUE(validUtf8(got)) << c.name;
        EXPECT_EQ(toUtf8(c.text.c_str(), c.text.size() + 1), c.expected) << c.name << " (bounded)";
    }
}

TEST(Utf8, TheTextEndsAtItsZeroOrItsCapacity) {
    const char16_t text[] = {u'a', u'b', 0, u'c', u'd', 0};
    EXPECT_EQ(toUtf8(text), "ab");
    EXPECT_EQ(toUtf8(text, 6), "ab");
    EXPECT_EQ(toUtf8(text, 1), "a");
    EXPECT_EQ(toUtf8(text, 0), "");
    EXPECT_EQ(toUtf8(nullptr), "");
    EXPECT_EQ(toUtf8(nullptr, 10), "");

    // A full buffer with no terminator: nothing past the capacity is read (the sanitizer sees).
    const char16_t full[3] = {u'x', u'y', u'z'};
    EXPECT_EQ(toUtf8(full, 3), "xyz");
    // A pair cut by the capacity leaves a lone half, never half a character.
    const char16_t pair[] = {u'a', 0xD83D, 0xDE00, 0};
    EXPECT_EQ(toUtf8(pair, 2), "a\xEF\xBF\xBD");
    EXPECT_EQ(toUtf8(pair, 3), "a\xF0\x9F\x98\x80");
}

TEST(Utf8, CodePointsTakeOneToFourBytes) {
    struct Case {
        char32_t codePoint;
        std::string expected;
    };
    const Case cases[] = {
        {0x41, "A"},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0xFFFD, "\xEF\xBF\xBD"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
        // What is no character is replaced rather than written as bytes no reader accepts.
        {0xD800, "\xEF\xBF\xBD"},
        {0xDFFF, "\xEF\xBF\xBD"},
        {0x110000, "\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        std::string out = "<";
        appendUtf8(out, c.codePoint);
        EXPECT_EQ(out, "<" + c.expected) << std::hex << static_cast<unsigned long>(c.codePoint);
    }
}
