/*
 * Collects callables from several threads under a lock and runs them in posting order on the
 * thread that drains.
 */
#include "engine/core/MainThreadQueue.h"

namespace engine {

void MainThreadQueue::Post(std::function<void()> work) {
    if (!work) {
        return;
    }
    std::lock_guard lock(mutex);
    queued.push_back(std::move(work));
}

std::size_t MainThreadQueue::Drain() {
    if (draining) {
        return 0; // a queued item called Drain; its siblings are already running
    }
    {
        std::lock_guard lock(mutex);
        if (queued.empty()) {
            return 0;
        }
        // Swapping the lists keeps the lock short: items run without it, so they may call Post,
        // which fills the other list.
        running.swap(queued);
    }
    draining = true;
    const std::size_t count = running.size();
    for (auto& work : running) {
        work();
    }
    running.clear();
    draining = false;
    return count;
}

bool MainThreadQueue::Empty() const {
    std::lock_guard lock(mutex);
    return queued.empty();
}

} // namespace engine
