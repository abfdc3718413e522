/*
 * Turns UTF-16 into UTF-8: toUtf8 walks the code units, joins surrogate pairs and passes each code
 * point to appendUtf8, which replaces invalid values and writes the bytes.
 */
#include "base/utf8.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isHighSurrogate(char32_t c) {
    return c >= 0xD800 && c < 0xDC00;
}
bool isLowSurrogate(char32_t c) {
    return c >= 0xDC00 && c < 0xE000;
}

} // namespace

void appendUtf8(std::string& out, char32_t c) {
    if (c > 0x10FFFF || isHighSurrogate(c) || isLowSurrogate(c)) c = kReplacement;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // The shift binds tighter than the or: U+00E9 gives C3 A9.
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string toUtf8(const char16_t* text, std::size_t capacity) {
    std::string out;
    if (!text) return out;
    for (std::size_t i = 0; i < capacity && text[i] != 0; ++i) {
        char32_t c = text[i];
        // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600; ++i consumes the second half.
        if (isHighSurrogate(c) && i + 1 < capacity && isLowSurrogate(text[i + 1]))
            c = 0x10000 + ((c - 0xD800) << 10) + (char32_t(text[++i]) - 0xDC00);
        appendUtf8(out, c); // a lone half becomes the replacement character there
    }
    return out;
}

std::string toUtf8(const char16_t* text) {
    // With no real capacity, only the zero ends the loop, so the text must be terminated.
    return toUtf8(text, static_cast<std::size_t>(-1));
}
