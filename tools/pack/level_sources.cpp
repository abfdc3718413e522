/*
 * Reads the JSON sources of a level: the art catalogue, the Tiled map with its tilesets, and the
 * definitions files with their includes. The loaders parse through parseFile, check the shape of
 * what they get and append messages with file and line to the caller's list. They carry on after
 * most mistakes and succeed when the list has not grown. The catalogue and the map are built from
 * documents that end with the call. Definitions instead keep pointers to documents and file names
 * held in the Definitions object, so those must stay in place for as long as the entries are used.
 */
#include "level_sources.h"

#include "platform/files.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <set>

namespace levelc {

namespace {
// The largest level source read: a map, a tileset, a definitions file.
constexpr std::size_t kMaxSourceBytes = 16u << 20;
} // namespace

std::string at(const Where& where, const std::string& what) {
    return where.str() + ": " + what;
}

// On failure text keeps its old content and the reason goes to error, which may be null when the
// caller does not want it.
bool readTextFile(const fs::path& path, std::string& text, std::string* error) {
    std::vector<std::uint8_t> bytes;
    std::string why;
    if (platform::readWholeFile(path.string(), kMaxSourceBytes, bytes, &why) != platform::FileRead::Read) {
        if (error) *error = why;
        return false;
    }
    text.assign(bytes.begin(), bytes.end());
    return true;
}

// Takes the picture number from the start of a file name: 42-wall.png and 42.png both give 42. It
// returns -1 when there are no leading digits or when something other than a dash follows them, as
// in 42b.png.
std::int64_t pictureNumberOfFile(const fs::path& file) {
    const std::string stem = file.stem().string();
    std::int64_t n = 0;
    std::size_t i = 0;
    // Nine digits at most are read, which keeps the sum far from overflow. A tenth digit is then
    // met by the check below as a character that is not a dash, so such a name gives -1 and not a
    // cut-off number.
    for (; i < stem.size() && i < 9 && std::isdigit(static_cast<unsigned char>(stem[i])); ++i)
        n = n * 10 + (stem[i] - '0');
    if (i == 0 || (i < stem.size() && stem[i] != '-')) return -1;
    return n;
}

namespace {

// Adds one message when either reading or parsing fails, so callers can simply stop or skip the
// file. The catalogue and the definitions are read with comments on, Tiled maps and tilesets with
// comments off.
bool parseFile(const fs::path& path, bool comments, JsonValue& out, std::vector<std::string>& errors) {
    std::string text, error;
    if (!readTextFile(path, text, &error)) {
        errors.push_back(error);
        return false;
    }
    JsonOptions options;
    options.comments = comments;
    if (!parseJson(text, path.string(), options, out, &error)) {
        errors.push_back(error);
        return false;
    }
    return true;
}

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold for bytes above 127.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// A whole number member, with the message for a missing or wrong one.
bool intMember(const JsonValue& object, const char* key, const std::string& file, std::int64_t& out,
               std::vector<std::string>& errors, bool required = true) {
    // A missing optional member returns false without a message, but a present one of the wrong
    // type is reported even when it is optional. In both cases out is left alone, so a caller can
    // preset the value it wants to fall back on.
    const JsonValue* v = object.find(key);
    if (!v) {
        if (required) errors.push_back(at({file, object.line}, std::string("'") + key + "' is missing"));
        return false;
    }
    if (!v->isNumber() || !v->integral) {
        errors.push_back(
            at({file, v->line}, std::string("'") + key + "' must be a whole number, not " + describe(*v)));
        return false;
    }
    out = v->integer;
    return true;
}

// Gives null both for a missing member and for one that is not a string, so callers cannot tell
// the two apart. The pointer leads into the document and is good only while that lives.
const std::string* stringMember(const JsonValue& object, const char* key) {
    const JsonValue* v = object.find(key);
    return v && v->isString() ? &v->text : nullptr;
}

} // namespace

// ---- the art catalogue --------------------------------------------------------------------------

const ArtEntry* ArtCatalogue::find(const std::string& name) const {
    auto it = byName.find(name);
    return it == byName.end() ? nullptr : &it->second;
}

// Replaces whatever out held before, even when the file then fails to parse. Later mistakes drop
// the single entry at fault, so after a false return the catalogue may still hold the good ones.
bool loadArtCatalogue(const fs::path& path, ArtCatalogue& out, std::vector<std::string>& errors) {
    out = ArtCatalogue{};
    out.path = path.string();
    // The catalogue is read once and kept; its document must outlive nothing but this call.
    JsonValue doc;
    if (!parseFile(path, true, doc, errors)) return false;
    const std::string& file = out.path;
    // Only messages added after this point count for the result, so the caller may pass a list
    // that already has some.
    const std::size_t before = errors.size();

    auto addEntry = [&](const std::string& name, const JsonValue& e) {
        if (!e.isObject()) {
            if (e.isNumber() && e.integral) { // name: number
                ArtEntry entry;
                entry.name = name;
                entry.number = static_cast<std::uint32_t>(e.integer);
                entry.where = {file, e.line};
                out.byName.emplace(name, entry);
                return;
            }
            errors.push_back(at({file, e.line}, "picture '" + name + "' must be described by an object"));
            return;
        }
        ArtEntry entry;
        entry.name = name;
        entry.where = {file, e.line};
        std::int64_t n = -1;
        // The number may be given under three keys, tried in this order. When none is there, the
        // message about the missing member names 'id'.
        const char* numberKey = e.find("number") ? "number" : e.find("picture") ? "picture" : "id";
        if (!intMember(e, numberKey, file, n, errors)) return;
        if (n < 0 || n > 65535) {
            errors.push_back(at({file, e.line}, "picture '" + name + "' has the number " + std::to_string(n) +
                                                    ", outside 0 to 65535"));
            return;
        }
        entry.number = static_cast<std::uint32_t>(n);
        // 'kind' wins over 'type' when both are strings. Lower case here lets later code compare
        // kinds without regard to how the catalogue spells them.
        if (const std::string* k = stringMember(e, "kind"))
            entry.kind = lower(*k);
        else if (const std::string* t = stringMember(e, "type"))
            entry.kind = lower(*t);
        std::int64_t v;
        if (intMember(e, "frames", file, v, errors, false)) entry.frames = static_cast<int>(v);
        // 'directions' is a second name for 'facings' and is looked at only when 'facings' gives
        // no number. With neither, the entry keeps the default of its type.
        if (intMember(e, "facings", file, v, errors, false) ||
            intMember(e, "directions", file, v, errors, false))
            entry.facings = static_cast<int>(v);
        if (entry.frames < 1 || entry.frames > 127 || entry.facings < 1 || entry.facings > 127) {
            errors.push_back(at(entry.where, "picture '" + name + "': frames and facings must be 1 to 127"));
            return;
        }
        // emplace does not overwrite, so the first picture of a name stays and the second is
        // reported.
        if (!out.byName.emplace(name, entry).second)
            errors.push_back(at(entry.where, "picture name '" + name + "' is given twice"));
    };
    // In the list form the name is a member of the entry, whereas in the object form it is the
    // key. Both end in addEntry, which is why the name is passed separately.
    auto addList = [&](const JsonValue& list) {
        for (const JsonValue& e : list.items) {
            const std::string* name = e.isObject() ? stringMember(e, "name") : nullptr;
            if (!name) {
                errors.push_back(at({file, e.line}, "a picture entry needs a \"name\""));
                continue;
            }
            addEntry(*name, e);
        }
    };

    // The pictures may sit under 'pictures', under 'sheets', or directly at the top of the
    // document. 'pictures' is tried first, and a top-level list goes through unchanged.
    const JsonValue* body = &doc;
    if (doc.isObject()) {
        if (const JsonValue* p = doc.find("pictures"))
            body = p;
        else if (const JsonValue* s = doc.find("sheets"))
            body = s;
    }
    if (body->isArray()) {
        addList(*body);
    } else if (body->isObject()) {
        for (const auto& [name, e] : body->members) {
            // These keys are skipped only when the document itself is the table of pictures.
            // Inside 'pictures' or 'sheets' the same names are ordinary picture names.
            if (body == &doc && (name == "version" || name == "comment" || name == "$schema")) continue;
            addEntry(name, e);
        }
    } else {
        errors.push_back(at({file, body->line}, "the catalogue must be an object of pictures or a list"));
    }
    return errors.size() == before;
}

// ---- Tiled maps ---------------------------------------------------------------------------------

const MapProperty* MapObject::property(const std::string& name) const {
    for (const auto& p : properties)
        if (p.name == name) return &p;
    return nullptr;
}

// Knows just the gids that loadTiledMap met in cells or tile objects and could resolve. The result
// is null for gid 0, the empty cell, and for tiles a tileset has but the map does not use.
const MapTile* TiledMap::tile(std::uint32_t gid) const {
    auto it = tiles.find(gid);
    return it == tiles.end() ? nullptr : &it->second;
}

namespace {

constexpr std::uint32_t kFlipBits = 0xF0000000u; // horizontal, vertical, diagonal, hexagonal rotation

// Appends the owner's custom properties to out. Having none is fine; an entry without a name or
// value is skipped, and the rest are still read.
bool readProperties(const JsonValue& owner, const std::string& file, std::vector<MapProperty>& out,
                    std::vector<std::string>& errors) {
    const JsonValue* list = owner.find("properties");
    if (!list) return true;
    if (!list->isArray()) {
        errors.push_back(at({file, list->line}, "'properties' must be a list"));
        return false;
    }
    bool ok = true;
    for (const JsonValue& p : list->items) {
        const std::string* name = p.isObject() ? stringMember(p, "name") : nullptr;
        const JsonValue* value = p.isObject() ? p.find("value") : nullptr;
        if (!name || !value) {
            errors.push_back(at({file, p.line}, "a property needs a \"name\" and a \"value\""));
            ok = false;
            continue;
        }
        MapProperty prop;
        prop.name = *name;
        if (const std::string* t = stringMember(p, "type"))
            prop.type = *t;
        else
            prop.type = "string";
        prop.value = *value;
        prop.where = {file, p.line};
        // A repeated name is reported but stays in the list, where MapObject::property finds the
        // first one.
        for (const auto& other : out)
            if (other.name == prop.name) {
                errors.push_back(at(prop.where, "the property '" + prop.name + "' is given twice"));
                ok = false;
            }
        out.push_back(std::move(prop));
    }
    return ok;
}

// One tileset of the map, with the tiles it describes.
struct Tileset {
    // The gid of the tileset's first tile; a tile's local id is its gid minus this.
    std::uint32_t firstGid = 0;
    std::uint32_t tileCount = 0;
    std::string file; // where it is described (the .tsj, or the map for an embedded one)
    bool imageCollection = false;
    struct Tile {
        // -1 means that neither an image name nor a property gave a picture number.
        std::int64_t picture = -1;
        std::string tileName;
        std::int64_t overlayCode = -1;
    };
    // Keyed by local id. Tiles that the tileset does not describe have no entry, and resolveGid
    // then leaves the defaults of MapTile in place.
    std::map<int, Tile> tiles;
};

// Serves both embedded tilesets and those in their own file. Image paths are taken relative to
// baseDir, the folder of whichever file describes the tileset. firstGid is not touched, since it
// belongs to the map's reference and the caller has set it.
bool readTileset(const JsonValue& ts, const fs::path& baseDir, const std::string& file, Tileset& out,
                 std::vector<std::string>& errors) {
    const std::size_t before = errors.size();
    if (!ts.isObject()) {
        errors.push_back(at({file, ts.line}, "a tileset must be an object"));
        return false;
    }
    std::int64_t count = 0;
    if (intMember(ts, "tilecount", file, count, errors) && (count < 0 || count > 1000000))
        errors.push_back(at({file, ts.line}, "'tilecount' is out of range"));
    // The clamp gives later lookups a usable count even after the range error above; a missing
    // count ends up as 0.
    out.tileCount = static_cast<std::uint32_t>(std::clamp<std::int64_t>(count, 0, 1000000));
    out.file = file;
    const std::string* image = stringMember(ts, "image");
    // Without an image of its own the tileset is a collection in which each tile may name a
    // picture. With one, tiles are cut from a single sheet and the local id doubles as the index
    // into it.
    out.imageCollection = image == nullptr;
    if (const JsonValue* tiles = ts.find("tiles")) {
        if (!tiles->isArray()) {
            errors.push_back(at({file, tiles->line}, "'tiles' must be a list"));
            return false;
        }
        for (const JsonValue& t : tiles->items) {
            std::int64_t id = 0;
            if (!t.isObject() || !intMember(t, "id", file, id, errors)) continue;
            if (id < 0 || id > 1000000) {
                errors.push_back(at({file, t.line}, "tile id " + std::to_string(id) + " is out of range"));
                continue;
            }
            Tileset::Tile tile;
            if (const std::string* img = stringMember(t, "image")) {
                const fs::path picture = baseDir / *img;
                // The file name supplies the number first, and a 'picture' property read further
                // down replaces it. So a tile showing 12-door.png gets 12 unless its property says
                // otherwise.
                tile.picture = pictureNumberOfFile(picture);
                std::error_code ec;
                // The error_code form does not throw on a file system error; it returns false, and
                // the image is then reported like a missing one.
                if (!fs::exists(picture, ec))
                    errors.push_back(at({file, t.line}, "tile " + std::to_string(id) + ": the image " +
                                                            picture.lexically_normal().string() +
                                                            " does not exist"));
            }
            std::vector<MapProperty> props;
            readProperties(t, file, props, errors);
            // Three names have a meaning here: 'tile', 'overlay' and 'picture'. Others are passed
            // over without a message, so designers can keep properties of their own.
            for (const auto& p : props) {
                if (p.name == "tile") {
                    if (!p.value.isString())
                        errors.push_back(at(p.where, "the property 'tile' must be a string"));
                    else
                        tile.tileName = p.value.text;
                } else if (p.name == "overlay") {
                    if (!p.value.isNumber() || !p.value.integral)
                        errors.push_back(at(p.where, "the property 'overlay' must be a whole number"));
                    else
                        tile.overlayCode = p.value.integer;
                } else if (p.name == "picture") {
                    if (!p.value.isNumber() || !p.value.integral)
                        errors.push_back(at(p.where, "the property 'picture' must be a whole number"));
                    else
                        tile.picture = p.value.integer;
                }
            }
            out.tiles[static_cast<int>(id)] = tile;
        }
    }
    if (image) {
        std::error_code ec;
        const fs::path sheet = baseDir / *image;
        if (!fs::exists(sheet, ec))
            errors.push_back(at({file, ts.line}, "the tileset image " + sheet.lexically_normal().string() +
                                                     " does not exist"));
    }
    return errors.size() == before;
}

// Collects six bits per character in acc and gives out a byte whenever eight are ready. AQID
// carries the values 0, 16, 8 and 3 and decodes to the bytes 1, 2 and 3. Bits left at the end that
// make no full byte are dropped, and the caller checks the length.
bool decodeBase64(const std::string& text, std::vector<std::uint8_t>& out) {
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    out.clear();
    std::uint32_t acc = 0;
    int bits = 0;
    for (char c : text) {
        // Padding and white space carry no data. Skipping them works because the byte count
        // follows from the bits gathered and not from the length of the text.
        if (c == '=' || c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        const int v = value(c);
        if (v < 0) return false;
        acc = (acc << 6) | static_cast<std::uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            // The bits wanted are the low eight after the shift. Older bits still in acc are cut
            // off by the cast, so acc never needs clearing.
            out.push_back(static_cast<std::uint8_t>(acc >> bits));
        }
    }
    return true;
}

// Fills out with one cell per map square, row after row, from either a list of numbers or
// uncompressed base64. Each cell keeps a line number for later messages. The gids are stored raw,
// flip bits included; resolveGid checks them afterwards.
bool readTileLayer(const JsonValue& layer, const std::string& file, int width, int height,
                   std::vector<MapCell>& out, std::vector<std::string>& errors) {
    const std::string* name = stringMember(layer, "name");
    const std::string what = "layer '" + (name ? *name : std::string()) + "'";
    std::int64_t w = width, h = height;
    // The layer's own size is optional. Presetting w and h to the map's size lets a layer without
    // one pass the comparison.
    intMember(layer, "width", file, w, errors, false);
    intMember(layer, "height", file, h, errors, false);
    if (w != width || h != height) {
        errors.push_back(at({file, layer.line}, what + " is " + std::to_string(w) + " x " +
                                                    std::to_string(h) + ", the map " + std::to_string(width) +
                                                    " x " + std::to_string(height)));
        return false;
    }
    const JsonValue* data = layer.find("data");
    if (!data) {
        errors.push_back(at({file, layer.line}, what + " has no 'data' (infinite maps are not supported)"));
        return false;
    }
    const std::size_t n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    out.assign(n, MapCell{});
    if (data->isArray()) {
        if (data->items.size() != n) {
            errors.push_back(at({file, data->line}, what + " holds " + std::to_string(data->items.size()) +
                                                        " cells, the map has " + std::to_string(n)));
            return false;
        }
        for (std::size_t i = 0; i < n; ++i) {
            const JsonValue& v = data->items[i];
            // The full 32-bit range is accepted here because flip flags sit in the top bits.
            // Refusing them now would hide the clearer message that resolveGid gives for a flipped
            // tile.
            if (!v.isNumber() || !v.integral || v.integer < 0 || v.integer > 0xFFFFFFFFll) {
                errors.push_back(at({file, v.line}, what + ": cell data must be tile numbers"));
                return false;
            }
            out[i] = MapCell{static_cast<std::uint32_t>(v.integer), v.line};
        }
        return true;
    }
    const std::string* encoding = stringMember(layer, "encoding");
    const std::string* compression = stringMember(layer, "compression");
    if (!data->isString() || !encoding || *encoding != "base64") {
        errors.push_back(at({file, data->line}, what + ": 'data' must be a list of tile numbers or base64"));
        return false;
    }
    if (compression && !compression->empty()) {
        errors.push_back(
            at({file, data->line}, what + " is compressed (" + *compression +
                                       "); save the map with the CSV or plain base64 layer format"));
        return false;
    }
    std::vector<std::uint8_t> bytes;
    // Four bytes per cell are needed, so a 10 by 10 map must decode to exactly 400 bytes. The loop
    // below relies on this for its indexing.
    if (!decodeBase64(data->text, bytes) || bytes.size() != n * 4) {
        errors.push_back(
            at({file, data->line}, what + ": the base64 data does not hold " + std::to_string(n) + " cells"));
        return false;
    }
    for (std::size_t i = 0; i < n; ++i) {
        // The bytes are little-endian, so 1, 1, 0, 0 reads as 257. The last byte is widened to
        // unsigned before the shift because 24 places could push its top bit into the sign of an
        // int.
        const std::uint32_t gid = bytes[i * 4] | bytes[i * 4 + 1] << 8 | bytes[i * 4 + 2] << 16 |
                                  static_cast<std::uint32_t>(bytes[i * 4 + 3]) << 24;
        // Base64 data sits in one string, so its cells share that string's line, while cells of a
        // list have their own.
        out[i] = MapCell{gid, data->line};
    }
    return true;
}

// Flattens group layers into one list in document order, leaving the groups themselves out. The
// pointers lead into the parsed document, which must outlive the list.
void collectLayers(const JsonValue& layers, const std::string& file, std::vector<const JsonValue*>& out,
                   std::vector<std::string>& errors, int depth = 0) {
    if (!layers.isArray()) {
        errors.push_back(at({file, layers.line}, "'layers' must be a list"));
        return;
    }
    for (const JsonValue& l : layers.items) {
        if (!l.isObject()) {
            errors.push_back(at({file, l.line}, "a layer must be an object"));
            continue;
        }
        const std::string* type = stringMember(l, "type");
        if (type && *type == "group") {
            // The depth limit bounds the recursion, however deeply a file nests its groups.
            if (const JsonValue* inner = l.find("layers"); inner && depth < 16)
                collectLayers(*inner, file, out, errors, depth + 1);
            continue;
        }
        out.push_back(&l);
    }
}

} // namespace

// Works in an order the later steps depend on: first the size, then the tilesets, then the layers,
// whose cells and objects need both. A wrong size ends the call, while most later mistakes let it
// go on to collect more messages.
bool loadTiledMap(const fs::path& path, TiledMap& out, std::vector<std::string>& errors) {
    out = TiledMap{};
    out.path = path.string();
    const std::string& file = out.path;
    JsonValue doc;
    if (!parseFile(path, false, doc, errors)) return false;
    const std::size_t before = errors.size();
    if (!doc.isObject()) {
        errors.push_back(at({file, doc.line}, "a Tiled map must be a JSON object"));
        return false;
    }
    if (const std::string* o = stringMember(doc, "orientation"); o && *o != "orthogonal")
        errors.push_back(at({file, doc.line}, "the map is " + *o + "; only orthogonal maps are supported"));
    if (const JsonValue* inf = doc.find("infinite"); inf && inf->isBool() && inf->boolean)
        errors.push_back(at({file, inf->line}, "the map is infinite; give it a fixed size"));
    std::int64_t w = 0, h = 0, tw = 0, th = 0;
    // A single & is used so that all four calls run and each missing member gets its message; &&
    // would stop at the first.
    const bool sized = intMember(doc, "width", file, w, errors) & intMember(doc, "height", file, h, errors) &
                       intMember(doc, "tilewidth", file, tw, errors) &
                       intMember(doc, "tileheight", file, th, errors);
    if (!sized) return false;
    // Checked as 64-bit values before they are narrowed to int. The limit also keeps the cell
    // count small, at most 136 times 136, or 18496.
    if (w < 1 || h < 1 || w > 136 || h > 136) {
        errors.push_back(at({file, doc.line}, "the map is " + std::to_string(w) + " x " + std::to_string(h) +
                                                  " cells; it must be 1 to 136 each way"));
        return false;
    }
    if (tw < 1 || th < 1 || tw > 4096 || th > 4096) {
        errors.push_back(at({file, doc.line}, "the tile size is out of range"));
        return false;
    }
    out.width = static_cast<int>(w);
    out.height = static_cast<int>(h);
    out.tileWidth = static_cast<int>(tw);
    out.tileHeight = static_cast<int>(th);

    // Tilesets: embedded or in their own files, relative to the map.
    std::vector<Tileset> tilesets;
    const fs::path mapDir = path.parent_path();
    if (const JsonValue* list = doc.find("tilesets")) {
        if (!list->isArray()) {
            errors.push_back(at({file, list->line}, "'tilesets' must be a list"));
        } else {
            for (const JsonValue& ref : list->items) {
                std::int64_t first = 0;
                if (!ref.isObject() || !intMember(ref, "firstgid", file, first, errors)) continue;
                Tileset ts;
                // Gid 0 stands for an empty cell, so a tileset can start at 1 at the earliest.
                ts.firstGid = static_cast<std::uint32_t>(std::max<std::int64_t>(first, 1));
                if (const std::string* source = stringMember(ref, "source")) {
                    // The source path is relative to the map, but images named inside the tileset
                    // are relative to the tileset's own folder, which is why readTileset gets
                    // tsPath's parent below.
                    const fs::path tsPath = (mapDir / *source).lexically_normal();
                    std::string ext = lower(tsPath.extension().string());
                    if (ext != ".tsj" && ext != ".json") {
                        errors.push_back(at({file, ref.line}, "the tileset " + *source +
                                                                  " is not in JSON form; save it as .tsj"));
                        continue;
                    }
                    JsonValue tsDoc;
                    if (!parseFile(tsPath, false, tsDoc, errors)) continue;
                    // The result is ignored because the mistakes are already in errors. The
                    // tileset is still kept, so cells that use it are not reported on top as
                    // belonging to nothing.
                    readTileset(tsDoc, tsPath.parent_path(), tsPath.string(), ts, errors);
                } else {
                    readTileset(ref, mapDir, file, ts, errors);
                }
                tilesets.push_back(std::move(ts));
            }
        }
    }
    // resolveGid needs ascending first gids to find the owner of a tile, and the file's order is
    // not relied upon.
    std::sort(tilesets.begin(), tilesets.end(), [](auto& a, auto& b) { return a.firstGid < b.firstGid; });

    // Checks one gid and, when it is good, records its tile in out.tiles. The tilesets are local
    // to this call, so what later code needs from them is copied into MapTile here.
    auto resolveGid = [&](std::uint32_t raw, const Where& where) -> bool {
        if (raw == 0) return true;
        // Tested before the tileset search because the flags make the number huge, and it would
        // otherwise be reported as belonging to no tileset.
        if (raw & kFlipBits) {
            errors.push_back(at(where, "a flipped or rotated tile; the game draws tiles only as they are"));
            return false;
        }
        // A map repeats the same few tiles over many cells, so a gid that resolved once is not
        // looked up again.
        if (out.tiles.count(raw)) return true;
        const Tileset* ts = nullptr;
        // There is no break, so the last tileset starting at or below raw wins. With first gids 1
        // and 101, gid 150 belongs to the second and has local id 49.
        for (const Tileset& t : tilesets)
            if (t.firstGid <= raw) ts = &t;
        if (!ts || raw - ts->firstGid >= std::max<std::uint32_t>(ts->tileCount, 1)) {
            errors.push_back(
                at(where, "tile number " + std::to_string(raw) + " belongs to no tileset of the map"));
            return false;
        }
        MapTile tile;
        tile.gid = raw;
        tile.tileset = ts->file;
        tile.localId = static_cast<int>(raw - ts->firstGid);
        if (auto it = ts->tiles.find(tile.localId); it != ts->tiles.end()) {
            tile.picture = it->second.picture;
            tile.tileName = it->second.tileName;
            tile.overlayCode = it->second.overlayCode;
        }
        // A sheet index has a meaning only for tiles cut from one image; for a collection the
        // field keeps its default.
        if (!ts->imageCollection) tile.sheetIndex = tile.localId;
        out.tiles.emplace(raw, tile);
        return true;
    };

    std::vector<const JsonValue*> layers;
    if (const JsonValue* l = doc.find("layers")) collectLayers(*l, file, layers, errors);
    bool haveTerrain = false;
    for (const JsonValue* layer : layers) {
        const std::string* type = stringMember(*layer, "type");
        // Lower case makes the match ignore how the designer wrote the name, so Terrain and
        // terrain are the same layer.
        const std::string name = lower(stringMember(*layer, "name") ? *stringMember(*layer, "name") : "");
        if (type && *type == "tilelayer") {
            std::vector<MapCell>* cells = nullptr;
            if (name == "terrain") {
                if (haveTerrain)
                    errors.push_back(at({file, layer->line}, "a second tile layer named 'terrain'"));
                // Set before the cells are read, so a terrain layer with bad data is not also
                // reported as missing at the end.
                haveTerrain = true;
                cells = &out.terrain;
                out.terrainWhere = {file, layer->line};
            } else if (name == "overlay") {
                if (out.hasOverlay)
                    errors.push_back(at({file, layer->line}, "a second tile layer named 'overlay'"));
                out.hasOverlay = true;
                cells = &out.overlay;
                out.overlayWhere = {file, layer->line};
            } else {
                errors.push_back(
                    at({file, layer->line},
                       "tile layer '" + name + "': the game has only the layers 'terrain' and 'overlay'"));
                continue;
            }
            if (!readTileLayer(*layer, file, out.width, out.height, *cells, errors)) continue;
            // A good gid is recorded once however many cells use it, but a bad one is reported for
            // each cell, since failures are not remembered.
            for (const MapCell& c : *cells)
                resolveGid(c.gid, {file, c.line});
        } else if (type && *type == "objectgroup") {
            const JsonValue* objects = layer->find("objects");
            if (!objects) continue;
            if (!objects->isArray()) {
                errors.push_back(at({file, objects->line}, "'objects' must be a list"));
                continue;
            }
            for (const JsonValue& o : objects->items) {
                if (!o.isObject()) {
                    errors.push_back(at({file, o.line}, "an object must be a JSON object"));
                    continue;
                }
                MapObject obj;
                obj.where = {file, o.line};
                std::int64_t id = 0;
                intMember(o, "id", file, id, errors, false);
                obj.id = static_cast<int>(id);
                if (const std::string* n = stringMember(o, "name")) obj.name = *n;
                // A missing or non-numeric member counts as 0, so a point object without a size
                // has its centre at its own position.
                auto num = [&](const char* key) {
                    const JsonValue* v = o.find(key);
                    return v && v->isNumber() ? v->number : 0.0;
                };
                const double x = num("x"), y = num("y"), ow = num("width"), oh = num("height");
                // An object belongs to the cell under its centre. With 32 pixel tiles, a 32 by 32
                // rectangle at 64, 96 has its centre at 80, 112 and lands in cell 2, 3. A tile
                // object at the same place has its centre at 80, 80 and lands in cell 2, 2.
                double cx = x + ow / 2, cy = y + oh / 2;
                if (const JsonValue* g = o.find("gid")) {
                    if (!g->isNumber() || !g->integral || g->integer < 0 || g->integer > 0xFFFFFFFFll) {
                        errors.push_back(at({file, g->line}, "'gid' must be a tile number"));
                    } else if (g->integer & kFlipBits) {
                        errors.push_back(at({file, g->line},
                                            "a flipped tile object; the game draws pictures as they are"));
                    } else {
                        resolveGid(static_cast<std::uint32_t>(g->integer), {file, g->line});
                    }
                    cy = y - oh / 2; // tile objects hang up from their bottom-left corner
                }
                // This must come before the division below, because the cast to int rounds towards
                // zero and would move a centre just left of or above the map into cell 0. The far
                // edges are excluded, as cell numbers stop at width and height less one.
                if (cx < 0 || cy < 0 || cx >= double(out.width) * out.tileWidth ||
                    cy >= double(out.height) * out.tileHeight) {
                    errors.push_back(
                        at(obj.where, "object " + std::to_string(obj.id) + " lies outside the map"));
                    continue;
                }
                obj.cellX = static_cast<int>(cx / out.tileWidth);
                obj.cellY = static_cast<int>(cy / out.tileHeight);
                readProperties(o, file, obj.properties, errors);
                out.objects.push_back(std::move(obj));
            }
        } else if (type && *type == "imagelayer") {
            // A picture for the designer's eyes only; the game has no such layer.
        } else {
            errors.push_back(at({file, layer->line}, "a layer of unknown type"));
        }
    }
    if (!haveTerrain) errors.push_back(at({file, doc.line}, "the map has no tile layer named 'terrain'"));
    return errors.size() == before;
}

// ---- definitions --------------------------------------------------------------------------------

const Definition* Section::find(const std::string& name) const {
    // The index maps a name to a position in items, so items keeps the order of definition while
    // lookup goes by name.
    auto it = index.find(name);
    return it == index.end() ? nullptr : &items[it->second];
}

namespace {

// Walks the include tree depth first and merges each file into out. A file is in inProgress while
// it or its includes are being read and moves to loaded afterwards.
struct DefinitionLoader {
    Definitions& out;
    std::vector<std::string>& errors;
    std::set<std::string> loaded, inProgress;

    // from is the place of the include entry and is null for the level file alone. The result
    // covers this file's own parse and shape; mistakes in its includes or sections show only in
    // errors.
    bool load(const fs::path& path, bool isLevelFile, const Where* from) {
        // The normal form is worked out from the text of the path, so a/../b.json and b.json count
        // as one file.
        const fs::path canonical = path.lexically_normal();
        const std::string key = canonical.string();
        // from can be used without a null check because nothing is in progress when the level file
        // itself is loaded.
        if (inProgress.count(key)) {
            errors.push_back(at(*from, "including " + key + " again makes a circle of includes"));
            return false;
        }
        // Two files may include the same third one. It is read the first time and skipped after
        // that, as its definitions would otherwise be reported as given twice.
        if (loaded.count(key)) return true;
        std::error_code ec;
        if (from && !fs::exists(canonical, ec)) {
            errors.push_back(at(*from, "the included file " + key + " does not exist"));
            return false;
        }
        inProgress.insert(key);
        out.files.push_back(key);
        // file and doc stay in use while includes add more entries to the same containers, and
        // definitions point to them afterwards. Both containers must therefore leave existing
        // elements where they are when they grow.
        const std::string* file = &out.files.back();
        JsonValue& doc = out.documents.emplace_back();
        bool ok = parseFile(canonical, true, doc, errors);
        if (ok && !doc.isObject()) {
            errors.push_back(at({*file, doc.line}, "a definitions file must be one JSON object"));
            ok = false;
        }
        if (ok) {
            // Stays unset when the level file does not parse or is not an object, so users of
            // level must first see loadDefinitions succeed.
            if (isLevelFile) out.level = &doc;
            // Includes first, so that their settings are the ones the file itself may override.
            if (const JsonValue* inc = doc.find("include")) {
                if (!inc->isArray()) {
                    errors.push_back(at({*file, inc->line}, "'include' must be a list of file names"));
                } else {
                    for (const JsonValue& name : inc->items) {
                        if (!name.isString()) {
                            errors.push_back(
                                at({*file, name.line}, "'include' must be a list of file names"));
                            continue;
                        }
                        Where w{*file, name.line};
                        // The include path is relative to the folder of the file that names it. A
                        // failed include leaves ok alone, since its message is already in the
                        // list.
                        load(canonical.parent_path() / name.text, false, &w);
                    }
                }
            }
            for (const auto& [k, v] : doc.members) {
                // These keys are accepted without looking at their values, which are read later
                // through out.level. An included file may not have them.
                static const std::set<std::string> levelKeys = {"level", "map", "intro", "classes"};
                if (k == "include") continue;
                if (k == "tiles")
                    section(v, *file, out.tiles, "tile type");
                else if (k == "kinds")
                    section(v, *file, out.kinds, "kind");
                else if (k == "entities")
                    section(v, *file, out.entities, "entity");
                else if (k == "quests")
                    section(v, *file, out.quests, "quest");
                else if (k == "settings")
                    settings(v, *file);
                else if (levelKeys.count(k)) {
                    if (!isLevelFile)
                        errors.push_back(at({*file, v.line},
                                            "'" + k + "' belongs in a level file, not in an included one"));
                } else if (k.rfind("//", 0) == 0 || k == "comment") {
                    // A remark kept in the data.
                } else {
                    errors.push_back(at({*file, v.line},
                                        "unknown key '" + k +
                                            "' (known: include, settings, tiles, kinds, entities, quests" +
                                            (isLevelFile ? ", level, map, intro, classes)" : ")")));
                }
            }
        }
        inProgress.erase(key);
        // A file that failed is marked too, so a second include of it does not repeat the same
        // messages.
        loaded.insert(key);
        return ok;
    }

    // Files the entries of one section under their names. Unlike settings, a definition cannot be
    // overridden: a name met again is an error, even across files.
    void section(const JsonValue& v, const std::string& file, Section& s, const char* what) {
        if (!v.isObject()) {
            errors.push_back(
                at({file, v.line}, std::string("the ") + what + " definitions must be an object of names"));
            return;
        }
        for (const auto& [name, body] : v.members) {
            if (!body.isObject()) {
                errors.push_back(
                    at({file, body.line}, std::string(what) + " '" + name + "' must be an object"));
                continue;
            }
            if (name.empty()) {
                errors.push_back(at({file, body.line}, std::string("a ") + what + " needs a name"));
                continue;
            }
            // Checked before the index is written, so the first definition stays and its place can
            // be given in the message.
            if (const Definition* first = s.find(name)) {
                errors.push_back(at({file, body.line}, std::string(what) + " '" + name +
                                                           "' is defined twice (first at " +
                                                           first->where().str() + ")"));
                continue;
            }
            // The position must be taken before the push, when the size equals the index the new
            // item will get.
            s.index[name] = s.items.size();
            s.items.push_back(Definition{name, &body, &file});
        }
    }

    void settings(const JsonValue& v, const std::string& file) {
        if (!v.isObject()) {
            errors.push_back(at({file, v.line}, "'settings' must be an object"));
            return;
        }
        // Plain assignment makes the latest value win. Includes are merged first, so if an
        // included file sets spareRows to 40 and the level file sets it to 60, 60 remains. The
        // file name is stored alongside so that a message points at the file that won.
        for (const auto& [name, value] : v.members)
            out.settings[name] = {&value, &file};
    }
};

} // namespace

// Adds to out without clearing it, so it expects a fresh object. The level file is entered before
// its includes and so comes first in files, which readSettings depends on.
bool loadDefinitions(const fs::path& levelFile, Definitions& out, std::vector<std::string>& errors) {
    out.path = levelFile.lexically_normal().string();
    const std::size_t before = errors.size();
    DefinitionLoader loader{out, errors, {}, {}};
    loader.load(levelFile, true, nullptr);
    // The list is compared instead of using load's result, which does not cover mistakes in
    // includes and sections.
    return errors.size() == before;
}

} // namespace levelc
