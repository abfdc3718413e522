/*
 * Fills and frees the picture sets in app.pictures; both loaders append, so they release the old
 * pictures first, and they turn running out of memory into a posted quit message.
 */
#include "shell/ui_images.h"

#include "platform/platform.h"
#include "shell/game_app.h"
#include "shell/pictures.h"

#include <new>

void releaseUiImages(GameApp& app) {
    releaseSet(app.pictures.padImages);
    releaseSet(app.pictures.menuButtonImages);
    releaseOne(app.pictures.bagButtonImage);
}

void loadUiImages(GameApp& app) {
    releaseUiImages(app);
    try {
        // A missing resource still takes a slot as an empty Image, so index 17 stays picture 8017.
        for (int i = 0; i < 18; ++i)
            app.pictures.padImages.push_back(loadKeyedPicture(8000 + i));
        for (int i = 0; i < 2; ++i)
            app.pictures.menuButtonImages.push_back(loadKeyedPicture(8018 + i));
        app.pictures.bagButtonImage = loadKeyedPicture(8020);
    } catch (const std::bad_alloc&) {
        releaseUiImages(app);
        platform::postQuit(0);
    }
}

void releaseTitleImages(GameApp& app) {
    releaseSet(app.pictures.titleImages);
}

bool loadStatusIcons(GameApp& app) {
    ImageSet& icons = app.pictures.statusIcons;
    releaseSet(icons);
    try {
        icons.reserve(10);
        for (int i = 0; i < 10; ++i)
            icons.push_back(loadKeyedPicture(5056 + i));
    } catch (const std::bad_alloc&) {
        // A failure at i = 4 drops 5056 to 5059 too, so no partial set stays behind.
        releaseSet(icons);
        platform::postQuit(0);
        return false;
    }
    return true;
}
