#pragma once
// The game's one display object: a 32-bit RGBA off-screen picture as large as the display,
// converted to the 16-bit display once per frame.

#include "platform/platform.h"

#include <cstdint>
#include <memory>

class BackBuffer {
  public:
    // Created on first call, the same object afterwards; null when creation fails.
    static BackBuffer* instance();
    // Destroys the instance (closing the display); the next instance() creates a new one.
    static void destroyInstance();

    virtual ~BackBuffer();

    bool open(platform::WindowHandle window);
    bool close();
    bool present();
    bool clear(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha);
    bool fillRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, std::uint8_t red,
                  std::uint8_t green, std::uint8_t blue);

    bool isOpen() const { return pixels != nullptr; }
    std::int32_t width() const { return static_cast<std::int32_t>(properties.cxWidth); }
    std::int32_t height() const { return static_cast<std::int32_t>(properties.cyHeight); }
    std::uint8_t* pixelAt(std::int32_t x, std::int32_t y) {
        return pixels + (std::size_t(y) * width() + x) * 4;
    }

    platform::WindowHandle window = platform::kNoWindow;
    std::unique_ptr<std::uint8_t[]> raw; // the allocation, one pixel larger than the picture
    std::uint8_t* pixels = nullptr;      // raw rounded up to a multiple of 4 bytes
    platform::GXDisplayProperties properties;

  private:
    BackBuffer() = default;
    bool closed_ = false;
    bool displayOpen_ = false; // the display was opened and must be closed
};

// Stores the 32-bit value into count consecutive words (at least one).
void fillWords(std::uint32_t* destination, std::int32_t count, std::uint32_t value);
