#pragma once
// Sprite sheets and actors. A sheet is one horizontal strip of equal frames; an actor is one entity
// row drawn as the frame its kind, action, animation frame and facing choose, with above it either
// the hero's floating message, the status icons or the name label. Also the message bar at the top
// of the screen.

#include <cstdint>

struct GameApp;
struct Image;

// The picture of animations row d, or null when the row lies outside the bound table or its slot
// is empty.
const Image* sheetImage(const GameApp& app, std::int32_t d);
// The level's sheet of window and HUD pieces: only while a level is loaded, and null when missing.
const Image* frameSheet(const GameApp& app);

// Frames in animations row d: column 1 x column 2 / column 3, at least 1 (a column 3 of 0 counts as
// 1). 1 for a row outside the table.
std::int32_t sheetFrameCount(const GameApp& app, std::int32_t d);
// Width of one frame of the sheet drawn for row d; 0 without a sheet.
std::int32_t sheetFrameWidth(const GameApp& app, const Image* sheet, std::int32_t d);
// Frame f of the sheet with its top-left corner at (x, y); a frame beyond the strip draws nothing.
void drawSheetFrame(GameApp& app, const Image* sheet, std::int32_t d, std::int32_t frame, std::int32_t x,
                    std::int32_t y);

// The world clock the animations follow: tenths of a second since clockBase, on 16 bits.
std::int16_t animationClock(const GameApp& app);

// Entity row `row` centred on (x, y). showLabel: the name may be drawn (actors on the map grid).
// Rows outside the table, empty rows and kinds or sheets outside their tables draw nothing.
void drawActor(GameApp& app, std::int32_t row, std::int32_t x, std::int32_t y, bool showLabel);
// The status icons for an actor centred at (x, y), all at one corner, the later over the earlier.
void drawStatusIcons(GameApp& app, std::int16_t bits, std::int32_t x, std::int32_t y);
// The world's message in a bar across the top of the screen; nothing without a message.
void drawMessageBar(GameApp& app);
