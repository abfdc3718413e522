/*
 * Calls releaseImage on pictures before destroying them.
 */
#include "render/pictures.h"

void releaseSet(ImageSet& set) {
    for (auto& image : set)
        if (image) releaseImage(*image);
    // clear() would keep the vector's capacity.
    ImageSet().swap(set);
}

void releaseOne(std::unique_ptr<Image>& image) {
    if (image) releaseImage(*image);
    image.reset();
}
