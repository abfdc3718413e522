// One class variant of a level, from the fixed sheets and regions to the last row.
#include "level_names.h"
#include "level_variant.h"

#include "model/entity.h"

namespace levelc {

namespace {

// Sheet 4: the window frame.
void placeFrameSheet(VariantBuild& v) {
    const Settings& s = v.settings;
    const ArtEntry* frame = v.art.find(s.frameSheet);
    if (!frame) {
        v.errors.add(s.frameSheetWhere,
                     "the frame sheet '" + s.frameSheet + "' is not in the art catalogue " + v.art.path);
    } else if (!v.pictures.count(frame->number)) {
        v.errors.add(s.frameSheetWhere,
                     "the frame sheet, picture " + std::to_string(frame->number) + ", is not in the pack");
    } else if (frame->frames * frame->facings < 6) {
        v.errors.add(s.frameSheetWhere, "the frame sheet '" + s.frameSheet +
                                            "' needs at least 6 frames (arrows, edges, background, gauge)");
    } else {
        v.sheets[kFrameSheetRow] = sheetRow(frame->number, frame->frames, frame->facings);
        v.sheetPictures[kFrameSheetRow] = static_cast<std::uint16_t>(frame->number);
    }
}

// Sheet 3: the overlay set, groups x pictures per group.
void placeOverlaySheet(VariantBuild& v) {
    const Settings& s = v.settings;
    std::uint32_t overlayPicture = kFirstOverlayPicture;
    if (!s.overlayArt.empty()) {
        const ArtEntry* o = v.art.find(s.overlayArt);
        if (!o)
            v.errors.add(s.overlayWhere,
                         "the overlay picture '" + s.overlayArt + "' is not in the art catalogue");
        else
            overlayPicture = o->number;
    }
    if (!v.pictures.count(overlayPicture))
        v.errors.add(s.overlayWhere,
                     "picture " + std::to_string(overlayPicture) + " of the overlay set is not in the pack");
    v.sheets[kOverlaySheetRow] = sheetRow(overlayPicture, s.overlayGroups, s.overlayPerGroup);
    v.sheetPictures[kOverlaySheetRow] = static_cast<std::uint16_t>(overlayPicture);
    // The game loads the whole set and leaves a slot empty where a picture is missing (the places'
    // own overlays leave gaps between their number ranges); what the map shows must be there.
    for (const std::int16_t code : v.shared.overlayCode) {
        if (code <= 0) continue;
        const int m = (code >> 4) * s.overlayPerGroup + (code & 7) - 1;
        if (!v.pictures.count(static_cast<std::uint32_t>(kFirstOverlayPicture + m))) {
            v.errors.add(s.overlayWhere, "overlay picture " + std::to_string(kFirstOverlayPicture + m) +
                                             " is not in the pack; the map shows it");
            break;
        }
    }
}

// The introduction: the level's own, or its class override.
FieldRef introduction(VariantBuild& v) {
    const Definitions& defs = v.defs;
    FieldRef intro;
    if (const JsonValue* i = defs.level->find("intro")) intro = {i, &defs.files.front()};
    const JsonValue* classes = defs.level->find("classes");
    if (!classes || !classes->isObject()) return intro;
    for (const auto& [k, value] : classes->members) {
        const int c = classIndex(k);
        if (c < 0) {
            v.errors.add({defs.path, value.line}, "unknown class '" + k + "'");
            continue;
        }
        if (!value.isObject()) continue;
        for (const auto& [fk, fv] : value.members) {
            if (fk != "intro")
                v.errors.add({defs.path, fv.line}, "a level's class overrides hold only 'intro'");
            else if (c == v.cls)
                intro = {&fv, &defs.files.front()};
        }
    }
    return intro;
}

void readIntroduction(VariantBuild& v) {
    const FieldRef intro = introduction(v);
    if (!intro.value)
        v.errors.add({v.defs.path, v.defs.level->line}, "the level has no 'intro' text");
    else if (!intro.value->isString())
        v.errors.add(intro.where(), "'intro' must be a text");
    else if (checkText(v, intro.value->text, intro.where(), TextUse::Box, "the introduction"))
        v.texts[v.introText] = intro.value->text;
}

// The fixed regions, the same in every variant, and the rows of the map objects after them.
void allocateFixedRegions(VariantBuild& v) {
    const Settings& s = v.settings;
    const Where defsWhere{v.defs.path, 0};
    v.rows.clear();
    v.origin.clear();
    allocate(v, 1, {v.map.path, 0}, "the player");
    v.poolFirst = allocate(v, s.projectilePool, defsWhere, "the projectile pool");
    v.templateFirst =
        allocate(v, s.inventorySlots * s.shotTemplatesPerWeapon, defsWhere, "the template block");
    v.spareFirst = allocate(v, s.spareRows, defsWhere, "a spare row");
    v.inventoryFirst = allocate(v, s.inventorySlots, defsWhere, "an inventory slot");
    v.questLogFirst = allocate(v, s.questLogRows, defsWhere, "a quest-log row");
    for (int i = 0; i < s.inventorySlots; ++i)
        v.rows[v.inventoryFirst + i][col::Owner] = 0;
    if (s.projectilePool == 0) v.poolFirst = static_cast<int>(v.rows.size());
    if (s.spareRows == 0) v.spareFirst = static_cast<int>(v.rows.size());
    allocate(v, static_cast<int>(v.shared.objectOrder.size()), {v.map.path, 0}, "a map object");
}

// A map object's entity for this class, with the object's properties on top; false when it names
// none (reported with the shared map).
bool resolveObject(VariantBuild& v, const MapObject& o, Resolved& r) {
    const MapProperty* def = o.property("def");
    const Definition* d = def && def->value.isString() ? v.defs.entities.find(def->value.text) : nullptr;
    if (!d) return false;
    resolveDefinition(*d, v.cls, v.errors, r, &v.defs.entities);
    for (const MapProperty& p : o.properties) {
        if (p.name == "def") continue;
        if (p.name == "classes" || p.name == "kind") {
            v.errors.add(p.where, "the property '" + p.name +
                                      "' cannot be set on a map object; give it in the definition");
            continue;
        }
        r.set(p.name, FieldRef{&p.value, &v.map.path});
    }
    return true;
}

void fillObject(VariantBuild& v, int object, int row, Role role) {
    const MapObject& o = v.map.objects[object];
    Resolved r;
    if (resolveObject(v, o, r)) fillEntity(v, row, r, role, -1, 0, &o);
}

// The player, the objects of the map, and everything they refer to, as it is found.
void fillRows(VariantBuild& v) {
    if (v.shared.playerObject >= 0) fillObject(v, v.shared.playerObject, 0, Role::Player);
    for (const int object : v.shared.objectOrder)
        fillObject(v, object, v.shared.objectRow[object], Role::MapObject);
    while (!v.jobs.empty()) {
        const FillJob job = v.jobs.front();
        v.jobs.pop_front();
        if (job.role == Role::Stock) v.stockWhere[job.row] = job.refWhere;
        const Definition* d = v.defs.entities.find(job.def);
        if (!d) continue;
        Resolved r;
        resolveDefinition(*d, v.cls, v.errors, r, &v.defs.entities);
        fillEntity(v, job.row, r, job.role, job.owner, job.count, nullptr);
    }
}

// Definitions nothing uses are checked all the same, so that a typo never waits for its day.
void checkUnused(VariantBuild& v) {
    v.scratch = true;
    for (const Definition& d : v.defs.entities.items) {
        if (v.used.count(d.name)) continue;
        Resolved r;
        resolveDefinition(d, v.cls, v.errors, r, &v.defs.entities);
        fillEntity(v, -1, r, Role::Scratch, -1, 0, nullptr);
    }
    for (const Definition& q : v.defs.quests.items)
        if (!v.usedQuests.count(q.name)) fillQuest(v, -1, q, 1);
    for (const Definition& k : v.defs.kinds.items)
        if (!v.kindRows.count(k.name) && !k.body->find("class")) kindIndex(v, k.name, k.where());
    v.scratch = false;
}

} // namespace

bool compileVariant(VariantBuild& v, CompiledVariant& out) {
    const std::size_t errorsBefore = v.errors.list.size();
    // Texts 0 (empty), 1 (the introduction), then the name slots a loaded game fills.
    v.texts.assign(static_cast<std::size_t>(v.nameSlotFirst + v.settings.nameSlots), std::string());
    // Sheets 3 and 4 are the overlay set and the window frame.
    v.sheets.assign(5, {0, 1, 1, 1});
    v.sheetPictures.assign(5, 0);
    placeFrameSheet(v);
    placeOverlaySheet(v);
    if (!buildHeroKinds(v)) return false;
    numberSharedKinds(v);
    out.sharedKinds = v.sharedKinds;
    readIntroduction(v);
    allocateFixedRegions(v);
    fillRows(v);
    checkUnused(v);
    // Fill the unused sheet rows 0 to 2 (a level with few sheets) with the frame sheet.
    for (int s = v.sheetsPlaced; s < kOverlaySheetRow; ++s) {
        v.sheets[s] = v.sheets[kFrameSheetRow];
        v.sheetPictures[s] = v.sheetPictures[kFrameSheetRow];
    }
    if (v.errors.list.size() != errorsBefore) return false;
    validate(v);
    if (v.errors.list.size() != errorsBefore) return false;
    out.localTravelling = v.localTravelling;
    checkStock(v);
    out.warnings = v.warnings;
    return encodeVariant(v, out);
}

} // namespace levelc
