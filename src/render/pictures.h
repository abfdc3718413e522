#pragma once
// Every picture the screen is drawn from, in one record the application holds. The shell loads
// and releases them; drawing only reads them.

#include "gfx/image.h"

#include <memory>
#include <vector>

using ImageSet = std::vector<std::unique_ptr<Image>>; // empty: none; a null entry is an empty slot

struct Pictures {
    std::unique_ptr<Image> logoImage;      // picture 108, not keyed
    std::unique_ptr<Image> fontImage;      // picture 109, keyed
    ImageSet titleImages;                  // 129 to 133 at the screen's size, while the title shows
    std::vector<ImageSet> tileImages;      // per tile type of the level, its slots
    ImageSet sheetImages;                  // per animations row of the level
    ImageSet overlayImages;                // the level's overlay set
    ImageSet statusIcons;                  // 5056 to 5065
    ImageSet padImages;                    // 8000 to 8017, the direction pad
    ImageSet menuButtonImages;             // 8018 menu closed, 8019 menu open
    std::unique_ptr<Image> bagButtonImage; // 8020
};

// Frees every picture of the set and leaves it empty, its storage returned as well.
void releaseSet(ImageSet& set);
// Frees the picture, if any, and leaves the pointer empty.
void releaseOne(std::unique_ptr<Image>& image);
