// Presenting at memory speed: the vector row converter gives the portable loop's words for every
// channel value, width and alignment; present tells the display which rows changed; opaque
// pictures are marked when they load and copied by rows with the same result as pixel by pixel.
#include "gfx/blit.h"
#include "gfx/display_convert.h"
#include "gfx_support.h"

#include <algorithm>
#include <cstring>
#include <vector>

using namespace gfx_test;
using display_convert::Format;

namespace {

// The caller's state advances on each call, and unsigned wrap-around is well defined, so a fixed
// seed gives the same bytes on every run. The low 8 bits are dropped because they repeat quickly
// in a generator of this kind.
std::uint32_t nextRandom(std::uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

// Rows of pixels in which each channel runs through all 256 values while the others vary.
std::vector<std::uint8_t> everyChannelValue(std::size_t pixels) {
    std::vector<std::uint8_t> rgba(pixels * 4);
    std::uint32_t seed = 7;
    for (std::size_t i = 0; i < pixels; ++i) {
        // Each block of 256 pixels sweeps one channel, so 768 pixels cover red, green and blue
        // once. Alpha is never swept and stays random, which shows that it does not affect the
        // result.
        const int channel = int(i / 256 % 3);
        for (int c = 0; c < 4; ++c)
            rgba[i * 4 + c] = std::uint8_t(nextRandom(seed));
        // This overwrites the random value just stored for the swept channel.
        rgba[i * 4 + channel] = std::uint8_t(i % 256);
    }
    return rgba;
}

TEST(DisplayConvert, EveryVersionGivesTheWordsOfTheTruncatingDivision) {
    for (Format format : {Format::Rgb565, Format::Rgb555})
        for (int c = 0; c < 256; ++c) {
            // Truncation means only 255 reaches 31: 254 * 31 / 255 gives 30.
            const unsigned five = unsigned(c) * 31 / 255;
            EXPECT_EQ(display_convert::word(format, std::uint8_t(c), 0, 0),
                      five << (format == Format::Rgb565 ? 11 : 10));
            // Green also gets five bits in 565, placed at bits 6 to 10, so bit 5 stays 0. That is
            // why white is 0xFFDF and not 0xFFFF.
            EXPECT_EQ(display_convert::word(format, 0, std::uint8_t(c), 0),
                      five << (format == Format::Rgb565 ? 6 : 5));
            EXPECT_EQ(display_convert::word(format, 0, 0, std::uint8_t(c)), five);
        }
    EXPECT_EQ(display_convert::word(Format::Rgb565, 255, 255, 255), 0xFFDF);

    // The count is 1553: two full sweeps of each channel plus 17 pixels, so even the longest row
    // does not divide evenly by 16.
    const auto rgba = everyChannelValue(3 * 256 * 2 + 17);
    for (Format format : {Format::Rgb565, Format::Rgb555})
        // Widths around the vector step, and output that is not word-aligned.
        for (std::size_t width : {std::size_t(0), std::size_t(1), std::size_t(15), std::size_t(16),
                                  std::size_t(17), std::size_t(31), std::size_t(240), rgba.size() / 4})
            for (std::size_t shift : {std::size_t(0), std::size_t(1), std::size_t(2)}) {
                // The three spare bytes hold the offset in front and at least one guard byte
                // behind. Comparing whole vectors then also catches a write outside the row by
                // just one of the converters.
                std::vector<std::uint8_t> want(width * 2 + 3, 0x5A), got(width * 2 + 3, 0x5A);
                display_convert::convertRowPortable(format, rgba.data(), want.data() + shift, width);
                display_convert::convertRow(format, rgba.data(), got.data() + shift, width);
                ASSERT_EQ(got, want) << display_convert::convertRowVersion() << ", " << width << " pixels, "
                                     << (format == Format::Rgb565 ? "565" : "555") << ", offset " << shift;
                // Agreement alone could hide an error shared by both converters, so each word is
                // also compared with the single-pixel function.
                for (std::size_t x = 0; x < width; ++x) {
                    const std::uint8_t* p = &rgba[x * 4];
                    std::uint16_t w;
                    // At offset 1 the word sits at an odd address, so it is copied out instead of
                    // being read through a 16-bit pointer.
                    std::memcpy(&w, want.data() + shift + x * 2, 2);
                    ASSERT_EQ(w, display_convert::word(format, p[0], p[1], p[2])) << "pixel " << x;
                }
            }
}

TEST(DisplayConvert, SaysWhetherAnyWordChanged) {
    const auto rgba = everyChannelValue(240);
    // The portable loop and the selected converter must report changes alike.
    for (bool portable : {true, false}) {
        auto convert = [&](std::uint8_t* out, std::size_t n) {
            return portable ? display_convert::convertRowPortable(Format::Rgb565, rgba.data(), out, n)
                            : display_convert::convertRow(Format::Rgb565, rgba.data(), out, n);
        };
        std::vector<std::uint8_t> out(480, 0);
        EXPECT_TRUE(convert(out.data(), 240));
        EXPECT_FALSE(convert(out.data(), 240)) << "the same row again changes nothing";
        // One word off, in the vector part and in the tail.
        for (std::size_t at : {std::size_t(0), std::size_t(100), std::size_t(239)}) {
            // Altering the output stands in for a pixel change. The first conversion must notice
            // it and restore the word, and the second returning false proves that it was restored.
            out[at * 2 + 1] ^= 0x40;
            EXPECT_TRUE(convert(out.data(), 240)) << "word " << at;
            EXPECT_FALSE(convert(out.data(), 240));
        }
        // Word 20 is the last of a 21-pixel row, so a change found only there must still be
        // reported.
        out[2 * 20] ^= 1;
        EXPECT_TRUE(convert(out.data(), 21)) << "a width with a tail";
    }
}

using PresentTest = DisplayTest;

TEST_F(PresentTest, TellsTheDisplayWhichRowsChanged) {
    struct Layout {
        std::int32_t x, y; // pitches: the common layout, and rotated memory
    };
    // In the rotated layout a step right moves back 640 bytes, one line of 320 words, and a step
    // down moves 2 bytes. The reported rows must still be the buffer's rows, not lines of display
    // memory.
    for (Layout layout : {Layout{2, 480}, Layout{-640, 2}}) {
        // Configuring refills the memory with the sentinel, so each layout begins with every word
        // different from black.
        display.configure(240, 320, layout.x, layout.y, layout.x, layout.y, platform::kfDirect565);
        BackBuffer& b = openBuffer();
        b.clear(0, 0, 0, 255);
        ASSERT_TRUE(b.present());
        EXPECT_EQ(display.rows, (FakeDisplay::Rows{0, 320})) << "the first frame replaces the sentinel";
        ASSERT_TRUE(b.present());
        // An empty range is recognised by equal ends; where it lies does not matter.
        EXPECT_EQ(display.rows.end, display.rows.first) << "nothing changed";
        b.fillRect(10, 37, 5, 1, 255, 0, 0);
        b.present();
        EXPECT_EQ(display.rows, (FakeDisplay::Rows{37, 38}));
        // There is a single range per present, so changes in rows 5 and 319 are reported as [5,
        // 320), including the unchanged rows between them.
        b.fillRect(0, 5, 1, 1, 0, 255, 0);
        b.fillRect(239, 319, 1, 1, 0, 0, 255);
        b.present();
        EXPECT_EQ(display.rows, (FakeDisplay::Rows{5, 320}));
        // A change too small for the display's five bits is no change.
        b.fillRect(0, 100, 240, 1, 1, 1, 1);
        // A channel value of 1 converts to 1 * 31 / 255 = 0, the same word as the black already
        // there.
        b.present();
        EXPECT_EQ(display.rows.end, display.rows.first);
        // Full blue is 31 in the low five bits, and full green is 31 << 6 = 0x07C0. The lookup
        // goes through the layout, so both values hold in either orientation.
        EXPECT_EQ(display.at(239, 319), 0x001F);
        EXPECT_EQ(display.at(0, 5), 0x07C0);
        EXPECT_EQ(display.ends, display.rowReports) << "every present still ends its frame";
        // The next layout needs a newly opened buffer, since this one was opened with the old
        // pitches.
        BackBuffer::destroyInstance();
    }
}

TEST(OpaquePictures, AreMarkedWhenTheyLoadAndLoseTheMarkWhenKeyed) {
    PictureBytes bytes(3, 2, 1);
    // Half the pixels are magenta, so the picture has something to key later, yet it counts as
    // opaque until that happens.
    bytes.run(0, 3, 255, 0, 255).literals(3, 10, 20, 30);
    Image image;
    ASSERT_TRUE(decodePicture(image, bytes.bytes));
    EXPECT_TRUE(image.opaque) << "decoded pictures are opaque";
    applyColorKey(image, 1, 2, 3);
    EXPECT_TRUE(image.opaque) << "no pixel of that colour";
    resizeImage(image, 6, 4);
    EXPECT_TRUE(image.opaque) << "resizing copies pixels";
    // The mark goes only when a pixel really becomes transparent; the earlier key matched none.
    applyColorKey(image, 255, 0, 255);
    EXPECT_FALSE(image.opaque);
    ASSERT_TRUE(decodePicture(image, bytes.bytes));
    EXPECT_TRUE(image.opaque);
    // The header promises four literals but no bytes follow, so the decode fails.
    EXPECT_FALSE(decodePicture(image, PictureBytes(2, 2, 0).bytes));
    EXPECT_FALSE(image.opaque) << "a failed decode leaves an empty picture";
    ASSERT_TRUE(decodePicture(image, bytes.bytes));
    releaseImage(image);
    EXPECT_FALSE(image.opaque);
}

using RowBlitTest = DisplayTest;

// Copying an opaque picture by rows lands every pixel where the pixel-by-pixel copy puts it, at
// every clipping edge and with source rectangles.
TEST_F(RowBlitTest, RowCopiesMatchPixelCopiesWhereverThePictureLands) {
    BackBuffer& b = openBuffer();
    Image byRows = makeImage(48, 40, [](int x, int y) {
        return Pixel{std::uint8_t(x * 5), std::uint8_t(y * 6), 77, 255};
    });
    // makeImage does not set the mark, so it is set by hand on one of two otherwise identical
    // pictures. Every alpha is 255, which makes the mark true and both results comparable.
    byRows.opaque = true;
    Image byPixels = makeImage(48, 40, [](int x, int y) {
        return Pixel{std::uint8_t(x * 5), std::uint8_t(y * 6), 77, 255};
    });
    const Rect part{3, 5, 40, 33};
    std::vector<std::uint8_t> expected(std::size_t(240) * 320 * 4);
    // The cast gives both list entries the same pointer type. Of the 48 x 40 picture, x = -47
    // leaves one column and y = -39 one row, while -60, -45, 240 and 320 put it fully outside. The
    // 37 x 28 part is already gone at -47 and -39.
    for (const Rect* source : {static_cast<const Rect*>(nullptr), &part})
        for (std::int32_t x : {-60, -47, -1, 0, 100, 200, 239, 240})
            for (std::int32_t y : {-45, -39, 0, 150, 300, 319, 320}) {
                b.clear(9, 9, 9, 255);
                blitOpaque(b, &byPixels, source, x, y);
                // The pixel-by-pixel result is saved because the same buffer is cleared and drawn
                // again for the row copy.
                std::memcpy(expected.data(), b.pixels, expected.size());
                b.clear(9, 9, 9, 255);
                blitOpaque(b, &byRows, source, x, y);
                // The whole buffer is compared, so stray writes outside the picture count as
                // differences too.
                ASSERT_EQ(std::memcmp(expected.data(), b.pixels, expected.size()), 0)
                    << "at " << x << ", " << y << (source ? " with a source rectangle" : "");
            }
}

} // namespace
