/*
 * Checks that work posted to the queue is held until a drain, which the engine performs on the
 * thread calling Tick. One test posts from several threads at once, the other posts and drains
 * from inside a running item to fix the order and the counts returned.
 */
#include "engine/core/MainThreadQueue.h"

#include "engine/core/Engine.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

TEST(MainThreadQueueTest, WorkPostedFromOtherThreadsRunsOnTheMainThreadDuringTick) {
    engine::Engine engine;
    const std::thread::id mainThread = std::this_thread::get_id();
    int ran = 0;
    bool allOnMain = true;
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w) {
        workers.emplace_back([&] {
            for (int i = 0; i < 50; ++i) {
                engine.MainThread().Post([&] {
                    ++ran; // unsynchronised on purpose: only the main thread touches it
                    allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
                });
            }
        });
    }
    // Joining first guarantees that all 4 x 50 = 200 items are queued before the tick, so the
    // count is exact.
    for (auto& worker : workers) {
        worker.join();
    }
    EXPECT_EQ(ran, 0);
    engine.Tick(0.0f);
    EXPECT_EQ(ran, 200);
    EXPECT_TRUE(allOnMain);
    EXPECT_TRUE(engine.MainThread().Empty());
}

TEST(MainThreadQueueTest, WorkPostedWhileDrainingWaitsForTheNextDrain) {
    engine::MainThreadQueue queue;
    std::string log;
    // The first drain runs this item and "b", its count of 2 leaving out "c". A nested drain that
    // did run work would put "c" or "b" in the wrong place or change the count.
    queue.Post([&] {
        log += "a";
        queue.Post([&] { log += "c"; });
        queue.Drain(); // nested: does nothing
    });
    queue.Post([&] { log += "b"; });
    EXPECT_EQ(queue.Drain(), 2u);
    EXPECT_EQ(log, "ab");
    EXPECT_EQ(queue.Drain(), 1u);
    EXPECT_EQ(log, "abc");
    EXPECT_EQ(queue.Drain(), 0u);
}

} // namespace
