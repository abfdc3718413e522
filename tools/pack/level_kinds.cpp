// The animation sheets and kinds of a variant, each placed on first use.
#include "level_names.h"
#include "level_variant.h"

#include "model/entity.h"

#include <algorithm>

namespace levelc {

namespace {

using KindRow = std::array<std::int16_t, 5>;
using KindSheets = std::array<int, 3>; // idle, moving, attacking: rows of the animations

// Which of a kind's sheets a field names: 0 idle, 1 moving, 2 attacking; -1 for another field.
int sheetSlot(const std::string& key) {
    if (key == "idle") return 0;
    if (key == "moving") return 1;
    if (key == "attacking") return 2;
    return -1;
}

// The fields of a kind: its name into the row, the sheets it names into sheets (left as they are
// where a field is missing or wrong). Without readSheets the sheets are not looked at: a hero of
// another class borrows the playing class's.
void readKindFields(VariantBuild& v, const Resolved& r, bool hero, bool readSheets, KindRow& row,
                    KindSheets& sheets) {
    for (const auto& [key, ref] : r.fields) {
        const int slot = sheetSlot(key);
        if (key == "name") {
            row[kindCol::Name] = static_cast<std::int16_t>(
                text(v, ref, TextUse::Name, hero ? "the class name" : "the kind's name"));
        } else if (slot >= 0) {
            if (!readSheets) continue;
            if (const std::string* art = nameValue(v, ref, "'" + key + "'"))
                sheets[slot] = sheet(v, *art, ref.where(), "kind '" + r.name + "'");
        } else if (key == "class" && !hero) {
            v.errors.add(ref.where(), "only hero kinds name a class");
        } else if (key != "category" && key != "comment" && key != "class") {
            v.errors.add(ref.where(), "unknown field '" + key + "' for a kind (known: category, " +
                                          (hero ? "class, " : "") + "name, idle, moving, attacking)");
        }
    }
}

// The hero kind of every class, or false after saying which are missing.
bool findHeroKinds(VariantBuild& v, std::array<const Definition*, kClassCount>& heroes) {
    for (const Definition& d : v.defs.kinds.items) {
        const JsonValue* c = d.body->find("class");
        if (!c) continue;
        const int k = c->isString() ? classIndex(c->text) : -1;
        if (k < 0) {
            v.errors.add({*d.file, c->line},
                         "kind '" + d.name +
                             "': unknown class (the classes are warrior, rogue, huntress, enchantress)");
            continue;
        }
        if (heroes[k]) {
            v.errors.add(d.where(), "kind '" + d.name + "' is a second hero kind of the " + kClassTitles[k] +
                                        " (first '" + heroes[k]->name + "' at " + heroes[k]->where().str() +
                                        ")");
            continue;
        }
        if (categoryOfKind(v, d.name, d.where()) != category::Hero)
            v.errors.add(d.where(), "kind '" + d.name + "' names a class, so its category must be hero");
        heroes[k] = &d;
    }
    bool ok = true;
    for (int k = 0; k < kClassCount; ++k)
        if (!heroes[k]) {
            v.errors.add({v.defs.path, 1}, std::string("no hero kind for the ") + kClassTitles[k] +
                                               " (a kind with \"category\": \"hero\", \"class\": \"" +
                                               kClassNames[k] + "\")");
            ok = false;
        }
    return ok;
}

// One hero kind's row; the playing class's reads the sheets into own, the others borrow them.
void heroKindRow(VariantBuild& v, const Definition& hero, int k, std::array<std::int16_t, 3>& own) {
    Resolved r;
    resolveDefinition(hero, v.cls, v.errors, r);
    KindRow& row = v.kinds[k];
    row[kindCol::Category] = category::Hero;
    row[kindCol::Name] = -1;
    KindSheets sheets{-1, -1, -1};
    readKindFields(v, r, true, k == v.cls, row, sheets);
    if (k == v.cls) {
        for (int s = 0; s < 3; ++s)
            own[s] = static_cast<std::int16_t>(std::max(sheets[s], 0));
        if (!r.get("idle")) v.errors.add(r.where, "kind '" + r.name + "' needs an 'idle' sheet");
        if (!r.get("moving")) own[1] = own[0];
        if (!r.get("attacking")) own[2] = own[0];
    }
    if (row[kindCol::Name] <= 0)
        v.errors.add(r.where, "hero kind '" + r.name + "' needs a 'name': the class name the game shows");
    for (int s = 0; s < 3; ++s)
        row[kindCol::IdleSheet + s] = own[s];
    v.kindRows[hero.name] = k;
}

// The catalogue's entry of a sheet whose picture is in the pack and divides into its frames; null
// after saying why not.
const ArtEntry* sheetEntry(VariantBuild& v, const std::string& artName, const Where& where,
                           const std::string& what) {
    const ArtEntry* e = v.art.find(artName);
    if (!e) {
        v.errors.add(where, what + " names the picture '" + artName + "', which the art catalogue " +
                                v.art.path + " does not know");
        return nullptr;
    }
    auto pic = v.pictures.find(e->number);
    if (pic == v.pictures.end()) {
        v.errors.add(where, what + ": picture " + std::to_string(e->number) + " ('" + artName +
                                "') is not in the pack");
        return nullptr;
    }
    const int frames = e->frames * e->facings;
    if (pic->second.width % frames != 0 || pic->second.width < frames) {
        v.errors.add(where, what + ": the sheet '" + artName + "' is " + std::to_string(pic->second.width) +
                                " pixels wide, which does not divide into " + std::to_string(frames) +
                                " frames");
        return nullptr;
    }
    return e;
}

// The kind of that name that is not a hero kind, or null after saying why not.
const Definition* plainKind(VariantBuild& v, const std::string& name, const Where& where, int& category) {
    const Definition* def = v.defs.kinds.find(name);
    if (!def) {
        v.errors.add(where, "unknown kind '" + name + "'");
        return nullptr;
    }
    category = categoryOfKind(v, name, where);
    if (category < 0) return nullptr;
    if (category == category::Hero) {
        v.errors.add(
            where,
            "kind '" + name +
                "' is a hero kind: use \"kind\": \"hero\" for the player, who is of the playing class");
        return nullptr;
    }
    return def;
}

} // namespace

std::array<std::int16_t, 4> sheetRow(std::uint32_t picture, int frames, int facings) {
    return {static_cast<std::int16_t>(picture & 0xFF), static_cast<std::int16_t>(frames),
            static_cast<std::int16_t>(facings), 1};
}

int sheet(VariantBuild& v, const std::string& artName, const Where& where, const std::string& what) {
    auto it = v.sheetIndex.find(artName);
    if (it != v.sheetIndex.end()) return it->second;
    const ArtEntry* e = sheetEntry(v, artName, where, what);
    if (!e) return -1;
    if (v.scratch) return 0;
    int row;
    if (v.sheetsPlaced < kOverlaySheetRow) {
        row = v.sheetsPlaced++;
    } else {
        row = static_cast<int>(v.sheets.size());
        v.sheets.emplace_back();
        v.sheetPictures.push_back(0);
    }
    v.sheets[row] = sheetRow(e->number, e->frames, e->facings);
    v.sheetPictures[row] = static_cast<std::uint16_t>(e->number);
    v.sheetIndex[artName] = row;
    return row;
}

int categoryOfKind(VariantBuild& v, const std::string& name, const Where& where, bool report) {
    if (name == "hero") return category::Hero;
    const Definition* def = v.defs.kinds.find(name);
    if (!def) {
        if (report) v.errors.add(where, "unknown kind '" + name + "'");
        return -1;
    }
    const JsonValue* c = def->body->find("category");
    if (!c) {
        if (report) v.errors.add(def->where(), "kind '" + name + "' has no 'category'");
        return -1;
    }
    if (c->isNumber() && c->integral && c->integer >= 0 && c->integer <= 15)
        return static_cast<int>(c->integer);
    const int code = c->isString() ? lookupCode(kCategoryNames, c->text, true) : -1;
    if (code < 0 && report)
        v.errors.add({*def->file, c->line},
                     "kind '" + name + "': unknown category " +
                         (c->isString() ? "'" + c->text + "'" : std::string(describe(*c))) +
                         " (known: " + listNames(kCategoryNames) + ", or a number 0 to 15)");
    return code;
}

bool isShared(const VariantBuild& v, const Definition& def) {
    return *def.file != v.defs.path;
}

bool travels(int category) {
    return isItemCategory(category) || category == kProjectileCategory;
}

void numberSharedKinds(VariantBuild& v) {
    // Right after the heroes, in the order the shared files define them, whether this level uses
    // them or not: a save made on one level then means the same kinds on every other.
    for (const Definition& d : v.defs.kinds.items) {
        if (!isShared(v, d) || d.body->find("class")) continue;
        if (kindIndex(v, d.name, d.where()) >= 0) v.sharedKinds.push_back(d.name);
    }
}

bool buildHeroKinds(VariantBuild& v) {
    // Kinds 0 to 3 are the heroes of the four classes, whatever the level: item column 24 names a
    // class by its kind. Only the playing class's hero is ever drawn, so the others borrow its sheets.
    std::array<const Definition*, kClassCount> heroes{};
    if (!findHeroKinds(v, heroes)) return false;
    std::array<std::int16_t, 3> own{};
    v.kinds.resize(kClassCount);
    heroKindRow(v, *heroes[v.cls], v.cls, own); // the playing class first: its sheets come first
    for (int k = 0; k < kClassCount; ++k)
        if (k != v.cls) heroKindRow(v, *heroes[k], k, own);
    return true;
}

int kindIndex(VariantBuild& v, const std::string& name, const Where& where) {
    if (name == "hero") return v.cls;
    auto it = v.kindRows.find(name);
    if (it != v.kindRows.end()) return it->second;
    int category = -1;
    const Definition* def = plainKind(v, name, where, category);
    if (!def) return -1;
    Resolved r;
    resolveDefinition(*def, v.cls, v.errors, r);
    KindRow row{static_cast<std::int16_t>(category), -1, 0, 0, 0};
    KindSheets sheets{-1, -1, -1};
    readKindFields(v, r, false, true, row, sheets);
    if (!r.get("idle")) {
        v.errors.add(r.where, "kind '" + name + "' needs an 'idle' sheet");
        return -1;
    }
    if (sheets[1] < 0) sheets[1] = sheets[0];
    if (sheets[2] < 0) sheets[2] = sheets[0];
    for (int s = 0; s < 3; ++s)
        row[kindCol::IdleSheet + s] = static_cast<std::int16_t>(std::max(sheets[s], 0));
    if (v.scratch) return 0;
    if (travels(category) && !isShared(v, *def))
        v.localTravelling.push_back(def->where().str() + ": kind '" + name + "'");
    const int index = static_cast<int>(v.kinds.size());
    v.kinds.push_back(row);
    v.kindRows[name] = index;
    return index;
}

} // namespace levelc
