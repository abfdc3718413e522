/*
 * Turns a resources folder into the bytes of one pack. buildPack runs the built-in stages and then
 * the registered ones; they share a Build, where addResource collects the resources and addError
 * the problems. A bad source file is reported and passed over, so one run can show many problems,
 * but a single error keeps the pack from being written. The helpers at the end read files, parse
 * numbers out of file names, and hold the number, size and sound format rules that the stages
 * apply.
 */
#include "pack_builder.h"

#include "base/png.h"
#include "gfx/image.h"
#include "gfx/picture_encode.h"
#include "model/resource_check.h"
#include "platform/files.h"
#include "platform/resource_strings.h"
#include "synth.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace packbuild {

namespace {

constexpr std::uint32_t kIconNumber = 135;
// The message in checkWave spells this rate out as 22050 Hz, so the two must change together.
constexpr std::uint32_t kGameSampleRate = 22050;

// Stages register from constructors of static objects in other source files, whose order is not
// fixed across files. A static inside the function is built at the first call, so the map exists
// whichever registers first. Being a std::map, it also makes the stages run in order of name.
std::map<std::string, Stage>& registeredStages() {
    static std::map<std::string, Stage> stages;
    return stages;
}

// Little-endian whatever the host, and with no alignment needed: bytes 10 27 (hex) give 0x2710 =
// 10000. The caller must have checked that two bytes are there.
std::uint16_t u16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
// Each byte is widened to unsigned before its shift; p[3] << 24 as a plain int would not fit for
// bytes of 128 and up.
std::uint32_t u32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Returns false so that a check can report and leave in one statement. A null error means the
// caller wants only the result.
bool fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

// Unprintable bytes become '?' so that the name can stand in a message. This cannot make another
// chunk pass for "fmt " or "data", as neither contains a '?'.
std::string chunkName(const std::uint8_t* p) {
    std::string s;
    for (int i = 0; i < 4; ++i)
        s += p[i] >= 0x20 && p[i] < 0x7F ? static_cast<char>(p[i]) : '?';
    return s;
}

// The source files of one kind under a folder of the resources, in a stable order. A missing
// folder has none.
std::vector<fs::path> sourceFiles(Build& build, const fs::path& dir, const std::string& extension) {
    std::vector<fs::path> files;
    std::error_code ec;
    if (!fs::exists(dir, ec)) return files;
    if (!fs::is_directory(dir, ec)) {
        addError(build, dir.string() + ": not a folder");
        return files;
    }
    fs::recursive_directory_iterator it(dir, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Skips dot files, and keeps the walk out of dot folders by cancelling the recursion
        // before the next increment.
        if (!name.empty() && name[0] == '.') {
            if (it->is_directory(ec)) it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file(ec)) continue;
        std::string ext = it->path().extension().string();
        // The lambda takes an unsigned char because tolower is undefined for negative values,
        // which a plain char above 127 may be. "5001.PNG" is thus found as well as "5001.png";
        // extension itself must be given in lower case.
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        if (ext == "." + extension) files.push_back(it->path());
    }
    if (ec) addError(build, dir.string() + ": cannot read the folder: " + ec.message());
    // The order reaches the pack and decides which of two files with the same number counts as the
    // first, so it must not depend on the file system.
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

// ---- the build ----------------------------------------------------------------------------------

void addError(Build& build, std::string message) {
    build.errors.push_back(std::move(message));
}

void addWarning(Build& build, std::string message) {
    build.warnings.push_back(std::move(message));
}

void addResource(Build& build, ResourceType type, std::uint32_t number, std::vector<std::uint8_t> bytes,
                 const fs::path& source) {
    // The key is the type together with the number, so a Wave and a Bin may share a number. When
    // the key is taken, emplace leaves the old entry alone and it->second names the source that
    // came first; the newcomer's bytes are dropped.
    auto [it, fresh] = build.sources.emplace(std::pair{type, number}, source.string());
    if (!fresh) {
        addError(build, source.string() + ": " + platform::resourceTypeName(type) + " " +
                            std::to_string(number) + " is already made from " + it->second);
        return;
    }
    build.resources.push_back({type, number, std::move(bytes)});
}

StageRegistration::StageRegistration(const char* name, Stage stage) {
    // Registering a second stage under a name already used replaces the first one.
    registeredStages()[name] = stage;
}

void addStrings(Build& build) {
    const fs::path path = build.root / "strings.txt";
    std::vector<std::uint8_t> bytes;
    std::string error;
    std::error_code ec;
    // Unlike the icon or the art and sounds folders, whose absence is accepted, this file has to
    // exist.
    if (!fs::exists(path, ec)) {
        addError(build, path.string() + ": missing; the string table source is required");
        return;
    }
    if (!readFile(path, bytes, &error)) {
        addError(build, error);
        return;
    }
    std::vector<platform::StringSourceEntry> entries;
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // The parser gets build.errors itself, so nothing more is reported here. If it returns false,
    // none of the entries are added.
    if (!platform::parseStringSource(text, path.string(), entries, build.errors)) return;
    // The source of each string is given as path:line, so a number used twice is reported with
    // both lines.
    for (auto& e : entries)
        addResource(build, ResourceType::String, e.number,
                    std::vector<std::uint8_t>(e.text.begin(), e.text.end()),
                    path.string() + ":" + std::to_string(e.line));
}

// Each check that fails reports the file and goes on to the next, so a number reaches addResource
// only after the name, number, size and encoding have all been accepted.
void addArt(Build& build) {
    for (const fs::path& path : sourceFiles(build, build.root / "art", "png")) {
        const std::string where = path.string();
        std::uint32_t number = 0;
        if (!parseResourceFileName(path.filename().string(), "png", number)) {
            addError(build, where + ": name must be <number>.png or <number>-<name>.png");
            continue;
        }
        if (!isPictureNumber(number)) {
            addError(build, where + ": " + std::to_string(number) + " is not a picture number of the game");
            continue;
        }
        RgbaPicture picture;
        std::string error;
        if (!readPng(where, picture, &error)) {
            addError(build, error);
            continue;
        }
        auto [w, h] = expectedPictureSize(number);
        // A width of 0 means the number has no fixed size, and any size goes on to the encoder.
        if (w && (picture.width != w || picture.height != h)) {
            addError(build, where + ": picture " + std::to_string(number) + " is " +
                                std::to_string(picture.width) + "x" + std::to_string(picture.height) +
                                ", it must be " + std::to_string(w) + "x" + std::to_string(h));
            continue;
        }
        // The game's decoder must take what we write: it refuses, for one, sides beyond its limit.
        std::vector<std::uint8_t> encoded = encodePicture(picture);
        // An empty result means the encoder refused the picture. checkPicture is then not run and
        // error holds nothing, which is why the message chooses its own words for that case.
        if (encoded.empty() || !checkPicture(encoded, &error)) {
            addError(build,
                     where + ": cannot be a picture of the game: " + (encoded.empty() ? "too large" : error));
            continue;
        }
        addResource(build, ResourceType::Bin, number, std::move(encoded), path);
    }
}

void addSounds(Build& build) {
    for (const fs::path& path : sourceFiles(build, build.root / "sounds", "wav")) {
        const std::string where = path.string();
        std::uint32_t number = 0;
        if (!parseResourceFileName(path.filename().string(), "wav", number)) {
            addError(build, where + ": name must be <number>.wav or <number>-<name>.wav");
            continue;
        }
        if (!isSoundNumber(number)) {
            addError(build, where + ": " + std::to_string(number) + " is not a sound number of the game");
            continue;
        }
        std::vector<std::uint8_t> bytes;
        std::string error;
        if (!readFile(path, bytes, &error)) {
            addError(build, error);
            continue;
        }
        if (!checkWave(bytes, number, &error)) {
            addError(build, where + ": " + error);
            continue;
        }
        // The file goes in byte for byte, header included; checkWave only inspects it.
        addResource(build, ResourceType::Wave, number, std::move(bytes), path);
    }
}

void addIcon(Build& build) {
    const fs::path path = build.root / "icon.png";
    std::error_code ec;
    if (!fs::exists(path, ec)) return;
    RgbaPicture picture;
    std::string error;
    std::vector<std::uint8_t> bytes;
    // The picture is decoded only to prove that the file is a readable PNG. What goes into the
    // pack is the file's own bytes, not the result of encodePicture as in addArt.
    if (!readPng(path.string(), picture, &error) || !readFile(path, bytes, &error)) {
        addError(build, error);
        return;
    }
    addResource(build, ResourceType::Icon, kIconNumber, std::move(bytes), path);
}

bool buildPack(Build& build, std::vector<std::uint8_t>& pack) {
    std::error_code ec;
    if (!fs::is_directory(build.root, ec)) {
        addError(build, build.root.string() + ": not a resources folder");
        return false;
    }
    // These run before the registered stages because addLevels looks up picture sizes among the
    // resources already added.
    for (Stage stage : {addStrings, addArt, addSounds, addIcon})
        stage(build);
    for (auto& [name, stage] : registeredStages())
        stage(build);
    // Tested only after every stage has run, so the errors of all of them are gathered. Warnings
    // do not stop the pack.
    if (!build.errors.empty()) return false;
    std::string error;
    if (!platform::writePack(build.resources, pack, &error)) {
        addError(build, build.root.string() + ": " + error);
        return false;
    }
    return true;
}

// ---- helpers ------------------------------------------------------------------------------------

bool openPackFile(const fs::path& path, std::vector<std::uint8_t>& bytes, platform::ResourcePack& pack,
                  std::string* error) {
    if (!readFile(path, bytes, error)) return false;
    // The reason is caught in a string of its own so that the path can be put before it; readFile
    // has already written its own message to error.
    std::string why;
    if (pack.open(bytes, &why)) return true;
    return fail(error, path.string() + ": " + why);
}

bool readFile(const fs::path& path, std::vector<std::uint8_t>& bytes, std::string* error) {
    // Every outcome but Read counts as failure, and kMaxInputBytes is passed as the limit on the
    // size.
    return platform::readWholeFile(path.string(), kMaxInputBytes, bytes, error) == platform::FileRead::Read;
}

bool writeFileReplacing(const fs::path& path, std::span<const std::uint8_t> bytes, std::string* error) {
    return platform::replaceFile(path.string(), bytes, error);
}

// Accepts "5001.png" and "5001-hero.png", both giving 5001. number is written only on success.
// Leading zeros are allowed, so "0109.png" and "109.png" name the same resource and addResource
// refuses the second.
bool parseResourceFileName(const std::string& fileName, const std::string& extension, std::uint32_t& number) {
    const std::string suffix = "." + extension;
    // Also refuses a bare ".png", which would leave no stem.
    if (fileName.size() <= suffix.size()) return false;
    std::string stem = fileName.substr(0, fileName.size() - suffix.size());
    std::string ext = fileName.substr(stem.size());
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext != suffix) return false;
    const std::size_t dash = stem.find('-');
    // Without a dash find gives npos, and substr then takes the whole stem.
    const std::string digits = stem.substr(0, dash);
    if (dash != std::string::npos && dash + 1 == stem.size()) return false; // "5001-.png"
    // Nine digits reach at most 999999999, which fits 32 bits; a tenth could overflow n below.
    if (digits.empty() || digits.size() > 9) return false;
    std::uint32_t n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + static_cast<std::uint32_t>(c - '0');
    }
    number = n;
    return true;
}

// The gap from 6000 to 6055 matters: the levels take 6000 to 6019, so a file such as 6003.png is
// refused here instead of competing with a level for its number.
bool isPictureNumber(std::uint32_t n) {
    return n == 108 || n == 109 || (n >= 129 && n <= 133) || (n >= 5001 && n <= 5999) ||
           (n >= 6056 && n <= 6499) || (n >= 8000 && n <= 8022);
}

// Sizes are width, then height. The status icons lie inside the wider range from 5001 to 5999:
// 5060 must be 18x18, while 5070 falls through to {0, 0}, which addArt takes as no fixed size.
std::pair<int, int> expectedPictureSize(std::uint32_t n) {
    if (n == 108) return {160, 28};              // logo
    if (n == 109) return {160, 160};             // font sheet
    if (n >= 129 && n <= 133) return {288, 288}; // title pictures
    if (n >= 5056 && n <= 5065) return {18, 18}; // status icons
    if (n >= 6056 && n <= 6499) return {24, 24}; // overlay pictures
    if (n >= 8000 && n <= 8017) return {16, 16}; // pad cells
    if (n == 8018 || n == 8019) return {18, 18}; // menu button
    if (n == 8020) return {13, 18};              // bag button
    if (n == 8021 || n == 8022) return {17, 17}; // notes
    return {0, 0};                               // tiles and sheets: the levels decide
}

bool isSoundNumber(std::uint32_t n) {
    return std::find(std::begin(kGameSounds), std::end(kGameSounds), n) != std::end(kGameSounds);
}

// Walks the chunks from byte 12 to the end that the RIFF header announces, noting the format and
// the length of the samples; chunks of other names are stepped over. After a failure format may be
// partly filled, so use it only when the result is true.
bool parseWave(std::span<const std::uint8_t> bytes, WaveFormat& format, std::string* error) {
    format = WaveFormat{};
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return fail(error, "not a RIFF WAVE file");
    // Added in 64 bits, since the announced size can be close to the 32-bit limit and adding 8
    // would wrap to a small number.
    const std::uint64_t riffEnd = 8 + std::uint64_t{u32(bytes.data() + 4)};
    if (riffEnd > bytes.size())
        return fail(error, "truncated: the RIFF header announces " + std::to_string(riffEnd) +
                               " bytes, the file has " + std::to_string(bytes.size()));
    // One padding byte is allowed after an odd end: with riffEnd 45 a file of 46 bytes passes and
    // one of 47 does not.
    if (bytes.size() > riffEnd + (riffEnd & 1))
        return fail(error, std::to_string(bytes.size() - riffEnd) + " stray bytes after the RIFF chunk");

    bool haveFormat = false, haveData = false;
    std::uint64_t at = 12;
    while (at < riffEnd) {
        if (riffEnd - at < 8) return fail(error, "truncated chunk header at byte " + std::to_string(at));
        const std::uint8_t* chunk = bytes.data() + at;
        const std::uint32_t size = u32(chunk + 4);
        const std::string name = chunkName(chunk);
        // The test above guarantees that at least 8 bytes remain, so the subtraction cannot wrap.
        // Comparing against what is left also keeps the reads of the chunk's body inside the file.
        if (size > riffEnd - at - 8) return fail(error, "chunk '" + name + "' runs past the end of the file");
        if (name == "fmt ") {
            if (haveFormat) return fail(error, "more than one 'fmt ' chunk");
            // The six fields take 16 bytes; a longer chunk is accepted and its extra bytes are
            // ignored.
            if (size < 16) return fail(error, "'fmt ' chunk too short");
            const std::uint8_t* f = chunk + 8;
            format.formatTag = u16(f);
            format.channels = u16(f + 2);
            format.sampleRate = u32(f + 4);
            format.byteRate = u32(f + 8);
            format.blockAlign = u16(f + 12);
            format.bitsPerSample = u16(f + 14);
            haveFormat = true;
        } else if (name == "data") {
            if (haveData) return fail(error, "more than one 'data' chunk");
            if (!haveFormat) return fail(error, "'data' chunk before the 'fmt ' chunk");
            format.dataBytes = size;
            haveData = true;
        }
        // Chunks start on even offsets, so an odd size has a padding byte that it does not count:
        // size 5 advances by 8 + 5 + 1 = 14. If the last chunk lacks that byte, at ends one past
        // riffEnd, and the loop still stops.
        at += 8 + std::uint64_t{size} + (size & 1);
    }
    if (!haveFormat) return fail(error, "no 'fmt ' chunk");
    if (!haveData) return fail(error, "no 'data' chunk");
    return true;
}

bool checkWave(std::span<const std::uint8_t> bytes, std::uint32_t number, std::string* error) {
    WaveFormat f;
    if (!parseWave(bytes, f, error)) return false;
    // The next test would refuse this format too; it is singled out so that the message can say
    // how to save the file.
    if (f.formatTag == 0xFFFE) return fail(error, "extensible WAVE format; save it as plain PCM");
    if (f.formatTag != 1) return fail(error, "format " + std::to_string(f.formatTag) + " is not PCM");
    if (f.channels != 1) return fail(error, std::to_string(f.channels) + " channels; sounds must be mono");
    if (f.sampleRate != kGameSampleRate)
        return fail(error, std::to_string(f.sampleRate) + " Hz; sounds must be 22050 Hz");
    // Just one sound number is held to 16 bits; the others must be 8-bit.
    const int bits = number == synth::kSixteenBitSound ? 16 : 8;
    if (f.bitsPerSample != bits)
        return fail(error, std::to_string(f.bitsPerSample) + "-bit samples; sound " + std::to_string(number) +
                               " must be " + std::to_string(bits) + "-bit");
    // For mono sound both values follow from the depth: 8-bit needs block align 1 and byte rate
    // 22050, 16-bit needs 2 and 44100.
    if (f.blockAlign != bits / 8 || f.byteRate != kGameSampleRate * (bits / 8u))
        return fail(error, "inconsistent 'fmt ' chunk (block align " + std::to_string(f.blockAlign) +
                               ", byte rate " + std::to_string(f.byteRate) + ")");
    if (f.dataBytes == 0) return fail(error, "no samples");
    // blockAlign is 1 or 2 by now, so the remainder never divides by zero. Only a 16-bit sound can
    // fail here, for example with 4411 bytes of data.
    if (f.dataBytes % f.blockAlign != 0) return fail(error, "the 'data' chunk ends inside a sample");
    return true;
}

} // namespace packbuild
