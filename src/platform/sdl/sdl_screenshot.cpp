// Screenshots (F12): what the display shows, as a PNG; and the window icon from the resources.
#include "platform/files.h"
#include "platform/sdl/sdl_backend_impl.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <span>
#include <system_error>

namespace platform::sdl {

namespace {

// The window icon: a PNG or BMP picture. Anything else is reported and left out.
SDL_Surface* iconSurface(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& pixels, int number) {
    static const std::uint8_t pngMagic[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The length test comes first, so that memcmp never reads past a picture shorter than the
    // signature.
    if (bytes.size() >= 8 && std::memcmp(bytes.data(), pngMagic, 8) == 0) {
        png_image image;
        std::memset(&image, 0, sizeof image);
        // libpng's simplified reader wants a zeroed struct with its version set before the first
        // call.
        image.version = PNG_IMAGE_VERSION;
        if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
            // Only the header has been read here, so an oversized picture is turned away before
            // its pixels are allocated: 1024 x 1024 at 4 bytes is at most 4 MiB.
            if (image.width == 0 || image.height == 0 || image.width > 1024 || image.height > 1024) {
                png_image_free(&image);
                std::fprintf(stderr, "quillmoor: icon resource %d: %ux%u is no icon size\n", number,
                             image.width, image.height);
                return nullptr;
            }
            image.format = PNG_FORMAT_RGBA;
            pixels.resize(PNG_IMAGE_SIZE(image));
            // A row stride of 0 means rows packed without gaps, which matches the width * 4 pitch
            // given to SDL. The surface borrows the pixels rather than copying them, so the
            // caller's vector must outlive it and stay unresized.
            if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
                return SDL_CreateRGBSurfaceWithFormatFrom(
                    pixels.data(), static_cast<int>(image.width), static_cast<int>(image.height), 32,
                    static_cast<int>(image.width * 4), SDL_PIXELFORMAT_RGBA32);
        }
        // Both a bad header and a failed decode end up here, with libpng's reason in
        // image.message.
        std::fprintf(stderr, "quillmoor: icon resource %d: %s\n", number, image.message);
        png_image_free(&image);
        return nullptr;
    }
    // The size limit keeps the cast to int below exact.
    if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M' && bytes.size() < (1u << 24)) {
        // The final 1 has SDL close the stream whether or not loading succeeds. This surface owns
        // its pixels, and the vector stays empty.
        SDL_Surface* s = SDL_LoadBMP_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
        if (!s) std::fprintf(stderr, "quillmoor: icon resource %d: %s\n", number, SDL_GetError());
        return s;
    }
    std::fprintf(stderr, "quillmoor: icon resource %d: not a PNG or BMP picture\n", number);
    return nullptr;
}

} // namespace

// Expects kScreenWidth * kScreenHeight pixels in rows without gaps, each with 5 bits of red on
// top, 6 of green and 5 of blue.
RgbaPicture screenPicture(const std::uint16_t* frame) {
    RgbaPicture p;
    p.width = kScreenWidth;
    p.height = kScreenHeight;
    p.pixels.resize(std::size_t(kScreenWidth) * kScreenHeight * 4);
    for (std::size_t i = 0; i < std::size_t(kScreenWidth) * kScreenHeight; ++i) {
        unsigned v = frame[i];
        unsigned r = v >> 11, g = (v >> 5) & 63, b = v & 31;
        // The top bits are repeated in the low ones so that full brightness stays full: 31 gives
        // 248 | 7 = 255, where a plain shift would stop at 248; 16 gives 128 | 4 = 132.
        p.pixels[i * 4 + 0] = static_cast<std::uint8_t>(r << 3 | r >> 2);
        p.pixels[i * 4 + 1] = static_cast<std::uint8_t>(g << 2 | g >> 4);
        p.pixels[i * 4 + 2] = static_cast<std::uint8_t>(b << 3 | b >> 2);
        p.pixels[i * 4 + 3] = 255;
    }
    return p;
}

// Returns the path of the new file, or an empty string when encoding or every folder failed.
std::string SdlBackend::saveScreenshot() {
    RgbaPicture picture = screenPicture(frame_.data());
    char stamp[32] = "screenshot";
    std::time_t t = std::time(nullptr);
    // If the local time cannot be had, the stamp stays the word set above.
    if (std::tm local{}; localtime_r(&t, &local)) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);

    std::vector<std::uint8_t> png;
    std::string error;
    // Encoded once, ahead of any folder, so a failure here creates no file.
    if (!encodePng(picture, "the screenshot", png, &error)) {
        std::fprintf(stderr, "quillmoor: cannot save a screenshot: %s\n", error.c_str());
        return {};
    }

    // The pictures folder (or the saves' screenshots/), and the current folder when that fails.
    std::vector<std::filesystem::path> folders;
    if (!options_.screenshotFolder.empty()) folders.emplace_back(options_.screenshotFolder);
    folders.emplace_back(".");
    for (auto& folder : folders) {
        std::error_code ec;
        // The result is not checked: a folder that cannot be made shows up when the file is
        // created in it.
        std::filesystem::create_directories(folder, ec);
        // Each name is created or passed over, never written through: whatever is at a name already
        // (an earlier picture, a link to anything) is left as it is and the next number tried.
        FileWrite made = FileWrite::Taken;
        std::filesystem::path path;
        // Any result but Taken ends the search, so a folder that fails otherwise is not tried 999
        // times. The second picture of a second ends in -2.png.
        for (int n = 1; n < 1000 && made == FileWrite::Taken; ++n) {
            std::string name = std::string("quillmoor-") + stamp;
            if (n > 1) name.append(1, '-').append(std::to_string(n));
            name += ".png";
            path = folder / name;
            made = createNewFile(path.string(), png, &error);
        }
        if (made == FileWrite::Written) {
            std::string shown = std::filesystem::absolute(path, ec).lexically_normal().string();
            if (ec) shown = path.string();
            std::fprintf(stderr, "quillmoor: screenshot saved to %s\n", shown.c_str());
            if (options_.screenshotSaved) options_.screenshotSaved(displayWindow_, shown);
            return shown;
        }
        // Other failures keep the message from createNewFile; the one printed at the end is the
        // last folder's.
        if (made == FileWrite::Taken) error = folder.string() + ": every name of this second is taken";
    }
    std::fprintf(stderr, "quillmoor: cannot save a screenshot: %s\n", error.c_str());
    return {};
}

void SdlBackend::setIcon(WindowHandle window) {
    auto* w = record(window);
    if (!w) return;
    int number = 0;
    // With no matching class the number stays 0, which counts as no icon below.
    for (std::size_t i = 0; i < classNames_.size(); ++i)
        if (classNames_[i] == w->className) number = classes_[i].iconResource;
    auto bytes = findResource(number, ResourceType::Icon);
    if (number <= 0 || bytes.empty()) return;
    // Declared outside the if so that it outlives the surface that may point into it.
    std::vector<std::uint8_t> pixels;
    if (SDL_Surface* icon = iconSurface(bytes, pixels, number)) {
        // SDL keeps its own copy of the icon, so the surface can be freed at once.
        SDL_SetWindowIcon(window_, icon);
        SDL_FreeSurface(icon);
    }
}

} // namespace platform::sdl
