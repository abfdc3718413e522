// The level sources' JSON reader, given any text, with and without comments: it takes or refuses
// it, a refusal names the file and line, and what it takes has lines within the text.
#include "level_json.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void walk(const levelc::JsonValue& v, int lines, int depth) {
    if (v.line < 1 || v.line > lines || depth > 130) std::abort();
    for (const auto& item : v.items)
        walk(item, lines, depth + 1);
    for (const auto& member : v.members)
        walk(member.second, lines, depth + 1);
    if (v.isObject())
        for (const auto& member : v.members)
            if (v.find(member.first) != &member.second) std::abort(); // keys are unique
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    for (bool comments : {false, true}) {
        levelc::JsonOptions options;
        options.comments = comments;
        levelc::JsonValue value;
        std::string error;
        if (!levelc::parseJson(text, "source.json", options, value, &error)) {
            if (error.rfind("source.json:", 0) != 0) std::abort();
            continue;
        }
        walk(value, lines, 0);
    }
    return 0;
}
