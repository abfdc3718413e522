#pragma once
// The shell's options menu: the title "options" and one entry, " sound*", whose last character
// shows the sound switch ("*" on, a space off).

#include "model/menu.h"

// The menu as it starts: the sound is on.
Menu makeOptionsMenu();
// Rewrites the mark of the sound entry to match the switch.
void setSoundMark(Menu& options, bool soundOn);
