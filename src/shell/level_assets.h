#pragma once
// The pictures of the current level: tile pictures, animation sheets and overlay pictures.

struct GameApp;

// Loads the pictures of app.level (a level just read, with its pictureIds) and binds the world to
// it, drawing progress frames between pictures so that the bar moves:
//   clockBase = now, loadProgress = 0, a frame; per tile type i (of T) and then per sheet j (of A)
//   loadProgress = k * 100 / (T + A) for the k-th of them, the picture(s), a frame if at least 2 ms
//   (platform tick count) have passed since the last one; then, without frames, the overlay
//   pictures 6056 onward; the status icons; bindLevel; for a continued game (newGame 0) the save
//   file; a last frame; levelLoaded = 1. On a clock that stands still during the load (headless
//   runs) only the first and the last frame are drawn; the state the load leaves is the same.
// Tiles are scaled to 48 x 48, sheets keyed and doubled, overlays keyed and scaled to 48 x 48; a
// picture that is missing leaves its slot empty (null). Returns true when the level is ready to
// play. False without a level, when bindLevel refuses it (the reason goes to stderr), or when the
// pictures do not fit in memory (the quit message is then posted, and the game ends through its
// normal close path); levelLoaded stays 0.
bool loadLevelPictures(GameApp& app);

// Frees the tile pictures (every slot of every tile type), the animation sheets and the overlay
// pictures, and leaves each set empty. Does nothing for a set that is already empty.
void releaseLevelPictures(GameApp& app);
