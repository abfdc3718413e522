#pragma once
// What the screen is drawn from, ready to draw a running level, for tests of the screen and of
// anything that looks at what is drawn: the records a frame is gathered from, held as the
// application holds them (the tests of the drawing code never see the application itself), with a
// world initialised and configured with the game's values, bound to a small hand-built level, with every
// picture set filled with small solid-colour pictures (so that a pixel tells which picture it came from) and
// an open back buffer on the fake backend's in-memory display.
//
//   qmtest::AppFixture f;                 // hero at (2520, 2400) on a 20 x 16 map
//   f.placeActor(3, qmtest::kMonsterKind, 2760, 2400);
//   drawFrame(f.frame());
//   EXPECT_EQ(f.pixel(120, 136), qmtest::sheetColour(0, 0));
//
// The font sheet writes each character's code into the top row of its glyph, so readText can read
// back what was written where.

#include "gfx/back_buffer.h"
#include "gfx/image.h"
#include "model/game_world.h"
#include "model/level_data.h"
#include "model/menu.h"
#include "render/frame_state.h"
#include "render/level_map.h"
#include "render/pictures.h"
#include "render/sprites.h"
#include "support/fake_backend.h"
#include "support/level_builder.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qmtest {

using Rgba = std::array<std::uint8_t, 4>;

constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kClear{0, 0, 0, 0};

// ---- pictures ---------------------------------------------------------------------------------

std::unique_ptr<Image> solidImage(std::int32_t width, std::int32_t height, Rgba colour);
// A horizontal strip of frames of equal size; frame f has colours[f].
std::unique_ptr<Image> stripImage(std::int32_t frameWidth, std::int32_t height,
                                  const std::vector<Rgba>& colours);
// Sets one pixel of a picture.
void setPixel(Image& image, std::int32_t x, std::int32_t y, Rgba colour);

// A 160 x 160 font sheet of 10 x 10 cells. Codes 33 to 126 have a glyph: its top row holds the code
// in binary (glyph column j inked when bit j is set) and a mark in column 8; the nine rows below
// are solid. Every other code has an empty cell.
std::unique_ptr<Image> codedFont();
// The characters written with codedFont in that colour from (x, y) on, read glyph by glyph pitch
// pixels apart (the pen's usual advance of 10, or the 9 of glyphs set closer, cells abutting), up
// to maxCharacters; a cell without the mark reads as a space. Trailing spaces are dropped.
std::u16string readText(BackBuffer& buffer, std::int32_t x, std::int32_t y, Rgba ink,
                        std::int32_t maxCharacters = 23, std::int32_t pitch = 10);

// ---- the fixture's pictures and level ----------------------------------------------------------

Rgba tileColour(std::int32_t type);
Rgba sheetColour(std::int32_t row, std::int32_t frame);
Rgba overlayColour(std::int32_t index);
Rgba iconColour(std::int32_t index);
Rgba padColour(std::int32_t index);
Rgba menuButtonColour(std::int32_t index);
Rgba titleColour(std::int32_t index);
constexpr Rgba kBagColour{150, 60, 150, 255};
constexpr Rgba kLogoColour{90, 30, 200, 255};

// Rows of the animations table.
constexpr std::int16_t kHeroSheet = 0;
constexpr std::int16_t kMonsterSheet = 1;
constexpr std::int16_t kItemSheet = 2;
constexpr std::int16_t kOverlaySheet = 3; // 4 groups of 4 overlay pictures
constexpr std::int16_t kFrameSheet = 4;   // window and HUD pieces 0 to 5
// Rows of the kinds table.
constexpr std::int16_t kHeroKind = 0;     // category 7, name text 1
constexpr std::int16_t kMonsterKind = 1;  // category 6, name text 2
constexpr std::int16_t kVillagerKind = 2; // category 5, name text 2
constexpr std::int16_t kPotionKind = 3;   // category 1, name text 3
// Actor frames are 32 x 40 pixels; tiles, overlays and frame-sheet pieces 48 x 48. In the frame
// sheet, pieces 0, 1 and 4 are solid, piece 2 (vertical edge) is opaque only in its two left
// columns, pieces 3 (horizontal edge) and 5 (gauge frame) only in their two top rows.
constexpr std::int32_t kActorWidth = 32;
constexpr std::int32_t kActorHeight = 40;

// A level of 3 tile types, 5 animation rows, 4 kinds, 12 entity rows (hero at row 1, projectile
// pool rows 8 and 9) and a 20 x 16 map, without overlay layer.
LevelRecipe appLevelRecipe();

// The application's part in a frame, under the application's own field names.
struct FrameRecords {
    std::unique_ptr<GameWorld> world = std::make_unique<GameWorld>();
    std::unique_ptr<LevelData> level;
    Pictures pictures;
    ListCursor cursor;
    ScreenMeasures screen;
    Menu levelList; // a title and five places, as the application's level list
    std::uint32_t clockBase = 0;
    std::int32_t heroClass = -1;
    std::int16_t loadProgress = -1;
    std::uint8_t onTitle = 1;
    std::uint8_t levelLoaded = 0;
    std::uint8_t drawOverlayLayer = 1;
    std::uint8_t mapShown = 0;
    LevelMapCache mapPicture; // keeps nothing until a test gives it room (reset)
};

class AppFixture {
  public:
    explicit AppFixture(const LevelRecipe& want = appLevelRecipe());
    ~AppFixture();
    AppFixture(const AppFixture&) = delete;
    AppFixture& operator=(const AppFixture&) = delete;

    FakeBackend backend;
    FrameRecords app;

    GameWorld& world() { return *app.world; }
    // What a frame of the application as it stands is drawn from; gather it again after a change.
    FrameState frame();
    Scene scene() { return frame().scene; }
    FrameSheet sheet();
    LevelData& level() { return *app.level; }
    BackBuffer& buffer() { return *BackBuffer::instance(); }

    std::int16_t* row(std::int32_t r);
    std::int16_t* hero();
    // Makes row r an actor of that kind standing at (x, y), idle, facing east, frame 0, and
    // registers it in its map cell.
    std::int16_t* placeActor(std::int32_t r, std::int16_t kind, std::int16_t x, std::int16_t y);
    // Moves the hero, keeping the map registry in step.
    void moveHero(std::int16_t x, std::int16_t y);
    // A packed stat: base and modifier.
    void setStat(std::int32_t r, std::int32_t column, std::int32_t base, std::int32_t modifier = 0);
    // Gives the level an overlay layer of zeros.
    void addOverlayLayer();
    // Replaces the picture of animations row d.
    void setSheet(std::int32_t d, std::unique_ptr<Image> sheet);

    Rgba pixel(std::int32_t x, std::int32_t y);
    void fill(Rgba colour); // the whole back buffer
    // Whether every pixel of the rectangle has the colour.
    bool all(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, Rgba colour);
    // Whether any pixel of the rectangle has the colour.
    bool any(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, Rgba colour);
    std::u16string text(std::int32_t x, std::int32_t y, Rgba ink, std::int32_t maxCharacters = 23,
                        std::int32_t pitch = 10) {
        return readText(buffer(), x, y, ink, maxCharacters, pitch);
    }
};

} // namespace qmtest
