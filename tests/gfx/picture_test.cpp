// Pictures: the run-length resource format, the magenta key and load-time resizing.
#include "gfx/image.h"
#include "gfx_support.h"

#include <climits>

using namespace gfx_test;

namespace {

// Checks what happens to a picture on loading: decodePicture turns a table of runs followed by
// literal pixels into RGBA, applyColorKey makes one colour transparent, and resizeImage samples
// the result to another size. The input bytes are built with PictureBytes, and results are read
// back with pixelOf, where row 0 is the top row. decoded only records a failure and still returns
// its image, so a test goes on after a failed decode unless it asserts for itself.
Image decoded(const std::vector<std::uint8_t>& bytes) {
    Image image;
    EXPECT_TRUE(decodePicture(image, bytes));
    return image;
}

} // namespace

TEST(DecodePicture, LiteralPixelsFillFileRowsFromTheBottomUp) {
    // 2 x 2, no runs: the first literal lands bottom-left, the fourth top-right.
    auto bytes =
        PictureBytes(2, 2, 0).literal(1, 2, 3).literal(4, 5, 6).literal(7, 8, 9).literal(10, 11, 12).bytes;
    Image image = decoded(bytes);
    // Ends the test if nothing was decoded, because the pixel reads below need a buffer.
    ASSERT_NE(image.pixels, nullptr);
    EXPECT_EQ(image.width, 2);
    EXPECT_EQ(image.height, 2);
    // A literal carries three colour bytes and no alpha; the decoder supplies 255.
    EXPECT_EQ(pixelOf(image, 0, 1), (Pixel{1, 2, 3, 255}));
    EXPECT_EQ(pixelOf(image, 1, 1), (Pixel{4, 5, 6, 255}));
    EXPECT_EQ(pixelOf(image, 0, 0), (Pixel{7, 8, 9, 255}));
    EXPECT_EQ(pixelOf(image, 1, 0), (Pixel{10, 11, 12, 255}));
}

TEST(DecodePicture, OneRunCanCoverTheWholePicture) {
    // The arguments are width, height and run count, then first pixel, length and colour. The
    // run's 6 pixels are all of 3 x 2, so no literal follows.
    auto bytes = PictureBytes(3, 2, 1).run(0, 6, 10, 20, 30).bytes;
    Image image = decoded(bytes);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(pixelOf(image, x, y), (Pixel{10, 20, 30, 255}));
}

// Runs and literals interleave in pixel order; adjacent runs and runs crossing a row both work.
TEST(DecodePicture, RunsAndLiteralsInterleaveInPixelOrder) {
    // 3 x 3, file rows bottom-up: k = 0..2 is the bottom row.
    auto bytes = PictureBytes(3, 3, 3)
                     .run(1, 3, 0xFFFFFFFF, 0, 0) // k 1..3: crosses into the middle row
                     .run(4, 1, 0, 0xFFFFFFFF, 0) // right after the first run
                     .run(7, 2, 0, 0, 0x180)      // only the low byte counts: 0x80
                     .literal(1, 1, 1)            // k 0
                     .literal(5, 5, 5)            // k 5
                     .literal(6, 6, 6)            // k 6
                     .bytes;
    Image image = decoded(bytes);
    // Pixel k lands in column k % 3 of image row 2 - k / 3. The red run covers k 1 to 3, so its
    // last pixel is at (0, 1), and green at k 4 follows at (1, 1).
    const Pixel red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 0x80, 255};
    EXPECT_EQ(pixelOf(image, 0, 2), (Pixel{1, 1, 1, 255}));
    EXPECT_EQ(pixelOf(image, 1, 2), red);
    EXPECT_EQ(pixelOf(image, 2, 2), red);
    EXPECT_EQ(pixelOf(image, 0, 1), red);
    EXPECT_EQ(pixelOf(image, 1, 1), green);
    EXPECT_EQ(pixelOf(image, 2, 1), (Pixel{5, 5, 5, 255}));
    EXPECT_EQ(pixelOf(image, 0, 0), (Pixel{6, 6, 6, 255}));
    EXPECT_EQ(pixelOf(image, 1, 0), blue);
    EXPECT_EQ(pixelOf(image, 2, 0), blue);
}

// The run's red and blue are 32-bit values with all bits set. They must be cut to 255 each, or the
// comparison with the key would not match. The literal is one off in blue and has to survive.
TEST(DecodePicture, SignExtendedMagentaRunIsKeyedAway) {
    auto bytes = PictureBytes(2, 1, 1).run(0, 1, 0xFFFFFFFF, 0, 0xFFFFFFFF).literal(255, 0, 254).bytes;
    Image image = decoded(bytes);
    EXPECT_EQ(pixelOf(image, 0, 0), (Pixel{255, 0, 255, 255}));
    applyColorKey(image, 255, 0, 255);
    EXPECT_EQ(pixelOf(image, 0, 0), (Pixel{0, 0, 0, 0}));
    EXPECT_EQ(pixelOf(image, 1, 0), (Pixel{255, 0, 254, 255}));
}

TEST(DecodePicture, ReplacesWhatTheImageHeld) {
    // The old picture is larger than the new one, so a size or buffer left over from it would
    // show.
    Image image = decoded(PictureBytes(4, 4, 1).run(0, 16, 1, 1, 1).bytes);
    ASSERT_TRUE(decodePicture(image, PictureBytes(1, 1, 0).literal(9, 9, 9).bytes));
    EXPECT_EQ(image.width, 1);
    EXPECT_EQ(image.height, 1);
    EXPECT_EQ(pixelOf(image, 0, 0), (Pixel{9, 9, 9, 255}));
}

// Damaged or hostile resources are refused with a reason, and the image is left empty. The
// decoder never reads past the end of the bytes, never writes outside the picture, and does not
// take runs out of order (which would otherwise turn the rest of the picture into literals).
TEST(DecodePicture, MalformedPicturesAreRefused) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        // Searched for inside the message, so the wording around it is free to change.
        const char* reason; // a piece of the message
    };
    // Some of these turn on arithmetic. A run from pixel 1 of length INT_MAX ends beyond the
    // 32-bit range, so a wrapped sum must not pass as inside the picture. In the overlap case run
    // 0 covers pixels 0 and 1, so run 1 may start at 2 at the earliest. A 2 x 2 picture without
    // runs needs 4 * 3 = 12 literal bytes; once a run covers all four pixels it needs 0, and one
    // extra byte is refused.
    const Case cases[] = {
        {"no bytes", {}, "too short"},
        {"half a header", PictureBytes(2, 2, 0).chop(5).bytes, "too short"},
        {"zero width", PictureBytes(0, 2, 0).bytes, "size 0 x 2"},
        {"negative height", PictureBytes(2, -1, 0).bytes, "size 2 x -1"},
        {"absurd width", PictureBytes(5000, 1, 1).run(0, 5000, 0, 0, 0).bytes, "size 5000 x 1"},
        {"negative run count", PictureBytes(1, 1, -1).literal(0, 0, 0).bytes, "run count -1"},
        {"run table past the end", PictureBytes(2, 1, 2).run(0, 2, 0, 0, 0).bytes, "2 runs"},
        {"huge run count", PictureBytes(2, 1, INT_MAX).run(0, 2, 0, 0, 0).bytes, "runs but only"},
        {"run of length 0", PictureBytes(2, 1, 1).run(0, 0, 0, 0, 0).literals(2, 0, 0, 0).bytes, "length 0"},
        {"run of negative length", PictureBytes(2, 1, 1).run(1, -3, 0, 0, 0).literals(2, 0, 0, 0).bytes,
         "length -3"},
        {"run before the picture", PictureBytes(2, 1, 1).run(-1, 2, 0, 0, 0).literals(1, 0, 0, 0).bytes,
         "starts at pixel -1"},
        {"run past the picture", PictureBytes(2, 2, 1).run(3, 2, 0, 0, 0).literals(3, 0, 0, 0).bytes,
         "past the end of the picture"},
        {"run length overflowing", PictureBytes(2, 2, 1).run(1, INT_MAX, 0, 0, 0).literals(1, 0, 0, 0).bytes,
         "past the end of the picture"},
        {"overlapping runs",
         PictureBytes(4, 1, 2).run(0, 2, 0, 0, 0).run(1, 1, 0, 0, 0).literals(2, 0, 0, 0).bytes,
         "run 1 starts at pixel 1"},
        {"runs out of order",
         PictureBytes(4, 1, 2).run(2, 1, 0, 0, 0).run(0, 1, 0, 0, 0).literals(2, 0, 0, 0).bytes,
         "run 1 starts at pixel 0"},
        {"a literal pixel missing", PictureBytes(2, 2, 0).literals(3, 0, 0, 0).bytes, "expected 12"},
        {"a literal cut short", PictureBytes(2, 2, 0).literals(4, 0, 0, 0).chop(1).bytes, "expected 12"},
        {"bytes after the last literal", PictureBytes(2, 2, 1).run(0, 4, 0, 0, 0).raw(0).bytes, "expected 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(checkPicture(c.bytes, &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // The reason has to be a single line.
        EXPECT_EQ(error.find('\n'), std::string::npos);

        // Starts from an image that holds a pixel, so the null pointer and zero size below show
        // that the refusal emptied it.
        Image image = decoded(PictureBytes(1, 1, 0).literal(1, 2, 3).bytes);
        EXPECT_FALSE(decodePicture(image, c.bytes));
        EXPECT_EQ(image.pixels, nullptr);
        EXPECT_EQ(image.width, 0);
        EXPECT_EQ(image.height, 0);
    }
    EXPECT_FALSE(checkPicture({}, nullptr)); // the reason is optional
}

TEST(DecodePicture, WellFormedPicturesPassTheCheck) {
    // A passing check must leave the message alone; the preset text shows even a mere clearing of
    // it.
    std::string error = "untouched";
    EXPECT_TRUE(checkPicture(PictureBytes(1, 1, 0).literal(0, 0, 0).bytes, &error));
    // 4096 on a side is accepted, while a width of 5000 is refused above. One run covers all
    // 16777216 pixels, so the input stays tiny.
    EXPECT_TRUE(checkPicture(PictureBytes(4096, 4096, 1).run(0, 4096 * 4096, 0, 0, 0).bytes, &error));
    // The runs cover pixels 0 and 2, and the single literal fills the gap at pixel 1.
    EXPECT_TRUE(checkPicture(
        PictureBytes(3, 1, 2).run(0, 1, 0, 0, 0).run(2, 1, 0, 0, 0).literal(0, 0, 0).bytes, &error));
    EXPECT_EQ(error, "untouched");
}

TEST(ApplyColorKey, ComparesColourOnlyAndClearsAllFourBytes) {
    // The second pixel matches in colour but has alpha 7, and is keyed all the same. The next
    // three each miss the key by one in a single channel and must stay as they are.
    const Pixel before[] = {{255, 0, 255, 255}, {255, 0, 255, 7},   {255, 0, 254, 255},
                            {254, 0, 255, 255}, {255, 1, 255, 255}, {0, 0, 0, 255}};
    const Pixel after[] = {{0, 0, 0, 0},       {0, 0, 0, 0},       {255, 0, 254, 255},
                           {254, 0, 255, 255}, {255, 1, 255, 255}, {0, 0, 0, 255}};
    Image image = makeImage(std::size(before), 1, [&](int x, int) { return before[x]; });
    applyColorKey(image, 255, 0, 255);
    for (std::size_t i = 0; i < std::size(before); ++i)
        EXPECT_EQ(pixelOf(image, i, 0), after[i]) << i;

    Image empty;
    applyColorKey(empty, 255, 0, 255); // nothing to key, nothing touched
    EXPECT_EQ(empty.pixels, nullptr);
}

namespace {

// Each pixel names its own column and row; alpha alternates so copies of keyed pixels show.
Pixel where(int x, int y) {
    // Red and blue hold the low bytes of x and y; green holds the bits above them, x in its low
    // half and y in its high half. Column 286 in row 0 gives red 30 and green 1. Without green it
    // would equal column 30, and a wrong sample could pass.
    return {std::uint8_t(x & 0xFF), std::uint8_t(x >> 8 | (y >> 8) << 4), std::uint8_t(y & 0xFF),
            std::uint8_t((x + y) % 2 ? 255 : 0)};
}

} // namespace

// Nearest-pixel sampling in hundredths: every output pixel is an exact copy of one source pixel.
TEST(ResizeImage, TakesTheSourcePixelAtEachStep) {
    struct Case {
        const char* name;
        std::int32_t fromW, fromH, toW, toH;
        std::vector<std::pair<int, int>> columns; // output column -> source column
        std::vector<std::pair<int, int>> rows;    // output row -> source row
    };
    // The step is the source size times 100 divided by the output size, and the position is cut to
    // whole pixels. From 288 to 240 the step is 120: column 4 is at 480, giving 4, column 5 at
    // 600, giving 6, so source column 5 is skipped. From 288 to 320 it is 90: rows 10 and 11 are
    // at 900 and 990, and both take row 9.
    const Case cases[] = {
        {"24 to 48 doubles",
         24,
         24,
         48,
         48,
         {{0, 0}, {1, 0}, {2, 1}, {46, 23}, {47, 23}},
         {{0, 0}, {1, 0}, {47, 23}}},
        {"288 to 240 wide, step 120",
         288,
         2,
         240,
         2,
         {{0, 0}, {1, 1}, {4, 4}, {5, 6}, {10, 12}, {239, 286}},
         {{1, 1}}},
        {"288 to 320 high, step 90",
         2,
         288,
         2,
         320,
         {{1, 1}},
         {{0, 0}, {9, 8}, {10, 9}, {11, 9}, {319, 287}}},
        {"3 to 2, step 150", 3, 1, 2, 1, {{0, 0}, {1, 1}}, {{0, 0}}},
        {"down to one pixel", 5, 7, 1, 1, {{0, 0}}, {{0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image image = makeImage(c.fromW, c.fromH, where);
        resizeImage(image, c.toW, c.toH);
        // A wrong size ends the test here, before pixels are read at positions that may not exist.
        ASSERT_EQ(image.width, c.toW);
        ASSERT_EQ(image.height, c.toH);
        // Each listed column is combined with each listed row, so the first case reads 5 * 3 = 15
        // pixels.
        for (auto [outX, srcX] : c.columns)
            for (auto [outY, srcY] : c.rows)
                EXPECT_EQ(pixelOf(image, outX, outY), where(srcX, srcY)) << outX << "," << outY;
    }
}

TEST(ResizeImage, EveryOutputPixelFollowsTheTruncatedPosition) {
    // 288 -> 240 across and 288 -> 320 down: column floor(1.2 i), row floor(0.9 j).
    Image image = makeImage(288, 288, where);
    resizeImage(image, 240, 320);
    // The fractions 6 / 5 and 9 / 10 are the steps 120 and 90 in lowest terms: column 239 comes
    // from 1434 / 5 = 286 and row 319 from 2871 / 10 = 287. ASSERT stops at the first wrong pixel
    // instead of reporting up to 76800 of them.
    for (int j = 0; j < 320; ++j)
        for (int i = 0; i < 240; ++i)
            ASSERT_EQ(pixelOf(image, i, j), where(i * 6 / 5, j * 9 / 10)) << i << "," << j;
}

TEST(ResizeImage, ZeroOrNegativeSizesAndEmptyImagesAreLeftAlone) {
    struct Case {
        std::int32_t w, h;
    };
    // One side at zero or below is enough for the call to do nothing, even when the other side is
    // usable.
    for (Case c : {Case{0, 5}, Case{5, 0}, Case{0, 0}, Case{-3, 5}, Case{5, -1}}) {
        Image image = makeImage(4, 3, where);
        // Kept only for comparison: the same address afterwards means that the pixels were not
        // moved to a new buffer.
        const std::uint8_t* before = image.pixels.get();
        resizeImage(image, c.w, c.h);
        EXPECT_EQ(image.pixels.get(), before);
        EXPECT_EQ(image.width, 4);
        EXPECT_EQ(image.height, 3);
    }
    // The requested size is valid here, but there is no pixel to sample, so the width must stay 0
    // as well.
    Image empty;
    resizeImage(empty, 10, 10);
    EXPECT_EQ(empty.pixels, nullptr);
    EXPECT_EQ(empty.width, 0);
}

TEST(ReleaseImage, FreesThePixelsAndMayBeRepeated) {
    Image image = makeImage(2, 2, where);
    // The pointer has to be null after the first call, which is how the second finds nothing left
    // to free.
    releaseImage(image);
    EXPECT_EQ(image.pixels, nullptr);
    releaseImage(image);
    EXPECT_EQ(image.pixels, nullptr);
}
