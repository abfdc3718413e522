/*
 * Copies, joins, compares and converts zero-terminated texts. textCopy, narrowText and widenText
 * all run through copyConverted, which bounds the write and places the terminator, and differ just
 * in the conversion they pass it. textAppend finds the end of the present text and lets textCopy
 * fill what is left of the buffer.
 */
#include "model/text.h"

namespace {

// Length of a text, looking at no more than limit characters.
std::int32_t boundedLength(const char16_t* text, std::int32_t limit) {
    std::int32_t n = 0;
    if (!text) return 0;
    while (n < limit && text[n])
        ++n;
    return n;
}

template <typename To, typename From, typename Convert>
std::int32_t copyConverted(To* buffer, std::int32_t capacity, const From* source, Convert convert) {
    if (!buffer || capacity < 1) return 0;
    std::int32_t n = 0;
    if (source)
        for (; n < capacity - 1 && source[n]; ++n)
            buffer[n] = convert(source[n]);
    // The loop stops at capacity - 1 at the latest, so the terminator has a cell; a null source
    // leaves n at 0.
    buffer[n] = 0;
    return n;
}

} // namespace

std::int32_t textLength(const char16_t* text) {
    std::int32_t n = 0;
    if (text)
        while (text[n])
            ++n;
    return n;
}

std::int32_t textCopy(char16_t* buffer, std::int32_t capacity, const char16_t* source) {
    return copyConverted(buffer, capacity, source, [](char16_t c) { return c; });
}

std::int32_t textAppend(char16_t* buffer, std::int32_t capacity, const char16_t* source) {
    if (!buffer || capacity < 1) return 0;
    // Looking no further than capacity - 1 leaves textCopy at least one cell: in a full buffer of
    // 8, start is 7 and just the terminator is written.
    std::int32_t start = boundedLength(buffer, capacity - 1);
    return start + textCopy(buffer + start, capacity - start, source);
}

std::int32_t textCompare(const char16_t* a, const char16_t* b) {
    static constexpr char16_t kEmpty[1] = {0};
    if (!a) a = kEmpty;
    if (!b) b = kEmpty;
    // Testing a alone for the end is enough, since a shorter b already differs there.
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    return static_cast<std::int32_t>(*a) - static_cast<std::int32_t>(*b);
}

std::int32_t narrowText(char* buffer, std::int32_t capacity, const char16_t* source) {
    return copyConverted(buffer, capacity, source, [](char16_t c) { return static_cast<char>(c & 0xFF); });
}

std::int32_t widenText(char16_t* buffer, std::int32_t capacity, const char* source) {
    // Going through unsigned char stops sign extension where char is signed: byte 0xE9 becomes
    // 0x00E9, not 0xFFE9.
    return copyConverted(buffer, capacity, source,
                         [](char c) { return static_cast<char16_t>(static_cast<unsigned char>(c)); });
}
