#pragma once
// The sources of a level, read and checked for form, before the compiler gives them meaning:
//   - the art catalogue, resources/art/sheets.json: picture name -> number, kind, frames, facings;
//   - a Tiled map (.tmj) with its tilesets (.tsj): the terrain and overlay layers and the objects;
//   - the definitions (.jsonc, JSON with comments): a level file and the files it includes.
// Every complaint is one line `file:line: what is wrong`, added to an error list.

#include "level_json.h"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace levelc {

namespace fs = std::filesystem;

// A place in a source file, for messages.
struct Where {
    std::string file;
    int line = 0;
    std::string str() const { return file + ":" + std::to_string(line); }
};
std::string at(const Where& where, const std::string& what); // "file:line: what"

// ---- the art catalogue --------------------------------------------------------------------------

struct ArtEntry {
    std::string name;
    std::uint32_t number = 0;
    std::string kind; // "tile", "sheet", "overlay" or what the catalogue says
    int frames = 1;   // animation frames of a sheet
    int facings = 1;  // facing directions of a sheet
    Where where;
};

struct ArtCatalogue {
    std::string path;
    std::map<std::string, ArtEntry> byName;
    const ArtEntry* find(const std::string& name) const;
};

// Reads the catalogue. Accepted shapes: an object of name -> entry, an object with a member
// "pictures" (or "sheets") holding such an object or a list of entries with a "name", or a list of
// entries with a "name". An entry gives "number" (or "picture"/"id"), "kind" (or "type"), and
// "frames" and "facings" (or "directions") for sheets, each 1 when left out. A missing file is an
// error only when a level needs it.
bool loadArtCatalogue(const fs::path& path, ArtCatalogue& out, std::vector<std::string>& errors);

// ---- Tiled maps ---------------------------------------------------------------------------------

// A custom property of a Tiled object or tile.
struct MapProperty {
    std::string name;
    std::string type; // Tiled's type: string, int, float, bool, object, file, color, class
    JsonValue value;
    Where where;
};

// A tile of a tileset as the map uses it: what its picture is and what its properties name.
struct MapTile {
    std::uint32_t gid = 0;
    std::string tileset; // the tileset file
    int localId = 0;
    std::int64_t picture = -1; // the picture number of its image (the <number>-... of the file name), -1 none
    int sheetIndex = -1;       // in a tileset cut from one image: the tile's index; -1 in an image collection
    std::string tileName;      // property "tile": the tile type it stands for ("" none)
    std::int64_t overlayCode = -1; // property "overlay": the overlay code it stands for (-1 none)
};

struct MapCell {
    std::uint32_t gid = 0; // 0: empty
    int line = 0;          // where the layer data holds it
};

struct MapObject {
    int id = 0;
    std::string name; // Tiled's object name
    Where where;
    int cellX = 0, cellY = 0;
    std::vector<MapProperty> properties;
    const MapProperty* property(const std::string& name) const;
};

struct TiledMap {
    std::string path;
    int width = 0, height = 0;
    int tileWidth = 0, tileHeight = 0;
    Where terrainWhere, overlayWhere;
    std::vector<MapCell> terrain; // width x height, row after row
    bool hasOverlay = false;
    std::vector<MapCell> overlay;
    std::map<std::uint32_t, MapTile> tiles; // every gid the layers use
    std::vector<MapObject> objects;         // in the order of the file
    const MapTile* tile(std::uint32_t gid) const;
};

// Reads a map and the tilesets it names (relative to the map). Layers: a tile layer "terrain"
// (required), a tile layer "overlay" (optional) and any number of object layers, possibly inside
// group layers. Tile layers in CSV (a list of numbers) or uncompressed base64; flipped or rotated
// tiles are refused. An object's cell is the one under its centre (tile objects are anchored at
// their bottom-left corner, as Tiled draws them).
bool loadTiledMap(const fs::path& path, TiledMap& out, std::vector<std::string>& errors);

// ---- definitions --------------------------------------------------------------------------------

// One named definition in one of the sections (tiles, kinds, entities, quests).
struct Definition {
    std::string name;
    const JsonValue* body = nullptr; // an object
    const std::string* file = nullptr;
    Where where() const { return Where{*file, body ? body->line : 0}; }
};

struct Section {
    std::vector<Definition> items; // in the order they are read: includes first, then the file itself
    std::map<std::string, std::size_t> index;
    const Definition* find(const std::string& name) const;
};

struct Definitions {
    std::string path; // the level file
    std::deque<JsonValue> documents;
    std::deque<std::string> files;
    const JsonValue* level = nullptr; // the level file's document
    Section tiles, kinds, entities, quests;
    // Settings: the members of "settings" of every file, later files (the level file last) over
    // earlier ones.
    std::map<std::string, std::pair<const JsonValue*, const std::string*>> settings;
};

// Reads a level file and, recursively, the files its "include" lists name (relative to the file
// that names them; each file once). Checks the form: known top-level keys, sections of objects,
// names unique across all files.
bool loadDefinitions(const fs::path& levelFile, Definitions& out, std::vector<std::string>& errors);

// Reads a whole file as text. False with "path: cannot read ..." on failure.
bool readTextFile(const fs::path& path, std::string& text, std::string* error);

// The picture number in an art file name: "5001-grass.png" gives 5001; -1 when there is none.
std::int64_t pictureNumberOfFile(const fs::path& file);

} // namespace levelc
