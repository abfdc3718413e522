/*
 * Unpacks a resource pack into a folder tree in one pass over its entries. Binary, sound and icon
 * entries are written as files when reached, while strings are gathered in memory and written
 * together at the end. The first failure stops the export and leaves the files written so far in
 * place.
 */
#include "platform/resource_export.h"

#include "platform/resource_strings.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>

namespace platform {

namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kIconNumber = 135;

bool fail(std::string* error, std::string message) {
    // The error pointer may be null; the constant false lets callers report and return in one
    // statement.
    if (error) *error = std::move(message);
    return false;
}

bool makeFolder(const fs::path& dir, std::string* error) {
    std::error_code ec;
    // The error_code overload reports failure without throwing, and a folder that already exists
    // is not an error.
    fs::create_directories(dir, ec);
    if (ec) return fail(error, dir.string() + ": cannot create the folder: " + ec.message());
    return true;
}

bool writeFile(const fs::path& path, std::span<const std::uint8_t> bytes, std::string* error) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return fail(error, path.string() + ": cannot write: " + std::strerror(errno));
    const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose may change errno, so the reason for a failed write is saved before it.
    const int savedErrno = errno;
    // Closing flushes buffered bytes, so a full disk may show up only here; it runs after a failed
    // write too, to release the file.
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed)
        return fail(error, path.string() + ": write failed: " + std::strerror(written ? errno : savedErrno));
    return true;
}

} // namespace

bool exportPack(const ResourcePack& pack, const std::string& dir, std::string* error) {
    const fs::path root(dir);
    if (!makeFolder(root, error)) return false;

    std::string strings = "# The string table: <number> <text>, one a line; quotes keep spaces.\n";
    bool madeBin = false, madeWave = false, madeIcon = false;
    for (const PackEntry& e : pack.entries()) {
        const auto bytes = pack.find(e.type, e.number);
        const std::string number = std::to_string(e.number);
        switch (e.type) {
        case ResourceType::Bin:
            // The folder is made at the first entry of its type, so a pack without such entries
            // leaves no empty folder. The flag is set from the result, and later entries skip the
            // call.
            if (!madeBin && !(madeBin = makeFolder(root / "BIN", error))) return false;
            if (!writeFile(root / "BIN" / (number + ".bin"), bytes, error)) return false;
            break;
        case ResourceType::Wave:
            if (!madeWave && !(madeWave = makeFolder(root / "WAVE", error))) return false;
            if (!writeFile(root / "WAVE" / (number + ".wav"), bytes, error)) return false;
            break;
        case ResourceType::String:
            strings += formatStringLine(
                e.number, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
            strings += '\n';
            break;
        case ResourceType::Icon:
            if (e.number == kIconNumber) {
                if (!writeFile(root / "icon.png", bytes, error)) return false;
            } else {
                if (!madeIcon && !(madeIcon = makeFolder(root / "ICON", error))) return false;
                if (!writeFile(root / "ICON" / (number + ".png"), bytes, error)) return false;
            }
            break;
        }
    }
    // Written even when the pack holds no strings, with just the heading line.
    return writeFile(root / "strings.txt",
                     std::span(reinterpret_cast<const std::uint8_t*>(strings.data()), strings.size()), error);
}

} // namespace platform
