/*
 * Words a screenshot notice to fit the message bar and shows a notice through the world's own
 * message buffer.
 */
#include "shell/port_notice.h"

#include "rules/item_rules.h"
#include "rules/notify.h"

#include <algorithm>
#include <filesystem>

namespace {
constexpr std::size_t kBarLetters = 20; // 240 pixels at 12 a letter
} // namespace

std::u16string screenshotNotice(const std::string& path) {
    std::string folder = std::filesystem::path(path).parent_path().filename().string();
    std::u16string text = u"Shot in ";
    bool plain = !folder.empty() && std::all_of(folder.begin(), folder.end(), [](char c) {
        return c > ' ' && c < 127; // the font's letters
    });
    // "Shot in " takes 8 letters and the closing slash 1, so a folder name of up to 11 letters
    // fits.
    if (!plain || text.size() + folder.size() + 1 > kBarLetters) return u"Screenshot taken";
    text.append(folder.begin(), folder.end());
    return text + u"/";
}

void showPortNotice(GameApp& app, const std::u16string& text) {
    if (!app.worldInitialised || !app.levelActive || !app.world) return;
    GameWorld& world = *app.world;
    // One place stays free for the terminator, so longer text is cut instead of overrunning the
    // buffer.
    std::size_t n = std::min<std::size_t>(text.size(), kMessageBufferCapacity - 1);
    std::copy_n(text.begin(), n, world.messageBuffer);
    world.messageBuffer[n] = 0;
    notify(world, world.messageBuffer, item_rules::kNoticeMedium, style::Plain);
}
