#include "shell/ui_images.h"

#include "shell/game_app.h"
#include "shell/pictures.h"
#include "platform/platform.h"

#include <new>

namespace {
void releaseSet(ImageSet& set) {
    for (auto& image : set)
        if (image) releaseImage(*image);
    ImageSet().swap(set);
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
    try {
        for (int i = 0; i < 18; ++i)
            app.padImages.push_back(loadKeyedPicture(8000 + i));
        for (int i = 0; i < 2; ++i)
            app.menuButtonImages.push_back(loadKeyedPicture(8018 + i));
        app.bagButtonImage = loadKeyedPicture(8020);
    } catch (const std::bad_alloc&) {
        releaseUiImages(app);
        platform::postQuit(0);
    }
}

void releaseTitleImages(GameApp& app) {
    releaseSet(app.titleImages);
}

bool loadStatusIcons(GameApp& app) {
    releaseSet(app.statusIcons);
    try {
        app.statusIcons.reserve(10);
        for (int i = 0; i < 10; ++i)
            app.statusIcons.push_back(loadKeyedPicture(5056 + i));
    } catch (const std::bad_alloc&) {
        releaseSet(app.statusIcons);
        platform::postQuit(0);
        return false;
    }
    return true;
}
