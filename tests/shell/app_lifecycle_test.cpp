// The application object driven through its message handling, on the headless backend with the
// game's own embedded resources.
#include "alloc_counter.h"
#include "data/embedded_pack.h"
#include "gfx/back_buffer.h"
#include "model/game_world.h"
#include "platform/headless/headless_backend.h"
#include "render/frame.h"
#include "shell/game_app.h"
#include "shell_harness.h"

#include <gtest/gtest.h>

namespace {

// Drives the application object on a headless backend and checks its own state together with what
// the backend recorded: frames, message boxes, foreground requests and the posted quit. SetUp
// opens the embedded pack and installs the backend, which has to happen before an app is
// initialized. Most tests then call start() and read the app directly, pass messages to
// handleMessage, or let run() pump them; the refused-display test goes through gameMain instead.
class HeadlessApp : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        // A fatal failure here makes the test framework skip the test body, so no test runs
        // without its resources.
        ASSERT_TRUE(pack.open(embeddedPack(), &error)) << error;
        backend.setResourcePack(&pack);
        backend.setDocumentsFolder(::testing::TempDir() + "quillmoor-app-test");
        platform::setBackend(&backend);
    }
    // Also runs after the test that never calls start(), where app is still null.
    void TearDown() override { shelltest::closeGame(app); }
    GameApp& start() {
        app = std::make_unique<GameApp>(0, 1);
        // EXPECT rather than ASSERT: the fatal form returns without a value, which a function
        // returning a reference cannot do.
        EXPECT_TRUE(initialize(*app));
        return *app;
    }
    std::intptr_t send(std::uint32_t message, std::uintptr_t wparam = 0, std::intptr_t lparam = 0) {
        return platform::sendMessage(app->window, message, wparam, lparam);
    }

    // Members are destroyed in reverse order, so the app goes before the backend, and the backend
    // before the pack it was given a pointer to.
    platform::ResourcePack pack;
    platform::HeadlessBackend backend;
    std::unique_ptr<GameApp> app;
};

TEST_F(HeadlessApp, StartUpMeasuresTheScreenAndPreparesTheTitle) {
    GameApp& a = start();
    EXPECT_EQ(a.screen.screenWidth, 240);
    EXPECT_EQ(a.screen.playfieldHeight, 272);
    EXPECT_EQ(a.screen.screenColumns, 5);
    // Rows are rounded up: with 48-pixel tiles, 240 / 48 is exactly 5 columns, but 272 / 48 is
    // 5.67, so a sixth row is partly shown.
    EXPECT_EQ(a.screen.screenRows, 6);
    ASSERT_EQ(a.pictures.titleImages.size(), 5u);
    for (auto& t : a.pictures.titleImages) {
        EXPECT_EQ(t->width, 240);
        EXPECT_EQ(t->height, 320);
    }
    EXPECT_EQ(a.world->currentMenu, &a.world->mainMenu);
    EXPECT_EQ(a.keys.vkStart.code, 13);
    EXPECT_EQ(a.world->actionCommand, 13);
    EXPECT_EQ(a.world->upCommand, 38);
    EXPECT_EQ(backend.framesPresented(), 1) << "the splash is the only frame before the first tick";
    std::u16string title = a.title, cls = a.className;
    EXPECT_EQ(title, u"Verolith");
    EXPECT_EQ(cls, u"Quillmoor Pocket PC");
}

TEST_F(HeadlessApp, ASecondInstanceRaisesTheFirstAndDoesNotStart) {
    GameApp& first = start();
    GameApp second(0, 1);
    EXPECT_FALSE(initialize(second));
    EXPECT_EQ(second.window, first.window);
    ASSERT_EQ(backend.foregroundRequests().size(), 1u);
    // The recorded request is the first window's handle with its lowest bit set, not the bare
    // handle.
    EXPECT_EQ(backend.foregroundRequests()[0], first.window | 1);
    // The fixture closes only its own app, so this local one is shut down by hand.
    shutdown(second);
}

TEST_F(HeadlessApp, ARefusedDisplayShowsTheMessageAndClosesTheWindow) {
    auto config = backend.displayConfig();
    config.refuseOpen = true;
    backend.configureDisplay(config);
    EXPECT_EQ(gameMain(0, 1), 1);
    ASSERT_EQ(backend.messageBoxes().size(), 1u);
    EXPECT_EQ(backend.messageBoxes()[0].first, u"Failed to initialize!");
    EXPECT_EQ(backend.messageBoxes()[0].second, u"Initialize GAPI Error");
    EXPECT_EQ(backend.mainWindow(), platform::kNoWindow) << "the close request destroyed the window";
    EXPECT_TRUE(backend.quitPosted());
    EXPECT_EQ(backend.framesPresented(), 0);
}

TEST_F(HeadlessApp, MessageTable) {
    GameApp& a = start();
    a.world->pendingCommand = 38;
    // Starts nonzero so that the 0 below proves the handler wrote it.
    std::intptr_t result = 7;
    EXPECT_TRUE(handleMessage(a, platform::WM_KEYUP, 40, 0, result));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(a.world->pendingCommand, -1) << "any key release drops the held command";
    a.world->pendingCommand = 55;
    EXPECT_TRUE(handleMessage(a, platform::WM_LBUTTONUP, 0, 0, result));
    EXPECT_EQ(a.world->pendingCommand, -1);

    int frames = backend.framesPresented();
    EXPECT_TRUE(handleMessage(a, platform::WM_TIMER, 1, 0, result));
    EXPECT_TRUE(handleMessage(a, platform::WM_PAINT, 0, 0, result));
    EXPECT_EQ(backend.framesPresented(), frames + 2);

    // False hands the message on; since the handler is called directly, no default procedure
    // follows and no quit is posted yet.
    EXPECT_FALSE(handleMessage(a, platform::WM_CLOSE, 0, 0, result)) << "closing is the default procedure's";
    EXPECT_FALSE(handleMessage(a, platform::WM_CHAR, 'a', 0, result));
    EXPECT_FALSE(backend.quitPosted());
    EXPECT_TRUE(handleMessage(a, platform::WM_DESTROY, 0, 0, result));
    EXPECT_TRUE(backend.quitPosted());
}

TEST_F(HeadlessApp, CloseEndsTheMessageLoop) {
    GameApp& a = start();
    int ticks = 0;
    // Each call stands for 66 ms of waiting and returns true while there is more to come; three
    // calls give three timer frames.
    backend.setFeeder([&] {
        if (ticks < 3) {
            ++ticks;
            backend.advance(66);
            backend.deliverTimers();
            return true;
        }
        return false; // then the backend asks the window to close
    });
    run(a);
    EXPECT_EQ(ticks, 3);
    // The splash from start-up plus one frame for each tick makes 4.
    EXPECT_EQ(backend.framesPresented(), 1 + 3);
    EXPECT_EQ(a.timerId, 0u) << "the timer stops with the loop";
    EXPECT_EQ(backend.mainWindow(), platform::kNoWindow);
}

TEST_F(HeadlessApp, DrawingAndPresentingAFrameAllocateNothing) {
    GameApp& a = start();
    drawFrame(frameState(a)); // warm-up
    // Created after start-up and the warm-up frame, so their allocations stay out of the count.
    AllocationCounter counter;
    for (int i = 0; i < 10; ++i)
        drawFrame(frameState(a));
    EXPECT_EQ(counter.count(), 0);
}

} // namespace
