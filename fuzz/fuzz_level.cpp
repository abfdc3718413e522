// Level resources from outside: decoding must refuse or succeed without reading or writing out of
// bounds, with the map layers and without, and a decoded level must encode to a fixed point.
#include "model/level_data.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, size);
    for (bool withMap : {true, false}) {
        LevelData level;
        std::vector<std::uint16_t> pictureIds;
        std::string error;
        LevelDecodeReport report;
        if (!decodeLevel(bytes, withMap, level, pictureIds, &error, &report)) {
            if (error.empty()) std::abort(); // a refusal always says why
            continue;
        }
        if (report.bytesRead > size) std::abort();
        if (!checkLevelEncodable(level, pictureIds, withMap, &error)) std::abort();
        const auto again = encodeLevel(level, pictureIds, withMap);
        LevelData back;
        std::vector<std::uint16_t> backIds;
        if (!decodeLevel(again, withMap, back, backIds, &error)) std::abort();
        if (encodeLevel(back, backIds, withMap) != again) std::abort();
    }
    LevelData level;
    std::string error;
    if (!decodeLevelMap(bytes, level, &error) && error.empty()) std::abort();
    return 0;
}
