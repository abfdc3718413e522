/*
 * Turns decoded level data and pack pictures into opaque RGBA pixels. A caller fills a
 * RenderableLevel with loadRenderableLevel, which makes sure the map layers are there, and hands
 * it to renderLevel; the contact sheet needs only the pack. Both renderers keep a PictureCache for
 * the length of one call and draw through image pointers it lends, so those pointers must not
 * outlive the call. The output is sized and cleared before anything is drawn, since the drawing
 * helpers clip to its size and write over what it holds.
 */
#include "level_render.h"

#include "gfx/image.h"
#include "pack_builder.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

namespace levelc {

namespace {

constexpr int kTilePixels = 48;
// Entity positions are in fifths of a pixel, so one 48-pixel cell spans 240 units.
constexpr int kUnitsPerPixel = 5;
constexpr std::uint32_t kFontPicture = 109;
// Status icon i is picture 5056 + i and overlay m is picture 6056 + m, so each set relies on
// consecutive numbers.
constexpr std::uint32_t kFirstStatusIcon = 5056;
constexpr std::uint32_t kFirstOverlay = 6056;

// Returns false in every case, so a caller can report and leave in one statement; a null error
// drops the message.
bool fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

void clearPicture(RgbaPicture& p, int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    p.width = width;
    p.height = height;
    // The cast comes first so that the byte count is multiplied as size_t and not as int.
    p.pixels.assign(static_cast<std::size_t>(width) * height * 4, 0);
    for (std::size_t i = 0; i < p.pixels.size(); i += 4) {
        p.pixels[i] = r;
        p.pixels[i + 1] = g;
        p.pixels[i + 2] = b;
        p.pixels[i + 3] = 255;
    }
}

// The loops cover only the overlap with the picture, so a rectangle that lies outside it, or has
// no width or height, writes nothing.
void fillRect(RgbaPicture& p, int x, int y, int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    for (int j = std::max(0, y); j < std::min(p.height, y + h); ++j)
        for (int i = std::max(0, x); i < std::min(p.width, x + w); ++i) {
            std::uint8_t* q = &p.pixels[(static_cast<std::size_t>(j) * p.width + i) * 4];
            q[0] = r;
            q[1] = g;
            q[2] = b;
            q[3] = 255;
        }
}

// As the game's opaque blit: the source pixels whose alpha is 255 replace the destination, the rest
// leave it; (x, y) receives the source rectangle's top-left pixel. Clipped to both pictures.
void blit(RgbaPicture& dst, const Image& src, int sx, int sy, int w, int h, int x, int y) {
    if (!src.pixels) return;
    for (int j = 0; j < h; ++j) {
        const int srcY = sy + j, dstY = y + j;
        if (srcY < 0 || srcY >= src.height || dstY < 0 || dstY >= dst.height) continue;
        for (int i = 0; i < w; ++i) {
            const int srcX = sx + i, dstX = x + i;
            if (srcX < 0 || srcX >= src.width || dstX < 0 || dstX >= dst.width) continue;
            const std::uint8_t* p =
                src.pixels.get() + (static_cast<std::size_t>(srcY) * src.width + srcX) * 4;
            // Anything short of full opacity is a hole. The copied alpha is therefore 255, and an
            // opaque destination stays opaque.
            if (p[3] != 255) continue;
            std::memcpy(&dst.pixels[(static_cast<std::size_t>(dstY) * dst.width + dstX) * 4], p, 4);
        }
    }
}

// As the game's text: glyphs stamped from the 16 x 16 cells of the font sheet, one flat colour;
// the cell's first column is never drawn; the pen moves characterWidth - 2 after every character.
void drawText(RgbaPicture& dst, const Image* font, const std::u16string& text, int x, int y,
              int characterWidth, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    if (!font || !font->pixels) return;
    const int cw = font->width >> 4, ch = font->height >> 4;
    int pen = x;
    for (char16_t c : text) {
        // Spaces and characters above 255, which have no cell to draw from, leave no mark but
        // still move the pen.
        if (c != u' ' && c < 256) {
            // The sheet is read in character order: 'A' is 65, so its cell is column 1 of row 4.
            const int col = c % 16, row = c / 16;
            for (int j = 0; j < ch; ++j)
                for (int i = 1; i < cw; ++i) {
                    const int sx = col * cw + i, sy = row * ch + j;
                    // Cell column 1 lands on the pen itself, because column 0 is skipped.
                    const int dx = pen + i - 1, dy = y + j;
                    if (dx < 0 || dy < 0 || dx >= dst.width || dy >= dst.height) continue;
                    // Any alpha but 0 counts as ink, unlike in blit, which wants 255; the sheet's
                    // own colour is ignored.
                    if (font->pixels[(static_cast<std::size_t>(sy) * font->width + sx) * 4 + 3] == 0)
                        continue;
                    std::uint8_t* q = &dst.pixels[(static_cast<std::size_t>(dy) * dst.width + dx) * 4];
                    q[0] = r;
                    q[1] = g;
                    q[2] = b;
                    q[3] = 255;
                }
        }
        pen += characterWidth - 2;
    }
}

// The pictures of a pack, decoded once and prepared the way the game prepares them.
class PictureCache {
  public:
    // Keeps a reference, so the pack must outlive the cache.
    explicit PictureCache(const platform::ResourcePack& pack) : pack_(pack) {}
    enum class Prep { Tile, Sheet, Overlay, Keyed };
    // The key pairs the number with the preparation, because one picture keyed or resized
    // differently is a different image. The result belongs to the cache and stays valid as long as
    // the cache lives, since entries are never removed; it is null when the picture cannot be had.
    const Image* get(std::uint32_t number, Prep prep) {
        const auto key = std::pair{number, static_cast<int>(prep)};
        auto it = cache_.find(key);
        if (it != cache_.end()) return it->second.get();
        auto image = std::make_unique<Image>();
        const auto bytes = pack_.find(platform::ResourceType::Bin, number);
        if (bytes.empty() || !decodePicture(*image, bytes)) {
            missing_.push_back(number);
            // Remembering the failure as null keeps later calls from decoding again and from
            // listing the number again for the same preparation.
            cache_[key] = nullptr;
            return nullptr;
        }
        switch (prep) {
        // Tiles get no colour key, so the key colour is an ordinary colour in them. Tiles and
        // overlays are forced to one cell whatever their own size, while sheets keep their
        // proportions.
        case Prep::Tile:
            resizeImage(*image, kTilePixels, kTilePixels);
            break;
        case Prep::Sheet:
            applyColorKey(*image, 255, 0, 255);
            resizeImage(*image, image->width * 2, image->height * 2);
            break;
        case Prep::Overlay:
            applyColorKey(*image, 255, 0, 255);
            resizeImage(*image, kTilePixels, kTilePixels);
            break;
        case Prep::Keyed:
            applyColorKey(*image, 255, 0, 255);
            break;
        }
        const Image* result = image.get();
        cache_[key] = std::move(image);
        return result;
    }
    const std::vector<std::uint32_t>& missing() const { return missing_; }

  private:
    const platform::ResourcePack& pack_;
    std::map<std::pair<std::uint32_t, int>, std::unique_ptr<Image>> cache_;
    std::vector<std::uint32_t> missing_;
};

// An index outside the list or an empty slot gives an empty string, for which drawText draws
// nothing. A text must end in a zero character, which is what stops the loop.
std::u16string textOf(const LevelData& level, int index) {
    std::u16string s;
    if (index < 0 || index >= static_cast<int>(level.texts.size()) || !level.texts[index]) return s;
    for (const char16_t* c = level.texts[index].get(); *c; ++c)
        s += *c;
    return s;
}

// A 3 x 5 digit font for the numbers of the contact sheet, so that it needs no font picture.
constexpr const char* kDigits[10] = {
    "111101101101111", "010110010010111", "111001111100111", "111001111001111", "101101111001001",
    "111100111001111", "111100111101111", "111001001001001", "111101111101111", "111101111001111"};

// Each digit takes four columns, three of glyph and one blank: at scale 2 the digits start 8
// pixels apart and stand 10 high. Character j * 3 + i of a glyph is column i of row j.
void drawNumber(RgbaPicture& p, std::uint32_t number, int x, int y, int scale) {
    const std::string digits = std::to_string(number);
    for (std::size_t d = 0; d < digits.size(); ++d) {
        const char* glyph = kDigits[digits[d] - '0'];
        for (int j = 0; j < 5; ++j)
            for (int i = 0; i < 3; ++i)
                if (glyph[j * 3 + i] == '1')
                    fillRect(p, x + static_cast<int>(d) * 4 * scale + i * scale, y + j * scale, scale, scale,
                             255, 255, 255);
    }
}

} // namespace

bool buildPackInMemory(const std::string& resourcesDir, std::vector<std::uint8_t>& pack, std::string* error) {
    packbuild::Build build;
    build.root = resourcesDir;
    if (packbuild::buildPack(build, pack)) return true;
    std::string all;
    for (const std::string& e : build.errors)
        all += (all.empty() ? "" : "\n") + e;
    // A build that fails without listing an error still yields a message.
    return fail(error, all.empty() ? resourcesDir + ": the build failed" : all);
}

bool loadRenderableLevel(const platform::ResourcePack& pack, const std::string& what, RenderableLevel& out,
                         std::string* error) {
    out = RenderableLevel{};
    // The span below is only a view, into the pack for a number or into this vector for a file, so
    // the vector is declared outside the branch that fills it.
    std::vector<std::uint8_t> fileBytes;
    std::span<const std::uint8_t> bytes;
    bool readMap = true;
    // The limit of five digits keeps stoi within the range of int. Such an argument is taken as a
    // resource even if a file has that name; a path such as ./6005 reaches the file.
    bool isNumber = !what.empty() && what.size() <= 5 && std::all_of(what.begin(), what.end(), ::isdigit);
    if (isNumber) {
        const int n = std::stoi(what);
        if (n < 6000 || n > 6019) return fail(error, what + ": a level resource is 6000 to 6019");
        bytes = pack.find(platform::ResourceType::Bin, static_cast<std::uint32_t>(n));
        if (bytes.empty()) return fail(error, "resource " + what + ": not in the pack");
        // Resources come in runs of five, one run for each class, and only the first run is read
        // with map layers: 6003 gives 3 / 5 = 0, while 6007 gives 7 / 5 = 1 and needs the map
        // fetched below.
        readMap = (n - 6000) / 5 == 0;
        out.name = "resource " + what;
        std::string why;
        LevelDecodeReport report;
        if (!decodeLevel(bytes, readMap, out.level, out.pictureIds, &why, &report))
            return fail(error, out.name + ": " + why);
    } else {
        std::string why;
        if (!packbuild::readFile(what, fileBytes, &why)) return fail(error, why);
        bytes = fileBytes;
        out.name = what;
        // A file does not say whether it carries the map layers: the reading that ends at its last
        // byte is the right one.
        LevelDecodeReport report;
        if (decodeLevel(bytes, true, out.level, out.pictureIds, &why, &report) && report.endedAtLastByte()) {
            readMap = true;
        } else if (decodeLevel(bytes, false, out.level, out.pictureIds, &why, &report) &&
                   report.endedAtLastByte()) {
            readMap = false;
        } else {
            return fail(error, what + ": not a level resource (" + why + ")");
        }
    }
    if (!readMap) {
        const int level = out.level.levelNumber;
        // This range keeps the number computed below within 6000 to 6004, the class-0 resources;
        // level 3 takes its map from 6002.
        if (level < 1 || level > 5)
            return fail(error, out.name + ": level number " + std::to_string(level) + " is not 1 to 5");
        const auto mapBytes =
            pack.find(platform::ResourceType::Bin, static_cast<std::uint32_t>(6000 + level - 1));
        if (mapBytes.empty())
            return fail(error, out.name + ": its map is in resource " + std::to_string(6000 + level - 1) +
                                   ", which the pack lacks");
        std::string why;
        // The picture list is not passed, so it stays that of the requested level and not of the
        // resource the map comes from.
        if (!decodeLevelMap(mapBytes, out.level, &why))
            return fail(error, "resource " + std::to_string(6000 + level - 1) + ": " + why);
    }
    return true;
}

bool renderLevel(const platform::ResourcePack& pack, const RenderableLevel& in, RgbaPicture& out,
                 std::vector<std::uint32_t>* missing, std::string* error) {
    const LevelData& level = in.level;
    // A cell takes two neighbouring values of a map row, the tile at 2 * c and the occupant at 2 *
    // c + 1, so there are half as many cells as values.
    const int width = level.mapValuesPerRow / 2, height = level.mapRows;
    if (!level.hasMap || width <= 0 || height <= 0) return fail(error, in.name + ": no map layers");
    const int T = level.tileTypeCount, A = level.animationCount;
    // The list holds T tile pictures first, then A animation sheets. This one check covers the
    // later lookups at tile and at T + d, where tile is held below T and d below A.
    if (static_cast<int>(in.pictureIds.size()) < T + A)
        return fail(error, in.name + ": the picture list is short");
    PictureCache pictures(pack);
    clearPicture(out, width * kTilePixels, height * kTilePixels, 0, 0, 0);

    // Without a valid overlay row both stay 0, and then no index passes the test against
    // overlayCount, so no overlay is drawn.
    int overlayPerGroup = 0, overlayCount = 0;
    if (level.overlaySheetRow >= 0 && level.overlaySheetRow < A) {
        overlayPerGroup = level.animations[level.overlaySheetRow][2];
        overlayCount = level.animations[level.overlaySheetRow][1] * overlayPerGroup;
    }
    // Tiles, each followed by its overlay.
    for (int row = 0; row < height; ++row)
        for (int c = 0; c < width; ++c) {
            const int tile = level.mapCells[row][2 * c];
            const int x = c * kTilePixels, y = row * kTilePixels;
            // A tile value outside the list, or a picture that cannot be had, leaves the ground
            // black; the overlay is still tried.
            if (tile >= 0 && tile < T)
                if (const Image* img = pictures.get(in.pictureIds[tile], PictureCache::Prep::Tile))
                    blit(out, *img, 0, 0, img->width, img->height, x, y);
            if (!level.hasOverlay || level.overlayCells.empty()) continue;
            const int v = level.overlayCells[row][c];
            if (v == 0) continue;
            // The bits from 4 up choose a group and the low three bits a place in it, counted from
            // 1. With 4 overlays a group, 0x23 gives 2 * 4 + 3 - 1 = 10, which is picture 6066.
            const int m = (v >> 4) * overlayPerGroup + (v & 7) - 1;
            if (m < 0 || m >= overlayCount) continue;
            if (const Image* img =
                    pictures.get(kFirstOverlay + static_cast<std::uint32_t>(m), PictureCache::Prep::Overlay))
                blit(out, *img, 0, 0, img->width, img->height, x, y);
        }

    // Actors, as the map view draws them: centred on their position, the frame chosen by kind,
    // action, animation frame and facing; then status icons or the name label.
    const Image* font = pictures.get(kFontPicture, PictureCache::Prep::Keyed);
    // Actors need a second pass over the map, because one can reach beyond its cell and a tile
    // drawn later would cover it.
    for (int row = 0; row < height; ++row)
        for (int c = 0; c < width; ++c) {
            const int e = level.mapCells[row][2 * c + 1];
            // The lookups form a chain: occupant to entity, entity to kind, and action column to
            // animation row. Each index is checked before the next table is read, and a bad one
            // leaves the actor out.
            if (e < 0 || e >= level.entityCount) continue;
            const std::int16_t* entity = level.entities[e];
            const int kind = entity[0];
            if (kind < 0 || kind >= level.kindCount) continue;
            const int actionColumn = entity[4];
            if (actionColumn < 0 || actionColumn > 4) continue;
            const int d = level.kinds[kind][actionColumn];
            if (d < 0 || d >= A) continue;
            const std::int16_t* sheet = level.animations[d];
            const int facings = std::max<int>(sheet[2], 1);
            // At least one frame, so that the division for frameWidth below cannot be by zero; a
            // zero in sheet[3] also gives one frame.
            const int frames = std::max(1, sheet[3] ? sheet[1] * sheet[2] / sheet[3] : 1);
            // Scales degrees to a facing: 90 with 8 facings gives 90 * 8 / 360 = 2.
            const int facing = entity[27] * facings / 360;
            // The facings of one animation frame lie side by side, so animation frame 3 with 8
            // facings and facing 2 is sheet frame 26. A frame past the end of the sheet draws
            // nothing, as blit skips source columns outside the picture.
            const int frame = entity[5] * facings + facing;
            const Image* img = pictures.get(in.pictureIds[T + d], PictureCache::Prep::Sheet);
            if (!img) continue;
            const int frameWidth = img->width / frames;
            // A position of 600 units is pixel 120, the middle of cell 2, which covers pixels 96
            // to 143.
            const int x = entity[1] / kUnitsPerPixel, y = entity[2] / kUnitsPerPixel;
            const int left = x - frameWidth / 2, top = y - img->height / 2;
            blit(out, *img, frame * frameWidth, 0, frameWidth, img->height, left, top);
            const int category = level.kinds[kind][0];
            // Going through the unsigned type keeps 0x8000 a single bit; a negative value would
            // widen with the higher bits set.
            const int bits = static_cast<std::uint16_t>(entity[24]);
            // Values 0 and -1 show no icon and go on to the label; as flags, -1 would match every
            // row of the table.
            if ((category == 5 || category == 6 || category == 7) && entity[24] != 0 && entity[24] != -1) {
                static const std::pair<unsigned, int> icons[] = {{0x100, 5},  {0x200, 4},  {0x400, 7},
                                                                 {0x800, 6},  {0x1000, 3}, {0x2000, 2},
                                                                 {0x4000, 9}, {0x8000, 8}};
                // Icons share one spot, so with several flags set a later icon covers an earlier
                // one where it is opaque.
                auto icon = [&](int i) {
                    if (const Image* ic = pictures.get(kFirstStatusIcon + static_cast<std::uint32_t>(i),
                                                       PictureCache::Prep::Keyed))
                        blit(out, *ic, 0, 0, ic->width, ic->height, x - 8, y - 48);
                };
                // Values 1 and 2 are compared whole, not as bits, so 3 shows neither. The flags in
                // the table are tested one by one: 0x300 draws icon 5, then icon 4 over it.
                if (bits == 1) icon(0);
                if (bits == 2) icon(1);
                for (auto [bit, i] : icons)
                    if (bits & bit) icon(i);
                // An actor that gets here has no name label, even if no icon matched.
                continue;
            }
            if (entity[30] & 2)
                drawText(out, font, textOf(level, entity[3]), left, top - 10, 12, 0, 255, 255);
        }
    // Replaces the caller's list, and only on success.
    if (missing) *missing = pictures.missing();
    return true;
}

bool renderContactSheet(const platform::ResourcePack& pack, RgbaPicture& out, std::string* error,
                        int rowWidth) {
    PictureCache pictures(pack);
    struct Placed {
        std::uint32_t number;
        const Image* image;
        int x, y;
    };
    std::vector<Placed> placed;
    constexpr int kGap = 8, kLabel = 16, kScale = 2;
    // Layout comes first and painting second, because the size of the sheet is known only once the
    // last picture is placed. The image pointers kept in between belong to the cache above.
    int x = kGap, y = kGap, lineHeight = 0, width = rowWidth;
    for (const auto& e : pack.entries()) {
        if (e.type != platform::ResourceType::Bin || (e.number >= 6000 && e.number <= 6019)) continue;
        const Image* img = pictures.get(e.number, PictureCache::Prep::Keyed);
        // Resources that do not decode as pictures are passed over without a message.
        if (!img) continue;
        // The minimum of 40 leaves room for a five-digit number, which takes 4 * 8 + 6 = 38 pixels
        // at scale 2.
        const int w = std::max(img->width * kScale, 40), h = img->height * kScale + kLabel;
        // The first picture of a line is never wrapped, so one wider than rowWidth gets a line of
        // its own.
        if (x > kGap && x + w > rowWidth) {
            x = kGap;
            y += lineHeight + kGap;
            lineHeight = 0;
        }
        placed.push_back({e.number, img, x, y});
        // The sheet widens to hold the right margin: a line that ends at 1600 makes it 1608 wide.
        width = std::max(width, x + w + kGap);
        x += w + kGap;
        lineHeight = std::max(lineHeight, h);
    }
    if (placed.empty()) return fail(error, "the pack holds no pictures");
    clearPicture(out, width, y + lineHeight + kGap, 40, 40, 48);
    for (const Placed& p : placed) {
        const int w = p.image->width * kScale, h = p.image->height * kScale;
        // A checkerboard shows what the colour key makes transparent.
        for (int j = 0; j < h; j += 8)
            for (int i = 0; i < w; i += 8) {
                // Both i and j are multiples of 8, so the shade alternates along rows and columns
                // alike.
                const std::uint8_t shade = ((i + j) / 8) % 2 ? 96 : 72;
                fillRect(out, p.x + i, p.y + j, std::min(8, w - i), std::min(8, h - j), shade, shade, shade);
            }
        Image big;
        big.width = p.image->width;
        big.height = p.image->height;
        big.pixels = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(big.width) * big.height * 4);
        std::memcpy(big.pixels.get(), p.image->pixels.get(),
                    static_cast<std::size_t>(big.width) * big.height * 4);
        // The colour key leaves transparent pixels at alpha 0; scale them by hand so none is lost.
        Image scaled;
        scaled.width = w;
        scaled.height = h;
        scaled.pixels = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(w) * h * 4);
        // Integer division turns each source pixel into a 2 x 2 block: columns 6 and 7 both read
        // source column 3.
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i)
                std::memcpy(&scaled.pixels[(static_cast<std::size_t>(j) * w + i) * 4],
                            &big.pixels[(static_cast<std::size_t>(j / kScale) * big.width + i / kScale) * 4],
                            4);
        blit(out, scaled, 0, 0, w, h, p.x, p.y);
        drawNumber(out, p.number, p.x, p.y + h + 3, 2);
    }
    return true;
}

} // namespace levelc
