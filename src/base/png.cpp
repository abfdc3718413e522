/*
 * Turns PNG bytes into 8-bit RGBA pictures and back through libpng, in memory on both sides.
 * readPng loads a file whole and passes it to decodePng, which checks the signature, creates the
 * libpng state and lets readPngRows pull bytes through readBytes; encodePng mirrors this with
 * writePngRows and writeBytes. A libpng error stores its text in the PngState of the outer
 * function and jumps back to the setjmp of the rows function, which returns false. The outer
 * function then destroys the libpng state, empties its output and reports the stored text through
 * fail.
 */
#include "base/png.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>

// libpng reports errors by longjmp. Everything with a destructor lives in the outer functions;
// the functions that call setjmp hold only plain data, so a longjmp skips no destructor and no
// local they read afterwards has changed since setjmp.

namespace {

constexpr std::uint32_t kMaxEdge = 16384;                 // wider or taller PNGs are refused
constexpr std::uint64_t kMaxPixels = 64ull * 1024 * 1024; // and so are larger ones

// Holds a copy of the error text, because the outer functions destroy the libpng state before they
// build their message.
struct PngState {
    char message[200] = {};
};

// libpng requires that an error handler does not return, so this one ends in a jump to the setjmp
// of the running rows function. Text beyond 199 characters is cut off.
void onError(png_structp png, png_const_charp message) {
    auto* state = static_cast<PngState*>(png_get_error_ptr(png));
    std::snprintf(state->message, sizeof state->message, "%s", message ? message : "PNG error");
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {} // warnings do not stop a read

// Returns false in every case, so a caller can report and leave in one statement; a null error
// drops the text.
bool fail(std::string* error, const std::string& path, const std::string& what) {
    if (error) *error = path + ": " + what;
    return false;
}

struct ReadResult {
    bool headerRead = false;
    std::uint32_t width = 0, height = 0;
};

// Reads the header, sets up the conversion to 8-bit RGBA and then the rows into storage that the
// caller sized through sizeRows. Returns false on a libpng error (message in state).
using SizeRows = bool (*)(void* context, std::uint32_t width, std::uint32_t height, png_bytep** rows);

// The bytes a PNG is read from; a read past their end is a libpng error.
struct ByteSource {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at;
};
void readBytes(png_structp png, png_bytep out, png_size_t length) {
    auto* source = static_cast<ByteSource*>(png_get_io_ptr(png));
    // at starts at 8 and never passes size, so the subtraction cannot wrap, whereas at + length
    // could for a huge length.
    if (source->size - source->at < length) png_error(png, "the PNG ends too soon");
    std::memcpy(out, source->data + source->at, length);
    source->at += length;
}

// The bytes a PNG is written to.
void writeBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    try {
        out->insert(out->end(), data, data + length);
    } catch (const std::bad_alloc&) {
        png_error(png, "out of memory");
    }
}
// The bytes are already in memory. The function must still be given, since libpng replaces a null
// one with a default that treats the io pointer as a FILE.
void flushBytes(png_structp) {}

bool readPngRows(png_structp png, png_infop info, ByteSource* source, ReadResult* result, SizeRows sizeRows,
                 void* context, PngState* state) {
    // Must come before any libpng call that can fail: an error in one of the calls below resumes
    // here with a non-zero value.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, source, readBytes);
    // decodePng has checked the 8 signature bytes and starts the source after them, so libpng must
    // not expect them again.
    png_set_sig_bytes(png, 8);
    png_set_user_limits(png, kMaxEdge, kMaxEdge);
    png_read_info(png, info);

    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    const int colorType = png_get_color_type(png, info);

    // Pixel values are taken as stored: no gamma or colour-space conversion.
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (bitDepth == 16) png_set_scale_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    // Pixels with no alpha of their own get 255 as a fourth byte: an 8-bit grey of 80 ends up as
    // 80, 80, 80, 255. Where a tRNS chunk exists, the alpha comes from it instead.
    if (!(colorType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    // Makes the row size asked for below describe the converted pixels rather than the stored
    // ones.
    png_read_update_info(png, info);

    // sizeRgbaRows lays out rows of exactly width * 4 bytes, so a longer row would be written past
    // its place. A width of 100 must give 400.
    if (png_get_rowbytes(png, info) != std::size_t{width} * 4) {
        std::snprintf(state->message, sizeof state->message, "unsupported PNG pixel layout");
        return false;
    }
    // The edge limits alone would let 16384 x 16384 through, which is 268435456 pixels; 16384 x
    // 4096 is exactly the 67108864 allowed. This runs before sizeRows allocates anything.
    if (std::uint64_t{width} * height > kMaxPixels) {
        std::snprintf(state->message, sizeof state->message, "PNG of %ux%u pixels is too large",
                      static_cast<unsigned>(width), static_cast<unsigned>(height));
        return false;
    }
    result->headerRead = true;
    result->width = width;
    result->height = height;
    png_bytep* rows = nullptr;
    if (!sizeRows(context, width, height, &rows)) {
        std::snprintf(state->message, sizeof state->message, "out of memory");
        return false;
    }
    png_read_image(png, rows);
    // Reads the chunks after the pixels too, so data cut off behind the last row still fails.
    png_read_end(png, nullptr);
    return true;
}

// Lives in decodePng, outside the function a longjmp leaves, so its vector is freed normally. The
// picture is borrowed.
struct RowStorage {
    RgbaPicture* picture;
    std::vector<png_bytep> rows;
};

// Sizes the pixels first and then points each row into them; resizing the pixels later would leave
// the pointers dangling. At width 3, row 2 starts at byte 24.
bool sizeRgbaRows(void* context, std::uint32_t width, std::uint32_t height, png_bytep** rows) {
    auto* storage = static_cast<RowStorage*>(context);
    RgbaPicture& p = *storage->picture;
    p.width = static_cast<std::int32_t>(width);
    p.height = static_cast<std::int32_t>(height);
    try { // reported like a PNG error, so that the caller still frees the libpng state
        p.pixels.assign(std::size_t{width} * height * 4, 0);
        storage->rows.resize(height);
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (std::uint32_t y = 0; y < height; ++y)
        storage->rows[y] = p.pixels.data() + std::size_t{y} * width * 4;
    *rows = storage->rows.data();
    return true;
}

bool writePngRows(png_structp png, png_infop info, std::vector<std::uint8_t>* out, std::uint32_t width,
                  std::uint32_t height, bool opaque, png_bytep* rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, out, writeBytes, flushBytes);
    png_set_IHDR(png, info, width, height, 8, opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    if (opaque) png_set_filler(png, 0, PNG_FILLER_AFTER); // rows keep 4 bytes; the alpha is dropped
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

// A PNG file is read whole, when it is a regular file of a size a picture may have.
bool readPngFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string* error) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) return fail(error, path, "cannot open: no such file");
    if (!std::filesystem::is_regular_file(status))
        return fail(error, path, "cannot open: not a regular file");
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return fail(error, path, std::string("cannot open: ") + std::strerror(errno));
    std::uint8_t buffer[65536];
    std::size_t n = 0;
    bool tooLarge = false;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        // Checked before appending, so bytes never exceeds the limit even if the file grows while
        // it is read; a file of exactly the limit passes.
        if (bytes.size() + n > kMaxPngFileBytes) {
            tooLarge = true;
            break;
        }
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    // fread returns 0 both at the end and on an error, and the difference must be asked for before
    // fclose.
    const bool bad = std::ferror(file);
    std::fclose(file);
    if (tooLarge)
        return fail(error, path,
                    "larger than the " + std::to_string(kMaxPngFileBytes) + " bytes a PNG may have");
    if (bad) return fail(error, path, "cannot be read");
    return true;
}

} // namespace

bool decodePng(std::span<const std::uint8_t> bytes, const std::string& name, RgbaPicture& out,
               std::string* error) {
    out = RgbaPicture{};
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8)) return fail(error, name, "not a PNG file");

    PngState state;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, onError, onWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // A null info covers the failure of either creation; the destroy call accepts a null png.
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return fail(error, name, "out of memory");
    }
    ByteSource source{bytes.data(), bytes.size(), 8};
    RowStorage storage{&out, {}};
    ReadResult result;
    const bool ok = readPngRows(png, info, &source, &result, sizeRgbaRows, &storage, &state);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) {
        // Rows decoded before the error are dropped, so a failure leaves an empty picture.
        out = RgbaPicture{};
        return fail(error, name, std::string("bad PNG: ") + state.message);
    }
    return true;
}

bool readPng(const std::string& path, RgbaPicture& out, std::string* error) {
    // Cleared here as well, because a failed file read returns before decodePng does it.
    out = RgbaPicture{};
    std::vector<std::uint8_t> bytes;
    if (!readPngFile(path, bytes, error)) return false;
    return decodePng(bytes, path, out, error);
}

bool encodePng(const RgbaPicture& picture, const std::string& name, std::vector<std::uint8_t>& out,
               std::string* error) {
    out.clear();
    if (picture.width <= 0 || picture.height <= 0 || static_cast<std::uint32_t>(picture.width) > kMaxEdge ||
        static_cast<std::uint32_t>(picture.height) > kMaxEdge)
        return fail(error, name,
                    "cannot write a picture of " + std::to_string(picture.width) + "x" +
                        std::to_string(picture.height) + " pixels");
    const std::size_t width = static_cast<std::size_t>(picture.width);
    const std::size_t height = static_cast<std::size_t>(picture.height);
    // The row pointers below are computed from width and height alone, so a shorter buffer would
    // be read past its end.
    if (picture.pixels.size() != width * height * 4)
        return fail(error, name, "picture pixel data does not match its size");

    // Looks at bytes 3, 7, 11 and so on, and stops at the first alpha below 255; a single such
    // pixel makes the whole file RGBA.
    bool opaque = true;
    for (std::size_t i = 3; i < picture.pixels.size() && opaque; i += 4)
        opaque = picture.pixels[i] == 255;

    // libpng takes non-const row pointers but does not write through them when writing.
    std::vector<png_bytep> rows(height);
    for (std::size_t y = 0; y < height; ++y)
        rows[y] = const_cast<png_bytep>(picture.pixels.data() + y * width * 4);

    PngState state;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, onError, onWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = info != nullptr;
    if (ok)
        ok = writePngRows(png, info, &out, static_cast<std::uint32_t>(width),
                          static_cast<std::uint32_t>(height), opaque, rows.data());
    else
        std::snprintf(state.message, sizeof state.message, "out of memory");
    png_destroy_write_struct(&png, &info);
    if (!ok) {
        // Removes the part of the PNG that was written before the error.
        out.clear();
        return fail(error, name, std::string("cannot write PNG: ") + state.message);
    }
    return true;
}
