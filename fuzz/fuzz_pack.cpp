// Resource packs come from outside with --resources: opening any bytes must either refuse them or
// give entries whose data lies inside the bytes, each found again by its type and number; and the
// check of what they hold, resource by resource and against what the game needs, takes or refuses
// an opened pack with a reason.
#include "model/resource_check.h"
#include "platform/resource_pack.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::ResourcePack pack;
    std::string error;
    if (!pack.open({data, size}, &error)) {
        if (error.empty() || !pack.empty()) std::abort();
        return 0;
    }
    unsigned sum = 0;
    const auto& entries = pack.entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const platform::PackEntry& e = entries[i];
        if (i > 0 && (entries[i - 1].type > e.type ||
                      (entries[i - 1].type == e.type && entries[i - 1].number >= e.number)))
            std::abort(); // the table is sorted and has no duplicates
        const auto bytes = pack.find(e.type, e.number);
        if (bytes.size() != e.size || (e.size && bytes.data() != data + e.offset)) std::abort();
        for (std::uint8_t b : bytes)
            sum += b; // every byte lies inside the input
    }
    std::string why;
    if (!checkResources(pack, &why) && why.empty()) std::abort();
    return static_cast<int>(sum & 0);
}
