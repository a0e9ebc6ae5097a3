#pragma once

#include "engine/platform/Web.h"

#include <atomic>
#include <chrono>
#include <httplib.h>
#include <string>
#include <string_view>
#include <thread>

namespace testing_support {

// An HTTP server on 127.0.0.1 and a free port, serving on its own thread until destroyed. Add
// routes to `server` before Start.
class LoopbackServer {
public:
    LoopbackServer() = default;
    ~LoopbackServer() { Stop(); }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    void Start() {
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) {
            std::this_thread::yield();
        }
    }
    // Handlers that stall watch `released` so that stopping never waits long for them.
    void Stop() {
        released = true;
        if (thread.joinable()) {
            server.stop();
            thread.join();
        }
    }
    std::string Url(std::string_view path = "") const {
        return "http://127.0.0.1:" + std::to_string(port) + std::string(path);
    }
    // Stalls a handler until the server stops or `limit` passes.
    void Stall(std::chrono::milliseconds limit = std::chrono::seconds(10)) const {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (!released && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    httplib::Server server;
    int port = 0;
    std::atomic<bool> released{false};

private:
    std::thread thread;
};

// Polls `web` until nothing is pending; false if that takes longer than `bound`.
inline bool RunUntilIdle(engine::Web& web,
                         std::chrono::milliseconds bound = std::chrono::seconds(20)) {
    const auto until = std::chrono::steady_clock::now() + bound;
    while (web.Pending() > 0) {
        if (std::chrono::steady_clock::now() > until) {
            return false;
        }
        web.Wait(20);
        web.Poll();
    }
    return true;
}

} // namespace testing_support
