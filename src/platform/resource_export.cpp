#include "platform/resource_export.h"

#include "platform/files.h"
#include "platform/resource_strings.h"

#include <string_view>

namespace platform {

namespace {

constexpr std::uint32_t kIconNumber = 135;

// The folder name of root, opened the first time it is wanted.
bool folderIn(OutputFolder& folder, const OutputFolder& root, const char* name, std::string* error) {
    return folder.fd >= 0 || openOutputFolder(folder, root, name, error);
}

} // namespace

bool exportPack(const ResourcePack& pack, const std::string& dir, std::string* error) {
    // Every file is written relative to the folder, so that a link planted inside the export (at a
    // file's name, or at BIN/ itself) cannot send a resource anywhere else.
    OutputFolder root, bin, wave, icons;
    if (!openOutputFolder(root, dir, error)) return false;

    std::string strings = "# The string table: <number> <text>, one a line; quotes keep spaces.\n";
    for (const PackEntry& e : pack.entries()) {
        const auto bytes = pack.find(e.type, e.number);
        const std::string number = std::to_string(e.number);
        switch (e.type) {
        case ResourceType::Bin:
            if (!folderIn(bin, root, "BIN", error) || !writeFileNoFollow(bin, number + ".bin", bytes, error))
                return false;
            break;
        case ResourceType::Wave:
            if (!folderIn(wave, root, "WAVE", error) ||
                !writeFileNoFollow(wave, number + ".wav", bytes, error))
                return false;
            break;
        case ResourceType::String:
            strings += formatStringLine(
                e.number, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
            strings += '\n';
            break;
        case ResourceType::Icon:
            if (e.number == kIconNumber) {
                if (!writeFileNoFollow(root, "icon.png", bytes, error)) return false;
            } else if (!folderIn(icons, root, "ICON", error) ||
                       !writeFileNoFollow(icons, number + ".png", bytes, error)) {
                return false;
            }
            break;
        }
    }
    return writeFileNoFollow(root, "strings.txt",
                             std::span(reinterpret_cast<const std::uint8_t*>(strings.data()), strings.size()),
                             error);
}

} // namespace platform
