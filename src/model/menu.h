#pragma once
// A menu: entry 0 is the title, entries 1, 2, ... the choices; it ends at the first entry that is
// null or empty. Each entry is a text buffer of a fixed capacity (terminator included).

#include <cstdint>
#include <memory>
#include <vector>

struct Menu {
    std::vector<char16_t*> entries;                   // the last entry is always null
    std::vector<std::unique_ptr<char16_t[]>> buffers; // buffers[i] backs entries[i] (may be null)
    std::vector<std::int32_t> capacities;             // capacity of entry i's buffer

    // Allocates one empty buffer per capacity, then the null end entry.
    void allocate(const std::vector<std::int32_t>& entryCapacities) {
        entries.clear();
        buffers.clear();
        capacities = entryCapacities;
        for (auto cap : entryCapacities) {
            buffers.push_back(std::make_unique<char16_t[]>(static_cast<std::size_t>(cap > 0 ? cap : 1)));
            entries.push_back(buffers.back().get());
        }
        buffers.push_back(nullptr);
        capacities.push_back(0);
        entries.push_back(nullptr);
    }
    std::int32_t capacity(std::size_t i) const { return i < capacities.size() ? capacities[i] : 0; }
};

// Entries before the first null or empty one, the title included.
inline std::int32_t menuEntryCount(const Menu* menu) {
    if (!menu) return 0;
    std::int32_t n = 0;
    for (auto* e : menu->entries) {
        if (!e || !e[0]) break;
        ++n;
    }
    return n;
}

// ---- opening and entry helpers (menu.cpp) --------------------------------------------------------

// Text of entry i, or null when the menu has no such entry.
char16_t* menuText(const Menu& menu, std::int32_t i);
// Copies text into entry i, cut to that entry's capacity; false when the entry has no buffer.
bool setMenuText(Menu& menu, std::int32_t i, const char16_t* text);
