#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Work posted from worker threads (board generators, the HTTP layer) to run on the main thread.
// The engine drains it once per frame.
class MainThreadQueue {
public:
    // Thread-safe.
    void Post(std::function<void()> work);
    // Main thread only. Runs what was queued before the call; work posted while draining waits for
    // the next Drain. Returns how many ran.
    std::size_t Drain();
    bool Empty() const;

private:
    mutable std::mutex mutex;
    std::vector<std::function<void()>> queued;
    std::vector<std::function<void()>> running; // reused between drains to avoid reallocating
    bool draining = false;
};

} // namespace engine
