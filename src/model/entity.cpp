#include "model/entity.h"

#include <algorithm>
#include <cstdlib>

namespace {

std::uint16_t word(std::int16_t value) {
    return static_cast<std::uint16_t>(value);
}
std::int16_t fromWord(std::uint32_t value) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
}

// The stored high byte of a modifier: m itself when it is 0 or more, else 50 - m.
std::uint32_t modifierByte(std::int16_t m) {
    return static_cast<std::uint32_t>(m >= 0 ? m : 50 - m) & 0xFFu;
}

std::int16_t decodeModifier(std::int16_t packed) {
    std::int32_t h = (word(packed) >> 8) & 0xFF;
    return static_cast<std::int16_t>(h <= 50 ? h : 50 - h);
}

void setStatusBits(GameWorld& world, std::int16_t row, std::uint16_t bits) {
    std::int16_t& status = world.entities[row][col::Status];
    status = fromWord(word(status) | bits);
}

} // namespace

bool isEntityRow(const GameWorld& world, std::int32_t row) {
    return world.entities && row >= 0 && row < world.entityCount;
}

std::int16_t kindCategory(const GameWorld& world, std::int32_t kind) {
    if (!world.kinds || kind < 0 || kind >= world.kindCount) return -1;
    return world.kinds[kind][kindCol::Category];
}

std::int16_t rowCategory(const GameWorld& world, std::int32_t row) {
    if (!isEntityRow(world, row)) return -1;
    return kindCategory(world, world.entities[row][col::Kind]);
}

const char16_t* kindName(const GameWorld& world, std::int16_t kind) {
    const char16_t* name = nullptr;
    if (world.kinds && kind >= 0 && kind < world.kindCount && world.kinds[kind][kindCol::Name] >= 0)
        name = world.texts[world.kinds[kind][kindCol::Name]];
    return name ? name : world.notAvailableText.get();
}

void copyRow(GameWorld& world, std::int16_t destination, std::int16_t source) {
    if (destination == source) return;
    std::copy_n(world.entities[source], kEntityColumns, world.entities[destination]);
}

std::int16_t statBase(const GameWorld& world, std::int16_t row, std::int16_t column) {
    return static_cast<std::int16_t>(word(world.entities[row][column]) & 0xFF);
}

std::int16_t statModifier(const GameWorld& world, std::int16_t row, std::int16_t column) {
    return decodeModifier(world.entities[row][column]);
}

std::int16_t statValue(const GameWorld& world, std::int16_t row, std::int16_t column) {
    return static_cast<std::int16_t>(statBase(world, row, column) + statModifier(world, row, column));
}

void setStatBase(GameWorld& world, std::int16_t row, std::int16_t column, std::int32_t value) {
    std::int16_t& packed = world.entities[row][column];
    packed = fromWord((word(packed) & 0xFF00u) | (static_cast<std::uint32_t>(value) & 0xFFu));
}

void addStatModifier(GameWorld& world, std::int16_t row, std::int16_t column, std::int32_t delta) {
    std::int16_t& packed = world.entities[row][column];
    // The byte holds -205..+50. Outside that a sum would read back as something else (a second
    // strong potion as a penalty, a heavy blow as a heal), so it is held at the nearer end.
    std::int32_t sum = std::int32_t(decodeModifier(packed)) + delta;
    auto m = static_cast<std::int16_t>(sum > 50 ? 50 : sum < -205 ? -205 : sum);
    packed = fromWord((modifierByte(m) << 8) | (word(packed) & 0xFFu));
}

void driftStat(GameWorld& world, std::int16_t row, std::int16_t column, bool regenerates,
               std::uint16_t risingBit, std::uint16_t fallingBit, std::int16_t floor, std::int16_t cap) {
    std::int16_t modifier = statModifier(world, row, column);
    if (modifier == 0) return;
    // Value and base are read once: the floor and the one-step move use them as they were before
    // the cap cut the modifier.
    std::int32_t value = statValue(world, row, column);
    std::int32_t base = statBase(world, row, column);
    if (modifier > cap) addStatModifier(world, row, column, cap - modifier);
    if (value < floor) addStatModifier(world, row, column, floor - value);
    if (value < base) {
        if (!regenerates) return;
        setStatusBits(world, row, risingBit);
        addStatModifier(world, row, column, 1);
    } else if (value > base) {
        setStatusBits(world, row, fallingBit);
        addStatModifier(world, row, column, -1);
    }
}

void driftStats(GameWorld& world, std::int16_t row) {
    std::int16_t& status = world.entities[row][col::Status];
    status = fromWord(word(status) & 0x00FFu);
    for (const auto& rule : kDriftRules)
        driftStat(world, row, rule.column, rule.regenerates, rule.risingBit, rule.fallingBit, rule.floor,
                  rule.cap);
}

std::int32_t randomBelow(GameWorld& world, std::int32_t n) {
    const std::int32_t modulus = world.randomModulus;
    if (modulus == 0) return 0;
    // Products and sums wrap at 32 bits as on the handheld; C++ remainders and quotients already
    // take the sign of the dividend and truncate toward zero. 64-bit division keeps a modulus of
    // -1 from trapping.
    auto wrapped = static_cast<std::int32_t>(static_cast<std::uint32_t>(world.randomSeed) *
                                                 static_cast<std::uint32_t>(world.randomMultiplier) +
                                             static_cast<std::uint32_t>(world.randomIncrement));
    world.randomSeed = static_cast<std::int32_t>(static_cast<std::int64_t>(wrapped) % modulus);
    auto product = static_cast<std::int32_t>(static_cast<std::uint32_t>(world.randomSeed) *
                                             static_cast<std::uint32_t>(n));
    std::int64_t result = static_cast<std::int64_t>(product) / modulus;
    return static_cast<std::int32_t>(result < 0 ? -result : result);
}

std::int16_t divideRoundUp(const GameWorld&, std::int16_t a, std::int16_t b) {
    if (b == 0) return 0;
    std::int32_t q = a / b;
    if (a % b != 0) ++q;
    return static_cast<std::int16_t>(q);
}
