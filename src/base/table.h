#pragma once
// A table of signed 16-bit values: rows of a fixed column count, reached as table[row][column].

#include <cstdint>
#include <memory>
#include <vector>

struct Table {
    std::int32_t rowCount = 0;
    std::int32_t columnCount = 0;
    std::vector<std::int16_t> values; // row after row
    std::vector<std::int16_t*> rows;  // rows[r] points at row r in values

    void resize(std::int32_t newRows, std::int32_t newColumns) {
        rowCount = newRows;
        columnCount = newColumns;
        values.assign(static_cast<std::size_t>(newRows) * static_cast<std::size_t>(newColumns), 0);
        rows.resize(static_cast<std::size_t>(newRows));
        for (std::int32_t r = 0; r < newRows; ++r)
            rows[r] = values.data() + static_cast<std::size_t>(r) * newColumns;
    }
    void reset() { *this = Table{}; }
    bool empty() const { return rowCount == 0; }
    std::int16_t* operator[](std::int32_t r) { return rows[r]; }
    const std::int16_t* operator[](std::int32_t r) const { return rows[r]; }
};

// Zero-terminated wide texts owned one by one (an entry may be null).
using TextArray = std::vector<std::unique_ptr<char16_t[]>>;
