#pragma once
// The compiler of one class variant of a level: its state, and the steps its files share. A
// variant is compiled in one pass over the map objects, then over everything they refer to as it
// is found; definitions nothing uses are checked after ("scratch"), without being given rows or
// texts.

#include "level_compiler.h"
#include "level_map.h"
#include "level_resolve.h"
#include "level_settings.h"

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace levelc {

using Row = std::array<std::int16_t, kEntityColumns>;

constexpr int kUnitsPerTile = 240;
constexpr int kOverlaySheetRow = 3;
constexpr int kFrameSheetRow = 4;
constexpr int kMaxMoney = 30000;
constexpr int kMaxStackStart = 99; // the inventory list shows two digits

// Text rules: where a text is shown decides how long it may be.
enum class TextUse { Box, Name, ItemName, QuestTitle };

// What a row is made for.
enum class Role { Player, MapObject, Inventory, Stock, Loot, Prototype, Reward, ShotTemplate, Scratch };
const char* roleWhat(Role r);

struct RowOrigin {
    Where where;
    std::string what;
};

// A row to fill once the rows that refer to it are filled.
struct FillJob {
    int row;
    std::string def;
    Where refWhere;
    Role role;
    int owner;
    int count;
    const MapObject* object;
};

struct VariantBuild {
    const Definitions& defs;
    const TiledMap& map;
    const ArtCatalogue& art;
    const PictureSizes& pictures;
    const Settings& settings;
    const SharedMap& shared;
    const int cls;
    ErrorSink& errors;
    bool scratch = false; // checking a definition that nothing uses: nothing is allocated

    std::vector<std::string> texts{};
    std::map<std::string, int> textIndex{};
    std::map<int, Where> textWhere{}; // where each text is first written
    std::vector<std::array<std::int16_t, 4>> sheets{};
    std::vector<std::uint16_t> sheetPictures{};
    std::map<std::string, int> sheetIndex{};
    int sheetsPlaced = 0; // rows 0 to 2 first, then after the overlay and frame rows
    std::vector<std::array<std::int16_t, 5>> kinds{};
    std::map<std::string, int> kindRows{};
    std::vector<std::string> sharedKinds{};     // kinds 4 and up, numbered alike in every level
    std::vector<std::string> localTravelling{}; // "file:line: kind 'name'" of items defined here only
    std::vector<Row> rows{};
    std::vector<RowOrigin> origin{};
    std::set<std::string> used{}; // entity definitions that some row is made from
    std::set<std::string> usedQuests{};
    std::map<std::string, int> prototypes{}, shotBlocks{}, lootBlocks{};
    std::map<std::string, int> questGiver{}; // quest -> villager row
    int questKind = -1;
    std::deque<FillJob> jobs{};
    std::map<int, Where> stockWhere{};   // a stock row: where its trader's list names it
    std::vector<std::string> warnings{}; // "file:line: warning: ..." (the build goes on)

    // Fixed regions.
    int poolFirst = 0, templateFirst = 0, spareFirst = 0, inventoryFirst = 0, questLogFirst = 0;
    int introText = 1, nameSlotFirst = 2;
};

// ---- values of fields (level_values.cpp) ----------------------------------------------------------
bool checkText(VariantBuild& v, const std::string& s, const Where& where, TextUse use,
               const std::string& what);
// The text's index (0 when it is wrong, or when checking only).
int text(VariantBuild& v, const FieldRef& ref, TextUse use, const std::string& what);
bool intValue(VariantBuild& v, const FieldRef& ref, std::int64_t min, std::int64_t max,
              const std::string& what, std::int64_t& out);
bool boolValue(VariantBuild& v, const FieldRef& ref, const std::string& what, bool& out);
const std::string* nameValue(VariantBuild& v, const FieldRef& ref, const std::string& what);

// ---- sheets and kinds (level_kinds.cpp) ------------------------------------------------------------
// The animations row of a sheet of the art catalogue, placed on first use; -1 when it is wrong.
int sheet(VariantBuild& v, const std::string& artName, const Where& where, const std::string& what);
// The animations row of a sheet: the low byte of its picture, frames, facings.
std::array<std::int16_t, 4> sheetRow(std::uint32_t picture, int frames, int facings);
int kindIndex(VariantBuild& v, const std::string& name, const Where& where);
int categoryOfKind(VariantBuild& v, const std::string& name, const Where& where, bool report = true);
// Kinds 0 to 3: the heroes of the four classes.
bool buildHeroKinds(VariantBuild& v);
// Whether a definition comes from a file the level includes rather than the level file itself.
bool isShared(const VariantBuild& v, const Definition& def);
// Whether kinds of the category can travel with the hero: items, and the projectiles of weapons.
bool travels(int category);
// Numbers every kind of the shared files (after the heroes) into sharedKinds.
void numberSharedKinds(VariantBuild& v);

// ---- rows (level_rows.cpp) ---------------------------------------------------------------------------
// The category of an entity's kind; -1 unknown, -2 when it has no kind (reported where it is filled).
int categoryOfEntity(VariantBuild& v, const std::string& name, const Where& where, bool report = true);
int allocate(VariantBuild& v, int count, const Where& where, const std::string& what);
void queueFill(VariantBuild& v, int row, const std::string& defName, const Where& refWhere, Role role,
               int owner, int count, const MapObject* object);
// The one row of an item that is asked for (a quest's need, a key, a monster's weapon).
int prototype(VariantBuild& v, const std::string& item, const Where& where, const std::string& what,
              bool weaponOnly);
int shotBlock(VariantBuild& v, const std::string& weapon, const FieldRef& list);
int lootBlock(VariantBuild& v, const std::string& monster, const FieldRef& list);
// A list of items: names, or {"item": name, "count": n}. Allocates one contiguous block.
int itemList(VariantBuild& v, const FieldRef& list, Role role, int owner, int maxEntries,
             const std::string& what, std::vector<std::string>* names = nullptr);
// The rows a block field gives: the list's length when the block exists.
std::int16_t blockSize(int first, const FieldRef& list);

// ---- entity rows (entity_row.cpp) and quest rows (level_quests.cpp) --------------------------------
void fillEntity(VariantBuild& v, int row, const Resolved& r, Role role, int owner, int count,
                const MapObject* object);
void fillQuest(VariantBuild& v, int row, const Definition& def, int owner);
bool questId(VariantBuild& v, const std::string& name, const Where& where, int& id);

// ---- the rows as the rules will follow them (level_validation.cpp) -----------------------------------
void validate(VariantBuild& v);
// Every one-line text measured where the game shows it (level_text_fit.cpp).
void checkTextWidths(VariantBuild& v);
// Warns of a trader's gear that the same place gives away, on the map or as a reward (level_shops.cpp).
void checkStock(VariantBuild& v);

// ---- the level resource (level_encode.cpp) -----------------------------------------------------------
// Assembles the checked rows and tables into out and encodes them; false when the game could not
// read them back as they are.
bool encodeVariant(VariantBuild& v, CompiledVariant& out);

// ---- the whole variant (level_variants.cpp) ------------------------------------------------------------
bool compileVariant(VariantBuild& v, CompiledVariant& out);

} // namespace levelc
