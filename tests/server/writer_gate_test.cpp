#include "server/writer_gate.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace rurevuru::server;
using namespace std::chrono_literals;

namespace {

// Waits, as long as a busy machine may need, until `done` holds.
bool gateReaches(const std::function<bool()>& done)
{
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::yield();
    }
    return true;
}

} // namespace

// A sign-in or a small push waiting to write goes before the large pushes that waited
// longer: beside several of them it waits for the one write under way alone.
TEST(WriterGate, ASmallWriterGoesBeforeLargeOnesWaiting)
{
    WriterGate gate;
    ASSERT_TRUE(gate.try_lock_for(0ms));
    std::mutex lock;
    std::vector<std::string> order;
    const auto writer = [&](const char* name, bool large) {
        std::optional<WriterGate::Large> marker;
        if (large)
            marker.emplace();
        if (!gate.try_lock_for(10s))
            return;
        {
            std::lock_guard guard(lock);
            order.emplace_back(name);
        }
        gate.unlock();
    };
    std::thread first(writer, "large 1", true);
    EXPECT_TRUE(gateReaches([&] { return gate.waiting() == 1; }));
    std::thread second(writer, "large 2", true);
    EXPECT_TRUE(gateReaches([&] { return gate.waiting() == 2; }));
    std::thread small(writer, "small", false);
    EXPECT_TRUE(gateReaches([&] { return gate.waiting() == 3; }));
    gate.unlock();
    first.join();
    second.join();
    small.join();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order.front(), "small");
}

// A small writer that gave up waiting holds no large one back.
TEST(WriterGate, ASmallWriterThatGaveUpHoldsNoLargeOneBack)
{
    WriterGate gate;
    ASSERT_TRUE(gate.try_lock_for(0ms));
    EXPECT_FALSE(gate.try_lock_for(1ms));
    bool largeWrote = false;
    std::thread large([&] {
        WriterGate::Large marker;
        if (gate.try_lock_for(10s)) {
            largeWrote = true;
            gate.unlock();
        }
    });
    EXPECT_TRUE(gateReaches([&] { return gate.waiting() == 1; }));
    gate.unlock();
    large.join();
    EXPECT_TRUE(largeWrote);
}
