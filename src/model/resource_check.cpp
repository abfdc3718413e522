#include "model/resource_check.h"

#include "gfx/image.h"
#include "model/level_data.h"

#include <cstring>

namespace {
std::uint32_t le32(const std::uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }
std::uint16_t le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

bool isLevelNumber(std::uint32_t n) { return n >= 6000 && n <= 6019; }
bool carriesMap(std::uint32_t n) { return n >= 6000 && n <= 6004; }
} // namespace

bool checkWave(std::span<const std::uint8_t> bytes, std::string* error) {
    auto bad = [&](const char* what) {
        if (error) *error = what;
        return false;
    };
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) || std::memcmp(bytes.data() + 8, "WAVE", 4))
        return bad("not a RIFF WAVE file");
    std::size_t at = 12;
    bool haveFormat = false, haveData = false;
    while (at + 8 <= bytes.size()) {
        const std::uint8_t* chunk = bytes.data() + at;
        std::uint32_t size = le32(chunk + 4);
        if (size > bytes.size() - at - 8) return bad("a WAVE chunk runs past the end");
        if (!std::memcmp(chunk, "fmt ", 4)) {
            if (size < 16) return bad("the WAVE format chunk is too short");
            if (le16(chunk + 8) != 1) return bad("the WAVE data is not PCM");
            if (le16(chunk + 10) != 1) return bad("the WAVE sound is not mono");
            std::uint16_t bits = le16(chunk + 22);
            if (bits != 8 && bits != 16) return bad("the WAVE sound is neither 8 nor 16 bits");
            haveFormat = true;
        } else if (!std::memcmp(chunk, "data", 4)) {
            haveData = true;
        }
        at += 8 + size + (size & 1);
    }
    if (!haveFormat) return bad("the WAVE file has no format chunk");
    if (!haveData) return bad("the WAVE file has no data chunk");
    return true;
}

bool checkLevelResource(std::span<const std::uint8_t> bytes, bool withMap, std::string* error) {
    LevelData level;
    std::vector<std::uint16_t> pictureIds;
    return decodeLevel(bytes, withMap, level, pictureIds, error);
}

bool checkResources(const platform::ResourcePack& pack, std::string* error) {
    std::string what;
    for (const auto& e : pack.entries()) {
        auto bytes = pack.find(e.type, e.number);
        auto name = std::string(platform::resourceTypeName(e.type)) + " " + std::to_string(e.number);
        bool ok = true;
        switch (e.type) {
        case platform::ResourceType::Bin:
            ok = isLevelNumber(e.number) ? checkLevelResource(bytes, carriesMap(e.number), &what) : checkPicture(bytes, &what);
            break;
        case platform::ResourceType::Wave: ok = checkWave(bytes, &what); break;
        case platform::ResourceType::String:
            for (auto b : bytes)
                if (b > 126 || (b < 32 && b != '\n')) {
                    ok = false;
                    what = "the text holds a character outside printable ASCII";
                    break;
                }
            break;
        case platform::ResourceType::Icon: break;
        }
        if (!ok) {
            if (error) *error = name + ": " + what;
            return false;
        }
    }
    return true;
}
