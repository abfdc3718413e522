#include "app/game_app.h"

#include "platform/platform.h"

#include <string>

// The save file of the chosen hero class: the documents folder, "/quillmoor.dat" and the class
// digit; empty while no class is chosen. (The save file operations build the same path.)
std::string savePathFor(const GameApp& app) {
    if (app.heroClass < 0 || app.heroClass > 3) return {};
    char16_t folder[256];
    int n = platform::documentsFolder(folder, 256);
    std::string path;
    for (int i = 0; i < n; ++i) path += static_cast<char>(folder[i] & 0xFF);
    path += "/quillmoor.dat";
    path += static_cast<char>('0' + app.heroClass);
    return path;
}
