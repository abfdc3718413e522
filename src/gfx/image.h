#pragma once
// Pictures: RGBA images, the game's run-length picture format, the magenta colour key and
// load-time resizing.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

// An RGBA picture: width x height pixels of 4 bytes (red, green, blue, alpha), rows top down.
struct Image {
    std::unique_ptr<std::uint8_t[]> pixels; // null when empty
    std::int32_t width = 0;
    std::int32_t height = 0;
    // Every pixel has alpha 255, so blitOpaque copies whole rows. Marked by decodePicture, kept by
    // resizeImage, dropped by applyColorKey when it keys a pixel. Code that fills pixels itself
    // may set it only when it writes alpha 255 everywhere; false is always safe.
    bool opaque = false;
};

// The picture resource format ("BIN" pictures), little-endian:
//   i32 width, i32 height, i32 run count N, N run records of 20 bytes
//   (i32 start, i32 length, i32 red, i32 green, i32 blue; only the low byte of a channel counts),
//   then 3-byte literal pixels (red, green, blue) for every pixel no run covers.
// Pixel index k = file row * width + column; file rows run from the bottom of the picture upwards.
namespace packed_picture {
constexpr std::size_t kHeaderSize = 12;
constexpr std::size_t kRunSize = 20;
} // namespace packed_picture

// Checks that the bytes are a well-formed picture that decodes without reading past their end:
// a sane size, runs in order, inside the picture and at least one pixel long, and exactly the
// literal bytes the runs leave. On failure says what is wrong.
bool checkPicture(std::span<const std::uint8_t> bytes, std::string* error);

// Replaces the image's contents by the decoded picture. Returns false (image left empty) when the
// bytes are not a well-formed picture; the game never reads past a resource's end.
bool decodePicture(Image& image, std::span<const std::uint8_t> bytes);

// Every pixel of that colour (alpha not compared) becomes fully transparent: all four bytes 0.
void applyColorKey(Image& image, std::uint8_t red, std::uint8_t green, std::uint8_t blue);

// Nearest-pixel resampling in hundredths of a source pixel; nothing when empty or a size is 0.
void resizeImage(Image& image, std::int32_t newWidth, std::int32_t newHeight);

// Frees the pixel bytes (the image is then empty and not opaque).
void releaseImage(Image& image);
