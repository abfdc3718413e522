/*
 * Returns the bytes between two external symbols as a span, without copying them.
 */
#include "data/embedded_pack.h"

extern "C" const std::uint8_t quillmoor_pack_begin[];
extern "C" const std::uint8_t quillmoor_pack_end[];

std::span<const std::uint8_t> embeddedPack() {
    return {quillmoor_pack_begin, static_cast<std::size_t>(quillmoor_pack_end - quillmoor_pack_begin)};
}
