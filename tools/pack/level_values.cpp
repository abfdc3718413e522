// The values of fields: texts, whole numbers, flags and names, each checked where it is written.
#include "level_variant.h"

namespace levelc {

namespace {

// Name has no branch of its own and gets kMaxTextLength, as Box does. textLimitWhy repeats these
// branches, so a use given its own limit here needs its own ending there, or checkText prints the
// limit with the wrong reason.
std::size_t textLimit(TextUse use) {
    if (use == TextUse::ItemName) return kMaxItemNameLength;
    if (use == TextUse::QuestTitle) return kMaxQuestTitleLength;
    return kMaxTextLength;
}

const char* textLimitWhy(TextUse use) {
    if (use == TextUse::ItemName) return " fit an item name in the inventory list";
    if (use == TextUse::QuestTitle) return " fit a quest title in the quest list";
    return " fit the text box";
}

// The index of a text, the same for the same text; 0 for the empty one.
int internText(VariantBuild& v, const std::string& s) {
    if (s.empty()) return 0;
    auto it = v.textIndex.find(s);
    if (it != v.textIndex.end()) return it->second;
    // Numbering goes on after the slots compileVariant reserves: with nameSlotFirst 2 and 4 name
    // slots the table starts with 6 entries, so the first new text gets index 6. The introduction
    // is written straight into its slot, not into textIndex, so a field with the same words gets
    // its own entry.
    const int index = static_cast<int>(v.texts.size());
    v.texts.push_back(s);
    v.textIndex.emplace(s, index);
    return index;
}

} // namespace

bool checkText(VariantBuild& v, const std::string& s, const Where& where, TextUse use,
               const std::string& what) {
    // Read as unsigned char, a byte of 128 or more fails the test against 126 and is printed as a
    // positive number.
    for (unsigned char c : s) {
        if (c == '\n' && use == TextUse::Box) continue;
        if (c == '\n') {
            v.errors.add(where, what + " must be one line");
            return false;
        }
        if (c < 32 || c > 126) {
            v.errors.add(where, what + " holds a character outside printable ASCII (byte " +
                                    std::to_string(c) + "); texts are ASCII, line breaks as \\n");
            return false;
        }
    }
    // Past the loop every byte is ASCII, so size() counts characters as well as bytes.
    const std::size_t limit = textLimit(use);
    if (s.size() > limit) {
        v.errors.add(where, what + " is " + std::to_string(s.size()) + " characters long; at most " +
                                std::to_string(limit) + textLimitWhy(use));
        return false;
    }
    return true;
}

// A valid empty text also gives 0, so the result alone does not show a failure; compileVariant
// compares the error count instead.
int text(VariantBuild& v, const FieldRef& ref, TextUse use, const std::string& what) {
    if (!ref.value->isString()) {
        v.errors.add(ref.where(), what + " must be a text in double quotes, not " + describe(*ref.value));
        return 0;
    }
    if (!checkText(v, ref.value->text, ref.where(), use, what)) return 0;
    if (v.scratch) return 0;
    const int index = internText(v, ref.value->text);
    // emplace keeps an existing entry, so a text used in several fields stays tied to the first.
    v.textWhere.emplace(index, ref.where());
    return index;
}

// Both bounds are inclusive, and out is written only on success, so a default set by the caller
// survives a bad field.
bool intValue(VariantBuild& v, const FieldRef& ref, std::int64_t min, std::int64_t max,
              const std::string& what, std::int64_t& out) {
    const JsonValue& value = *ref.value;
    if (!value.isNumber() || !value.integral) {
        v.errors.add(ref.where(), what + " must be a whole number, not " + describe(value));
        return false;
    }
    if (value.integer < min || value.integer > max) {
        const bool word = min == -32768 && max == 32767;
        v.errors.add(ref.where(),
                     what + " is " + std::to_string(value.integer) +
                         (word ? ", beyond the 16 bits of a value (-32768 to 32767)"
                               : ", outside " + std::to_string(min) + " to " + std::to_string(max)));
        return false;
    }
    out = value.integer;
    return true;
}

bool boolValue(VariantBuild& v, const FieldRef& ref, const std::string& what, bool& out) {
    if (!ref.value->isBool()) {
        v.errors.add(ref.where(), what + " must be true or false");
        return false;
    }
    out = ref.value->boolean;
    return true;
}

// The pointer leads into the parsed JSON value, not to a copy, so it must not outlive that value.
// Whether the name is defined is left to the caller.
const std::string* nameValue(VariantBuild& v, const FieldRef& ref, const std::string& what) {
    if (!ref.value->isString() || ref.value->text.empty()) {
        v.errors.add(ref.where(), what + " must be a name in double quotes");
        return nullptr;
    }
    return &ref.value->text;
}

} // namespace levelc
