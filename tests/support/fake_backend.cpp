/*
 * Stands in for the platform: it serves strings and resources from maps, records the sounds
 * played, hands out queued messages and keeps the display in ordinary memory. setDisplay lays out
 * that memory and finds where pixel (0, 0) is; beginDraw hands out the address and pixel16 reads
 * the result with the same pitches. Public result fields let a test make opening the display,
 * drawing or playing a sound fail.
 */
#include "support/fake_backend.h"

#include <cstdlib>
#include <cstring>

namespace qmtest {

// The table is built on the first call and then shared, and it is const, so a test that wants
// other texts needs its own copy. Unused numbers such as 6 and 22 have no entry at all.
const std::map<int, std::u16string>& gameStrings() {
    static const std::map<int, std::u16string> table = {
        {1, u"Main Menu"},
        {2, u"Continue"},
        {3, u"New"},
        {4, u"Quit Game"},
        {5, u"Options"},
        {7, u"New Game"},
        {8, u"Delete Old?"},
        {9, u"No"},
        {10, u"Menu"},
        {11, u"Inventory"},
        {12, u"Stats"},
        {13, u"Quests"},
        {14, u"Save"},
        {15, u"Intro"},
        {16, u"<Item>"},
        {17, u"Equip/Use"},
        {18, u"Unequip"},
        {19, u"Drop"},
        {20, u"Upgrade"},
        {21, u"ItemList"},
        {23, u"Trade"},
        {24, u"Buy"},
        {25, u"Sell"},
        {26, u"Buy Five"},
        {27, u"Buy One"},
        {28, u"Details"},
        {29, u"Sell One"},
        {30, u"Sell All"},
        {31, u"HP/MAX"},
        {32, u"MP/MAX"},
        {33, u"STR"},
        {34, u"DEX"},
        {35, u"DEF"},
        {36, u"SPD"},
        {37, u"STL"},
        {38, u"Save And Travel?"},
        {39, u"<empty>"},
        {40, u"*"},
        {42, u"<N/A>"},
        {43, u"CLS"},
        {44, u"LVL"},
        {45, u"XP"},
        {46, u"WPN"},
        {47, u"PTS"},
        {48, u" NONE"},
        {49, u" "},
        {50, u"g"},
        {51, u"ALL"},
        {52, u"/"},
        {53, u"+"},
        {54, u"-"},
        {55, u"CLS/LVL"},
        {56, u"1"},
        {57, u"DMG"},
        {58, u"DEL"},
        {59, u"PRICE"},
        {60, u":"},
        {61, u"HP"},
        {62, u"MP"},
        {64, u"Verolith"},
        {65, u"MNY"},
        {66, u"Cannot Equip"},
        {67, u"Requires level "},
        {68, u"Requires "},
        {69, u"Item unequipped"},
        {70, u"Equipped!"},
        {71, u"Cannot sell"},
        {72, u"Inventory full"},
        {73, u"No coins"},
        {74, u"Cannot drop"},
        {75, u"Cannot drop equipped"},
        {76, u"No points"},
        {80, u"x"},
        {81, u"ambush!"},
        {82, u"double strike"},
        {84, u"Level "},
        {86, u"Death, lost XP:"},
        {87, u"Saved"},
        {7017, u"Quillmoor Pocket PC"},
    };
    return table;
}

// The display is laid out before the backend is installed, so code that finds this backend also
// finds a usable display. The row pitch of 480 is 240 pixels of 2 bytes.
FakeBackend::FakeBackend(bool install) {
    setDisplay(240, 320, platform::kfDirect565, 2, 480);
    if (install) platform::setBackend(this);
}

FakeBackend::~FakeBackend() = default; // the base uninstalls it

// Returns the number of characters copied, without the terminator, and cuts a text that does not
// fit: "Main Menu" with capacity 5 gives "Main" and 4. Without a buffer or room nothing is
// written, but the call still counts.
int FakeBackend::loadString(int number, char16_t* buffer, int capacity) const {
    ++loadStringCalls;
    if (!buffer || capacity <= 0) return 0;
    auto it = strings.find(number);
    if (it == strings.end()) {
        buffer[0] = 0;
        return 0;
    }
    int n = 0;
    for (; n < capacity - 1 && n < static_cast<int>(it->second.size()); ++n)
        buffer[n] = it->second[n];
    buffer[n] = 0;
    return n;
}

// A second call with the same type and number replaces the bytes, which ends the life of any span
// findResource gave for the old ones.
void FakeBackend::addResource(platform::ResourceType type, int number, std::vector<std::uint8_t> bytes) {
    resources[{type, number}] = std::move(bytes);
}

// Added resources hide those of the base class. The span looks into the map's own vector and
// copies nothing.
std::span<const std::uint8_t> FakeBackend::findResource(int number, platform::ResourceType type) const {
    auto it = resources.find({type, number});
    if (it != resources.end()) return it->second;
    return Backend::findResource(number, type);
}

bool FakeBackend::playSound(int number) {
    // Recorded before the result is returned, so a sound that is made to fail is listed too.
    sounds.push_back(number);
    return playSoundResult;
}

bool FakeBackend::getMessage(platform::Message& out) {
    // An empty queue gives false at once instead of waiting, so a message loop ends when the
    // test's messages run out. WM_QUIT also gives false, but out is filled.
    if (!popQueued(out)) return false;
    return out.message != platform::WM_QUIT;
}

void FakeBackend::setDisplay(std::uint32_t width, std::uint32_t height, std::uint32_t format,
                             std::int32_t xPitch, std::int32_t yPitch, std::int32_t bitsPerPixel) {
    properties = {width, height, xPitch, yPitch, bitsPerPixel, format};
    std::int32_t w = static_cast<std::int32_t>(width), h = static_cast<std::int32_t>(height);
    std::int32_t bytes = (bitsPerPixel + 7) / 8;
    std::int32_t span = 0;
    displayOrigin = 0;
    if (w > 0 && h > 0) {
        // The distance from the first byte to the last, whatever the sign of the pitches: for 240
        // x 320 with pitches 2 and 480 it is 239 * 2 + 319 * 480 + 2 = 153600 bytes.
        span = (w - 1) * std::abs(xPitch) + (h - 1) * std::abs(yPitch) + bytes;
        // With a negative pitch, pixel (0, 0) lies at the far end of the memory. A y pitch of -480
        // over 320 rows puts it at 319 * 480 = 153120, and later rows step back towards 0.
        if (xPitch < 0) displayOrigin += (w - 1) * -xPitch;
        if (yPitch < 0) displayOrigin += (h - 1) * -yPitch;
    }
    displayMemory.assign(static_cast<std::size_t>(span), 0);
}

std::uint16_t FakeBackend::pixel16(std::int32_t x, std::int32_t y) const {
    std::int32_t at = displayOrigin + x * properties.cbxPitch + y * properties.cbyPitch;
    std::uint16_t value = 0;
    // A position outside the memory reads as 0. The copy avoids needing an aligned address.
    if (at >= 0 && static_cast<std::size_t>(at) + 2 <= displayMemory.size())
        std::memcpy(&value, &displayMemory[at], 2);
    return value;
}

int FakeBackend::openDisplay(platform::WindowHandle, int) {
    displayOpen = openDisplayResult != 0;
    return openDisplayResult;
}

void* FakeBackend::beginDraw() {
    // Failed attempts are counted as well. An empty display, as after setDisplay with a zero size,
    // also gives null.
    ++beginDrawCount;
    if (beginDrawFails || displayMemory.empty()) return nullptr;
    return displayMemory.data() + displayOrigin;
}

} // namespace qmtest
