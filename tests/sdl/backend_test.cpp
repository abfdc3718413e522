// The SDL backend on SDL's stand-in drivers: no real display, sound card or controller needed.
#include "base/png.h"
#include "platform/resource_pack.h"
#include "platform/sdl/sdl_backend_impl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace platform;
using namespace platform::sdl;

namespace {

// Waits up to ms for a child to end, killing it past that, then reads what it wrote to fd (and
// closes it). The child's pid when it ended by itself, else 0.
pid_t awaitChild(pid_t child, int fd, int ms, int& status, std::string& said) {
    pid_t ended = 0;
    for (int waited = 0; waited < ms && ended == 0; waited += 20) {
        ended = waitpid(child, &status, WNOHANG);
        if (ended == 0) usleep(20000);
    }
    if (ended == 0) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    char buffer[512];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
        said.append(buffer, static_cast<std::size_t>(n));
    close(fd);
    return ended;
}

std::vector<Message> gDelivered;

std::intptr_t recordingProc(WindowHandle w, std::uint32_t message, std::uintptr_t wparam,
                            std::intptr_t lparam) {
    gDelivered.push_back({w, message, wparam, lparam});
    return 0;
}

// A mono 22,050 Hz PCM WAVE file with the given sample bytes.
std::vector<std::uint8_t> waveFile(int bits, const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> out;
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](std::uint16_t v) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<std::uint8_t>(t[i]));
    };
    tag("RIFF");
    u32(36 + static_cast<std::uint32_t>(data.size()));
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(22050);
    u32(22050 * bits / 8);
    u16(static_cast<std::uint16_t>(bits / 8));
    u16(static_cast<std::uint16_t>(bits));
    tag("data");
    u32(static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// Unsets a variable for one test and puts it back afterwards.
struct UnsetEnv {
    explicit UnsetEnv(const char* name) : name_(name) {
        if (const char* v = std::getenv(name)) saved_ = v, had_ = true;
        unsetenv(name);
    }
    ~UnsetEnv() {
        if (had_) setenv(name_, saved_.c_str(), 1);
    }
    const char* name_;
    std::string saved_;
    bool had_ = false;
};

// A pack of the given sounds, kept with the bytes it reads from; `error` says why it is not open.
struct SoundPack {
    explicit SoundPack(std::vector<PackInput> inputs) {
        if (writePack(std::move(inputs), bytes, &error)) opened = pack.open(bytes, &error);
    }
    std::vector<std::uint8_t> bytes;
    ResourcePack pack;
    std::string error;
    bool opened = false;
};

// One short silent sound, 7001: enough for the sound device to be wanted.
std::vector<PackInput> oneSilentSound() {
    return {{ResourceType::Wave, 7001, waveFile(8, std::vector<std::uint8_t>(100, 128))}};
}

class SdlBackendTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        char pattern[] = "/tmp/qm-sdl-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        // Every test has its own runtime folder, so the instance lock is its own too.
        setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
        oldCwd_ = std::filesystem::current_path();
        gDelivered.clear();
    }
    void TearDown() override {
        unsetenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS");
        std::filesystem::current_path(oldCwd_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    static WindowHandle makeWindow(SdlBackend& b, const char16_t* cls = u"Quillmoor Test",
                                   const char16_t* title = u"Test") {
        WindowClass wc;
        wc.proc = recordingProc;
        wc.className = cls;
        b.registerWindowClass(wc);
        return b.createWindow(cls, title);
    }

    // What the backend queues for the game now, without waiting.
    static std::vector<Message> drain(SdlBackend& b) {
        std::vector<Message> out;
        Message m;
        while (b.peekMessage(m))
            out.push_back(m);
        return out;
    }

    static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    static SDL_Event keyEvent(bool down, SDL_Scancode sc, SDL_Keycode sym, Uint16 mod = 0, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat;
        e.key.keysym.scancode = sc;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        return e;
    }
    static SDL_Event mouseButton(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = button;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
        return e;
    }
    // The backend's window opened on the sounds' pack, what it says on stderr captured from just
    // before (the test takes it with GetCapturedStderr); 0 when the display did not open.
    static WindowHandle openWithSounds(SdlBackend& b, const SoundPack& sounds) {
        b.setResourcePack(&sounds.pack);
        WindowHandle w = makeWindow(b);
        testing::internal::CaptureStderr();
        return b.openDisplay(w, GX_FULLSCREEN) != 0 ? w : 0;
    }
    // What the window manager sends about the backend's window.
    static SDL_Event windowEvent(SdlBackend& b, Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        e.window.windowID = SDL_GetWindowID(b.sdlWindow());
        return e;
    }

    std::string dir_;
    PortSettings portSettings_;
    std::filesystem::path oldCwd_;
};

} // namespace

// ---- clock and pictures -------------------------------------------------------------------------

TEST(SdlTimer, DeadlinesAdvanceByTheIntervalAndSkipWhenFarBehind) {
    struct Case {
        std::uint32_t deadline, interval, now, expected;
    };
    const Case cases[] = {
        {1000, 66, 1000, 1066}, // on time
        {1000, 66, 1010, 1066}, // a little late: the rhythm is kept
        {1000, 66, 1065, 1066},
        {1000, 66, 1066, 1132},               // a whole interval late: that tick is dropped
        {1000, 66, 4000, 4036},               // a long level load: one tick, then on in the same rhythm
        {0xFFFFFFF0u, 66, 0xFFFFFFF0u, 0x32}, // across the wrap of the 32-bit clock
        {0xFFFFFFF0u, 66, 0x40, 0x74},
        {1000, 66, 990, 1000}, // not due yet: unchanged
    };
    for (const auto& c : cases)
        EXPECT_EQ(nextDeadline(c.deadline, c.interval, c.now), c.expected)
            << c.deadline << " + " << c.interval << " at " << c.now;
}

TEST(SdlScreenshot, DisplayWordsWidenToEightBitChannels) {
    std::vector<std::uint16_t> frame(240 * 320, 0);
    frame[0] = 0xFFFF;
    frame[1] = 0xF800;
    frame[2] = 0x07E0;
    frame[3] = 0x001F;
    frame[4] = 0xFFDF; // what the game's white becomes: green's low bit is always 0
    frame[240 * 320 - 1] = (16 << 11) | (32 << 5) | 1;
    RgbaPicture p = screenPicture(frame.data());
    ASSERT_EQ(p.width, 240);
    ASSERT_EQ(p.height, 320);
    auto px = [&](int i) {
        return std::vector<int>{p.pixels[i * 4], p.pixels[i * 4 + 1], p.pixels[i * 4 + 2],
                                p.pixels[i * 4 + 3]};
    };
    EXPECT_EQ(px(0), (std::vector<int>{255, 255, 255, 255}));
    EXPECT_EQ(px(1), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(px(2), (std::vector<int>{0, 255, 0, 255}));
    EXPECT_EQ(px(3), (std::vector<int>{0, 0, 255, 255}));
    EXPECT_EQ(px(4), (std::vector<int>{255, 251, 255, 255}));
    EXPECT_EQ(px(5), (std::vector<int>{0, 0, 0, 255}));
    EXPECT_EQ(px(240 * 320 - 1), (std::vector<int>{132, 130, 8, 255}));
}

// ---- display ------------------------------------------------------------------------------------

TEST_F(SdlBackendTest, DisplayIsA565ScreenInAScaledWindow) {
    SdlBackend b({2, false, true});
    WindowHandle w = makeWindow(b, u"Quillmoor Test", u"Verolith");
    ASSERT_NE(w, kNoWindow);
    EXPECT_EQ(b.beginDraw(), nullptr); // nothing to draw on before the display opens

    GXDisplayProperties p = b.displayProperties();
    EXPECT_EQ(p.cxWidth, 240u);
    EXPECT_EQ(p.cyHeight, 320u);
    EXPECT_EQ(p.cbxPitch, 2);
    EXPECT_EQ(p.cbyPitch, 480);
    EXPECT_EQ(p.cBPP, 16);
    EXPECT_EQ(p.ffFormat, kfDirect565);
    ClientRect r = b.clientRect(w);
    EXPECT_EQ(r.right, 240);
    EXPECT_EQ(r.bottom, 320);

    ASSERT_NE(b.openDisplay(w, GX_FULLSCREEN), 0);
    ASSERT_NE(b.sdlWindow(), nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(b.sdlWindow()), "Verolith");
    int ww = 0, wh = 0;
    SDL_GetWindowSize(b.sdlWindow(), &ww, &wh);
    EXPECT_EQ(ww, 480);
    EXPECT_EQ(wh, 640);
    EXPECT_TRUE(SDL_GetWindowFlags(b.sdlWindow()) & SDL_WINDOW_RESIZABLE);
    EXPECT_EQ(b.openDisplay(w, GX_FULLSCREEN), 1); // opening again keeps the same display

    b.closeDisplay();
    EXPECT_EQ(b.sdlWindow(), nullptr);
    EXPECT_EQ(b.beginDraw(), nullptr);
}

TEST_F(SdlBackendTest, WindowNeverStartsLargerThanTheDesktop) {
    SdlBackend b({16, false, true});
    WindowHandle w = makeWindow(b);
    ASSERT_NE(b.openDisplay(w, GX_FULLSCREEN), 0);
    SDL_Rect usable;
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
    int ww = 0, wh = 0;
    SDL_GetWindowSize(b.sdlWindow(), &ww, &wh);
    EXPECT_LE(wh, usable.h);
    EXPECT_EQ(ww * 4, wh * 3); // still a whole-number scale of the screen
    EXPECT_EQ(ww % 240, 0);
}

// Both ways to the window: the window's own surface and SDL's renderer.
class SdlPresentationTest : public SdlBackendTest, public ::testing::WithParamInterface<Presentation> {
  protected:
    // The colour the window shows at drawable pixel (x, y), as 0xRRGGBB.
    static std::uint32_t windowPixel(SdlBackend& b, int x, int y) {
        Uint32 pixel = 0;
        if (b.presentation() == Presentation::Gpu) {
            SDL_Rect one{x, y, 1, 1};
            EXPECT_EQ(SDL_RenderReadPixels(b.renderer(), &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4), 0)
                << SDL_GetError();
            return pixel & 0xFFFFFFu;
        }
        SDL_Surface* s = SDL_GetWindowSurface(b.sdlWindow());
        EXPECT_NE(s, nullptr);
        if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return 0xDEADBEEF;
        std::memcpy(&pixel,
                    static_cast<std::uint8_t*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel,
                    s->format->BytesPerPixel);
        Uint8 r, g, bl;
        SDL_GetRGB(pixel, s->format, &r, &g, &bl);
        return std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | bl;
    }
};

// A display word as the window shows it: each channel widened by repeating its top bits, so the
// top five (green six) bits are the word's own.
std::uint32_t widened(std::uint16_t v) {
    unsigned r = v >> 11, g = (v >> 5) & 63, b = v & 31;
    return (r << 3 | r >> 2) << 16 | (g << 2 | g >> 4) << 8 | (b << 3 | b >> 2);
}

TEST_P(SdlPresentationTest, FrameMemoryReachesTheWindowScaledAndLetterboxed) {
    SdlBackend b({2, false, true, GetParam()});
    WindowHandle w = makeWindow(b);
    ASSERT_NE(b.openDisplay(w, GX_FULLSCREEN), 0);

    auto* frame = static_cast<std::uint16_t*>(b.beginDraw());
    ASSERT_NE(frame, nullptr);
    // Quarters in red, green, blue and white, through the pitches the display reports.
    auto props = b.displayProperties();
    for (int y = 0; y < 320; ++y)
        for (int x = 0; x < 240; ++x) {
            std::uint16_t v = y < 160 ? (x < 120 ? 0xF800 : 0x07E0) : (x < 120 ? 0x001F : 0xFFFF);
            *reinterpret_cast<std::uint16_t*>(reinterpret_cast<std::uint8_t*>(frame) + y * props.cbyPitch +
                                              x * props.cbxPitch) = v;
        }
    frame[0] = 0x0000; // one black pixel in the corner
    b.endDraw();

    EXPECT_EQ(b.presentation(), GetParam());
    auto readPixel = [&](int x, int y) { return windowPixel(b, x, y); };
    EXPECT_EQ(readPixel(0, 0), 0x000000u);
    EXPECT_EQ(readPixel(1, 1), 0x000000u); // the corner pixel covers 2 x 2
    EXPECT_EQ(readPixel(2, 0), 0xFF0000u);
    EXPECT_EQ(readPixel(239, 10), 0xFF0000u);
    EXPECT_EQ(readPixel(240, 10), 0x00FF00u);
    EXPECT_EQ(readPixel(10, 320), 0x0000FFu);
    EXPECT_EQ(readPixel(479, 639), 0xFFFFFFu);

    // A larger window: the largest whole scale that fits, centred between black bars. The game
    // is asked to paint once, however many times the window says it changed.
    SDL_SetWindowSize(b.sdlWindow(), 800, 800);
    push(windowEvent(b, SDL_WINDOWEVENT_EXPOSED));
    auto messages = drain(b);
    int paints = 0;
    for (auto& m : messages)
        paints += m.message == WM_PAINT && m.window == w;
    EXPECT_EQ(paints, 1);
    ScreenRect rect = b.screenRect();
    EXPECT_EQ(rect.x, 160);
    EXPECT_EQ(rect.y, 80);
    EXPECT_EQ(rect.w, 480);
    EXPECT_EQ(readPixel(100, 400), 0x000000u); // left bar
    EXPECT_EQ(readPixel(160 + 2, 80), 0xFF0000u);
    EXPECT_EQ(readPixel(160 + 479, 80 + 639), 0xFFFFFFu);
    EXPECT_EQ(readPixel(160 + 480, 400), 0x000000u); // right bar
}

INSTANTIATE_TEST_SUITE_P(BothWays, SdlPresentationTest,
                         ::testing::Values(Presentation::Surface, Presentation::Gpu), [](const auto& info) {
                             return info.param == Presentation::Surface ? "Surface" : "Gpu";
                         });

// The display word a window colour shows: the top five, six and five bits of its channels.
std::uint16_t shownWord(std::uint32_t rgb) {
    return static_cast<std::uint16_t>((rgb >> 19 & 31) << 11 | (rgb >> 10 & 63) << 5 | (rgb >> 3 & 31));
}

// Every display word a frame can hold reaches every window pixel of its block, at whole-number
// scales, on either path: the window shows the very word the game wrote (what a headless
// screenshot shows), and the surface widens it exactly as screenshots do.
TEST_P(SdlPresentationTest, EveryDisplayWordIsShownExactly) {
    for (int scale : {1, 2}) {
        SdlBackend b({scale, false, true, GetParam()});
        WindowHandle w = makeWindow(b);
        ASSERT_NE(b.openDisplay(w, GX_FULLSCREEN), 0);
        auto* frame = static_cast<std::uint16_t*>(b.beginDraw());
        for (int i = 0; i < 240 * 320; ++i)
            frame[i] = static_cast<std::uint16_t>(i * 40503u); // every word once, spread over the screen
        b.endDraw();
        ScreenRect r = b.screenRect();
        ASSERT_EQ(r.w, 240 * scale);
        for (int y = 0; y < 320; ++y)
            for (int x = 0; x < 240; ++x) {
                const std::uint16_t word = frame[y * 240 + x];
                for (int j : {0, scale - 1}) {
                    const std::uint32_t shown = windowPixel(b, r.x + x * scale + j, r.y + y * scale + j);
                    ASSERT_EQ(shownWord(shown), word)
                        << "screen pixel " << x << ", " << y << " at scale " << scale;
                    if (GetParam() == Presentation::Surface) {
                        ASSERT_EQ(shown, widened(word)) << "screen pixel " << x << ", " << y;
                    }
                }
            }
    }
}

// Only what changed is sent: a frame equal to the last is not sent at all, and of a changed one
// only the rows said to have changed reach the window.
TEST_P(SdlPresentationTest, OnlyChangedRowsAreSent) {
    SdlBackend b({1, false, true, GetParam()});
    WindowHandle w = makeWindow(b);
    ASSERT_NE(b.openDisplay(w, GX_FULLSCREEN), 0);
    auto* frame = static_cast<std::uint16_t*>(b.beginDraw());
    std::fill(frame, frame + 240 * 320, 0x001F);
    b.endDraw();
    const int sent = b.framesSent();
    b.endDrawRows(0, 0);
    b.endDrawRows(200, 100);
    EXPECT_EQ(b.framesSent(), sent) << "nothing changed: nothing sent";
    ScreenRect r = b.screenRect();
    frame[5 * 240 + 10] = 0xF800;
    frame[7 * 240 + 10] = 0xF800; // written, but not said to have changed
    b.endDrawRows(5, 6);
    EXPECT_EQ(b.framesSent(), sent + 1);
    if (GetParam() == Presentation::Surface) { // the renderer may draw its whole texture again
        EXPECT_EQ(windowPixel(b, r.x + 10, r.y + 5), 0xFF0000u);
        EXPECT_EQ(windowPixel(b, r.x + 10, r.y + 7), 0x0000FFu) << "a row said to be unchanged is not sent";
    }
    b.endDrawRows(0, 320);
    EXPECT_EQ(windowPixel(b, r.x + 10, r.y + 7), 0xFF0000u);
    // Uncovered, the window gets everything again.
    push(windowEvent(b, SDL_WINDOWEVENT_EXPOSED));
    drain(b);
    EXPECT_EQ(windowPixel(b, r.x + 10, r.y + 5), 0xFF0000u);
    EXPECT_EQ(windowPixel(b, r.x + 11, r.y + 5), 0x0000FFu);
}

TEST_F(SdlBackendTest, AutoPresentsThroughTheWindowSurface) {
    SdlBackend b({2, false, true});
    WindowHandle w = makeWindow(b);
    ASSERT_NE(b.openDisplay(w, GX_FULLSCREEN), 0);
    EXPECT_EQ(b.presentation(), Presentation::Surface);
    EXPECT_EQ(b.renderer(), nullptr) << "no renderer, so no GL";
}

TEST_F(SdlBackendTest, WithoutAVideoDeviceOpenDisplayFailsAndTheMessageGoesToStderr) {
    setenv("SDL_VIDEODRIVER", "no-such-video-driver", 1);
    SdlBackend b({2, false, true});
    WindowHandle w = makeWindow(b);
    testing::internal::CaptureStderr();
    EXPECT_EQ(b.openDisplay(w, GX_FULLSCREEN), 0);
    std::string openError = testing::internal::GetCapturedStderr();
    EXPECT_NE(openError.find("no display"), std::string::npos) << openError;
    EXPECT_EQ(b.sdlWindow(), nullptr);
    EXPECT_EQ(b.beginDraw(), nullptr);
    b.endDraw(); // harmless

    testing::internal::CaptureStderr();
    b.messageBox(w, u"Failed to initialize!\nreally", u"Initialize GAPI Error", 0);
    std::string box = testing::internal::GetCapturedStderr();
    EXPECT_EQ(box, "quillmoor: Initialize GAPI Error: Failed to initialize! really\n");
    // The game's close request still goes through the message loop.
    b.postMessage(w, WM_CLOSE, 0, 0);
    Message m;
    ASSERT_TRUE(b.getMessage(m));
    EXPECT_EQ(m.message, WM_CLOSE);
}

TEST(SdlVideo, StandInDriversCountOnlyWhenAskedFor) {
    struct Case {
        const char* driver;
        const char* requested;
        bool real;
    };
    const Case cases[] = {
        {"x11", nullptr, true},
        {"wayland", "wayland", true},
        {"offscreen", nullptr, false},
        {"dummy", nullptr, false},
        {"dummy", "dummy", true},
        {"dummy", "Dummy", true},
        {"offscreen", "x11,offscreen", true},
        {"dummy", "x11", false},
        {"dummy", "dummyish", false},
        {nullptr, nullptr, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(realVideoDriver(c.driver, c.requested), c.real)
            << (c.driver ? c.driver : "null") << " / " << (c.requested ? c.requested : "null");
}

TEST_F(SdlBackendTest, WithNoDisplayAtAllOpenDisplayFails) {
    if (std::filesystem::exists("/dev/dri")) GTEST_SKIP() << "this machine may have a console display";
    unsetenv("SDL_VIDEODRIVER");
    UnsetEnv display("DISPLAY"), wayland("WAYLAND_DISPLAY");
    SdlBackend b({2, false, true});
    WindowHandle w = makeWindow(b);
    testing::internal::CaptureStderr();
    EXPECT_EQ(b.openDisplay(w, GX_FULLSCREEN), 0); // rather than a window nobody can see
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("no display"), std::string::npos) << said;
    EXPECT_EQ(b.sdlWindow(), nullptr);
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_VIDEO));
}

// ---- messages -----------------------------------------------------------------------------------

TEST_F(SdlBackendTest, QueuedMessagesComeFirstThenTimerTicksThenQuit) {
    SdlBackend b({2, false, true});
    WindowHandle w = makeWindow(b);
    ASSERT_EQ(b.setTimer(w, 7, 5), 7u);
    b.postMessage(w, WM_KEYDOWN, 38, 0);
    Message m;
    ASSERT_TRUE(b.getMessage(m));
    EXPECT_EQ(m.message, WM_KEYDOWN);
    // Then the loop sleeps until the timer's deadline.
    ASSERT_TRUE(b.getMessage(m));
    EXPECT_EQ(m.message, WM_TIMER);
    EXPECT_EQ(m.wparam, 7u);
    EXPECT_EQ(m.window, w);
    ASSERT_TRUE(b.getMessage(m));
    EXPECT_EQ(m.message, WM_TIMER);
    // Only one tick waits at a time: a stopped timer ticks no more.
    b.killTimer(w, 7);
    EXPECT_TRUE(drain(b).empty());

    b.postQuit(3);
    EXPECT_FALSE(b.getMessage(m));
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_FALSE(b.getMessage(m)); // and stays ended
}

TEST_F(SdlBackendTest, KeysReachTheGameButTheBackendsOwnKeysDoNot) {
    SdlBackend b({2, false, true});
    WindowHandle w = makeWindow(b);
    ASSERT_NE(b.openDisplay(w, GX_FULLSCREEN), 0);
    std::filesystem::current_path(dir_); // where F12 writes
    drain(b);

    push(keyEvent(true, SDL_SCANCODE_KP_4, SDLK_LEFT)); // Num Lock off: still keypad 4
    push(keyEvent(true, SDL_SCANCODE_KP_4, SDLK_LEFT, 0, 1));
    push(keyEvent(false, SDL_SCANCODE_KP_4, SDLK_LEFT));
    push(keyEvent(true, SDL_SCANCODE_SPACE, SDLK_SPACE));
    push(keyEvent(true, SDL_SCANCODE_F11, SDLK_F11));
    push(keyEvent(false, SDL_SCANCODE_F11, SDLK_F11));
    push(keyEvent(true, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT));
    push(keyEvent(true, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT));
    testing::internal::CaptureStderr();
    push(keyEvent(true, SDL_SCANCODE_F12, SDLK_F12));
    std::vector<Message> messages;
    for (auto& m : drain(b)) // full screen switches also make the window repaint
        if (m.message == WM_KEYDOWN || m.message == WM_KEYUP) messages.push_back(m);
    std::string printed = testing::internal::GetCapturedStderr();

    ASSERT_EQ(messages.size(), 4u);
    for (auto& m : messages)
        EXPECT_EQ(m.window, w);
    EXPECT_EQ(messages[0].message, WM_KEYDOWN);
    EXPECT_EQ(messages[0].wparam, 100u);
    EXPECT_EQ(messages[0].lparam & 0x40000000, 0);
    EXPECT_EQ(messages[1].message, WM_KEYDOWN); // the repeat: as holding the key
    EXPECT_EQ(messages[1].wparam, 100u);
    EXPECT_NE(messages[1].lparam & 0x40000000, 0);
    EXPECT_EQ(messages[2].message, WM_KEYUP);
    EXPECT_EQ(messages[2].wparam, 100u);
    EXPECT_EQ(messages[3].message, WM_KEYDOWN);
    EXPECT_EQ(messages[3].wparam, 13u);

    // F12 wrote the screen as a PNG in the current folder and said where.
    std::vector<std::filesystem::path> shots;
    for (auto& e : std::filesystem::directory_iterator(dir_))
        if (e.path().extension() == ".png") shots.push_back(e.path());
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_NE(printed.find(shots[0].filename().string()), std::string::npos) << printed;
    RgbaPicture picture;
    std::string error;
    ASSERT_TRUE(readPng(shots[0].string(), picture, &error)) << error;
    EXPECT_EQ(picture.width, 240);
    EXPECT_EQ(picture.height, 320);
}

TEST_F(SdlBackendTest, ScreenshotsKeepEarlierOnesAndShowTheLastFrame) {
    SdlBackend b({2, false, true});
    WindowHandle w = makeWindow(b);
    ASSERT_NE(b.openDisplay(w, GX_FULLSCREEN), 0);
    std::filesystem::current_path(dir_);
    auto* frame = static_cast<std::uint16_t*>(b.beginDraw());
    ASSERT_NE(frame, nullptr);
    for (int i = 0; i < 240 * 320; ++i)
        frame[i] = static_cast<std::uint16_t>(i * 2654435761u >> 16);
    b.endDraw();

    testing::internal::CaptureStderr();
    std::string first = b.saveScreenshot();
    std::string second = b.saveScreenshot();
    testing::internal::GetCapturedStderr();
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_NE(first, second);
    EXPECT_TRUE(std::filesystem::exists(first));
    RgbaPicture picture;
    std::string error;
    ASSERT_TRUE(readPng(second, picture, &error)) << error;
    EXPECT_EQ(picture.pixels, screenPicture(b.frame().data()).pixels);
}

// The names F12 would take for the next few seconds, each taken in its own way: a link to nothing,
// a link to someone else's file, a file of the player's. The picture goes to a fresh name of its
// own beside them, and nothing is written through a link.
TEST_F(SdlBackendTest, F12TakesAFreshNameAndNeverWritesThroughALink) {
    namespace fs = std::filesystem;
    SdlOptions options{2, false, true};
    options.screenshotFolder = dir_ + "/Pictures";
    SdlBackend b(options);
    WindowHandle w = makeWindow(b);
    ASSERT_NE(b.openDisplay(w, GX_FULLSCREEN), 0);
    fs::create_directories(options.screenshotFolder);
    fs::create_directories(dir_ + "/elsewhere");
    const fs::path kept = dir_ + "/elsewhere/kept.txt";
    std::ofstream(kept) << "someone else's file";
    std::vector<fs::path> nothing, taken;
    for (std::time_t t = std::time(nullptr), end = t + 5; t < end; ++t) {
        char stamp[32];
        std::tm local{};
        ASSERT_NE(localtime_r(&t, &local), nullptr);
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
        const fs::path name = fs::path(options.screenshotFolder) / (std::string("quillmoor-") + stamp);
        nothing.push_back(dir_ + "/elsewhere/" + stamp + ".png");
        fs::create_symlink(nothing.back(), name.string() + ".png");
        fs::create_symlink(kept, name.string() + "-2.png");
        taken.push_back(name.string() + "-3.png");
        std::ofstream(taken.back()) << "the player's own";
    }

    testing::internal::CaptureStderr();
    const std::string shot = b.saveScreenshot();
    const std::string printed = testing::internal::GetCapturedStderr();
    ASSERT_FALSE(shot.empty()) << printed;
    EXPECT_EQ(fs::path(shot).parent_path(), fs::path(options.screenshotFolder));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(shot))) << shot;
    RgbaPicture picture;
    std::string error;
    EXPECT_TRUE(readPng(shot, picture, &error)) << error;
    for (const auto& p : nothing)
        EXPECT_FALSE(fs::exists(fs::symlink_status(p))) << p;
    for (const auto& p : taken)
        EXPECT_EQ(std::filesystem::file_size(p), std::string("the player's own").size()) << p;
    EXPECT_EQ(std::filesystem::file_size(kept), std::string("someone else's file").size());
}

TEST_F(SdlBackendTest, ReboundKeysReachTheGameAndF12WritesIntoThePicturesFolder) {
    SdlOptions options{2, false, true};
    ASSERT_TRUE(parseSettings("[keys]\nb = [\"J\"]\n", "s.toml", portSettings_, nullptr));
    options.bindings = portSettings_.bindings;
    options.screenshotFolder = dir_ + "/Pictures";
    std::vector<std::string> told;
    options.screenshotSaved = [&](WindowHandle, const std::string& path) { told.push_back(path); };
    SdlBackend b(options);
    WindowHandle w = makeWindow(b);
    ASSERT_NE(b.openDisplay(w, GX_FULLSCREEN), 0);
    drain(b);

    push(keyEvent(true, SDL_SCANCODE_J, SDLK_j));
    push(keyEvent(true, SDL_SCANCODE_X, SDLK_x)); // no longer the B key
    testing::internal::CaptureStderr();
    push(keyEvent(true, SDL_SCANCODE_F12, SDLK_F12));
    std::vector<Message> keys;
    for (auto& m : drain(b))
        if (m.message == WM_KEYDOWN) keys.push_back(m);
    std::string printed = testing::internal::GetCapturedStderr();

    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].wparam, std::uintptr_t('X'));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(std::filesystem::path(told[0]).parent_path(), std::filesystem::path(dir_ + "/Pictures"));
    EXPECT_EQ(std::filesystem::path(told[0]).filename().string().rfind("quillmoor-", 0), 0u) << told[0];
    EXPECT_TRUE(std::filesystem::exists(told[0]));
    EXPECT_NE(printed.find(told[0]), std::string::npos) << printed;
}

TEST_F(SdlBackendTest, MouseAndTouchAreTheStylus) {
    SdlBackend b({2, false, true});
    WindowHandle w = makeWindow(b);
    ASSERT_NE(b.openDisplay(w, GX_FULLSCREEN), 0); // 480 x 640: two window pixels a screen pixel
    drain(b);

    push(mouseMotion(10, 10));                                             // not pressed: pointing only
    push(mouseButton(true, 100, 200, SDL_BUTTON_RIGHT));                   // other buttons are not the stylus
    push(mouseButton(true, 100, 200, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)); // SDL's copy of a touch
    push(mouseButton(true, 100, 201));
    push(mouseMotion(110, 220));
    push(mouseMotion(120, 240));  // only the newest position of a drag is kept
    push(mouseMotion(9999, -40)); // dragged off the window: clamped to the screen's edge
    push(mouseButton(false, 9999, -40));
    push(mouseMotion(200, 200)); // released: pointing again
    auto m = drain(b);
    ASSERT_EQ(m.size(), 5u);
    EXPECT_EQ(m[0].message, WM_MOUSEMOVE);
    EXPECT_EQ(m[0].wparam, 0u) << "a move with no button pressed";
    EXPECT_EQ(m[0].lparam, 5 | (5 << 16));
    EXPECT_EQ(m[1].message, WM_LBUTTONDOWN);
    EXPECT_EQ(m[1].wparam, MK_LBUTTON);
    EXPECT_EQ(m[1].lparam, 50 | (100 << 16));
    EXPECT_EQ(m[2].message, WM_MOUSEMOVE);
    EXPECT_EQ(m[2].wparam, MK_LBUTTON);
    EXPECT_EQ(m[2].lparam, 239 | (0 << 16));
    EXPECT_EQ(m[3].message, WM_LBUTTONUP);
    EXPECT_EQ(m[3].wparam, 0u);
    EXPECT_EQ(m[3].lparam, 239 | (0 << 16));
    EXPECT_EQ(m[4].message, WM_MOUSEMOVE);
    EXPECT_EQ(m[4].wparam, 0u);
    EXPECT_EQ(m[4].lparam, 100 | (100 << 16));

    // A finger: positions are fractions of the window.
    auto finger = [](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    };
    push(finger(SDL_FINGERDOWN, 5, 0.5f, 0.25f));
    push(finger(SDL_FINGERDOWN, 6, 0.1f, 0.1f)); // a second finger is ignored
    push(finger(SDL_FINGERMOTION, 6, 0.2f, 0.2f));
    push(finger(SDL_FINGERMOTION, 5, 0.75f, 0.5f));
    push(finger(SDL_FINGERUP, 6, 0.2f, 0.2f));
    push(finger(SDL_FINGERUP, 5, 0.75f, 0.5f));
    m = drain(b);
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[0].message, WM_LBUTTONDOWN);
    EXPECT_EQ(m[0].lparam, 120 | (80 << 16));
    EXPECT_EQ(m[1].message, WM_MOUSEMOVE);
    EXPECT_EQ(m[1].lparam, 180 | (160 << 16));
    EXPECT_EQ(m[2].message, WM_LBUTTONUP);
}

TEST_F(SdlBackendTest, ClosingTheWindowAsksTheGameOnce) {
    SdlBackend b({2, false, true});
    WindowHandle w = makeWindow(b);
    ASSERT_NE(b.openDisplay(w, GX_FULLSCREEN), 0);
    drain(b);
    push(windowEvent(b, SDL_WINDOWEVENT_CLOSE));
    SDL_Event quit{};
    quit.type = SDL_QUIT; // SDL's own quit when the last window closes
    push(quit);
    auto m = drain(b);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].message, WM_CLOSE);
    EXPECT_EQ(m[0].window, w);

    // The default procedure destroys the window; the game then sees WM_DESTROY.
    b.defaultWindowProc(w, WM_CLOSE, 0, 0);
    EXPECT_FALSE(b.windowAlive(w));
    ASSERT_FALSE(gDelivered.empty());
    EXPECT_EQ(gDelivered.back().message, WM_DESTROY);
    EXPECT_FALSE(SDL_GetWindowFlags(b.sdlWindow()) & SDL_WINDOW_SHOWN);
}

// SIGTERM and SIGINT (a logout, a service stop, Ctrl+C in the terminal) end the game by the same
// road as the window's close button: one close request, however often the signal comes.
TEST_F(SdlBackendTest, TerminationSignalsAskTheGameToCloseOnce) {
    for (int signal : {SIGTERM, SIGINT}) {
        SdlBackend b({2, false, true});
        WindowHandle w = makeWindow(b);
        ASSERT_NE(b.openDisplay(w, GX_FULLSCREEN), 0);
        drain(b);
        ASSERT_EQ(std::raise(signal), 0);
        ASSERT_EQ(std::raise(signal), 0);
        auto m = drain(b);
        ASSERT_EQ(m.size(), 1u) << strsignal(signal);
        EXPECT_EQ(m[0].message, WM_CLOSE) << strsignal(signal);
        EXPECT_EQ(m[0].window, w) << strsignal(signal);
    }
}

// A game that does not end after the signal (stuck in a call to a display that does not answer)
// is ended all the same: a few seconds later, or at once when asked again after its loop took the
// first request. Each runs in a child process, which the signal ends.
TEST_F(SdlBackendTest, AGameThatDoesNotEndAfterTheSignalIsEndedAllTheSame) {
    struct Case {
        const char* what;
        bool loopTakesIt; // the loop turns the first signal into its close request
        int exitCode;
        const char* says;
    } cases[] = {
        {"the loop never looks again", false, 128 + SIGTERM,
         "quillmoor: SIGTERM: the game did not end within 3 seconds; it ends now\n"},
        {"asked again while ending", true, 128 + SIGINT, "quillmoor: SIGINT again: the game ends now\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int err[2];
        ASSERT_EQ(pipe(err), 0);
        pid_t game = fork();
        ASSERT_GE(game, 0);
        if (game == 0) {
            close(err[0]);
            dup2(err[1], 2);
            SdlBackend b({2, false, true});
            WindowHandle w = makeWindow(b);
            if (!b.openDisplay(w, GX_FULLSCREEN)) _exit(90);
            drain(b);
            std::raise(SIGTERM);
            if (c.loopTakesIt) {
                auto m = drain(b);
                if (m.size() != 1 || m[0].message != WM_CLOSE) _exit(91);
                std::raise(SIGINT);
            }
            sleep(30); // stuck
            _exit(0);
        }
        close(err[1]);
        int status = 0;
        std::string said;
        const pid_t ended = awaitChild(game, err[0], 20000, status, said);
        if (ended != game) {
            ADD_FAILURE() << "still running 20 s after the signal; it said: " << said;
        } else {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.exitCode)
                << "ended with status " << status << "; it said: " << said;
            EXPECT_EQ(said, c.says);
        }
    }
}

TEST_F(SdlBackendTest, ControllersPlugInAndPressTheHandheldsKeys) {
    // SDL passes controller input only to a window with the focus, which stand-in windows never get.
    setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
    SdlBackend b({2, false, true});
    WindowHandle w = makeWindow(b);
    ASSERT_NE(b.openDisplay(w, GX_FULLSCREEN), 0);
    drain(b);
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                          SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    ASSERT_TRUE(SDL_IsGameController(index));
    drain(b); // the controller is plugged in and opened
    SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(stick, nullptr) << "the backend did not open the controller";

    auto keysAfter = [&](auto change) {
        change();
        std::vector<std::pair<std::uint32_t, std::uintptr_t>> keys;
        for (auto& m : drain(b))
            if (m.message == WM_KEYDOWN || m.message == WM_KEYUP) keys.emplace_back(m.message, m.wparam);
        return keys;
    };
    using Keys = std::vector<std::pair<std::uint32_t, std::uintptr_t>>;
    EXPECT_EQ(keysAfter([&] { SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1); }),
              (Keys{{WM_KEYDOWN, 13}}));
    EXPECT_EQ(keysAfter([&] { SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 0); }),
              (Keys{{WM_KEYUP, 13}}));
    EXPECT_EQ(keysAfter([&] { SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_START, 1); }),
              (Keys{{WM_KEYDOWN, 'M'}}));
    EXPECT_EQ(keysAfter([&] { SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 20000); }),
              (Keys{{WM_KEYDOWN, 39}}));
    EXPECT_EQ(keysAfter([&] { SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 12000); }),
              Keys{});
    EXPECT_EQ(keysAfter([&] { SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, -20000); }),
              (Keys{{WM_KEYUP, 39}, {WM_KEYDOWN, 37}}));
    EXPECT_EQ(keysAfter([&] { SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, 30000); }),
              (Keys{{WM_KEYDOWN, 40}}));
    // A held direction repeats like a held key, so the menus can be scrolled with it.
    Message m;
    ASSERT_TRUE(b.getMessage(m));
    EXPECT_EQ(m.message, WM_KEYDOWN);
    EXPECT_EQ(m.wparam, 40u);
    EXPECT_NE(m.lparam & 0x40000000, 0);
    // Unplugged while the stick is held: the held directions are let go.
    Keys unplugged = keysAfter([&] { SDL_JoystickDetachVirtual(index); });
    EXPECT_NE(std::find(unplugged.begin(), unplugged.end(), std::make_pair(WM_KEYUP, std::uintptr_t(37))),
              unplugged.end());
    EXPECT_NE(std::find(unplugged.begin(), unplugged.end(), std::make_pair(WM_KEYUP, std::uintptr_t(40))),
              unplugged.end());
}

// ---- single instance ----------------------------------------------------------------------------

TEST_F(SdlBackendTest, ASecondStartFindsTheFirstAndAsksItToRaise) {
    SdlBackend first({2, false, true});
    EXPECT_EQ(first.findWindow(u"Quillmoor Test", u"Verolith"), kNoWindow); // nobody runs yet
    WindowHandle mine = makeWindow(first, u"Quillmoor Test", u"Verolith");
    EXPECT_EQ(first.findWindow(u"Quillmoor Test", u"Verolith"), mine); // our own window, as usual
    EXPECT_TRUE(first.instanceLock().held());

    SdlBackend second({2, false, true});
    WindowHandle other = second.findWindow(u"Quillmoor Test", u"Verolith");
    EXPECT_EQ(other, kOtherInstance);
    EXPECT_NE(other & ~WindowHandle(0xFFFF), 0u) << "must not look like one of our own handles";
    EXPECT_EQ(second.findWindow(u"Another Class", u"Verolith"), kNoWindow);
    EXPECT_EQ(second.findWindow(u"Quillmoor Test", u"Another Title"), kNoWindow);

    EXPECT_EQ(first.raiseRequests(), 0);
    second.setForegroundWindow(other | 1);
    drain(first);
    EXPECT_EQ(first.raiseRequests(), 1);
    EXPECT_FALSE(second.instanceLock().held());
}

TEST_F(SdlBackendTest, AGameThatDiedDoesNotBlockTheNextStart) {
    // A holder that ends without cleaning up: its socket file stays, its lock goes with it.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        InstanceLock lock(dir_);
        bool ok = lock.acquire("Quillmoor Test", "Verolith") && lock.listen();
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(std::filesystem::exists(dir_ + "/quillmoor.sock"));

    SdlBackend b({2, false, true});
    EXPECT_EQ(b.findWindow(u"Quillmoor Test", u"Verolith"), kNoWindow);
    makeWindow(b, u"Quillmoor Test", u"Verolith");
    EXPECT_TRUE(b.instanceLock().held());

    // The socket was made anew: a raise request reaches the new game.
    InstanceLock other(dir_);
    EXPECT_TRUE(other.otherRunning("Quillmoor Test", "Verolith"));
    EXPECT_TRUE(other.sendRaise());
    drain(b);
    EXPECT_EQ(b.raiseRequests(), 1);
}

TEST_F(SdlBackendTest, TheLastGameRemovesItsSocket) {
    {
        SdlBackend b({2, false, true});
        makeWindow(b);
        EXPECT_TRUE(std::filesystem::exists(dir_ + "/quillmoor.sock"));
    }
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/quillmoor.sock"));
    InstanceLock after(dir_);
    EXPECT_FALSE(after.otherRunning("Quillmoor Test", "Test"));
    EXPECT_FALSE(after.sendRaise());
}

TEST(SdlInstance, TheFallbackFolderIsPrivate) {
    // Without a runtime folder the lock goes to a folder of our own in /tmp, never one that
    // others can write to.
    std::string folder;
    {
        UnsetEnv runtime("XDG_RUNTIME_DIR");
        folder = InstanceLock::defaultFolder();
    }
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder, "/tmp/quillmoor-" + std::to_string(getuid()));
    struct stat st {};
    ASSERT_EQ(lstat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 077, 0u);
    EXPECT_EQ(st.st_uid, getuid());
}

// ---- sound --------------------------------------------------------------------------------------

TEST_F(SdlBackendTest, SoundsAreConvertedOnceAndPlayedByNumber) {
    std::vector<std::uint8_t> samples(2205);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::uint8_t>(128 + (i % 20) * 4);
    std::vector<PackInput> inputs;
    inputs.push_back({ResourceType::Wave, 7001, waveFile(16, std::vector<std::uint8_t>(4410, 0))});
    inputs.push_back({ResourceType::Wave, 7002, waveFile(8, samples)});
    inputs.push_back({ResourceType::Wave, 7003, {'R', 'I', 'F', 'F', 1, 2, 3}}); // cut short
    SoundPack sounds(std::move(inputs));
    ASSERT_TRUE(sounds.opened) << sounds.error;

    SdlBackend b({2, false, false});
    WindowHandle w = openWithSounds(b, sounds);
    ASSERT_NE(w, 0u); // opens the sound device and converts the sounds
    std::string said = testing::internal::GetCapturedStderr();
    const SoundPlayer* player = b.soundPlayer();
    ASSERT_TRUE(player->isOpen());
    EXPECT_TRUE(player->prepared(7001));
    EXPECT_TRUE(player->prepared(7002));
    EXPECT_FALSE(player->prepared(7003));
    EXPECT_NE(said.find("WAVE resource 7003"), std::string::npos) << said;

    // In the device's format: a tenth of a second each, whole sample frames.
    const SDL_AudioSpec& device = player->deviceSpec();
    std::size_t frameBytes = SDL_AUDIO_BITSIZE(device.format) / 8 * device.channels;
    for (int n : {7001, 7002}) {
        std::size_t size = player->samples(n).size();
        EXPECT_EQ(size % frameBytes, 0u) << n;
        EXPECT_NEAR(double(size / frameBytes), device.freq / 10.0, device.freq / 100.0) << n;
    }

    testing::internal::CaptureStderr();
    EXPECT_TRUE(b.playSound(7002));
    EXPECT_TRUE(b.playSound(7001));  // stops 7002 and starts 7001
    EXPECT_FALSE(b.playSound(7003)); // unreadable: refused, and not reported again
    EXPECT_FALSE(b.playSound(7099)); // absent
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(SdlBackendTest, MutedGamesOpenNoSoundDevice) {
    SoundPack sounds(oneSilentSound());
    ASSERT_TRUE(sounds.opened) << sounds.error;

    SdlBackend b({2, false, true});
    b.setResourcePack(&sounds.pack);
    WindowHandle w = makeWindow(b);
    ASSERT_NE(b.openDisplay(w, GX_FULLSCREEN), 0);
    EXPECT_TRUE(b.playSound(7001)); // played, silently
    EXPECT_FALSE(b.playSound(7002));
    EXPECT_FALSE(b.soundPlayer()->isOpen());
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_AUDIO));
}

// The audio subsystem starts, but its device will not open: the subsystem is shut down again, so
// that nothing of it (a device watch) keeps running.
TEST_F(SdlBackendTest, ASoundDeviceThatWillNotOpenShutsTheAudioSubsystemDown) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", (dir_ + "/no-such-folder/audio.raw").c_str(), 1);
    SoundPack sounds(oneSilentSound());
    ASSERT_TRUE(sounds.opened) << sounds.error;

    SdlBackend b({2, false, false});
    WindowHandle w = openWithSounds(b, sounds);
    ASSERT_NE(w, 0u);
    EXPECT_TRUE(b.playSound(7001)); // silent, but the game goes on
    std::string said = testing::internal::GetCapturedStderr();
    unsetenv("SDL_DISKAUDIOFILE");
    EXPECT_NE(said.find("no audio device"), std::string::npos) << said;
    EXPECT_FALSE(b.soundPlayer()->isOpen());
    // Once the message loop idles, waiting for the next tick, the subsystem goes too.
    ASSERT_EQ(b.setTimer(w, 1, 30), 1u);
    Message m;
    do
        ASSERT_TRUE(b.getMessage(m));
    while (m.message != WM_TIMER);
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_AUDIO)) << "the subsystem went with the device";
    EXPECT_TRUE(b.playSound(7001)) << "and the game stays silent";
}

TEST_F(SdlBackendTest, WithoutASoundDeviceTheGameRunsSilentAndSaysSoOnce) {
    setenv("SDL_AUDIODRIVER", "no-such-audio-driver", 1);
    SoundPack sounds(oneSilentSound());
    ASSERT_TRUE(sounds.opened) << sounds.error;

    SdlBackend b({2, false, false});
    WindowHandle w = openWithSounds(b, sounds);
    ASSERT_NE(w, 0u);
    EXPECT_TRUE(b.playSound(7001));
    EXPECT_TRUE(b.playSound(7001));
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("no audio device"), std::string::npos) << said;
    EXPECT_EQ(said.find("no audio device"), said.rfind("no audio device")) << said;
}

// Recording: the tap sees each message before the game, tells the game's own close from the
// window's, and the clock the game reads is the tap's, not SDL's.
TEST_F(SdlBackendTest, ARecordingTapSeesEveryMessageAndHoldsTheGamesClock) {
    struct Tap : MessageTap {
        std::vector<std::tuple<std::uint32_t, std::uint32_t, bool>> seen; // message, due, own post
        std::uint32_t startClock(std::uint32_t now) override { return now; }
        std::uint32_t message(const Message& m, std::uint32_t due, bool ownPost) override {
            seen.emplace_back(m.message, due, ownPost);
            return m.message == WM_TIMER ? due + 1 : 7; // a clock long past: the timer is due at once
        }
    } tap;
    SdlOptions options{2, false, true};
    options.tap = &tap;
    SdlBackend b(options);
    const std::uint32_t start = b.tickCount();
    WindowHandle w = makeWindow(b);
    EXPECT_EQ(b.tickCount(), start) << "start-up sees the tap's first clock, whatever SDL's says";
    ASSERT_NE(b.openDisplay(w, GX_FULLSCREEN), 0);
    drain(b);
    tap.seen.clear();

    b.postMessage(w, WM_CLOSE, 0, 0); // as "Quit Game" posts it
    push(windowEvent(b, SDL_WINDOWEVENT_CLOSE));
    ASSERT_EQ(drain(b).size(), 2u);
    EXPECT_EQ(b.tickCount(), 7u);

    // The timer's deadline is the clock the game saw plus the interval; the tap learns it.
    b.setTimer(w, 7, 5);
    Message m;
    ASSERT_TRUE(b.getMessage(m));
    ASSERT_EQ(m.message, WM_TIMER);
    const std::vector<std::tuple<std::uint32_t, std::uint32_t, bool>> want = {
        {WM_CLOSE, 0, true}, {WM_CLOSE, 0, false}, {WM_TIMER, 7 + 5, false}};
    EXPECT_EQ(tap.seen, want);
    EXPECT_EQ(b.tickCount(), 7u + 5 + 1);
}

// ---- a display that goes away -------------------------------------------------------------------

namespace {

// An X server of the test's own: Xvfb on a free display number it picks and tells through a pipe.
struct OwnXServer {
    pid_t pid = -1;
    std::string display; // ":N", empty when the server did not start

    OwnXServer() {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid = fork();
        if (pid == 0) {
            close(fds[0]);
            int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, 1);
            dup2(quiet, 2);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", "640x480x24",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number = readLine(fds[0], 30000);
        close(fds[0]);
        if (!number.empty()) display = ":" + number;
    }
    ~OwnXServer() { stop(); }
    void stop() {
        if (pid <= 0) return;
        kill(pid, SIGTERM); // it drops its clients and removes its socket and lock file
        waitpid(pid, nullptr, 0);
        pid = -1;
    }

    // What comes through fd up to its first line feed or its end, waiting at most waitMs.
    static std::string readLine(int fd, int waitMs) {
        std::string text;
        pollfd p{fd, POLLIN, 0};
        char c = 0;
        while (poll(&p, 1, waitMs) == 1 && read(fd, &c, 1) == 1 && c != '\n')
            text += c;
        return text;
    }
};

bool onPath(const char* program) {
    const char* path = std::getenv("PATH");
    std::string list = path ? path : "";
    for (std::size_t start = 0; start <= list.size();) {
        std::size_t end = list.find(':', start);
        if (end == std::string::npos) end = list.size();
        if (access((list.substr(start, end - start) + "/" + program).c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

// Held as the game holds its back buffer: until the exit handlers of the process end it.
std::unique_ptr<SdlBackend> gLastingBackend;

} // namespace

// The X server dies under the game (the session ends, a remote display drops): the game ends at
// once with one line and exit code 1. Xlib's own answer calls exit(), whose handlers closed our
// window through the dead connection, where Xlib waited for ever, spinning, deaf to SIGTERM.
TEST_F(SdlBackendTest, ALostXDisplayEndsTheGameWithOneLine) {
    if (!onPath("Xvfb")) GTEST_SKIP() << "Xvfb is missing (scripts/deps.sh installs it)";
    OwnXServer server;
    ASSERT_FALSE(server.display.empty()) << "Xvfb did not start";
    int ready[2], err[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(err), 0);
    pid_t game = fork();
    ASSERT_GE(game, 0);
    if (game == 0) {
        close(ready[0]);
        close(err[0]);
        dup2(err[1], 2);
        setenv("DISPLAY", server.display.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        gLastingBackend = std::make_unique<SdlBackend>(SdlOptions{2, false, true});
        WindowHandle w = makeWindow(*gLastingBackend);
        if (!gLastingBackend->openDisplay(w, GX_FULLSCREEN)) _exit(90);
        gLastingBackend->setTimer(w, 1, 66); // the game's tick keeps the loop busy
        if (write(ready[1], "r\n", 2) != 2) _exit(91);
        Message m;
        while (gLastingBackend->getMessage(m))
            if (m.message == WM_TIMER) gLastingBackend->endDraw();
        std::exit(0); // the loop ended without the display going
    }
    close(ready[1]);
    close(err[1]);
    const bool started = OwnXServer::readLine(ready[0], 30000) == "r";
    close(ready[0]);
    if (!started) {
        kill(game, SIGKILL);
        waitpid(game, nullptr, 0);
        FAIL() << "the game did not open its window on " << server.display;
    }
    server.stop();

    // The game must end by itself; after 30 s it is taken to spin.
    int status = 0;
    std::string said;
    const pid_t ended = awaitChild(game, err[0], 30000, status, said);
    ASSERT_EQ(ended, game) << "still running 30 s after its display went away; it said: " << said;
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(said.rfind("quillmoor: ", 0), 0u) << said;
    EXPECT_NE(said.find(server.display), std::string::npos) << said;
}
