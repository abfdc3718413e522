#pragma once
// What one frame is drawn from. The shell gathers it once per frame (pointers and plain values,
// nothing allocated). Drawing reads all of it, except for the list cursor, which the menu window
// and the text box write back, and the world's menu state, which the menu window keeps.

#include <cstdint>

struct GameWorld;
struct LevelData;
struct Pictures;
class LevelMapCache;

// The display's measures: in pixels, and the playfield in tiles, rounded up.
struct ScreenMeasures {
    std::int32_t screenWidth = 0;
    std::int32_t playfieldHeight = 0; // the display's height less the HUD band
    std::int32_t screenColumns = 0;
    std::int32_t screenRows = 0;
};

// Where the menu list and the text box stand. Input moves the cursor and the scroll; the menu
// window writes visibleRows and listTop every frame and, when the world resets its menu,
// firstVisibleRow and cursorRow; the text box writes textHasMore.
struct ListCursor {
    std::int32_t firstVisibleRow = 1; // entries count from 1: entry 0 is the menu's title
    std::int32_t visibleRows = 0;
    std::int32_t listTop = -1; // screen y of the first row, where the stylus counts rows from
    std::int32_t cursorRow = 1;
    std::int32_t textScroll = 0;  // text box lines scrolled away
    std::uint8_t textHasMore = 0; // the last layout left text below the box
};

// What the pictures of a level are drawn from, read only: the world's tables, the pictures, the
// screen and the tick count the animation clock starts from.
struct Scene {
    const GameWorld* world = nullptr; // null before the world exists
    const Pictures* pictures = nullptr;
    ScreenMeasures screen;
    std::uint32_t clockBase = 0;
};

struct FrameState {
    Scene scene;
    GameWorld* world = nullptr; // the scene's world, for the menu window's own state
    const LevelData* level = nullptr;
    ListCursor* cursor = nullptr;
    std::int32_t heroClass = -1; // the class the title highlights, -1: none
    std::int16_t loadProgress = -1;
    bool onTitle = false;
    bool levelLoaded = false;
    bool drawOverlayLayer = true;
    bool mapShown = false;               // the map of the whole place over the paused game
    LevelMapCache* mapPicture = nullptr; // where the map's picture is kept while it is shown
};

// A frame gathered from a record that holds the frame's fields under the application's names
// (world, level, pictures, cursor, screen, clockBase, heroClass, loadProgress and the flags, and
// mapPicture where it keeps one): the application itself, or a test's stand-in for it.
template <typename Holder> FrameState gatherFrame(Holder& app) {
    FrameState frame;
    frame.scene.world = app.world.get();
    frame.scene.pictures = &app.pictures;
    frame.scene.screen = app.screen;
    frame.scene.clockBase = app.clockBase;
    frame.world = app.world.get();
    frame.level = app.level.get();
    frame.cursor = &app.cursor;
    frame.heroClass = app.heroClass;
    frame.loadProgress = app.loadProgress;
    frame.onTitle = app.onTitle != 0;
    frame.levelLoaded = app.levelLoaded != 0;
    frame.drawOverlayLayer = app.drawOverlayLayer != 0;
    frame.mapShown = app.mapShown != 0;
    if constexpr (requires { app.mapPicture; }) frame.mapPicture = &app.mapPicture;
    return frame;
}
