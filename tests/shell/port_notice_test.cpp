// What the message bar says after a screenshot: where it went, in the twenty letters the bar has.
#include "shell/port_notice.h"

#include <gtest/gtest.h>

TEST(PortNotice, AScreenshotNamesItsFolderWhenItFitsTheBar) {
    struct Case {
        const char* path;
        std::u16string shown;
    };
    const Case cases[] = {
        {"/home/p/Pictures/quillmoor-20260101-120000.png", u"Shot in Pictures/"},
        {"/home/p/.local/share/quillmoor/screenshots/quillmoor-1.png", u"Shot in screenshots/"}, // 20
        {"/home/p/MyScreenshots/quillmoor-1.png", u"Screenshot taken"},                          // 21 letters
        {"/home/p/Bilder \xc3\xa4/quillmoor-1.png", u"Screenshot taken"}, // letters the font lacks
        {"quillmoor-1.png", u"Screenshot taken"},                         // the current folder
    };
    for (const auto& c : cases) {
        EXPECT_EQ(screenshotNotice(c.path), c.shown) << c.path;
        EXPECT_LE(screenshotNotice(c.path).size(), 20u) << c.path;
    }
}
