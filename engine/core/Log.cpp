/*
 * Formats each message once, then passes it to the recent list, stderr and an optional sink. The
 * level helpers all go through Write, and one mutex guards the shared state. The sink is the
 * exception: it is copied under the lock and called after it is released.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>

namespace engine {

namespace {

struct LogState {
    std::mutex mutex;
    std::deque<LogEntry> recent;
    LogLevel minimumConsole = LogLevel::Info;
    // Shared so a writer can call it after releasing the lock while another thread replaces it.
    std::shared_ptr<const std::function<void(const LogEntry&)>> sink;
};

// Built on first use, so logging also works while other static objects are being constructed.
LogState& State() {
    static LogState state;
    return state;
}

char LevelLetter(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return 'I';
    case LogLevel::Warning:
        return 'W';
    case LogLevel::Error:
        return 'E';
    }
    return '?';
}

} // namespace

std::string Log::Format(std::string_view tag, std::string_view text) {
    if (tag.empty()) {
        return std::string(text);
    }
    std::string line;
    // The 3 covers the brackets and the space.
    line.reserve(tag.size() + text.size() + 3);
    line += '[';
    line += tag;
    line += "] ";
    line += text;
    return line;
}

void Log::Info(std::string_view tag, std::string_view text) {
    Write(LogLevel::Info, tag, text);
}

void Log::Warning(std::string_view tag, std::string_view text) {
    Write(LogLevel::Warning, tag, text);
}

void Log::Error(std::string_view tag, std::string_view text) {
    Write(LogLevel::Error, tag, text);
}

void Log::Write(LogLevel level, std::string_view tag, std::string_view text) {
    LogEntry entry{level, Format(tag, text)};
    LogState& state = State();
    std::shared_ptr<const std::function<void(const LogEntry&)>> sink;
    {
        std::lock_guard lock(state.mutex);
        if (level != LogLevel::Info) {
            // At 256 entries the oldest is dropped before the new one goes in, so the size never
            // passes RecentCapacity.
            if (state.recent.size() == RecentCapacity) {
                state.recent.pop_front();
            }
            state.recent.push_back(entry);
        }
        if (level >= state.minimumConsole) {
            // One call per line under the lock, so lines from several threads never interleave.
            std::fprintf(stderr, "%c %s\n", LevelLetter(level), entry.text.c_str());
        }
        sink = state.sink;
    }
    // The mutex is not recursive, so a sink that logs or reads Recent would deadlock if it were
    // called under the lock.
    if (sink) {
        (*sink)(entry);
    }
}

std::vector<LogEntry> Log::Recent() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    return {state.recent.begin(), state.recent.end()};
}

void Log::ClearRecent() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.recent.clear();
}

void Log::SetMinimumConsoleLevel(LogLevel level) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.minimumConsole = level;
}

LogLevel Log::MinimumConsoleLevel() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    return state.minimumConsole;
}

// An empty function is stored as a null pointer, which is what Write tests for. A call already
// under way keeps the old sink alive through its own copy.
void Log::SetSink(std::function<void(const LogEntry&)> sink) {
    LogState& state = State();
    auto shared =
        sink ? std::make_shared<const std::function<void(const LogEntry&)>>(std::move(sink))
             : nullptr;
    std::lock_guard lock(state.mutex);
    state.sink = std::move(shared);
}

} // namespace engine
