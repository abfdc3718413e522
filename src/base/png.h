#pragma once
// PNG files for pictures, screenshots and tools (libpng).

#include <cstdint>
#include <string>
#include <vector>

struct RgbaPicture {
    std::int32_t width = 0, height = 0;
    std::vector<std::uint8_t> pixels; // width * height * 4, rows top down
};

// Reads any PNG as 8-bit RGBA. False with a one-line message on failure.
bool readPng(const std::string& path, RgbaPicture& out, std::string* error);
// Writes 8-bit RGBA (or RGB when every alpha is 255). False with a message on failure.
bool writePng(const std::string& path, const RgbaPicture& picture, std::string* error);
