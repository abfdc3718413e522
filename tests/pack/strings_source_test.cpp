// The string table's source syntax: plain and quoted texts, escapes, errors by line, the way back
// from a pack, and the game's own strings.txt.
#include "pack_test_support.h"
#include "platform/resource_strings.h"

#include <gtest/gtest.h>

#include <map>

using platform::formatStringLine;
using platform::parseStringSource;
using platform::StringSourceEntry;

namespace {

// Uses non-fatal checks, so a failed parse still lists each message before the test goes on. The
// map sorts by number, and a number that came twice would keep its last text.
std::map<std::uint32_t, std::string> parseOk(const std::string& source) {
    std::vector<StringSourceEntry> entries;
    std::vector<std::string> errors;
    EXPECT_TRUE(parseStringSource(source, "strings.txt", entries, errors));
    for (auto& e : errors)
        ADD_FAILURE() << e;
    std::map<std::uint32_t, std::string> out;
    for (auto& e : entries)
        out[e.number] = e.text;
    return out;
}

// The counterpart of parseOk for sources that must be refused; entries that did parse are dropped,
// and only the messages go back to the caller.
std::vector<std::string> parseErrors(const std::string& source) {
    std::vector<StringSourceEntry> entries;
    std::vector<std::string> errors;
    EXPECT_FALSE(parseStringSource(source, "strings.txt", entries, errors));
    return errors;
}

} // namespace

TEST(StringSource, PlainAndQuotedTexts) {
    // The bytes in front of the first '#' are a UTF-8 byte order mark, which must not hide the
    // comment. Backslashes are doubled for C++: the parser sees \x41 in text 7 and turns it into
    // 'A' itself.
    const std::string source = "\xEF\xBB\xBF# comment\n"
                               "\n"
                               "1 Main Menu\n"
                               "2\tContinue   \t\n" // tab separator, trailing blanks dropped
                               "   3 New\r\n"       // indented, CRLF
                               "48 \" NONE\"\n"
                               "49 \" \"   # the single space\n"
                               "67 \"Requires level \"\n"
                               "5 say \"hi\" # not a comment\n" // plain text keeps quotes and '#'
                               "6 a\\b\n"                       // plain text has no escapes
                               "7 \"q\\\"uote\\\\ tab\\t nl\\n hex\\x41\\xff\"\n"
                               "8 \"\"\n"
                               "  # indented comment\n"
                               "00009 #hash"; // leading zeros; no final newline
    // Listed in source order for easy comparison; the map sorts it. Text 8 is present but empty,
    // which differs from a number with no text at all, an error tested below.
    const std::map<std::uint32_t, std::string> want = {
        {1, "Main Menu"},
        {2, "Continue"},
        {3, "New"},
        {48, " NONE"},
        {49, " "},
        {67, "Requires level "},
        {5, "say \"hi\" # not a comment"},
        {6, "a\\b"},
        {7, std::string("q\"uote\\ tab\t nl\n hexA\xff")},
        {8, ""},
        {9, "#hash"},
    };
    EXPECT_EQ(parseOk(source), want);
}

TEST(StringSource, EntriesKeepTheirLines) {
    std::vector<StringSourceEntry> entries;
    std::vector<std::string> errors;
    ASSERT_TRUE(parseStringSource("# x\n10 Menu\n\n11 Inventory\n", "s", entries, errors));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].line, 2);
    EXPECT_EQ(entries[1].line, 4);
}

TEST(StringSource, ErrorsNameTheLine) {
    struct Case {
        const char* line;
        const char* error;
    };
    // Each error is a fragment that the message must contain. The numbers cover both sides of the
    // limit: 65536 is the first one refused, and the twenty-digit value exceeds even 64 bits, so
    // it must not wrap round into the valid range.
    const Case cases[] = {
        {"abc Menu", "bad number 'abc'"},
        {"-1 Menu", "bad number '-1'"},
        {"12x Menu", "bad number '12x'"},
        {"65536 Menu", "bad number '65536' (expected 0 to 65535)"},
        {"99999999999999999999 Big", "bad number"},
        {"\"1\" Menu", "bad number"},
        {"12", "text 12 has no text"},
        {"12   ", "text 12 has no text"},
        {"12 \"open", "missing closing quote"},
        {"12 \"ends in escape\\", "missing closing quote"},
        {"12 \"bad \\q\"", "unknown escape \\q"},
        {"12 \"hex \\x4\"", "\\x needs two hex digits"},
        {"12 \"hex \\xZZ\"", "\\x needs two hex digits"},
        {"12 \"done\" extra", "unexpected text after the closing quote"},
        {"12 caf\xC3\xA9", "non-ASCII character (byte 0xC3)"},
        {"12 \"caf\xC3\xA9\"", "non-ASCII character"},
        {"12 tab\tinside", "control character (byte 0x09)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The comment line in front puts the bad line second, so the expected prefix shows that
        // lines are really counted.
        const auto errors = parseErrors(std::string("# first line\n") + c.line + "\n");
        // A bad line gives a single message, even where it holds two wrong bytes, as the two-byte
        // UTF-8 letter does.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].rfind("strings.txt:2: ", 0), 0u) << errors[0];
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
    }
}

TEST(StringSource, EveryErrorOfAFileIsReported) {
    const auto errors = parseErrors("1 Main Menu\n"
                                    "2 Continue\n"
                                    "x broken\n"
                                    "1 Again\n"
                                    "3 \"open\n"
                                    "4 fine\n");
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0], "strings.txt:3: bad number 'x' (expected 0 to 65535)");
    EXPECT_EQ(errors[1], "strings.txt:4: text 1 is already defined on line 1");
    EXPECT_EQ(errors[2], "strings.txt:5: missing closing quote");
}

TEST(StringSource, FormattedLinesParseBack) {
    // Texts that a plain line cannot carry, such as edge blanks, control characters and an empty
    // text, mixed with ones it can. The explicit lengths matter for the NUL: without the 10, the
    // string would end after "nul".
    const std::string texts[] = {"Main Menu",
                                 " NONE",
                                 " ",
                                 "Requires ",
                                 "",
                                 "\"quoted\" start",
                                 "end \"q\"",
                                 "back\\slash",
                                 "#hash",
                                 "tab\there",
                                 "line\nbreak",
                                 std::string("\x01\x7f\x80\xff", 4),
                                 std::string("nul\0inside", 10),
                                 "trailing tab\t"};
    std::string source;
    // Numbers run from 100 to 113, all distinct, as a repeated number is a parse error. Each text
    // must stay on one line, so the break in "line\nbreak" has to come out as an escape.
    for (std::size_t i = 0; i < std::size(texts); ++i)
        source += formatStringLine(100 + i, texts[i]) + "\n";
    const auto parsed = parseOk(source);
    // Stops here if a text was lost, before at() below would throw on its number.
    ASSERT_EQ(parsed.size(), std::size(texts));
    for (std::size_t i = 0; i < std::size(texts); ++i)
        EXPECT_EQ(parsed.at(100 + i), texts[i]) << i;
}

TEST(StringSource, FormatQuotesOnlyWhenNeeded) {
    EXPECT_EQ(formatStringLine(1, "Main Menu"), "1 Main Menu");
    // Backslashes and inner quotes have no special meaning in plain text, so they need neither
    // quoting nor escaping.
    EXPECT_EQ(formatStringLine(6, "a\\b \"c\""), "6 a\\b \"c\"");
    // Blanks at the edges would be dropped from a plain line, so they force quotes.
    EXPECT_EQ(formatStringLine(48, " NONE"), "48 \" NONE\"");
    EXPECT_EQ(formatStringLine(49, " "), "49 \" \"");
    EXPECT_EQ(formatStringLine(8, ""), "8 \"\"");
    // A quote in first place would be read as opening a quoted text, so the whole text is quoted
    // and its own quotes are escaped.
    EXPECT_EQ(formatStringLine(9, "\"x\""), "9 \"\\\"x\\\"\"");
    // Bytes outside ASCII are refused in a source file, so they are written as two upper-case hex
    // digits.
    EXPECT_EQ(formatStringLine(10, std::string("\xe9", 1)), "10 \"\\xE9\"");
}

// The texts the game loads by number, exactly: the menus and messages are built from them, so a
// lost space (48, 49, 67, 68, 84) shows on screen.
TEST(StringSource, TheGamesStringTableHoldsEveryText) {
    // QM_SOURCE_DIR locates the source tree, so the test does not depend on the folder it is
    // started from.
    const auto bytes = packtest::readBytes(packtest::fs::path(QM_SOURCE_DIR) / "resources" / "strings.txt");
    // readBytes gives an empty result for a file it cannot open, and an empty source would only
    // show up later as a long list of differences.
    ASSERT_FALSE(bytes.empty());
    const auto table = parseOk(std::string(bytes.begin(), bytes.end()));
    // Numbers left out, such as 6, 22 and 41, must be absent from the file too.
    const std::map<std::uint32_t, std::string> want = {
        {1, "Main Menu"},
        {2, "Continue"},
        {3, "New"},
        {4, "Quit Game"},
        {5, "Options"},
        {7, "New Game"},
        {8, "Delete Old?"},
        {9, "No"},
        {10, "Menu"},
        {11, "Inventory"},
        {12, "Stats"},
        {13, "Quests"},
        {14, "Save"},
        {15, "Intro"},
        {16, "<Item>"},
        {17, "Equip/Use"},
        {18, "Unequip"},
        {19, "Drop"},
        {20, "Upgrade"},
        {21, "ItemList"},
        {23, "Trade"},
        {24, "Buy"},
        {25, "Sell"},
        {26, "Buy Five"},
        {27, "Buy One"},
        {28, "Details"},
        {29, "Sell One"},
        {30, "Sell All"},
        {31, "HP/MAX"},
        {32, "MP/MAX"},
        {33, "STR"},
        {34, "DEX"},
        {35, "DEF"},
        {36, "SPD"},
        {37, "STL"},
        {38, "Save And Travel?"},
        {39, "<empty>"},
        {40, "*"},
        {42, "<N/A>"},
        {43, "CLS"},
        {44, "LVL"},
        {45, "XP"},
        {46, "WPN"},
        {47, "PTS"},
        {48, " NONE"},
        {49, " "},
        {50, "g"},
        {51, "ALL"},
        {52, "/"},
        {53, "+"},
        {54, "-"},
        {55, "CLS/LVL"},
        {56, "1"},
        {57, "DMG"},
        {58, "DEL"},
        {59, "PRICE"},
        {60, ":"},
        {61, "HP"},
        {62, "MP"},
        {64, "Verolith"},
        {65, "MNY"},
        {66, "Cannot Equip"},
        {67, "Requires level "},
        {68, "Requires "},
        {69, "Item unequipped"},
        {70, "Equipped!"},
        {71, "Cannot sell"},
        {72, "Inventory full"},
        {73, "No coins"},
        {74, "Cannot drop"},
        {75, "Cannot drop equipped"},
        {76, "No points"},
        {80, "x"},
        {81, "ambush!"},
        {82, "double strike"},
        {84, "Level "},
        {86, "Death, lost XP:"},
        {87, "Saved"},
        {88, "Save failed"},
        {90,
         "This place cannot be played: its data is missing or damaged. Choose another, or start a new game."},
        {92, "The save cannot be loaded: it is damaged."},
        {93, "The save cannot be loaded: a newer version of the game wrote it."},
        {94, "The save cannot be loaded: it cannot be read."},
        {95, "The save cannot be loaded: it does not fit this place."},
        {96, "Choose No to keep it, or Delete Old? to start afresh."},
        {7017, "Quillmoor Pocket PC"},
    };
    // Compares the whole maps, so a missing, extra or altered text fails alike. Any change to
    // strings.txt that affects a number or text has to be made in this list as well.
    EXPECT_EQ(table, want);
}
