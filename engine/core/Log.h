#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level = LogLevel::Info;
    std::string text; // the full line: "[Tag] text", or just the text when there is no tag
};

// The process-wide log (the one logging singleton). Console lines go to stderr only, because
// stdout carries the automation protocol. Warnings and errors are also kept in a bounded ring
// buffer so tools can read what went wrong. Safe to call from any thread.
class Log {
public:
    static constexpr std::size_t RecentCapacity = 256;

    static void Info(std::string_view tag, std::string_view text);
    static void Warning(std::string_view tag, std::string_view text);
    static void Error(std::string_view tag, std::string_view text);
    static void Write(LogLevel level, std::string_view tag, std::string_view text);

    // Warnings and errors, oldest first; at most RecentCapacity of them.
    static std::vector<LogEntry> Recent();
    static void ClearRecent();

    // The lowest level printed to stderr (default Info). The ring buffer is not affected.
    static void SetMinimumConsoleLevel(LogLevel level);
    static LogLevel MinimumConsoleLevel();

    // An extra receiver of every entry, called outside the log's lock; an empty function removes
    // it.
    static void SetSink(std::function<void(const LogEntry&)> sink);

    static std::string Format(std::string_view tag, std::string_view text);
};

} // namespace engine
