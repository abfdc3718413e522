#pragma once
// The save file of the chosen hero class, seen from the shell.

#include <cstdint>
#include <string>

struct GameApp;

// The path of the chosen class's save file, empty while no class is chosen or when the path
// would not fit its buffer.
std::string savePath(const GameApp& app);

// What the main menu learns of the chosen class's save file.
struct SaveOnDisk {
    // Something is at the save's name, usable or not: a new game must ask "Delete Old?" before
    // its first save replaces it.
    bool present = false;
    // The levels the save offers: 0 when there is no file, when it cannot be read or is too short
    // to say, or when a newer version of the game wrote it.
    std::int16_t levelsUnlocked = 0;
};

// Looks at the chosen class's save file. A file that is there but unusable (unreadable, not a
// file, damaged, newer, offering no level) is named on stderr with what is wrong.
SaveOnDisk lookAtSave(GameApp& app);

// The levels unlocked in the chosen class's save file (lookAtSave's levelsUnlocked).
std::int16_t peekSave(GameApp& app);

// Writes the player's progress into the chosen class's save file (asked for by "Save" and by
// confirmed travel) and shows "Saved". The image replaces the old save through a temporary file
// of its own, flushed to the disk, while the save folder is locked against another copy of the
// game: a crash, a power cut or a second copy leaves the old save or the new one, whole. A save
// that fails leaves the previous one as it was, shows "Save failed" and says why on stderr.
// True when the save was written.
bool saveGame(GameApp& app);

// Applies the chosen class's save file to the world just bound, for a continued game; run by the
// level loader right after binding. No file: the level starts as its resource defines it. A file
// that does not fit the level (damaged, cut short, edited) changes nothing and is named on stderr
// with what is wrong; the file itself is left alone. False only when something is at the save's
// name that cannot be read at all (no permission, not a file): then the level must not start, or
// its first save would replace progress the player has not chosen to delete.
bool loadGame(GameApp& app);
