// Picture resources from outside: the check and the decoder must agree, never read past the bytes,
// and leave pictures that keying and resizing handle safely.
#include "gfx/image.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, size);
    std::string error;
    const bool valid = checkPicture(bytes, &error);
    if (!valid && error.empty()) std::abort(); // every refusal says why

    Image image;
    const bool decoded = decodePicture(image, bytes);
    if (decoded != valid) std::abort();
    if (!decoded) {
        if (image.pixels || image.width != 0 || image.height != 0) std::abort();
        return 0;
    }
    if (!image.pixels || image.width <= 0 || image.height <= 0) std::abort();

    applyColorKey(image, 255, 0, 255);
    // Target sizes from the input itself, kept small so big pictures stay fast; 0 must change nothing.
    const std::int32_t w = size > 0 ? data[size - 1] % 64 : 0;
    const std::int32_t h = size > 1 ? data[size - 2] % 64 : 0;
    const std::int32_t oldW = image.width, oldH = image.height;
    resizeImage(image, w, h);
    if (w == 0 || h == 0) {
        if (image.width != oldW || image.height != oldH) std::abort();
    } else if (image.width != w || image.height != h) {
        std::abort();
    }
    // Keyed pixels stay exactly transparent or opaque through resizing.
    const std::size_t total = std::size_t(image.width) * std::size_t(image.height);
    for (std::size_t i = 0; i < total; ++i) {
        const std::uint8_t a = image.pixels[i * 4 + 3];
        if (a != 0 && a != 255) std::abort();
    }
    releaseImage(image);
    return 0;
}
