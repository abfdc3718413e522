/*
 * Turns numbered resources into images the caller owns, optionally with one colour keyed out.
 */
#include "shell/pictures.h"

#include "platform/platform.h"

std::unique_ptr<Image> loadPicture(int number) {
    auto image = std::make_unique<Image>();
    auto bytes = platform::findResource(number, platform::ResourceType::Bin);
    // A missing resource skips decoding, so the returned pointer is never null.
    if (!bytes.empty()) decodePicture(*image, bytes);
    return image;
}

std::unique_ptr<Image> loadKeyedPicture(int number) {
    auto image = loadPicture(number);
    applyColorKey(*image, 255, 0, 255);
    return image;
}
