/*
 * Fills a Settings record from the level's number, map and merged settings, checking each value on
 * the way. Whole-number settings are looked up in tables that pair a name with its field and
 * range, while readSetting and readOverlays handle the other forms. A value that fails its check
 * adds an error and leaves the field as it was, so reading goes on and one run can report several
 * mistakes. The checks that span two fields come last, in readSettings, once the single values are
 * in.
 */
#include "level_settings.h"

namespace levelc {

namespace {

// A setting that is a whole number within a range.
struct NumberSetting {
    const char* name;
    // A pointer to member lets one table row name its field without a Settings object;
    // readNumberSetting binds it to the one being filled. Both ends of the range are allowed
    // values.
    int Settings::*field;
    int min, max;
};

constexpr NumberSetting kNumberSettings[] = {
    {"inventorySlots", &Settings::inventorySlots, 1, kMaxInventorySlots},
    {"questLogRows", &Settings::questLogRows, 1, kMaxQuestLogRows},
    {"projectilePool", &Settings::projectilePool, 0, 255},
    {"shotTemplatesPerWeapon", &Settings::shotTemplatesPerWeapon, 1, 10},
    {"spareRows", &Settings::spareRows, 0, 255},
    {"nameSlots", &Settings::nameSlots, 0, 255},
};

constexpr NumberSetting kOverlayNumbers[] = {
    {"groups", &Settings::overlayGroups, 1, 127},
    {"perGroup", &Settings::overlayPerGroup, 1, 7},
};

// Writes out only after the checks pass, so on failure the caller keeps what it had, such as the
// default from Settings.
bool readNumber(const JsonValue& v, const std::string& file, std::int64_t min, std::int64_t max,
                const std::string& what, int& out, ErrorSink& errors) {
    if (!v.isNumber() || !v.integral || v.integer < min || v.integer > max) {
        errors.add({file, v.line}, what + " must be a whole number from " + std::to_string(min) + " to " +
                                       std::to_string(max));
        return false;
    }
    out = static_cast<int>(v.integer);
    return true;
}

// Reads the setting when the table names it; false when it does not.
template <std::size_t N>
bool readNumberSetting(const NumberSetting (&table)[N], const std::string& key, const JsonValue& v,
                       const std::string& file, Settings& s, ErrorSink& errors) {
    for (const NumberSetting& n : table)
        if (key == n.name) {
            // The result is dropped on purpose: true from this function means the key is known.
            // Returning false for a bad value would make the caller report it a second time as an
            // unknown name.
            readNumber(v, file, n.min, n.max, "'" + key + "'", s.*n.field, errors);
            return true;
        }
    return false;
}

void readOverlays(const JsonValue& v, const std::string& file, Settings& s, ErrorSink& errors) {
    s.overlayWhere = {file, v.line};
    if (!v.isObject()) {
        errors.add({file, v.line}, "'overlays' must be an object: groups, perGroup, art");
        return;
    }
    for (const auto& [k, ov] : v.members) {
        if (readNumberSetting(kOverlayNumbers, k, ov, file, s, errors)) continue;
        if (k == "art" && ov.isString())
            s.overlayArt = ov.text;
        else
            errors.add({file, ov.line},
                       "unknown field '" + k + "' of 'overlays' (known: groups, perGroup, art)");
    }
}

std::string knownSettings() {
    std::string s;
    for (const NumberSetting& n : kNumberSettings)
        s += std::string(n.name) + ", ";
    return s + "frameSheet, overlays";
}

void readSetting(const std::string& key, const JsonValue& v, const std::string& file, Settings& s,
                 ErrorSink& errors) {
    if (readNumberSetting(kNumberSettings, key, v, file, s, errors)) return;
    if (key == "frameSheet") {
        if (!v.isString()) {
            errors.add({file, v.line}, "'frameSheet' must be a picture name");
            return;
        }
        s.frameSheet = v.text;
        s.frameSheetWhere = {file, v.line};
    } else if (key == "overlays") {
        readOverlays(v, file, s, errors);
    } else if (key != "comment") {
        errors.add({file, v.line}, "unknown setting '" + key + "' (known: " + knownSettings() + ")");
    }
}

void readLevelAndMap(const JsonValue& level, const std::string& file, Settings& s, ErrorSink& errors) {
    if (const JsonValue* n = level.find("level"))
        readNumber(*n, file, 1, kMaxLevelNumber, "'level'", s.levelNumber, errors);
    else
        errors.add({file, level.line}, "the level file has no 'level' number (1 to 5)");
    if (const JsonValue* m = level.find("map"); m && m->isString()) {
        s.mapFile = m->text;
        s.mapWhere = {file, m->line};
    } else {
        errors.add({file, m ? m->line : level.line},
                   "the level file needs a 'map': the Tiled map file (.tmj)");
    }
}

} // namespace

bool readSettings(const Definitions& defs, Settings& s, ErrorSink& errors) {
    // Needs definitions that have loaded: files must not be empty, its first entry must be the
    // level file, and level must point to that file's document.
    const std::string& file = defs.files.front();
    const JsonValue& level = *defs.level;
    const std::size_t before = errors.list.size();
    readLevelAndMap(level, file, s, errors);
    // Fallback places for later messages. They are set before the loop so that a setting that is
    // present can replace them with its own file and line.
    s.frameSheetWhere = s.overlayWhere = {file, level.line};
    for (const auto& [key, ref] : defs.settings)
        readSetting(key, *ref.first, *ref.second, s, errors);
    // Each factor is within its own range by now, but the product must fit as well: the defaults
    // of 7 groups and 4 per group ask for 28 pictures.
    if (s.overlayGroups * s.overlayPerGroup > kLastOverlayPicture - kFirstOverlayPicture + 1)
        errors.add(s.overlayWhere, "the overlay set holds at most " +
                                       std::to_string(kLastOverlayPicture - kFirstOverlayPicture + 1) +
                                       " pictures (6056 to " + std::to_string(kLastOverlayPicture) + ")");
    if (s.inventorySlots > s.nameSlots)
        errors.add({file, level.line},
                   "fewer name slots than inventory slots: a loaded game would stop reading its items");
    if (s.frameSheet.empty()) errors.add({file, level.line}, "the settings name no 'frameSheet'");
    // Comparing counts keeps errors that were in the sink before this call from making it fail.
    return errors.list.size() == before;
}

} // namespace levelc
