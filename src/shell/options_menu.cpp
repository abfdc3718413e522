/*
 * Builds a two-row menu whose second row doubles as the sound indicator and is later edited in
 * place.
 */
#include "shell/options_menu.h"

#include "model/text.h"

namespace {
constexpr const char16_t* kOptionsTitle = u"options";
constexpr const char16_t* kSoundEntry = u" sound*";
constexpr std::int32_t kEntryCapacity = 8; // " sound*" and its terminator
} // namespace

Menu makeOptionsMenu() {
    Menu menu;
    menu.allocate({kEntryCapacity, kEntryCapacity});
    setMenuText(menu, 0, kOptionsTitle);
    setMenuText(menu, 1, kSoundEntry);
    return menu;
}

void setSoundMark(Menu& options, bool soundOn) {
    char16_t* entry = menuText(options, 1);
    std::int32_t length = textLength(entry);
    // A space replaces the mark instead of shortening the text, so the next call finds the same
    // position.
    if (length > 0) entry[length - 1] = soundOn ? u'*' : u' ';
}
