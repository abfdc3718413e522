#pragma once
// The save file of the chosen hero class, seen from the shell.

#include <cstdint>
#include <span>
#include <string>

struct GameApp;

// The path of the chosen class's save file, empty while no class is chosen or when the path
// would not fit its buffer.
std::string savePath(const GameApp& app);

// Whether the chosen class's save can be continued.
enum class SaveUse : std::uint8_t {
    Usable,   // it applies whole to the level it was saved on
    Missing,  // nothing at its name
    Unusable, // something is there that cannot be continued: it must not be played over
};
struct SaveVerdict {
    SaveUse use = SaveUse::Missing;
    std::int16_t levelsUnlocked = 0; // Usable: the levels it offers (the list shows at most five)
    std::string reason;              // Unusable: the one line the player is shown
    int reasonText = 0;              // Unusable: the game text of that line
    std::string detail;              // Unusable: what exactly is wrong, for the log
};

// Judges a save image of a hero class (0 to 3) as "Continue" does: the header, the version and
// the levels unlocked, then the whole image applied to a scratch copy of the level it was saved
// on, bound as the game binds it. Nothing of the application's world or level is touched.
SaveVerdict judgeSaveImage(GameApp& app, std::int32_t heroClass, std::span<const std::uint8_t> image);

// Judges the chosen class's save file on disk: Missing when nothing is at its name; a file that
// cannot be read (no permission, not a file) is Unusable. An Unusable file is named on stderr
// with what is wrong.
SaveVerdict judgeSave(GameApp& app);

// The levels the chosen class's save offers: 0 when there is none or it cannot be continued.
std::int16_t peekSave(GameApp& app);

// The one line shown over the menu for a save that cannot be continued, and what the player may
// do: keep it ("No") or start afresh over it ("Delete Old?"). Opens "New Game" for that choice.
void offerFreshStart(GameApp& app, int reasonText);

// Writes the player's progress into the chosen class's save file (asked for by "Save" and by
// confirmed travel) and shows "Saved". The image replaces the old save through a temporary file
// of its own, flushed to the disk, while the save folder is locked against another copy of the
// game: a crash, a power cut or a second copy leaves the old save or the new one, whole. A save
// that fails leaves the previous one as it was, shows "Save failed" and says why on stderr.
// True when the save was written.
bool saveGame(GameApp& app);

// Applies the chosen class's save file to the world just bound, for a continued game; run by the
// level loader right after binding. No file: the level starts as its resource defines it. False
// when a save is there that cannot be applied to this level (unreadable, damaged, newer, not
// fitting): the world is as the level defines it, the level must not start (its first save would
// replace the player's progress), and app.refusedSave names the game text that says why; the file itself
// is left alone.
bool loadGame(GameApp& app);
