#pragma once
// Sprite sheets and actors. A sheet is one horizontal strip of equal frames; an actor is one entity
// row drawn as the frame its kind, action, animation frame and facing choose, with above it either
// the hero's floating message, the status icons or the name label. Also the message bar at the top
// of the screen.

#include "render/frame_state.h"
#include "render/pictures.h"

#include <cstdint>

struct GameWorld;
struct Image;

// The level's sheet of window and HUD pieces with its animations row. No image while no level is
// loaded or when its picture is missing; then every piece draws nothing.
struct FrameSheet {
    const GameWorld* world = nullptr;
    const Image* image = nullptr;
    std::int32_t row = -1;
};

// The picture of animations row d, or null when the row lies outside the bound table or its slot
// is empty.
const Image* sheetImage(const GameWorld& world, const ImageSet& sheetImages, std::int32_t d);
// The frame sheet of the frame's level, while it is loaded.
FrameSheet frameSheet(const FrameState& frame);
// Piece p of the frame sheet with its top-left corner at (x, y).
void drawFramePiece(const FrameSheet& sheet, std::int32_t piece, std::int32_t x, std::int32_t y);

// Frames in animations row d: column 1 x column 2 / column 3, at least 1 (a column 3 of 0 counts as
// 1). 1 for a row outside the table.
std::int32_t sheetFrameCount(const GameWorld& world, std::int32_t d);
// Width of one frame of the sheet drawn for row d; 0 without a sheet.
std::int32_t sheetFrameWidth(const GameWorld& world, const Image* sheet, std::int32_t d);
// Frame f of the sheet with its top-left corner at (x, y); a frame beyond the strip draws nothing.
void drawSheetFrame(const GameWorld& world, const Image* sheet, std::int32_t d, std::int32_t frame,
                    std::int32_t x, std::int32_t y);

// The world clock the animations follow: tenths of a second since clockBase, on 16 bits.
std::int16_t animationClock(std::uint32_t clockBase);
// Whether a stealthy hero is in the blink that hides him for one tenth of a second every 2.4
// seconds (not drawn this frame).
bool heroBlinking(const GameWorld& world, std::uint32_t clockBase);

// Entity row `row` centred on (x, y). showLabel: the name may be drawn (actors on the map grid).
// Rows outside the table, empty rows and kinds or sheets outside their tables draw nothing.
void drawActor(const Scene& scene, std::int32_t row, std::int32_t x, std::int32_t y, bool showLabel);
// The status icons for an actor centred at (x, y), all at one corner, the later over the earlier.
void drawStatusIcons(const ImageSet& statusIcons, std::int16_t bits, std::int32_t x, std::int32_t y);
// The world's message in a bar across the top of the screen; nothing without a message.
void drawMessageBar(const Scene& scene);
