#pragma once
// Small fixtures for the resource pack tests: a temporary folder, files, pictures, WAVE files.

#include "base/png.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace packtest {

namespace fs = std::filesystem;

// A fresh folder for the test, removed at its end.
struct TempDir : qmtest::TempDir {
    TempDir() : qmtest::TempDir("qm-pack") {}
};

inline void writeBytes(const fs::path& p, const std::vector<std::uint8_t>& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << p;
}
inline void writeText(const fs::path& p, const std::string& text) {
    writeBytes(p, std::vector<std::uint8_t>(text.begin(), text.end()));
}
inline std::vector<std::uint8_t> readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

// A picture whose pixel (x, y) comes from f(x, y) -> {r, g, b, a}.
template <class F> RgbaPicture makePicture(int width, int height, F f) {
    RgbaPicture p;
    p.width = width;
    p.height = height;
    p.pixels.resize(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            auto px = f(x, y);
            for (int c = 0; c < 4; ++c)
                p.pixels[(static_cast<std::size_t>(y) * width + x) * 4 + c] =
                    static_cast<std::uint8_t>(px[c]);
        }
    return p;
}

// A WAVE file with adjustable fields, to build good and broken sounds.
struct WaveRecipe {
    std::uint16_t formatTag = 1, channels = 1, bits = 8;
    std::uint32_t rate = 22050;
    std::int64_t blockAlign = -1, byteRate = -1; // -1: consistent with the fields above
    std::uint32_t dataBytes = 100;
    bool dataFirst = false; // data chunk before fmt
    bool withFormat = true, withData = true;
    bool extraChunk = false;        // an odd-sized LIST chunk before data, padded
    std::int64_t riffSizeDelta = 0; // added to the RIFF size field
    std::size_t trailing = 0;       // bytes after the RIFF chunk
    std::int64_t cut = 0;           // bytes removed from the end
};

inline std::vector<std::uint8_t> makeWave(const WaveRecipe& s) {
    auto put16 = [](std::vector<std::uint8_t>& v, std::uint32_t x) {
        v.push_back(static_cast<std::uint8_t>(x));
        v.push_back(static_cast<std::uint8_t>(x >> 8));
    };
    auto put32 = [&](std::vector<std::uint8_t>& v, std::uint32_t x) {
        put16(v, x & 0xFFFF);
        put16(v, x >> 16);
    };
    auto tag = [](std::vector<std::uint8_t>& v, const char* t) { v.insert(v.end(), t, t + 4); };
    const std::uint32_t align =
        s.blockAlign >= 0 ? static_cast<std::uint32_t>(s.blockAlign) : s.channels * (s.bits / 8u);
    const std::uint32_t byteRate = s.byteRate >= 0 ? static_cast<std::uint32_t>(s.byteRate) : s.rate * align;

    std::vector<std::uint8_t> fmt, data, extra;
    tag(fmt, "fmt ");
    put32(fmt, 16);
    put16(fmt, s.formatTag);
    put16(fmt, s.channels);
    put32(fmt, s.rate);
    put32(fmt, byteRate);
    put16(fmt, align);
    put16(fmt, s.bits);
    tag(data, "data");
    put32(data, s.dataBytes);
    for (std::uint32_t i = 0; i < s.dataBytes; ++i)
        data.push_back(static_cast<std::uint8_t>(128 + (i % 7)));
    if (s.dataBytes & 1) data.push_back(0);
    tag(extra, "LIST");
    put32(extra, 3);
    extra.insert(extra.end(), {'a', 'b', 'c', 0});

    std::vector<std::uint8_t> body;
    tag(body, "WAVE");
    auto append = [&](const std::vector<std::uint8_t>& c) { body.insert(body.end(), c.begin(), c.end()); };
    if (s.dataFirst && s.withData) append(data);
    if (s.withFormat) append(fmt);
    if (s.extraChunk) append(extra);
    if (!s.dataFirst && s.withData) append(data);

    std::vector<std::uint8_t> file;
    tag(file, "RIFF");
    put32(file, static_cast<std::uint32_t>(static_cast<std::int64_t>(body.size()) + s.riffSizeDelta));
    file.insert(file.end(), body.begin(), body.end());
    file.insert(file.end(), s.trailing, 0);
    if (s.cut > 0) file.resize(file.size() - static_cast<std::size_t>(s.cut));
    return file;
}

} // namespace packtest
