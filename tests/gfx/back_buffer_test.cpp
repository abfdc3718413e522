// The back buffer: opening the display, presenting to 565 and 555 memory of any layout, clearing
// and filling rectangles.
#include "gfx/back_buffer.h"
#include "gfx_support.h"

#include <climits>
#include <set>

using namespace gfx_test;
using platform::kfDirect555;
using platform::kfDirect565;

namespace {

// A channel value whose truncated five-bit form is n.
std::uint8_t level(int n) {
    return static_cast<std::uint8_t>((n * 255 + 30) / 31);
}

void paint(BackBuffer& b, std::int32_t x, std::int32_t y, Pixel p) {
    std::memcpy(b.pixelAt(x, y), p.data(), 4);
}

} // namespace

using BackBufferTest = DisplayTest;

TEST_F(BackBufferTest, InstanceIsCreatedOnceAndOpensTheDisplayForTheWindow) {
    BackBuffer* b = BackBuffer::instance();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(BackBuffer::instance(), b);
    EXPECT_FALSE(b->isOpen());
    EXPECT_EQ(b->raw, nullptr);

    display.configure(24, 16);
    // Memory handed out by the display must not leak into the picture.
    ASSERT_TRUE(b->open(kWindow));
    EXPECT_EQ(display.opens, 1);
    EXPECT_EQ(display.openWindow, kWindow);
    EXPECT_EQ(display.openFlags, platform::GX_FULLSCREEN);
    EXPECT_EQ(b->window, kWindow);
    EXPECT_EQ(b->width(), 24);
    EXPECT_EQ(b->height(), 16);
    EXPECT_EQ(b->properties.cbyPitch, 48);
    EXPECT_EQ(b->properties.ffFormat, kfDirect565);
    EXPECT_EQ(display.boxes, 0);
    EXPECT_TRUE(display.queued().empty());

    // The pixel pointer is the raw allocation rounded up to four bytes, inside the allocation.
    auto raw = reinterpret_cast<std::uintptr_t>(b->raw.get());
    auto pix = reinterpret_cast<std::uintptr_t>(b->pixels);
    EXPECT_EQ(pix % 4, 0u);
    EXPECT_EQ(pix, raw % 4 == 0 ? raw : raw + (4 - raw % 4));

    // Every byte of the new picture, alpha included, is 0.
    std::size_t nonZero = 0;
    for (std::size_t i = 0; i < 24 * 16 * 4; ++i)
        nonZero += b->pixels[i] != 0;
    EXPECT_EQ(nonZero, 0u);

    // Destroying the instance closes the display once; the next call makes a new, unopened one.
    BackBuffer::destroyInstance();
    EXPECT_EQ(display.closes, 1);
    BackBuffer* again = BackBuffer::instance();
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->isOpen());
}

TEST_F(BackBufferTest, ExplicitCloseThenDestroyClosesTheDisplayOnce) {
    BackBuffer& b = openBuffer();
    EXPECT_TRUE(b.close());
    EXPECT_TRUE(b.close());
    EXPECT_FALSE(b.isOpen());
    EXPECT_FALSE(b.present()); // a closed buffer has nothing to show
    BackBuffer::destroyInstance();
    EXPECT_EQ(display.closes, 1);
}

// The display is refused: the game's notice, a close request, and a buffer that stays harmless.
TEST_F(BackBufferTest, RefusedDisplayShowsTheNoticeAsksToCloseAndAllocatesNothing) {
    display.refuseOpen = true;
    BackBuffer* b = BackBuffer::instance();
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->open(kWindow));

    EXPECT_EQ(display.boxes, 1);
    EXPECT_EQ(display.boxOwner, kWindow);
    EXPECT_EQ(display.boxText, u"Failed to initialize!");
    EXPECT_EQ(display.boxCaption, u"Initialize GAPI Error");
    EXPECT_EQ(display.boxStyle, 0u);
    ASSERT_EQ(display.queued().size(), 1u);
    EXPECT_EQ(display.queued()[0].window, kWindow);
    EXPECT_EQ(display.queued()[0].message, platform::WM_CLOSE);
    EXPECT_EQ(display.queued()[0].wparam, 0u);
    EXPECT_EQ(display.queued()[0].lparam, 0);
    EXPECT_EQ(b->raw, nullptr);
    EXPECT_EQ(b->pixels, nullptr);

    // Nothing is drawn into it and nothing reaches the display.
    EXPECT_FALSE(b->present());
    EXPECT_EQ(display.begins, 0);
    EXPECT_FALSE(b->clear(0, 0, 0, 255));
    EXPECT_FALSE(b->fillRect(0, 0, 10, 10, 1, 2, 3));
    EXPECT_TRUE(display.untouched());

    // A display that was never opened is not closed.
    BackBuffer::destroyInstance();
    EXPECT_EQ(display.closes, 0);
}

TEST_F(BackBufferTest, UnusableDisplaySizeIsRefusedAndTheDisplayGivenBack) {
    display.configure(0, 320);
    BackBuffer* b = BackBuffer::instance();
    EXPECT_FALSE(b->open(kWindow));
    EXPECT_EQ(display.boxText, u"Failed to initialize!");
    ASSERT_EQ(display.queued().size(), 1u);
    EXPECT_EQ(display.queued()[0].message, platform::WM_CLOSE);
    EXPECT_EQ(display.closes, 1);
    EXPECT_EQ(b->raw, nullptr);
    EXPECT_FALSE(b->present());
}

TEST_F(BackBufferTest, NoDisplayMemoryMeansNoFrameAndNoEndDraw) {
    BackBuffer& b = openBuffer();
    display.refuseDraw = true;
    EXPECT_FALSE(b.present());
    EXPECT_EQ(display.begins, 1);
    EXPECT_EQ(display.ends, 0);
    display.refuseDraw = false;
    EXPECT_TRUE(b.present());
    EXPECT_EQ(display.ends, 1);
}

// Channels are cut to five bits by truncating division: 255 -> 31, 254 -> 30, 9 -> 1, 8 -> 0.
TEST_F(BackBufferTest, PresentConvertsColoursTo565And555) {
    struct Case {
        Pixel colour;
        std::uint16_t on565, on555;
    };
    const Case cases[] = {
        {{255, 255, 255, 255}, 0xFFDF, 0x7FFF}, // green's lowest bit stays 0 on 565
        {{0, 255, 0, 255}, 0x07C0, 0x03E0},
        {{255, 0, 0, 255}, 0xF800, 0x7C00},
        {{0, 0, 255, 255}, 0x001F, 0x001F},
        {{254, 9, 8, 255}, 30 << 11 | 1 << 6, 30 << 10 | 1 << 5},
        {{8, 254, 9, 255}, 30 << 6 | 1, 30 << 5 | 1},
        {{9, 8, 254, 0}, 1 << 11 | 30, 1 << 10 | 30}, // alpha is ignored
        {{128, 127, 0, 255}, 15 << 11 | 15 << 6, 15 << 10 | 15 << 5},
        {{0, 0, 0, 255}, 0x0000, 0x0000},
    };
    struct Format {
        std::uint32_t flags;
        bool is565;
    };
    // The 565 test comes first: a display claiming both is treated as 565.
    // Consecutive display words and mirrored ones take different paths through the conversion.
    const std::int32_t n = std::int32_t(std::size(cases));
    for (Format f :
         {Format{kfDirect565, true}, Format{kfDirect555, false}, Format{kfDirect565 | kfDirect555, true}})
        for (std::int32_t pitchX : {2, -2}) {
            SCOPED_TRACE(testing::Message() << "format " << f.flags << ", x pitch " << pitchX);
            BackBuffer::destroyInstance();
            display.configure(n, 2, pitchX, 2 * n, pitchX, 2 * n, f.flags);
            BackBuffer& b = openBuffer();
            for (std::int32_t i = 0; i < n; ++i)
                paint(b, i, 1, cases[i].colour);
            ASSERT_TRUE(b.present());
            for (std::int32_t i = 0; i < n; ++i) {
                SCOPED_TRACE(i);
                EXPECT_EQ(display.at(i, 1), f.is565 ? cases[i].on565 : cases[i].on555);
            }
        }
}

TEST_F(BackBufferTest, DisplayOfAnotherFormatIsLeftAlone) {
    display.configure(8, 4, 0x10);
    BackBuffer& b = openBuffer();
    b.clear(255, 255, 255, 255);
    EXPECT_TRUE(b.present());
    EXPECT_EQ(display.ends, 1);
    EXPECT_TRUE(display.untouched());
}

// Every display address comes from the pitches, rounded down to even: mirrored, flipped, rotated
// and padded memory all receive each pixel at its own place and nothing anywhere else.
TEST_F(BackBufferTest, PresentPlacesEveryPixelByThePitches) {
    constexpr std::uint32_t W = 5, H = 3;
    struct Layout {
        const char* name;
        std::int32_t reportedX, reportedY, layoutX, layoutY;
    };
    const Layout layouts[] = {
        {"plain rows", 2, 2 * W, 2, 2 * W},
        {"padded rows", 2, 2 * W + 6, 2, 2 * W + 6},
        {"mirrored x", -2, 2 * W, -2, 2 * W},
        {"bottom-up rows", 2, -2 * std::int32_t(W), 2, -2 * std::int32_t(W)},
        {"rotated (columns of memory)", 2 * H, -2, 2 * H, -2},
        {"odd pitches", 3, 2 * W + 1, 2, 2 * W},
        {"odd negative pitches", -3, -(4 * std::int32_t(W) + 5), -4, -(4 * std::int32_t(W) + 6)},
    };
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.name);
        BackBuffer::destroyInstance();
        display.configure(W, H, l.reportedX, l.reportedY, l.layoutX, l.layoutY, kfDirect565);
        BackBuffer& b = openBuffer();
        for (std::uint32_t y = 0; y < H; ++y)
            for (std::uint32_t x = 0; x < W; ++x)
                paint(b, x, y, {level(x + 1), level(y + 1), 0, 255});
        ASSERT_TRUE(b.present());

        std::set<std::size_t> written;
        for (std::uint32_t y = 0; y < H; ++y)
            for (std::uint32_t x = 0; x < W; ++x) {
                EXPECT_EQ(display.at(x, y), (x + 1) << 11 | (y + 1) << 6) << "at " << x << "," << y;
                written.insert(display.offsetOf(x, y));
                written.insert(display.offsetOf(x, y) + 1);
            }
        std::size_t stray = 0;
        for (std::size_t i = 0; i < display.memory.size(); ++i)
            if (!written.count(i) && display.memory[i] != FakeDisplay::kSentinel) ++stray;
        EXPECT_EQ(stray, 0u);
    }
}

TEST_F(BackBufferTest, ClearStoresTheColourBytesInOrder) {
    display.configure(7, 5);
    BackBuffer& b = openBuffer();
    EXPECT_TRUE(b.clear(10, 20, 30, 40));
    for (std::int32_t y = 0; y < 5; ++y)
        for (std::int32_t x = 0; x < 7; ++x)
            ASSERT_EQ(pixelOf(b, x, y), (Pixel{10, 20, 30, 40}));
}

TEST(FillWords, StoresCountWordsAndNothingForCountsBelowOne) {
    std::uint32_t words[5] = {1, 1, 1, 1, 1};
    fillWords(words + 1, 3, 0xDEADBEEF);
    EXPECT_EQ(words[0], 1u);
    EXPECT_EQ(words[1], 0xDEADBEEFu);
    EXPECT_EQ(words[3], 0xDEADBEEFu);
    EXPECT_EQ(words[4], 1u);
    fillWords(words, 0, 7);
    fillWords(words, -4, 7);
    EXPECT_EQ(words[0], 1u);
}

// fillRect clips to the buffer; a rectangle wholly off it reports false and draws nothing.
TEST_F(BackBufferTest, FillRectClipsAtEveryEdge) {
    constexpr std::int32_t W = 20, H = 10;
    struct Case {
        const char* name;
        std::int32_t x, y, w, h;
        bool result;
        std::int32_t left, top, right, bottom; // the filled area, exclusive; empty when left == right
    };
    const Case cases[] = {
        {"inside", 3, 2, 4, 5, true, 3, 2, 7, 7},
        {"left of the buffer", -5, 0, 5, 1, false, 0, 0, 0, 0},
        {"right edge", W, 0, 1, 1, false, 0, 0, 0, 0},
        {"above", 0, -3, 4, 3, false, 0, 0, 0, 0},
        {"bottom edge", 0, H, 4, 1, false, 0, 0, 0, 0},
        {"top-left corner", -5, -5, 10, 10, true, 0, 0, 5, 5},
        {"bottom-right corner", 15, 5, 10, 10, true, 15, 5, W, H},
        {"last pixel", W - 1, H - 1, 1, 1, true, W - 1, H - 1, W, H},
        {"one column at the left", -9, 4, 10, 2, true, 0, 4, 1, 6},
        {"larger than the buffer", -100, -100, 1000, 1000, true, 0, 0, W, H},
        {"zero width", 3, 3, 0, 4, true, 0, 0, 0, 0},
        {"negative height ending inside", 3, 3, 4, -2, true, 0, 0, 0, 0},
        {"negative height ending above", 3, 1, 4, -2, false, 0, 0, 0, 0},
        {"negative width ending inside", 3, 3, -2, 4, true, 0, 0, 0, 0},
        {"far left, ending at 0", INT_MIN + 1, 0, INT_MAX, 1, false, 0, 0, 0, 0},
        {"far left, huge width", -10, 0, INT_MAX, 1, true, 0, 0, W, 1},
        {"far right", INT_MAX, 0, INT_MAX, 1, false, 0, 0, 0, 0},
    };
    display.configure(W, H);
    BackBuffer& b = openBuffer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        b.clear(1, 2, 3, 4);
        EXPECT_EQ(b.fillRect(c.x, c.y, c.w, c.h, 200, 100, 50), c.result);
        for (std::int32_t y = 0; y < H; ++y)
            for (std::int32_t x = 0; x < W; ++x) {
                bool inside = x >= c.left && x < c.right && y >= c.top && y < c.bottom;
                ASSERT_EQ(pixelOf(b, x, y), (inside ? Pixel{200, 100, 50, 255} : Pixel{1, 2, 3, 4}))
                    << "at " << x << "," << y;
            }
    }
}
