#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

namespace Larkspur::Quillgrove {

// Elapsed time of one board generation. The worker starts and stops it; ElapsedMilliseconds may
// be read from any thread while it runs.
class Stopwatch {
public:
    using Clock = std::chrono::steady_clock;

    Stopwatch() = default;
    Stopwatch(const Stopwatch& other) { *this = other; }
    Stopwatch& operator=(const Stopwatch& other) {
        startTicks.store(other.startTicks.load());
        stoppedTicks.store(other.stoppedTicks.load());
        running.store(other.running.load());
        return *this;
    }

    // Starts from zero.
    void Start() {
        startTicks.store(Now());
        stoppedTicks.store(0);
        running.store(true);
    }
    void Stop() {
        if (running.exchange(false)) {
            stoppedTicks.store(Now() - startTicks.load());
        }
    }
    bool IsRunning() const { return running.load(); }

    std::int64_t ElapsedMilliseconds() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Elapsed()).count();
    }
    Clock::duration Elapsed() const {
        return Clock::duration(running.load() ? Now() - startTicks.load() : stoppedTicks.load());
    }

private:
    static Clock::rep Now() { return Clock::now().time_since_epoch().count(); }

    std::atomic<Clock::rep> startTicks{0};
    std::atomic<Clock::rep> stoppedTicks{0};
    std::atomic<bool> running{false};
};

} // namespace Larkspur::Quillgrove
