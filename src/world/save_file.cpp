/*
 * Builds save paths and peeks at the head of a save image without touching any file itself. The
 * path is measured before it is assembled, so a refusal never leaves half a name behind. Reading
 * passes one cursor from get16 to get16, so values must be taken in file order.
 */
#include "world/save_file.h"

#include "platform/platform.h"
#include "world/text.h"

#include <cstring>

bool saveFilePath(std::int32_t heroClass, char* path, std::int32_t capacity) {
    if (!path || capacity < 1) return false;
    path[0] = 0;
    if (heroClass < 0 || heroClass > 3) return false;
    char16_t folder[kSavePathCapacity] = {};
    platform::documentsFolder(folder, kSavePathCapacity);
    const std::int32_t folderLength = textLength(folder);
    const auto nameLength = static_cast<std::int32_t>(std::strlen(kSaveFileName));
    // With 256 bytes and a 14-character name, a 240-character folder just fits (255 < 256); 241 is
    // refused.
    if (folderLength + nameLength + 1 >= capacity) return false; // the digit and the terminator
    std::int32_t n = narrowText(path, capacity, folder);
    std::memcpy(path + n, kSaveFileName, static_cast<std::size_t>(nameLength));
    n += nameLength;
    path[n++] = static_cast<char>('0' + heroClass);
    path[n] = 0;
    return true;
}

bool get16(std::uint8_t bigEndian, std::span<const std::uint8_t> image, std::size_t& cursor,
           std::int16_t& value) {
    // The first test keeps the unsigned subtraction from wrapping when the cursor is past the end.
    if (cursor > image.size() || image.size() - cursor < 2) return false;
    std::uint16_t word = 0;
    if (bigEndian) {
        word = static_cast<std::uint16_t>(image[cursor] << 8 | image[cursor + 1]);
    } else {
        // Copying bytes avoids a misaligned 16-bit read at an odd cursor.
        std::memcpy(&word, image.data() + cursor, 2);
    }
    value = static_cast<std::int16_t>(word);
    cursor += 2;
    return true;
}

std::int16_t readSaveProgress(const GameWorld& world, std::span<const std::uint8_t> image) {
    std::size_t cursor = 0;
    std::int16_t version = 0, levelsUnlocked = 0;
    if (!get16(world.saveBigEndian, image, cursor, version)) return 0;
    // Equal and older versions pass.
    if (version > world.saveVersion) return 0;
    if (!get16(world.saveBigEndian, image, cursor, levelsUnlocked)) return 0;
    return levelsUnlocked;
}
