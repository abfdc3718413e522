/*
 * Flattens a definition into one list of fields for a given class. Its own fields go in first and
 * the class's overrides replace or extend them; if the result has an "as" field, the entity it
 * names is resolved in the same way and the fields gathered so far are laid over it. JSON values
 * are not copied: a FieldRef points into the parsed definition, so the definitions must outlive
 * whatever is resolved from them.
 */
#include "level_resolve.h"

#include "level_compiler.h"
#include "level_names.h"

#include <algorithm>

namespace levelc {

// The pointer leads into fields, so a later set that appends can leave it dangling.
const FieldRef* Resolved::get(std::string_view key) const {
    for (const auto& [k, v] : fields)
        if (k == key) return &v;
    return nullptr;
}

void Resolved::set(const std::string& key, FieldRef ref) {
    // An existing key is replaced in place, because get stops at the first match and would never
    // reach a second entry.
    for (auto& [k, v] : fields)
        if (k == key) {
            v = ref;
            return;
        }
    fields.emplace_back(key, ref);
}

namespace {

// The overrides of one class (an object under "classes") on top of the definition's own fields.
bool applyClassOverrides(const Definition& def, const JsonValue& overrides, int cls, ErrorSink& errors,
                         Resolved& out) {
    bool ok = true;
    for (const auto& [k, v] : overrides.members) {
        const int c = classIndex(k);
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
        // Entries for the other classes have been checked for name and shape by now, so a
        // misspelled class is reported whichever class is being resolved.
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

// The definition's own fields and its class's overrides, without following "as".
bool resolveOwn(const Definition& def, int cls, ErrorSink& errors, Resolved& out) {
    out = Resolved{};
    out.name = def.name;
    out.where = def.where();
    out.sources.push_back(def.name);
    const JsonValue* classes = nullptr;
    for (const auto& [k, v] : def.body->members) {
        if (k == "classes") {
            // Set aside until the loop ends, so that overrides win wherever "classes" stands among
            // the fields.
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
    return applyClassOverrides(def, *classes, cls, errors, out);
}

// The entity that "as" names, or null after saying why there is none.
const Definition* standInTarget(const Definition& def, const FieldRef& as, ErrorSink& errors,
                                const Section* entities, int depth) {
    if (!entities) {
        errors.add(as.where(), "'as' applies to entities only");
        return nullptr;
    }
    if (!as.value->isString()) {
        errors.add(as.where(), "'as' must name an entity");
        return nullptr;
    }
    const Definition* target = entities->find(as.value->text);
    if (!target) {
        errors.add(as.where(), "unknown entity '" + as.value->text + "'");
        return nullptr;
    }
    // An entity that names itself is caught at once; a longer circle, such as A to B to A, runs
    // until depth stops it. A chain without a circle is thereby limited to nine steps, depth 0 to
    // 8.
    if (depth > 8 || target == &def) {
        errors.add(as.where(), "'as' goes round in a circle");
        return nullptr;
    }
    return target;
}

} // namespace

bool resolveDefinition(const Definition& def, int cls, ErrorSink& errors, Resolved& out,
                       const Section* entities, int depth) {
    if (!resolveOwn(def, cls, errors, out)) return false;
    // Looked up after the overrides, so one class can stand in for a different entity than
    // another.
    const FieldRef* as = out.get("as");
    if (!as) return true;
    const Definition* target = standInTarget(def, *as, errors, entities, depth);
    if (!target) return false;
    Resolved base;
    if (!resolveDefinition(*target, cls, errors, base, entities, depth + 1)) return false;
    const bool onlyAs = std::all_of(out.fields.begin(), out.fields.end(),
                                    [](const auto& f) { return f.first == "as" || f.first == "comment"; });
    // The base has already shed its own "as" in the recursive call, so a finished result has none
    // left to follow.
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

// A failure still returns what was gathered, such as the entity's own fields when "as" names
// nothing known, so callers must cope with missing fields.
Resolved resolveQuietly(const Definition& entity, int cls, const Section& entities) {
    Resolved r;
    ErrorSink quiet;
    resolveDefinition(entity, cls, quiet, r, &entities);
    return r;
}

} // namespace levelc
