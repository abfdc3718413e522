#include "app/level_assets.h"

#include "app/game_app.h"

void releaseLevelPictures(GameApp& app) {
    // Each set owns its pictures, so emptying it frees them; swapping also returns the arrays.
    std::vector<ImageSet>().swap(app.tileImages);
    ImageSet().swap(app.sheetImages);
    ImageSet().swap(app.overlayImages);
    app.tileImagesLoaded = false;
}
