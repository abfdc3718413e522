#pragma once
// A platform backend for unit tests: a clock the test sets, the game's texts from a map, sounds
// recorded instead of played, resources from a map, and a display in memory. Messages come only
// from what the code posts; getMessage returns false once the queue is empty.
//
//   qmtest::FakeBackend fake;   // installs itself; uninstalls when destroyed
//   fake.now = 1000;            // tickCount()
//   fake.strings[42] = u"<N/A>";
//   fake.addResource(platform::ResourceType::Bin, 6000, bytes);

#include "platform/backend.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace qmtest {

// The game's string table as the game ships it: texts 1 to 91 and 7017, by number.
const std::map<int, std::u16string>& gameStrings();

class FakeBackend : public platform::Backend {
  public:
    // Installs this backend with platform::setBackend unless install is false.
    explicit FakeBackend(bool install = true);
    ~FakeBackend() override;

    // ---- clock
    std::uint32_t now = 0;
    void advance(std::uint32_t ms) { now += ms; }
    std::uint32_t tickCount() override { return now; }

    // ---- strings: loadString cuts to the capacity and counts its calls
    std::map<int, std::u16string> strings = gameStrings();
    mutable int loadStringCalls = 0;
    int loadString(int number, char16_t* buffer, int capacity) const override;

    // ---- resources: the map first, then the resource pack (if one is set)
    std::map<std::pair<platform::ResourceType, int>, std::vector<std::uint8_t>> resources;
    void addResource(platform::ResourceType type, int number, std::vector<std::uint8_t> bytes);
    std::span<const std::uint8_t> findResource(int number, platform::ResourceType type) const override;

    // ---- sounds: every playSound, in order; playSound returns playSoundResult
    std::vector<int> sounds;
    bool playSoundResult = true;
    bool playSound(int number) override;

    // ---- messages
    bool getMessage(platform::Message& out) override;

    // ---- display: properties as set (default 240 x 320, RGB565, pitches 2 and 480), memory as
    // large as they need; negative pitches are allowed (beginDraw returns the pixel (0, 0)).
    void setDisplay(std::uint32_t width, std::uint32_t height, std::uint32_t format, std::int32_t xPitch,
                    std::int32_t yPitch, std::int32_t bitsPerPixel = 16);
    platform::GXDisplayProperties properties;
    std::vector<std::uint8_t> displayMemory;
    std::int32_t displayOrigin = 0; // offset of pixel (0, 0) in displayMemory
    int openDisplayResult = 1;      // what openDisplay returns
    bool beginDrawFails = false;    // beginDraw returns null
    bool displayOpen = false;
    int beginDrawCount = 0, endDrawCount = 0, closeDisplayCount = 0;
    // A 16-bit pixel of the display at (x, y).
    std::uint16_t pixel16(std::int32_t x, std::int32_t y) const;

    int openDisplay(platform::WindowHandle window, int flags) override;
    platform::GXDisplayProperties displayProperties() override { return properties; }
    void* beginDraw() override;
    void endDraw() override { ++endDrawCount; }
    void closeDisplay() override {
        displayOpen = false;
        ++closeDisplayCount;
    }
};

} // namespace qmtest
