#pragma once
// The two windows that cover the playfield when the map is not shown: the menu window (the current
// menu as a list with a cursor, an optional value column and, for the inventory and the stats, an
// info panel with a portrait) and the text box (a level text word-wrapped and scrollable). Both
// share a 48-pixel title area framed with pieces of the level's frame sheet, with the logo on it.

#include <cstdint>

struct GameApp;

// Frames a window area with frame-sheet pieces: the background tiled over it when fill is set,
// vertical edges at both sides and horizontal edges at top and bottom. Nothing while no level is
// loaded or without the frame sheet.
void drawWindowFrame(GameApp& app, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                     bool fill);
// The current menu, unless there is none or a text box is shown. Resets the list state when the
// world asks for it, sets listTop and visibleRows.
void drawMenuWindow(GameApp& app);
// The info panel of the inventory and stats lists: infoLines, the portrait of infoPortraitRow and,
// for the inventory, the selected item's level and class tag. Nothing while infoPortraitRow is -1.
void drawInfoPanel(GameApp& app);
// The world's text box, laid out from textScroll on; sets textHasMore when text is left below.
void drawTextBox(GameApp& app);
