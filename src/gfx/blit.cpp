// Blitting: pictures into the back buffer, clipped to it, each pixel either kept or replaced.
#include "gfx/blit.h"

#include <bit>
#include <cstring>

namespace {

// The alpha byte (the fourth in memory) of a pixel read as one word.
constexpr std::uint32_t alphaOf(std::uint32_t word) {
    return std::endian::native == std::endian::little ? word >> 24 : word & 0xFF;
}

// The clipped placement: w x h source pixels from (sx, sy) go to (x, y) in the buffer.
struct Placement {
    std::int64_t sx, sy, w, h, x, y;
};

// The common geometry. False when nothing is to be drawn.
bool place(const BackBuffer& buffer, const Image* image, const Rect* source, std::int32_t x0, std::int32_t y0,
           Placement& s) {
    if (!image || !image->pixels || image->width <= 0 || image->height <= 0 || !buffer.pixels) return false;
    const std::int64_t cx = buffer.properties.cxWidth, cy = buffer.properties.cyHeight;
    s.x = x0;
    s.y = y0;
    if (source) {
        s.sx = source->left;
        s.sy = source->top;
        s.w = std::int64_t(source->right) - source->left;
        s.h = std::int64_t(source->bottom) - source->top;
        // Callers keep their rectangles inside the picture; should one not be, the part outside is
        // dropped (keeping every other pixel where it lands) rather than read.
        if (s.sx < 0) {
            s.w += s.sx;
            s.x -= s.sx;
            s.sx = 0;
        }
        if (s.sy < 0) {
            s.h += s.sy;
            s.y -= s.sy;
            s.sy = 0;
        }
        if (s.sx + s.w > image->width) s.w = image->width - s.sx;
        if (s.sy + s.h > image->height) s.h = image->height - s.sy;
    } else {
        s.sx = s.sy = 0;
        s.w = image->width;
        s.h = image->height;
    }

    if (s.x + s.w < 0 || s.y + s.h < 0 || (s.x > 0 && s.x > cx) || (s.y > 0 && s.y > cy)) return false;
    if (s.x < 0) {
        s.sx -= s.x;
        s.w += s.x;
        s.x = 0;
    }
    if (s.y < 0) {
        s.sy -= s.y;
        s.h += s.y;
        s.y = 0;
    }
    if (s.x + s.w > cx) s.w = cx - s.x;
    if (s.y + s.h > cy) s.h = cy - s.y;
    return s.w > 0 && s.h > 0;
}

// Every placed pixel of the source over the buffer, word by word, through pick(source, dest).
// Written as a select over whole words so the compiler can widen it.
template <typename Pick> void blend(BackBuffer& buffer, const Image* image, const Placement& s, Pick pick) {
    const std::int64_t sourceStride = std::int64_t(image->width) * 4;
    const std::int64_t destStride = std::int64_t(buffer.properties.cxWidth) * 4;
    for (std::int64_t row = 0; row < s.h; ++row) {
        const std::uint8_t* p = image->pixels.get() + (s.sy + row) * sourceStride + s.sx * 4;
        std::uint8_t* q = buffer.pixels + (s.y + row) * destStride + s.x * 4;
        for (std::int64_t i = 0; i < s.w; ++i) {
            std::uint32_t from, to;
            std::memcpy(&from, p + i * 4, 4);
            std::memcpy(&to, q + i * 4, 4);
            to = pick(from, to);
            std::memcpy(q + i * 4, &to, 4);
        }
    }
}

// A picture without transparent pixels goes in row by row.
void copyRows(BackBuffer& buffer, const Image* image, const Placement& s) {
    const std::int64_t sourceStride = std::int64_t(image->width) * 4;
    const std::int64_t destStride = std::int64_t(buffer.properties.cxWidth) * 4;
    const std::uint8_t* p = image->pixels.get() + s.sy * sourceStride + s.sx * 4;
    std::uint8_t* q = buffer.pixels + s.y * destStride + s.x * 4;
    for (std::int64_t row = 0; row < s.h; ++row, p += sourceStride, q += destStride)
        std::memcpy(q, p, std::size_t(s.w) * 4);
}

} // namespace

void blitOpaque(BackBuffer& buffer, const Image* image, const Rect* source, std::int32_t x, std::int32_t y) {
    Placement s;
    if (!place(buffer, image, source, x, y, s)) return;
    if (image->opaque) return copyRows(buffer, image, s);
    // An opaque source pixel already carries alpha 255.
    blend(buffer, image, s,
          [](std::uint32_t from, std::uint32_t to) { return alphaOf(from) == 255 ? from : to; });
}

void blitStamp(BackBuffer& buffer, const Image* image, const Rect* source, std::int32_t x, std::int32_t y,
               std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    Placement s;
    if (!place(buffer, image, source, x, y, s)) return;
    const std::uint8_t colour[4] = {red, green, blue, 255};
    std::uint32_t ink;
    std::memcpy(&ink, colour, 4);
    // Only the shape counts, not the picture's colour.
    blend(buffer, image, s,
          [ink](std::uint32_t from, std::uint32_t to) { return alphaOf(from) != 0 ? ink : to; });
}
