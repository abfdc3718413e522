#pragma once
// A definition as one hero class sees it: its own fields, that class's overrides ("classes"), and
// for an entity the one it stands in for ("as"); and the error list every pass writes to.

#include "level_sources.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace levelc {

// One field's value and the file it is written in.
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

    const FieldRef* get(std::string_view key) const;
    void set(const std::string& key, FieldRef ref);
};

// Errors of one pass, and a way to keep them apart by class.
struct ErrorSink {
    std::vector<std::string> list;
    void add(const Where& where, const std::string& what) { list.push_back(at(where, what)); }
};

// The definition for class cls. With entities given, "as" names another entity that this one is,
// with its own fields on top; so one map object can be a different item for each class.
bool resolveDefinition(const Definition& def, int cls, ErrorSink& errors, Resolved& out,
                       const Section* entities = nullptr, int depth = 0);

// The entity as class cls sees it, its problems left to where it is filled.
Resolved resolveQuietly(const Definition& entity, int cls, const Section& entities);

} // namespace levelc
