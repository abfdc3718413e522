// quillmoor-pack picture-to-png and png-to-picture: converts between the game's picture format and PNG.
#include "commands.h"
#include "pack_builder.h"

#include "base/png.h"
#include "gfx/image.h"
#include "gfx/picture_encode.h"
#include "platform/files.h"

#include <cstdio>
#include <cstring>

namespace {

// Converts one picture in either direction: pictureToPng checks and decodes the game's format into
// RGBA pixels, pngToPicture encodes a PNG and checks the result. Both test their arguments first,
// work in memory and write the output as the last step, so input that is refused leaves no file.
// Each is registered as a command of its own at the end.
int pictureToPng(const std::vector<std::string>& args) {
    std::vector<std::string> files;
    bool key = false;
    for (const std::string& a : args) {
        if (a == "--key")
            key = true;
        else if (!a.empty() && a[0] == '-') {
            std::fprintf(stderr, "quillmoor-pack picture-to-png: unknown option '%s'\n", a.c_str());
            return 2;
        } else
            files.push_back(a);
    }
    if (files.size() != 2) {
        std::fprintf(stderr, "usage: quillmoor-pack picture-to-png IN.bin OUT.png [--key]\n");
        return 2;
    }
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!packbuild::readFile(files[0], bytes, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    Image image;
    // The check comes first: it fills in the reason, and the decoder runs only on bytes that
    // passed.
    if (!checkPicture(bytes, &error) || !decodePicture(image, bytes)) {
        std::fprintf(stderr, "%s: not a picture: %s\n", files[0].c_str(), error.c_str());
        return 1;
    }
    // Without --key the magenta stays visible in the PNG.
    if (key) applyColorKey(image, 255, 0, 255);
    RgbaPicture picture;
    picture.width = image.width;
    picture.height = image.height;
    // Widened before multiplying, so the product is not worked out in int. Four bytes a pixel: 48
    // x 48 takes 9216.
    const std::size_t size =
        static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
    picture.pixels.assign(image.pixels.get(), image.pixels.get() + size);
    if (!platform::writePng(files[1], picture, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}

int pngToPicture(const std::vector<std::string>& args) {
    // Any leading dash is refused, so a file whose name starts with one has to be given as
    // ./-name.
    if (args.size() != 2 || (!args[0].empty() && args[0][0] == '-') ||
        (!args[1].empty() && args[1][0] == '-')) {
        std::fprintf(stderr, "usage: quillmoor-pack png-to-picture IN.png OUT.bin\n");
        return 2;
    }
    RgbaPicture picture;
    std::string error;
    if (!readPng(args[0], picture, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::vector<std::uint8_t> bytes = encodePicture(picture);
    // The encoder's output must pass the same check that pictureToPng applies to its input. An
    // empty result has no message of its own, hence the fixed text below.
    if (bytes.empty() || !checkPicture(bytes, &error)) {
        std::fprintf(stderr, "%s: cannot be a picture of the game: %s\n", args[0].c_str(),
                     bytes.empty() ? "too large" : error.c_str());
        return 1;
    }
    if (!packbuild::writeFileReplacing(args[1], bytes, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}

const CommandRegistration toPng{"picture-to-png", "picture-to-png IN.bin OUT.png [--key]",
                                "write a picture resource as PNG (--key: magenta transparent)", pictureToPng};
const CommandRegistration toPicture{"png-to-picture", "png-to-picture IN.png OUT.bin",
                                    "encode a PNG as a picture resource (alpha below 128: magenta)",
                                    pngToPicture};

} // namespace
