// The loading screen: the logo on black and the 20-segment progress bar.
#include "render/frame.h"
#include "render/loading_screen.h"
#include "render_test.h"

using namespace qmtest;
using namespace render_test;

namespace {

// Most tests call the drawing functions directly and read pixels back from the 240 x 320 screen.
// The one about when loading shows goes through drawFrame, which decides by loadProgress.
class LoadingScreenTest : public RenderTest {
  protected:
    void SetUp() override {
        RenderTest::SetUp();
        f.app.levelLoaded = 0; // loading happens before the level is shown
    }
    // The grey fill comes first so that a black pixel afterwards proves the loading screen painted
    // it, and nothing from an earlier draw can pass for this one.
    void draw(std::int16_t progress) {
        f.app.loadProgress = progress;
        f.fill(kGrey);
        drawLoadingScreen(f.app.pictures.logoImage.get(), f.app.screen, f.app.loadProgress);
    }
    // Samples the top left pixel of segment i. Segments are 8 wide at a pitch of 12, so i = 19
    // reads x 230; i = 20 would read x 242, off the screen.
    Rgba segment(std::int32_t i) { return f.pixel(12 * i + 2, 308); }
};

TEST_F(LoadingScreenTest, TheLogoSitsInTheMiddleOfThePlayfieldOnBlack) {
    drawLoadingBackground(f.app.pictures.logoImage.get(), f.app.screen);
    EXPECT_TRUE(f.all(40, 122, 160, 28, kLogoColour)) << "((240 - 160) / 2, (272 - 28) / 2)";
    EXPECT_EQ(f.pixel(39, 122), kBlack);
    EXPECT_EQ(f.pixel(200, 149), kBlack);
    EXPECT_EQ(f.pixel(40, 150), kBlack);
    EXPECT_TRUE(f.all(0, 0, 240, 100, kBlack));

    // A null logo must still leave the whole screen cleared to black.
    f.app.pictures.logoImage.reset();
    f.fill(kGrey);
    drawLoadingBackground(f.app.pictures.logoImage.get(), f.app.screen);
    EXPECT_TRUE(f.all(0, 0, 240, 320, kBlack));
}

TEST_F(LoadingScreenTest, FivePercentLightsTheFirstSegment) {
    draw(5);
    EXPECT_TRUE(f.all(2, 308, 8, 12, kCyan)) << "x 2 to 9, y 308 to 319";
    EXPECT_EQ(f.pixel(1, 308), kBlack);
    EXPECT_EQ(f.pixel(10, 308), kBlack);
    EXPECT_EQ(f.pixel(2, 307), kBlack);
    EXPECT_TRUE(f.all(14, 308, 8, 12, kBlack)) << "segment 1 drawn with brightness 0";
    EXPECT_TRUE(f.all(40, 122, 160, 28, kLogoColour));
}

TEST_F(LoadingScreenTest, SevenPercentLightsTheNextSegmentPartly) {
    draw(7);
    EXPECT_EQ(segment(0), kCyan);
    // 7 is one full segment and two fifths of the next. 255 x 2 / 5 is 102 in whole numbers; the
    // 101 here pins the float result, cut down, although the sweep over every percent accepts
    // either.
    EXPECT_TRUE(f.all(14, 308, 8, 12, (Rgba{0, 101, 101, 255})));
    EXPECT_EQ(segment(2), kBlack);
}

TEST_F(LoadingScreenTest, AHundredPercentFillsAllTwentySegments) {
    draw(100);
    for (std::int32_t i = 0; i < 20; ++i)
        EXPECT_EQ(segment(i), kCyan) << "segment " << i;
    EXPECT_TRUE(f.all(230, 308, 8, 12, kCyan));
    EXPECT_TRUE(f.all(238, 308, 2, 12, kBlack)) << "the partial segment would start at 242";
}

TEST_F(LoadingScreenTest, EveryPercentLightsItsFifthsAndAFloatRoundedPart) {
    // The brightness of the partial segment for p mod 5 = 0, 1, 2, 3, 4.
    const std::pair<int, int> allowed[] = {{0, 0}, {50, 51}, {101, 102}, {152, 153}, {203, 204}};
    for (std::int16_t p = 0; p <= 100; ++p) {
        SCOPED_TRACE(testing::Message() << p << " percent");
        draw(p);
        const std::int32_t n = p / 5;
        for (std::int32_t i = 0; i < n; ++i)
            EXPECT_EQ(segment(i), kCyan);
        // At 100 percent n is 20 and no partial segment exists. At 23 percent n is 4 and the
        // remainder 3, so segment 4 must be 152 or 153.
        if (n < 20) {
            const Rgba partial = segment(n);
            EXPECT_EQ(partial[0], 0);
            EXPECT_EQ(partial[1], partial[2]);
            EXPECT_GE(partial[1], allowed[p % 5].first);
            EXPECT_LE(partial[1], allowed[p % 5].second);
        }
        for (std::int32_t i = n + 1; i < 20; ++i)
            EXPECT_EQ(segment(i), kBlack);
    }
}

TEST_F(LoadingScreenTest, TheFrameShowsItOnlyOnceProgressIsAboveZero) {
    // The screen is not refilled between these steps, so the grey survives only if drawFrame draws
    // nothing.
    f.app.loadProgress = 0;
    drawFrame(f.frame());
    EXPECT_TRUE(f.all(0, 0, 240, 320, kGrey)) << "the previous picture stays";
    f.app.loadProgress = -1;
    drawFrame(f.frame());
    EXPECT_TRUE(f.all(0, 0, 240, 320, kGrey));
    f.app.loadProgress = 1;
    drawFrame(f.frame());
    EXPECT_TRUE(f.all(40, 122, 160, 28, kLogoColour));
    EXPECT_EQ(segment(0)[0], 0);
    EXPECT_EQ(f.pixel(120, 20), kBlack);

    // Over a shell menu, the loading screen wins: it clears the whole screen.
    openMenu(f.world(), &f.world().mainMenu);
    // Progress is still 1 here, so the open menu is the only change.
    drawFrame(f.frame());
    EXPECT_FALSE(f.any(0, 0, 240, 320, kWhite));
}

TEST_F(LoadingScreenTest, OutOfRangeProgressDrawsNoMoreThanTheBar) {
    // Only the area above the bar is checked for all three values. 32767 / 5 would be 6553
    // segments, running far past the right edge.
    for (std::int16_t p : {std::int16_t(-7), std::int16_t(101), std::int16_t(32767)}) {
        SCOPED_TRACE(p);
        draw(p);
        EXPECT_TRUE(f.all(40, 122, 160, 28, kLogoColour));
        EXPECT_TRUE(f.all(0, 0, 240, 122, kBlack));
        EXPECT_TRUE(f.all(0, 150, 240, 158, kBlack));
    }
    draw(32767);
    EXPECT_TRUE(f.all(2, 308, 8, 12, kCyan));
    EXPECT_TRUE(f.all(230, 308, 8, 12, kCyan));
}

} // namespace
