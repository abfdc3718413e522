#pragma once
// PNG files for pictures, screenshots and tools (libpng).

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The largest PNG file read.
constexpr std::size_t kMaxPngFileBytes = 64u << 20;

struct RgbaPicture {
    std::int32_t width = 0, height = 0;
    std::vector<std::uint8_t> pixels; // width * height * 4, rows top down
};

// Decodes any PNG as 8-bit RGBA. False with a one-line message starting "name: " on failure.
bool decodePng(std::span<const std::uint8_t> bytes, const std::string& name, RgbaPicture& out,
               std::string* error);
// Reads a PNG file: a regular file of at most kMaxPngFileBytes, decoded as decodePng does.
bool readPng(const std::string& path, RgbaPicture& out, std::string* error);
// Encodes 8-bit RGBA (or RGB when every alpha is 255). False with a message on failure.
bool encodePng(const RgbaPicture& picture, const std::string& name, std::vector<std::uint8_t>& out,
               std::string* error);
