#pragma once
// Converting back-buffer rows (RGBA bytes) to 16-bit display words. Each channel is cut to five
// bits by truncating division, c * 31 / 255; on 565 displays green fills the upper five bits of its
// six-bit field. The portable loop is the reference; the vector version, picked once for the
// processor the game runs on, gives the same words.

#include <cstddef>
#include <cstdint>

namespace display_convert {

enum class Format { Rgb565, Rgb555 };

// The display word of one pixel.
constexpr std::uint16_t word(Format format, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    const unsigned r = red * 31u / 255u, g = green * 31u / 255u, b = blue * 31u / 255u;
    return static_cast<std::uint16_t>(format == Format::Rgb565 ? (r << 11 | g << 6 | b)
                                                               : (r << 10 | g << 5 | b));
}

// Converts count pixels into count consecutive display words (out may be unaligned) and says
// whether any word differs from what out held before.
bool convertRowPortable(Format format, const std::uint8_t* rgba, std::uint8_t* out, std::size_t count);
// The same through the fastest version this processor has.
bool convertRow(Format format, const std::uint8_t* rgba, std::uint8_t* out, std::size_t count);
// The name of the version convertRow uses ("avx2", "simd128" or "portable"), for benchmarks and reports.
const char* convertRowVersion();

} // namespace display_convert
