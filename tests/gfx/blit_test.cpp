// Blitting: placement and clipping at every edge, the opaque-only copy and the colour stamp.
#include "gfx/blit.h"
#include "gfx_support.h"

#include <climits>
#include <optional>

using namespace gfx_test;

namespace {

// Every test clears the buffer to this colour before drawing, so a pixel the blit should have
// skipped still holds it. No tile pixel can match it, because tilePixel puts 77 in blue. The clear
// calls repeat 9, 9, 9, 255 by hand and must change together with this value.
const Pixel kBackground{9, 9, 9, 255};

// A 48 x 48 tile whose pixels name their own column and row.
Pixel tilePixel(int x, int y) {
    // Alpha is 255 so that blitOpaque copies every tile pixel. The byte casts keep coordinates
    // distinct only up to 255, which a 48 x 48 tile stays within.
    return {std::uint8_t(x), std::uint8_t(y), 77, 255};
}

} // namespace

using BlitTest = DisplayTest;

// Where a placement lands: buffer area [left, left + w) x [top, top + h) shows the source from
// (sourceLeft, sourceTop). w == 0: nothing drawn.
TEST_F(BlitTest, OpaqueBlitClipsAtAllFourEdges) {
    // An empty source stands for a null rectangle, meaning the whole tile. Rect edges are left,
    // top, right, bottom, with right and bottom exclusive.
    struct Case {
        const char* name;
        std::optional<Rect> source;
        std::int32_t x, y;
        std::int32_t left, top, w, h, sourceLeft, sourceTop;
    };
    // Clipping at the left or top also moves the source start: the rectangle {10, 5, 30, 25}
    // placed at y = -3 loses 3 of its 20 rows, so 17 remain and reading starts at row 5 + 3 = 8.
    // In the last two rows, adding 48 to INT_MAX would not fit in 32 bits.
    const Case cases[] = {
        {"inside", {}, 10, 20, 10, 20, 48, 48, 0, 0},
        {"one column left at -47", {}, -47, 0, 0, 0, 1, 48, 47, 0},
        {"gone at -48", {}, -48, 0, 0, 0, 0, 0, 0, 0},
        {"first column only at width - 1", {}, 239, 5, 239, 5, 1, 48, 0, 0},
        {"nothing at the right edge", {}, 240, 5, 0, 0, 0, 0, 0, 0},
        {"nothing beyond the right edge", {}, 241, 5, 0, 0, 0, 0, 0, 0},
        {"one row left at -47", {}, 3, -47, 3, 0, 48, 1, 0, 47},
        {"gone at y -48", {}, 3, -48, 0, 0, 0, 0, 0, 0},
        {"first row only at height - 1", {}, 3, 319, 3, 319, 48, 1, 0, 0},
        {"nothing at the bottom edge", {}, 3, 320, 0, 0, 0, 0, 0, 0},
        {"bottom-right corner", {}, 230, 310, 230, 310, 10, 10, 0, 0},
        {"top-left corner", {}, -40, -30, 0, 0, 8, 18, 40, 30},
        {"source rectangle", Rect{10, 5, 30, 25}, 100, 50, 100, 50, 20, 20, 10, 5},
        {"source rectangle above the top", Rect{10, 5, 30, 25}, 100, -3, 100, 0, 20, 17, 10, 8},
        {"source rectangle left of the edge", Rect{10, 5, 30, 25}, -19, 0, 0, 0, 1, 20, 29, 5},
        {"empty source rectangle", Rect{10, 5, 10, 25}, 0, 0, 0, 0, 0, 0, 0, 0},
        {"far away", {}, INT_MIN, INT_MAX, 0, 0, 0, 0, 0, 0},
        {"far right", {}, INT_MAX, 0, 0, 0, 0, 0, 0, 0},
    };
    BackBuffer& b = openBuffer();
    Image tile = makeImage(48, 48, tilePixel);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The buffer is shared by all cases, so without this the previous case's pixels would
        // count as drawn.
        b.clear(9, 9, 9, 255);
        blitOpaque(b, &tile, c.source ? &*c.source : nullptr, c.x, c.y);
        // The whole buffer is compared, so a stray write anywhere fails the case. With w == 0 no
        // pixel is inside and all must be background.
        for (std::int32_t y = 0; y < b.height(); ++y)
            for (std::int32_t x = 0; x < b.width(); ++x) {
                bool inside = x >= c.left && x < c.left + c.w && y >= c.top && y < c.top + c.h;
                Pixel want =
                    inside ? tilePixel(c.sourceLeft + x - c.left, c.sourceTop + y - c.top) : kBackground;
                ASSERT_EQ(pixelOf(b, x, y), want) << "at " << x << "," << y;
            }
    }
}

TEST_F(BlitTest, OpaqueCopyTakesOnlyFullyOpaquePixels) {
    // Alpha 254 is the closest value that must be skipped, and the opaque black pixel shows that
    // zero colour bytes alone do not make a pixel transparent.
    const Pixel source[] = {{10, 20, 30, 255}, {40, 50, 60, 254}, {70, 80, 90, 0}, {0, 0, 0, 255}};
    Image strip = makeImage(4, 1, [&](int x, int) { return source[x]; });
    BackBuffer& b = openBuffer();
    b.clear(9, 9, 9, 255);
    blitOpaque(b, &strip, nullptr, 0, 0);
    EXPECT_EQ(pixelOf(b, 0, 0), (Pixel{10, 20, 30, 255}));
    EXPECT_EQ(pixelOf(b, 1, 0), kBackground);
    EXPECT_EQ(pixelOf(b, 2, 0), kBackground);
    EXPECT_EQ(pixelOf(b, 3, 0), (Pixel{0, 0, 0, 255}));
}

TEST_F(BlitTest, StampPaintsItsColourWhereverThePictureIsNotTransparent) {
    const Pixel source[] = {
        {10, 20, 30, 255}, {40, 50, 60, 254}, {70, 80, 90, 0}, {1, 1, 1, 1}, {0, 0, 0, 0}};
    Image strip = makeImage(5, 1, [&](int x, int) { return source[x]; });
    BackBuffer& b = openBuffer();
    b.clear(9, 9, 9, 255);
    blitStamp(b, &strip, nullptr, 100, 200, 200, 150, 100);
    // The ink lands unblended with alpha 255, even where the source alpha is only 1.
    const Pixel ink{200, 150, 100, 255};
    EXPECT_EQ(pixelOf(b, 99, 200), kBackground);
    EXPECT_EQ(pixelOf(b, 100, 200), ink);
    EXPECT_EQ(pixelOf(b, 101, 200), ink);
    EXPECT_EQ(pixelOf(b, 102, 200), kBackground);
    EXPECT_EQ(pixelOf(b, 103, 200), ink);
    EXPECT_EQ(pixelOf(b, 104, 200), kBackground);
}

TEST_F(BlitTest, OpaqueStampFillsTheClippedRectangle) {
    Image tile = makeImage(48, 48, tilePixel);
    BackBuffer& b = openBuffer();
    b.clear(9, 9, 9, 255);
    // Columns 220 to 239 fit, and tile rows 10 to 47 land on rows 0 to 37, hence y < 38 below.
    blitStamp(b, &tile, nullptr, 220, -10, 1, 2, 3);
    for (std::int32_t y = 0; y < 50; ++y)
        for (std::int32_t x = 200; x < 240; ++x)
            ASSERT_EQ(pixelOf(b, x, y), (x >= 220 && y < 38 ? Pixel{1, 2, 3, 255} : kBackground))
                << x << "," << y;
}

TEST_F(BlitTest, NothingToDrawIsHarmless) {
    BackBuffer& b = openBuffer();
    b.clear(9, 9, 9, 255);
    Image empty;
    blitOpaque(b, nullptr, nullptr, 0, 0);
    blitStamp(b, nullptr, nullptr, 0, 0, 1, 1, 1);
    blitOpaque(b, &empty, nullptr, 0, 0);
    blitStamp(b, &empty, nullptr, 0, 0, 1, 1, 1);
    EXPECT_EQ(pixelOf(b, 0, 0), kBackground);

    // A buffer whose display was refused has no pixels to draw into.
    BackBuffer::destroyInstance();
    // This must be set before open, on an instance made after the destroy, since instance() would
    // otherwise return the buffer already opened.
    display.refuseOpen = true;
    BackBuffer* refused = BackBuffer::instance();
    EXPECT_FALSE(refused->open(kWindow));
    Image tile = makeImage(48, 48, tilePixel);
    // Nothing is asserted after these calls; returning without a crash is the check.
    blitOpaque(*refused, &tile, nullptr, 0, 0);
    blitStamp(*refused, &tile, nullptr, 0, 0, 1, 1, 1);
}

// Callers keep source rectangles inside the picture; one that is not reads only the picture's part.
TEST_F(BlitTest, SourceRectangleReachingOutsideThePictureReadsOnlyThePicture) {
    Image strip = makeImage(3, 2, [](int x, int y) {
        return Pixel{std::uint8_t(x + 1), std::uint8_t(y + 1), 0, 255};
    });
    BackBuffer& b = openBuffer();
    b.clear(9, 9, 9, 255);
    // The rectangle starts 2 columns and 1 row before the picture, so picture pixel (0, 0) lands
    // at (10 + 2, 10 + 1) = (12, 11) and not at (10, 10).
    Rect wide{-2, -1, 5, 4};
    blitOpaque(b, &strip, &wide, 10, 10);
    // The checked window reaches past the 7 x 5 rectangle on every side, so writes just outside it
    // are caught too.
    for (std::int32_t y = 8; y < 16; ++y)
        for (std::int32_t x = 8; x < 18; ++x) {
            bool inside = x >= 12 && x < 15 && y >= 11 && y < 13;
            Pixel want =
                inside ? Pixel{std::uint8_t(x - 12 + 1), std::uint8_t(y - 11 + 1), 0, 255} : kBackground;
            ASSERT_EQ(pixelOf(b, x, y), want) << x << "," << y;
        }
}
