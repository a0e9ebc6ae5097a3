/*
 * Exercises the process-wide log through its three outputs: the bounded buffer of recent entries,
 * the console lines and an optional sink. Tests write through the static calls, then compare the
 * stored, captured or collected text with exact strings. Because these outputs are shared state,
 * the fixture clears the buffer before and after a test, and its destructor also drops the sink
 * and restores the console level.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

using engine::Log;
using engine::LogEntry;
using engine::LogLevel;

namespace {

// The log is process-wide: each test leaves it as it found it.
class LogTest : public ::testing::Test {
protected:
    LogTest() { Log::ClearRecent(); }
    ~LogTest() override {
        Log::SetSink(nullptr);
        Log::SetMinimumConsoleLevel(LogLevel::Info);
        Log::ClearRecent();
    }
};

TEST_F(LogTest, RingBufferKeepsOnlyWarningsAndErrorsAndIsBounded) {
    const std::size_t total = Log::RecentCapacity + 44;
    ::testing::internal::CaptureStderr(); // keep the test output short
    for (std::size_t i = 0; i < total; ++i) {
        Log::Info("Noise", "ignored");
        // Even numbers are warnings and odd ones errors, so the oldest kept entry, 44, is a
        // warning.
        Log::Write(i % 2 == 0 ? LogLevel::Warning : LogLevel::Error, "Tag", std::to_string(i));
    }
    ::testing::internal::GetCapturedStderr();
    const auto recent = Log::Recent();
    ASSERT_EQ(recent.size(), Log::RecentCapacity);
    EXPECT_EQ(recent.front().text, "[Tag] 44"); // oldest first, the first 44 dropped
    EXPECT_EQ(recent.front().level, LogLevel::Warning);
    EXPECT_EQ(recent.back().text, "[Tag] " + std::to_string(total - 1));
    EXPECT_EQ(recent.back().level, LogLevel::Error);
}

TEST_F(LogTest, ConsoleLinesGoToStderrWithALevelPrefix) {
    struct Case {
        LogLevel minimum;
        const char* expected;
    };
    for (const Case& c : {Case{LogLevel::Info, "I [A] one\nW [B] two\nE three\n"},
                          Case{LogLevel::Warning, "W [B] two\nE three\n"}}) {
        Log::SetMinimumConsoleLevel(c.minimum);
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        Log::Info("A", "one");
        Log::Warning("B", "two");
        Log::Error("", "three");
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.expected);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), ""); // stdout belongs to automation
    }
}

TEST_F(LogTest, SinkReceivesEveryEntryAndMayLogItself) {
    // Keeps the Info lines off the console; the sink still has to receive them.
    Log::SetMinimumConsoleLevel(LogLevel::Error);
    std::vector<LogEntry> seen;
    Log::SetSink([&](const LogEntry& entry) {
        seen.push_back(entry);
        // Ends the recursion: "first" triggers "again", which returns here, giving two entries.
        if (entry.text == "[S] again") {
            return;
        }
        Log::Info("S", "again"); // re-entry must not deadlock
    });
    Log::Info("S", "first");
    Log::SetSink({});
    Log::Info("S", "unseen");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].text, "[S] first");
    EXPECT_EQ(seen[0].level, LogLevel::Info);
    EXPECT_EQ(seen[1].text, "[S] again");
}

} // namespace
