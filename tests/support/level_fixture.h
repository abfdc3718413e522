#pragma once
// Small LevelData fixtures: tables from rows of values, texts from 8-bit strings, and a small
// well-formed level to start from.

#include "model/level_data.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fixture {

// A table of `columns` columns whose rows are the given lists (a short row is padded with 0).
Table makeTable(std::int32_t columns, std::initializer_list<std::initializer_list<std::int16_t>> rows);
// A table of rows x columns, every value `fill`.
Table makeTable(std::int32_t rows, std::int32_t columns, std::int16_t fill);
// Writes values into one column from row 0 down.
void setColumn(Table& table, std::int32_t column, const std::vector<std::int16_t>& values);
std::vector<std::int16_t> column(const Table& table, std::int32_t column);

std::unique_ptr<char16_t[]> makeText(std::string_view text);
std::string narrow(const char16_t* text); // low byte of each character

struct Level {
    LevelData data;
    std::vector<std::uint16_t> pictureIds;
};

// Sets textCount, tileTypeCount, animationCount, kindCount and entityCount from what is present.
void syncCounts(LevelData& level);

// A small, well-formed level: 4 texts, 3 tile types, 5 animation sheets, 3 kinds, 6 entity rows,
// trailer 0..12. With a map of 4 x 3 cells (and an overlay layer when asked) when withMap.
Level smallLevel(bool withMap = true, bool withOverlay = true);

// Same values in every field the resource carries (map fields only when withMap).
bool sameLevel(const LevelData& a, const LevelData& b, bool withMap, std::string* why = nullptr);

} // namespace fixture
