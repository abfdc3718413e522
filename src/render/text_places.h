#pragma once
// Where the game writes a one-line text, and how wide it may be there. The windows, the HUD and the
// actors place their texts with these rules, and the level compiler measures a level's texts with
// them, so that what it accepts is what the screen shows whole.

#include <cstdint>

// The font sheet the game writes with (picture 109): 16 cells a row, each 10 pixels wide.
constexpr std::int32_t kFontSheetWidth = 160;

// The x of a centred menu entry, or of one beside a value column.
std::int32_t menuEntryX(std::int32_t screenWidth, const char16_t* text, bool withValues);
// The x of the value column.
std::int32_t valueColumnX(std::int32_t screenWidth);
// The x of the target's name, centred over its bar.
std::int32_t targetNameX(std::int32_t screenWidth, const char16_t* text);
// The x of a notification (over the hero and in the message bar): centred as if 12 pixels a
// character, so a long one starts left of the centre.
std::int32_t notificationX(std::int32_t screenWidth, const char16_t* text);
// The x of the info panel's lines, and the centre of its portrait.
constexpr std::int32_t kInfoLineX = 4;
std::int32_t infoPortraitX(std::int32_t screenWidth);

enum class TextPlace {
    MenuList,     // a centred menu or list entry: the inventory, a trader's stock, the quests
    ValueList,    // an entry beside a value column (the item details, the stats): up to the values
    InfoPanel,    // a line of the info panel over the list: up to the portrait's left edge
    TargetBar,    // the hero's target's name, centred on its bar
    Notification, // a notification over the hero, or in the bar while a menu is open
    MapLabel,     // an actor's name on the map, as it stands on the tile left of the hero
};

struct TextFit {
    std::int64_t width = 0; // the text's ink, in pixels
    std::int64_t room = 0;  // the widest text the place shows whole
    bool fits = true;
};

// How text fares in place on a screen screenWidth wide. pictureWidth is the width of the frame the
// place is about: the portrait beside the info panel, the actor under a map label.
TextFit fitText(TextPlace place, const char16_t* text, std::int32_t screenWidth, std::int32_t pictureWidth,
                std::int32_t fontSheetWidth = kFontSheetWidth);
