#include "rules/save_file.h"

#include "model/entity.h"
#include "model/text.h"
#include "platform/platform.h"
#include "rules/acquire.h"
#include "rules/equipment.h"
#include "rules/inventory.h"
#include "rules/movement.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace {

constexpr std::int32_t kLongestTextRecord = 32767;

// A run of rows of the entity table.
struct Rows {
    std::int32_t first = 0;
    std::int32_t count = 0;
};

bool insideTable(const GameWorld& world, Rows rows) {
    if (rows.count < 0) return false;
    if (rows.count == 0) return true;
    return rows.first >= 0 && rows.first + rows.count <= world.entityCount;
}
bool holds(Rows rows, std::int32_t row) {
    return row >= rows.first && row < rows.first + rows.count;
}
bool overlap(Rows a, Rows b) {
    return a.count > 0 && b.count > 0 && a.first < b.first + b.count && b.first < a.first + a.count;
}
std::string describe(Rows rows) {
    if (rows.count == 1) return "row " + std::to_string(rows.first);
    return "rows " + std::to_string(rows.first) + " to " + std::to_string(rows.first + rows.count - 1);
}

bool fail(std::string* error, std::string what) {
    if (error) *error = std::move(what);
    return false;
}

// A weapon's projectile templates; a negative count carries none.
std::int32_t templateCount(const std::int16_t* row) {
    return std::max<std::int32_t>(0, row[col::ShotTemplateCount]);
}
// Whether a slot's first-template column is replaced by the running index in the file.
bool numbersTemplates(const std::int16_t* row) {
    return row[col::FirstShotTemplate] > 0 && row[col::Kind] != -1;
}
// Whether a slot's templates travel in the file.
bool carriesTemplates(const GameWorld& world, const std::int16_t* row) {
    return kindCategory(world, row[col::Kind]) == category::Weapon && row[col::FirstShotTemplate] > 0;
}

// Reads values from an image whose length has been checked; a read past the end gives 0.
struct Reader {
    std::uint8_t bigEndian;
    std::span<const std::uint8_t> image;
    std::size_t cursor = 0;

    bool has(std::size_t values) const {
        return cursor <= image.size() && (image.size() - cursor) / 2 >= values;
    }
    std::int16_t next() {
        std::int16_t v = 0;
        get16(bigEndian, image, cursor, v);
        return v;
    }
    std::int16_t peek() const {
        std::size_t at = cursor;
        std::int16_t v = 0;
        get16(bigEndian, image, at, v);
        return v;
    }
    void skip(std::size_t values) { cursor += 2 * values; }
    void row(std::int16_t* into, std::int32_t n) {
        for (std::int32_t k = 0; k < n; ++k)
            into[k] = next();
    }
};

// Puts a name read from the save into the level's text table.
void storeName(GameWorld& world, std::unique_ptr<char16_t[]>& slot, std::unique_ptr<char16_t[]> name) {
    // Nothing may keep showing the text that goes away.
    if (const char16_t* old = slot.get()) {
        if (world.textBox == old) world.textBox = nullptr;
        if (world.introText == old) world.introText = nullptr;
        if (world.message == old) world.message = nullptr;
    }
    if (!name) {
        name = std::make_unique<char16_t[]>(1);
        name[0] = 0;
    }
    slot = std::move(name);
}

// Whether a carried item stands in for a piece of starting gear: the very kind, or another of its
// category worn the same way. Shot items (throwing knives, arrows) are weapons too, but they are
// thrown rather than held, so they stand in for no weapon.
bool standsInFor(const GameWorld& world, const std::int16_t* carried, const std::int16_t* gear) {
    if (carried[col::Kind] < 0) return false;
    if (carried[col::Kind] == gear[col::Kind]) return true;
    if (carried[col::Flags] & flag::ShotItem) return false;
    return kindCategory(world, carried[col::Kind]) == kindCategory(world, gear[col::Kind]);
}

// A continued game has had its starting gear: what the level lays out for a new hero is taken off
// the map when the hero already carries it or something in its stead (a hero saved before taking
// it up still finds it).
void putAwayStartingGear(GameWorld& world) {
    const std::int16_t* hero = world.entities[world.playerRow];
    const Rows slots{hero[col::FirstInventory], hero[col::InventorySize]};
    if (!insideTable(world, slots)) return;
    for (std::int16_t row = 0; row < world.entityCount; ++row) {
        const std::int16_t* item = world.entities[row];
        if (!(item[col::Flags] & flag::StartingGear) || item[col::Kind] < 0 || item[col::Owner] != -1)
            continue;
        if (cellOccupant(world, tileOf(world, item[col::X]), tileOf(world, item[col::Y])) != row) continue;
        for (std::int32_t s = slots.first; s < slots.first + slots.count; ++s) {
            if (standsInFor(world, world.entities[s], item)) {
                leaveCell(world, row);
                break;
            }
        }
    }
}

// ---- the layout, described once ----------------------------------------------------------------

// A row as the file holds it.
using FileRow = std::array<std::int16_t, kEntityColumns>;

// Where the walk stands in the inventory.
struct SlotAt {
    std::int32_t slot = 0;            // 0, 1, ... of the inventory
    std::int32_t index = 1;           // the running number the file gives a slot's first template
    std::int32_t weaponTemplates = 0; // template rows of the weapons before it in the template section
};

// A weapon whose templates travel in the file: its slot, where they start in the template section
// and how many there are.
struct CarriedWeapon {
    std::int32_t slot, first, count;
};

constexpr const char* kTooManyTemplates =
    "the inventory carries more projectile templates than a save can number";

// The save's sections in file order, for every pass over an image: measuring, writing, checking
// and loading. A pass moves the values of each part it is told of; what comes next (how many slots
// and quest rows, which slot has a name, which templates travel and where they go) the walk decides
// from the rows as the file holds them, so the passes cannot disagree on it. A pass that answers
// false stops the walk.
template <class Pass> bool walkSave(const GameWorld& world, Pass& pass) {
    FileRow row{};
    // Version, levels unlocked, the level saved on, the column count; then the player's row.
    if (!pass.header() || !pass.heroRow(row)) return false;
    const std::int32_t slots = row[col::InventorySize];
    const std::int32_t quests = row[col::QuestLogSize];

    // Each inventory slot: its columns, then its name when its kind is above 0.
    std::vector<CarriedWeapon> weapons;
    SlotAt at;
    for (; at.slot < slots; ++at.slot) {
        if (!pass.slotRow(at, row)) return false;
        if (row[col::Kind] > 0 && !pass.name(at)) return false;
        if (!pass.slotEnd(at, row)) return false;
        if (!numbersTemplates(row.data())) continue;
        const std::int32_t count = templateCount(row.data());
        if (carriesTemplates(world, row.data())) {
            weapons.push_back({at.slot, at.weaponTemplates, count});
            at.weaponTemplates += count;
        }
        at.index += count;
        if (at.index > 32767) return pass.fail(kTooManyTemplates);
    }

    // The carried weapons' templates, slot by slot; the quest log; the respawn marker's place.
    if (!pass.templateSection(at.weaponTemplates)) return false;
    for (const CarriedWeapon& weapon : weapons)
        for (std::int32_t j = 0; j < weapon.count; ++j)
            if (!pass.templateRow(weapon, j)) return false;
    for (std::int32_t q = 0; q < quests; ++q)
        if (!pass.questRow(q)) return false;
    return pass.marker();
}

// ---- measuring and writing ---------------------------------------------------------------------

// Writes the image of the bound world; with no image it only counts the bytes, for the exact size.
struct Writer {
    const GameWorld& world;
    std::span<std::uint8_t> out; // empty: measuring
    std::string* error;
    bool measuring = true;
    std::size_t bytes = 0;
    bool ok = true;

    const std::int16_t* hero() const { return world.entities[world.playerRow]; }
    Rows slots() const { return {hero()[col::FirstInventory], hero()[col::InventorySize]}; }
    const std::int16_t* slotRowOf(std::int32_t slot) const { return world.entities[slots().first + slot]; }

    bool fail(std::string what) { return ::fail(error, std::move(what)); }
    void put(std::int16_t v) {
        if (!measuring)
            ok = put16(world.saveBigEndian, out, bytes, v) && ok;
        else
            bytes += 2;
    }
    void putRow(const std::int16_t* row) {
        for (std::int32_t k = 0; k < kEntityColumns; ++k)
            put(row[k]);
    }

    bool header() {
        put(world.saveVersion);
        put(world.levelsUnlocked);
        put(world.currentLevel);
        put(static_cast<std::int16_t>(kEntityColumns));
        return true;
    }
    bool heroRow(FileRow& row) {
        std::copy_n(hero(), kEntityColumns, row.begin());
        // The quick-use item as a slot number, so that it finds its slot on any level; one that is
        // not a slot of the inventory (the level's own, kept by a save without one) is none.
        std::int16_t& quick = row[col::QuickItem];
        if (quick >= 0) quick = holds(slots(), quick) ? static_cast<std::int16_t>(quick - slots().first) : -1;
        putRow(row.data());
        return true;
    }
    bool slotRow(const SlotAt& at, FileRow& row) {
        const std::int16_t* s = slotRowOf(at.slot);
        std::copy_n(s, kEntityColumns, row.begin());
        if (numbersTemplates(s)) row[col::FirstShotTemplate] = static_cast<std::int16_t>(at.index);
        putRow(row.data());
        return true;
    }
    bool name(const SlotAt& at) {
        const char16_t* text = world.texts[slotRowOf(at.slot)[col::Name]];
        if (!measuring)
            ok = putText(world.saveBigEndian, out, bytes, text) && ok;
        else
            bytes += textRecordSize(text);
        return true;
    }
    bool slotEnd(const SlotAt& at, const FileRow&) {
        const std::int16_t* s = slotRowOf(at.slot);
        if (!measuring || !carriesTemplates(world, s)) return true;
        const Rows own{s[col::FirstShotTemplate], templateCount(s)};
        if (insideTable(world, own)) return true;
        return fail("the projectile templates of inventory slot " + std::to_string(at.slot) + ", " +
                    describe(own) + ", lie outside the entity table of " + std::to_string(world.entityCount) +
                    " rows");
    }
    bool templateSection(std::int32_t) { return true; }
    bool templateRow(const CarriedWeapon& weapon, std::int32_t j) {
        putRow(world.entities[slotRowOf(weapon.slot)[col::FirstShotTemplate] + j]);
        return true;
    }
    bool questRow(std::int32_t q) {
        putRow(world.entities[hero()[col::FirstQuestLog] + q]);
        return true;
    }
    bool marker() {
        const std::int16_t* marker = world.entities[world.spawnMarkerRow];
        put(marker[col::PortalDestX]);
        put(marker[col::PortalDestY]);
        return true;
    }
};

// ---- checking ----------------------------------------------------------------------------------

// Walks the whole image without changing anything: Whole when it fits the bound level.
struct Checker {
    const GameWorld& world;
    Reader r;
    std::string* problem;
    SaveApplied result = SaveApplied::Whole;
    Rows slots{}, quests{};
    bool misnumbered = false;

    std::string table() const { return " of " + std::to_string(world.entityCount) + " rows"; }
    bool fail(std::string what) {
        ::fail(problem, std::move(what));
        result = SaveApplied::Refused;
        return false;
    }
    bool tooShort(const std::string& what) {
        return fail("the save is " + std::to_string(r.image.size()) + " bytes, too short for " + what);
    }

    bool header() {
        if (!r.has(1)) return tooShort("its version");
        const std::int16_t version = r.next();
        if (version > world.saveVersion) {
            ::fail(problem, "the save was written by a newer game (version " + std::to_string(version) +
                                ", this game reads up to " + std::to_string(world.saveVersion) + ")");
            result = SaveApplied::Newer;
            return false;
        }
        if (!r.has(3)) return tooShort("its header");
        r.skip(2);
        const std::int16_t n = r.next();
        if (n != world.columnCount || n != kEntityColumns)
            return fail("the save has rows of " + std::to_string(n) + " columns, this game's have " +
                        std::to_string(world.columnCount));
        if (!isEntityRow(world, world.playerRow)) return fail("no level with a player row is bound");
        if (!isEntityRow(world, world.spawnMarkerRow))
            return fail("the level's respawn marker row " + std::to_string(world.spawnMarkerRow) +
                        " is outside its entity table");
        return true;
    }
    bool heroRow(FileRow& p) {
        if (!r.has(kEntityColumns)) return tooShort("the player's row");
        r.row(p.data(), kEntityColumns);
        const std::int16_t* hero = world.entities[world.playerRow];
        slots = {hero[col::FirstInventory], p[col::InventorySize]};
        quests = {hero[col::FirstQuestLog], p[col::QuestLogSize]};
        if (slots.count < 0 || slots.count > hero[col::InventorySize])
            return fail("the save holds " + std::to_string(slots.count) +
                        " inventory slots, the level's hero has " + std::to_string(hero[col::InventorySize]));
        if (quests.count < 0 || quests.count > hero[col::QuestLogSize])
            return fail("the save holds " + std::to_string(quests.count) +
                        " quest-log rows, the level's hero has " + std::to_string(hero[col::QuestLogSize]));
        if (!insideTable(world, slots) || holds(slots, world.playerRow))
            return fail("the level's inventory, " + describe(slots) + ", does not fit its entity table" +
                        table());
        if (!insideTable(world, quests) || holds(quests, world.playerRow))
            return fail("the level's quest log, " + describe(quests) + ", does not fit its entity table" +
                        table());
        if (kindCategory(world, p[col::Kind]) != category::Hero)
            return fail("the save's hero has kind " + std::to_string(p[col::Kind]) +
                        ", which is no hero of the level's " + std::to_string(world.kindCount) + " kinds");
        if (p[col::QuickItem] >= slots.count)
            return fail("the save's quick-use item is slot " + std::to_string(p[col::QuickItem]) + " of " +
                        std::to_string(slots.count));
        return true;
    }
    static std::string slotName(const SlotAt& at) { return "inventory slot " + std::to_string(at.slot); }
    bool slotRow(const SlotAt& at, FileRow& s) {
        if (!r.has(kEntityColumns)) return tooShort(slotName(at));
        r.row(s.data(), kEntityColumns);
        const std::int16_t kind = s[col::Kind];
        if (kind < -1 || kind >= world.kindCount)
            return fail(slotName(at) + " has kind " + std::to_string(kind) + ", the level has " +
                        std::to_string(world.kindCount) + " kinds");
        return true;
    }
    bool name(const SlotAt& at) {
        if (!r.has(1)) return tooShort("the name of " + slotName(at));
        const std::int16_t length = r.next();
        if (length < 0)
            return fail("the name of " + slotName(at) + " has the length " + std::to_string(length));
        if (!r.has(static_cast<std::size_t>(length))) return tooShort("the name of " + slotName(at));
        r.skip(static_cast<std::size_t>(length));
        return true;
    }
    bool slotEnd(const SlotAt& at, const FileRow& s) {
        if (!numbersTemplates(s.data())) return true;
        const std::int16_t number = s[col::FirstShotTemplate];
        const std::int32_t block = world.templateBlockFirstRow;
        if (number + block - 1 > 32767 || at.index + block - 1 > 32767)
            return fail(slotName(at) + " names projectile template " + std::to_string(number) +
                        ", past any row of the level");
        // A weapon's templates are the next rows of the file's template section: only weapons
        // carry theirs, while the running number moves on at every slot with a first template,
        // so the number says where they are only when no other kind of slot has one. The
        // number must be one of the two a writer gives: the running one, or the weapons' own.
        if (carriesTemplates(world, s.data()) && templateCount(s.data()) > 0 && number != at.index &&
            number != at.weaponTemplates + 1)
            misnumbered = true;
        return true;
    }
    bool templateSection(std::int32_t templates) {
        const Rows block{world.templateBlockFirstRow, templates};
        const Rows pool{world.projectileFirstRow, world.projectileRowCount}; // shots in flight live there
        if (templates > 0 && (!insideTable(world, block) || holds(block, world.playerRow) ||
                              holds(block, world.spawnMarkerRow) || overlap(block, slots) ||
                              overlap(block, quests) || overlap(block, pool)))
            return fail("the save carries " + std::to_string(templates) +
                        " projectile templates, which do not fit the level's template block from row " +
                        std::to_string(world.templateBlockFirstRow) + table());
        if (misnumbered)
            return fail("a weapon of the inventory names projectile templates the save does not carry");
        return true;
    }
    bool skipRow(const char* what) {
        if (!r.has(kEntityColumns)) return tooShort(what);
        r.skip(kEntityColumns);
        return true;
    }
    bool templateRow(const CarriedWeapon&, std::int32_t) { return skipRow("its projectile templates"); }
    bool questRow(std::int32_t) { return skipRow("its quest log"); }
    bool marker() {
        if (!r.has(2)) return tooShort("the respawn marker");
        r.skip(2);
        if (r.image.size() != r.cursor)
            return fail("the save is " + std::to_string(r.image.size()) + " bytes, its contents take " +
                        std::to_string(r.cursor));
        return true;
    }
};

// ---- loading -----------------------------------------------------------------------------------

// Takes a checked image into the world.
struct Loader {
    GameWorld& world;
    Reader r;
    std::string* problem;
    std::int16_t savedLevel = 0;
    std::int16_t version = 0;
    std::int16_t firstSlot = 0, firstQuest = 0;
    // The level registered the hero here; he stays on this cell until he is placed by the marker.
    std::int16_t levelX = 0, levelY = 0;
    bool stopped = false;

    std::int16_t* hero() { return world.entities[world.playerRow]; }
    bool fail(std::string what) { return ::fail(problem, std::move(what)); } // checked before: never

    bool header() {
        version = r.next();
        world.levelsUnlocked = r.next();
        savedLevel = r.next();
        r.skip(1); // the column count, checked
        return true;
    }
    bool heroRow(FileRow& p) {
        std::int16_t* h = hero();
        firstSlot = h[col::FirstInventory];
        firstQuest = h[col::FirstQuestLog];
        levelX = h[col::X];
        levelY = h[col::Y];
        r.row(p.data(), kEntityColumns);
        for (std::int32_t k = 0; k < kEntityColumns; ++k) {
            if (k != col::QuickItem)
                h[k] = p[k];
            else if (p[k] >= 0)
                h[k] = static_cast<std::int16_t>(firstSlot + p[k]);
        }
        if (version == 100) h[col::Stealth] = 0; // that version kept stealth differently
        h[col::FirstInventory] = firstSlot;
        h[col::FirstQuestLog] = firstQuest;
        // The weapon is a row of this level's inventory, or none: the worn weapon is equipped again below.
        if (h[col::Weapon] != -1 && !holds({firstSlot, h[col::InventorySize]}, h[col::Weapon]))
            h[col::Weapon] = -1;
        return true;
    }
    bool slotRow(const SlotAt& at, FileRow& row) {
        const std::int16_t kind = r.peek();
        if (world.nameSlotsLeft < 1 || (kind > 0 && !world.texts.slot(world.nextNameSlot))) {
            // Nowhere to keep the names: what is loaded stays, the rest of the save is left out.
            hero()[col::X] = levelX;
            hero()[col::Y] = levelY;
            ::fail(problem, "the level has no name slot left for inventory slot " + std::to_string(at.slot) +
                                " of " + std::to_string(hero()[col::InventorySize]) +
                                ": the rest of the save was not loaded");
            stopped = true;
            return false;
        }
        r.row(row.data(), kEntityColumns);
        std::int16_t* s = world.entities[firstSlot + at.slot];
        std::copy(row.begin(), row.end(), s);
        if (numbersTemplates(s)) {
            const std::int32_t block = world.templateBlockFirstRow;
            s[col::FirstShotTemplate] =
                static_cast<std::int16_t>(carriesTemplates(world, s) ? block + at.weaponTemplates
                                                                     : s[col::FirstShotTemplate] + block - 1);
        }
        s[col::Owner] = world.playerRow;
        if (world.itemIdsLeft < 1) {
            s[col::MapRow] = -1;
        } else {
            s[col::MapRow] = world.nextItemId++;
            --world.itemIdsLeft;
        }
        return true;
    }
    bool name(const SlotAt& at) {
        storeName(world, *world.texts.slot(world.nextNameSlot), getText(r.bigEndian, r.image, r.cursor));
        world.entities[firstSlot + at.slot][col::Name] = world.nextNameSlot++;
        --world.nameSlotsLeft;
        return true;
    }
    bool slotEnd(const SlotAt& at, const FileRow&) {
        const auto slot = static_cast<std::int16_t>(firstSlot + at.slot);
        std::int16_t* s = world.entities[slot];
        // Worn again without its effects: the stats in the file already hold them.
        // A consumable is never worn: one marked so is taken off rather than used up by the load.
        if (s[col::Kind] != -1 && s[col::Equipped] > 0) {
            if (kindCategory(world, s[col::Kind]) == category::Consumable)
                s[col::Equipped] = 0;
            else
                useItem(world, slot, true, false);
        }
        return true;
    }
    bool templateSection(std::int32_t) { return true; }
    bool templateRow(const CarriedWeapon& weapon, std::int32_t j) {
        std::int16_t* t = world.entities[world.templateBlockFirstRow + weapon.first + j];
        r.row(t, kEntityColumns);
        t[col::Owner] = world.playerRow;
        return true;
    }
    bool questRow(std::int32_t q) {
        std::int16_t* quest = world.entities[firstQuest + q];
        r.row(quest, kEntityColumns);
        if (quest[col::QuestLevel] < world.currentLevel)
            quest[col::Kind] = -1; // done with on an earlier level
        return true;
    }
    bool marker() {
        const std::int16_t x = r.next(), y = r.next();
        std::int16_t* marker = world.entities[world.spawnMarkerRow];
        if (savedLevel == world.currentLevel) {
            marker[col::PortalDestX] = x;
            marker[col::PortalDestY] = y;
        }
        return true;
    }
};

} // namespace

bool saveFilePath(std::int32_t heroClass, char* path, std::int32_t capacity) {
    if (!path || capacity < 1) return false;
    path[0] = 0;
    if (heroClass < 0 || heroClass > 3) return false;
    char16_t folder[kSavePathCapacity] = {};
    platform::documentsFolder(folder, kSavePathCapacity);
    const std::int32_t folderLength = textLength(folder);
    const auto nameLength = static_cast<std::int32_t>(std::strlen(kSaveFileName));
    if (folderLength + nameLength + 1 >= capacity) return false; // the digit and the terminator
    std::int32_t n = narrowText(path, capacity, folder);
    std::memcpy(path + n, kSaveFileName, static_cast<std::size_t>(nameLength));
    n += nameLength;
    path[n++] = static_cast<char>('0' + heroClass);
    path[n] = 0;
    return true;
}

bool get16(std::uint8_t bigEndian, std::span<const std::uint8_t> image, std::size_t& cursor,
           std::int16_t& value) {
    if (cursor > image.size() || image.size() - cursor < 2) return false;
    std::uint16_t word = 0;
    if (bigEndian) {
        word = static_cast<std::uint16_t>(image[cursor] << 8 | image[cursor + 1]);
    } else {
        std::memcpy(&word, image.data() + cursor, 2);
    }
    value = static_cast<std::int16_t>(word);
    cursor += 2;
    return true;
}

bool put16(std::uint8_t bigEndian, std::span<std::uint8_t> image, std::size_t& cursor, std::int16_t value) {
    if (cursor > image.size() || image.size() - cursor < 2) return false;
    const auto word = static_cast<std::uint16_t>(value);
    if (bigEndian) {
        image[cursor] = static_cast<std::uint8_t>(word >> 8);
        image[cursor + 1] = static_cast<std::uint8_t>(word & 0xFF);
    } else {
        std::memcpy(image.data() + cursor, &word, 2);
    }
    cursor += 2;
    return true;
}

// A text record is its length and then its characters, each a 16-bit value holding the
// character's low byte: the file's size counts two bytes for every character and for the count.
std::size_t textRecordSize(const char16_t* text) {
    return 2 * (1 + static_cast<std::size_t>(std::min(textLength(text), kLongestTextRecord)));
}

bool putText(std::uint8_t bigEndian, std::span<std::uint8_t> image, std::size_t& cursor,
             const char16_t* text) {
    const std::int32_t length = std::min(textLength(text), kLongestTextRecord);
    if (cursor > image.size() || image.size() - cursor < textRecordSize(text)) return false;
    put16(bigEndian, image, cursor, static_cast<std::int16_t>(length));
    for (std::int32_t i = 0; i < length; ++i)
        put16(bigEndian, image, cursor, static_cast<std::int16_t>(text[i] & 0xFF));
    return true;
}

std::unique_ptr<char16_t[]> getText(std::uint8_t bigEndian, std::span<const std::uint8_t> image,
                                    std::size_t& cursor) {
    std::size_t at = cursor;
    std::int16_t length = 0;
    if (!get16(bigEndian, image, at, length) || length < 0) return nullptr;
    if ((image.size() - at) / 2 < static_cast<std::size_t>(length)) return nullptr;
    auto text = std::make_unique<char16_t[]>(static_cast<std::size_t>(length) + 1);
    for (std::int16_t i = 0; i < length; ++i) {
        std::int16_t value = 0;
        get16(bigEndian, image, at, value);
        text[i] = static_cast<char16_t>(value & 0xFF); // each becomes a character 0 to 255
    }
    text[length] = 0;
    cursor = at;
    return text;
}

std::int16_t readSaveProgress(const GameWorld& world, std::span<const std::uint8_t> image) {
    std::size_t cursor = 0;
    std::int16_t version = 0, levelsUnlocked = 0;
    if (!get16(world.saveBigEndian, image, cursor, version)) return 0;
    if (version > world.saveVersion) return 0;
    if (!get16(world.saveBigEndian, image, cursor, levelsUnlocked)) return 0;
    return levelsUnlocked;
}

bool buildSaveImage(const GameWorld& world, std::vector<std::uint8_t>& image, std::string* error) {
    image.clear();
    const std::int32_t n = world.columnCount;
    if (n != kEntityColumns) return fail(error, "the world's rows have " + std::to_string(n) + " columns");
    if (!isEntityRow(world, world.playerRow)) return fail(error, "no level with a player row is bound");
    if (!isEntityRow(world, world.spawnMarkerRow))
        return fail(error, "the respawn marker row " + std::to_string(world.spawnMarkerRow) +
                               " is outside the entity table");
    const std::int16_t* hero = world.entities[world.playerRow];
    const Rows slots{hero[col::FirstInventory], hero[col::InventorySize]};
    const Rows quests{hero[col::FirstQuestLog], hero[col::QuestLogSize]};
    const std::string table = " of " + std::to_string(world.entityCount) + " rows";
    if (!insideTable(world, slots))
        return fail(error, "the inventory, " + describe(slots) + ", lies outside the entity table" + table);
    if (!insideTable(world, quests))
        return fail(error, "the quest log, " + describe(quests) + ", lies outside the entity table" + table);

    // The exact size first, then the image at that size.
    Writer measure{world, {}, error};
    if (!walkSave(world, measure)) return false;
    image.assign(measure.bytes, 0);
    Writer write{world, image, error, false};
    walkSave(world, write);
    if (!write.ok || write.bytes != image.size()) {
        const std::size_t expected = image.size();
        image.clear();
        return fail(error, "the save image came out at " + std::to_string(write.bytes) + " of " +
                               std::to_string(expected) + " bytes");
    }
    return true;
}

SaveApplied applySaveImage(GameWorld& world, std::span<const std::uint8_t> image, std::string* problem) {
    Checker check{world, {world.saveBigEndian, image}, problem};
    if (!walkSave(world, check)) return check.result;

    Loader load{world, {world.saveBigEndian, image}, problem};
    if (!walkSave(world, load)) return SaveApplied::Stopped;

    const std::int16_t player = world.playerRow;
    std::int16_t* hero = world.entities[player];
    hero[col::Target] = -1;
    hero[col::LastAttack] = 0;
    setAction(world, player, action::Idle);
    // One tile above the marker; a row standing there keeps its cell and the hero takes a free one
    // beside it, or stays where the level put him when there is none.
    hero[col::X] = load.levelX;
    hero[col::Y] = load.levelY;
    const std::int16_t* marker = world.entities[world.spawnMarkerRow];
    placeOnTile(world, player, tileOf(world, marker[col::X]), tileOf(world, marker[col::Y]) - 1);

    // Full HP and MP, and every temporary change gone.
    for (std::int16_t c : {col::Hp, col::Mp, col::Str, col::Dex, col::Def, col::Speed})
        hero[c] = statBase(world, player, c);
    putAwayStartingGear(world);
    return SaveApplied::Whole;
}
