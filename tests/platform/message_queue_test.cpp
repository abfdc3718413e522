// The message queue: first in, first out around its ring, a limit that refuses what does not fit
// but always takes the quit message, and the headless loop handing messages over in order.
#include "alloc_counter.h"
#include "platform/headless/headless_backend.h"
#include "platform/message_queue.h"

#include <gtest/gtest.h>

#include <vector>

using platform::Message;
using platform::MessageQueue;

namespace {

Message numbered(std::uint32_t n) {
    return {1, platform::WM_TIMER, n, 0};
}

TEST(MessageQueue, KeepsOrderAroundTheRingAndRefusesWhatDoesNotFit) {
    MessageQueue q;
    Message m;
    EXPECT_FALSE(q.popFront(m));
    // Many times round the ring, at varying depths.
    std::uint32_t next = 0, expected = 0;
    for (int round = 0; round < 5000; ++round) {
        for (int i = 0; i < round % 5 + 1; ++i)
            ASSERT_TRUE(q.pushBack(numbered(next++)));
        for (int i = 0; i < round % 7 + 1 && !q.empty(); ++i) {
            ASSERT_TRUE(q.popFront(m));
            ASSERT_EQ(m.wparam, expected++);
        }
    }
    while (q.popFront(m))
        ASSERT_EQ(m.wparam, expected++);
    EXPECT_EQ(expected, next);

    // Full: one slot short of the capacity for ordinary messages, the last one for the quit message.
    for (std::size_t i = 0; i + 1 < MessageQueue::kCapacity; ++i)
        ASSERT_TRUE(q.pushBack(numbered(std::uint32_t(i))));
    EXPECT_FALSE(q.pushBack(numbered(9999))) << "a full queue refuses a message";
    EXPECT_TRUE(q.pushBack({0, platform::WM_QUIT, 0, 0})) << "but never the quit message";
    EXPECT_FALSE(q.pushBack({0, platform::WM_QUIT, 0, 0}));
    EXPECT_EQ(q.size(), MessageQueue::kCapacity);
    ASSERT_TRUE(q.popFront(m));
    EXPECT_EQ(m.wparam, 0u);
    EXPECT_EQ(q.back().message, platform::WM_QUIT);
    EXPECT_EQ(q[0].wparam, 1u);
}

TEST(MessageQueue, TakenMessageGoesBackInFront) {
    MessageQueue q;
    q.pushBack(numbered(1));
    q.pushBack(numbered(2));
    Message m;
    q.popFront(m);
    EXPECT_TRUE(q.pushFront(m));
    std::vector<std::uintptr_t> order;
    while (q.popFront(m))
        order.push_back(m.wparam);
    EXPECT_EQ(order, (std::vector<std::uintptr_t>{1, 2}));
}

std::vector<std::uintptr_t> gSeen;
std::intptr_t seeingProc(platform::WindowHandle, std::uint32_t message, std::uintptr_t wparam,
                         std::intptr_t) {
    if (message == platform::WM_TIMER) gSeen.push_back(wparam);
    return 0;
}

TEST(MessageQueue, PostingAndDeliveringTicksAllocateNothing) {
    platform::HeadlessBackend backend;
    platform::WindowClass wc;
    wc.proc = seeingProc;
    wc.className = u"Queue Test";
    ASSERT_TRUE(backend.registerWindowClass(wc));
    platform::WindowHandle w = backend.createWindow(u"Queue Test", u"");
    ASSERT_EQ(backend.setTimer(w, 1, 66), 1u);
    ASSERT_EQ(backend.setTimer(w, 2, 66), 2u);
    gSeen.clear();
    gSeen.reserve(4000);
    AllocationCounter counter;
    for (int i = 0; i < 1000; ++i) {
        backend.advance(66);
        backend.deliverTimers();
        backend.postMessage(w, platform::WM_TIMER, 3, 0);
        backend.pumpQueued();
    }
    EXPECT_EQ(counter.count(), 0);
    ASSERT_EQ(gSeen.size(), 3000u);
    EXPECT_EQ(gSeen[0], 1u);
    EXPECT_EQ(gSeen[1], 2u);
    EXPECT_EQ(gSeen[2], 3u);
}

} // namespace
