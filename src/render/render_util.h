#pragma once
// Small helpers shared by the drawing code: the open back buffer, entity rows looked up safely and
// screen positions held in a range the blitters can take.

#include "gfx/back_buffer.h"
#include "model/game_world.h"

#include <algorithm>
#include <cstdint>

namespace render_detail {

// The back buffer when it is open, otherwise null (nothing is drawn).
inline BackBuffer* openBuffer() {
    BackBuffer* buffer = BackBuffer::instance();
    return buffer && buffer->isOpen() ? buffer : nullptr;
}

// Row r of the entity table, or null when the world is not bound or r lies outside it.
inline std::int16_t* entityRow(const GameWorld& world, std::int32_t r) {
    if (!world.entities || r < 0 || r >= world.entityCount) return nullptr;
    return world.entities[r];
}

// A position far off the screen stays far off the screen, but within what 32-bit sums can hold.
inline std::int32_t toScreen(std::int64_t v) {
    constexpr std::int64_t kLimit = std::int64_t(1) << 28;
    return static_cast<std::int32_t>(std::clamp(v, -kLimit, kLimit));
}

// Half of n, rounded up (n is never negative in practice; a negative n gives its plain half).
inline std::int32_t halfUp(std::int32_t n) {
    return n > 0 ? n / 2 + n % 2 : n / 2;
}

} // namespace render_detail
