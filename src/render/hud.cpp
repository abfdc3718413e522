#include "render/hud.h"

#include "base/geometry.h"
#include "gfx/blit.h"
#include "gfx/text.h"
#include "model/entity.h"
#include "model/game_world.h"
#include "model/text.h"
#include "render/pictures.h"
#include "render/render_util.h"
#include "render/screen_text.h"
#include "render/sprites.h"
#include "render/text_places.h"
#include "rules/combat.h"

#include <algorithm>

using render_detail::entityRow;
using render_detail::openBuffer;

namespace {

constexpr std::int32_t kBand = geometry::kHudBand;
constexpr std::int32_t kGaugeRows = 44; // a full gauge
constexpr std::int32_t kChargeLength = 60;

constexpr std::int32_t kPadLeft = 96;   // the direction pad's left edge, in the band
constexpr std::int32_t kBandPitch = 12; // the band's character width: a pen advance of 10
constexpr std::int32_t kNumbersX = 50;  // experience and money, right of the health gauge

struct Colour {
    std::uint8_t r, g, b;
};

// The widest character width, from the band's down to tightest, at which text ends before
// room (pixels from its start); 0 when none does.
std::int32_t widthThatFits(const char16_t* text, std::int32_t room, std::int32_t tightest,
                           std::int32_t sheetWidth) {
    for (std::int32_t width = kBandPitch; width >= tightest; --width)
        if (measureText(text, width, sheetWidth).right <= room) return width;
    return 0;
}

// A number of the band with its mark ("1136g", "50%") in white, from x to before the pad. It is
// set as it always was while it fits; a longer one has its letters closer, at most until their
// cells abut; one still too long leaves its mark out; and only a number that fits in no way is
// set with its letters overlapping. No digit is ever cut off or drawn under the pad.
void drawBandNumber(const Image* font, const char16_t* number, const char16_t* mark, std::int32_t x,
                    std::int32_t y) {
    if (!font) return;
    char16_t text[kNumberScratchCapacity + 4];
    textCopy(text, number);
    textAppend(text, mark);
    const std::int32_t room = kPadLeft - x;
    const std::int32_t abutting = glyphWidth(font->width) + 2; // the pen moves a whole glyph
    std::int32_t width = widthThatFits(text, room, abutting, font->width);
    if (width == 0) {
        textCopy(text, number);
        width = widthThatFits(text, room, abutting, font->width);
    }
    if (width == 0) width = std::max<std::int32_t>(widthThatFits(text, room, 3, font->width), 3);
    drawText(font, text, x, y, width, 10, 255, 255, 255);
}

// Rows of a gauge left empty: the value held at its base, as a share of 44 rows.
std::int32_t gaugeEmptyRows(const GameWorld& world, std::int16_t hero, std::int16_t column) {
    std::int32_t value = statValue(world, hero, column);
    const std::int32_t base = statBase(world, hero, column);
    if (value > base) value = base;
    const std::int32_t fill = base > 0 ? value * kGaugeRows / base : 0;
    const std::int32_t empty = kGaugeRows - fill;
    return empty > kGaugeRows ? kGaugeRows : empty;
}

// One gauge: black above, the colour rising from the bottom of the screen.
void drawGauge(BackBuffer& buffer, std::int32_t blackX, std::int32_t colourX, std::int32_t top,
               std::int32_t bottom, std::int32_t empty, Colour colour) {
    if (empty != 0) buffer.fillRect(blackX, top, kGaugeRows, empty, 0, 0, 0);
    const std::int32_t from = top + empty;
    buffer.fillRect(colourX, from, kGaugeRows, bottom - from, colour.r, colour.g, colour.b);
}

void drawChargeBar(const Scene& scene, BackBuffer& buffer, const std::int16_t* hero) {
    const GameWorld& world = *scene.world;
    std::int32_t period = kUnarmedDelay;
    if (hero[col::Weapon] > 0) {
        if (const std::int16_t* weapon = entityRow(world, hero[col::Weapon]))
            period = weapon[col::AttackDelay];
    }
    if (period == 0) period = 1; // a weapon without delay is always ready
    const std::int32_t elapsed = std::int32_t(animationClock(scene.clockBase)) - hero[col::LastAttack];
    std::int32_t length = elapsed * kChargeLength / period;
    if (length > kChargeLength) length = kChargeLength;
    Colour colour{255, 255, 255};
    if (world.attackJitter > 0) colour = {0, 170, 255};
    if (world.attackJitter < 0) colour = {255, 0, 0};
    buffer.fillRect((scene.screen.screenWidth - kChargeLength) / 2, scene.screen.playfieldHeight / 2 - 44,
                    length - 4, 4, colour.r, colour.g, colour.b);
}

// The quick item's colour follows the stat its first effect works on.
Colour quickItemColour(std::int16_t stat) {
    switch (stat) {
    case col::Hp:
        return {255, 0, 0};
    case col::Mp:
    case col::Str:
    case col::Def:
        return {255, 255, 0};
    case col::Dex:
        return {255, 0, 255};
    default:
        return {255, 255, 255};
    }
}

} // namespace

void drawHudBand(GameWorld& world, const Scene& scene, const FrameSheet& sheet) {
    BackBuffer* buffer = openBuffer();
    if (!buffer) return;
    const Image* font = scene.pictures->fontImage.get();
    const std::int32_t ph = scene.screen.playfieldHeight, w = scene.screen.screenWidth;
    const std::int32_t bottom = ph + kBand;

    buffer->fillRect(0, ph, w, kBand, 0, 0, 0);
    const std::int16_t* hero = entityRow(world, world.playerRow);
    if (!hero) return;
    const std::int16_t heroRow = world.playerRow;

    if (world.autoAttack && !world.currentMenu && !world.textBox) drawChargeBar(scene, *buffer, hero);

    const std::int32_t hpEmpty = gaugeEmptyRows(world, heroRow, col::Hp);
    const std::int32_t mpEmpty = gaugeEmptyRows(world, heroRow, col::Mp);

    if (sheet.image)
        for (std::int32_t x = 48; x < w - 48; x += 48)
            drawFramePiece(sheet, 4, x, ph);

    drawGauge(*buffer, 0, 4, ph + 4, bottom, hpEmpty, {255, 0, 0});
    drawGauge(*buffer, w - kGaugeRows, w - kGaugeRows, ph + 4, bottom, mpEmpty, {0, 0, 255});

    drawFramePiece(sheet, 5, 0, ph);
    drawFramePiece(sheet, 5, w - 48, ph);

    // Experience as the share of what the next level needs; a level of 0 counts as 1.
    const std::int32_t level = hero[col::Level] != 0 ? hero[col::Level] : 1;
    char16_t text[kNumberScratchCapacity];
    formatNumber(world, std::int32_t(hero[col::Xp]) * 100 / (level * 100), text);
    drawBandNumber(font, text, u"%", kNumbersX, ph + 4);
    formatNumber(world, hero[col::Money], text);
    drawBandNumber(font, text, u"g", kNumbersX, ph + 18);

    const std::int16_t quick = hero[col::QuickItem];
    if (quick > 0) {
        const std::int16_t* item = entityRow(world, quick);
        if (!item) return;
        const Colour colour = quickItemColour(item[col::EffectStat1]);
        drawActor(scene, quick, w - 72, ph + 32, false);
        formatNumber(world, item[col::Count], text);
        drawText(font, text, w - 72, ph + 2, 12, 10, colour.r, colour.g, colour.b);
    }
}

void drawButtons(const Scene& scene) {
    BackBuffer* buffer = openBuffer();
    if (!buffer || !scene.world) return;
    const Pictures& pictures = *scene.pictures;
    const std::int32_t ph = scene.screen.playfieldHeight, w = scene.screen.screenWidth;
    if (!scene.world->textBox) {
        if (const Image* bag = pictures.bagButtonImage.get())
            blitOpaque(*buffer, bag, nullptr, w - 48 + (48 - bag->width) / 2,
                       ph - 48 + (48 - bag->height) / 2);
        const std::size_t which = scene.world->currentMenu ? 1 : 0;
        if (which < pictures.menuButtonImages.size())
            if (const Image* button = pictures.menuButtonImages[which].get())
                blitOpaque(*buffer, button, nullptr, (48 - button->width) / 2,
                           ph - 48 + (48 - button->height) / 2);
    }
    for (std::int32_t row = 0; row < 3; ++row)
        for (std::int32_t column = 0; column < 3; ++column) {
            const auto i = static_cast<std::size_t>(3 * row + column);
            if (i < pictures.padImages.size())
                blitOpaque(*buffer, pictures.padImages[i].get(), nullptr, kPadLeft + column * 16,
                           ph + row * 16);
        }
}

void drawTargetBar(const Scene& scene) {
    BackBuffer* buffer = openBuffer();
    if (!buffer || !scene.world) return;
    const GameWorld& world = *scene.world;
    const std::int16_t* hero = entityRow(world, world.playerRow);
    if (!hero || hero[col::Target] <= 0) return;
    const std::int16_t targetRow = hero[col::Target];
    const std::int16_t* target = entityRow(world, targetRow);
    if (!target) return;

    const std::int32_t w = scene.screen.screenWidth;
    const std::int32_t barWidth = w - 40;
    const std::int32_t x = (w - barWidth) / 2;
    buffer->fillRect(x, 0, barWidth, 15, 0, 0, 0);

    // Red shades for stronger targets, green for much weaker ones.
    const std::int32_t difference = std::int32_t(target[col::Level]) - hero[col::Level];
    Colour colour{255, 0, 0};
    if (difference <= -3)
        colour = {0, 255, 0};
    else if (difference >= 3)
        colour = {144, 0, 0};
    else if (difference <= 0)
        colour = {255, 240, 0};

    const std::int32_t base = statBase(world, targetRow, col::Hp);
    if (base > 0) {
        const std::int32_t value = statValue(world, targetRow, col::Hp);
        buffer->fillRect(x + 2, 2, value * barWidth / base - 4, 11, colour.r, colour.g, colour.b);
    }
    const char16_t* name = world.texts[target[col::Name]];
    drawText(scene.pictures->fontImage.get(), name, targetNameX(w, name), 4, 12, 10, 255, 255, 255);
}
