/*
 * Entry text is changed in place: setMenuText looks the target up through menuText, so a bad index
 * or null entry returns false before the copy.
 */
#include "model/menu.h"

#include "model/text.h"

char16_t* menuText(const Menu& menu, std::int32_t i) {
    if (i < 0 || static_cast<std::size_t>(i) >= menu.entries.size()) return nullptr;
    return menu.entries[static_cast<std::size_t>(i)];
}

bool setMenuText(Menu& menu, std::int32_t i, const char16_t* text) {
    char16_t* entry = menuText(menu, i);
    if (!entry) return false;
    textCopy(entry, menu.capacity(static_cast<std::size_t>(i)), text);
    return true;
}
