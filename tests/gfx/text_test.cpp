// Bitmap text: glyph cells, the pen, line feeds and clipping.
#include "gfx/text.h"
#include "gfx_support.h"

#include <tuple>

using namespace gfx_test;

namespace {

// A 160 x 160 sheet shaped like the game's: codes 0 to 127 have solid 10 x 10 cells (first column
// included, so that skipping it shows), codes 128 to 255 empty cells.
Image fontSheet() {
    return makeImage(160, 160, [](int x, int y) {
        int code = (y / 10) * 16 + x / 10;
        return code < 128 ? Pixel{255, 255, 255, 255} : Pixel{0, 0, 0, 0};
    });
}

const Pixel kPaper{0, 0, 0, 255};
const Pixel kInk{255, 48, 48, 255};

// The columns of row y that carry ink, as a string of '#' and '.'.
std::string inkRow(BackBuffer& b, std::int32_t y, std::int32_t from, std::int32_t to) {
    std::string s;
    for (std::int32_t x = from; x < to; ++x)
        s += pixelOf(b, x, y) == kInk ? '#' : '.';
    return s;
}

// The rows that carry ink anywhere, first and one past the last; {-1, -1} when none.
std::pair<int, int> inkRows(BackBuffer& b) {
    int first = -1, last = -1;
    for (std::int32_t y = 0; y < b.height(); ++y)
        for (std::int32_t x = 0; x < b.width(); ++x)
            if (pixelOf(b, x, y) == kInk) {
                if (first < 0) first = y;
                last = y + 1;
                break;
            }
    return {first, last};
}

} // namespace

class TextTest : public DisplayTest {
  protected:
    void SetUp() override {
        DisplayTest::SetUp();
        font = fontSheet();
        buffer = &openBuffer();
        buffer->clear(0, 0, 0, 255);
    }
    int draw(const char16_t* text, std::int32_t x, std::int32_t y) {
        return drawText(*buffer, &font, text, x, y, 12, 10, kInk[0], kInk[1], kInk[2]);
    }
    Image font;
    BackBuffer* buffer = nullptr;
};

TEST_F(TextTest, GlyphsAreNinePixelsWideAndThePenAdvancesTen) {
    EXPECT_EQ(draw(u"AB", 0, 0), 0);
    EXPECT_EQ(inkRow(*buffer, 0, 0, 24), "#########.#########.....");
    EXPECT_EQ(inkRow(*buffer, 9, 0, 24), "#########.#########.....");
    EXPECT_EQ(inkRows(*buffer), (std::pair{0, 10}));
}

TEST_F(TextTest, GlyphComesFromItsOwnCell) {
    // A sheet with a single marked pixel in the cell of 'A' (column 1, row 4): its second column.
    Image marked = makeImage(160, 160, [](int x, int y) {
        return x == 11 && y == 43 ? Pixel{1, 1, 1, 255} : Pixel{0, 0, 0, 0};
    });
    drawGlyph(*buffer, &marked, 'A', 50, 60, kInk[0], kInk[1], kInk[2]);
    drawGlyph(*buffer, &marked, 'B', 70, 60, kInk[0], kInk[1], kInk[2]); // nothing in B's cell
    EXPECT_EQ(pixelOf(*buffer, 50, 63), kInk);
    EXPECT_EQ(inkRows(*buffer), (std::pair{63, 64}));
    EXPECT_EQ(inkRow(*buffer, 63, 40, 90), std::string(10, '.') + "#" + std::string(39, '.'));
}

// Spaces and empty cells draw nothing but move the pen like any other character; codes beyond the
// sheet are skipped the same way.
TEST_F(TextTest, SpacesEmptyCellsAndCodesBeyondTheSheetAdvanceThePen) {
    struct Case {
        const char* name;
        std::u16string text;
        std::string row0; // columns 0 to 39
    };
    const Case cases[] = {
        {"spaces only", u"    ", std::string(40, '.')},
        {"space then A", u" A", "..........#########....................."},
        {"code 128", u"\u0080A", "..........#########....................."},
        {"code 255", u"\u00FFA", "..........#########....................."},
        {"code 256", u"\u0100A", "..........#########....................."},
        {"code 65535", u"\uFFFFA", "..........#########....................."},
        {"A, two empties, A", u"A\u00C8\u00C9A", "#########.....................#########."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        buffer->clear(0, 0, 0, 255);
        EXPECT_EQ(draw(c.text.c_str(), 0, 0), 0);
        EXPECT_EQ(inkRow(*buffer, 0, 0, 40), c.row0);
    }
}

TEST_F(TextTest, LineFeedReturnsThePenAndStillAdvancesIt) {
    draw(u"A\nB", 20, 30);
    EXPECT_EQ(inkRows(*buffer), (std::pair{30, 50}));
    EXPECT_EQ(inkRow(*buffer, 30, 20, 50), "#########.....................");
    // After the line feed the pen is back at 20, then moves on by 10.
    EXPECT_EQ(inkRow(*buffer, 40, 20, 50), "..........#########...........");
}

TEST_F(TextTest, TextIsClippedAtTheRightEdge) {
    draw(u"ABC", 225, 100);
    // A at 225..233, B at 235..239 (clipped), C at 245 off the screen.
    EXPECT_EQ(inkRow(*buffer, 100, 220, 240), ".....#########.#####");
}

TEST_F(TextTest, TextIsClippedAtTheLeftAndTopEdges) {
    draw(u"AB", -12, -4);
    // A's columns -12..-4 are gone, B covers -2..6: columns 0 to 6 show, rows 0 to 5.
    EXPECT_EQ(inkRow(*buffer, 0, 0, 10), "#######...");
    EXPECT_EQ(inkRows(*buffer), (std::pair{0, 6}));
}

TEST_F(TextTest, NoFontOrNoTextDrawsNothing) {
    const auto [r, g, b] = std::tuple{kInk[0], kInk[1], kInk[2]};
    EXPECT_EQ(drawText(*buffer, nullptr, u"AB", 0, 0, 12, 10, r, g, b), 0);
    EXPECT_EQ(drawText(*buffer, &font, nullptr, 0, 0, 12, 10, r, g, b), 0);
    drawGlyph(*buffer, nullptr, 'A', 0, 0, r, g, b);
    Image empty;
    drawGlyph(*buffer, &empty, 'A', 0, 0, r, g, b);
    drawGlyph(*buffer, &font, -1, 0, 0, r, g, b);
    drawGlyph(*buffer, &font, 256, 0, 0, r, g, b);
    EXPECT_EQ(inkRows(*buffer), (std::pair{-1, -1}));
    EXPECT_EQ(pixelOf(*buffer, 0, 0), kPaper);
}
