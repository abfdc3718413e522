/*
 * Reads and builds resource packs: a 12-byte header, a table of 16-byte entries, then the data
 * they point to. open checks the whole table before accepting it, and find depends on that, using
 * a binary search and unchecked offsets. An opened pack refers to the caller's bytes without
 * copying them, so they must outlive both the pack and the spans find returns. writePack sorts its
 * input and lays it out so that it meets the checks in open.
 */
#include "platform/resource_pack.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace platform {

namespace {

constexpr std::uint8_t kMagic[4] = {'Q', 'M', 'P', 'K'};
constexpr std::uint32_t kVersion = 1;
constexpr std::size_t kHeaderSize = 12;
// An entry is a type byte, three zero bytes, then number, offset and size of four bytes each. open
// and writePack both spell out these positions, so a layout change must be made in both.
constexpr std::size_t kEntrySize = 16;

std::uint32_t readU32(const std::uint8_t* p) {
    // Lowest byte first, whatever the machine's own order: bytes 12, 1, 0, 0 give 12 + 256 = 268.
    // The casts come before the shifts because a byte would otherwise be widened to a signed int.
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void putU32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    out[at] = static_cast<std::uint8_t>(v);
    out[at + 1] = static_cast<std::uint8_t>(v >> 8);
    out[at + 2] = static_cast<std::uint8_t>(v >> 16);
    out[at + 3] = static_cast<std::uint8_t>(v >> 24);
}

bool validType(std::uint8_t t) {
    // Relies on the types being numbered without gaps from Bin to Icon; a type added after Icon
    // needs a new upper bound here.
    return t >= static_cast<std::uint8_t>(ResourceType::Bin) &&
           t <= static_cast<std::uint8_t>(ResourceType::Icon);
}

bool keyLess(ResourceType ta, std::uint32_t na, ResourceType tb, std::uint32_t nb) {
    // Type decides first and number only within a type, so BIN 900 comes before WAVE 1. Reading,
    // searching and writing must share this one order.
    return ta != tb ? ta < tb : na < nb;
}

std::string describe(std::size_t index, ResourceType type, std::uint32_t number) {
    return "entry " + std::to_string(index) + " (" + resourceTypeName(type) + " " + std::to_string(number) +
           ")";
}

bool fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

} // namespace

const char* resourceTypeName(ResourceType type) {
    switch (type) {
    case ResourceType::Bin:
        return "BIN";
    case ResourceType::Wave:
        return "WAVE";
    case ResourceType::String:
        return "STRING";
    case ResourceType::Icon:
        return "ICON";
    }
    return "?";
}

bool ResourcePack::open(std::span<const std::uint8_t> bytes, std::string* error) {
    // Emptied before any check, so after a failed open the pack finds nothing instead of serving
    // the previous contents.
    bytes_ = {};
    entries_.clear();

    const std::size_t fileSize = bytes.size();
    // Must come first: the magic, version and count reads below all lie within these 12 bytes.
    if (fileSize < kHeaderSize)
        return fail(error,
                    "not a resource pack: " + std::to_string(fileSize) + " bytes, too short for the header");
    if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        return fail(error, "not a resource pack: the file does not start with \"QMPK\"");
    const std::uint32_t version = readU32(bytes.data() + 4);
    if (version != kVersion)
        return fail(error, "resource pack version " + std::to_string(version) +
                               " is not supported (expected " + std::to_string(kVersion) + ")");
    const std::uint32_t count = readU32(bytes.data() + 8);
    // 64-bit arithmetic: a hostile count must not wrap the table size.
    const std::uint64_t tableEnd = kHeaderSize + std::uint64_t{count} * kEntrySize;
    if (tableEnd > fileSize)
        return fail(error, "truncated resource pack: the table of " + std::to_string(count) +
                               " entries needs " + std::to_string(tableEnd) + " bytes, the file has " +
                               std::to_string(fileSize));

    std::vector<PackEntry> entries;
    // Comes after the table size check, so the count is already bounded by the file size and
    // cannot ask for an absurd amount of memory.
    entries.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* e = bytes.data() + kHeaderSize + std::size_t{i} * kEntrySize;
        if (!validType(e[0]))
            return fail(error,
                        "entry " + std::to_string(i) + ": unknown resource type " + std::to_string(e[0]));
        if (e[1] != 0 || e[2] != 0 || e[3] != 0)
            return fail(error, "entry " + std::to_string(i) + ": reserved bytes are not zero");
        PackEntry entry;
        entry.type = static_cast<ResourceType>(e[0]);
        entry.number = readU32(e + 4);
        entry.offset = readU32(e + 8);
        entry.size = readU32(e + 12);
        // With 2 entries the table ends at 12 + 32 = 44; in a 100-byte file offset 60 with size 40
        // just fits and size 41 fails. The sum is 64-bit since two 32-bit values can overflow. An
        // empty resource may sit exactly at the end of the file.
        if (entry.offset < tableEnd || std::uint64_t{entry.offset} + entry.size > fileSize)
            return fail(error, describe(i, entry.type, entry.number) + ": data at offset " +
                                   std::to_string(entry.offset) + ", size " + std::to_string(entry.size) +
                                   " lies outside the resource area (bytes " + std::to_string(tableEnd) +
                                   " to " + std::to_string(fileSize) + ")");
        if (!entries.empty()) {
            const PackEntry& prev = entries.back();
            // Tested before the order, because equal keys would fail that test too and get the
            // less exact message. Comparing neighbours is enough: if each key is above the one
            // before, the whole table is sorted and unique.
            if (prev.type == entry.type && prev.number == entry.number)
                return fail(error, describe(i, entry.type, entry.number) + ": duplicate resource");
            if (!keyLess(prev.type, prev.number, entry.type, entry.number))
                return fail(error, describe(i, entry.type, entry.number) +
                                       ": entries are not sorted by type and number");
        }
        entries.push_back(entry);
    }

    // Stored only once every entry has passed, so a half-checked table is never visible to find.
    bytes_ = bytes;
    entries_ = std::move(entries);
    return true;
}

std::span<const std::uint8_t> ResourcePack::find(ResourceType type, std::uint32_t number) const {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), std::pair{type, number},
                               [](const PackEntry& e, const std::pair<ResourceType, std::uint32_t>& key) {
                                   return keyLess(e.type, e.number, key.first, key.second);
                               });
    // The search gives the first entry not below the key, which may be the next larger one or the
    // end, so the match must be confirmed. A missing resource and one of size 0 both come back as
    // an empty span.
    if (it == entries_.end() || it->type != type || it->number != number) return {};
    return bytes_.subspan(it->offset, it->size);
}

bool writePack(std::vector<PackInput> resources, std::vector<std::uint8_t>& out, std::string* error) {
    // Sorts the function's own copy, leaving the caller's list as it was; it also brings
    // duplicates next to each other for the check below.
    std::stable_sort(resources.begin(), resources.end(), [](const PackInput& a, const PackInput& b) {
        return keyLess(a.type, a.number, b.type, b.number);
    });
    std::uint64_t total = kHeaderSize + std::uint64_t{resources.size()} * kEntrySize;
    for (std::size_t i = 0; i < resources.size(); ++i) {
        const PackInput& r = resources[i];
        if (!validType(static_cast<std::uint8_t>(r.type)))
            return fail(error, "resource " + std::to_string(r.number) + " has an unknown type");
        if (i > 0 && resources[i - 1].type == r.type && resources[i - 1].number == r.number)
            return fail(error, std::string("duplicate resource ") + resourceTypeName(r.type) + " " +
                                   std::to_string(r.number));
        total += r.bytes.size();
    }
    // Offsets and sizes are stored in 32 bits; bounding the total here means none of the casts
    // below can lose bits. Up to this point out is untouched, so a failure leaves it as it was.
    if (total > std::numeric_limits<std::uint32_t>::max())
        return fail(error,
                    "the resources add up to " + std::to_string(total) + " bytes, more than a pack can hold");

    // The zero fill also supplies the three reserved bytes of each entry, which open insists are
    // zero.
    out.assign(static_cast<std::size_t>(total), 0);
    std::memcpy(out.data(), kMagic, sizeof kMagic);
    putU32(out, 4, kVersion);
    putU32(out, 8, static_cast<std::uint32_t>(resources.size()));
    // Data follows the table without padding: two resources of 5 and 3 bytes get offsets 44 and
    // 49, and the pack is 52 bytes long.
    std::size_t offset = kHeaderSize + resources.size() * kEntrySize;
    for (std::size_t i = 0; i < resources.size(); ++i) {
        const PackInput& r = resources[i];
        const std::size_t at = kHeaderSize + i * kEntrySize;
        out[at] = static_cast<std::uint8_t>(r.type);
        putU32(out, at + 4, r.number);
        putU32(out, at + 8, static_cast<std::uint32_t>(offset));
        putU32(out, at + 12, static_cast<std::uint32_t>(r.bytes.size()));
        // An empty vector may hand out a null pointer, which memcpy must not be given even for 0
        // bytes; the entry itself is still written.
        if (!r.bytes.empty()) std::memcpy(out.data() + offset, r.bytes.data(), r.bytes.size());
        offset += r.bytes.size();
    }
    return true;
}

} // namespace platform
