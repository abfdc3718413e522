// PNG reading and writing: every PNG kind reads as 8-bit RGBA; writing keeps pixels exactly.
#include "base/png.h"
#include "pack_test_support.h"
#include "platform/files.h"

#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <csetjmp>
#include <cstdio>

namespace {

using packtest::TempDir;
using Px = std::array<int, 4>;

// Writes a PNG of any colour type and depth straight through libpng, to feed readPng kinds of
// file our own writer never makes. rows hold the packed samples as the PNG stores them.
struct RawPng {
    int width = 0, height = 0, colorType = PNG_COLOR_TYPE_RGB, bitDepth = 8;
    bool interlaced = false;
    // One entry per image row, so it needs height entries, each at least as long as the packed
    // row: three 4-bit pixels take 12 bits, which rounds up to two bytes.
    std::vector<std::vector<std::uint8_t>> rows;
    std::vector<png_color> palette;
    // Alpha by palette index, written as a tRNS chunk; left empty, no such chunk is written.
    std::vector<png_byte> paletteAlpha;
    // Makes writeRaw store key as the transparent gray level; while it is false, key is ignored.
    bool grayKey = false;
    png_color_16 key{};
};

// Sets only the header fields. The caller still fills in rows, and the palette or key where the
// colour type uses them.
RawPng raw(int width, int height, int colorType, int bitDepth, bool interlaced = false) {
    RawPng p;
    p.width = width;
    p.height = height;
    p.colorType = colorType;
    p.bitDepth = bitDepth;
    p.interlaced = interlaced;
    return p;
}

// Takes the picture by non-const reference because libpng wants writable row pointers. Returns
// false if the file cannot be opened, libpng reports an error, or closing fails.
bool writeRaw(const std::string& path, RawPng& p) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // Filled before setjmp, so a jump back from libpng finds the vector unchanged and its
    // destructor still runs on the normal return path.
    std::vector<png_bytep> rowPointers;
    for (auto& r : p.rows)
        rowPointers.push_back(r.data());
    // With no error handler of our own, libpng reports an error by jumping back here with a
    // non-zero value. Everything after this point relies on it for cleaning up.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, p.width, p.height, p.bitDepth, p.colorType,
                 p.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Palette and transparency must be set before png_write_info, which writes those chunks ahead
    // of the image data.
    if (!p.palette.empty()) png_set_PLTE(png, info, p.palette.data(), static_cast<int>(p.palette.size()));
    if (!p.paletteAlpha.empty())
        png_set_tRNS(png, info, p.paletteAlpha.data(), static_cast<int>(p.paletteAlpha.size()), nullptr);
    // The same libpng call as for palette alpha, but a gray image passes one colour to match
    // instead of an array.
    if (p.grayKey) png_set_tRNS(png, info, nullptr, 0, &p.key);
    png_write_info(png, info);
    // Takes complete rows even for an interlaced file; libpng picks out the pixels of each pass
    // itself.
    png_write_image(png, rowPointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes what stdio still buffers, so a late write error shows up only in this
    // result.
    return std::fclose(f) == 0;
}

// Groups the bytes by four, so a mismatch is printed pixel by pixel. The byte count must be a
// multiple of four.
std::vector<Px> pixelsOf(const RgbaPicture& p) {
    std::vector<Px> out;
    for (std::size_t i = 0; i < p.pixels.size(); i += 4)
        out.push_back({p.pixels[i], p.pixels[i + 1], p.pixels[i + 2], p.pixels[i + 3]});
    return out;
}

// The colour type sits at offset 25: 8 signature bytes, 4 of chunk length, 4 of chunk type, 4 each
// for width and height, then 1 for bit depth. On a missing or shorter file at() throws, which
// fails the test.
int colourTypeOfFile(const std::string& path) {
    return packtest::readBytes(path).at(25);
}

} // namespace

TEST(Png, WritesRgbaAndReadsItBackExactly) {
    TempDir dir;
    // Alpha is 0 wherever x + y divides by three, with colours mostly non-zero there, so the
    // comparison also proves that colour under full transparency survives. The largest values,
    // such as 4 * 50 = 200, still fit a byte.
    const auto picture = packtest::makePicture(7, 5, [](int x, int y) {
        return Px{x * 30, y * 50, 255 - x * y, (x + y) % 3 == 0 ? 0 : 128 + x};
    });
    const std::string path = (dir / "a.png").string();
    std::string error;
    ASSERT_TRUE(platform::writePng(path, picture, &error)) << error;
    EXPECT_EQ(colourTypeOfFile(path), PNG_COLOR_TYPE_RGB_ALPHA);
    RgbaPicture back;
    ASSERT_TRUE(readPng(path, back, &error)) << error;
    EXPECT_EQ(back.width, 7);
    EXPECT_EQ(back.height, 5);
    EXPECT_EQ(back.pixels, picture.pixels);
}

TEST(Png, WritesRgbWhenEveryPixelIsOpaque) {
    TempDir dir;
    const auto picture = packtest::makePicture(3, 4, [](int x, int y) { return Px{x, y, x + y, 255}; });
    const std::string path = (dir / "rgb.png").string();
    std::string error;
    ASSERT_TRUE(platform::writePng(path, picture, &error)) << error;
    // No alpha is stored in this file, so the reader has to supply the 255 that the pixel
    // comparison expects.
    EXPECT_EQ(colourTypeOfFile(path), PNG_COLOR_TYPE_RGB);
    RgbaPicture back;
    ASSERT_TRUE(readPng(path, back, &error)) << error;
    EXPECT_EQ(back.pixels, picture.pixels);
}

TEST(Png, ReadsEveryKindAsEightBitRgba) {
    TempDir dir;
    struct Case {
        const char* name;
        RawPng png;
        std::vector<Px> want;
    };
    std::vector<Case> cases;
    {
        RawPng p = raw(2, 1, PNG_COLOR_TYPE_GRAY, 1);
        // The leftmost pixel is the highest bit: 1 widens to 255 and 0 stays 0. The other six bits
        // are padding.
        p.rows = {{0b10000000}};
        cases.push_back({"gray1", p, {{255, 255, 255, 255}, {0, 0, 0, 255}}});
    }
    {
        RawPng p = raw(2, 1, PNG_COLOR_TYPE_GRAY, 8);
        p.rows = {{7, 200}};
        p.grayKey = true;
        p.key.gray = 7;
        cases.push_back({"gray_key", p, {{7, 7, 7, 0}, {200, 200, 200, 255}}});
    }
    {
        RawPng p = raw(2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8);
        p.rows = {{10, 20, 30, 255}};
        cases.push_back({"gray_alpha", p, {{10, 10, 10, 20}, {30, 30, 30, 255}}});
    }
    {
        RawPng p = raw(3, 1, PNG_COLOR_TYPE_PALETTE, 4);
        // Two indices per byte, high half first: 0x01 gives 0 and 1, 0x20 gives 2 and an unused
        // half.
        p.rows = {{0x01, 0x20}};
        p.palette = {{255, 0, 255}, {1, 2, 3}, {40, 50, 60}};
        p.paletteAlpha = {0, 255, 99};
        cases.push_back({"palette_trns", p, {{255, 0, 255, 0}, {1, 2, 3, 255}, {40, 50, 60, 99}}});
    }
    {
        RawPng p = raw(1, 1, PNG_COLOR_TYPE_RGB, 16);
        // Samples are stored high byte first, so 0x1234 has to come out as 0x12.
        p.rows = {{0x12, 0x34, 0xFF, 0xFF, 0x00, 0x00}};
        cases.push_back({"rgb16", p, {{0x12, 255, 0, 255}}});
    }
    {
        // Nine pixels still spread over five of the seven Adam7 passes. Each has its own red and
        // green pair, so a misplaced one is noticed.
        RawPng p = raw(3, 3, PNG_COLOR_TYPE_RGB_ALPHA, 8, true);
        std::vector<Px> want;
        for (int y = 0; y < 3; ++y) {
            std::vector<std::uint8_t> row;
            for (int x = 0; x < 3; ++x) {
                Px px{x * 10, y * 10, 99, 200 + x + y};
                for (int c : px)
                    row.push_back(static_cast<std::uint8_t>(c));
                want.push_back(px);
            }
            p.rows.push_back(row);
        }
        cases.push_back({"interlaced", p, want});
    }
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (dir / (std::string(c.name) + ".png")).string();
        ASSERT_TRUE(writeRaw(path, c.png));
        RgbaPicture picture;
        std::string error;
        ASSERT_TRUE(readPng(path, picture, &error)) << error;
        EXPECT_EQ(picture.width, c.png.width);
        EXPECT_EQ(picture.height, c.png.height);
        EXPECT_EQ(pixelsOf(picture), c.want);
    }
}

TEST(Png, BadFilesFailWithTheirName) {
    TempDir dir;
    const auto good = packtest::makePicture(16, 16, [](int x, int y) { return Px{x * y, x, y, 255}; });
    std::string error;
    ASSERT_TRUE(platform::writePng((dir / "good.png").string(), good, &error));
    const auto bytes = packtest::readBytes(dir / "good.png");

    auto truncated = bytes;
    // The closing IEND chunk takes 12 bytes, so cutting 20 also bites into the chunk before it.
    truncated.resize(bytes.size() - 20);
    packtest::writeBytes(dir / "truncated.png", truncated);
    auto corrupt = bytes;
    corrupt[45] ^= 0xFF; // inside the image data: the checksum no longer matches
    packtest::writeBytes(dir / "corrupt.png", corrupt);
    packtest::writeText(dir / "text.png", "hello, not a picture");
    auto header = bytes;
    // The 8 signature bytes alone pass as a PNG, so the failure must come from the absent header,
    // as "bad PNG" and not "not a PNG file".
    header.resize(8);
    packtest::writeBytes(dir / "signature_only.png", header);

    struct Case {
        const char* file;
        const char* message;
    };
    for (auto c : {Case{"missing.png", "cannot open"}, Case{"text.png", "not a PNG file"},
                   Case{"signature_only.png", "bad PNG"}, Case{"truncated.png", "bad PNG"},
                   Case{"corrupt.png", "bad PNG"}}) {
        SCOPED_TRACE(c.file);
        const std::string path = (dir / c.file).string();
        RgbaPicture picture;
        // A stale width, to prove that a failed read resets the picture.
        picture.width = 99;
        EXPECT_FALSE(readPng(path, picture, &error));
        // Searching backwards from position 0 can match only at the start. As error is shared by
        // all cases, this also shows that each failure replaces the previous message.
        EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_EQ(picture.width, 0);
        EXPECT_TRUE(picture.pixels.empty());
    }
}

TEST(Png, WriteRefusesBadPicturesAndUnwritablePaths) {
    TempDir dir;
    std::string error;
    RgbaPicture empty;
    EXPECT_FALSE(platform::writePng((dir / "e.png").string(), empty, &error));
    RgbaPicture mismatched;
    mismatched.width = 2;
    mismatched.height = 2;
    // Three bytes per pixel, where 2 x 2 RGBA needs 16.
    mismatched.pixels.resize(12);
    EXPECT_FALSE(platform::writePng((dir / "m.png").string(), mismatched, &error));
    EXPECT_FALSE(packtest::fs::exists(dir / "m.png"));

    const auto good = packtest::makePicture(1, 1, [](int, int) { return Px{1, 2, 3, 4}; });
    // The parent folders do not exist, and writePng is expected to fail here, not to create them.
    const std::string nowhere = (dir / "no" / "such" / "folder.png").string();
    EXPECT_FALSE(platform::writePng(nowhere, good, &error));
    EXPECT_EQ(error.rfind(nowhere + ": cannot be written", 0), 0u) << error;
}
