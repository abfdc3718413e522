#pragma once
// The entity table: everything in a level is a row of 31 signed 16-bit columns whose meaning
// depends on the category of the row's kind. Also the packed stats of creatures, the periodic stat
// drift, the world's random generator and two small arithmetic helpers.
//
// Packed stat (creature columns Hp, Stealth, Mp, Str, Dex, Def, Speed, and a projectile's Speed):
// the low byte is the base, 0 to 255; the high byte h is the modifier, +h for h up to 50 and 50 - h
// (-1 to -205) above. The value is base + modifier. A modifier change is held within -205..+50 so
// it always reads back as written; a base set past 255 keeps its low 8 bits.

#include "model/entity_columns.h"
#include "model/game_world.h"

#include <cstdint>

// ---- rows and kinds -------------------------------------------------------------------------------

// Whether row is a row of the bound entity table.
bool isEntityRow(const GameWorld& world, std::int32_t row);
// Category of a kind, or -1 for a kind outside the kinds table.
std::int16_t kindCategory(const GameWorld& world, std::int32_t kind);
// Category of a row's kind, or -1 for an empty row or one outside the table.
std::int16_t rowCategory(const GameWorld& world, std::int32_t row);
// Name of a kind (the class name for hero kinds), or notAvailableText when it has none.
const char16_t* kindName(const GameWorld& world, std::int16_t kind);
// Copies every column of source into destination; nothing else changes.
void copyRow(GameWorld& world, std::int16_t destination, std::int16_t source);

// ---- packed stats -----------------------------------------------------------------------------------

std::int16_t statBase(const GameWorld& world, std::int16_t row, std::int16_t column);     // 0..255
std::int16_t statModifier(const GameWorld& world, std::int16_t row, std::int16_t column); // -205..+50
std::int16_t statValue(const GameWorld& world, std::int16_t row, std::int16_t column);    // base + modifier
// Replaces the base with the low 8 bits of value; the modifier stays.
void setStatBase(GameWorld& world, std::int16_t row, std::int16_t column, std::int32_t value);
// The highest base a rule may raise HP or MP to: a modifier goes down to -205 only, so a higher
// base could never be brought to 0 (a creature that cannot die, mana that never runs out).
constexpr std::int32_t kMaxRaisedBase = 205;

// Adds delta to the modifier, held within -205..+50, and stores it back; the base stays.
void addStatModifier(GameWorld& world, std::int16_t row, std::int16_t column, std::int32_t delta);

// ---- drift ------------------------------------------------------------------------------------------

// One step of a stat toward its base: a modifier above cap is cut to cap, a value below floor is
// lifted to it, and then the modifier moves one toward 0 (upward only when the stat regenerates),
// setting the rising or falling bit in the status column.
void driftStat(GameWorld& world, std::int16_t row, std::int16_t column, bool regenerates,
               std::uint16_t risingBit, std::uint16_t fallingBit, std::int16_t floor, std::int16_t cap);

struct DriftRule {
    std::int16_t column;
    bool regenerates;
    std::uint16_t risingBit;
    std::uint16_t fallingBit;
    std::int16_t floor;
    std::int16_t cap;
};
// The stats that drift, in order. Lost HP never comes back by drift; stealth does not drift.
constexpr DriftRule kDriftRules[] = {
    {col::Hp, false, 0, 0, 0, 50},
    {col::Mp, true, 0, 0, 0, 50},
    {col::Str, true, status::StrRising, status::StrFalling, 0, 20},
    {col::Dex, true, status::DexRising, status::DexFalling, 0, 20},
    {col::Def, true, status::DefRising, status::DefFalling, 0, 20},
    {col::Speed, true, status::SpeedRising, status::SpeedFalling, -20, 20},
};
// Clears the drift bits (high byte of the status column) and drifts every stat of kDriftRules.
void driftStats(GameWorld& world, std::int16_t row);

// ---- numbers ----------------------------------------------------------------------------------------

// Next number of the world's linear congruential generator: 0..n-1 for n above 0, 0 for n of 0,
// 0..-n-1 for negative n. 32-bit arithmetic that wraps, remainders with the sign of the dividend.
std::int32_t randomBelow(GameWorld& world, std::int32_t n);
// a / b on 16-bit values, plus one when there is a remainder; 0 when b is 0.
std::int16_t divideRoundUp(const GameWorld& world, std::int16_t a, std::int16_t b);
