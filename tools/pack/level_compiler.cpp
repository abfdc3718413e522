#include "level_compiler.h"

#include "model/entity.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <optional>
#include <set>

namespace levelc {

const char* const kClassNames[kClassCount] = {"warrior", "rogue", "huntress", "enchantress"};
const char* const kClassTitles[kClassCount] = {"Warrior", "Rogue", "Huntress", "Enchantress"};

bool pictureSize(const std::vector<std::uint8_t>& bytes, PictureInfo& info) {
    if (bytes.size() < 8) return false;
    auto le32 = [&](std::size_t at) {
        return static_cast<std::int32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                         static_cast<std::uint32_t>(bytes[at + 3]) << 24);
    };
    info.width = le32(0);
    info.height = le32(4);
    return true;
}

namespace {

using Row = std::array<std::int16_t, kEntityColumns>;

constexpr int kUnitsPerTile = 240;
constexpr int kOverlaySheetRow = 3;
constexpr int kFrameSheetRow = 4;
constexpr int kFormatTag = 101;
constexpr int kProjectileCategory = 3; // a category without rules: the kinds of projectiles
constexpr int kQuestCategory = 4;      // a category without rules: the kind of quest rows
constexpr int kDefaultFacing = 270;    // facing the player, south
constexpr int kMaxMoney = 30000;
constexpr int kMaxLevelNumber = 5;
constexpr int kMaxStackStart = 99; // the inventory list shows two digits

// ---- names the definitions use ---------------------------------------------------------------

struct NamedCode {
    const char* name;
    int code;
};

constexpr NamedCode kCategoryNames[] = {
    {"scenery", category::Scenery},     {"consumable", category::Consumable},
    {"weapon", category::Weapon},       {"projectile", kProjectileCategory},
    {"villager", category::Villager},   {"monster", category::Monster},
    {"hero", category::Hero},           {"portal", category::Portal},
    {"wearableA", category::WearableA}, {"pickupA", category::PickupA},
    {"coins", category::Coins},         {"pickupB", category::PickupB},
    {"wearableB", category::WearableB}, {"wearableC", category::WearableC},
};

// The packed stats, by the names the game shows them with.
constexpr NamedCode kStatNames[] = {
    {"hp", col::Hp},   {"stl", col::Stealth}, {"mp", col::Mp},     {"str", col::Str},
    {"dex", col::Dex}, {"def", col::Def},     {"spd", col::Speed},
};

// Every column name of the entity table, for the raw "columns" escape.
constexpr NamedCode kColumnNames[] = {
    {"Kind", col::Kind},
    {"X", col::X},
    {"Y", col::Y},
    {"Name", col::Name},
    {"Action", col::Action},
    {"Frame", col::Frame},
    {"FrameClock", col::FrameClock},
    {"FirstInventory", col::FirstInventory},
    {"InventorySize", col::InventorySize},
    {"FirstShopRow", col::FirstShopRow},
    {"ShopSize", col::ShopSize},
    {"FirstLootTemplate", col::FirstLootTemplate},
    {"LootTemplateCount", col::LootTemplateCount},
    {"Hp", col::Hp},
    {"TalkText", col::TalkText},
    {"Stealth", col::Stealth},
    {"Mp", col::Mp},
    {"TravelUnlockNeeded", col::TravelUnlockNeeded},
    {"Str", col::Str},
    {"TravelDestination", col::TravelDestination},
    {"Dex", col::Dex},
    {"Def", col::Def},
    {"Weapon", col::Weapon},
    {"LastAttack", col::LastAttack},
    {"StatPoints", col::StatPoints},
    {"Speed", col::Speed},
    {"Level", col::Level},
    {"Xp", col::Xp},
    {"Money", col::Money},
    {"Target", col::Target},
    {"Status", col::Status},
    {"QuickItem", col::QuickItem},
    {"DropRange", col::DropRange},
    {"Facing", col::Facing},
    {"FirstQuestLog", col::FirstQuestLog},
    {"QuestLogSize", col::QuestLogSize},
    {"FirstQuestTemplate", col::FirstQuestTemplate},
    {"QuestTemplateCount", col::QuestTemplateCount},
    {"DropThreshold", col::DropThreshold},
    {"Flags", col::Flags},
    {"EffectStat1", col::EffectStat1},
    {"EffectAmount1", col::EffectAmount1},
    {"EffectStat2", col::EffectStat2},
    {"EffectAmount2", col::EffectAmount2},
    {"EffectStat3", col::EffectStat3},
    {"EffectAmount3", col::EffectAmount3},
    {"MinDamage", col::MinDamage},
    {"MaxDamage", col::MaxDamage},
    {"FirstShotTemplate", col::FirstShotTemplate},
    {"Price", col::Price},
    {"Count", col::Count},
    {"Marker", col::Marker},
    {"Equipped", col::Equipped},
    {"RequiredLevel", col::RequiredLevel},
    {"Owner", col::Owner},
    {"Coins", col::Coins},
    {"ShotTemplateCount", col::ShotTemplateCount},
    {"AttackDelay", col::AttackDelay},
    {"RequiredClass", col::RequiredClass},
    {"Marker2", col::Marker2},
    {"MapRow", col::MapRow},
    {"ShotLifetime", col::ShotLifetime},
    {"ShotHoming", col::ShotHoming},
    {"ShotRepeat", col::ShotRepeat},
    {"ShotMpCost", col::ShotMpCost},
    {"ShotDirection", col::ShotDirection},
};

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

template <std::size_t N>
int lookupCode(const NamedCode (&table)[N], const std::string& name, bool ignoreCase) {
    for (const auto& e : table)
        if (ignoreCase ? lower(e.name) == lower(name) : name == e.name) return e.code;
    return -1;
}

template <std::size_t N> std::string listNames(const NamedCode (&table)[N]) {
    std::string s;
    for (const auto& e : table)
        s += (s.empty() ? "" : ", ") + std::string(e.name);
    return s;
}

bool isItemCategoryCode(int c) {
    return isItemCategory(c);
}

// ---- resolved definitions ---------------------------------------------------------------------

struct FieldRef {
    const JsonValue* value = nullptr;
    const std::string* file = nullptr;
    Where where() const { return Where{*file, value->line}; }
};

// A definition as one class sees it: its own fields, then that class's overrides, then (for a map
// object) the object's properties.
struct Resolved {
    std::string name;
    Where where;
    std::vector<std::pair<std::string, FieldRef>> fields;
    std::vector<std::string> sources; // the definitions it was made from ("as" follows one to another)

    const FieldRef* get(std::string_view key) const {
        for (const auto& [k, v] : fields)
            if (k == key) return &v;
        return nullptr;
    }
    void set(const std::string& key, FieldRef ref) {
        for (auto& [k, v] : fields)
            if (k == key) {
                v = ref;
                return;
            }
        fields.emplace_back(key, ref);
    }
};

// Errors of one pass, and a way to keep them apart by class.
struct ErrorSink {
    std::vector<std::string> list;
    void add(const Where& where, const std::string& what) { list.push_back(at(where, what)); }
};

// Text rules: where a text is shown decides how long it may be.
enum class TextUse { Box, Name, ItemName, QuestTitle };

bool resolveOwn(const Definition& def, int cls, ErrorSink& errors, Resolved& out);

// The definition for one class. "as": another entity makes this one that entity, with its own
// fields on top; so one map object can be a different item for each class.
bool resolveDefinition(const Definition& def, int cls, ErrorSink& errors, Resolved& out,
                       const Section* entities = nullptr, int depth = 0) {
    if (!resolveOwn(def, cls, errors, out)) return false;
    const FieldRef* as = out.get("as");
    if (!as) return true;
    if (!entities) {
        errors.add(as->where(), "'as' applies to entities only");
        return false;
    }
    if (!as->value->isString()) {
        errors.add(as->where(), "'as' must name an entity");
        return false;
    }
    const Definition* target = entities->find(as->value->text);
    if (!target) {
        errors.add(as->where(), "unknown entity '" + as->value->text + "'");
        return false;
    }
    if (depth > 8 || target == &def) {
        errors.add(as->where(), "'as' goes round in a circle");
        return false;
    }
    Resolved base;
    if (!resolveDefinition(*target, cls, errors, base, entities, depth + 1)) return false;
    const bool onlyAs = std::all_of(out.fields.begin(), out.fields.end(),
                                    [](const auto& f) { return f.first == "as" || f.first == "comment"; });
    for (const auto& [k, v] : out.fields)
        if (k != "as") base.set(k, v);
    base.sources.insert(base.sources.end(), out.sources.begin(), out.sources.end());
    // A plain stand-in is the other entity itself (one row of projectile templates, say).
    if (!onlyAs) {
        base.name = out.name;
        base.where = out.where;
    }
    out = std::move(base);
    return true;
}

bool resolveOwn(const Definition& def, int cls, ErrorSink& errors, Resolved& out) {
    out = Resolved{};
    out.name = def.name;
    out.where = def.where();
    out.sources.push_back(def.name);
    const JsonValue* classes = nullptr;
    for (const auto& [k, v] : def.body->members) {
        if (k == "classes") {
            classes = &v;
            continue;
        }
        out.fields.emplace_back(k, FieldRef{&v, def.file});
    }
    if (!classes) return true;
    if (!classes->isObject()) {
        errors.add({*def.file, classes->line}, "'classes' must be an object of class names");
        return false;
    }
    bool ok = true;
    for (const auto& [k, v] : classes->members) {
        int c = -1;
        for (int i = 0; i < kClassCount; ++i)
            if (k == kClassNames[i]) c = i;
        if (c < 0) {
            errors.add({*def.file, v.line},
                       "unknown class '" + k + "' (the classes are warrior, rogue, huntress, enchantress)");
            ok = false;
            continue;
        }
        if (!v.isObject()) {
            errors.add({*def.file, v.line},
                       "the overrides for the " + std::string(kClassTitles[c]) + " must be an object");
            ok = false;
            continue;
        }
        if (c != cls) continue;
        for (const auto& [fk, fv] : v.members) {
            if (fk == "classes") {
                errors.add({*def.file, fv.line}, "'classes' cannot be nested");
                ok = false;
                continue;
            }
            out.set(fk, FieldRef{&fv, def.file});
        }
    }
    return ok;
}

// ---- settings -----------------------------------------------------------------------------------

struct Settings {
    int levelNumber = 0;
    std::string mapFile;
    Where mapWhere;
    int inventorySlots = kMaxInventorySlots;
    int questLogRows = kMaxQuestLogRows;
    int projectilePool = 8;
    int shotTemplatesPerWeapon = 3;
    int spareRows = 40;
    int nameSlots = kMaxInventorySlots;
    std::string frameSheet;
    Where frameSheetWhere;
    std::string overlayArt;
    Where overlayWhere;
    int overlayGroups = 7;
    int overlayPerGroup = 4;
};

// ---- the parts every class shares: tile types, map cells, overlay codes, where objects stand -----

struct SharedMap {
    // tile types, in the order of the definitions, only those the map uses
    std::vector<std::array<std::int16_t, 4>> tileRows;
    std::vector<std::uint16_t> tilePictures;
    std::vector<std::int16_t> cellTile;    // per cell: row of tileRows
    std::vector<std::int16_t> overlayCode; // per cell
    std::vector<bool> passable;            // per cell
    // objects: index into map.objects, in row order (spawn marker first); the player apart
    int playerObject = -1;
    int spawnObject = -1;
    std::vector<int> objectOrder;
    std::vector<int> objectRow; // per map object: its entity row
    std::vector<int> occupant;  // per cell: entity row, -1
};

// ---- the compiler of one class variant ----------------------------------------------------------

enum class Role { Player, MapObject, Inventory, Stock, Loot, Prototype, Reward, ShotTemplate, Scratch };

const char* roleWhat(Role r) {
    switch (r) {
    case Role::Player:
        return "the player";
    case Role::MapObject:
        return "a map object";
    case Role::Inventory:
        return "an inventory item";
    case Role::Stock:
        return "shop stock";
    case Role::Loot:
        return "loot";
    case Role::Prototype:
        return "an item that is asked for";
    case Role::Reward:
        return "a quest reward";
    case Role::ShotTemplate:
        return "a projectile template";
    case Role::Scratch:
        return "a definition";
    }
    return "a row";
}

struct RowOrigin {
    Where where;
    std::string what;
};

class VariantCompiler {
  public:
    VariantCompiler(const Definitions& defs, const TiledMap& map, const ArtCatalogue& art,
                    const PictureSizes& pictures, const Settings& settings, const SharedMap& shared, int cls,
                    ErrorSink& errors)
        : defs_(defs), map_(map), art_(art), pictures_(pictures), settings_(settings), shared_(shared),
          cls_(cls), errors_(errors) {}

    bool compile(CompiledVariant& out);

  private:
    // -- texts
    int text(const FieldRef& ref, TextUse use, const std::string& what);
    int internText(const std::string& s);
    bool checkText(const std::string& s, const Where& where, TextUse use, const std::string& what);
    // -- art, kinds
    int sheet(const std::string& artName, const Where& where, const std::string& what);
    int kindIndex(const std::string& name, const Where& where);
    int kindCategory(const std::string& name, const Where& where, bool report = true);
    int categoryOfEntity(const std::string& name, const Where& where, bool report = true);
    bool buildHeroKinds();
    // -- rows
    int allocate(int count, const Where& where, const std::string& what);
    void queueFill(int row, const std::string& defName, const Where& refWhere, Role role, int owner,
                   int count, const MapObject* object);
    void fill(int row, const Resolved& r, Role role, int owner, int count, const MapObject* object);
    int prototype(const std::string& item, const Where& where, const std::string& what, bool weaponOnly);
    int shotBlock(const std::string& weapon, const FieldRef& list);
    int lootBlock(const std::string& monster, const FieldRef& list);
    int itemList(const FieldRef& list, Role role, int owner, int maxEntries, const std::string& what,
                 std::vector<std::string>* names = nullptr);
    void fillQuest(int row, const Definition& def, int owner);
    bool questId(const std::string& name, const Where& where, int& id);
    bool intValue(const FieldRef& ref, std::int64_t min, std::int64_t max, const std::string& what,
                  std::int64_t& out);
    bool boolValue(const FieldRef& ref, const std::string& what, bool& out);
    const std::string* nameValue(const FieldRef& ref, const std::string& what);
    void validate();

    void error(const Where& where, const std::string& what) { errors_.add(where, what); }

    const Definitions& defs_;
    const TiledMap& map_;
    const ArtCatalogue& art_;
    const PictureSizes& pictures_;
    const Settings& settings_;
    const SharedMap& shared_;
    const int cls_;
    ErrorSink& errors_;
    bool scratch_ = false; // checking a definition that nothing uses: nothing is allocated

    std::vector<std::string> texts_;
    std::map<std::string, int> textIndex_;
    std::vector<std::array<std::int16_t, 4>> sheets_;
    std::vector<std::uint16_t> sheetPictures_;
    std::map<std::string, int> sheetIndex_;
    int sheetsPlaced_ = 0; // rows 0 to 2 first, then after the overlay and frame rows
    std::vector<std::array<std::int16_t, 5>> kinds_;
    std::map<std::string, int> kindIndex_;
    std::vector<Row> rows_;
    std::vector<RowOrigin> origin_;
    std::set<std::string> used_; // entity definitions that some row is made from
    std::set<std::string> usedQuests_;
    std::map<std::string, int> prototypes_, shotBlocks_, lootBlocks_;
    std::map<std::string, int> questGiver_; // quest -> villager row
    int questKind_ = -1;

    struct Job {
        int row;
        std::string def;
        Where refWhere;
        Role role;
        int owner;
        int count;
        const MapObject* object;
    };
    std::deque<Job> jobs_;

    // Fixed regions.
    int poolFirst_ = 0, templateFirst_ = 0, spareFirst_ = 0, inventoryFirst_ = 0, questLogFirst_ = 0;
    int introText_ = 1, nameSlotFirst_ = 2;
};

bool VariantCompiler::checkText(const std::string& s, const Where& where, TextUse use,
                                const std::string& what) {
    for (unsigned char c : s) {
        if (c == '\n' && use == TextUse::Box) continue;
        if (c == '\n') {
            error(where, what + " must be one line");
            return false;
        }
        if (c < 32 || c > 126) {
            error(where, what + " holds a character outside printable ASCII (byte " + std::to_string(c) +
                             "); texts are ASCII, line breaks as \\n");
            return false;
        }
    }
    std::size_t limit = kMaxTextLength;
    if (use == TextUse::ItemName) limit = kMaxItemNameLength;
    if (use == TextUse::QuestTitle) limit = kMaxQuestTitleLength;
    if (s.size() > limit) {
        error(where, what + " is " + std::to_string(s.size()) + " characters long; at most " +
                         std::to_string(limit) +
                         (use == TextUse::ItemName     ? " fit an item name in the inventory list"
                          : use == TextUse::QuestTitle ? " fit a quest title in the quest list"
                                                       : " fit the text box"));
        return false;
    }
    return true;
}

int VariantCompiler::internText(const std::string& s) {
    if (s.empty()) return 0;
    auto it = textIndex_.find(s);
    if (it != textIndex_.end()) return it->second;
    const int index = static_cast<int>(texts_.size());
    texts_.push_back(s);
    textIndex_.emplace(s, index);
    return index;
}

int VariantCompiler::text(const FieldRef& ref, TextUse use, const std::string& what) {
    if (!ref.value->isString()) {
        error(ref.where(), what + " must be a text in double quotes, not " + describe(*ref.value));
        return 0;
    }
    if (!checkText(ref.value->text, ref.where(), use, what)) return 0;
    return scratch_ ? 0 : internText(ref.value->text);
}

bool VariantCompiler::intValue(const FieldRef& ref, std::int64_t min, std::int64_t max,
                               const std::string& what, std::int64_t& out) {
    const JsonValue& v = *ref.value;
    if (!v.isNumber() || !v.integral) {
        error(ref.where(), what + " must be a whole number, not " + describe(v));
        return false;
    }
    if (v.integer < min || v.integer > max) {
        const bool word = min == -32768 && max == 32767;
        error(ref.where(), what + " is " + std::to_string(v.integer) +
                               (word ? ", beyond the 16 bits of a value (-32768 to 32767)"
                                     : ", outside " + std::to_string(min) + " to " + std::to_string(max)));
        return false;
    }
    out = v.integer;
    return true;
}

bool VariantCompiler::boolValue(const FieldRef& ref, const std::string& what, bool& out) {
    if (!ref.value->isBool()) {
        error(ref.where(), what + " must be true or false");
        return false;
    }
    out = ref.value->boolean;
    return true;
}

const std::string* VariantCompiler::nameValue(const FieldRef& ref, const std::string& what) {
    if (!ref.value->isString() || ref.value->text.empty()) {
        error(ref.where(), what + " must be a name in double quotes");
        return nullptr;
    }
    return &ref.value->text;
}

int VariantCompiler::sheet(const std::string& artName, const Where& where, const std::string& what) {
    auto it = sheetIndex_.find(artName);
    if (it != sheetIndex_.end()) return it->second;
    const ArtEntry* e = art_.find(artName);
    if (!e) {
        error(where, what + " names the picture '" + artName + "', which the art catalogue " + art_.path +
                         " does not know");
        return -1;
    }
    auto pic = pictures_.find(e->number);
    if (pic == pictures_.end()) {
        error(where,
              what + ": picture " + std::to_string(e->number) + " ('" + artName + "') is not in the pack");
        return -1;
    }
    const int frames = e->frames * e->facings;
    if (pic->second.width % frames != 0 || pic->second.width < frames) {
        error(where, what + ": the sheet '" + artName + "' is " + std::to_string(pic->second.width) +
                         " pixels wide, which does not divide into " + std::to_string(frames) + " frames");
        return -1;
    }
    if (scratch_) return 0;
    int row;
    if (sheetsPlaced_ < kOverlaySheetRow) {
        row = sheetsPlaced_++;
    } else {
        row = static_cast<int>(sheets_.size());
        sheets_.emplace_back();
        sheetPictures_.push_back(0);
    }
    sheets_[row] = {static_cast<std::int16_t>(e->number & 0xFF), static_cast<std::int16_t>(e->frames),
                    static_cast<std::int16_t>(e->facings), 1};
    sheetPictures_[row] = static_cast<std::uint16_t>(e->number);
    sheetIndex_[artName] = row;
    return row;
}

int VariantCompiler::kindCategory(const std::string& name, const Where& where, bool report) {
    if (name == "hero") return category::Hero;
    const Definition* def = defs_.kinds.find(name);
    if (!def) {
        if (report) error(where, "unknown kind '" + name + "'");
        return -1;
    }
    const JsonValue* c = def->body->find("category");
    if (!c) {
        if (report) error(def->where(), "kind '" + name + "' has no 'category'");
        return -1;
    }
    if (c->isNumber() && c->integral && c->integer >= 0 && c->integer <= 15)
        return static_cast<int>(c->integer);
    const int code = c->isString() ? lookupCode(kCategoryNames, c->text, true) : -1;
    if (code < 0 && report)
        error({*def->file, c->line}, "kind '" + name + "': unknown category " +
                                         (c->isString() ? "'" + c->text + "'" : std::string(describe(*c))) +
                                         " (known: " + listNames(kCategoryNames) + ", or a number 0 to 15)");
    return code;
}

bool VariantCompiler::buildHeroKinds() {
    // Kinds 0 to 3 are the heroes of the four classes, whatever the level: item column 24 names a
    // class by its kind. Only the playing class's hero is ever drawn, so the others borrow its sheets.
    std::array<const Definition*, kClassCount> heroes{};
    for (const Definition& d : defs_.kinds.items) {
        const JsonValue* c = d.body->find("class");
        if (!c) continue;
        int k = -1;
        for (int i = 0; i < kClassCount; ++i)
            if (c->isString() && c->text == kClassNames[i]) k = i;
        if (k < 0) {
            error({*d.file, c->line},
                  "kind '" + d.name +
                      "': unknown class (the classes are warrior, rogue, huntress, enchantress)");
            continue;
        }
        if (heroes[k]) {
            error(d.where(), "kind '" + d.name + "' is a second hero kind of the " + kClassTitles[k] +
                                 " (first '" + heroes[k]->name + "' at " + heroes[k]->where().str() + ")");
            continue;
        }
        if (kindCategory(d.name, d.where()) != category::Hero)
            error(d.where(), "kind '" + d.name + "' names a class, so its category must be hero");
        heroes[k] = &d;
    }
    bool ok = true;
    for (int k = 0; k < kClassCount; ++k)
        if (!heroes[k]) {
            error({defs_.path, 1}, std::string("no hero kind for the ") + kClassTitles[k] +
                                       " (a kind with \"category\": \"hero\", \"class\": \"" +
                                       kClassNames[k] + "\")");
            ok = false;
        }
    if (!ok) return false;

    std::array<std::int16_t, 3> ownSheets{};
    kinds_.resize(kClassCount);
    for (int pass = 0; pass < 2; ++pass)
        for (int k = 0; k < kClassCount; ++k) {
            if ((pass == 0) != (k == cls_)) continue; // the playing class first: its sheets come first
            Resolved r;
            resolveDefinition(*heroes[k], cls_, errors_, r);
            auto& row = kinds_[k];
            row[kindCol::Category] = category::Hero;
            row[kindCol::Name] = -1;
            for (const auto& [key, ref] : r.fields) {
                if (key == "name")
                    row[kindCol::Name] =
                        static_cast<std::int16_t>(text(ref, TextUse::Name, "the class name"));
                else if (key == "idle" || key == "moving" || key == "attacking") {
                    if (k != cls_) continue;
                    const std::string* art = nameValue(ref, "'" + key + "'");
                    if (!art) continue;
                    const int s = sheet(*art, ref.where(), "kind '" + r.name + "'");
                    ownSheets[key == "idle"     ? 0
                              : key == "moving" ? 1
                                                : 2] = static_cast<std::int16_t>(std::max(s, 0));
                } else if (key != "category" && key != "class" && key != "comment") {
                    error(ref.where(),
                          "unknown field '" + key +
                              "' for a kind (known: category, class, name, idle, moving, attacking)");
                }
            }
            if (k == cls_) {
                if (!r.get("idle")) error(r.where, "kind '" + r.name + "' needs an 'idle' sheet");
                if (!r.get("moving")) ownSheets[1] = ownSheets[0];
                if (!r.get("attacking")) ownSheets[2] = ownSheets[0];
            }
            if (row[kindCol::Name] <= 0)
                error(r.where, "hero kind '" + r.name + "' needs a 'name': the class name the game shows");
            for (int s = 0; s < 3; ++s)
                row[kindCol::IdleSheet + s] = ownSheets[s];
            kindIndex_[heroes[k]->name] = k;
        }
    return true;
}

int VariantCompiler::kindIndex(const std::string& name, const Where& where) {
    if (name == "hero") return cls_;
    auto it = kindIndex_.find(name);
    if (it != kindIndex_.end()) return it->second;
    const Definition* def = defs_.kinds.find(name);
    if (!def) {
        error(where, "unknown kind '" + name + "'");
        return -1;
    }
    const int category = kindCategory(name, where);
    if (category < 0) return -1;
    if (category == category::Hero) {
        error(where,
              "kind '" + name +
                  "' is a hero kind: use \"kind\": \"hero\" for the player, who is of the playing class");
        return -1;
    }
    Resolved r;
    resolveDefinition(*def, cls_, errors_, r);
    std::array<std::int16_t, 5> row{static_cast<std::int16_t>(category), -1, 0, 0, 0};
    std::array<int, 3> sheets{-1, -1, -1};
    for (const auto& [key, ref] : r.fields) {
        if (key == "name")
            row[kindCol::Name] = static_cast<std::int16_t>(text(ref, TextUse::Name, "the kind's name"));
        else if (key == "idle" || key == "moving" || key == "attacking") {
            const std::string* art = nameValue(ref, "'" + key + "'");
            if (art)
                sheets[key == "idle"     ? 0
                       : key == "moving" ? 1
                                         : 2] = sheet(*art, ref.where(), "kind '" + name + "'");
        } else if (key == "class") {
            error(ref.where(), "only hero kinds name a class");
        } else if (key != "category" && key != "comment") {
            error(ref.where(),
                  "unknown field '" + key + "' for a kind (known: category, name, idle, moving, attacking)");
        }
    }
    if (!r.get("idle")) {
        error(r.where, "kind '" + name + "' needs an 'idle' sheet");
        return -1;
    }
    if (sheets[1] < 0) sheets[1] = sheets[0];
    if (sheets[2] < 0) sheets[2] = sheets[0];
    for (int s = 0; s < 3; ++s)
        row[kindCol::IdleSheet + s] = static_cast<std::int16_t>(std::max(sheets[s], 0));
    if (scratch_) return 0;
    const int index = static_cast<int>(kinds_.size());
    kinds_.push_back(row);
    kindIndex_[name] = index;
    return index;
}

int VariantCompiler::categoryOfEntity(const std::string& name, const Where& where, bool report) {
    const Definition* def = defs_.entities.find(name);
    if (!def) {
        if (report) error(where, "unknown entity '" + name + "'");
        return -1;
    }
    Resolved r;
    ErrorSink quiet;
    resolveDefinition(*def, cls_, quiet, r, &defs_.entities);
    const FieldRef* k = r.get("kind");
    if (!k || !k->value->isString()) return -2; // reported where the entity itself is filled
    return kindCategory(k->value->text, k->where(), false);
}

int VariantCompiler::allocate(int count, const Where& where, const std::string& what) {
    if (scratch_ || count <= 0) return scratch_ ? 1 : 0;
    const int first = static_cast<int>(rows_.size());
    for (int i = 0; i < count; ++i) {
        Row row{};
        row[col::Kind] = -1;
        rows_.push_back(row);
        origin_.push_back({where, what});
    }
    return first;
}

void VariantCompiler::queueFill(int row, const std::string& defName, const Where& refWhere, Role role,
                                int owner, int count, const MapObject* object) {
    if (scratch_) return;
    jobs_.push_back(Job{row, defName, refWhere, role, owner, count, object});
}

int VariantCompiler::prototype(const std::string& item, const Where& where, const std::string& what,
                               bool weaponOnly) {
    const int category = categoryOfEntity(item, where);
    if (category == -1) return -1;
    if (category >= 0 && (!isItemCategoryCode(category) || (weaponOnly && category != category::Weapon))) {
        error(where,
              what + " must name " + (weaponOnly ? "a weapon" : "an item") + "; '" + item + "' is not one");
        return -1;
    }
    if (scratch_) return 1;
    auto it = prototypes_.find(item);
    if (it != prototypes_.end()) return it->second;
    const int row = allocate(1, where, "the item '" + item + "' (" + what + ")");
    prototypes_[item] = row;
    queueFill(row, item, where, Role::Prototype, -1, 0, nullptr);
    return row;
}

// A list of items: names, or {"item": name, "count": n}. Allocates one contiguous block.
int VariantCompiler::itemList(const FieldRef& list, Role role, int owner, int maxEntries,
                              const std::string& what, std::vector<std::string>* names) {
    if (!list.value->isArray()) {
        error(list.where(), what + " must be a list of names");
        return 0;
    }
    const auto& items = list.value->items;
    if (static_cast<int>(items.size()) > maxEntries) {
        error(list.where(), what + " holds " + std::to_string(items.size()) + " entries; at most " +
                                std::to_string(maxEntries) + " fit");
        return 0;
    }
    struct Entry {
        std::string name;
        int count;
        Where where;
    };
    std::vector<Entry> entries;
    for (const JsonValue& e : items) {
        FieldRef ref{&e, list.file};
        Entry entry{"", 0, ref.where()};
        if (e.isString()) {
            entry.name = e.text;
        } else if (e.isObject() && e.find("item")) {
            const JsonValue* n = e.find("item");
            if (!n->isString()) {
                error(ref.where(), "'item' must be a name");
                continue;
            }
            entry.name = n->text;
            for (const auto& [k, v] : e.members) {
                if (k == "item") continue;
                if (k == "count") {
                    std::int64_t c;
                    if (intValue(FieldRef{&v, list.file}, 1, kMaxStackStart, "the count", c))
                        entry.count = static_cast<int>(c);
                } else {
                    error({*list.file, v.line},
                          "unknown field '" + k + "' in a list entry (known: item, count)");
                }
            }
        } else {
            error(ref.where(), what + ": an entry must be a name or {\"item\": name, \"count\": n}");
            continue;
        }
        const int category = categoryOfEntity(entry.name, entry.where);
        if (category == -1) continue;
        const bool wantShot = role == Role::ShotTemplate;
        if (category >= 0 && wantShot && category != kProjectileCategory) {
            error(entry.where, what + ": '" + entry.name + "' is not a projectile");
            continue;
        }
        if (category >= 0 && !wantShot && !isItemCategoryCode(category)) {
            error(entry.where, what + ": '" + entry.name + "' is not an item");
            continue;
        }
        entries.push_back(entry);
    }
    if (names)
        for (auto& e : entries)
            names->push_back(e.name);
    if (scratch_ || entries.empty()) return scratch_ ? 1 : 0;
    const int first = allocate(static_cast<int>(items.size()), list.where(), what);
    for (std::size_t i = 0; i < entries.size(); ++i)
        queueFill(first + static_cast<int>(i), entries[i].name, entries[i].where, role, owner,
                  entries[i].count, nullptr);
    return first;
}

int VariantCompiler::shotBlock(const std::string& weapon, const FieldRef& list) {
    if (!scratch_) {
        auto it = shotBlocks_.find(weapon);
        if (it != shotBlocks_.end()) return it->second;
    }
    const int first = itemList(list, Role::ShotTemplate, -1, settings_.shotTemplatesPerWeapon,
                               "the projectile templates of '" + weapon + "'");
    if (!scratch_) shotBlocks_[weapon] = first;
    return first;
}

int VariantCompiler::lootBlock(const std::string& monster, const FieldRef& list) {
    if (!scratch_) {
        auto it = lootBlocks_.find(monster);
        if (it != lootBlocks_.end()) return it->second;
    }
    const int first = itemList(list, Role::Loot, -1, 255, "the loot of '" + monster + "'");
    if (!scratch_) lootBlocks_[monster] = first;
    return first;
}

bool VariantCompiler::questId(const std::string& name, const Where& where, int& id) {
    auto it = defs_.quests.index.find(name);
    if (it == defs_.quests.index.end()) {
        error(where, "unknown quest '" + name + "'");
        return false;
    }
    id = settings_.levelNumber * 100 + static_cast<int>(it->second) + 1;
    return true;
}

// ---- one entity row -----------------------------------------------------------------------------

enum Group : unsigned {
    kHero = 1,
    kMonster = 2,
    kVillager = 4,
    kItem = 8,
    kWeapon = 16,
    kCoins = 32,
    kPortal = 64,
    kScenery = 128,
    kProjectile = 256,
    kOther = 512,
    kAll = 1023,
};

unsigned groupOf(int category) {
    switch (category) {
    case category::Hero:
        return kHero;
    case category::Monster:
        return kMonster;
    case category::Villager:
        return kVillager;
    case category::Portal:
        return kPortal;
    case category::Scenery:
        return kScenery;
    case category::Weapon:
        return kItem | kWeapon;
    case category::Coins:
        return kItem | kCoins;
    case kProjectileCategory:
        return kProjectile;
    default:
        return isItemCategoryCode(category) ? kItem : kOther;
    }
}

const char* groupWhat(unsigned g) {
    if (g & kHero) return "the hero";
    if (g & kMonster) return "a monster";
    if (g & kVillager) return "a villager";
    if (g & kPortal) return "a portal";
    if (g & kScenery) return "scenery";
    if (g & kWeapon) return "a weapon";
    if (g & kCoins) return "coins";
    if (g & kItem) return "an item";
    if (g & kProjectile) return "a projectile";
    return "this kind";
}

struct FieldSpec {
    const char* name;
    unsigned groups;
};

constexpr FieldSpec kEntityFields[] = {
    {"kind", kAll},
    {"name", kHero | kMonster | kVillager | kItem | kPortal | kScenery | kOther},
    {"showName", kMonster | kVillager | kItem | kPortal | kScenery | kOther},
    {"facing", kHero | kMonster | kVillager | kPortal | kScenery},
    {"hp", kHero | kMonster},
    {"stl", kHero | kMonster},
    {"mp", kHero | kMonster},
    {"str", kHero | kMonster},
    {"dex", kHero | kMonster},
    {"def", kHero | kMonster},
    {"spd", kHero | kMonster | kProjectile},
    {"level", kHero | kMonster},
    {"xp", kHero},
    {"money", kHero},
    {"points", kHero},
    {"inventory", kHero},
    {"quickItem", kHero},
    {"weapon", kMonster},
    {"loot", kMonster},
    {"dropChance", kMonster},
    {"talk", kVillager},
    {"stock", kVillager},
    {"quests", kVillager},
    {"travelNeeds", kVillager | kPortal},
    {"travelTo", kVillager | kPortal},
    {"effects", kItem | kProjectile},
    {"price", kItem},
    {"count", kItem},
    {"requiredLevel", kItem},
    {"requiredClass", kItem},
    {"notUsable", kItem},
    {"damage", kWeapon},
    {"delay", kWeapon},
    {"shots", kWeapon},
    {"shotItem", kWeapon},
    {"amount", kCoins},
    {"key", kPortal},
    {"to", kPortal},
    {"refusal", kPortal},
    {"needsQuest", kPortal},
    {"spawn", kPortal},
    {"lifetime", kProjectile},
    {"homing", kProjectile},
    {"repeat", kProjectile},
    {"mpCost", kProjectile},
    {"angle", kProjectile},
    {"hitsShooter", kProjectile},
    {"columns", kAll},
    {"as", kAll},
    {"comment", kAll},
};

std::string knownFields(unsigned group) {
    std::string s;
    for (const auto& f : kEntityFields)
        if ((f.groups & group) && std::string(f.name) != "comment" && std::string(f.name) != "as")
            s += (s.empty() ? "" : ", ") + std::string(f.name);
    return s;
}

void VariantCompiler::fill(int rowIndex, const Resolved& r, Role role, int owner, int count,
                           const MapObject* object) {
    if (!scratch_) used_.insert(r.sources.begin(), r.sources.end());
    Row row{};
    const std::string who = "'" + r.name + "'";

    // The kind decides what every other field means.
    int kind = -1, category = -1;
    const FieldRef* kindRef = r.get("kind");
    if (!kindRef) {
        error(r.where, "entity " + who + " has no 'kind'");
        return;
    }
    if (const std::string* k = nameValue(*kindRef, "'kind'")) {
        category = kindCategory(*k, kindRef->where());
        if (category == category::Hero && role != Role::Player && role != Role::Scratch) {
            error(r.where, "entity " + who + " is a hero; only the player object may be one");
            return;
        }
        if (category == category::Hero && *k != "hero" && category >= 0) {
            error(kindRef->where(), "the player's kind is \"hero\": the hero kind of the class being played");
            return;
        }
        kind = role == Role::Scratch && category >= 0 ? 0 : kindIndex(*k, kindRef->where());
    }
    if (category < 0 || kind < 0) return;
    const unsigned group = groupOf(category);

    switch (role) {
    case Role::Player:
        if (category != category::Hero) {
            error(r.where, "the player object's entity " + who + " must be of the kind \"hero\"");
            return;
        }
        break;
    case Role::Inventory:
    case Role::Stock:
    case Role::Loot:
    case Role::Prototype:
    case Role::Reward:
        if (!(group & kItem)) {
            error(r.where, who + " is used as " + roleWhat(role) +
                               ", so it must be an item (its kind's category is " + std::to_string(category) +
                               ")");
            return;
        }
        break;
    case Role::ShotTemplate:
        if (!(group & kProjectile)) {
            error(r.where,
                  who + " is used as a projectile template, so its kind's category must be projectile");
            return;
        }
        break;
    case Role::MapObject:
        if (group & kProjectile) {
            error(r.where, who + " is a projectile; projectiles only fly, they do not stand on the map");
            return;
        }
        break;
    case Role::Scratch:
        break;
    }

    // Defaults: every row idle, facing south, with no text, targeting nothing.
    row[col::Kind] = static_cast<std::int16_t>(kind);
    row[col::Action] = action::Idle;
    row[col::Name] = 0;
    if (group & (kHero | kMonster | kVillager | kPortal | kScenery)) row[col::Facing] = kDefaultFacing;
    if (group & (kHero | kMonster | kVillager | kProjectile)) row[col::Target] = -1;
    if (group & kHero) {
        row[col::Weapon] = -1;
        row[col::QuickItem] = -1;
        row[col::Level] = 1;
    }
    if (group & kPortal) {
        row[col::PortalDestX] = -1;
        row[col::PortalDestY] = -1;
    }
    if (group & kItem) {
        row[col::RequiredClass] = -1;
        row[col::Count] = 1;
        row[col::Owner] = static_cast<std::int16_t>(owner);
    }
    if (group & kProjectile) row[col::ShotShooter] = -1;
    if (object) {
        row[col::X] = static_cast<std::int16_t>(object->cellX * kUnitsPerTile + kUnitsPerTile / 2);
        row[col::Y] = static_cast<std::int16_t>(object->cellY * kUnitsPerTile + kUnitsPerTile / 2);
    }
    if (role == Role::Player) {
        row[col::FirstInventory] = static_cast<std::int16_t>(inventoryFirst_);
        row[col::InventorySize] = static_cast<std::int16_t>(settings_.inventorySlots);
        row[col::FirstQuestLog] = static_cast<std::int16_t>(questLogFirst_);
        row[col::QuestLogSize] = static_cast<std::int16_t>(settings_.questLogRows);
        row[col::Name] = kinds_.size() > static_cast<std::size_t>(cls_) ? kinds_[cls_][kindCol::Name] : 0;
    }

    auto setFlag = [&](const FieldRef& ref, std::int16_t bit, const std::string& what) {
        bool on = false;
        if (!boolValue(ref, what, on)) return;
        row[col::Flags] = static_cast<std::int16_t>(on ? row[col::Flags] | bit : row[col::Flags] & ~bit);
    };
    auto setInt = [&](const FieldRef& ref, int column, std::int64_t min, std::int64_t max,
                      const std::string& what) {
        std::int64_t v;
        if (intValue(ref, min, max, what, v)) row[column] = static_cast<std::int16_t>(v);
    };

    const FieldRef* rawColumns = nullptr;
    const FieldRef* quickItem = nullptr;
    std::vector<std::string> inventoryNames;
    int inventoryStart = -1;
    bool haveShots = false, shotItem = false, spawn = false;
    std::int64_t minDamage = 0, maxDamage = 0;

    for (const auto& [key, ref] : r.fields) {
        bool known = false, allowed = false;
        for (const auto& f : kEntityFields)
            if (key == f.name) {
                known = true;
                allowed = (f.groups & group) != 0;
            }
        if (!known) {
            error(ref.where(), "unknown field '" + key + "' for " + groupWhat(group) +
                                   " (known: " + knownFields(group) + ")");
            continue;
        }
        if (!allowed) {
            error(ref.where(), "'" + key + "' does not apply to " + groupWhat(group) +
                                   " (known: " + knownFields(group) + ")");
            continue;
        }
        if (key == "kind" || key == "comment" || key == "as") continue;
        if (key == "name") {
            const TextUse use = (group & kItem) ? TextUse::ItemName : TextUse::Name;
            row[col::Name] = static_cast<std::int16_t>(text(ref, use, "the name of " + who));
        } else if (key == "showName") {
            setFlag(ref, flag::NameShown, "'showName'");
        } else if (key == "facing") {
            setInt(ref, col::Facing, 0, 359, "'facing' (degrees, 0 east, 90 north)");
        } else if (const int stat = lookupCode(kStatNames, key, false); stat >= 0) {
            // HP and MP above the highest raisable base could never be brought to 0.
            const bool drains = stat == col::Hp || stat == col::Mp;
            setInt(ref, stat, 0, drains ? kMaxRaisedBase : 255, "'" + key + "' (a base value)");
        } else if (key == "level") {
            setInt(ref, col::Level, group & kHero ? 1 : 0, 255, "'level'");
        } else if (key == "xp") {
            setInt(ref, col::Xp, 0, 32767, "'xp'");
        } else if (key == "money") {
            setInt(ref, col::Money, 0, kMaxMoney, "'money'");
        } else if (key == "points") {
            setInt(ref, col::StatPoints, 0, 32767, "'points'");
        } else if (key == "inventory") {
            if (role != Role::Player) {
                if (role != Role::Scratch) error(ref.where(), "'inventory' belongs to the player");
                continue;
            }
            // The slots exist already; the listed items fill them from the first on.
            if (!ref.value->isArray()) {
                error(ref.where(), "'inventory' must be a list of names");
                continue;
            }
            if (static_cast<int>(ref.value->items.size()) > settings_.inventorySlots) {
                error(ref.where(), "the inventory holds " + std::to_string(ref.value->items.size()) +
                                       " items; the hero has " + std::to_string(settings_.inventorySlots) +
                                       " slots");
                continue;
            }
            const bool wasScratch = scratch_;
            scratch_ = true; // check the names only; the rows are the fixed slots
            itemList(ref, Role::Inventory, 0, settings_.inventorySlots, "the inventory", &inventoryNames);
            scratch_ = wasScratch;
            inventoryStart = inventoryFirst_;
            if (!scratch_) {
                int slot = inventoryFirst_;
                for (const JsonValue& e : ref.value->items) {
                    const std::string name = e.isString() ? e.text
                                             : e.find("item") && e.find("item")->isString()
                                                 ? e.find("item")->text
                                                 : "";
                    int c = 0;
                    if (e.isObject())
                        if (const JsonValue* cv = e.find("count"); cv && cv->isNumber() && cv->integral)
                            c = static_cast<int>(std::clamp<std::int64_t>(cv->integer, 1, kMaxStackStart));
                    if (std::find(inventoryNames.begin(), inventoryNames.end(), name) != inventoryNames.end())
                        queueFill(slot, name, FieldRef{&e, ref.file}.where(), Role::Inventory, rowIndex, c,
                                  nullptr);
                    ++slot;
                }
            }
        } else if (key == "quickItem") {
            quickItem = &ref;
        } else if (key == "weapon") {
            if (const std::string* w = nameValue(ref, "'weapon'")) {
                const int p = prototype(*w, ref.where(), "the weapon of " + who, true);
                if (p > 0) row[col::Weapon] = static_cast<std::int16_t>(p);
            }
        } else if (key == "loot") {
            const int first = lootBlock(r.name, ref);
            row[col::FirstLootTemplate] = static_cast<std::int16_t>(first);
            row[col::LootTemplateCount] =
                static_cast<std::int16_t>(first > 0 && ref.value->isArray() ? ref.value->items.size() : 0);
            if (!r.get("dropChance")) {
                row[col::DropRange] = 1; // always: a roll below 1 is 0, never below the threshold 0
                row[col::DropThreshold] = 0;
            }
        } else if (key == "dropChance") {
            std::int64_t c;
            if (intValue(ref, 0, 100, "'dropChance' (percent)", c)) {
                row[col::DropRange] = 100;
                row[col::DropThreshold] = static_cast<std::int16_t>(100 - c);
            }
        } else if (key == "talk") {
            row[col::TalkText] = static_cast<std::int16_t>(text(ref, TextUse::Box, "the talk of " + who));
        } else if (key == "stock") {
            const int first = itemList(ref, Role::Stock, rowIndex, 255, "the stock of " + who);
            row[col::FirstShopRow] = static_cast<std::int16_t>(first);
            row[col::ShopSize] =
                static_cast<std::int16_t>(first > 0 && ref.value->isArray() ? ref.value->items.size() : 0);
        } else if (key == "quests") {
            if (!ref.value->isArray()) {
                error(ref.where(), "'quests' must be a list of quest names");
                continue;
            }
            std::vector<const Definition*> quests;
            for (const JsonValue& q : ref.value->items) {
                FieldRef qref{&q, ref.file};
                const std::string* name = nameValue(qref, "a quest");
                if (!name) continue;
                const Definition* def = defs_.quests.find(*name);
                if (!def) {
                    error(qref.where(), "unknown quest '" + *name + "'");
                    continue;
                }
                if (!scratch_) {
                    if (auto g = questGiver_.find(*name); g != questGiver_.end() && g->second != rowIndex) {
                        error(qref.where(),
                              "quest '" + *name + "' is given by two villagers; a quest has one giver");
                        continue;
                    }
                    questGiver_[*name] = rowIndex;
                }
                quests.push_back(def);
            }
            if (scratch_ || quests.empty()) continue;
            const int first = allocate(static_cast<int>(quests.size()), ref.where(), "the quests of " + who);
            for (std::size_t i = 0; i < quests.size(); ++i)
                fillQuest(first + static_cast<int>(i), *quests[i], rowIndex);
            row[col::FirstQuestTemplate] = static_cast<std::int16_t>(first);
            row[col::QuestTemplateCount] = static_cast<std::int16_t>(quests.size());
        } else if (key == "travelNeeds") {
            setInt(ref, col::TravelUnlockNeeded, 1, kMaxLevelNumber, "'travelNeeds' (levels unlocked)");
        } else if (key == "travelTo") {
            setInt(ref, col::TravelDestination, 0, kMaxLevelNumber,
                   "'travelTo' (a level number, 0 for this one)");
        } else if (key == "effects") {
            // {"hp": 20, "str": 2} or [["hp", 20], ...]: at most three pairs, in order.
            struct Pair {
                const std::string* stat;
                Where where;
                const JsonValue* amount;
            };
            std::vector<Pair> pairs;
            if (ref.value->isObject()) {
                for (const auto& [k, v] : ref.value->members)
                    pairs.push_back({&k, {*ref.file, v.line}, &v});
            } else if (ref.value->isArray()) {
                for (const JsonValue& p : ref.value->items) {
                    if (!p.isArray() || p.items.size() != 2 || !p.items[0].isString()) {
                        error(FieldRef{&p, ref.file}.where(), "an effect is [\"stat\", amount]");
                        continue;
                    }
                    pairs.push_back({&p.items[0].text, {*ref.file, p.line}, &p.items[1]});
                }
            } else {
                error(ref.where(), "'effects' must be an object of stat: amount");
                continue;
            }
            if (pairs.size() > 3) {
                error(ref.where(), "at most three effects fit an item or projectile");
                continue;
            }
            for (std::size_t i = 0; i < pairs.size(); ++i) {
                const int column = lookupCode(kStatNames, *pairs[i].stat, true);
                if (column < 0) {
                    error(pairs[i].where,
                          "unknown stat '" + *pairs[i].stat + "' (known: " + listNames(kStatNames) + ")");
                    continue;
                }
                std::int64_t amount;
                if (!intValue(FieldRef{pairs[i].amount, ref.file}, -32768, 32767,
                              "the amount of '" + *pairs[i].stat + "'", amount))
                    continue;
                row[kEffectPairs[i][0]] = static_cast<std::int16_t>(column);
                row[kEffectPairs[i][1]] = static_cast<std::int16_t>(amount);
            }
        } else if (key == "price") {
            setInt(ref, col::Price, 0, 32767 / 3, "'price' (a purchase costs three times it)");
        } else if (key == "count") {
            setInt(ref, col::Count, 1, kMaxStackStart, "'count'");
        } else if (key == "requiredLevel") {
            setInt(ref, col::RequiredLevel, 0, 255, "'requiredLevel'");
        } else if (key == "requiredClass") {
            const std::string* c = nameValue(ref, "'requiredClass'");
            if (!c) continue;
            int k = *c == "any" ? -1 : -2;
            for (int i = 0; i < kClassCount; ++i)
                if (*c == kClassNames[i]) k = i;
            if (k == -2)
                error(ref.where(),
                      "unknown class '" + *c + "' (warrior, rogue, huntress, enchantress or any)");
            else
                row[col::RequiredClass] = static_cast<std::int16_t>(k);
        } else if (key == "notUsable") {
            setFlag(ref, flag::NotUsable, "'notUsable'");
        } else if (key == "damage") {
            const JsonValue& v = *ref.value;
            if (!v.isArray() || v.items.size() != 2) {
                error(ref.where(), "'damage' is [lowest, highest]");
                continue;
            }
            if (intValue(FieldRef{&v.items[0], ref.file}, 0, 32767, "the lowest damage", minDamage) &&
                intValue(FieldRef{&v.items[1], ref.file}, 0, 32767, "the highest damage", maxDamage)) {
                if (minDamage > maxDamage) error(ref.where(), "the lowest damage is above the highest");
                row[col::MinDamage] = static_cast<std::int16_t>(minDamage);
                row[col::MaxDamage] = static_cast<std::int16_t>(maxDamage);
            }
        } else if (key == "delay") {
            setInt(ref, col::AttackDelay, 1, 32767, "'delay' (clock units between attacks)");
        } else if (key == "shots") {
            const int first = shotBlock(r.name, ref);
            haveShots = first > 0;
            row[col::FirstShotTemplate] = static_cast<std::int16_t>(first);
            row[col::ShotTemplateCount] =
                static_cast<std::int16_t>(first > 0 && ref.value->isArray() ? ref.value->items.size() : 0);
        } else if (key == "shotItem") {
            setFlag(ref, flag::ShotItem, "'shotItem'");
            shotItem = (row[col::Flags] & flag::ShotItem) != 0;
        } else if (key == "amount") {
            setInt(ref, col::Coins, 1, kMaxMoney, "'amount'");
        } else if (key == "key") {
            if (const std::string* k = nameValue(ref, "'key'")) {
                const int p = prototype(*k, ref.where(), "the key of " + who, false);
                if (p > 0) row[col::PortalKeyItem] = static_cast<std::int16_t>(p);
            }
        } else if (key == "to") {
            // Another object of the map (a Tiled object reference, or its name), or a tile [x, y].
            const JsonValue& v = *ref.value;
            int tx = -1, ty = -1;
            if (v.isArray() && v.items.size() == 2) {
                std::int64_t x, y;
                if (intValue(FieldRef{&v.items[0], ref.file}, 0, map_.width - 1, "the destination's x", x) &&
                    intValue(FieldRef{&v.items[1], ref.file}, 0, map_.height - 1, "the destination's y", y)) {
                    tx = static_cast<int>(x);
                    ty = static_cast<int>(y);
                }
            } else if ((v.isNumber() && v.integral) || (v.isString() && !v.text.empty())) {
                const MapObject* target = nullptr;
                int matches = 0;
                for (const MapObject& o : map_.objects)
                    if ((v.isNumber() && o.id == v.integer) || (v.isString() && o.name == v.text)) {
                        target = &o;
                        ++matches;
                    }
                if (!target) {
                    error(ref.where(), "'to' names no object of the map " + map_.path);
                } else if (matches > 1) {
                    error(ref.where(), "'to' names " + std::to_string(matches) +
                                           " objects of the map; give one a name of its own");
                } else {
                    tx = target->cellX;
                    ty = target->cellY;
                }
            } else {
                error(ref.where(), "'to' must be an object of the map or a tile [x, y]");
            }
            if (tx >= 0) {
                row[col::PortalDestX] = static_cast<std::int16_t>(tx);
                row[col::PortalDestY] = static_cast<std::int16_t>(ty);
            }
        } else if (key == "refusal") {
            row[col::PortalRefusalText] =
                static_cast<std::int16_t>(text(ref, TextUse::Box, "the refusal of " + who));
        } else if (key == "needsQuest") {
            int id;
            if (const std::string* q = nameValue(ref, "'needsQuest'"); q && questId(*q, ref.where(), id))
                row[col::PortalRequiredQuest] = static_cast<std::int16_t>(id);
        } else if (key == "spawn") {
            boolValue(ref, "'spawn'", spawn);
        } else if (key == "lifetime") {
            setInt(ref, col::ShotLifetime, 1, 32767, "'lifetime' (clock units)");
        } else if (key == "homing") {
            bool on = false;
            if (boolValue(ref, "'homing'", on)) row[col::ShotHoming] = on ? 1 : 0;
        } else if (key == "repeat") {
            setInt(ref, col::ShotRepeat, 0, 32767, "'repeat' (clock units)");
        } else if (key == "mpCost") {
            setInt(ref, col::ShotMpCost, 0, 255, "'mpCost'");
        } else if (key == "angle") {
            setInt(ref, col::ShotDirection, 0, 359, "'angle' (degrees added to the shooter's facing)");
        } else if (key == "hitsShooter") {
            setFlag(ref, flag::TargetsShooter, "'hitsShooter'");
        } else if (key == "columns") {
            rawColumns = &ref;
        }
    }

    // What belongs together.
    if ((group & kWeapon) && !r.get("damage") && !haveShots)
        error(r.where, "weapon " + who + " needs 'damage' [lowest, highest] or 'shots'");
    if ((group & kWeapon) && !r.get("delay")) error(r.where, "weapon " + who + " needs a 'delay'");
    if (shotItem && !haveShots) error(r.where, who + " is a shot item, so it needs 'shots'");
    if ((group & kProjectile) && !r.get("lifetime"))
        error(r.where, "projectile " + who + " needs a 'lifetime'");
    if ((group & kProjectile) && !r.get("spd"))
        error(r.where, "projectile " + who + " needs a flying speed 'spd'");
    if ((group & kCoins) && !r.get("amount")) error(r.where, "coins " + who + " need an 'amount'");
    if ((group & kVillager) && row[col::TravelUnlockNeeded] > 0 && !r.get("travelTo"))
        error(r.where, who + " offers travel, so it needs 'travelTo'");
    if ((group & kPortal) && (row[col::TravelUnlockNeeded] > 0 || row[col::PortalKeyItem] > 0) &&
        row[col::PortalRefusalText] <= 0 && !scratch_)
        error(r.where, "portal " + who + " can refuse the hero, so it needs a 'refusal' text");
    if ((group & kPortal) && spawn && role != Role::MapObject && role != Role::Scratch)
        error(r.where, "the spawn marker must stand on the map");
    if (spawn && object && shared_.spawnObject >= 0 && object != &map_.objects[shared_.spawnObject])
        error(object->where,
              "a second spawn marker (the first at " + map_.objects[shared_.spawnObject].where.str() + ")");
    if (object && role == Role::MapObject && shared_.spawnObject >= 0 &&
        object == &map_.objects[shared_.spawnObject] && !spawn)
        error(object->where, "the spawn marker must be the same object for every class");

    if (quickItem) {
        const std::string* q = nameValue(*quickItem, "'quickItem'");
        const auto it =
            q ? std::find(inventoryNames.begin(), inventoryNames.end(), *q) : inventoryNames.end();
        if (q && it == inventoryNames.end()) {
            error(quickItem->where(), "'quickItem' must name an item of the inventory");
        } else if (q && inventoryStart >= 0) {
            const int category = categoryOfEntity(*q, quickItem->where(), false);
            const Definition* d = defs_.entities.find(*q);
            bool shot = false;
            if (d) {
                Resolved qr;
                ErrorSink quiet;
                resolveDefinition(*d, cls_, quiet, qr, &defs_.entities);
                if (const FieldRef* s = qr.get("shotItem"); s && s->value->isBool()) shot = s->value->boolean;
            }
            if (category != category::Consumable && !(category == category::Weapon && shot))
                error(quickItem->where(), "the quick-use item must be a consumable or a shot item");
            row[col::QuickItem] = static_cast<std::int16_t>(inventoryStart + (it - inventoryNames.begin()));
        }
    }

    if (count > 0 && (group & kItem)) row[col::Count] = static_cast<std::int16_t>(count);

    if (rawColumns) {
        const JsonValue& v = *rawColumns->value;
        if (!v.isObject()) {
            error(rawColumns->where(), "'columns' must be an object of column name: value");
        } else {
            for (const auto& [k, cv] : v.members) {
                const int column = lookupCode(kColumnNames, k, false);
                if (column < 0) {
                    error({*rawColumns->file, cv.line},
                          "unknown column '" + k + "' (the names of the entity columns, as Hp or DropRange)");
                    continue;
                }
                if (column == col::Kind) {
                    error({*rawColumns->file, cv.line}, "the kind is set with 'kind'");
                    continue;
                }
                std::int64_t value;
                if (intValue(FieldRef{&cv, rawColumns->file}, -32768, 32767, "column " + k, value))
                    row[column] = static_cast<std::int16_t>(value);
            }
        }
    }

    if (!scratch_ && rowIndex >= 0 && rowIndex < static_cast<int>(rows_.size())) {
        rows_[rowIndex] = row;
        origin_[rowIndex] = {r.where, std::string(roleWhat(role)) + " " + who};
        if (object) origin_[rowIndex].where = object->where;
    }
}

void VariantCompiler::fillQuest(int rowIndex, const Definition& def, int owner) {
    if (!scratch_) usedQuests_.insert(def.name);
    Resolved r;
    resolveDefinition(def, cls_, errors_, r);
    const std::string who = "quest '" + def.name + "'";
    Row row{};
    if (!scratch_ && questKind_ < 0) {
        // One kind for every quest row: the rules only ask that it is above 0.
        questKind_ = static_cast<int>(kinds_.size());
        kinds_.push_back({kQuestCategory, -1, kFrameSheetRow, kFrameSheetRow, kFrameSheetRow});
    }
    row[col::Kind] = static_cast<std::int16_t>(std::max(questKind_, 0));
    row[col::Action] = action::Idle;
    row[col::QuestRequiredItem] = -1;
    row[col::QuestLevel] = static_cast<std::int16_t>(settings_.levelNumber);
    row[col::QuestOwner] = static_cast<std::int16_t>(owner);
    int id = 0;
    questId(def.name, r.where, id);
    row[col::QuestId] = static_cast<std::int16_t>(id);
    bool haveNeeds = false;
    for (const auto& [key, ref] : r.fields) {
        std::int64_t v;
        if (key == "title") {
            row[col::Name] = static_cast<std::int16_t>(text(ref, TextUse::QuestTitle, "the title of " + who));
        } else if (key == "needs") {
            if (const std::string* item = nameValue(ref, "'needs'")) {
                const int p = prototype(*item, ref.where(), "what " + who + " needs", false);
                if (p > 0) row[col::QuestRequiredItem] = static_cast<std::int16_t>(p);
                haveNeeds = true;
            }
        } else if (key == "count") {
            // Taken from a stack the way an item finds its stack: one of fewer than 15.
            if (intValue(ref, 1, 14, "'count'", v))
                row[col::QuestRequiredCount] = static_cast<std::int16_t>(v);
        } else if (key == "after") {
            int prior;
            if (const std::string* q = nameValue(ref, "'after'"); q && questId(*q, ref.where(), prior)) {
                if (*q == def.name) error(ref.where(), who + " cannot come after itself");
                row[col::QuestPrerequisite] = static_cast<std::int16_t>(prior);
            }
        } else if (key == "takeText") {
            row[col::QuestTakeText] =
                static_cast<std::int16_t>(text(ref, TextUse::Box, "the take text of " + who));
        } else if (key == "doneText") {
            row[col::QuestDoneText] =
                static_cast<std::int16_t>(text(ref, TextUse::Box, "the done text of " + who));
        } else if (key == "rewardItem") {
            const std::string* item = nameValue(ref, "'rewardItem'");
            if (!item) continue;
            const int category = categoryOfEntity(*item, ref.where());
            if (category >= 0 && !isItemCategoryCode(category)) {
                error(ref.where(), "the reward of " + who + " must be an item");
                continue;
            }
            if (category == -1) continue;
            // A reward row of its own: when the inventory is full the reward itself is dropped.
            const int reward = allocate(1, ref.where(), "the reward of " + who);
            queueFill(reward, *item, ref.where(), Role::Reward, -1, 0, nullptr);
            row[col::QuestRewardItem] = static_cast<std::int16_t>(reward);
        } else if (key == "rewardMoney") {
            if (intValue(ref, 0, kMaxMoney, "'rewardMoney'", v))
                row[col::QuestRewardMoney] = static_cast<std::int16_t>(v);
        } else if (key == "unlocks") {
            if (intValue(ref, 1, kMaxLevelNumber, "'unlocks' (levels unlocked)", v))
                row[col::QuestUnlocks] = static_cast<std::int16_t>(v);
        } else if (key == "requiredLevel") {
            if (intValue(ref, 0, 255, "'requiredLevel'", v))
                row[col::QuestRequiredLevel] = static_cast<std::int16_t>(v);
        } else if (key != "comment") {
            error(ref.where(),
                  "unknown field '" + key +
                      "' for a quest (known: title, needs, count, after, takeText, doneText, rewardItem, "
                      "rewardMoney, unlocks, requiredLevel)");
        }
    }
    if (haveNeeds && row[col::QuestRequiredCount] == 0) row[col::QuestRequiredCount] = 1;
    if (!r.get("title")) error(r.where, who + " needs a 'title'");
    if (!r.get("takeText")) error(r.where, who + " needs a 'takeText'");
    if (!r.get("doneText")) error(r.where, who + " needs a 'doneText'");
    if (!scratch_ && rowIndex > 0) {
        rows_[rowIndex] = row;
        origin_[rowIndex] = {r.where, who};
    }
}

// ---- the whole variant ----------------------------------------------------------------------------

bool VariantCompiler::compile(CompiledVariant& out) {
    const std::size_t errorsBefore = errors_.list.size();

    // Texts 0 (empty), 1 (the introduction), then the name slots a loaded game fills.
    texts_.assign(static_cast<std::size_t>(nameSlotFirst_ + settings_.nameSlots), std::string());
    // Sheets 3 and 4 are the overlay set and the window frame.
    sheets_.assign(5, {0, 1, 1, 1});
    sheetPictures_.assign(5, 0);
    {
        const ArtEntry* frame = art_.find(settings_.frameSheet);
        if (!frame) {
            error(settings_.frameSheetWhere,
                  "the frame sheet '" + settings_.frameSheet + "' is not in the art catalogue " + art_.path);
        } else if (!pictures_.count(frame->number)) {
            error(settings_.frameSheetWhere,
                  "the frame sheet, picture " + std::to_string(frame->number) + ", is not in the pack");
        } else if (frame->frames * frame->facings < 6) {
            error(settings_.frameSheetWhere,
                  "the frame sheet '" + settings_.frameSheet +
                      "' needs at least 6 frames (arrows, edges, background, gauge)");
        } else {
            sheets_[kFrameSheetRow] = {static_cast<std::int16_t>(frame->number & 0xFF),
                                       static_cast<std::int16_t>(frame->frames),
                                       static_cast<std::int16_t>(frame->facings), 1};
            sheetPictures_[kFrameSheetRow] = static_cast<std::uint16_t>(frame->number);
        }
        std::uint32_t overlayPicture = kFirstOverlayPicture;
        if (!settings_.overlayArt.empty()) {
            const ArtEntry* o = art_.find(settings_.overlayArt);
            if (!o)
                error(settings_.overlayWhere,
                      "the overlay picture '" + settings_.overlayArt + "' is not in the art catalogue");
            else
                overlayPicture = o->number;
        }
        if (!pictures_.count(overlayPicture))
            error(settings_.overlayWhere,
                  "picture " + std::to_string(overlayPicture) + " of the overlay set is not in the pack");
        sheets_[kOverlaySheetRow] = {static_cast<std::int16_t>(overlayPicture & 0xFF),
                                     static_cast<std::int16_t>(settings_.overlayGroups),
                                     static_cast<std::int16_t>(settings_.overlayPerGroup), 1};
        sheetPictures_[kOverlaySheetRow] = static_cast<std::uint16_t>(overlayPicture);
        // The game loads the whole set and leaves a slot empty where a picture is missing (the
        // places' own overlays leave gaps between their number ranges); what the map shows must be there.
        for (const std::int16_t code : shared_.overlayCode) {
            if (code <= 0) continue;
            const int m = (code >> 4) * settings_.overlayPerGroup + (code & 7) - 1;
            if (!pictures_.count(static_cast<std::uint32_t>(kFirstOverlayPicture + m))) {
                error(settings_.overlayWhere,
                      "overlay picture " + std::to_string(kFirstOverlayPicture + m) +
                          " is not in the pack; the map shows it");
                break;
            }
        }
    }
    if (!buildHeroKinds()) return false;

    // Introduction.
    {
        FieldRef introRef;
        if (const JsonValue* i = defs_.level->find("intro")) introRef = {i, &defs_.files.front()};
        if (const JsonValue* classes = defs_.level->find("classes"); classes && classes->isObject()) {
            for (const auto& [k, v] : classes->members) {
                int c = -1;
                for (int i = 0; i < kClassCount; ++i)
                    if (k == kClassNames[i]) c = i;
                if (c < 0) {
                    error({defs_.path, v.line}, "unknown class '" + k + "'");
                    continue;
                }
                if (!v.isObject()) continue;
                for (const auto& [fk, fv] : v.members) {
                    if (fk != "intro")
                        error({defs_.path, fv.line}, "a level's class overrides hold only 'intro'");
                    else if (c == cls_)
                        introRef = {&fv, &defs_.files.front()};
                }
            }
        }
        if (!introRef.value) {
            error({defs_.path, defs_.level->line}, "the level has no 'intro' text");
        } else if (!introRef.value->isString()) {
            error(introRef.where(), "'intro' must be a text");
        } else if (checkText(introRef.value->text, introRef.where(), TextUse::Box, "the introduction")) {
            texts_[introText_] = introRef.value->text;
        }
    }

    // Fixed regions, the same in every variant.
    rows_.clear();
    origin_.clear();
    allocate(1, {map_.path, 0}, "the player");
    poolFirst_ = allocate(settings_.projectilePool, {defs_.path, 0}, "the projectile pool");
    templateFirst_ = allocate(settings_.inventorySlots * settings_.shotTemplatesPerWeapon, {defs_.path, 0},
                              "the template block");
    spareFirst_ = allocate(settings_.spareRows, {defs_.path, 0}, "a spare row");
    inventoryFirst_ = allocate(settings_.inventorySlots, {defs_.path, 0}, "an inventory slot");
    questLogFirst_ = allocate(settings_.questLogRows, {defs_.path, 0}, "a quest-log row");
    for (int i = 0; i < settings_.inventorySlots; ++i)
        rows_[inventoryFirst_ + i][col::Owner] = 0;
    if (settings_.projectilePool == 0) poolFirst_ = static_cast<int>(rows_.size());
    if (settings_.spareRows == 0) spareFirst_ = static_cast<int>(rows_.size());
    const int mapFirst =
        allocate(static_cast<int>(shared_.objectOrder.size()), {map_.path, 0}, "a map object");
    (void)mapFirst;

    // The player and the objects of the map.
    auto resolveObject = [&](const MapObject& o, Resolved& r) -> bool {
        const MapProperty* def = o.property("def");
        const Definition* d = def && def->value.isString() ? defs_.entities.find(def->value.text) : nullptr;
        if (!d) return false; // reported with the shared map
        resolveDefinition(*d, cls_, errors_, r, &defs_.entities);
        for (const MapProperty& p : o.properties) {
            if (p.name == "def") continue;
            if (p.name == "classes" || p.name == "kind") {
                error(p.where, "the property '" + p.name +
                                   "' cannot be set on a map object; give it in the definition");
                continue;
            }
            r.set(p.name, FieldRef{&p.value, &map_.path});
        }
        return true;
    };
    if (shared_.playerObject >= 0) {
        Resolved r;
        const MapObject& o = map_.objects[shared_.playerObject];
        if (resolveObject(o, r)) fill(0, r, Role::Player, -1, 0, &o);
    }
    for (std::size_t i = 0; i < shared_.objectOrder.size(); ++i) {
        const MapObject& o = map_.objects[shared_.objectOrder[i]];
        Resolved r;
        if (resolveObject(o, r))
            fill(shared_.objectRow[shared_.objectOrder[i]], r, Role::MapObject, -1, 0, &o);
    }
    // Everything they refer to, as it is found.
    while (!jobs_.empty()) {
        Job job = jobs_.front();
        jobs_.pop_front();
        const Definition* d = defs_.entities.find(job.def);
        if (!d) continue;
        Resolved r;
        resolveDefinition(*d, cls_, errors_, r, &defs_.entities);
        fill(job.row, r, job.role, job.owner, job.count, nullptr);
    }
    // Definitions nothing uses are checked all the same, so that a typo never waits for its day.
    scratch_ = true;
    for (const Definition& d : defs_.entities.items) {
        if (used_.count(d.name)) continue;
        Resolved r;
        resolveDefinition(d, cls_, errors_, r, &defs_.entities);
        fill(-1, r, Role::Scratch, -1, 0, nullptr);
    }
    for (const Definition& q : defs_.quests.items)
        if (!usedQuests_.count(q.name)) fillQuest(-1, q, 1);
    for (const Definition& k : defs_.kinds.items)
        if (!kindIndex_.count(k.name) && !k.body->find("class")) kindIndex(k.name, k.where());
    scratch_ = false;

    // Fill the unused sheet rows 0 to 2 (a level with few sheets) with the frame sheet.
    for (int s = sheetsPlaced_; s < kOverlaySheetRow; ++s) {
        sheets_[s] = sheets_[kFrameSheetRow];
        sheetPictures_[s] = sheetPictures_[kFrameSheetRow];
    }

    if (errors_.list.size() != errorsBefore) return false;
    validate();
    if (errors_.list.size() != errorsBefore) return false;

    // ---- assemble the level
    LevelData& level = out.level;
    level = LevelData{};
    level.formatTag = kFormatTag;
    level.levelNumber = static_cast<std::int16_t>(settings_.levelNumber);
    level.overlaySheetRow = kOverlaySheetRow;
    level.frameSheetRow = kFrameSheetRow;
    level.textCount = static_cast<std::int16_t>(texts_.size());
    for (const std::string& t : texts_) {
        auto buf = std::make_unique<char16_t[]>(t.size() + 1);
        for (std::size_t i = 0; i < t.size(); ++i)
            buf[i] = static_cast<unsigned char>(t[i]);
        buf[t.size()] = 0;
        level.texts.push_back(std::move(buf));
    }
    auto toTable = [](Table& table, const auto& rows, int columns) {
        table.resize(static_cast<std::int32_t>(rows.size()), columns);
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (int c = 0; c < columns; ++c)
                table[static_cast<std::int32_t>(r)][c] = rows[r][c];
    };
    level.tileTypeCount = static_cast<std::int16_t>(shared_.tileRows.size());
    toTable(level.tileTypes, shared_.tileRows, level_format::kTileTypeColumns);
    level.animationCount = static_cast<std::int16_t>(sheets_.size());
    toTable(level.animations, sheets_, level_format::kAnimationColumns);
    level.kindCount = static_cast<std::int16_t>(kinds_.size());
    toTable(level.kinds, kinds_, level_format::kKindColumns);
    level.entityCount = static_cast<std::int16_t>(rows_.size());
    toTable(level.entities, rows_, kEntityColumns);

    level.mapValuesPerRow = static_cast<std::int16_t>(map_.width * 2);
    level.mapRows = static_cast<std::int16_t>(map_.height);
    level.mapCells.resize(map_.height, map_.width * 2);
    for (int y = 0; y < map_.height; ++y)
        for (int x = 0; x < map_.width; ++x) {
            const std::size_t cell = static_cast<std::size_t>(y) * map_.width + x;
            level.mapCells[y][2 * x] = shared_.cellTile[cell];
            level.mapCells[y][2 * x + 1] = static_cast<std::int16_t>(shared_.occupant[cell]);
        }
    level.hasOverlay = map_.hasOverlay ? 1 : 0;
    if (map_.hasOverlay) {
        level.overlayCells.resize(map_.height, map_.width);
        for (int y = 0; y < map_.height; ++y)
            for (int x = 0; x < map_.width; ++x)
                level.overlayCells[y][x] = shared_.overlayCode[static_cast<std::size_t>(y) * map_.width + x];
    }
    level.hasMap = true;

    const int spawnRow = shared_.spawnObject >= 0 ? shared_.objectRow[shared_.spawnObject] : 0;
    level.trailer = {0,
                     0,
                     static_cast<std::int16_t>(spawnRow),
                     static_cast<std::int16_t>(poolFirst_),
                     static_cast<std::int16_t>(settings_.projectilePool),
                     static_cast<std::int16_t>(templateFirst_),
                     0,
                     0,
                     static_cast<std::int16_t>(introText_),
                     static_cast<std::int16_t>(spareFirst_),
                     static_cast<std::int16_t>(settings_.spareRows),
                     static_cast<std::int16_t>(nameSlotFirst_),
                     static_cast<std::int16_t>(settings_.nameSlots)};
    const char* trailerNames[13] = {"the player row",
                                    "",
                                    "the spawn marker row",
                                    "the first projectile row",
                                    "the projectile pool",
                                    "the first template row",
                                    "",
                                    "",
                                    "the introduction's text",
                                    "the first spare row",
                                    "the spare rows",
                                    "the first name slot",
                                    "the name slots"};
    for (int i = 0; i < 13; ++i)
        if (level.trailer[i] < 0 || level.trailer[i] > 255)
            error({defs_.path, defs_.level->line},
                  std::string(trailerNames[i]) + " is " + std::to_string(level.trailer[i]) +
                      "; the level's trailer holds only 0 to 255 (fewer rows before it)");

    out.pictureIds = shared_.tilePictures;
    out.pictureIds.insert(out.pictureIds.end(), sheetPictures_.begin(), sheetPictures_.end());

    const bool withMap = cls_ == 0;
    std::string why;
    if (!checkLevelEncodable(level, out.pictureIds, withMap, &why))
        error({defs_.path, 1}, "cannot be encoded: " + why);
    if (errors_.list.size() != errorsBefore) return false;
    out.bytes = encodeLevel(level, out.pictureIds, withMap);

    // What the game will read back, byte for byte.
    LevelData check;
    std::vector<std::uint16_t> ids;
    LevelDecodeReport report;
    if (!decodeLevel(out.bytes, withMap, check, ids, &why, &report) || !report.endedAtLastByte())
        error({defs_.path, 1}, "the encoded level does not decode back (" + why + ")");
    if (!withMap) {
        level.mapCells.reset();
        level.overlayCells.reset();
        level.mapValuesPerRow = level.mapRows = 0;
        level.hasOverlay = 0;
        level.hasMap = false;
    }
    return errors_.list.size() == errorsBefore;
}

// The rows as the rules will follow them: every reference in range, of the right category, and
// never row 0 but as the owner of the hero's own items.
void VariantCompiler::validate() {
    const int n = static_cast<int>(rows_.size());
    auto categoryOf = [&](int row) -> int {
        if (row < 0 || row >= n) return -1;
        const int kind = rows_[row][col::Kind];
        return kind >= 0 && kind < static_cast<int>(kinds_.size()) ? kinds_[kind][kindCol::Category] : -1;
    };
    auto textOk = [&](int t) { return t >= 0 && t < static_cast<int>(texts_.size()); };
    for (int r = 0; r < n; ++r) {
        const Row& row = rows_[r];
        if (row[col::Kind] < 0) continue;
        const RowOrigin& o = origin_[r];
        auto bad = [&](const std::string& what) {
            error(o.where, o.what + " (row " + std::to_string(r) + "): " + what);
        };
        if (row[col::Kind] >= static_cast<int>(kinds_.size())) {
            bad("its kind is outside the kinds table");
            continue;
        }
        auto block = [&](int firstCol, int countCol, const std::string& what,
                         const std::function<bool(int)>& ok) {
            const int first = row[firstCol], count = row[countCol];
            if (count <= 0) return;
            if (first <= 0 || first + count > n) {
                bad(what + " rows " + std::to_string(first) + " to " + std::to_string(first + count - 1) +
                    " are outside the table or row 0");
                return;
            }
            for (int i = first; i < first + count; ++i)
                if (!ok(i)) {
                    bad(what + " row " + std::to_string(i) + " is not of the right category");
                    return;
                }
        };
        auto itemOrEmpty = [&](int i) {
            return rows_[i][col::Kind] < 0 || isItemCategoryCode(categoryOf(i));
        };
        const int cat = categoryOf(r);
        if (!textOk(row[col::Name]) && cat != kQuestCategory) bad("its name is not a text of the level");
        switch (cat) {
        case category::Hero:
            block(col::FirstInventory, col::InventorySize, "its inventory", itemOrEmpty);
            block(col::FirstQuestLog, col::QuestLogSize, "its quest log",
                  [&](int i) { return rows_[i][col::Kind] < 0; });
            if (row[col::InventorySize] > kMaxInventorySlots) bad("more than 24 inventory slots");
            if (row[col::QuestLogSize] > kMaxQuestLogRows) bad("more than 8 quest-log rows");
            if (row[col::QuickItem] != -1 &&
                (row[col::QuickItem] < row[col::FirstInventory] ||
                 row[col::QuickItem] >= row[col::FirstInventory] + row[col::InventorySize]))
                bad("its quick-use item is not in its inventory");
            break;
        case category::Monster:
            block(col::FirstLootTemplate, col::LootTemplateCount, "its loot", itemOrEmpty);
            if (row[col::Weapon] > 0 && categoryOf(row[col::Weapon]) != category::Weapon)
                bad("its weapon is not a weapon");
            break;
        case category::Villager:
            block(col::FirstShopRow, col::ShopSize, "its stock", itemOrEmpty);
            block(col::FirstQuestTemplate, col::QuestTemplateCount, "its quests",
                  [&](int i) { return categoryOf(i) == kQuestCategory && rows_[i][col::QuestOwner] == r; });
            if (!textOk(row[col::TalkText])) bad("its talk is not a text of the level");
            break;
        case category::Portal: {
            if (row[col::PortalKeyItem] > 0 && !isItemCategoryCode(categoryOf(row[col::PortalKeyItem])))
                bad("its key is not an item");
            const int dx = row[col::PortalDestX], dy = row[col::PortalDestY];
            if ((dx >= 0) != (dy >= 0)) bad("its destination has only one coordinate");
            if (dx >= map_.width || dy >= map_.height) bad("its destination lies outside the map");
            if (dx >= 0 && dy >= 0 && dx < map_.width && dy < map_.height) {
                // The hero lands on a free passable cell around the destination.
                bool free = false;
                for (int y = std::max(0, dy - 1); y <= std::min(map_.height - 1, dy + 1); ++y)
                    for (int x = std::max(0, dx - 1); x <= std::min(map_.width - 1, dx + 1); ++x) {
                        const std::size_t cell = static_cast<std::size_t>(y) * map_.width + x;
                        if (shared_.passable[cell] && shared_.occupant[cell] < 0) free = true;
                    }
                if (!free)
                    bad("no free passable cell around its destination (" + std::to_string(dx) + ", " +
                        std::to_string(dy) + ")");
            }
            if (!textOk(row[col::PortalRefusalText])) bad("its refusal is not a text of the level");
            break;
        }
        case kQuestCategory:
            if (row[col::QuestRequiredItem] != -1 &&
                (row[col::QuestRequiredItem] <= 0 ||
                 !isItemCategoryCode(categoryOf(row[col::QuestRequiredItem]))))
                bad("what it needs is not an item row");
            if (row[col::QuestRewardItem] > 0 && !isItemCategoryCode(categoryOf(row[col::QuestRewardItem])))
                bad("its reward is not an item row");
            if (categoryOf(row[col::QuestOwner]) != category::Villager) bad("its giver is not a villager");
            if (row[col::QuestId] <= 0) bad("it has no quest id");
            for (int c : {col::Name, col::QuestTakeText, col::QuestDoneText})
                if (!textOk(row[c])) bad("a text is outside the level's texts");
            break;
        default:
            if (isItemCategoryCode(cat)) {
                if (cat == category::Weapon)
                    block(col::FirstShotTemplate, col::ShotTemplateCount, "its projectile templates",
                          [&](int i) { return categoryOf(i) == kProjectileCategory; });
                if (row[col::Owner] == 0 &&
                    (r < inventoryFirst_ || r >= inventoryFirst_ + settings_.inventorySlots))
                    bad("only the hero's own items may name row 0, the player, as their owner");
                if (row[col::Owner] > 0 && categoryOf(row[col::Owner]) != category::Villager)
                    bad("its owner is neither the player nor a trader");
                if (row[col::Equipped] != 0)
                    bad("it is marked worn; a worn item cannot be used again, so items start unworn and the "
                        "hero puts "
                        "them on in play");
            }
            break;
        }
    }

    // A new game starts here, and the game clears the hero's weapon when a level starts: he must be
    // able to take one up at once, from his inventory (Equip) or from a cell beside him (a weapon
    // picked up is put on when he has none).
    if (settings_.levelNumber == 1 && n > 0 && rows_[0][col::Kind] >= 0) {
        auto usable = [&](int i) {
            const Row& item = rows_[i];
            return item[col::Kind] >= 0 && categoryOf(i) == category::Weapon &&
                   !(item[col::Flags] & (flag::ShotItem | flag::NotUsable)) &&
                   (item[col::RequiredClass] == -1 || item[col::RequiredClass] == cls_) &&
                   item[col::RequiredLevel] <= rows_[0][col::Level];
        };
        bool armed = false;
        for (int i = inventoryFirst_; i < inventoryFirst_ + settings_.inventorySlots; ++i)
            armed = armed || usable(i);
        const int px = rows_[0][col::X] / kUnitsPerTile, py = rows_[0][col::Y] / kUnitsPerTile;
        for (int y = py - 1; y <= py + 1; ++y)
            for (int x = px - 1; x <= px + 1; ++x) {
                if (x < 0 || y < 0 || x >= map_.width || y >= map_.height) continue;
                const int o = shared_.occupant[static_cast<std::size_t>(y) * map_.width + x];
                if (o > 0 && o < n) armed = armed || usable(o);
            }
        if (!armed)
            error(origin_[0].where,
                  "the hero has no weapon he can take up: the game clears his weapon when a level "
                  "starts, so give him one he may use in his inventory (unworn) or on a cell beside him");
    }

    // The map: every occupant of the variant is a row that stands on the map. The hero can only
    // touch what stands on a passable tile; scenery may stand anywhere (a fountain in its basin,
    // smoke on a roof), since nothing needs to reach it.
    for (std::size_t cell = 0; cell < shared_.occupant.size(); ++cell) {
        const int o = shared_.occupant[cell];
        if (o < 0) continue;
        if (o >= n || rows_[o][col::Kind] < 0) {
            error(origin_[std::min(o, n - 1)].where, "a cell of the map names a row that is empty");
            continue;
        }
        const int x = static_cast<int>(cell % map_.width), y = static_cast<int>(cell / map_.width);
        if (!shared_.passable[cell] && categoryOf(o) != category::Scenery)
            error(origin_[o].where, origin_[o].what + " stands on cell (" + std::to_string(x) + ", " +
                                        std::to_string(y) +
                                        "), whose tile is not passable; only scenery may");
        if (rows_[o][col::X] / kUnitsPerTile != x || rows_[o][col::Y] / kUnitsPerTile != y)
            error(origin_[o].where, "the row's position is not the cell it stands on");
    }
    // A loaded game puts the hero one tile above the spawn marker.
    if (shared_.spawnObject >= 0) {
        const MapObject& s = map_.objects[shared_.spawnObject];
        if (s.cellY == 0) {
            error(s.where,
                  "the spawn marker stands in the top row; a loaded game puts the hero on the cell above it");
        } else {
            const std::size_t above = static_cast<std::size_t>(s.cellY - 1) * map_.width + s.cellX;
            if (!shared_.passable[above] || (shared_.occupant[above] >= 0 && shared_.occupant[above] != 0))
                error(s.where, "the cell above the spawn marker must be free and passable: a loaded game "
                               "puts the hero there");
        }
        if (categoryOf(shared_.objectRow[shared_.spawnObject]) != category::Portal)
            error(s.where, "the spawn marker must be a portal");
    }
}

// ---- settings and the shared map ------------------------------------------------------------------

bool readSettings(const Definitions& defs, Settings& s, ErrorSink& errors) {
    const std::string& file = defs.files.front();
    const JsonValue& level = *defs.level;
    auto integer = [&](const JsonValue& v, const std::string& where, std::int64_t min, std::int64_t max,
                       const std::string& what, int& out) {
        if (!v.isNumber() || !v.integral || v.integer < min || v.integer > max) {
            errors.add({where, v.line}, what + " must be a whole number from " + std::to_string(min) +
                                            " to " + std::to_string(max));
            return false;
        }
        out = static_cast<int>(v.integer);
        return true;
    };
    const std::size_t before = errors.list.size();
    if (const JsonValue* n = level.find("level"))
        integer(*n, file, 1, kMaxLevelNumber, "'level'", s.levelNumber);
    else
        errors.add({file, level.line}, "the level file has no 'level' number (1 to 5)");
    if (const JsonValue* m = level.find("map"); m && m->isString()) {
        s.mapFile = m->text;
        s.mapWhere = {file, m->line};
    } else {
        errors.add({file, m ? m->line : level.line},
                   "the level file needs a 'map': the Tiled map file (.tmj)");
    }
    s.frameSheetWhere = s.overlayWhere = {file, level.line};
    for (const auto& [key, ref] : defs.settings) {
        const JsonValue& v = *ref.first;
        const std::string& where = *ref.second;
        if (key == "inventorySlots")
            integer(v, where, 1, kMaxInventorySlots, "'inventorySlots'", s.inventorySlots);
        else if (key == "questLogRows")
            integer(v, where, 1, kMaxQuestLogRows, "'questLogRows'", s.questLogRows);
        else if (key == "projectilePool")
            integer(v, where, 0, 255, "'projectilePool'", s.projectilePool);
        else if (key == "shotTemplatesPerWeapon")
            integer(v, where, 1, 10, "'shotTemplatesPerWeapon'", s.shotTemplatesPerWeapon);
        else if (key == "spareRows")
            integer(v, where, 0, 255, "'spareRows'", s.spareRows);
        else if (key == "nameSlots")
            integer(v, where, 0, 255, "'nameSlots'", s.nameSlots);
        else if (key == "frameSheet") {
            if (!v.isString())
                errors.add({where, v.line}, "'frameSheet' must be a picture name");
            else {
                s.frameSheet = v.text;
                s.frameSheetWhere = {where, v.line};
            }
        } else if (key == "overlays") {
            s.overlayWhere = {where, v.line};
            if (!v.isObject()) {
                errors.add({where, v.line}, "'overlays' must be an object: groups, perGroup, art");
                continue;
            }
            for (const auto& [k, ov] : v.members) {
                if (k == "groups")
                    integer(ov, where, 1, 127, "'groups'", s.overlayGroups);
                else if (k == "perGroup")
                    integer(ov, where, 1, 7, "'perGroup'", s.overlayPerGroup);
                else if (k == "art" && ov.isString())
                    s.overlayArt = ov.text;
                else
                    errors.add({where, ov.line},
                               "unknown field '" + k + "' of 'overlays' (known: groups, perGroup, art)");
            }
        } else if (key != "comment") {
            errors.add({where, v.line},
                       "unknown setting '" + key +
                           "' (known: inventorySlots, questLogRows, projectilePool, shotTemplatesPerWeapon, "
                           "spareRows, nameSlots, frameSheet, overlays)");
        }
    }
    if (s.overlayGroups * s.overlayPerGroup > kLastOverlayPicture - kFirstOverlayPicture + 1)
        errors.add(s.overlayWhere, "the overlay set holds at most " +
                                      std::to_string(kLastOverlayPicture - kFirstOverlayPicture + 1) +
                                      " pictures (6056 to " + std::to_string(kLastOverlayPicture) + ")");
    if (s.inventorySlots > s.nameSlots)
        errors.add({file, level.line},
                   "fewer name slots than inventory slots: a loaded game would stop reading its items");
    if (s.frameSheet.empty()) errors.add({file, level.line}, "the settings name no 'frameSheet'");
    return errors.list.size() == before;
}

// Whether the definition of a map object makes it the player or the spawn marker (as class 0 reads
// it; every class must agree, which the variants check).
bool buildSharedMap(const Definitions& defs, const TiledMap& map, const ArtCatalogue& art,
                    const PictureSizes& pictures, const Settings& settings, SharedMap& shared,
                    ErrorSink& errors) {
    const std::size_t before = errors.list.size();
    const std::size_t cells = static_cast<std::size_t>(map.width) * map.height;

    // Tile types: those the terrain uses, in the order of the definitions.
    std::map<std::int64_t, std::vector<const Definition*>> byPicture;
    for (const Definition& d : defs.tiles.items) {
        if (d.body->find("classes"))
            errors.add(d.where(),
                       "tile type '" + d.name +
                           "': the map is the same for every class, so tile types have no class overrides");
        const JsonValue* a = d.body->find("art");
        if (a && a->isString())
            if (const ArtEntry* e = art.find(a->text)) byPicture[e->number].push_back(&d);
    }
    std::vector<const Definition*> cellDef(cells, nullptr);
    for (std::size_t i = 0; i < cells; ++i) {
        const MapCell& c = map.terrain[i];
        const Where where{map.path, c.line};
        const std::string cellName =
            "cell (" + std::to_string(i % map.width) + ", " + std::to_string(i / map.width) + ")";
        if (c.gid == 0) {
            errors.add(where, cellName + " has no terrain tile");
            continue;
        }
        const MapTile* t = map.tile(c.gid);
        if (!t) continue; // reported by the map reader
        const Definition* d = nullptr;
        if (!t->tileName.empty()) {
            d = defs.tiles.find(t->tileName);
            if (!d)
                errors.add(where, cellName + ": tile " + std::to_string(t->localId) + " of " + t->tileset +
                                      " names the unknown tile type '" + t->tileName + "'");
        } else if (t->picture >= 0) {
            auto it = byPicture.find(t->picture);
            if (it == byPicture.end())
                errors.add(where, cellName + ": no tile type has the picture " + std::to_string(t->picture) +
                                      " (tile " + std::to_string(t->localId) + " of " + t->tileset + ")");
            else if (it->second.size() > 1)
                errors.add(where, cellName + ": several tile types have the picture " +
                                      std::to_string(t->picture) +
                                      "; give the tile a property 'tile' naming one");
            else
                d = it->second.front();
        } else {
            errors.add(where, cellName + ": tile " + std::to_string(t->localId) + " of " + t->tileset +
                                  " has neither a picture nor a property 'tile'");
        }
        cellDef[i] = d;
    }
    std::map<const Definition*, int> tileRow;
    std::vector<std::pair<const Definition*, int>> tilePassable;
    for (const Definition& d : defs.tiles.items) {
        const bool usedOnMap = std::find(cellDef.begin(), cellDef.end(), &d) != cellDef.end();
        std::array<std::int16_t, 4> row{0, 1, 0, 0};
        std::uint16_t picture = 0;
        bool ok = true;
        for (const auto& [k, v] : d.body->members) {
            const Where w{*d.file, v.line};
            if (k == "art") {
                const ArtEntry* e = v.isString() ? art.find(v.text) : nullptr;
                if (!e) {
                    errors.add(w, "tile type '" + d.name + "': " +
                                      (v.isString() ? "the picture '" + v.text +
                                                          "' is not in the art catalogue " + art.path
                                                    : std::string("'art' must be a picture name")));
                    ok = false;
                } else if (!pictures.count(e->number)) {
                    errors.add(w, "tile type '" + d.name + "': picture " + std::to_string(e->number) + " ('" +
                                      v.text + "') is not in the pack");
                    ok = false;
                } else {
                    picture = static_cast<std::uint16_t>(e->number);
                    row[0] = static_cast<std::int16_t>(e->number & 0xFF);
                }
            } else if (k == "passable") {
                if (!v.isBool())
                    errors.add(w, "'passable' must be true or false");
                else
                    row[tileCol::Passable] = v.boolean ? 1 : 0;
            } else if (k == "speedBonus") {
                if (!v.isNumber() || !v.integral || v.integer < -128 || v.integer > 127)
                    errors.add(w, "'speedBonus' must be a whole number from -128 to 127");
                else
                    row[tileCol::SpeedBonus] = static_cast<std::int16_t>(v.integer);
            } else if (k != "comment" && k != "classes") {
                errors.add(w, "unknown field '" + k + "' for a tile type (known: art, passable, speedBonus)");
            }
        }
        if (!d.body->find("art")) {
            errors.add(d.where(), "tile type '" + d.name + "' has no 'art'");
            ok = false;
        }
        if (!d.body->find("passable"))
            errors.add(d.where(), "tile type '" + d.name + "' must say whether it is 'passable'");
        if (!usedOnMap || !ok) continue;
        tileRow[&d] = static_cast<int>(shared.tileRows.size());
        shared.tileRows.push_back(row);
        shared.tilePictures.push_back(picture);
    }
    shared.cellTile.assign(cells, 0);
    shared.passable.assign(cells, false);
    for (std::size_t i = 0; i < cells; ++i)
        if (auto it = tileRow.find(cellDef[i]); it != tileRow.end()) {
            shared.cellTile[i] = static_cast<std::int16_t>(it->second);
            shared.passable[i] = shared.tileRows[it->second][tileCol::Passable] == 1;
        }

    // Overlay codes: 16 x group + picture 1 to perGroup.
    shared.overlayCode.assign(cells, 0);
    if (map.hasOverlay) {
        const int total = settings.overlayGroups * settings.overlayPerGroup;
        for (std::size_t i = 0; i < cells; ++i) {
            const MapCell& c = map.overlay[i];
            if (c.gid == 0) continue;
            const MapTile* t = map.tile(c.gid);
            if (!t) continue;
            const Where where{map.path, c.line};
            const std::string cellName =
                "overlay cell (" + std::to_string(i % map.width) + ", " + std::to_string(i / map.width) + ")";
            std::int64_t code = -1;
            if (t->overlayCode >= 0) {
                code = t->overlayCode;
                const std::int64_t group = code >> 4, pic = code & 7;
                if ((code & 8) || pic < 1 || pic > settings.overlayPerGroup ||
                    group >= settings.overlayGroups)
                    errors.add(where, cellName + ": overlay code " + std::to_string(code) +
                                          " is not 16 x group + picture 1 to " +
                                          std::to_string(settings.overlayPerGroup));
            } else {
                std::int64_t m = -1;
                if (t->picture >= kFirstOverlayPicture && t->picture <= kLastOverlayPicture)
                    m = t->picture - kFirstOverlayPicture;
                else if (t->picture < 0 && t->sheetIndex >= 0)
                    m = t->sheetIndex;
                if (m < 0 || m >= total) {
                    errors.add(where, cellName + ": tile " + std::to_string(t->localId) + " of " +
                                          t->tileset + " is not one of the " + std::to_string(total) +
                                          " overlay pictures (" + std::to_string(kFirstOverlayPicture) +
                                          " to " + std::to_string(kFirstOverlayPicture + total - 1) + ")");
                    continue;
                }
                code = 16 * (m / settings.overlayPerGroup) + (m % settings.overlayPerGroup) + 1;
            }
            shared.overlayCode[i] = static_cast<std::int16_t>(code);
        }
    }

    // Objects: which is the player, which the spawn marker, in what order they get rows.
    ErrorSink quiet;
    shared.objectRow.assign(map.objects.size(), -1);
    for (std::size_t i = 0; i < map.objects.size(); ++i) {
        const MapObject& o = map.objects[i];
        const MapProperty* def = o.property("def");
        if (!def) {
            errors.add(o.where,
                       "object " + std::to_string(o.id) + " has no property 'def' naming its entity");
            continue;
        }
        if (!def->value.isString()) {
            errors.add(def->where, "the property 'def' must be the name of an entity");
            continue;
        }
        const Definition* d = defs.entities.find(def->value.text);
        if (!d) {
            errors.add(def->where,
                       "object " + std::to_string(o.id) + ": unknown entity '" + def->value.text + "'");
            continue;
        }
        Resolved r;
        resolveDefinition(*d, 0, quiet, r, &defs.entities);
        for (const MapProperty& p : o.properties)
            r.set(p.name, FieldRef{&p.value, &map.path});
        const FieldRef* k = r.get("kind");
        const bool isPlayer = k && k->value->isString() && k->value->text == "hero";
        const FieldRef* s = r.get("spawn");
        const bool isSpawn = s && s->value->isBool() && s->value->boolean;
        if (isPlayer) {
            if (shared.playerObject >= 0) {
                errors.add(o.where, "a second player object (the first at " +
                                        map.objects[shared.playerObject].where.str() + ")");
                continue;
            }
            shared.playerObject = static_cast<int>(i);
            continue;
        }
        if (isSpawn) {
            if (shared.spawnObject >= 0) {
                errors.add(o.where, "a second spawn marker (the first at " +
                                        map.objects[shared.spawnObject].where.str() + ")");
                continue;
            }
            shared.spawnObject = static_cast<int>(i);
            shared.objectOrder.insert(shared.objectOrder.begin(), static_cast<int>(i));
            continue;
        }
        shared.objectOrder.push_back(static_cast<int>(i));
    }
    if (shared.playerObject < 0)
        errors.add({map.path, 1},
                   "the map has no player object (an object whose entity is of the kind \"hero\")");
    if (shared.spawnObject < 0)
        errors.add({map.path, 1}, "the map has no spawn marker (a portal whose entity says \"spawn\": true)");

    // Rows: after the fixed regions, which are the same for every class.
    const int fixed = 1 + settings.projectilePool +
                      settings.inventorySlots * settings.shotTemplatesPerWeapon + settings.spareRows +
                      settings.inventorySlots + settings.questLogRows;
    if (shared.playerObject >= 0) shared.objectRow[shared.playerObject] = 0;
    for (std::size_t k = 0; k < shared.objectOrder.size(); ++k)
        shared.objectRow[shared.objectOrder[k]] = fixed + static_cast<int>(k);

    // One occupant per cell, on a passable tile.
    shared.occupant.assign(cells, -1);
    std::vector<int> occupantObject(cells, -1);
    for (std::size_t i = 0; i < map.objects.size(); ++i) {
        if (shared.objectRow[i] < 0) continue;
        const MapObject& o = map.objects[i];
        const std::size_t cell = static_cast<std::size_t>(o.cellY) * map.width + o.cellX;
        const std::string where = "(" + std::to_string(o.cellX) + ", " + std::to_string(o.cellY) + ")";
        if (occupantObject[cell] >= 0) {
            errors.add(o.where, "object " + std::to_string(o.id) + " stands on cell " + where +
                                    ", which object " + std::to_string(map.objects[occupantObject[cell]].id) +
                                    " (" + map.objects[occupantObject[cell]].where.str() +
                                    ") holds already: one occupant per cell");
            continue;
        }
        occupantObject[cell] = static_cast<int>(i);
        shared.occupant[cell] = shared.objectRow[i];
    }
    return errors.list.size() == before;
}

} // namespace

bool compileLevel(const fs::path& levelFile, const ArtCatalogue& art, const PictureSizes& pictures,
                  CompiledLevel& out, std::vector<std::string>& errors) {
    out = CompiledLevel{};
    out.source = levelFile.string();
    Definitions defs;
    if (!loadDefinitions(levelFile, defs, errors)) return false;
    ErrorSink sink;
    Settings settings;
    if (!readSettings(defs, settings, sink)) {
        errors.insert(errors.end(), sink.list.begin(), sink.list.end());
        return false;
    }
    out.levelNumber = settings.levelNumber;
    TiledMap map;
    const fs::path mapPath = levelFile.parent_path() / settings.mapFile;
    std::error_code ec;
    if (!fs::exists(mapPath, ec)) {
        errors.push_back(
            at(settings.mapWhere, "the map " + mapPath.lexically_normal().string() + " does not exist"));
        return false;
    }
    if (!loadTiledMap(mapPath.lexically_normal(), map, errors)) return false;
    SharedMap shared;
    if (!buildSharedMap(defs, map, art, pictures, settings, shared, sink)) {
        errors.insert(errors.end(), sink.list.begin(), sink.list.end());
        return false;
    }

    // The four variants; a problem that only some of them have says which.
    std::vector<std::string> order;
    std::map<std::string, std::vector<int>> classesOf;
    for (int c = 0; c < kClassCount; ++c) {
        ErrorSink classErrors;
        VariantCompiler compiler(defs, map, art, pictures, settings, shared, c, classErrors);
        compiler.compile(out.variants[c]);
        std::set<std::string> seen;
        for (const std::string& e : classErrors.list) {
            if (!seen.insert(e).second) continue;
            if (!classesOf.count(e)) order.push_back(e);
            classesOf[e].push_back(c);
        }
    }
    for (const std::string& e : order) {
        const auto& cs = classesOf[e];
        if (cs.size() == kClassCount) {
            errors.push_back(e);
            continue;
        }
        std::string who;
        for (std::size_t i = 0; i < cs.size(); ++i)
            who += std::string(i == 0               ? ""
                               : i + 1 == cs.size() ? " and the "
                                                    : ", the ") +
                   kClassTitles[cs[i]];
        errors.push_back(e + " (for the " + who + ")");
    }
    return order.empty();
}

} // namespace levelc
