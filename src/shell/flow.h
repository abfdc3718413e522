#pragma once
// The shell: one timer tick of the game, the cursor and choices of the menus, and the sounds.

#include <cstdint>

struct GameApp;

// Sound numbers: cue n is WAVE resource 7000 + n; these two are the menu's own.
constexpr int kCueSoundBase = 7000;
constexpr int kMenuSelectSound = 7015;
constexpr int kMenuCursorSound = 7016;
// Cue 1, the footstep, starts at most once in this many milliseconds.
constexpr std::uint32_t kFootstepGapMs = 250;

// One step of the shell, the world and the frame:
//   1. while a level is chosen: if its pictures are not loaded yet, close any menu and load them
//      (a level that is missing or cannot be played leads back to the main menu instead); run the
//      world; then act on its requests: save, quit to the main menu, travel (save, then the list
//      of levels);
//   2. start the sound cue the world left, if any;
//   3. draw the frame.
void tick(GameApp& app);

// A key (or a pad or row tap) while a menu is open: moves the cursor or makes the choice, with
// the menu sounds, then carries out the choice at once in the shell's own menus (main menu, new
// game confirmation, options, level list); the world acts on its own menus in its next update.
void handleMenuKey(GameApp& app, std::int32_t code);

// Switches the sound on or off and rewrites the options entry's mark to match.
void toggleSound(GameApp& app);

// Starts sound cue `which` the way the world's cues start (the footstep waits its turn); the start time
// is noted even while the sound is off.
void startSoundCue(GameApp& app, std::int32_t which);
