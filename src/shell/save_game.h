#pragma once
// The save file of the chosen hero class, seen from the shell.

#include <cstdint>
#include <string>

struct GameApp;

// The path of the chosen class's save file, empty while no class is chosen or when the path
// would not fit its buffer.
std::string savePath(const GameApp& app);

// The levels unlocked in the chosen class's save file, 0 when there is none, when it cannot be
// read or is too short to say, or when a newer version of the game wrote it. A file that is there
// but unusable is named on stderr with what is wrong.
std::int16_t peekSave(GameApp& app);

// Writes the player's progress into the chosen class's save file (asked for by "Save" and by
// confirmed travel) and shows "Saved". The image goes to a temporary file in the same folder that
// then replaces the old save, so a failed write leaves the previous save as it was; such a failure
// shows nothing in the game and is said on stderr.
void saveGame(GameApp& app);

// Applies the chosen class's save file to the world just bound, for a continued game; run by the
// level loader right after binding. No file: the level starts as its resource defines it. A file
// that does not fit the level (damaged, cut short, edited) changes nothing and is named on stderr
// with what is wrong; the file itself is left alone.
void loadGame(GameApp& app);
