#pragma once
// Wide-string helpers for the game's zero-terminated char16_t texts. A capacity counts characters,
// terminator included; a text longer than its buffer is cut, never written past the end. A null
// source reads as the empty text; a null destination or a capacity below 1 writes nothing.

#include <cstddef>
#include <cstdint>

// Characters before the terminator (0 for null).
std::int32_t textLength(const char16_t* text);

// Copies source into the buffer, cut to capacity - 1 characters, and terminates it. Returns the
// length of the result.
std::int32_t textCopy(char16_t* buffer, std::int32_t capacity, const char16_t* source);

// Appends source to the text already in the buffer, cut so that the whole fits. Returns the length
// of the result. A buffer without a terminator inside its capacity is first cut to capacity - 1.
std::int32_t textAppend(char16_t* buffer, std::int32_t capacity, const char16_t* source);

// Compares by character code: 0 when equal, negative when a sorts first, positive otherwise.
std::int32_t textCompare(const char16_t* a, const char16_t* b);

// Narrows to 8 bits by keeping the low byte of each character (no code page). Returns the length.
std::int32_t narrowText(char* buffer, std::int32_t capacity, const char16_t* source);

// Widens 8-bit text one byte to one character (the game's texts are ASCII). Returns the length.
std::int32_t widenText(char16_t* buffer, std::int32_t capacity, const char* source);

// The same for buffers whose size the compiler knows, the usual case for the world's buffers.
template <std::size_t N> std::int32_t textCopy(char16_t (&buffer)[N], const char16_t* source) {
    return textCopy(buffer, static_cast<std::int32_t>(N), source);
}
template <std::size_t N> std::int32_t textAppend(char16_t (&buffer)[N], const char16_t* source) {
    return textAppend(buffer, static_cast<std::int32_t>(N), source);
}
template <std::size_t N> std::int32_t narrowText(char (&buffer)[N], const char16_t* source) {
    return narrowText(buffer, static_cast<std::int32_t>(N), source);
}
template <std::size_t N> std::int32_t widenText(char16_t (&buffer)[N], const char* source) {
    return widenText(buffer, static_cast<std::int32_t>(N), source);
}
