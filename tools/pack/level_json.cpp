/*
 * Turns JSON text into a tree of JsonValue, or gives the first problem as `path:line: what`.
 * parseJson runs a Reader over the text, whose value method picks by the next character between
 * object, array, string, numberValue and the fixed words; object and array call value again for
 * what they contain. These methods share one cursor and one line counter, and each leaves the
 * cursor just past what it has read. A false result goes straight up through the callers, so
 * parsing ends at the first failure. The comments option also permits a trailing comma in objects
 * and lists.
 */
#include "level_json.h"

#include "base/utf8.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace levelc {

// A linear search that gives null when the key is absent. The parser refuses duplicate keys, so in
// a parsed object the first match is the only one. The pointer leads into members and is good only
// as long as that vector is not changed.
const JsonValue* JsonValue::find(std::string_view key) const {
    for (const auto& [name, value] : members)
        if (name == key) return &value;
    return nullptr;
}

// The phrases carry their own article, so that a message can put them straight into a sentence.
const char* describe(const JsonValue& value) {
    switch (value.type) {
    case JsonValue::Type::Null:
        return "null";
    case JsonValue::Type::Bool:
        return "true or false";
    case JsonValue::Type::Number:
        return "a number";
    case JsonValue::Type::String:
        return "a string";
    case JsonValue::Type::Array:
        return "a list";
    case JsonValue::Type::Object:
        return "an object";
    }
    // Reached only by a type outside the enumerators; it also gives the function a return value on
    // every path.
    return "a value";
}

namespace {

// Good for one document: the cursor, line and error are not reset. It keeps a view of the text and
// a reference to the path, so both must outlive it.
class Reader {
  public:
    Reader(std::string_view text, const std::string& path, const JsonOptions& options)
        : text_(text), path_(path), options_(options) {}

    bool document(JsonValue& out) {
        // A UTF-8 byte-order mark, as some editors write one.
        if (text_.substr(0, 3) == "\xEF\xBB\xBF") at_ = 3;
        // value expects the cursor on the first character of a token, hence the skip before it.
        // The skip after it leaves either the end of the text or something that does not belong
        // there. An empty text fails inside value.
        if (!skip() || !value(out, 0) || !skip()) return false;
        if (at_ < text_.size()) return fail("unexpected text after the end of the document");
        return true;
    }
    const std::string& error() const { return error_; }

  private:
    // Returns false so that callers can write `return fail(...)`. The first message is kept, and
    // it takes the line the counter is on at the time, so a caller that wants to point at an
    // earlier line sets line_ back first.
    bool fail(const std::string& what) {
        if (error_.empty()) error_ = path_ + ":" + std::to_string(line_) + ": " + what;
        return false;
    }
    bool atEnd() const { return at_ >= text_.size(); }
    // The '\0' at the end matches none of the characters the parser looks for, so callers can
    // compare without a bounds check. A real zero byte in the text looks the same; atEnd tells
    // them apart.
    char peek() const { return atEnd() ? '\0' : text_[at_]; }
    // The one place where the line count goes up. It reads text_[at_], so it must not be called at
    // the end. Code that moves at_ directly may do so only over characters that are not line
    // breaks.
    void advance() {
        if (text_[at_] == '\n') ++line_;
        ++at_;
    }

    // Blanks and, when allowed, comments.
    bool skip() {
        // Reaching the end of the text is a success here; false comes only from a comment left
        // open or a '/' that is not accepted.
        while (!atEnd()) {
            const char c = peek();
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
                advance();
            } else if (c == '/' && options_.comments && at_ + 1 < text_.size() && text_[at_ + 1] == '/') {
                // Stops in front of the line break, which the next round takes as a blank and
                // counts.
                while (!atEnd() && peek() != '\n')
                    advance();
            } else if (c == '/' && options_.comments && at_ + 1 < text_.size() && text_[at_ + 1] == '*') {
                const int started = line_;
                advance();
                advance();
                while (!atEnd() && !(peek() == '*' && at_ + 1 < text_.size() && text_[at_ + 1] == '/'))
                    advance();
                if (atEnd()) {
                    // By now the counter is on the last line of the file; the message should point
                    // at the line where the comment opens.
                    line_ = started;
                    return fail("a /* comment is never closed");
                }
                advance();
                advance();
            } else if (c == '/') {
                return fail(options_.comments ? "a lone '/': comments are // or /* */"
                                              : "comments are not allowed in this file");
            } else {
                break;
            }
        }
        return true;
    }

    bool value(JsonValue& out, int depth) {
        // Bounds the recursion, and with it the stack. The document's own value has depth 0 and
        // plain values count too: with a limit of 2, `[[1]]` passes, and `[[[1]]]` fails at the 1,
        // which has depth 3.
        if (depth > options_.maxDepth) return fail("nested too deeply");
        // Clears whatever the caller passed in. The branches below set only what differs from a
        // fresh JsonValue: "false" leaves boolean alone, and "null" sets nothing at all.
        out = JsonValue{};
        out.line = line_;
        if (atEnd()) return fail("unexpected end of the file");
        const char c = peek();
        if (c == '{') return object(out, depth);
        if (c == '[') return array(out, depth);
        if (c == '"') {
            out.type = JsonValue::Type::String;
            return string(out.text);
        }
        if (c == '-' || (c >= '0' && c <= '9')) return numberValue(out);
        if (word("true")) {
            out.type = JsonValue::Type::Bool;
            out.boolean = true;
            return true;
        }
        if (word("false")) {
            out.type = JsonValue::Type::Bool;
            return true;
        }
        if (word("null")) return true;
        if (c == '\'') return fail("strings are written in double quotes");
        return fail(std::string("unexpected character '") + printable(c) + "'");
    }

    // Makes a character fit for a message: a byte outside printable ASCII, such as 7, is shown as
    // \x07. The unsigned value keeps high bytes to two hex digits, where a negative char would
    // print eight.
    static std::string printable(char c) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 32 && u < 127) return std::string(1, c);
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\x%02X", u);
        return buf;
    }

    // Matches a whole word only: "trueish" is not "true". When there is no match the cursor stays
    // put, so the caller can try the next word.
    bool word(std::string_view w) {
        if (text_.substr(at_, w.size()) != w) return false;
        const std::size_t end = at_ + w.size();
        if (end < text_.size()) {
            const char n = text_[end];
            if ((n >= 'a' && n <= 'z') || (n >= 'A' && n <= 'Z') || (n >= '0' && n <= '9') || n == '_')
                return false;
        }
        at_ = end;
        return true;
    }

    // Members are kept in the order of the text. An empty object is dealt with before the loop, so
    // a '}' at the top of the loop can only follow a comma, and is accepted only when the options
    // allow it.
    bool object(JsonValue& out, int depth) {
        out.type = JsonValue::Type::Object;
        advance(); // {
        if (!skip()) return false;
        if (peek() == '}') {
            advance();
            return true;
        }
        for (;;) {
            if (!skip()) return false;
            if (peek() == '}' && options_.comments && !out.members.empty()) { // trailing comma
                advance();
                return true;
            }
            if (peek() != '"')
                return fail(atEnd() ? "unexpected end of the file inside an object"
                                    : "expected a key in double quotes");
            const int keyLine = line_;
            std::string key;
            if (!string(key)) return false;
            for (const auto& [name, v] : out.members)
                if (name == key) {
                    line_ = keyLine;
                    return fail("'" + key + "' is given twice in one object (first on line " +
                                std::to_string(v.line) + ")");
                }
            if (!skip()) return false;
            if (peek() != ':') return fail("expected ':' after the key '" + key + "'");
            advance();
            if (!skip()) return false;
            JsonValue member;
            if (!value(member, depth + 1)) return false;
            out.members.push_back(JsonMember{std::move(key), std::move(member)});
            if (!skip()) return false;
            if (peek() == ',') {
                advance();
                continue;
            }
            if (peek() == '}') {
                advance();
                return true;
            }
            return fail(atEnd() ? "unexpected end of the file inside an object"
                                : "expected ',' or '}' after a member");
        }
    }

    // Built like object: the empty list is settled before the loop, and each item is read at one
    // level deeper, then moved in once it is complete.
    bool array(JsonValue& out, int depth) {
        out.type = JsonValue::Type::Array;
        advance(); // [
        if (!skip()) return false;
        if (peek() == ']') {
            advance();
            return true;
        }
        for (;;) {
            if (!skip()) return false;
            if (peek() == ']' && options_.comments && !out.items.empty()) { // trailing comma
                advance();
                return true;
            }
            JsonValue item;
            if (!value(item, depth + 1)) return false;
            out.items.push_back(std::move(item));
            if (!skip()) return false;
            if (peek() == ',') {
                advance();
                continue;
            }
            if (peek() == ']') {
                advance();
                return true;
            }
            return fail(atEnd() ? "unexpected end of the file inside a list"
                                : "expected ',' or ']' in a list");
        }
    }

    bool hex4(std::uint32_t& v) {
        v = 0;
        for (int i = 0; i < 4; ++i) {
            if (atEnd()) return fail("unexpected end of the file in a \\u escape");
            const char c = peek();
            int d = -1;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            if (d < 0) return fail("a \\u escape needs four hex digits");
            v = v * 16 + static_cast<std::uint32_t>(d);
            advance();
        }
        return true;
    }

    // Reads keys as well as values, with the cursor on the opening quote. Bytes from 0x20 up,
    // other than the quote and the backslash, are copied unchanged, so UTF-8 text passes through
    // without being checked. After a failure, out holds the part read so far.
    bool string(std::string& out) {
        const int started = line_;
        advance(); // "
        out.clear();
        for (;;) {
            if (atEnd()) {
                line_ = started;
                return fail("a string is never closed");
            }
            const char c = peek();
            if (c == '"') {
                advance();
                return true;
            }
            if (c == '\n') return fail("a string runs past the end of the line (write a line break as \\n)");
            if (static_cast<unsigned char>(c) < 32) return fail("a control character inside a string");
            if (c != '\\') {
                out += c;
                advance();
                continue;
            }
            advance();
            // A backslash as the last character: the next round sees the end and reports the
            // string as never closed.
            if (atEnd()) continue;
            const char e = peek();
            advance();
            switch (e) {
            case '"':
                out += '"';
                break;
            case '\\':
                out += '\\';
                break;
            case '/':
                out += '/';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                std::uint32_t cp;
                if (!hex4(cp)) return false;
                if (cp >= 0xD800 && cp < 0xDC00) {
                    std::uint32_t low;
                    if (peek() != '\\' || at_ + 1 >= text_.size() || text_[at_ + 1] != 'u')
                        return fail("a lone surrogate in a \\u escape");
                    advance();
                    advance();
                    if (!hex4(low)) return false;
                    if (low < 0xDC00 || low > 0xDFFF) return fail("a lone surrogate in a \\u escape");
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                    return fail("a lone surrogate in a \\u escape");
                }
                appendUtf8(out, static_cast<char32_t>(cp));
                break;
            }
            default:
                return fail(std::string("unknown escape '\\") + printable(e) + "' in a string");
            }
        }
    }

    // The form is checked by hand first, because strtod alone would also take hexadecimal, "inf"
    // and "nan". number is set for every accepted number, integral and integer only when the value
    // is whole and can be held exactly.
    bool numberValue(JsonValue& out) {
        const std::size_t start = at_;
        bool fraction = false;
        if (peek() == '-') advance();
        if (!(peek() >= '0' && peek() <= '9')) return fail("a '-' must be followed by digits");
        // After a leading zero only a fraction or an exponent can continue the number: 0, -0 and
        // 0.5 pass, 007 does not.
        if (peek() == '0') {
            advance();
            if (peek() >= '0' && peek() <= '9') return fail("numbers are written without leading zeros");
        }
        while (peek() >= '0' && peek() <= '9')
            advance();
        if (peek() == '.') {
            fraction = true;
            advance();
            if (!(peek() >= '0' && peek() <= '9'))
                return fail("a '.' in a number must be followed by digits");
            while (peek() >= '0' && peek() <= '9')
                advance();
        }
        if (peek() == 'e' || peek() == 'E') {
            fraction = true;
            advance();
            if (peek() == '+' || peek() == '-') advance();
            if (!(peek() >= '0' && peek() <= '9')) return fail("an exponent needs digits");
            while (peek() >= '0' && peek() <= '9')
                advance();
        }
        // strtod and strtoll need a terminating zero, which a view into the text does not have.
        const std::string digits(text_.substr(start, at_ - start));
        out.type = JsonValue::Type::Number;
        out.number = std::strtod(digits.c_str(), nullptr);
        // strtod gives infinity on overflow, as for 1e999. A number too small to represent comes
        // out as zero or close to it and is accepted.
        if (!std::isfinite(out.number)) return fail("the number " + digits + " is too large");
        if (!fraction) {
            // strtoll sets errno on overflow but does not clear it on success, so an old value has
            // to go first. A number of twenty nines does not fit: it stays a valid number but is
            // not marked integral.
            errno = 0;
            const long long v = std::strtoll(digits.c_str(), nullptr, 10);
            if (errno == 0) {
                out.integral = true;
                out.integer = v;
            }
        } else if (out.number == std::floor(out.number) && std::fabs(out.number) < 9.0e15) {
            // Tiled writes some whole numbers as 24.0; they count as whole.
            out.integral = true;
            // The limit of 9.0e15 lies below 2^53, where a double still holds every whole number
            // exactly, so the cast loses nothing. 1e3 becomes 1000; 2.5 and 1e16 remain plain
            // numbers.
            out.integer = static_cast<std::int64_t>(out.number);
        }
        return true;
    }

    std::string_view text_;
    const std::string& path_;
    JsonOptions options_;
    // A byte offset into text_, not a count of characters; it does not go past the size of the
    // text.
    std::size_t at_ = 0;
    int line_ = 1;
    std::string error_;
};

} // namespace

// out is assigned only after the whole document has been accepted, so on failure the caller's
// value stays as it was. error may be null, and is left alone on success.
bool parseJson(std::string_view text, const std::string& path, const JsonOptions& options, JsonValue& out,
               std::string* error) {
    Reader reader(text, path, options);
    JsonValue result;
    if (!reader.document(result)) {
        if (error) *error = reader.error();
        return false;
    }
    out = std::move(result);
    return true;
}

} // namespace levelc
