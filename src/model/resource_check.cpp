/*
 * Checks a resource pack in two passes. The first walks the entries and sends each one by type and
 * number to the level decoder, the picture check, the sound check or a scan of its characters, and
 * it stops at the first entry that fails. The second runs only when all entries passed. It looks
 * for numbers the pack does not hold, gathering every absence into one message. The order matters
 * because the second pass decodes the levels again to read their picture lists. Decoded levels are
 * thrown away: just the verdict and the error text leave this code.
 */
#include "model/resource_check.h"

#include "gfx/image.h"
#include "model/game_world.h"
#include "model/level_data.h"
#include "model/text_numbers.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

namespace {
// The caller must have four bytes at p. The top byte is made unsigned before its shift, since a
// value of 128 or more moved up by 24 would not fit a signed int.
std::uint32_t le32(const std::uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

// Twenty numbers: four hero classes of five places each, numbered 6000 + class * 5 + place. 6013
// is class 2, place 3, both counted from 0.
bool isLevelNumber(std::uint32_t n) {
    return n >= 6000 && n <= 6019;
}
// Just the five levels of class 0. The answer must match how the resource was written, because the
// map layers sit right after the header and shift everything behind them.
bool carriesMap(std::uint32_t n) {
    return n >= 6000 && n <= 6004;
}

constexpr std::uint32_t kFirstLevel = 6000;
constexpr std::uint32_t kLevelsPerClass = 5;

// Every text the game loads by number.
constexpr int kGameTexts[] = {
    kTextMainMenu,
    kTextContinue,
    kTextNew,
    kTextQuitGame,
    kTextOptions,
    kTextNewGame,
    kTextDeleteOld,
    kTextNo,
    kTextMenu,
    kTextInventory,
    kTextStats,
    kTextQuests,
    kTextSave,
    kTextIntro,
    kTextItemTitle,
    kTextEquipUse,
    kTextUnequip,
    kTextDrop,
    kTextUpgrade,
    kTextItemList,
    kTextTrade,
    kTextBuy,
    kTextSell,
    kTextBuyFive,
    kTextBuyOne,
    kTextDetails,
    kTextSellOne,
    kTextSellAll,
    kTextHpMax,
    kTextMpMax,
    kTextStr,
    kTextDex,
    kTextDef,
    kTextSpd,
    kTextStl,
    kTextSaveAndTravel,
    kTextEmptySlot,
    kTextStar,
    kTextNotAvailable,
    kTextCls,
    kTextLvl,
    kTextXp,
    kTextWpn,
    kTextPts,
    kTextNoneValue,
    kTextSpace,
    kTextGoldMark,
    kTextAll,
    kTextSlash,
    kTextPlus,
    kTextMinus,
    kTextClsLvl,
    kTextOne,
    kTextDmg,
    kTextDel,
    kTextPrice,
    kTextColon,
    kTextHp,
    kTextMp,
    kTextWindowTitle,
    kTextMny,
    kTextCannotEquip,
    kTextRequiresLevel,
    kTextRequires,
    kTextItemUnequipped,
    kTextEquipped,
    kTextCannotSell,
    kTextInventoryFull,
    kTextNoCoins,
    kTextCannotDrop,
    kTextCannotDropEquipped,
    kTextNoPoints,
    kTextMiss,
    kTextAmbush,
    kTextDoubleStrike,
    kTextLevelUp,
    kTextDeathLostXp,
    kTextSaved,
    kTextSaveFailed,
    kTextWindowClass,
};

// Both ends are included: 129 to 133 gives five numbers. A first above last gives an empty list.
std::vector<std::uint32_t> range(std::uint32_t first, std::uint32_t last) {
    std::vector<std::uint32_t> out;
    for (std::uint32_t n = first; n <= last; ++n)
        out.push_back(n);
    return out;
}

// "BIN 109", "BIN 129 and 130", "STRING 1, 2 and 7", or for many "13 of WAVE 7001 to 7016".
std::string listOf(platform::ResourceType type, const std::vector<std::uint32_t>& numbers) {
    std::string out = platform::resourceTypeName(type);
    // The long form shows the count and the two end entries in the order given. Numbers between
    // them may well be present, which is why the count comes first.
    if (numbers.size() > 5)
        return std::to_string(numbers.size()) + " of " + out + " " + std::to_string(numbers.front()) +
               " to " + std::to_string(numbers.back());
    out += " ";
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        // For 1, 2 and 7 the second number gets a comma before it and the last one the word "and".
        if (i > 0) out += i + 1 == numbers.size() ? " and " : ", ";
        out += std::to_string(numbers[i]);
    }
    return out;
}

// What the game needs before it starts, whatever the pack: the font, the logo and the title
// pictures of start-up, the status icons and on-screen controls of every level, the texts of the
// menus and messages, the sounds, and the first level of every hero class. A later place is one of
// the pack's when it holds that place's level for any class; then every class needs its own (the
// level list offers every class the same places). Places are made one by one, so a place the pack
// holds for no class is one not made yet: it is offered and refused when chosen, as the game does.
// A level of a later class takes its map from the first class's level of the same place, and every
// level needs the pictures its picture list names.
bool checkGameNeeds(const platform::ResourcePack& pack, std::string* error) {
    using platform::ResourceType;
    std::string missing;
    // Adds one group to the message, naming just the numbers that are absent, and nothing when all
    // are there. An entry of no bytes counts as absent, because find is judged by whether its span
    // is empty.
    auto need = [&](const std::string& what, ResourceType type, const std::vector<std::uint32_t>& numbers) {
        std::vector<std::uint32_t> absent;
        for (std::uint32_t n : numbers)
            if (pack.find(type, n).empty()) absent.push_back(n);
        if (absent.empty()) return;
        if (!missing.empty()) missing += "; ";
        missing += what + " (" + listOf(type, absent) + ")";
    };
    std::vector<std::uint32_t> texts(std::begin(kGameTexts), std::end(kGameTexts));
    std::vector<std::uint32_t> sounds(std::begin(kGameSounds), std::end(kGameSounds));
    std::vector<std::uint32_t> firstLevels;
    // Gives 6000, 6005, 6010 and 6015.
    for (std::uint32_t c = 0; c < 4; ++c)
        firstLevels.push_back(kFirstLevel + c * kLevelsPerClass);
    need("the font", ResourceType::Bin, {109});
    need("the logo", ResourceType::Bin, {108});
    need("the title pictures", ResourceType::Bin, range(129, 133));
    need("the status icons", ResourceType::Bin, range(5056, 5065));
    need("the on-screen controls", ResourceType::Bin, range(8000, 8020));
    need("the texts", ResourceType::String, texts);
    need("the sounds", ResourceType::Wave, sounds);
    need("the first level of every hero class", ResourceType::Bin, firstLevels);
    // Starts at 1 because place 0 has just been demanded without condition. Place 2 stands for
    // 6002, 6007, 6012 and 6017, and the message calls it level 3.
    for (std::uint32_t place = 1; place < kLevelsPerClass; ++place) {
        std::vector<std::uint32_t> levels;
        for (std::uint32_t c = 0; c < 4; ++c)
            levels.push_back(kFirstLevel + c * kLevelsPerClass + place);
        if (std::any_of(levels.begin(), levels.end(),
                        [&](std::uint32_t n) { return !pack.find(ResourceType::Bin, n).empty(); }))
            need("level " + std::to_string(place + 1) + " of every hero class", ResourceType::Bin, levels);
    }
    for (const auto& e : pack.entries()) {
        if (e.type != ResourceType::Bin || !isLevelNumber(e.number)) continue;
        const std::string level = "BIN " + std::to_string(e.number);
        // The remainder drops the class and keeps the place: for 6013, 13 % 5 is 3, so the map
        // comes from 6003.
        if (!carriesMap(e.number))
            need("the map of " + level, ResourceType::Bin,
                 {kFirstLevel + (e.number - kFirstLevel) % kLevelsPerClass});
        LevelData data;
        std::vector<std::uint16_t> pictureIds;
        // checkResources has already decoded this level with the same flag and returned if that
        // failed, so no error text is asked for here.
        if (!decodeLevel(pack.find(e.type, e.number), carriesMap(e.number), data, pictureIds, nullptr))
            continue;
        std::vector<std::uint32_t> pictures(pictureIds.begin(), pictureIds.end());
        // unique removes equal neighbours only, so the sort has to come first. Without both steps
        // a picture used by several tile types would be named several times.
        std::sort(pictures.begin(), pictures.end());
        pictures.erase(std::unique(pictures.begin(), pictures.end()), pictures.end());
        need("the pictures of " + level, ResourceType::Bin, pictures);
    }
    if (missing.empty()) return true;
    if (error) *error = "the pack lacks what the game needs: " + missing;
    return false;
}
} // namespace

// Walks the chunks by their sizes. Format and data may come in either order, and chunks of other
// kinds are stepped over.
bool checkWave(std::span<const std::uint8_t> bytes, std::string* error) {
    auto bad = [&](const char* what) {
        if (error) *error = what;
        return false;
    };
    // The four bytes between the two tags are the size the file claims for itself. They are not
    // compared with the real size; the walk below goes by the bytes present.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) || std::memcmp(bytes.data() + 8, "WAVE", 4))
        return bad("not a RIFF WAVE file");
    std::size_t at = 12;
    bool haveFormat = false, haveData = false;
    // A chunk header takes 8 bytes, so a shorter tail ends the walk without an error.
    while (at + 8 <= bytes.size()) {
        const std::uint8_t* chunk = bytes.data() + at;
        std::uint32_t size = le32(chunk + 4);
        // The loop condition guarantees at + 8 is within the file, so the subtraction cannot go
        // below zero. Adding the claimed size to at instead could wrap where size_t has 32 bits.
        if (size > bytes.size() - at - 8) return bad("a WAVE chunk runs past the end");
        if (!std::memcmp(chunk, "fmt ", 4)) {
            // The last field read here is the sample width at bytes 14 and 15 of the chunk's body,
            // hence at least 16. Offsets from chunk are 8 higher, as they include the chunk
            // header.
            if (size < 16) return bad("the WAVE format chunk is too short");
            if (le16(chunk + 8) != 1) return bad("the WAVE data is not PCM");
            if (le16(chunk + 10) != 1) return bad("the WAVE sound is not mono");
            std::uint16_t bits = le16(chunk + 22);
            if (bits != 8 && bits != 16) return bad("the WAVE sound is neither 8 nor 16 bits");
            haveFormat = true;
        } else if (!std::memcmp(chunk, "data", 4)) {
            haveData = true;
        }
        // Chunks start at even offsets: a body of 5 bytes is followed by one pad byte, so the step
        // is 14. If the file ends without that pad byte, at lands one past the end and the loop
        // stops.
        at += 8 + size + (size & 1);
    }
    if (!haveFormat) return bad("the WAVE file has no format chunk");
    if (!haveData) return bad("the WAVE file has no data chunk");
    return true;
}

// Success means the decoder reached the end of the trailer. Bytes after it are accepted.
bool checkLevelResource(std::span<const std::uint8_t> bytes, bool withMap, std::string* error) {
    LevelData level;
    std::vector<std::uint16_t> pictureIds;
    return decodeLevel(bytes, withMap, level, pictureIds, error);
}

bool checkResources(const platform::ResourcePack& pack, std::string* error) {
    std::string what;
    for (const auto& e : pack.entries()) {
        auto bytes = pack.find(e.type, e.number);
        auto name = std::string(platform::resourceTypeName(e.type)) + " " + std::to_string(e.number);
        bool ok = true;
        switch (e.type) {
        case platform::ResourceType::Bin:
            // A Bin number outside the level range is taken to be a picture, so a new kind of Bin
            // resource would need its own case here.
            ok = isLevelNumber(e.number) ? checkLevelResource(bytes, carriesMap(e.number), &what)
                                         : checkPicture(bytes, &what);
            break;
        case platform::ResourceType::Wave:
            ok = checkWave(bytes, &what);
            break;
        case platform::ResourceType::String:
            // Newline is the one control character allowed; a tab (9) or a byte of 127 is refused.
            // The break inside leaves this loop, the one after it the switch.
            for (auto b : bytes)
                if (b > 126 || (b < 32 && b != '\n')) {
                    ok = false;
                    what = "the text holds a character outside printable ASCII";
                    break;
                }
            break;
        case platform::ResourceType::Icon:
            break;
        }
        if (!ok) {
            if (error) *error = name + ": " + what;
            return false;
        }
    }
    // Kept last so that a malformed entry is reported by its own name before any absence.
    return checkGameNeeds(pack, error);
}
