#pragma once
// A small JSON reader for the level sources that remembers the line of every value, so that each
// complaint about a map or a definition can say `file:line: what is wrong`. It reads plain JSON
// (Tiled's .tmj and .tsj files) and, with comments allowed, the definition files: `//` and `/* */`
// comments and a trailing comma before `]` or `}`. A key that appears twice in one object is an
// error, never silently dropped. Object members keep the order they are written in.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace levelc {

struct JsonMember;

struct JsonValue {
    enum class Type : std::uint8_t { Null, Bool, Number, String, Array, Object };
    Type type = Type::Null;
    int line = 0; // where the value starts, from 1
    bool boolean = false;
    bool integral = false; // a number written without fraction or exponent that fits 64 bits
    std::int64_t integer = 0;
    double number = 0;
    std::string text;                // strings, as UTF-8
    std::vector<JsonValue> items;    // arrays
    std::vector<JsonMember> members; // objects, in file order

    bool isNull() const { return type == Type::Null; }
    bool isBool() const { return type == Type::Bool; }
    bool isNumber() const { return type == Type::Number; }
    bool isString() const { return type == Type::String; }
    bool isArray() const { return type == Type::Array; }
    bool isObject() const { return type == Type::Object; }
    // The member of that name, or null.
    const JsonValue* find(std::string_view key) const;
};

// A member of an object: its key and its value. A struct of its own rather than a std::pair, whose
// type must be complete where the vector above is declared (libstdc++ checks it for clang).
struct JsonMember {
    std::string first;
    JsonValue second;
};

// What a value is, for messages: "a string", "an object", ...
const char* describe(const JsonValue& value);

struct JsonOptions {
    bool comments = false; // `//`, `/* */` and trailing commas
    int maxDepth = 128;
};

// Parses the whole text. On failure error is `path:line: what is wrong` and out is unchanged.
bool parseJson(std::string_view text, const std::string& path, const JsonOptions& options, JsonValue& out,
               std::string* error);

} // namespace levelc
