/*
 * Draws actors and frame pieces out of sheets, each a horizontal strip of equally wide frames. One
 * number, the animations row, picks both the sheet's picture and the counts by which it is cut.
 * For an actor, drawActor follows entity, kind and action to that row, works out the frame from
 * the facing and the animation step, and then adds at most one extra: the hero's message, status
 * icons or a name. Frame pieces take the row from the level instead and end in the same
 * drawSheetFrame.
 */
#include "render/sprites.h"

#include "gfx/blit.h"
#include "model/entity.h"
#include "model/game_world.h"
#include "model/level_data.h"
#include "model/text.h"
#include "platform/platform.h"
#include "render/render_util.h"
#include "render/screen_text.h"
#include "render/text_places.h"

using render_detail::entityRow;
using render_detail::openBuffer;

namespace {

// Status icons by the bit (or whole value) that calls for them, in drawing order: where several
// apply, the last one drawn is the one that shows.
struct IconRule {
    // When set, the status must equal test exactly, so the rule fails as soon as another bit is
    // set; otherwise one shared bit is enough.
    bool wholeValue;
    std::uint16_t test;
    std::size_t icon;
};
constexpr IconRule kIconRules[] = {
    {true, status::StatPoints, 0},    {true, status::QuestWaiting, 1}, {false, status::SpeedRising, 5},
    {false, status::SpeedFalling, 4}, {false, status::StrRising, 7},   {false, status::StrFalling, 6},
    {false, status::DefRising, 3},    {false, status::DefFalling, 2},  {false, status::DexRising, 9},
    {false, status::DexFalling, 8},
};

bool animationRowBound(const GameWorld& world, std::int32_t d) {
    return world.animations && d >= 0 && d < world.animationCount;
}

// The floating message's colour by its style: the hero's blows green, blows against him red.
void messageColour(std::int16_t style, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b) {
    if (style == -1) {
        r = 0, g = 255, b = 0;
    } else if (style == -2) {
        r = 255, g = 48, b = 48;
    } else {
        r = 238, g = 221, b = 0;
    }
}

} // namespace

const Image* sheetImage(const GameWorld& world, const ImageSet& sheetImages, std::int32_t d) {
    // A picture is returned only for a row inside the animations table. drawActor relies on this:
    // once it has a sheet, it reads that table row without another check.
    if (!animationRowBound(world, d)) return nullptr;
    if (static_cast<std::size_t>(d) >= sheetImages.size()) return nullptr;
    const Image* sheet = sheetImages[static_cast<std::size_t>(d)].get();
    return sheet && sheet->pixels ? sheet : nullptr;
}

FrameSheet frameSheet(const FrameState& frame) {
    FrameSheet sheet;
    sheet.world = frame.scene.world;
    sheet.row = frame.level ? frame.level->frameSheetRow : -1;
    // Until the level is loaded the piece calls have no image to draw. An image is set only
    // together with a world, which lets drawFramePiece dereference the world after testing the
    // image alone.
    if (frame.levelLoaded && frame.level && sheet.world)
        sheet.image = sheetImage(*sheet.world, frame.scene.pictures->sheetImages, sheet.row);
    return sheet;
}

void drawFramePiece(const FrameSheet& sheet, std::int32_t piece, std::int32_t x, std::int32_t y) {
    if (sheet.image) drawSheetFrame(*sheet.world, sheet.image, sheet.row, piece, x, y);
}

std::int32_t sheetFrameCount(const GameWorld& world, std::int32_t d) {
    if (!animationRowBound(world, d)) return 1;
    const std::int16_t* row = world.animations[d];
    const std::int32_t perFacing = row[sheetCol::FrameCount];
    const std::int32_t directions = row[sheetCol::Directions];
    const std::int32_t divisor = row[3] != 0 ? row[3] : 1; // 1 in every level; never a division by 0
    // 4 frames for each of 8 directions make 32. The result is at least 1, so sheetFrameWidth can
    // divide by it.
    const std::int32_t count = perFacing * directions / divisor;
    return count > 0 ? count : 1;
}

std::int32_t sheetFrameWidth(const GameWorld& world, const Image* sheet, std::int32_t d) {
    if (!sheet) return 0;
    return sheet->width / sheetFrameCount(world, d);
}

void drawSheetFrame(const GameWorld& world, const Image* sheet, std::int32_t d, std::int32_t frame,
                    std::int32_t x, std::int32_t y) {
    BackBuffer* buffer = openBuffer();
    if (!buffer || !sheet || !sheet->pixels) return;
    const std::int64_t width = sheetFrameWidth(world, sheet, d);
    const std::int64_t left = std::int64_t(frame) * width;
    // A frame number from the level's data beyond the strip has no pixels to show.
    if (width <= 0 || left < 0 || left >= sheet->width) return;
    // In a strip 640 wide with 32 frames, each is 20 wide and frame 5 spans 100 to 120.
    const Rect source{static_cast<std::int32_t>(left), 0, static_cast<std::int32_t>(left + width),
                      sheet->height};
    blitOpaque(*buffer, sheet, &source, x, y);
}

std::int16_t animationClock(std::uint32_t clockBase) {
    // Unsigned subtraction stays right when the tick counter wraps: a base of 4294967000 and a
    // count of 200 give 496, which is step 4.
    const std::uint32_t elapsed = platform::tickCount() - clockBase;
    return static_cast<std::int16_t>(elapsed / 100u);
}

bool heroBlinking(const GameWorld& world, std::uint32_t clockBase) {
    // The row is checked before statValue is asked about it. The hero vanishes for one step in 24,
    // for instance while 2400 to 2499 ticks have elapsed.
    return world.autoAttack == 0 && entityRow(world, world.playerRow) &&
           statValue(world, world.playerRow, col::Stealth) > 0 && animationClock(clockBase) % 24 == 0;
}

void drawMessageBar(const Scene& scene) {
    if (!scene.world || !scene.world->message) return;
    BackBuffer* buffer = openBuffer();
    if (!buffer) return;
    const char16_t* message = scene.world->message;
    const std::int32_t w = scene.screen.screenWidth;
    buffer->fillRect(0, 0, w, 10, 32, 32, 21);
    drawText(scene.pictures->fontImage.get(), message, notificationX(w, message), 0, 12, 10, 255, 255, 255);
}

void drawStatusIcons(const ImageSet& statusIcons, std::int16_t bits, std::int32_t x, std::int32_t y) {
    BackBuffer* buffer = openBuffer();
    if (!buffer || statusIcons.empty()) return;
    // Without the cast a status with its top bit set would be negative and could never equal an
    // unsigned test value.
    const std::uint16_t value = static_cast<std::uint16_t>(bits);
    for (const IconRule& rule : kIconRules) {
        const bool applies = rule.wholeValue ? value == rule.test : (value & rule.test) != 0;
        if (applies && rule.icon < statusIcons.size())
            blitOpaque(*buffer, statusIcons[rule.icon].get(), nullptr, x - 8, y - 48);
    }
}

void drawActor(const Scene& scene, std::int32_t row, std::int32_t x, std::int32_t y, bool showLabel) {
    if (!scene.world) return;
    const GameWorld& world = *scene.world;
    const Pictures& pictures = *scene.pictures;
    const std::int16_t* entity = entityRow(world, row);
    if (!entity) return;
    const bool isHero = row == world.playerRow;

    // A dead or teleporting hero is not shown; what happened to him is.
    if (isHero && (world.deathCountdown > 0 || world.teleportCountdown > 0)) {
        if (world.message) drawMessageBar(scene);
        return;
    }
    // In a blink step his message and icons are left out along with his picture.
    if (isHero && heroBlinking(world, scene.clockBase)) return;

    const std::int16_t kind = entity[col::Kind];
    if (kind < 0 || !world.kinds || kind >= world.kindCount) return;
    const std::int16_t action = entity[col::Action];
    // The action is used directly as a column of the kind's row, and AttackSheet is the last
    // column accepted as a sheet number.
    if (action < 0 || action > kindCol::AttackSheet) return;
    const std::int32_t d = world.kinds[kind][action];
    const Image* sheet = sheetImage(world, pictures.sheetImages, d);
    if (!sheet) return;

    const std::int32_t directions = world.animations[d][sheetCol::Directions];
    // Facing is in degrees: with 8 directions, 90 gives 2 and 359 gives 7. The strip holds all
    // directions of one step side by side, so step 3 at that facing of 90 is frame 3 * 8 + 2 = 26.
    const std::int32_t facing = std::int32_t(entity[col::Facing]) * directions / 360;
    const std::int32_t frame = std::int32_t(entity[col::Frame]) * directions + facing;
    const std::int32_t left = x - sheetFrameWidth(world, sheet, d) / 2;
    const std::int32_t top = y - sheet->height / 2;
    drawSheetFrame(world, sheet, d, frame, left, top);

    const Image* font = pictures.fontImage.get();
    if (isHero && world.message) {
        // With a menu open the message goes to the bar at the top of the screen instead of
        // floating over the hero.
        if (world.currentMenu) {
            drawMessageBar(scene);
            return;
        }
        std::uint8_t r, g, b;
        messageColour(world.messageStyle, r, g, b);
        drawText(font, world.message, notificationX(scene.screen.screenWidth, world.message), top - 10, 12,
                 10, r, g, b);
        return;
    }

    const std::int16_t bits = entity[col::Status];
    // A status of -1 has every bit set and would match all the single-bit rules, so it is excluded
    // like 0 and falls through to the name. Icons take the name's place and do not depend on
    // showLabel.
    if (isCreatureCategory(world.kinds[kind][kindCol::Category]) && bits != 0 && bits != -1) {
        drawStatusIcons(pictures.statusIcons, bits, x, y);
        return;
    }

    if (showLabel && (entity[col::Flags] & flag::NameShown))
        drawText(font, world.texts[entity[col::Name]], left, top - 10, 12, 10, 0, 255, 255);
}
