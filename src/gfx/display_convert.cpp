// Back-buffer rows to display words, portably, with AVX2 where the processor has it, and with
// WebAssembly's 128-bit vectors in the browser's build.
#include "gfx/display_convert.h"

#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define QM_HAVE_AVX2_VERSION 1
#include <immintrin.h>
#endif
#if defined(__wasm_simd128__)
#define QM_HAVE_SIMD128_VERSION 1
#include <wasm_simd128.h>
#endif

namespace display_convert {

namespace {

template <Format F> bool portable(const std::uint8_t* rgba, std::uint8_t* out, std::size_t count) {
    std::uint16_t changed = 0;
    for (std::size_t x = 0; x < count; ++x, rgba += 4, out += 2) {
        const std::uint16_t value = word(F, rgba[0], rgba[1], rgba[2]);
        std::uint16_t old;
        std::memcpy(&old, out, 2);
        changed |= static_cast<std::uint16_t>(old ^ value);
        std::memcpy(out, &value, 2);
    }
    return changed != 0;
}

#ifdef QM_HAVE_AVX2_VERSION
// Eight pixels as eight 32-bit lanes whose low halves are the display words. For a channel c,
// c * 31 / 255 equals (c * 249) >> 11 for every byte, so each channel is one multiply and a mask:
//   red (low 16-bit lane):  c * 249 keeps the five bits at 11 to 15, the 565 place; 555 shifts one right;
//   blue (high lane):        c * 249 >> 11, the top five bits of the lane, is its own place;
//   green (G << 8 in the low lane): the high half of a multiply lands its five bits at 6 or 5.
template <Format F> __attribute__((target("avx2"))) inline __m256i eightWords(__m256i v, __m256i times249) {
    const __m256i redBlue = _mm256_and_si256(v, _mm256_set1_epi32(0x00FF00FF));
    const __m256i green = _mm256_and_si256(v, _mm256_set1_epi32(0x0000FF00));
    const __m256i rb = _mm256_mullo_epi16(redBlue, times249);
    if constexpr (F == Format::Rgb565) {
        // (G << 8) * 1992 >> 16 = G * 7968 / 1024: green's five bits at 6 to 10.
        const __m256i g = _mm256_mulhi_epu16(green, _mm256_set1_epi16(1992));
        const __m256i r = _mm256_and_si256(rb, _mm256_set1_epi32(0xF800));
        const __m256i b = _mm256_srli_epi32(rb, 27);
        return _mm256_or_si256(_mm256_or_si256(r, b), _mm256_and_si256(g, _mm256_set1_epi32(0x07C0)));
    } else {
        // (G << 8) * 996 >> 16 = G * 7968 / 2048: green's five bits at 5 to 9.
        const __m256i g = _mm256_mulhi_epu16(green, _mm256_set1_epi16(996));
        const __m256i r = _mm256_and_si256(_mm256_srli_epi32(rb, 1), _mm256_set1_epi32(0x7C00));
        const __m256i b = _mm256_srli_epi32(rb, 27);
        return _mm256_or_si256(_mm256_or_si256(r, b), _mm256_and_si256(g, _mm256_set1_epi32(0x03E0)));
    }
}

template <Format F>
__attribute__((target("avx2"))) bool avx2(const std::uint8_t* rgba, std::uint8_t* out, std::size_t count) {
    __m256i diff = _mm256_setzero_si256();
    // Hidden from the compiler, which would otherwise turn the one multiply into four shifts and adds.
    __m256i times249 = _mm256_set1_epi16(249);
    __asm__("" : "+x"(times249));
    std::size_t x = 0;
    for (; x + 16 <= count; x += 16) {
        const __m256i a =
            eightWords<F>(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(rgba + x * 4)), times249);
        const __m256i b =
            eightWords<F>(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(rgba + x * 4 + 32)), times249);
        // The words are below 0x10000, so the saturating pack keeps them; it interleaves the
        // 128-bit halves, which the permute puts back in order.
        const __m256i words = _mm256_permute4x64_epi64(_mm256_packus_epi32(a, b), 0xD8);
        __m256i* target = reinterpret_cast<__m256i*>(out + x * 2);
        diff = _mm256_or_si256(diff, _mm256_xor_si256(_mm256_loadu_si256(target), words));
        _mm256_storeu_si256(target, words);
    }
    const bool changed = !_mm256_testz_si256(diff, diff);
    const bool tailChanged = x < count && portable<F>(rgba + x * 4, out + x * 2, count - x);
    return changed || tailChanged;
}

bool hasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

#ifdef QM_HAVE_SIMD128_VERSION
// Four pixels as four 32-bit lanes holding their display words; c * 31 / 255 is (c * 249) >> 11
// for every byte, as in the AVX2 version.
template <Format F> inline v128_t fourWords(v128_t v) {
    const v128_t byte = wasm_i32x4_splat(0xFF), times249 = wasm_i32x4_splat(249);
    auto channel = [&](int shift) {
        return wasm_u32x4_shr(wasm_i32x4_mul(wasm_v128_and(wasm_u32x4_shr(v, shift), byte), times249), 11);
    };
    const v128_t r = channel(0), g = channel(8), b = channel(16);
    return F == Format::Rgb565 ? wasm_v128_or(wasm_v128_or(wasm_i32x4_shl(r, 11), wasm_i32x4_shl(g, 6)), b)
                               : wasm_v128_or(wasm_v128_or(wasm_i32x4_shl(r, 10), wasm_i32x4_shl(g, 5)), b);
}

template <Format F> bool simd128(const std::uint8_t* rgba, std::uint8_t* out, std::size_t count) {
    v128_t diff = wasm_i32x4_splat(0);
    std::size_t x = 0;
    for (; x + 8 <= count; x += 8) {
        // The words are below 0x10000, so the saturating narrowing keeps them, in order.
        const v128_t words = wasm_u16x8_narrow_i32x4(fourWords<F>(wasm_v128_load(rgba + x * 4)),
                                                     fourWords<F>(wasm_v128_load(rgba + x * 4 + 16)));
        diff = wasm_v128_or(diff, wasm_v128_xor(wasm_v128_load(out + x * 2), words));
        wasm_v128_store(out + x * 2, words);
    }
    const bool changed = wasm_v128_any_true(diff);
    const bool tailChanged = x < count && portable<F>(rgba + x * 4, out + x * 2, count - x);
    return changed || tailChanged;
}
#endif

} // namespace

bool convertRowPortable(Format format, const std::uint8_t* rgba, std::uint8_t* out, std::size_t count) {
    return format == Format::Rgb565 ? portable<Format::Rgb565>(rgba, out, count)
                                    : portable<Format::Rgb555>(rgba, out, count);
}

bool convertRow(Format format, const std::uint8_t* rgba, std::uint8_t* out, std::size_t count) {
#ifdef QM_HAVE_AVX2_VERSION
    if (hasAvx2())
        return format == Format::Rgb565 ? avx2<Format::Rgb565>(rgba, out, count)
                                        : avx2<Format::Rgb555>(rgba, out, count);
#endif
#ifdef QM_HAVE_SIMD128_VERSION
    return format == Format::Rgb565 ? simd128<Format::Rgb565>(rgba, out, count)
                                    : simd128<Format::Rgb555>(rgba, out, count);
#endif
    return convertRowPortable(format, rgba, out, count);
}

const char* convertRowVersion() {
#ifdef QM_HAVE_AVX2_VERSION
    if (hasAvx2()) return "avx2";
#endif
#ifdef QM_HAVE_SIMD128_VERSION
    return "simd128";
#endif
    return "portable";
}

} // namespace display_convert
