// Encoding pictures into the game's run-length format, and the round trip through the decoder.
#include "gfx/image.h"
#include "gfx/picture_encode.h"
#include "pack_test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

using Px = std::array<int, 4>;

// Builds the expected bytes by hand, in the order of the format: width, height, number of runs,
// the runs, then the pixels outside the runs. Each method returns the object, so the calls can be
// chained.
struct Expected {
    std::vector<std::uint8_t> bytes;
    // Writes the lowest byte first whatever the machine's byte order: 0xFFFFFFC8 becomes C8 FF FF
    // FF.
    Expected& i32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        return *this;
    }
    // A run takes 20 bytes, as each colour channel fills a whole 32-bit field. Start and length
    // count pixels in file order, not bytes.
    Expected& run(std::uint32_t start, std::uint32_t length, std::uint32_t r, std::uint32_t g,
                  std::uint32_t b) {
        return i32(start).i32(length).i32(r).i32(g).i32(b);
    }
    // A pixel outside the runs takes three bytes, with neither alpha nor padding.
    Expected& rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        bytes.insert(bytes.end(), {r, g, b});
        return *this;
    }
};

// Copies the decoder's four-byte pixels into the type that the encoder accepts, so that a decoded
// image can be encoded again.
RgbaPicture toRgba(const Image& image) {
    RgbaPicture p;
    p.width = image.width;
    p.height = image.height;
    p.pixels.assign(image.pixels.get(),
                    image.pixels.get() + static_cast<std::size_t>(image.width) * image.height * 4);
    return p;
}

// A picture with flat areas, noise, runs that cross rows and transparent patches of many colours.
RgbaPicture mixedPicture(int width, int height) {
    std::uint32_t seed = 12345;
    return packtest::makePicture(width, height, [&](int x, int y) -> Px {
        // The fixed seed and unsigned wrap-around give the same picture on each run. makePicture
        // calls this row by row from the top, and the state advances for each pixel, flat ones
        // included.
        seed = seed * 1103515245u + 12345u;
        const int noise = static_cast<int>(seed >> 16) & 0xFF;
        // The order of these tests matters: the first three rows stay flat because they are
        // decided before the transparent diagonals.
        if (y < 3) return {200, 130, 255, 255};                           // flat, spans rows
        // These colours vary, so they can merge into equal pixels only if the encoder ignores the
        // colour of transparent pixels.
        if ((x + y) % 11 == 0) return {noise, 255 - noise, noise / 2, 0}; // transparent, any colour
        if (x < width / 3) return {noise, noise, noise, 255};             // noise
        // On odd columns this is opaque magenta, the same colour that stands for transparency in
        // the encoded form.
        if (x < 2 * width / 3) return {x % 2 ? 255 : 0, 0, 255, 255};     // opaque magenta among others
        // Both alpha values count as opaque, 128 being the lowest that does. The channels lie
        // around 128, where sign extension begins to change the stored value.
        return {128, 127, 129, noise < 128 ? 255 : 128};                  // alpha at the boundary
    });
}

} // namespace

TEST(EncodePicture, LiteralsRunFromTheBottomRowUp) {
    // Top row A B, bottom row C D: the file starts with the bottom-left pixel.
    const Px a{1, 2, 3, 255}, b{4, 5, 6, 255}, c{7, 8, 9, 255}, d{10, 11, 12, 255};
    auto picture =
        packtest::makePicture(2, 2, [&](int x, int y) { return y == 0 ? (x ? b : a) : (x ? d : c); });
    Expected e;
    // No two neighbours are equal, so the run count is 0 and the bottom row C D comes before the
    // top row A B.
    e.i32(2).i32(2).i32(0).rgb(7, 8, 9).rgb(10, 11, 12).rgb(1, 2, 3).rgb(4, 5, 6);
    EXPECT_EQ(encodePicture(picture), e.bytes);
}

TEST(EncodePicture, RunsCrossRowsAndStoreChannelsSignExtended) {
    // Bottom row X Y Y, top row Y Z Z: in file order X Y Y Y Z Z.
    const Px x{9, 9, 9, 255}, y{200, 0, 128, 255}, z{127, 255, 1, 255};
    auto picture = packtest::makePicture(3, 2, [&](int col, int row) {
        if (row == 1) return col == 0 ? x : y;
        return col == 0 ? y : z;
    });
    Expected e;
    e.i32(3).i32(2).i32(2);
    // Pixel 0 is X, so the Y run starts at 1 and covers the two Y of the bottom row and the one
    // that begins the row above. Channels of 128 and more are stored as negative numbers: 200 is
    // 0xC8 and becomes 0xFFFFFFC8, while 127 in the next run stays 0x7F.
    e.run(1, 3, 0xFFFFFFC8u, 0, 0xFFFFFF80u);
    e.run(4, 2, 0x7F, 0xFFFFFFFFu, 1);
    // X is in no run, so it follows after all the runs although it is the first pixel of the file.
    e.rgb(9, 9, 9);
    EXPECT_EQ(encodePicture(picture), e.bytes);
}

TEST(EncodePicture, AFlatPictureIsOneRunWithoutLiterals) {
    auto picture = packtest::makePicture(5, 4, [](int, int) { return Px{0, 0, 0, 255}; });
    Expected e;
    // All 5 * 4 = 20 pixels form one run across the four rows, and nothing follows it.
    e.i32(5).i32(4).i32(1).run(0, 20, 0, 0, 0);
    EXPECT_EQ(encodePicture(picture), e.bytes);
}

TEST(EncodePicture, TransparentPixelsBecomeMagenta) {
    // Alpha 0 and 127 are transparent whatever their colour, so they join into one magenta run;
    // alpha 128 keeps its colour.
    const Px px[3] = {{10, 20, 30, 0}, {99, 99, 99, 127}, {1, 2, 3, 128}};
    auto picture = packtest::makePicture(3, 1, [&](int x, int) { return px[x]; });
    Expected e;
    // The first two pixels differ in colour and still give one run of length 2. Magenta's 255 is
    // sign-extended to 0xFFFFFFFF.
    e.i32(3).i32(1).i32(1).run(0, 2, 0xFFFFFFFFu, 0, 0xFFFFFFFFu).rgb(1, 2, 3);
    EXPECT_EQ(encodePicture(picture), e.bytes);

    Image image;
    ASSERT_TRUE(decodePicture(image, e.bytes));
    applyColorKey(image, 255, 0, 255);
    // The colour key turns magenta into all zeros. The original colours of the transparent pixels
    // are lost, and the alpha of 128 comes back as 255.
    const std::uint8_t keyed[12] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 255};
    EXPECT_EQ(0, std::memcmp(image.pixels.get(), keyed, sizeof keyed));
}

TEST(EncodePicture, RefusesEmptyOrInconsistentPictures) {
    RgbaPicture p;
    EXPECT_TRUE(encodePicture(p).empty());
    p.width = 2;
    p.height = 2;
    // Two by two pixels need 16 bytes, so this is one byte short.
    p.pixels.resize(15);
    EXPECT_TRUE(encodePicture(p).empty());
    // The product of two negative sides is positive, so 16 bytes match the size again. The signs
    // have to be checked on their own.
    p.width = -2;
    p.height = -2;
    p.pixels.resize(16);
    EXPECT_TRUE(encodePicture(p).empty());
}

TEST(EncodePicture, DecodesBackAndReencodesByteForByte) {
    // The sizes include a single pixel, a single column and a single row. The 64x1 picture lies
    // within the flat rows and is one colour, while 37x23 reaches all the branches of
    // mixedPicture.
    for (auto [w, h] : {std::pair{1, 1}, {37, 23}, {24, 24}, {1, 50}, {64, 1}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        const RgbaPicture source = mixedPicture(w, h);
        const auto bytes = encodePicture(source);
        std::string error;
        // The encoder's output must also pass the stand-alone check, whose message is shown if it
        // doesn't.
        ASSERT_TRUE(checkPicture(bytes, &error)) << error;

        Image image;
        ASSERT_TRUE(decodePicture(image, bytes));
        ASSERT_EQ(image.width, w);
        ASSERT_EQ(image.height, h);
        for (std::size_t i = 0; i < source.pixels.size(); i += 4) {
            // The same threshold as in the encoder: alpha 127 is transparent, 128 is not.
            const bool transparent = source.pixels[i + 3] < 128;
            // Without a colour key the decoder returns transparent pixels as opaque magenta, so
            // the expected alpha is 255 for each pixel.
            const std::uint8_t want[4] = {transparent ? std::uint8_t{255} : source.pixels[i],
                                          transparent ? std::uint8_t{0} : source.pixels[i + 1],
                                          transparent ? std::uint8_t{255} : source.pixels[i + 2], 255};
            ASSERT_EQ(0, std::memcmp(image.pixels.get() + i, want, 4)) << "pixel " << i / 4;
        }
        // The decoded image is opaque throughout, with magenta where the source was transparent.
        // It still has to give the same bytes, so the encoder must treat real magenta and
        // transparent pixels alike.
        EXPECT_EQ(encodePicture(toRgba(image)), bytes);
    }
}

TEST(EncodePicture, TheGamesOwnArtReencodesByteForByte) {
    const packtest::fs::path art = packtest::fs::path(QM_SOURCE_DIR) / "resources" / "art";
    // The art is part of the tree: a missing or empty folder is a fault, not a pass.
    ASSERT_TRUE(packtest::fs::is_directory(art)) << art;
    bool anyPicture = false;
    for (auto& entry : packtest::fs::recursive_directory_iterator(art)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".png") continue;
        anyPicture = true;
        SCOPED_TRACE(entry.path().string());
        RgbaPicture picture;
        std::string error;
        ASSERT_TRUE(readPng(entry.path().string(), picture, &error)) << error;
        const auto bytes = encodePicture(picture);
        Image image;
        ASSERT_TRUE(decodePicture(image, bytes));
        EXPECT_EQ(encodePicture(toRgba(image)), bytes);
    }
    EXPECT_TRUE(anyPicture) << "no PNG under " << art;
}
