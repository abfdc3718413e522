#pragma once
// The string table's source text, as kept in resources/strings.txt and written back by the
// resource export. One text a line:
//   <number> <text>       the text runs to the end of the line; trailing spaces are dropped
//   <number> "<text>"     quoted: keeps leading and trailing spaces; escapes \" \\ \n \t \xHH
// Lines starting with '#' are comments; blank lines are skipped; a '#' comment may follow a
// quoted text. Numbers are decimal, 0 to 65535, each used once. Texts are ASCII.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct StringSourceEntry {
    std::uint32_t number = 0;
    std::string text; // the resource's bytes
    int line = 0;     // where it was defined, from 1
};

// Parses the whole source. Every problem found is added to errors as "NAME:LINE: what is wrong";
// true when there was none. Entries come in the order of the file.
bool parseStringSource(std::string_view source, const std::string& name, std::vector<StringSourceEntry>& out,
                       std::vector<std::string>& errors);

// One line (without the newline) that parses back to exactly this number and text: plain when the
// text survives as it is, quoted and escaped otherwise.
std::string formatStringLine(std::uint32_t number, std::string_view text);

} // namespace platform
