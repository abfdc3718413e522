// A running game on the SDL backend allocates nothing once under way, on any thread: not in the
// message loop and its timer, not in presenting frames, not in playing sounds, and not inside SDL
// (whose allocations are counted here through its own memory hooks).
#include "alloc_counter.h"
#include "platform/resource_pack.h"
#include "platform/sdl/sdl_backend_impl.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

using namespace platform;
using namespace platform::sdl;

namespace {

std::atomic<long> gSdlAllocations{0};
std::atomic<int> gCountSdl{0};

void* countedMalloc(std::size_t n) {
    if (gCountSdl.load(std::memory_order_relaxed)) gSdlAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n);
}
void* countedCalloc(std::size_t n, std::size_t size) {
    if (gCountSdl.load(std::memory_order_relaxed)) gSdlAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::calloc(n, size);
}
void* countedRealloc(void* p, std::size_t n) {
    if (gCountSdl.load(std::memory_order_relaxed)) gSdlAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::realloc(p, n);
}
void countedFree(void* p) {
    std::free(p);
}

// Before SDL allocates anything at all in this program.
const bool gHooked = SDL_SetMemoryFunctions(countedMalloc, countedCalloc, countedRealloc, countedFree) == 0;

// Counts SDL's allocations on every thread while it lives.
struct SdlAllocationCounter {
    SdlAllocationCounter() : start(gSdlAllocations.load()) { gCountSdl = 1; }
    ~SdlAllocationCounter() { gCountSdl = 0; }
    long count() const { return gSdlAllocations.load() - start; }
    long start;
};

std::vector<std::uint8_t> soundPack() {
    // A mono 22,050 Hz 8-bit WAVE of a tenth of a second.
    std::vector<std::uint8_t> wave;
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            wave.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](std::uint16_t v) {
        wave.push_back(static_cast<std::uint8_t>(v));
        wave.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t) { wave.insert(wave.end(), t, t + 4); };
    const std::uint32_t samples = 2205;
    tag("RIFF");
    u32(36 + samples);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(22050);
    u32(22050);
    u16(1);
    u16(8);
    tag("data");
    u32(samples);
    for (std::uint32_t i = 0; i < samples; ++i)
        wave.push_back(static_cast<std::uint8_t>(128 + (i % 50)));
    std::vector<PackInput> inputs;
    inputs.push_back({ResourceType::Wave, 7001, wave});
    std::vector<std::uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(writePack(inputs, bytes, &error)) << error;
    return bytes;
}

int gTicks = 0;
std::intptr_t countingProc(WindowHandle, std::uint32_t message, std::uintptr_t, std::intptr_t) {
    if (message == WM_TIMER) ++gTicks;
    return 0;
}

TEST(SdlAllocations, TicksFramesAndSoundsOfARunningGameAllocateNothingOnAnyThread) {
    ASSERT_TRUE(gHooked);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    char pattern[] = "/tmp/qm-sdl-alloc-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    setenv("XDG_RUNTIME_DIR", pattern, 1);
    const auto bytes = soundPack();
    ResourcePack pack;
    std::string error;
    ASSERT_TRUE(pack.open(bytes, &error)) << error;

    for (Presentation presentation : {Presentation::Surface, Presentation::Gpu}) {
        SdlBackend b({2, false, false, presentation});
        b.setResourcePack(&pack);
        WindowClass wc;
        wc.proc = countingProc;
        wc.className = u"Quillmoor Alloc";
        ASSERT_TRUE(b.registerWindowClass(wc));
        WindowHandle w = b.createWindow(u"Quillmoor Alloc", u"Alloc");
        ASSERT_NE(b.openDisplay(w, GX_FULLSCREEN), 0);
        ASSERT_EQ(b.setTimer(w, 1, 1), 1u);
        auto run = [&](int ticks) {
            gTicks = 0;
            Message m;
            while (gTicks < ticks && b.getMessage(m)) {
                b.dispatchMessage(m);
                if (m.message != WM_TIMER) continue;
                // A frame in which a few rows change, and now and then a sound, as in play.
                auto* frame = static_cast<std::uint16_t*>(b.beginDraw());
                const int row = gTicks % 320;
                frame[row * 240 + gTicks % 240] ^= 0x1234;
                b.endDrawRows(static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(row + 1));
                b.endDrawRows(0, 0); // and an unchanged one
                if (gTicks % 10 == 0) b.playSound(7001);
            }
        };
        run(20); // warm-up: first sounds, first frames
        {
            AllocationCounter ours(AllocationCounter::Scope::AllThreads);
            SdlAllocationCounter sdls;
            run(150);
            EXPECT_EQ(ours.count(), 0) << "our code, on any thread";
            EXPECT_EQ(sdls.count(), 0) << "inside SDL, on any thread";
        }
        b.killTimer(w, 1);
    }
    std::filesystem::remove_all(pattern);
}

} // namespace
