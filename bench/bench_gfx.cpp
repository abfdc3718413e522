// The graphics core's hot paths: decoding a full-screen picture at load time, one frame of 48 x 48
// blits, and presenting the 240 x 320 buffer to a 565 display.
#include "gfx/back_buffer.h"
#include "gfx/blit.h"
#include "gfx/image.h"
#include "platform/backend.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

// A display in memory, laid out as the SDL backend reports it: pitches 2 and 480, 565.
class MemoryDisplay : public platform::Backend {
  public:
    // 240 x 320 values of 16 bits are 153,600 bytes, all zero at the start.
    MemoryDisplay() : memory(240 * 320) {}
    bool getMessage(platform::Message&) override { return false; }
    std::uint32_t tickCount() override { return 0; }
    bool playSound(int) override { return false; }
    int openDisplay(platform::WindowHandle, int) override { return 1; }
    // Both pitches count bytes: a pixel takes 2 and a row 240 x 2 = 480, so 320 rows fill the
    // vector exactly. A change of size here needs the same change in the constructor.
    platform::GXDisplayProperties displayProperties() override {
        platform::GXDisplayProperties p;
        p.cxWidth = 240;
        p.cyHeight = 320;
        p.cbxPitch = 2;
        p.cbyPitch = 480;
        p.cBPP = 16;
        p.ffFormat = platform::kfDirect565;
        return p;
    }
    // The same pointer comes back on each call and stays valid, because the vector is never
    // resized after construction.
    void* beginDraw() override { return memory.data(); }
    void endDraw() override {}
    void closeDisplay() override {}
    std::vector<std::uint16_t> memory;
};

// A linear congruential step modulo 2^32. The low bits of such a generator repeat quickly, so the
// upper half is returned, 0 to 65535. From seed 42 the first result is 51849, which makes the
// first run of samplePicture 2 + 51849 % 30 = 11 pixels long.
std::uint32_t nextRandom(std::uint32_t& state) {
    state = state * 1103515245u + 12345u;
    return state >> 16;
}

// Lowest byte first, whatever the machine's own order: 288 is written as 20 01 00 00 in
// hexadecimal.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(std::uint8_t(v >> (8 * i)));
}

// A 288 x 288 picture mixing runs (flat areas, magenta background) and literal stretches
// (detail), roughly like drawn art.
std::vector<std::uint8_t> samplePicture() {
    constexpr std::int32_t side = 288, total = side * side;
    struct RunRecord {
        std::int32_t start, length;
        std::uint8_t r, g, b;
    };
    // Runs and literals are gathered apart because the stream needs the number of runs before the
    // first record and puts the literals after the last.
    std::vector<RunRecord> runs;
    std::vector<std::uint8_t> literals;
    std::uint32_t seed = 42;
    // Each pass adds a run of 2 to 31 pixels, then 1 to 12 literal ones. Both are cut off at
    // total, so together they cover the 82,944 pixels once, without overlap.
    for (std::int32_t k = 0; k < total;) {
        std::int32_t runLength = 2 + std::int32_t(nextRandom(seed) % 30);
        if (k + runLength > total) runLength = total - k;
        // About a third of the runs get the colour that BM_DecodeKeyResizeTitle keys out.
        bool magenta = nextRandom(seed) % 3 == 0;
        runs.push_back({k, runLength, std::uint8_t(magenta ? 255 : nextRandom(seed)),
                        std::uint8_t(magenta ? 0 : 90), std::uint8_t(magenta ? 255 : 40)});
        k += runLength;
        std::int32_t literalCount = 1 + std::int32_t(nextRandom(seed) % 12);
        // A literal carries no position of its own: it belongs to the next pixel, in row order,
        // that no run covers.
        for (std::int32_t i = 0; i < literalCount && k < total; ++i, ++k)
            for (int c = 0; c < 3; ++c)
                literals.push_back(std::uint8_t(nextRandom(seed)));
    }
    // The stream is a header of 12 bytes (width, height, number of runs), then 20 bytes for each
    // run, then 3 bytes for each literal.
    std::vector<std::uint8_t> out;
    put32(out, side);
    put32(out, side);
    put32(out, std::uint32_t(runs.size()));
    for (auto& run : runs) {
        put32(out, std::uint32_t(run.start));
        put32(out, std::uint32_t(run.length));
        // Channels sign-extended, as the game's resources store them.
        put32(out, std::uint32_t(std::int32_t(std::int8_t(run.r))));
        put32(out, std::uint32_t(std::int32_t(std::int8_t(run.g))));
        // A blue of 255 becomes -1 and goes out as four bytes of FF, while 40 stays 40.
        put32(out, std::uint32_t(std::int32_t(std::int8_t(run.b))));
    }
    out.insert(out.end(), literals.begin(), literals.end());
    return out;
}

Image tileImage(bool keyed) {
    Image image;
    image.width = image.height = 48;
    image.pixels.reset(new std::uint8_t[48 * 48 * 4]);
    for (int i = 0; i < 48 * 48; ++i) {
        std::uint8_t* p = image.pixels.get() + i * 4;
        // The hole takes columns 0 to 7 and 41 to 47 and rows 0 to 3, which leaves 33 x 44 = 1,452
        // of the 2,304 pixels solid.
        bool hole = keyed && ((i % 48) < 8 || (i % 48) > 40 || (i / 48) < 4);
        p[0] = std::uint8_t(i);
        p[1] = std::uint8_t(i >> 3);
        p[2] = 128;
        p[3] = hole ? 0 : 255;
    }
    image.opaque = !keyed; // as loading marks it
    return image;
}

// The display is installed before the buffer is opened on it. It still belongs to the caller and
// has to live until closeBuffer.
BackBuffer& openedBuffer(MemoryDisplay& display) {
    platform::setBackend(&display);
    BackBuffer* buffer = BackBuffer::instance();
    buffer->open(1);
    return *buffer;
}

// Undoes openedBuffer in reverse: the buffer goes while its display is still installed, and the
// pointer to the display is cleared before the benchmark's local object ends.
void closeBuffer() {
    BackBuffer::destroyInstance();
    platform::setBackend(nullptr);
}

} // namespace

static void BM_DecodePicture288(benchmark::State& state) {
    // Encoded once, outside the loop, so that only decoding is timed.
    const auto bytes = samplePicture();
    Image image;
    for (auto _ : state) {
        decodePicture(image, bytes);
        benchmark::DoNotOptimize(image.pixels.get());
    }
    state.SetItemsProcessed(state.iterations() * 288 * 288);
    state.counters["bytes"] = double(bytes.size());
}
BENCHMARK(BM_DecodePicture288)->Unit(benchmark::kMicrosecond);

// The title pictures' load path: decode, key, resize to the full screen.
static void BM_DecodeKeyResizeTitle(benchmark::State& state) {
    const auto bytes = samplePicture();
    Image image;
    for (auto _ : state) {
        // Keying and resizing change the image in place, so each iteration has to start from a
        // fresh decode.
        decodePicture(image, bytes);
        applyColorKey(image, 255, 0, 255);
        resizeImage(image, 240, 320);
        benchmark::DoNotOptimize(image.pixels.get());
    }
}
BENCHMARK(BM_DecodeKeyResizeTitle)->Unit(benchmark::kMicrosecond);

// One map frame: a scrolled 6 x 7 grid of opaque tiles over the playfield plus a dozen keyed sprites.
static void BM_FrameOfTileBlits(benchmark::State& state) {
    MemoryDisplay display;
    BackBuffer& buffer = openedBuffer(display);
    const Image tile = tileImage(false);
    const Image sprite = tileImage(true);
    int frame = 0;
    for (auto _ : state) {
        // Both offsets stay within 0 to 47; frame 10 scrolls by 10 and 30.
        const int scrollX = frame % 48, scrollY = (frame * 3) % 48;
        // Even at an offset of 47 the six columns reach 6 x 48 - 47 = 241 pixels, enough for the
        // width of 240.
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 6; ++col)
                blitOpaque(buffer, &tile, nullptr, col * 48 - scrollX, row * 48 - scrollY);
        // The sprites are scattered by fixed steps, some across the edge, so clipping is measured
        // too: the first lies at (-10, -10), the seventh at (-8, 48).
        for (int s = 0; s < 12; ++s)
            blitOpaque(buffer, &sprite, nullptr, (s * 37) % 220 - 10, (s * 53) % 260 - 10);
        benchmark::DoNotOptimize(buffer.pixels);
        benchmark::ClobberMemory();
        ++frame;
    }
    state.SetItemsProcessed(state.iterations() * (42 + 12));
    closeBuffer();
}
BENCHMARK(BM_FrameOfTileBlits)->Unit(benchmark::kMicrosecond);

static void BM_Present565(benchmark::State& state) {
    MemoryDisplay display;
    BackBuffer& buffer = openedBuffer(display);
    // Each row gets one colour, repeating after 256 rows because the bytes wrap. The loop never
    // draws, so each iteration presents the same pixels.
    for (std::int32_t y = 0; y < 320; ++y)
        buffer.fillRect(0, y, 240, 1, std::uint8_t(y), std::uint8_t(255 - y), 77);
    for (auto _ : state) {
        buffer.present();
        benchmark::DoNotOptimize(display.memory.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 240 * 320);
    closeBuffer();
}
BENCHMARK(BM_Present565)->Unit(benchmark::kMicrosecond);
