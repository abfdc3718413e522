#pragma once
// What the port itself has to tell the player (a screenshot taken) in the game's message bar, in
// the game's own style; the full story goes to stderr.

#include "shell/game_app.h"

#include <string>

// The message bar's text for a screenshot written to path: the folder it went to when that fits
// the bar (20 letters), "Screenshot taken" when it does not.
std::u16string screenshotNotice(const std::string& path);

// Shows text in the message bar as the game shows its own notices, when a level is being played;
// elsewhere (the title, loading) there is no bar and nothing is shown.
void showPortNotice(GameApp& app, const std::u16string& text);
