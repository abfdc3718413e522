// Pictures: decoding the run-length picture resources, the colour key and load-time resizing.
#include "gfx/image.h"

#include "platform/platform.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace {

// Nothing the game draws comes near this; it keeps a damaged header from asking for gigabytes.
constexpr std::int64_t kMaxSide = 4096;

std::int32_t readI32(const std::uint8_t* p) {
    std::uint32_t v = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                      std::uint32_t(p[3]) << 24;
    return static_cast<std::int32_t>(v);
}

// A failed allocation is an outcome the callers handle, so it comes back as null, not as an exception.
std::unique_ptr<std::uint8_t[]> tryAllocate(std::size_t bytes) {
    try {
        return std::unique_ptr<std::uint8_t[]>(new std::uint8_t[bytes]);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

struct Run {
    std::int32_t start, length;
    std::uint8_t red, green, blue;
};

Run readRun(const std::uint8_t* p) {
    // The channels are stored sign-extended; only the low byte counts.
    return {readI32(p), readI32(p + 4), p[8], p[12], p[16]};
}

void fail(std::string* error, const char* format, long long a = 0, long long b = 0, long long c = 0) {
    if (!error) return;
    char line[160];
    std::snprintf(line, sizeof line, format, a, b, c);
    *error = line;
}

} // namespace

bool checkPicture(std::span<const std::uint8_t> bytes, std::string* error) {
    using packed_picture::kHeaderSize;
    using packed_picture::kRunSize;
    const std::int64_t size = static_cast<std::int64_t>(bytes.size());
    if (size < std::int64_t(kHeaderSize)) {
        fail(error, "picture too short for its header (%lld bytes, need 12)", size);
        return false;
    }
    const std::int64_t width = readI32(bytes.data());
    const std::int64_t height = readI32(bytes.data() + 4);
    const std::int64_t runs = readI32(bytes.data() + 8);
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        fail(error, "picture size %lld x %lld is out of range (1 to 4096 each)", width, height);
        return false;
    }
    if (runs < 0) {
        fail(error, "picture run count %lld is negative", runs);
        return false;
    }
    const std::int64_t tableEnd = std::int64_t(kHeaderSize) + std::int64_t(kRunSize) * runs;
    if (tableEnd > size) {
        fail(error, "picture has %lld runs but only %lld bytes", runs, size);
        return false;
    }
    const std::int64_t total = width * height;
    std::int64_t next = 0; // first pixel a further run may start at
    std::int64_t covered = 0;
    for (std::int64_t i = 0; i < runs; ++i) {
        Run run = readRun(bytes.data() + kHeaderSize + kRunSize * i);
        if (run.length < 1) {
            fail(error, "picture run %lld has length %lld", i, run.length);
            return false;
        }
        if (run.start < 0) {
            fail(error, "picture run %lld starts at pixel %lld, outside the picture", i, run.start);
            return false;
        }
        // Runs must come in order and not overlap: the decoder would otherwise never match this
        // run and read every later pixel from the literals.
        if (run.start < next) {
            fail(error, "picture run %lld starts at pixel %lld, before the end of the previous run (%lld)", i,
                 run.start, next);
            return false;
        }
        if (std::int64_t(run.start) + run.length > total) {
            fail(error, "picture run %lld (pixels %lld to %lld) reaches past the end of the picture", i,
                 run.start, std::int64_t(run.start) + run.length - 1);
            return false;
        }
        next = std::int64_t(run.start) + run.length;
        covered += run.length;
    }
    const std::int64_t literalBytes = size - tableEnd;
    const std::int64_t expected = 3 * (total - covered);
    if (literalBytes != expected) {
        fail(error, "picture has %lld literal bytes, expected %lld (3 for each pixel no run covers)",
             literalBytes, expected);
        return false;
    }
    return true;
}

bool decodePicture(Image& image, std::span<const std::uint8_t> bytes) {
    using packed_picture::kHeaderSize;
    using packed_picture::kRunSize;
    image.pixels.reset();
    image.width = 0;
    image.height = 0;
    image.opaque = false;
    if (!checkPicture(bytes, nullptr)) return false;

    const std::int32_t width = readI32(bytes.data());
    const std::int32_t height = readI32(bytes.data() + 4);
    const std::int32_t runCount = readI32(bytes.data() + 8);
    const std::size_t total = std::size_t(width) * std::size_t(height);

    std::unique_ptr<std::uint8_t[]> pixels = tryAllocate(total * 4);
    if (!pixels) {
        // Out of memory while pictures load: the game asks to quit.
        platform::postQuit(0);
        return false;
    }

    // The runs are read in place; the bytes outlive the decode, so no copy of the table is needed.
    const std::uint8_t* runTable = bytes.data() + kHeaderSize;
    const std::uint8_t* literal = runTable + kRunSize * std::size_t(runCount);
    const std::uint8_t* const end = bytes.data() + bytes.size();
    std::int32_t nextRun = 0;
    Run run{};
    if (nextRun < runCount) run = readRun(runTable);

    // Pixel k lands in picture row height - 1 - k / width: file rows run bottom-up.
    const std::ptrdiff_t rowBytes = std::ptrdiff_t(width) * 4;
    std::ptrdiff_t row = (std::ptrdiff_t(height) - 1) * rowBytes; // byte offset of the current row
    std::int32_t column = 0;
    auto put = [&](std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
        std::uint8_t* p = pixels.get() + row + std::ptrdiff_t(column) * 4;
        p[0] = red;
        p[1] = green;
        p[2] = blue;
        p[3] = 255;
        if (++column == width) {
            column = 0;
            row -= rowBytes; // goes negative only after the last pixel
        }
    };

    std::size_t k = 0;
    while (k < total) {
        if (nextRun < runCount && std::size_t(run.start) == k) {
            std::size_t stop = k + std::size_t(run.length);
            if (stop > total) stop = total; // never outside the picture, even for bad data
            for (; k < stop; ++k)
                put(run.red, run.green, run.blue);
            if (++nextRun < runCount) run = readRun(runTable + kRunSize * std::size_t(nextRun));
        } else {
            if (end - literal < 3) break; // checked above; kept so bad data can never read past the end
            put(literal[0], literal[1], literal[2]);
            literal += 3;
            ++k;
        }
    }

    image.pixels = std::move(pixels);
    image.width = width;
    image.height = height;
    image.opaque = true; // every pixel was written with alpha 255
    return true;
}

void applyColorKey(Image& image, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    if (!image.pixels || image.width <= 0 || image.height <= 0) return;
    std::uint8_t* p = image.pixels.get();
    const std::size_t total = std::size_t(image.width) * std::size_t(image.height);
    bool keyed = false;
    for (std::size_t i = 0; i < total; ++i, p += 4)
        if (p[0] == red && p[1] == green && p[2] == blue) {
            std::memset(p, 0, 4);
            keyed = true;
        }
    if (keyed) image.opaque = false;
}

void resizeImage(Image& image, std::int32_t newWidth, std::int32_t newHeight) {
    if (!image.pixels || image.width <= 0 || image.height <= 0) return;
    // Zero leaves the picture as it is; negative or absurd sizes likewise.
    if (newWidth <= 0 || newHeight <= 0 || newWidth > kMaxSide || newHeight > kMaxSide) return;

    const std::int64_t oldWidth = image.width;
    const std::int64_t oldHeight = image.height;
    const std::int64_t stepX = oldWidth * 100 / newWidth; // hundredths of a source pixel
    const std::int64_t stepY = oldHeight * 100 / newHeight;
    const std::int64_t sourceBytes = oldWidth * oldHeight * 4;

    std::unique_ptr<std::uint8_t[]> out = tryAllocate(std::size_t(newWidth) * newHeight * 4);
    if (!out) return; // no memory: the picture stays as it was

    const std::uint8_t* source = image.pixels.get();
    const std::uint8_t* lastPixel = source + sourceBytes - 4;
    std::uint8_t* d = out.get();
    for (std::int64_t j = 0; j < newHeight; ++j) {
        const std::int64_t row = j * stepY / 100;
        for (std::int64_t i = 0; i < newWidth; ++i, d += 4) {
            const std::int64_t column = i * stepX / 100;
            const std::int64_t offset = (row * oldWidth + column) * 4;
            std::memcpy(d, offset < sourceBytes ? source + offset : lastPixel, 4);
        }
    }
    image.pixels = std::move(out);
    image.width = newWidth;
    image.height = newHeight;
}

void releaseImage(Image& image) {
    image.pixels.reset();
    image.width = 0;
    image.height = 0;
    image.opaque = false;
}
