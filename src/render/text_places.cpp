/*
 * Works out where a one-line text starts on the screen and whether its ink stays inside the
 * columns its place allows. fitText passes the caller's text to inside, then ever longer runs of
 * one letter to find the widest that fits. inside adds the measured ink to the start from startOf
 * and compares it with the limits from roomOf. startOf uses the position functions windows.cpp
 * draws with, so changing one moves text and verdict together.
 */
#include "render/text_places.h"

#include "gfx/text.h"
#include "model/text.h"

#include <algorithm>
#include <vector>

namespace {

constexpr std::int32_t kTileSize = 48;
constexpr std::int32_t kTargetBarMargin = 20; // the bar leaves 20 pixels each side

// Allots perCharacter pixels to each character and halves what is left: 5 characters at 10 on a
// screen 240 wide start at 95. A text too long for the screen gets a negative x: 30 characters at
// 12 start at -60.
std::int32_t centred(std::int32_t screenWidth, const char16_t* text, std::int32_t perCharacter) {
    return (screenWidth - textLength(text) * perCharacter) / 2;
}

// The columns of the screen a text may ink in the place.
struct Span {
    std::int64_t left, right;
};
Span roomOf(TextPlace place, std::int32_t screenWidth, std::int32_t pictureWidth) {
    switch (place) {
    case TextPlace::ValueList:
        return {0, valueColumnX(screenWidth)};
    case TextPlace::InfoPanel:
        // The portrait is centred on infoPortraitX, so half its width comes off: a 240 screen and
        // a 32 pixel picture leave the columns up to 200.
        return {0, infoPortraitX(screenWidth) - pictureWidth / 2};
    case TextPlace::TargetBar:
        return {kTargetBarMargin, screenWidth - kTargetBarMargin};
    default:
        return {0, screenWidth};
    }
}

// Where the place starts the text.
std::int64_t startOf(TextPlace place, const char16_t* text, std::int32_t screenWidth,
                     std::int32_t pictureWidth) {
    switch (place) {
    case TextPlace::MenuList:
        return menuEntryX(screenWidth, text, false);
    case TextPlace::ValueList:
        return menuEntryX(screenWidth, text, true);
    case TextPlace::InfoPanel:
        return kInfoLineX;
    case TextPlace::TargetBar:
        return targetNameX(screenWidth, text);
    case TextPlace::Notification:
        return notificationX(screenWidth, text);
    case TextPlace::MapLabel: {
        // The hero stands at the centre, rounded up; his left neighbour a tile nearer the edge.
        const std::int32_t centre = screenWidth / 2 + screenWidth % 2 - kTileSize;
        return centre - pictureWidth / 2;
    }
    }
    return 0;
}

bool inside(TextPlace place, const char16_t* text, std::int32_t screenWidth, std::int32_t pictureWidth,
            std::int32_t fontSheetWidth, std::int64_t* width) {
    const TextInk ink = measureText(text, 12, fontSheetWidth);
    if (width) *width = ink.width();
    // A text without ink fits anywhere; the caller's width is already set to 0.
    if (ink.width() == 0) return true;
    const std::int64_t x = startOf(place, text, screenWidth, pictureWidth);
    const Span room = roomOf(place, screenWidth, pictureWidth);
    return x + ink.left >= room.left && x + ink.right <= room.right;
}

} // namespace

std::int32_t menuEntryX(std::int32_t screenWidth, const char16_t* text, bool withValues) {
    return withValues ? 2 : centred(screenWidth, text, 10);
}
std::int32_t valueColumnX(std::int32_t screenWidth) {
    return screenWidth / 2 + 24;
}
std::int32_t targetNameX(std::int32_t screenWidth, const char16_t* text) {
    return centred(screenWidth, text, 10);
}
std::int32_t notificationX(std::int32_t screenWidth, const char16_t* text) {
    return centred(screenWidth, text, 12);
}
std::int32_t infoPortraitX(std::int32_t screenWidth) {
    return screenWidth - 24;
}

TextFit fitText(TextPlace place, const char16_t* text, std::int32_t screenWidth, std::int32_t pictureWidth,
                std::int32_t fontSheetWidth) {
    TextFit fit;
    fit.fits = inside(place, text, screenWidth, pictureWidth, fontSheetWidth, &fit.width);
    // Every glyph inks the same columns, so the room is the widest run of letters the place takes.
    std::vector<char16_t> run(1, 0);
    // The start can move with the length, so each length is tested until one fails. room stays 0
    // when not even one letter fits.
    for (std::int32_t n = 1; n <= screenWidth; ++n) {
        run.assign(static_cast<std::size_t>(n), u'M');
        run.push_back(0);
        std::int64_t width = 0;
        if (!inside(place, run.data(), screenWidth, pictureWidth, fontSheetWidth, &width)) break;
        fit.room = width;
    }
    return fit;
}
