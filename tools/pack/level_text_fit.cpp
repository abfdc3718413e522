// The level's texts where the game shows them on one line: each with the marks its list or panel
// adds, measured with the game's own font measure and placed by the game's own layout rules
// (render/text_places.h), so the compiler refuses exactly what the screen would cut or cover.
// Texts in the text box wrap and are held only to its length.
#include "level_names.h"
#include "level_variant.h"

#include "model/entity.h"
#include "render/text_places.h"

#include <set>
#include <string>

namespace levelc {

namespace {

constexpr std::int32_t kTargetScreenWidth = 240;
constexpr int kFontPicture = 109;
constexpr int kSheetScale = 2; // the game doubles sheets when it loads them

std::u16string widen(const std::string& s) {
    return std::u16string(s.begin(), s.end()); // level texts are bytes, widened one to one
}

struct FitCheck {
    VariantBuild& v;
    std::int32_t fontWidth = kFontSheetWidth;
    std::set<int> monsterWeapons;

    explicit FitCheck(VariantBuild& build) : v(build) {
        auto font = v.pictures.find(kFontPicture);
        if (font != v.pictures.end() && font->second.width > 0) fontWidth = font->second.width;
        for (const Row& row : v.rows)
            if (row[col::Kind] >= 0 && categoryOf(row) == category::Monster && row[col::Weapon] > 0)
                monsterWeapons.insert(row[col::Weapon]);
    }

    int categoryOf(int row) const { return categoryOf(v.rows[row]); }
    int categoryOf(const Row& row) const {
        const int kind = row[col::Kind];
        return kind >= 0 && kind < static_cast<int>(v.kinds.size()) ? v.kinds[kind][kindCol::Category] : -1;
    }

    // The width of the frames the row is drawn with as it stands (the idle sheet), 0 when unknown.
    std::int32_t frameWidth(int row) const {
        const int kind = v.rows[row][col::Kind];
        if (kind < 0 || kind >= static_cast<int>(v.kinds.size())) return 0;
        const int d = v.kinds[kind][kindCol::IdleSheet];
        if (d < 0 || d >= static_cast<int>(v.sheets.size())) return 0;
        auto picture = v.pictures.find(v.sheetPictures[d]);
        const int frames = v.sheets[d][sheetCol::FrameCount] * v.sheets[d][sheetCol::Directions];
        if (picture == v.pictures.end() || frames <= 0) return 0;
        return picture->second.width * kSheetScale / frames;
    }

    const std::string& textOf(int index) const {
        static const std::string none;
        return index > 0 && index < static_cast<int>(v.texts.size()) ? v.texts[index] : none;
    }

    // text shown in place with before and after around it; refused with the text's own line.
    void fit(int textIndex, const std::string& what, const std::string& before, const std::string& after,
             TextPlace place, const std::string& where, std::int32_t pictureWidth = 0) {
        const std::string& text = textOf(textIndex);
        if (text.empty()) return;
        const std::u16string shown = widen(before + text + after);
        const TextFit f = fitText(place, shown.c_str(), kTargetScreenWidth, pictureWidth, fontWidth);
        if (f.fits) return;
        auto w = v.textWhere.find(textIndex);
        const Where at = w != v.textWhere.end() ? w->second : Where{};
        std::string marks = before + after;
        v.errors.add(at, what + " \"" + text + "\" is " + std::to_string(f.width) + " pixels wide" +
                             (marks.empty() ? "" : " with its marks \"" + marks + "\"") + "; " + where +
                             " has " + std::to_string(f.room));
    }

    void quest(const Row& row) {
        fit(row[col::Name], "the quest title", "", "(done)", TextPlace::MenuList, "the quest list");
    }

    void item(int r, int category) {
        const Row& row = v.rows[r];
        if (monsterWeapons.count(r)) return; // never in the hero's hands
        const int name = row[col::Name];
        if (category == category::Coins) return; // coins are counted, never carried
        // Stacks of what is used up or thrown reach two digits; what is worn is marked "*".
        const bool stacks = category == category::Consumable || (row[col::Flags] & flag::ShotItem);
        const bool wearable = (category == category::Weapon || isWearableCategory(category)) &&
                              !(row[col::Flags] & flag::NotUsable);
        fit(name, "the item name", stacks ? "99x" : "", wearable ? "*" : "", TextPlace::MenuList,
            "the inventory list");

        // The info panel's first line: the name and the price a trader asks or pays. The level and
        // class marks the game writes after them do not fit beside the portrait for most items
        // (a class name alone is up to 11 letters), so only what the level decides is held to it.
        const bool stock = row[col::Owner] > 0 && categoryOf(row[col::Owner]) == category::Villager;
        int price = stock ? row[col::Price] * 3 : row[col::Price] / 2;
        if (price == 0) price = 1;
        // Built by appending: GCC 12 warns of an overlapping copy in " " + std::string.
        std::string priceMark = " ";
        priceMark += std::to_string(price);
        priceMark += 'g';
        fit(name, "the item name", "", priceMark, TextPlace::InfoPanel,
            stock ? "the trade panel beside its picture" : "the sell panel beside its picture",
            frameWidth(r));

        // The notifications that name it: a sale says the money after it; the quick item its name.
        std::string moneyMark = "/";
        moneyMark += std::to_string(kMaxMoney);
        fit(name, "the item name", "", moneyMark, TextPlace::Notification, "the notification of its sale");
    }

    void creature(int r, int category) {
        const Row& row = v.rows[r];
        if (row[col::Flags] & flag::NameShown)
            fit(row[col::Name], "the name", "", "", TextPlace::MapLabel, "the label over it on the map",
                frameWidth(r));
        if (category == category::Monster)
            fit(row[col::Name], "the monster name", "", "", TextPlace::TargetBar, "the target bar");
    }
};

} // namespace

void checkTextWidths(VariantBuild& v) {
    FitCheck check(v);
    for (int r = 0; r < static_cast<int>(v.rows.size()); ++r) {
        if (v.rows[r][col::Kind] < 0) continue;
        const int category = check.categoryOf(r);
        if (category == kQuestCategory)
            check.quest(v.rows[r]);
        else if (isItemCategory(category))
            check.item(r, category);
        else if (category >= 0)
            check.creature(r, category);
    }
}

} // namespace levelc
