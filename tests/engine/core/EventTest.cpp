/*
 * Exercises an event's list of handlers and the tokens that Add returns. A token can end its
 * subscription through the event or by itself, and ScopedConnections ends a group of them
 * together. The harder cases change or destroy the event from inside a running handler, and use
 * tokens after their event has died.
 */
#include "engine/core/Event.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

using engine::Connection;
using engine::Event;
using engine::ScopedConnections;

namespace {

TEST(EventTest, InvokesInOrderAndRemovesByToken) {
    Event<int, const std::string&> event;
    std::string log;
    EXPECT_FALSE(event.HasSubscribers());
    Connection first =
        event.Add([&](int n, const std::string& s) { log += "a" + std::to_string(n) + s; });
    Connection second =
        event.Add([&](int n, const std::string&) { log += "b" + std::to_string(n); });
    EXPECT_TRUE(event.HasSubscribers());
    event.Invoke(1, "x");
    event.Remove(first);
    EXPECT_FALSE(first.Connected());
    EXPECT_TRUE(second.Connected());
    event.Invoke(2, "y");
    // The first Invoke writes "a1x" and "b1"; with the first handler removed, the second writes
    // just "b2".
    EXPECT_EQ(log, "a1xb1b2");
    second.Disconnect();
    EXPECT_FALSE(event.HasSubscribers());
    EXPECT_FALSE(event.Add(nullptr).Connected());
}

TEST(EventTest, HandlersChangingTheListDuringInvoke) {
    Event<> event;
    std::string log;
    // Declared ahead of the handlers, which capture them by reference and read the tokens assigned
    // after Add returns.
    Connection self, later;
    Connection added;
    self = event.Add([&] {
        log += "S";
        self.Disconnect(); // runs once
    });
    event.Add([&] {
        log += "R";
        event.Remove(later); // later in the list: not called from now on
        if (!added.Connected()) {
            added = event.Add([&] { log += "N"; }); // first runs on the next Invoke
        }
    });
    later = event.Add([&] { log += "L"; });
    event.Invoke();
    event.Invoke();
    // The first Invoke logs S and R: R removes L before its turn, and N has to wait. The second
    // logs R and N, since S has removed itself.
    EXPECT_EQ(log, "SRRN");
}

TEST(EventTest, AHandlerMayDestroyTheEventThatCallsIt) {
    auto event = std::make_unique<Event<>>();
    int calls = 0;
    Connection survivor;
    event->Add([&] {
        ++calls;
        // Destroys the event while its Invoke is still on the stack, so Invoke must not touch the
        // event once this handler returns.
        event.reset();
    });
    survivor = event->Add([&] { ++calls; });
    event->Invoke();
    EXPECT_EQ(calls, 1); // the event is gone, so the rest of its handlers are too
    EXPECT_FALSE(survivor.Connected());
    survivor.Disconnect(); // safe after the event died
}

TEST(EventTest, RemoveIgnoresAnotherEventsToken) {
    Event<> a, b;
    int calls = 0;
    {
        Connection fromB = b.Add([&] { ++calls; });
        a.Remove(fromB);
        EXPECT_TRUE(fromB.Connected());
    }
    // The token has gone out of scope by now, yet the handler still runs: a plain Connection does
    // not unsubscribe when it is destroyed.
    b.Invoke();
    EXPECT_EQ(calls, 1);
}

TEST(EventTest, ScopedConnectionsEndTogether) {
    Event<int> event;
    int sum = 0;
    {
        ScopedConnections scope;
        scope += event.Add([&](int n) { sum += n; });
        scope.Add(event.Add([&](int n) { sum += 10 * n; }));
        event.Invoke(1);

        ScopedConnections moved(std::move(scope));
        scope.DisconnectAll(); // the moved-from set holds nothing
        event.Invoke(1);
    }
    EXPECT_FALSE(event.HasSubscribers());
    event.Invoke(1);
    // Each of the first two calls adds 1 + 10 = 11. Had the moved-from set kept its tokens, the
    // second call would have added nothing; the third comes after the scope ended and adds
    // nothing.
    EXPECT_EQ(sum, 22);

    ScopedConnections outlives;
    {
        Event<> shortLived;
        outlives += shortLived.Add([] {});
    }
    outlives.DisconnectAll(); // tokens of a dead event are harmless
}

} // namespace
