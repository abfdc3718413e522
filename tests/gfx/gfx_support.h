#pragma once
// Test helpers for the graphics core: an in-memory display behind the platform layer, a fixture
// that installs it, and builders for pictures and picture resources.

#include "gfx/back_buffer.h"
#include "gfx/image.h"
#include "platform/backend.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace gfx_test {

// A display held in memory. The test chooses its size, the pitches it reports and the format; the
// memory is laid out with the even-rounded pitches the game uses, and starts out filled with a
// sentinel byte so that stray writes show.
class FakeDisplay : public platform::Backend {
  public:
    static constexpr std::uint8_t kSentinel = 0xA5;

    // reportedX/Y are what displayProperties() says; layoutX/Y how the memory really is laid out.
    void configure(std::uint32_t width, std::uint32_t height, std::int32_t reportedX, std::int32_t reportedY,
                   std::int32_t layoutX, std::int32_t layoutY, std::uint32_t format) {
        props = {};
        props.cxWidth = width;
        props.cyHeight = height;
        props.cbxPitch = reportedX;
        props.cbyPitch = reportedY;
        props.cBPP = 16;
        props.ffFormat = format;
        layoutX_ = layoutX;
        layoutY_ = layoutY;
        std::int64_t lo = 0, hi = 0;
        for (std::int64_t cx : {std::int64_t(0), std::int64_t(width) - 1})
            for (std::int64_t cy : {std::int64_t(0), std::int64_t(height) - 1}) {
                std::int64_t at = cy * layoutY + cx * layoutX;
                lo = std::min(lo, at);
                hi = std::max(hi, at);
            }
        origin_ = static_cast<std::size_t>(-lo);
        memory.assign(static_cast<std::size_t>(hi - lo + 2), kSentinel);
    }
    void configure(std::uint32_t width, std::uint32_t height, std::uint32_t format = platform::kfDirect565) {
        auto rowPitch = static_cast<std::int32_t>(width * 2);
        configure(width, height, 2, rowPitch, 2, rowPitch, format);
    }

    // Byte offset of display pixel (x, y) in memory.
    std::size_t offsetOf(std::int64_t x, std::int64_t y) const {
        return static_cast<std::size_t>(std::int64_t(origin_) + y * layoutY_ + x * layoutX_);
    }
    std::uint16_t at(std::int64_t x, std::int64_t y) const {
        std::uint16_t v;
        std::memcpy(&v, memory.data() + offsetOf(x, y), 2);
        return v;
    }
    bool untouched() const {
        for (auto b : memory)
            if (b != kSentinel) return false;
        return true;
    }

    // What the game asked of the display.
    bool refuseOpen = false;
    bool refuseDraw = false;
    int opens = 0, begins = 0, ends = 0, closes = 0;
    int openFlags = -1;
    platform::WindowHandle openWindow = platform::kNoWindow;
    int boxes = 0;
    platform::WindowHandle boxOwner = platform::kNoWindow;
    std::u16string boxText, boxCaption;
    std::uint32_t boxStyle = 0xFFFFFFFF;
    std::vector<std::uint8_t> memory;
    platform::GXDisplayProperties props;

    const platform::MessageQueue& queued() const { return queue_; }

    bool getMessage(platform::Message& out) override {
        return popQueued(out) && out.message != platform::WM_QUIT;
    }
    std::uint32_t tickCount() override { return 0; }
    bool playSound(int) override { return false; }
    int openDisplay(platform::WindowHandle window, int flags) override {
        ++opens;
        openWindow = window;
        openFlags = flags;
        return refuseOpen ? 0 : 1;
    }
    platform::GXDisplayProperties displayProperties() override { return props; }
    void* beginDraw() override {
        ++begins;
        return refuseDraw ? nullptr : memory.data() + origin_;
    }
    void endDraw() override { ++ends; }
    // The rows the last present said had changed ([first, end)), and how many presents said so.
    void endDrawRows(std::uint32_t first, std::uint32_t end) override {
        rows = {first, end};
        ++rowReports;
        endDraw();
    }
    struct Rows {
        std::uint32_t first = 0, end = 0;
        bool operator==(const Rows&) const = default;
    };
    Rows rows;
    int rowReports = 0;
    void closeDisplay() override { ++closes; }
    void messageBox(platform::WindowHandle owner, const char16_t* text, const char16_t* caption,
                    std::uint32_t style) override {
        ++boxes;
        boxOwner = owner;
        boxText = text ? text : u"";
        boxCaption = caption ? caption : u"";
        boxStyle = style;
    }

  private:
    std::int32_t layoutX_ = 2, layoutY_ = 0;
    std::size_t origin_ = 0;
};

// Installs a fresh fake display (240 x 320, 565 unless a test reconfigures it) and removes the
// back buffer and the display after each test.
class DisplayTest : public ::testing::Test {
  protected:
    static constexpr platform::WindowHandle kWindow = 7;

    void SetUp() override {
        display.configure(240, 320);
        platform::setBackend(&display);
    }
    void TearDown() override {
        BackBuffer::destroyInstance();
        platform::setBackend(nullptr);
    }
    BackBuffer& openBuffer() {
        BackBuffer* b = BackBuffer::instance();
        EXPECT_NE(b, nullptr);
        EXPECT_TRUE(b->open(kWindow));
        return *b;
    }

    FakeDisplay display;
};

using Pixel = std::array<std::uint8_t, 4>;

inline Pixel pixelOf(const std::uint8_t* p) {
    return {p[0], p[1], p[2], p[3]};
}
inline Pixel pixelOf(const Image& image, std::int32_t x, std::int32_t y) {
    return pixelOf(image.pixels.get() + (std::size_t(y) * image.width + x) * 4);
}
inline Pixel pixelOf(BackBuffer& buffer, std::int32_t x, std::int32_t y) {
    return pixelOf(buffer.pixelAt(x, y));
}

// An image whose pixel (x, y) is colour(x, y).
template <class F> Image makeImage(std::int32_t width, std::int32_t height, F colour) {
    Image image;
    image.width = width;
    image.height = height;
    image.pixels.reset(new std::uint8_t[std::size_t(width) * height * 4]);
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x) {
            Pixel p = colour(x, y);
            std::memcpy(image.pixels.get() + (std::size_t(y) * width + x) * 4, p.data(), 4);
        }
    return image;
}

// Picture resource bytes, written field by field.
class PictureBytes {
  public:
    PictureBytes(std::int32_t width, std::int32_t height, std::int32_t runCount) {
        i32(width);
        i32(height);
        i32(runCount);
    }
    // Channel fields as stored: the game's resources sign-extend the byte (255 -> 0xFFFFFFFF).
    PictureBytes& run(std::int32_t start, std::int32_t length, std::uint32_t red, std::uint32_t green,
                      std::uint32_t blue) {
        i32(start);
        i32(length);
        i32(static_cast<std::int32_t>(red));
        i32(static_cast<std::int32_t>(green));
        i32(static_cast<std::int32_t>(blue));
        return *this;
    }
    PictureBytes& literal(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
        bytes.insert(bytes.end(), {red, green, blue});
        return *this;
    }
    PictureBytes& literals(int count, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
        for (int i = 0; i < count; ++i)
            literal(red, green, blue);
        return *this;
    }
    PictureBytes& raw(std::uint8_t b) {
        bytes.push_back(b);
        return *this;
    }
    PictureBytes& chop(std::size_t n) {
        bytes.resize(bytes.size() - n);
        return *this;
    }

    std::vector<std::uint8_t> bytes;

  private:
    void i32(std::int32_t v) {
        auto u = static_cast<std::uint32_t>(v);
        bytes.insert(bytes.end(),
                     {std::uint8_t(u), std::uint8_t(u >> 8), std::uint8_t(u >> 16), std::uint8_t(u >> 24)});
    }
};

} // namespace gfx_test
