/*
 * Turns the string table's text into numbered entries and turns a single entry back into a line.
 * The parser walks the source line by line, reads the number itself and hands the remainder to
 * parseText, which either fills the entry's text or returns a message. A bad line is reported and
 * skipped, so one run collects the problems of the whole source. The writer picks the plain or the
 * quoted form by what parseText would do with it, so the two must change together.
 */
#include "platform/resource_strings.h"

#include <cstdio>
#include <map>

namespace platform {

namespace {

constexpr std::uint32_t kMaxNumber = 65535; // string numbers are 16-bit on the handheld

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
bool isPrintable(unsigned char c) {
    return c >= 0x20 && c <= 0x7E;
}

std::string hexByte(unsigned char c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "0x%02X", c);
    return buf;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// What is wrong with a raw (unescaped) character of a text, or empty when it is fine.
std::string badRawChar(unsigned char c) {
    // Tested first so that 0x7F, which is below 0x80 but not printable, gets the control character
    // message.
    if (c >= 0x80) return "non-ASCII character (byte " + hexByte(c) + "); texts are ASCII";
    if (!isPrintable(c))
        return "control character (byte " + hexByte(c) + "); write it as an escape inside quotes";
    return {};
}

// Parses the text part of a line (after the number and its blanks). Returns an error or empty.
std::string parseText(std::string_view rest, std::string& text) {
    text.clear();
    // Without an opening quote nothing is special: a backslash, a later quote or a '#' is part of
    // the text. Trailing tabs go as well as spaces, while a tab further in is refused as a control
    // character.
    if (rest.empty() || rest.front() != '"') {
        while (!rest.empty() && isBlank(rest.back()))
            rest.remove_suffix(1);
        for (char c : rest)
            if (auto why = badRawChar(static_cast<unsigned char>(c)); !why.empty()) return why;
        text.assign(rest);
        return {};
    }
    std::size_t i = 1;
    for (;;) {
        if (i >= rest.size()) return "missing closing quote";
        const char c = rest[i];
        if (c == '"') break;
        if (c != '\\') {
            if (auto why = badRawChar(static_cast<unsigned char>(c)); !why.empty()) return why;
            text += c;
            ++i;
            continue;
        }
        if (i + 1 >= rest.size()) return "missing closing quote";
        const char e = rest[i + 1];
        switch (e) {
        case '"':
            text += '"';
            i += 2;
            break;
        case '\\':
            text += '\\';
            i += 2;
            break;
        case 'n':
            text += '\n';
            i += 2;
            break;
        case 't':
            text += '\t';
            i += 2;
            break;
        case 'x': {
            // Both digits are bounds-checked, and a closing quote in their place counts as no
            // digit. For \x41, hi is 4 and lo is 1, giving 65, the letter A. Escaped bytes skip
            // badRawChar, so this is how bytes outside printable ASCII get in.
            const int hi = i + 2 < rest.size() ? hexValue(rest[i + 2]) : -1;
            const int lo = i + 3 < rest.size() ? hexValue(rest[i + 3]) : -1;
            if (hi < 0 || lo < 0) return "\\x needs two hex digits";
            text += static_cast<char>(hi * 16 + lo);
            i += 4;
            break;
        }
        default:
            return std::string("unknown escape \\") + e;
        }
    }
    std::string_view after = rest.substr(i + 1);
    while (!after.empty() && isBlank(after.front()))
        after.remove_prefix(1);
    if (!after.empty() && after.front() != '#') return "unexpected text after the closing quote";
    return {};
}

} // namespace

bool parseStringSource(std::string_view source, const std::string& name, std::vector<StringSourceEntry>& out,
                       std::vector<std::string>& errors) {
    // The caller's list may already hold errors, so success is judged by whether it grew.
    const std::size_t errorsBefore = errors.size();
    std::map<std::uint32_t, int> seen;                                  // number -> line
    if (source.substr(0, 3) == "\xEF\xBB\xBF") source.remove_prefix(3); // editors' UTF-8 mark
    int lineNo = 0;
    while (!source.empty()) {
        ++lineNo;
        const std::size_t nl = source.find('\n');
        std::string_view line = source.substr(0, nl);
        // A final newline leaves an empty source, so it does not count as one more line.
        source = nl == std::string_view::npos ? std::string_view{} : source.substr(nl + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        auto report = [&](const std::string& what) {
            errors.push_back(name + ":" + std::to_string(lineNo) + ": " + what);
        };

        std::size_t i = 0;
        while (i < line.size() && isBlank(line[i]))
            ++i;
        if (i == line.size() || line[i] == '#') continue;

        const std::size_t numberStart = i;
        while (i < line.size() && !isBlank(line[i]))
            ++i;
        const std::string_view word = line.substr(numberStart, i - numberStart);
        std::uint64_t number = 0;
        // Six characters leave room for a leading zero, as in 065535. A longer word is already
        // refused here, so it does not matter if the sum below wraps around.
        bool ok = !word.empty() && word.size() <= 6;
        for (char c : word) {
            if (c < '0' || c > '9') {
                ok = false;
                break;
            }
            number = number * 10 + static_cast<std::uint64_t>(c - '0');
        }
        if (!ok || number > kMaxNumber) {
            std::string shown;
            // Cut to 20 characters and masked, so that a stray long or binary word still gives a
            // short, readable message.
            for (char c : word.substr(0, 20))
                shown += isPrintable(static_cast<unsigned char>(c)) ? c : '?';
            report("bad number '" + shown + "' (expected 0 to " + std::to_string(kMaxNumber) + ")");
            continue;
        }
        while (i < line.size() && isBlank(line[i]))
            ++i;
        if (i == line.size()) {
            report("text " + std::to_string(number) + " has no text (write \"\" for an empty one)");
            continue;
        }

        StringSourceEntry entry;
        entry.number = static_cast<std::uint32_t>(number);
        entry.line = lineNo;
        if (auto why = parseText(line.substr(i), entry.text); !why.empty()) {
            report(why);
            continue;
        }
        // Reached only once the text has parsed, so a faulty line does not claim its number. Of
        // duplicates the first stays, and the message names its line.
        auto [it, fresh] = seen.emplace(entry.number, lineNo);
        if (!fresh) {
            report("text " + std::to_string(number) + " is already defined on line " +
                   std::to_string(it->second));
            continue;
        }
        // Good entries are appended even when other lines fail; the return value tells whether the
        // set is complete.
        out.push_back(std::move(entry));
    }
    return errors.size() == errorsBefore;
}

std::string formatStringLine(std::uint32_t number, std::string_view text) {
    // The plain form would lose spaces at the end, and those in front would be skipped as the gap
    // after the number. A leading quote would start the quoted form, and an empty text would be an
    // error. Backslashes and inner quotes can stay, since the plain form has no escapes.
    bool plain = !text.empty() && text.front() != ' ' && text.front() != '"' && text.back() != ' ';
    for (char c : text)
        plain = plain && isPrintable(static_cast<unsigned char>(c));

    std::string line = std::to_string(number) + ' ';
    if (plain) return line.append(text);
    line += '"';
    // Other unprintable bytes become \x and exactly two digits: byte 7 gives 0x07, and dropping
    // the 0x leaves \x07. A digit that follows in the text is therefore not read as part of the
    // escape.
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"')
            line += "\\\"";
        else if (c == '\\')
            line += "\\\\";
        else if (c == '\n')
            line += "\\n";
        else if (c == '\t')
            line += "\\t";
        else if (!isPrintable(u))
            line += "\\x" + hexByte(u).substr(2);
        else
            line += c;
    }
    return line += '"';
}

} // namespace platform
