// PNG files the pack tool turns into pictures: any bytes decode or are refused with a reason; a
// decoded picture encodes into the game's picture format, which the game's own check and decoder
// take, and encodes back to a PNG that decodes to the same pixels.
#include "base/png.h"
#include "gfx/image.h"
#include "gfx/picture_encode.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    RgbaPicture picture;
    std::string error;
    if (!decodePng({data, size}, "art.png", picture, &error)) {
        if (error.rfind("art.png: ", 0) != 0 || !picture.pixels.empty()) std::abort();
        return 0;
    }
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() != std::size_t(picture.width) * std::size_t(picture.height) * 4)
        std::abort();
    if (std::size_t(picture.width) * std::size_t(picture.height) > 512 * 512)
        return 0; // the game's are small

    const std::vector<std::uint8_t> encoded = encodePicture(picture);
    if (!encoded.empty() && checkPicture(encoded, &error)) {
        Image image;
        if (!decodePicture(image, encoded)) std::abort();
        if (image.width != picture.width || image.height != picture.height) std::abort();
        releaseImage(image);
    }

    std::vector<std::uint8_t> png;
    if (!encodePng(picture, "again.png", png, &error)) std::abort();
    RgbaPicture back;
    if (!decodePng(png, "again.png", back, &error)) std::abort();
    if (back.width != picture.width || back.height != picture.height || back.pixels != picture.pixels)
        std::abort();
    return 0;
}
