#pragma once
// Wide game text (UTF-16 code units in char16_t) as UTF-8, for window titles, messages on stderr,
// the state of headless scripts and the tools' JSON. A surrogate pair becomes one character; a
// half of a pair standing alone becomes U+FFFD, so the result is always valid UTF-8.

#include <cstddef>
#include <string>

// The text up to its terminating zero; a null text is empty.
std::string toUtf8(const char16_t* text);
// At most capacity code units of text, ending earlier at a zero: for buffers of a known capacity
// that may be full without a terminator. A pair cut by the capacity is a lone half.
std::string toUtf8(const char16_t* text, std::size_t capacity);
// Appends one code point (at most U+10FFFF) as one to four bytes.
void appendUtf8(std::string& out, char32_t codePoint);
