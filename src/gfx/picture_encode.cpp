/*
 * Turns RGBA pixels into picture bytes in two stages. A scan from the bottom row up gathers equal
 * neighbours into runs and lone pixels into a separate literal list; then the header, the run
 * table and the literals are joined. Both lists stay in scan order, which checkPicture demands of
 * runs and decodePicture relies on when it takes literals one after another.
 */
#include "gfx/picture_encode.h"

#include "gfx/image.h"

#include <array>
#include <limits>

namespace {

void putI32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 24));
}

// A channel byte as the game's tools stored it: the byte taken as signed, widened to 32 bits.
std::uint32_t signExtended(std::uint8_t b) {
    // 200 becomes 0xFFFFFFC8; decodePicture takes just the low byte and gets 200 back.
    return b >= 128 ? 0xFFFFFF00u | b : b;
}

} // namespace

std::vector<std::uint8_t> encodePicture(const RgbaPicture& picture) {
    const std::int64_t width = picture.width, height = picture.height;
    // The cap keeps the RGBA byte count, and with it each run's start and length, within a signed
    // 32-bit field.
    if (width <= 0 || height <= 0 || width * height > std::numeric_limits<std::int32_t>::max() / 4 ||
        picture.pixels.size() != static_cast<std::size_t>(width * height * 4))
        return {};
    const std::int64_t count = width * height;

    using Rgb = std::array<std::uint8_t, 3>;
    auto colourAt = [&](std::int64_t k) {
        // Pixel index k counts from the bottom row up.
        const std::int64_t row = height - 1 - k / width, col = k % width;
        const std::uint8_t* p = picture.pixels.data() + (row * width + col) * 4;
        // Keying comes before colours are compared, so transparent pixels with different hidden
        // colours still join one run.
        return p[3] < 128 ? Rgb{255, 0, 255} : Rgb{p[0], p[1], p[2]};
    };

    struct Run {
        std::int64_t start, length;
        Rgb colour;
    };
    std::vector<Run> runs;
    std::vector<std::uint8_t> literals;
    for (std::int64_t k = 0; k < count;) {
        const Rgb c = colourAt(k);
        std::int64_t end = k + 1;
        while (end < count && colourAt(end) == c)
            ++end;
        // A pair takes 20 bytes as a run but 6 as literals: the threshold settles the layout, not
        // the smallest size.
        if (end - k >= 2) {
            runs.push_back({k, end - k, c});
        } else {
            literals.insert(literals.end(), c.begin(), c.end());
        }
        k = end;
    }

    std::vector<std::uint8_t> out;
    out.reserve(packed_picture::kHeaderSize + runs.size() * packed_picture::kRunSize + literals.size());
    putI32(out, static_cast<std::uint32_t>(width));
    putI32(out, static_cast<std::uint32_t>(height));
    putI32(out, static_cast<std::uint32_t>(runs.size()));
    for (const Run& r : runs) {
        putI32(out, static_cast<std::uint32_t>(r.start));
        putI32(out, static_cast<std::uint32_t>(r.length));
        for (std::uint8_t ch : r.colour)
            putI32(out, signExtended(ch));
    }
    out.insert(out.end(), literals.begin(), literals.end());
    return out;
}
