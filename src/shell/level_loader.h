#pragma once
// Reading a level resource into the application's LevelData, and freeing it.
//
// Resource 6000 + class x 5 + (level - 1) holds a level of a hero class. Only the class-0
// resources carry the map layers; another class takes them from the class-0 resource of the same
// level with loadLevelMap.

struct GameApp;

// Level resources: 6000 + class x 5 + (level - 1).
constexpr int kFirstLevelResource = 6000;
constexpr int kLevelsPerClass = 5;

// Frees the previous level's pictures, then replaces app.level and app.pictureIds by the decoded
// resource. The map layers are read only when app.heroClass is 0. Returns 1 on success. A missing
// or malformed resource leaves no level (app.level null, pictureIds empty), says why in one line
// on stderr, and returns 0; the caller treats that as a missing level.
int loadLevel(GameApp& app, int number);

// Reads the map layers of another level resource into app.level (nothing after the map is read).
// Returns 1 on success. A missing level, or a missing or malformed resource, releases the level
// (a level without its map cannot be played), says why on stderr and returns 0.
int loadLevelMap(GameApp& app, int number);

// Frees the LevelData and the picture list; app.level becomes null. Nothing when there is none.
void releaseLevel(GameApp& app);
