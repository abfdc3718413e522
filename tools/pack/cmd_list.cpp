// quillmoor-pack list: what a resource pack holds.
#include "commands.h"
#include "pack_builder.h"

#include "gfx/image.h"
#include "platform/resource_strings.h"

#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

// Prints a table of what a pack holds, one line for each entry. runList opens the pack and passes
// each entry, with the bytes found under its type and number, to describe, which looks into those
// bytes for a short text. Content that does not parse is described as such in its line, so one bad
// resource does not stop the listing.
std::uint32_t bigEndian32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

// Picks the test by resource type; a type outside the four cases gets an empty text.
std::string describe(const platform::PackEntry& e, std::span<const std::uint8_t> bytes) {
    using platform::ResourceType;
    switch (e.type) {
    case ResourceType::Bin: {
        if (checkPicture(bytes, nullptr)) {
            // Reads little-endian on any host: the bytes 80 02 00 00 give 640. The top byte is
            // cast before its shift, so that a value of 128 or more is not shifted into the sign
            // bit of an int.
            auto le32 = [&](std::size_t at) {
                return static_cast<std::int32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                                 static_cast<std::uint32_t>(bytes[at + 3]) << 24);
            };
            return std::to_string(le32(0)) + "x" + std::to_string(le32(4));
        }
        // This goes by the number alone; the level is not decoded here.
        if (e.number >= 6000 && e.number <= 6019) return "level";
        return "not a picture";
    }
    case ResourceType::Wave: {
        packbuild::WaveFormat f;
        std::string error;
        if (!packbuild::parseWave(bytes, f, &error)) return "bad WAVE: " + error;
        char buf[96];
        // 22050 data bytes at 11025 bytes a second show as 2.00 s. A byte rate of 0 gives 0.00
        // instead of a division by zero.
        const double seconds = f.byteRate ? static_cast<double>(f.dataBytes) / f.byteRate : 0.0;
        std::snprintf(buf, sizeof buf, "%u Hz, %u-bit, %u channel%s, %.2f s", f.sampleRate, f.bitsPerSample,
                      f.channels, f.channels == 1 ? "" : "s", seconds);
        return buf;
    }
    case ResourceType::String: {
        std::string line = platform::formatStringLine(
            e.number, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        // Drops everything up to the first space, as the number has its own column already. In a
        // line without a space find returns npos, npos + 1 wraps to 0, and the whole line stays.
        return line.substr(line.find(' ') + 1);
    }
    case ResourceType::Icon:
        // A PNG has its 8-byte signature, then the length and name of the first chunk, then width
        // at 16 and height at 20, so 24 bytes must be there before they are read.
        if (bytes.size() >= 24 && std::memcmp(bytes.data(), "\x89PNG\r\n\x1a\n", 8) == 0)
            return "PNG " + std::to_string(bigEndian32(bytes.data() + 16)) + "x" +
                   std::to_string(bigEndian32(bytes.data() + 20));
        return "not a PNG";
    }
    return {};
}

int runList(const std::vector<std::string>& args) {
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: quillmoor-pack list PACK\n");
        return 2;
    }
    std::vector<std::uint8_t> bytes;
    std::string error;
    platform::ResourcePack pack;
    if (!packbuild::openPackFile(args[0], bytes, pack, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::printf("%-6s %6s %8s  %s\n", "TYPE", "NUMBER", "SIZE", "CONTENT");
    for (const platform::PackEntry& e : pack.entries())
        std::printf("%-6s %6u %8u  %s\n", platform::resourceTypeName(e.type), e.number, e.size,
                    describe(e, pack.find(e.type, e.number)).c_str());
    return 0;
}

const CommandRegistration reg{"list", "list PACK",
                              "list the resources of a pack: type, number, size, content", runList};

} // namespace
