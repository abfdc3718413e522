/*
 * Holds a whole resources folder in memory as editable text, writes it to disk with generated
 * pictures, and offers small file helpers for building and inspecting it. The constructor fills a
 * map from relative path to file content; a test then alters entries through edit() or directly,
 * and write() puts the result under a root folder. Edits made after write() do not reach the disk
 * until it is called again. Pictures are not in that map: write() draws them afresh, so their
 * names and sizes must agree with the catalogue and tileset texts the constructor builds.
 */
#pragma once
// A small place written from scratch into a temporary resources folder: pictures, the art
// catalogue, definitions (a level file and an included one), two tilesets and a Tiled map. It uses
// every kind of row the compiler makes, so that each validation rule can be shown by one edit of
// one of its files.

#include "base/png.h"
#include "platform/files.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace contenttest {

namespace fs = std::filesystem;

// A fresh folder for the test, removed at its end.
struct TempDir : qmtest::TempDir {
    TempDir() : qmtest::TempDir("qm-content") {}
};

// The parent folders are made first because an output stream creates the file but not its
// directories. Binary mode keeps line breaks as given, and an existing file is replaced.
inline void writeText(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out << text;
}
// Reads to the end of the stream in binary, so the text comes back byte for byte. A file that
// cannot be opened gives an empty string rather than an error.
inline std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}
inline std::vector<std::uint8_t> readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

// A picture of one colour with a magenta border (keyed pictures) or without.
inline void writePicture(const fs::path& p, int width, int height, std::uint8_t r, std::uint8_t g,
                         std::uint8_t b, bool keyedBorder = false) {
    RgbaPicture pic;
    pic.width = width;
    pic.height = height;
    // Four bytes a pixel, RGBA. Widening the first factor makes the whole product a size_t, so a
    // large picture cannot overflow int.
    pic.pixels.resize(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The border is the top two rows and the first two columns of every 24, not the right
            // or bottom edge. In a strip 384 wide, columns 0, 1, 24, 25, 48 and so on are magenta.
            const bool border = keyedBorder && (x % 24 < 2 || y < 2);
            std::uint8_t* q = &pic.pixels[(static_cast<std::size_t>(y) * width + x) * 4];
            q[0] = border ? 255 : r;
            q[1] = border ? 0 : g;
            q[2] = border ? 255 : b;
            // Border pixels are opaque too: the key is the colour 255, 0, 255, not the alpha.
            q[3] = 255;
        }
    fs::create_directories(p.parent_path());
    std::string error;
    // A failed assertion returns from this function only, and the caller goes on. The macro also
    // needs the function to return void.
    ASSERT_TRUE(platform::writePng(p.string(), pic, &error)) << error;
}

// The 1-based line of the first occurrence of needle in text, 0 when absent.
inline int lineOf(const std::string& text, const std::string& needle) {
    const std::size_t at = text.find(needle);
    if (at == std::string::npos) return 0;
    int line = 1;
    for (std::size_t i = 0; i < at; ++i)
        if (text[i] == '\n') ++line;
    return line;
}

// The fixture's files, by path relative to the resources folder.
struct Fixture {
    // Keys are matched as exact text, so use the constants below where there is one. Adding an
    // entry is enough for write() to create that file as well.
    std::map<std::string, std::string> files;

    static constexpr const char* kLevel = "levels/meadow/meadow.level.jsonc";
    static constexpr const char* kCommon = "levels/common/heroes.jsonc";
    static constexpr const char* kMap = "levels/meadow/meadow.tmj";
    static constexpr const char* kCatalogue = "art/sheets.json";

    Fixture() {
        files["strings.txt"] = "1 Main Menu\n";
        // Each number is also the prefix of a picture's file name in write(). Frames times facings
        // sets the strip's width there: the hero's 2 x 8 make 16 cells of 24 pixels, the shot's 1
        // x 8 make 8 cells of 16.
        std::string catalogue =
            "{\n"
            "  \"grass\": {\"number\": 5001, \"kind\": \"tile\"},\n"
            "  \"rock\": {\"number\": 5002, \"kind\": \"tile\"},\n"
            "  \"hero\": {\"number\": 5066, \"kind\": \"sheet\", \"frames\": 2, \"facings\": 8},\n"
            "  \"folk\": {\"number\": 5067, \"kind\": \"sheet\"},\n"
            "  \"shot\": {\"number\": 5068, \"kind\": \"sheet\", \"frames\": 1, \"facings\": 8},\n"
            "  \"frame\": {\"number\": 5123, \"kind\": \"sheet\", \"frames\": 6}";
        // Numbers 6056 to 6083. Each entry brings its own leading comma, so the last one leaves no
        // trailing comma.
        for (int m = 0; m < 28; ++m)
            catalogue += ",\n  \"ov" + std::to_string(m) + "\": {\"number\": " + std::to_string(6056 + m) +
                         ", \"kind\": \"overlay\"}";
        files[kCatalogue] = catalogue + "\n}\n";

        files[kCommon] = R"({
  // What every place shares: the heroes of the four classes.
  "settings": {"frameSheet": "frame"},
  "kinds": {
    "warrior": {"category": "hero", "class": "warrior", "name": "Warrior", "idle": "hero"},
    "rogue": {"category": "hero", "class": "rogue", "name": "Rogue", "idle": "hero"},
    "huntress": {"category": "hero", "class": "huntress", "name": "Huntress", "idle": "hero"},
    "enchantress": {"category": "hero", "class": "enchantress", "name": "Enchantress", "idle": "hero"}
  }
}
)";
        files[kLevel] = R"({
  // A meadow with one of everything.
  "level": 1,
  "map": "meadow.tmj",
  "include": ["../common/heroes.jsonc"],
  "intro": "Welcome to the meadow.\nStep onto your sword.",
  "classes": {"rogue": {"intro": "A rogue in the meadow."}},
  "settings": {"spareRows": 30},
  "tiles": {
    "grass": {"art": "grass", "passable": true},
    "rock": {"art": "rock", "passable": false, "speedBonus": -2}
  },
  "kinds": {
    "folk": {"category": "villager", "idle": "folk"},
    "beast": {"category": "monster", "idle": "folk"},
    "blade": {"category": "weapon", "idle": "folk"},
    "potion": {"category": "consumable", "idle": "folk"},
    "pelt": {"category": "pickupA", "idle": "folk"},
    "gold": {"category": "coins", "idle": "folk"},
    "door": {"category": "portal", "idle": "folk"},
    "bolt": {"category": "projectile", "idle": "shot"},
    "flower": {"category": "scenery", "idle": "folk"}
  },
  "entities": {
    "hero": {"kind": "hero", "hp": 30, "spd": 20, "money": 5,
             "inventory": ["potion", {"item": "pelt", "count": 3}], "quickItem": "potion",
             "classes": {"warrior": {"hp": 40, "str": 9}, "rogue": {"stl": 3}}},
    "sword": {"kind": "blade", "name": "Sword", "damage": [2, 5], "delay": 12, "price": 10},
    "wand": {"kind": "blade", "name": "Wand", "damage": [1, 2], "delay": 15, "shots": ["spark", "spark"],
             "requiredClass": "enchantress"},
    "spark": {"kind": "bolt", "effects": {"hp": -6}, "spd": 40, "lifetime": 10, "mpCost": 2, "homing": true},
    "potion": {"kind": "potion", "name": "Potion", "effects": {"hp": 20}, "price": 4},
    "pelt": {"kind": "pelt", "name": "Pelt", "price": 2},
    "coins": {"kind": "gold", "amount": 12},
    "fangs": {"kind": "blade", "name": "Fangs", "damage": [1, 3], "delay": 16, "notUsable": true},
    "wolf": {"kind": "beast", "name": "Wolf", "level": 2, "hp": 12, "str": 4, "spd": 10, "weapon": "fangs",
             "loot": ["pelt", "coins"], "dropChance": 80},
    "trader": {"kind": "folk", "name": "Trader", "showName": true, "talk": "Buy something.",
               "stock": ["potion", "sword"], "classes": {"enchantress": {"stock": ["potion", "wand"]}}},
    "elder": {"kind": "folk", "name": "Elder", "talk": "Hello.", "quests": ["pelts", "main"]},
    "guard": {"kind": "folk", "name": "Guard", "talk": "Closed.", "travelNeeds": 2, "travelTo": 2},
    "key": {"kind": "pelt", "name": "Key"},
    "door": {"kind": "door", "name": "Door", "key": "key", "refusal": "Locked."},
    "spawn": {"kind": "door", "spawn": true},
    "hatch": {"kind": "door", "name": "Hatch"},
    "flower": {"kind": "flower"}
  },
  "quests": {
    "pelts": {"title": "Pelts", "needs": "pelt", "count": 2, "takeText": "Bring two pelts.",
              "doneText": "Thanks.", "rewardMoney": 10, "rewardItem": "potion"},
    "main": {"title": "Main", "after": "pelts", "takeText": "Go.", "doneText": "Done.", "unlocks": 2}
  }
}
)";
        // Image paths are relative to the tileset's own folder, hence the two steps up to art.
        // Only rock names its tile in a property; grass has none.
        std::string terrain = R"({"type": "tileset", "name": "terrain", "tilewidth": 24, "tileheight": 24,
 "tilecount": 2, "columns": 0,
 "tiles": [
  {"id": 0, "image": "../../art/5001-grass.png", "imagewidth": 24, "imageheight": 24},
  {"id": 1, "image": "../../art/5002-rock.png", "imagewidth": 24, "imageheight": 24,
   "properties": [{"name": "tile", "type": "string", "value": "rock"}]}
 ]}
)";
        files["levels/meadow/terrain.tsj"] = terrain;
        std::string overlay = R"({"type": "tileset", "name": "overlay", "tilewidth": 24, "tileheight": 24,
 "tilecount": 28, "columns": 0,
 "tiles": [)";
        // Tile ids count from 0 while pictures count from 6056, so id 5 shows picture 6061.
        for (int m = 0; m < 28; ++m)
            overlay += std::string(m ? "," : "") + "\n  {\"id\": " + std::to_string(m) +
                       ", \"image\": \"../../art/" + std::to_string(6056 + m) +
                       "-ov.png\", \"imagewidth\": 24, \"imageheight\": 24}";
        files["levels/meadow/overlay.tsj"] = overlay + "\n ]}\n";

        // 8 x 6 cells of grass, rock at (7, 0); overlay picture 6061 (group 1, picture 2) at (0, 0).
        std::string map =
            "{\"type\": \"map\", \"orientation\": \"orthogonal\", \"width\": 8, \"height\": 6,\n"
            " \"tilewidth\": 24, \"tileheight\": 24, \"infinite\": false,\n"
            " \"tilesets\": [{\"firstgid\": 1, \"source\": \"terrain.tsj\"},\n"
            "              {\"firstgid\": 101, \"source\": \"overlay.tsj\"}],\n"
            " \"layers\": [\n"
            "  {\"type\": \"tilelayer\", \"name\": \"terrain\", \"width\": 8, \"height\": 6, \"data\": [\n";
        // A layer of one value everywhere but at one cell.
        auto cells = [&map](int oneX, int oneY, const char* one, const char* rest) {
            // Appends row by row from the top left, the order Tiled uses for layer data. Only the
            // last cell, (7, 5), goes without a comma, to keep the JSON valid.
            for (int y = 0; y < 6; ++y) {
                map += "   ";
                for (int x = 0; x < 8; ++x)
                    map += std::string(x == oneX && y == oneY ? one : rest) + (x == 7 && y == 5 ? "" : ", ");
                map += "\n";
            }
        };
        // Values are global ids: the tileset's firstgid plus the tile id. With firstgid 1, 1 is
        // grass and 2 is rock.
        cells(7, 0, "2", "1");
        map += "  ]},\n  {\"type\": \"tilelayer\", \"name\": \"overlay\", \"width\": 8, \"height\": 6, "
               "\"data\": [\n";
        // 106 less the overlay's firstgid of 101 is id 5, picture 6061; 0 means no tile.
        cells(0, 0, "106", "0");
        map += "  ]},\n  {\"type\": \"objectgroup\", \"name\": \"objects\", \"objects\": [\n";
        // Point objects at the centre of their cell; the flower is a tile object (anchored bottom-left).
        struct O {
            // Here x and y are cells, not pixels. The def must name an entity of the level file,
            // and extra is raw JSON that starts with a comma because it follows the def property
            // in the same list.
            int id, x, y;
            const char* def;
            const char* extra;
        };
        // The two hatches point at each other by object id, 11 to 12 and back, so renumbering one
        // means changing the other's "to" value.
        const O objects[] = {
            {1, 1, 1, "hero", ""},
            {2, 2, 1, "sword", ""},
            {3, 1, 3, "spawn", ""},
            {4, 3, 1, "trader", ""},
            {5, 4, 1, "elder", ""},
            {6, 5, 1, "guard", ""},
            {7, 6, 4, "wolf", ""},
            {8, 2, 4, "coins", ""},
            {9, 3, 4, "key", ""},
            {10, 4, 4, "door", ""},
            {11, 0, 5, "hatch", ",{\"name\": \"to\", \"type\": \"object\", \"value\": 12}"},
            {12, 6, 2, "hatch", ",{\"name\": \"to\", \"type\": \"object\", \"value\": 11}"},
        };
        for (const O& o : objects) {
            // Cell (1, 1) becomes pixel (36, 36). Every object here ends in a comma, so another
            // must follow the loop.
            map += "   {\"id\": " + std::to_string(o.id) +
                   ", \"name\": \"\", \"point\": true, \"x\": " + std::to_string(o.x * 24 + 12) +
                   ", \"y\": " + std::to_string(o.y * 24 + 12) +
                   ", \"properties\": [{\"name\": \"def\", \"type\": \"string\", \"value\": \"" + o.def +
                   "\"}" + o.extra + "]},\n";
        }
        // Being anchored at its bottom left, y 48 is the lower edge of row 1, and x 168 / 24 is
        // column 7: the flower stands in cell (7, 1). It closes the list, so it has no comma after
        // it.
        map += "   {\"id\": 13, \"name\": \"\", \"gid\": 1, \"x\": 168, \"y\": 48, \"width\": 24, "
               "\"height\": 24, "
               "\"properties\": [{\"name\": \"def\", \"type\": \"string\", \"value\": \"flower\"}]}\n";
        map += "  ]}\n ]}\n";
        files[kMap] = map;
    }

    // Replaces the first `find` in a file by `replace`; fails the test when it is not there.
    void edit(const std::string& file, const std::string& find, const std::string& replace) {
        // An unknown path throws here instead of quietly adding an empty file, as operator[]
        // would.
        std::string& text = files.at(file);
        const std::size_t at = text.find(find);
        // Stops a test from passing on an unchanged fixture after the text has been reworded. It
        // leaves only this method, so the test itself runs on, already marked as failed.
        ASSERT_NE(at, std::string::npos) << file << " has no '" << find << "'";
        text.replace(at, find.size(), replace);
    }

    void write(const fs::path& root) const {
        for (const auto& [rel, text] : files)
            writeText(root / rel, text);
        writePicture(root / "art/5001-grass.png", 24, 24, 40, 160, 40);
        writePicture(root / "art/5002-rock.png", 24, 24, 120, 120, 120);
        // The widths repeat the catalogue's counts: 16 cells for the hero, 8 of 16 pixels for the
        // shot, 6 for the frame. Change both together.
        writePicture(root / "art/5066-hero.png", 24 * 16, 24, 200, 40, 40, true);
        writePicture(root / "art/5067-folk.png", 24, 24, 40, 40, 200, true);
        writePicture(root / "art/5068-shot.png", 16 * 8, 16, 250, 250, 0, true);
        writePicture(root / "art/5123-frame.png", 24 * 6, 24, 90, 60, 30);
        writePicture(root / "art/109-font.png", 160, 160, 255, 255, 255); // every glyph a block
        // The same 28 names that the overlay tileset refers to, so the two loops must keep the
        // same count and first number.
        for (int m = 0; m < 28; ++m)
            writePicture(root / ("art/" + std::to_string(6056 + m) + "-ov.png"), 24, 24, 250, 200, 0, true);
    }
};

} // namespace contenttest
