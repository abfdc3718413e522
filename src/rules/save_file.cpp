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

// What the check found out, for the pass that applies the image.
struct WeaponTemplates {
    std::int32_t first; // the row the slot's templates go to, in the template block
    std::int32_t count;
};
struct SavePlan {
    std::int16_t version = 0;
    std::vector<WeaponTemplates> weapons; // in slot order
};

// Walks the whole image without changing anything: Whole when it fits the bound level.
SaveApplied checkImage(const GameWorld& world, std::span<const std::uint8_t> image, SavePlan& plan,
                       std::string* problem) {
    Reader r{world.saveBigEndian, image};
    const std::string size = std::to_string(image.size());
    auto refuse = [&](std::string what) {
        fail(problem, std::move(what));
        return SaveApplied::Refused;
    };
    auto tooShort = [&](const std::string& what) {
        return refuse("the save is " + size + " bytes, too short for " + what);
    };

    if (!r.has(1)) return tooShort("its version");
    plan.version = r.next();
    if (plan.version > world.saveVersion) {
        fail(problem, "the save was written by a newer game (version " + std::to_string(plan.version) +
                          ", this game reads up to " + std::to_string(world.saveVersion) + ")");
        return SaveApplied::Newer;
    }
    if (!r.has(3)) return tooShort("its header");
    r.skip(2);
    const std::int16_t n = r.next();
    if (n != world.columnCount || n != kEntityColumns)
        return refuse("the save has rows of " + std::to_string(n) + " columns, this game's have " +
                      std::to_string(world.columnCount));
    if (!isEntityRow(world, world.playerRow)) return refuse("no level with a player row is bound");
    if (!isEntityRow(world, world.spawnMarkerRow))
        return refuse("the level's respawn marker row " + std::to_string(world.spawnMarkerRow) +
                      " is outside its entity table");

    if (!r.has(static_cast<std::size_t>(n))) return tooShort("the player's row");
    std::array<std::int16_t, kEntityColumns> p{};
    r.row(p.data(), n);
    const std::int16_t* hero = world.entities[world.playerRow];
    const Rows slots{hero[col::FirstInventory], p[col::InventorySize]};
    const Rows quests{hero[col::FirstQuestLog], p[col::QuestLogSize]};
    const std::string table = " of " + std::to_string(world.entityCount) + " rows";
    if (slots.count < 0 || slots.count > hero[col::InventorySize])
        return refuse("the save holds " + std::to_string(slots.count) +
                      " inventory slots, the level's hero has " + std::to_string(hero[col::InventorySize]));
    if (quests.count < 0 || quests.count > hero[col::QuestLogSize])
        return refuse("the save holds " + std::to_string(quests.count) +
                      " quest-log rows, the level's hero has " + std::to_string(hero[col::QuestLogSize]));
    if (!insideTable(world, slots) || holds(slots, world.playerRow))
        return refuse("the level's inventory, " + describe(slots) + ", does not fit its entity table" +
                      table);
    if (!insideTable(world, quests) || holds(quests, world.playerRow))
        return refuse("the level's quest log, " + describe(quests) + ", does not fit its entity table" +
                      table);
    if (kindCategory(world, p[col::Kind]) != category::Hero)
        return refuse("the save's hero has kind " + std::to_string(p[col::Kind]) +
                      ", which is no hero of the level's " + std::to_string(world.kindCount) + " kinds");
    if (p[col::QuickItem] >= slots.count)
        return refuse("the save's quick-use item is slot " + std::to_string(p[col::QuickItem]) + " of " +
                      std::to_string(slots.count));

    std::int32_t templates = 0;
    std::int32_t index = 1; // the running number the writer gives the slots, as it will again
    bool misnumbered = false;
    for (std::int32_t i = 0; i < slots.count; ++i) {
        const std::string slot = "inventory slot " + std::to_string(i);
        if (!r.has(static_cast<std::size_t>(n))) return tooShort(slot);
        std::array<std::int16_t, kEntityColumns> s{};
        r.row(s.data(), n);
        const std::int16_t kind = s[col::Kind];
        if (kind < -1 || kind >= world.kindCount)
            return refuse(slot + " has kind " + std::to_string(kind) + ", the level has " +
                          std::to_string(world.kindCount) + " kinds");
        if (kind > 0) {
            if (!r.has(1)) return tooShort("the name of " + slot);
            const std::int16_t length = r.next();
            if (length < 0)
                return refuse("the name of " + slot + " has the length " + std::to_string(length));
            if (!r.has(static_cast<std::size_t>(length))) return tooShort("the name of " + slot);
            r.skip(static_cast<std::size_t>(length));
        }
        if (numbersTemplates(s.data())) {
            const std::int32_t first = s[col::FirstShotTemplate] + world.templateBlockFirstRow - 1;
            if (first > 32767 || index + world.templateBlockFirstRow - 1 > 32767)
                return refuse(slot + " names projectile template " +
                              std::to_string(s[col::FirstShotTemplate]) + ", past any row of the level");
            // A weapon's templates are the next rows of the file's template section: only weapons
            // carry theirs, while the running number moves on at every slot with a first template,
            // so the number says where they are only when no other kind of slot has one. The
            // number must be one of the two a writer gives: the running one, or the weapons' own.
            if (kindCategory(world, kind) == category::Weapon) {
                const std::int16_t number = s[col::FirstShotTemplate];
                if (templateCount(s.data()) > 0 && number != index && number != templates + 1)
                    misnumbered = true;
                plan.weapons.push_back({world.templateBlockFirstRow + templates, templateCount(s.data())});
                templates += templateCount(s.data());
            }
            index += templateCount(s.data());
            if (index > 32767)
                return refuse("the inventory carries more projectile templates than a save can number");
        }
    }

    const Rows block{world.templateBlockFirstRow, templates};
    const Rows pool{world.projectileFirstRow, world.projectileRowCount}; // shots in flight live there
    if (templates > 0 &&
        (!insideTable(world, block) || holds(block, world.playerRow) || holds(block, world.spawnMarkerRow) ||
         overlap(block, slots) || overlap(block, quests) || overlap(block, pool)))
        return refuse("the save carries " + std::to_string(templates) +
                      " projectile templates, which do not fit the level's template block from row " +
                      std::to_string(world.templateBlockFirstRow) + table);
    if (misnumbered)
        return refuse("a weapon of the inventory names projectile templates the save does not carry");

    if (!r.has(static_cast<std::size_t>(templates) * static_cast<std::size_t>(n)))
        return tooShort("its projectile templates");
    r.skip(static_cast<std::size_t>(templates) * static_cast<std::size_t>(n));
    if (!r.has(static_cast<std::size_t>(quests.count) * static_cast<std::size_t>(n)))
        return tooShort("its quest log");
    r.skip(static_cast<std::size_t>(quests.count) * static_cast<std::size_t>(n));
    if (!r.has(2)) return tooShort("the respawn marker");
    r.skip(2);
    if (image.size() != r.cursor)
        return refuse("the save is " + size + " bytes, its contents take " + std::to_string(r.cursor));
    return SaveApplied::Whole;
}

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

    // The exact size first: the header and the player's row, the slots with their names, the
    // templates of carried weapons, the quest log and the marker.
    std::size_t bytes = 2 * (4 + static_cast<std::size_t>(n));
    std::int32_t index = 1;
    for (std::int32_t i = 0; i < slots.count; ++i) {
        const std::int16_t* s = world.entities[slots.first + i];
        bytes += 2 * static_cast<std::size_t>(n);
        if (s[col::Kind] > 0) {
            bytes += textRecordSize(world.texts[s[col::Name]]);
        }
        if (numbersTemplates(s)) {
            index += templateCount(s);
            if (index > 32767)
                return fail(error, "the inventory carries more projectile templates than a save can number");
        }
        if (carriesTemplates(world, s)) {
            const Rows own{s[col::FirstShotTemplate], templateCount(s)};
            if (!insideTable(world, own))
                return fail(error, "the projectile templates of inventory slot " + std::to_string(i) + ", " +
                                       describe(own) + ", lie outside the entity table" + table);
            bytes += 2 * static_cast<std::size_t>(n) * static_cast<std::size_t>(own.count);
        }
    }
    bytes += 2 * static_cast<std::size_t>(n) * static_cast<std::size_t>(quests.count) + 4;

    image.assign(bytes, 0);
    const std::uint8_t order = world.saveBigEndian;
    std::span<std::uint8_t> out(image);
    std::size_t cursor = 0;
    bool ok = true;
    auto put = [&](std::int16_t v) { ok = put16(order, out, cursor, v) && ok; };
    auto putRow = [&](const std::int16_t* row) {
        for (std::int32_t k = 0; k < n; ++k)
            put(row[k]);
    };

    put(world.saveVersion);
    put(world.levelsUnlocked);
    put(world.currentLevel);
    put(static_cast<std::int16_t>(n));
    for (std::int32_t k = 0; k < n; ++k) {
        std::int16_t v = hero[k];
        // The quick-use item as a slot number, so that it finds its slot on any level; one that is
        // not a slot of the inventory (the level's own, kept by a save without one) is none.
        if (k == col::QuickItem && v >= 0)
            v = holds(slots, v) ? static_cast<std::int16_t>(v - slots.first) : -1;
        put(v);
    }
    index = 1;
    for (std::int32_t i = 0; i < slots.count; ++i) {
        const std::int16_t* s = world.entities[slots.first + i];
        for (std::int32_t k = 0; k < n; ++k)
            put(k == col::FirstShotTemplate && numbersTemplates(s) ? static_cast<std::int16_t>(index) : s[k]);
        if (numbersTemplates(s)) index += templateCount(s);
        if (s[col::Kind] > 0) ok = putText(order, out, cursor, world.texts[s[col::Name]]) && ok;
    }
    for (std::int32_t i = 0; i < slots.count; ++i) {
        const std::int16_t* s = world.entities[slots.first + i];
        if (!carriesTemplates(world, s)) continue;
        for (std::int32_t j = 0; j < templateCount(s); ++j)
            putRow(world.entities[s[col::FirstShotTemplate] + j]);
    }
    for (std::int32_t q = 0; q < quests.count; ++q)
        putRow(world.entities[quests.first + q]);
    const std::int16_t* marker = world.entities[world.spawnMarkerRow];
    put(marker[col::PortalDestX]);
    put(marker[col::PortalDestY]);

    if (!ok || cursor != bytes) {
        image.clear();
        return fail(error, "the save image came out at " + std::to_string(cursor) + " of " +
                               std::to_string(bytes) + " bytes");
    }
    return true;
}

SaveApplied applySaveImage(GameWorld& world, std::span<const std::uint8_t> image, std::string* problem) {
    SavePlan plan;
    const SaveApplied checked = checkImage(world, image, plan, problem);
    if (checked != SaveApplied::Whole) return checked;

    Reader r{world.saveBigEndian, image};
    r.skip(1); // the version, in the plan
    world.levelsUnlocked = r.next();
    const std::int16_t savedLevel = r.next();
    const std::int16_t n = r.next();

    const std::int16_t player = world.playerRow;
    std::int16_t* hero = world.entities[player];
    const std::int16_t firstSlot = hero[col::FirstInventory];
    const std::int16_t firstQuest = hero[col::FirstQuestLog];
    // The level registered the hero here; he stays on this cell until he is placed by the marker.
    const std::int16_t levelX = hero[col::X], levelY = hero[col::Y];

    for (std::int32_t k = 0; k < n; ++k) {
        const std::int16_t v = r.next();
        if (k != col::QuickItem)
            hero[k] = v;
        else if (v >= 0)
            hero[k] = static_cast<std::int16_t>(firstSlot + v);
    }
    if (plan.version == 100) hero[col::Stealth] = 0; // that version kept stealth differently
    hero[col::FirstInventory] = firstSlot;
    hero[col::FirstQuestLog] = firstQuest;
    const std::int16_t slotCount = hero[col::InventorySize];
    const Rows slots{firstSlot, slotCount};
    // The weapon is a row of this level's inventory, or none: the worn weapon is equipped again below.
    if (hero[col::Weapon] != -1 && !holds(slots, hero[col::Weapon])) hero[col::Weapon] = -1;

    std::size_t weapon = 0; // the next carried weapon of the plan
    for (std::int16_t i = 0; i < slotCount; ++i) {
        const std::int16_t slot = static_cast<std::int16_t>(firstSlot + i);
        const std::int16_t kind = r.peek();
        std::unique_ptr<char16_t[]>* nameSlot = world.texts.slot(world.nextNameSlot);
        if (world.nameSlotsLeft < 1 || (kind > 0 && !nameSlot)) {
            // Nowhere to keep the names: what is loaded stays, the rest of the save is left out.
            hero[col::X] = levelX;
            hero[col::Y] = levelY;
            fail(problem, "the level has no name slot left for inventory slot " + std::to_string(i) + " of " +
                              std::to_string(slotCount) + ": the rest of the save was not loaded");
            return SaveApplied::Stopped;
        }
        std::int16_t* s = world.entities[slot];
        r.row(s, n);
        if (numbersTemplates(s)) {
            if (kindCategory(world, s[col::Kind]) == category::Weapon)
                s[col::FirstShotTemplate] = static_cast<std::int16_t>(plan.weapons[weapon++].first);
            else
                s[col::FirstShotTemplate] =
                    static_cast<std::int16_t>(s[col::FirstShotTemplate] + world.templateBlockFirstRow - 1);
        }
        s[col::Owner] = player;
        if (world.itemIdsLeft < 1) {
            s[col::MapRow] = -1;
        } else {
            s[col::MapRow] = world.nextItemId++;
            --world.itemIdsLeft;
        }
        if (s[col::Kind] > 0) {
            storeName(world, *nameSlot, getText(r.bigEndian, r.image, r.cursor));
            s[col::Name] = world.nextNameSlot++;
            --world.nameSlotsLeft;
        }
        // Worn again without its effects: the stats in the file already hold them.
        // A consumable is never worn: one marked so is taken off rather than used up by the load.
        if (s[col::Kind] != -1 && s[col::Equipped] > 0) {
            if (kindCategory(world, s[col::Kind]) == category::Consumable)
                s[col::Equipped] = 0;
            else
                useItem(world, slot, true, false);
        }
    }

    std::int32_t k = world.templateBlockFirstRow;
    for (const auto& weapon : plan.weapons)
        for (std::int32_t j = 0; j < weapon.count; ++j) {
            r.row(world.entities[k++], n);
            world.entities[weapon.first + j][col::Owner] = player;
        }

    for (std::int16_t q = 0; q < hero[col::QuestLogSize]; ++q) {
        std::int16_t* quest = world.entities[firstQuest + q];
        r.row(quest, n);
        if (quest[col::QuestLevel] < world.currentLevel)
            quest[col::Kind] = -1; // done with on an earlier level
    }

    const std::int16_t markerX = r.next(), markerY = r.next();
    std::int16_t* marker = world.entities[world.spawnMarkerRow];
    if (savedLevel == world.currentLevel) {
        marker[9] = markerX;
        marker[10] = markerY;
    }

    hero[col::Target] = -1;
    hero[col::LastAttack] = 0;
    setAction(world, player, action::Idle);
    // One tile above the marker; a row standing there keeps its cell and the hero takes a free one
    // beside it, or stays where the level put him when there is none.
    hero[col::X] = levelX;
    hero[col::Y] = levelY;
    placeOnTile(world, player, tileOf(world, marker[col::X]), tileOf(world, marker[col::Y]) - 1);

    // Full HP and MP, and every temporary change gone.
    for (std::int16_t c : {col::Hp, col::Mp, col::Str, col::Dex, col::Def, col::Speed})
        hero[c] = statBase(world, player, c);
    putAwayStartingGear(world);
    return SaveApplied::Whole;
}
