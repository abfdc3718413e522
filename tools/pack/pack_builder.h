#pragma once
// The resource compiler behind `quillmoor-pack build`: turns the resources folder into the list of
// pack resources. It runs in stages; each stage reads one kind of source and adds resources:
//   strings.txt              -> STRING <number>   (required)
//   art/<number>[-name].png  -> BIN <number>      pictures in the game's run-length format
//   sounds/<number>[-name].wav -> WAVE <number>   checked: RIFF WAVE, PCM, mono, 22050 Hz
//   icon.png                 -> ICON 135          the PNG bytes as they are
// art/ and sounds/ may hold subfolders; hidden files and files of other types are skipped; both
// folders and the icon are optional.
//
// Other compilers join the same build by registering a stage from their own file in tools/pack:
//   static const packbuild::StageRegistration reg{"levels", addLevels};
// where addLevels(Build&) reads under build.root and calls addResource / addError. Registered
// stages run after the built-in ones, in order of their names.

#include "platform/resource_pack.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace packbuild {

namespace fs = std::filesystem;
using platform::ResourceType;

struct Build {
    fs::path root; // the resources folder
    std::vector<platform::PackInput> resources;
    std::map<std::pair<ResourceType, std::uint32_t>, std::string> sources; // the file each resource came from
    std::vector<std::string> errors;   // one line each, every one naming its file
    std::vector<std::string> warnings; // the same, for what is allowed but likely a mistake
};

// Adds a resource made from the file `source`; a second resource of the same type and number is
// an error naming both files.
void addResource(Build& build, ResourceType type, std::uint32_t number, std::vector<std::uint8_t> bytes,
                 const fs::path& source);
void addError(Build& build, std::string message);
void addWarning(Build& build, std::string message);

using Stage = void (*)(Build& build);
struct StageRegistration {
    StageRegistration(const char* name, Stage stage);
};

// The built-in stages.
void addStrings(Build& build);
void addArt(Build& build);
void addSounds(Build& build);
void addIcon(Build& build);

// Runs every stage over build.root and, when none reported an error, writes the pack bytes.
bool buildPack(Build& build, std::vector<std::uint8_t>& pack);

// ---- helpers shared by the commands -------------------------------------------------------------

// The largest file the tool reads: a pack, a sound, a text.
constexpr std::size_t kMaxInputBytes = 256u << 20;
// Reads a whole regular file of at most kMaxInputBytes; a folder, a device or a pipe is refused.
bool readFile(const fs::path& path, std::vector<std::uint8_t>& bytes, std::string* error);
// Reads a pack file and opens it over bytes (which must outlive the pack); the error names the file.
bool openPackFile(const fs::path& path, std::vector<std::uint8_t>& bytes, platform::ResourcePack& pack,
                  std::string* error);
// Writes through a temporary file of a unique name next to the target (replaceFile), so a failed
// write never leaves half a file and a link at either name is never written through.
bool writeFileReplacing(const fs::path& path, std::span<const std::uint8_t> bytes, std::string* error);

// "<number>.<ext>" or "<number>-<name>.<ext>": true with the number.
bool parseResourceFileName(const std::string& fileName, const std::string& extension, std::uint32_t& number);

// The game's picture numbers, and the size a picture must have (0 x 0 when any size will do).
bool isPictureNumber(std::uint32_t number);
std::pair<int, int> expectedPictureSize(std::uint32_t number);
// The game's sound numbers.
bool isSoundNumber(std::uint32_t number);

struct WaveFormat {
    std::uint16_t formatTag = 0, channels = 0, bitsPerSample = 0, blockAlign = 0;
    std::uint32_t sampleRate = 0, byteRate = 0, dataBytes = 0;
};
// Reads the RIFF structure and the format of a WAVE file; false with what is wrong.
bool parseWave(std::span<const std::uint8_t> bytes, WaveFormat& format, std::string* error);
// parseWave, then the game's format for sound `number`: PCM, mono, 22050 Hz, 16-bit for 7001 and
// 8-bit for every other sound, and at least one sample.
bool checkWave(std::span<const std::uint8_t> bytes, std::uint32_t number, std::string* error);

} // namespace packbuild
