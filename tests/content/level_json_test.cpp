// The JSON reader of the level sources: values keep their lines, comments only where allowed,
// keys given twice are refused, and every error names its line.
#include "../../tools/pack/level_json.h"

#include <gtest/gtest.h>

using levelc::JsonOptions;
using levelc::JsonValue;
using levelc::parseJson;

namespace {

// A failed parse is recorded with the reader's message but does not stop the test, since a
// function that returns a value cannot use ASSERT. Callers go on with whatever v holds, so check
// its shape before indexing.
JsonValue parseOk(const std::string& text, bool comments = true) {
    JsonValue v;
    std::string error;
    JsonOptions o;
    o.comments = comments;
    EXPECT_TRUE(parseJson(text, "f.jsonc", o, v, &error)) << error;
    return v;
}

TEST(LevelJson, ValuesKnowTheirLinesAndKeepTheirOrder) {
    const JsonValue v = parseOk("{\n  // a remark\n  \"b\": 1,\n  \"a\": [true, null,\n    \"x\\ny\"],\n"
                                "  /* a longer\n remark */ \"c\": {\"d\": -25e-1, \"e\": 24.0},\n}\n");
    ASSERT_TRUE(v.isObject());
    ASSERT_EQ(v.members.size(), 3u);
    EXPECT_EQ(v.members[0].first, "b"); // file order, not sorted
    EXPECT_EQ(v.members[0].second.line, 3);
    const JsonValue* a = v.find("a");
    ASSERT_TRUE(a && a->isArray());
    EXPECT_EQ(a->line, 4);
    EXPECT_EQ(a->items[2].line, 5);
    EXPECT_EQ(a->items[2].text, "x\ny");
    EXPECT_TRUE(a->items[1].isNull());
    const JsonValue* c = v.find("c");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->line, 7);
    // The value decides, not the spelling: -25e-1 is -2.5 although it has no decimal point, and
    // 24.0 is whole although it has one.
    EXPECT_FALSE(c->find("d")->integral);
    EXPECT_DOUBLE_EQ(c->find("d")->number, -2.5);
    EXPECT_TRUE(c->find("e")->integral) << "Tiled writes some whole numbers with a fraction";
    EXPECT_EQ(c->find("e")->integer, 24);
}

TEST(LevelJson, EscapesBecomeUtf8) {
    // The raw literal hands the backslashes to the reader untouched. The halves d83d and de00 join
    // into one code point, 1F600, which takes four bytes in UTF-8.
    const JsonValue v = parseOk(R"(["\u00e9\ud83d\ude00\t\\\/"])");
    EXPECT_EQ(v.items[0].text, "\xC3\xA9\xF0\x9F\x98\x80\t\\/");
}

struct BadJson {
    const char* name;
    const char* text;
    // Trailing commas hang on this too: with false, [1,] is refused at its bracket.
    bool comments;
    const char* error; // with its line
};

class BadJsonText : public ::testing::TestWithParam<BadJson> {};

TEST_P(BadJsonText, IsRefusedWithItsLine) {
    JsonValue v;
    // No case has a boolean at its top, so a reader that filled v before failing would be noticed.
    v.type = JsonValue::Type::Bool; // left as it was
    std::string error;
    JsonOptions o;
    o.comments = GetParam().comments;
    EXPECT_FALSE(parseJson(GetParam().text, "f.json", o, v, &error));
    // rfind from position 0 matches only at the start, so the expected text may stop early but
    // must begin the message.
    EXPECT_EQ(error.rfind(GetParam().error, 0), 0u) << error;
    EXPECT_TRUE(v.isBool());
}

// An unclosed comment is reported where it opens, a missing comma where the next key stands. Case
// names become part of test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadJsonText,
    ::testing::Values(
        BadJson{"duplicate_key", "{\"a\": 1,\n \"a\": 2}", true,
                "f.json:2: 'a' is given twice in one object (first on line 1)"},
        BadJson{"comment_in_plain_json", "{\n// no\n}", false, "f.json:2: comments are not allowed"},
        BadJson{"trailing_comma_in_plain_json", "[1,\n]", false, "f.json:2: unexpected character ']'"},
        BadJson{"open_comment", "[1 /* \n\n", true, "f.json:1: a /* comment is never closed"},
        BadJson{"missing_comma", "{\"a\": 1\n \"b\": 2}", true, "f.json:2: expected ',' or '}'"},
        BadJson{"single_quotes", "['a']", true, "f.json:1: strings are written in double quotes"},
        BadJson{"open_string", "[\n\"abc", true, "f.json:2: a string is never closed"},
        BadJson{"line_break_in_string", "[\"ab\ncd\"]", true,
                "f.json:1: a string runs past the end of the line"},
        BadJson{"bad_escape", "[\"\\q\"]", true, "f.json:1: unknown escape"},
        BadJson{"lone_surrogate", "[\"\\ud800\"]", true, "f.json:1: a lone surrogate"},
        BadJson{"leading_zero", "[01]", true, "f.json:1: numbers are written without leading zeros"},
        BadJson{"after_the_end", "{}\n{}", true, "f.json:2: unexpected text after the end"},
        BadJson{"empty", "", true, "f.json:1: unexpected end of the file"},
        BadJson{"bare_word", "[yes]", true, "f.json:1: unexpected character 'y'"},
        BadJson{
            "too_deep",
            "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
            "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[",
            true, "f.json:1: nested too deeply"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
