#pragma once
// The two windows that cover the playfield when the map is not shown: the menu window (the current
// menu as a list with a cursor, an optional value column and, for the inventory and the stats, an
// info panel with a portrait) and the text box (a level text word-wrapped and scrollable). Both
// share a 48-pixel title area framed with pieces of the level's frame sheet, with the logo on it.

#include "render/frame_state.h"

#include <cstdint>

struct FrameSheet;
struct GameWorld;

// Frames a window area with frame-sheet pieces: the background tiled over it when fill is set,
// vertical edges at both sides and horizontal edges at top and bottom. Nothing without the frame
// sheet (so nothing while no level is loaded).
void drawWindowFrame(const FrameSheet& sheet, std::int32_t x, std::int32_t y, std::int32_t width,
                     std::int32_t height, bool fill);
// The current menu, unless there is none or a text box is shown. world is the scene's world: the
// window keeps its menu state (a menu reset, the info panel of the inventory and the stats). Sets
// the cursor's listTop and visibleRows, and on a menu reset its first row and cursor.
void drawMenuWindow(GameWorld& world, const Scene& scene, const FrameSheet& sheet, ListCursor& cursor);
// The menu entry whose row the menu window draws at screen row y, as it last drew the list
// (listTop, firstVisibleRow, visibleRows), so that a tap chooses the row it touches; -1 above the
// first row, below the last shown one, or before the window was drawn.
std::int32_t menuEntryAt(const ListCursor& cursor, std::int32_t y);
// The info panel of the inventory and stats lists: infoLines, the portrait of infoPortraitRow and,
// for the inventory, the selected item's level and class tag. Nothing while infoPortraitRow is -1.
void drawInfoPanel(const Scene& scene);
// The world's text box, laid out from the cursor's textScroll on; sets textHasMore when text is
// left below.
void drawTextBox(const Scene& scene, const FrameSheet& sheet, ListCursor& cursor);
