// The back buffer: the game's RGBA off-screen picture and its conversion to the 16-bit display.
#include "gfx/back_buffer.h"

#include "gfx/display_convert.h"

#include <cstddef>
#include <cstring>
#include <new>

namespace {

std::unique_ptr<BackBuffer> gInstance;

// No handheld display comes near this; a larger report is treated like a failed open.
constexpr std::uint32_t kMaxDisplaySide = 4096;

// Converts the picture to display words and returns the rows whose words changed ([first, end),
// empty when none did). Every address comes from the pitches (even-rounded by the caller), so
// rotated or flipped display memory works; the common layout of consecutive words goes through
// the row converter at memory speed.
struct ChangedRows {
    std::uint32_t first, end;
};
ChangedRows convert(display_convert::Format format, const std::uint8_t* source, std::uint32_t cx,
                    std::uint32_t cy, std::uint8_t* display, std::ptrdiff_t pitchX, std::ptrdiff_t pitchY) {
    ChangedRows rows{cy, 0};
    for (std::uint32_t y = 0; y < cy; ++y, source += std::size_t(cx) * 4) {
        std::uint8_t* out = display + std::ptrdiff_t(y) * pitchY;
        bool changed = false;
        if (pitchX == 2) {
            changed = display_convert::convertRow(format, source, out, cx);
        } else {
            for (std::uint32_t x = 0; x < cx; ++x, out += pitchX) {
                const std::uint8_t* p = source + std::size_t(x) * 4;
                const std::uint16_t value = display_convert::word(format, p[0], p[1], p[2]);
                std::uint16_t old;
                std::memcpy(&old, out, 2);
                changed |= old != value;
                std::memcpy(out, &value, 2);
            }
        }
        if (changed) {
            if (y < rows.first) rows.first = y;
            rows.end = y + 1;
        }
    }
    if (rows.end == 0) rows.first = 0;
    return rows;
}

// The 32-bit word whose bytes in memory are red, green, blue, alpha.
std::uint32_t pixelWord(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha) {
    const std::uint8_t bytes[4] = {red, green, blue, alpha};
    std::uint32_t word;
    std::memcpy(&word, bytes, 4);
    return word;
}

// A failed allocation is an outcome the callers handle, so it comes back as null, not as an exception.
std::unique_ptr<std::uint8_t[]> tryAllocate(std::size_t bytes) {
    try {
        return std::unique_ptr<std::uint8_t[]>(new std::uint8_t[bytes]);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void refuse(platform::WindowHandle window) {
    platform::messageBox(window, u"Failed to initialize!", u"Initialize GAPI Error", 0);
    platform::postMessage(window, platform::WM_CLOSE, 0, 0);
}

} // namespace

void fillWords(std::uint32_t* destination, std::int32_t count, std::uint32_t value) {
    // A count below 1 stores nothing: storing a word anyway could land outside the destination.
    for (std::int32_t i = 0; i < count; ++i)
        std::memcpy(destination + i, &value, 4);
}

BackBuffer* BackBuffer::instance() {
    if (!gInstance) {
        try {
            gInstance.reset(new BackBuffer());
        } catch (const std::bad_alloc&) {
            return nullptr; // tried again on the next call
        }
    }
    return gInstance.get();
}

void BackBuffer::destroyInstance() {
    gInstance.reset();
}

BackBuffer::~BackBuffer() {
    close();
}

bool BackBuffer::open(platform::WindowHandle w) {
    if (pixels) return true; // opened once; a second open keeps the buffer
    window = w;
    if (platform::openDisplay(w, platform::GX_FULLSCREEN) == 0) {
        refuse(w);
        return false;
    }
    displayOpen_ = true;
    properties = platform::displayProperties();

    const std::uint32_t cx = properties.cxWidth, cy = properties.cyHeight;
    if (cx != 0 && cy != 0 && cx <= kMaxDisplaySide && cy <= kMaxDisplaySide)
        raw = tryAllocate((std::size_t(cx) * cy + 1) * 4);
    if (!raw) {
        // No usable buffer: the same notice as a refused display, and the display is given back.
        platform::closeDisplay();
        displayOpen_ = false;
        properties = {};
        refuse(w);
        return false;
    }
    const std::uintptr_t m = reinterpret_cast<std::uintptr_t>(raw.get()) % 4;
    pixels = m == 0 ? raw.get() : raw.get() + (4 - m);
    std::memset(pixels, 0, std::size_t(cx) * cy * 4);
    closed_ = false;
    return true;
}

bool BackBuffer::close() {
    if (closed_) return true;
    closed_ = true;
    // The pointers are reset too, so that a closed buffer draws nothing.
    pixels = nullptr;
    raw.reset();
    if (displayOpen_) {
        platform::closeDisplay();
        displayOpen_ = false;
    }
    return true;
}

bool BackBuffer::present() {
    if (!pixels) return false;
    auto* display = static_cast<std::uint8_t*>(platform::beginDraw());
    if (!display) return false;

    const std::ptrdiff_t pitchX = properties.cbxPitch & ~std::int32_t(1);
    const std::ptrdiff_t pitchY = properties.cbyPitch & ~std::int32_t(1);
    // Only the two 16-bit formats are converted; any other display is left as it is. Rows that come
    // out as they were need not be sent again; the backend hears which ones changed.
    if (properties.ffFormat & (platform::kfDirect565 | platform::kfDirect555)) {
        const auto format = properties.ffFormat & platform::kfDirect565 ? display_convert::Format::Rgb565
                                                                        : display_convert::Format::Rgb555;
        const ChangedRows rows =
            convert(format, pixels, properties.cxWidth, properties.cyHeight, display, pitchX, pitchY);
        platform::endDrawRows(rows.first, rows.end);
    } else {
        platform::endDraw();
    }
    return true;
}

bool BackBuffer::clear(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha) {
    if (!pixels) return false; // never opened: nothing to clear
    fillWords(reinterpret_cast<std::uint32_t*>(pixels), width() * height(),
              pixelWord(red, green, blue, alpha));
    return true;
}

bool BackBuffer::fillRect(std::int32_t x0, std::int32_t y0, std::int32_t width0, std::int32_t height0,
                          std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    if (!pixels) return false;
    // 64-bit so that no placement can overflow.
    std::int64_t x = x0, y = y0, w = width0, h = height0;
    const std::int64_t cx = width(), cy = height();
    if (x + w <= 0 || y + h <= 0 || x >= cx || y >= cy) return false;
    if (x < 0) {
        w = x + w;
        x = 0;
    }
    if (y < 0) {
        h = y + h;
        y = 0;
    }
    if (x + w > cx) w = cx - x;
    if (y + h > cy) h = cy - y;
    if (w > 0 && h > 0) {
        const std::uint32_t value = pixelWord(red, green, blue, 255);
        for (std::int64_t row = y; row < y + h; ++row)
            fillWords(reinterpret_cast<std::uint32_t*>(pixels + (row * cx + x) * 4),
                      static_cast<std::int32_t>(w), value);
    }
    return true;
}
