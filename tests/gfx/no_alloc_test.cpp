// Drawing a frame and presenting it allocate nothing: every buffer exists before the first frame.
#include "alloc_counter.h"
#include "gfx/blit.h"
#include "gfx/text.h"
#include "gfx_support.h"

using namespace gfx_test;

using NoAllocationTest = DisplayTest;

// Draws one frame, from clearing through fills, blits and text to presenting, while an allocation
// counter is alive, and requires a count of zero. The buffer and both images are made before the
// counter, so their memory is not counted.
TEST_F(NoAllocationTest, DrawingAndPresentingAllocateNothing) {
    BackBuffer& b = openBuffer();
    Image tile = makeImage(48, 48, [](int x, int y) {
        return Pixel{std::uint8_t(x), std::uint8_t(y), 0, 255};
    });
    Image font = makeImage(160, 160, [](int x, int) {
        return Pixel{255, 255, 255, std::uint8_t(x % 3 ? 255 : 0)};
    });
    const Rect part{4, 4, 20, 20};

    long allocations = 0;
    {
        AllocationCounter counter;
        b.clear(0, 0, 0, 255);
        b.fillRect(-5, 300, 250, 30, 32, 32, 21);
        // Five rows of six tiles starting at (-20, -10), so the first column and row are also
        // clipped.
        for (int i = 0; i < 30; ++i)
            blitOpaque(b, &tile, nullptr, (i % 6) * 48 - 20, (i / 6) * 48 - 10);
        blitOpaque(b, &tile, &part, 100, 100);
        blitStamp(b, &tile, &part, 230, 315, 1, 2, 3);
        drawText(b, &font, u"Please wait...\n\u00E9\u0100", 0, 65, 12, 10, 255, 255, 255);
        drawGlyph(b, &font, 'Q', 200, 200, 0, 255, 255);
        b.present();
        // Read while the counter still exists; only the number leaves the block.
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(display.ends, 1);
}
