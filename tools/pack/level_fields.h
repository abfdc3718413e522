#pragma once
// Tables of the fields of a definition: each field's name, the rows it applies to and its handler,
// which reads the field's value into the row being filled. A Fill is the row being filled and
// what its fields leave for the checks after them; it has members v (the VariantBuild) and row.

#include "level_variant.h"

#include <span>
#include <string>

namespace levelc {

template <class Fill> struct FieldHandler {
    using Handler = void (*)(Fill&, const FieldHandler&, const FieldRef&);
    const char* name;
    unsigned groups;          // the rows it applies to
    Handler handle = nullptr; // none: read before the others, or a note
    int column = 0;           // the column a number field sets, the bit a flag field sets
    std::int64_t min = 0, max = 0;
    const char* what = nullptr; // how messages name a number field; its name in quotes when null
};

template <class Fill>
const FieldHandler<Fill>* findField(std::span<const FieldHandler<Fill>> table, const std::string& name) {
    for (const FieldHandler<Fill>& f : table)
        if (name == f.name) return &f;
    return nullptr;
}

template <class Fill> std::string quoted(const FieldHandler<Fill>& rule) {
    // Appended, not "'" + name: GCC 12 takes that insert at the front for an overlapping copy.
    std::string out = "'";
    out += rule.name;
    out += '\'';
    return out;
}

template <class Fill>
void setNumber(Fill& f, const FieldRef& ref, int column, std::int64_t min, std::int64_t max,
               const std::string& what) {
    std::int64_t value;
    if (intValue(f.v, ref, min, max, what, value)) f.row[column] = static_cast<std::int16_t>(value);
}

// A whole number within the rule's range, into the rule's column.
template <class Fill> void numberField(Fill& f, const FieldHandler<Fill>& rule, const FieldRef& ref) {
    setNumber(f, ref, rule.column, rule.min, rule.max, rule.what ? rule.what : quoted(rule));
}

// The names of a table's fields that apply to a group, for messages; "as" and "comment" go without
// saying.
template <class Fill> std::string knownFields(std::span<const FieldHandler<Fill>> table, unsigned group) {
    std::string s;
    for (const auto& f : table)
        if ((f.groups & group) && std::string(f.name) != "comment" && std::string(f.name) != "as")
            s += (s.empty() ? "" : ", ") + std::string(f.name);
    return s;
}

} // namespace levelc
