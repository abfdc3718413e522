#pragma once
// The resource pack: every picture, level, sound, text and the icon of the game in one file,
// found by type and number. The build embeds the pack compiled from resources/; --resources loads
// another one. Layout (little-endian):
//   "QMPK", u32 version (1), u32 entry count,
//   entries of 16 bytes sorted by (type, number): u8 type, 3 zero bytes, u32 number, u32 offset, u32 size,
//   then the resource bytes; every offset and size lies inside the file.
// String resources are the text's bytes (ASCII), without a terminator.

#include "platform/platform.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform {

struct PackEntry {
    ResourceType type = ResourceType::Bin;
    std::uint32_t number = 0;
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
};

class ResourcePack {
  public:
    // Checks the container (magic, version, entry table, bounds, order, no duplicates). The bytes
    // must outlive the pack. On failure the pack stays empty and error says what is wrong.
    bool open(std::span<const std::uint8_t> bytes, std::string* error);
    std::span<const std::uint8_t> find(ResourceType type, std::uint32_t number) const;
    const std::vector<PackEntry>& entries() const { return entries_; }
    std::span<const std::uint8_t> bytes() const { return bytes_; }
    bool empty() const { return entries_.empty(); }

  private:
    std::span<const std::uint8_t> bytes_;
    std::vector<PackEntry> entries_;
};

struct PackInput {
    ResourceType type = ResourceType::Bin;
    std::uint32_t number = 0;
    std::vector<std::uint8_t> bytes;
};
// Builds a pack file from resources in any order; false with a message on duplicates.
bool writePack(std::vector<PackInput> resources, std::vector<std::uint8_t>& out, std::string* error);

const char* resourceTypeName(ResourceType type); // "BIN", "WAVE", "STRING", "ICON"

} // namespace platform
