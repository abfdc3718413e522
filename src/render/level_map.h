#pragma once
// The map of the whole place: the level's tile and overlay layers shrunk to fit the screen, with
// the hero's position marked. Shown over the paused game when the player asks for it.

#include "render/frame_state.h"

#include <cstdint>
#include <vector>

struct LevelData;

// Where the map stands on a screen of the given size: the largest picture of the map's shape that
// fits inside the margin, centred. Empty (width 0) for a map without cells.
struct LevelMapPlace {
    std::int32_t x = 0, y = 0, width = 0, height = 0;
};
LevelMapPlace levelMapPlace(std::int32_t mapWidth, std::int32_t mapHeight, std::int32_t screenWidth,
                            std::int32_t screenHeight);

// The map's picture kept while it is open. Shrinking the whole level costs some twenty playing
// frames, and nothing of it changes while the game is paused under the map, so it is drawn once
// and copied after. The application forgets it when the map opens and when the level changes.
class LevelMapCache {
  public:
    // Room for a screen of that size (allocated the first time only), nothing kept yet.
    void reset(std::int32_t screenWidth, std::int32_t screenHeight);
    // Whatever was kept is drawn afresh next time.
    void forget() { kept_ = false; }

    // The kept picture of a map drawn on a screen of that size with that layer choice; null when
    // there is none.
    const std::uint8_t* picture(std::int32_t width, std::int32_t height, bool overlays) const;
    // Keeps a picture of the screen; false (nothing kept) when there is no room for it.
    bool keep(const std::uint8_t* pixels, std::int32_t width, std::int32_t height, bool overlays);

  private:
    std::vector<std::uint8_t> pixels_; // RGBA, the screen without the hero's mark
    std::int32_t width_ = 0, height_ = 0;
    bool overlays_ = false;
    bool kept_ = false;
};

// Clears the whole screen and draws the map there: every screen pixel the mean of the tile (and
// overlay) pixels it covers, a frame around it and a mark on the hero. With a cache, the picture
// kept there is copied instead, or drawn and kept. Allocates nothing.
void drawLevelMap(const Scene& scene, const LevelData* level, bool drawOverlayLayer,
                  LevelMapCache* cache = nullptr);
