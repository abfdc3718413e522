/*
 * Fills and frees the picture sets held in GameApp. Both loaders release the old pictures first,
 * because they append: loading twice would otherwise double a set.
 */
#include "app/ui_images.h"

#include "app/game_app.h"
#include "app/pictures.h"

namespace {
void releaseSet(ImageSet& set) {
    // Slots may be null, so each is tested before its release.
    for (auto& image : set)
        if (image) releaseImage(*image);
    set.clear();
}
} // namespace

void releaseUiImages(GameApp& app) {
    releaseSet(app.padImages);
    releaseSet(app.menuButtonImages);
    if (app.bagButtonImage) releaseImage(*app.bagButtonImage);
    app.bagButtonImage.reset();
}

void loadUiImages(GameApp& app) {
    releaseUiImages(app);
    // Pad slot i takes picture 8000 + i, so slot 17 takes 8017.
    for (int i = 0; i < 18; ++i) app.padImages.push_back(loadKeyedPicture(8000 + i));
    for (int i = 0; i < 2; ++i) app.menuButtonImages.push_back(loadKeyedPicture(8018 + i));
    app.bagButtonImage = loadKeyedPicture(8020);
}

void releaseTitleImages(GameApp& app) { releaseSet(app.titleImages); }

void loadStatusIcons(GameApp& app) {
    releaseSet(app.statusIcons);
    for (int i = 0; i < 10; ++i) app.statusIcons.push_back(loadKeyedPicture(5056 + i));
}
