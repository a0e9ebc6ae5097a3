#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct WebRequest {
    enum class Method { Get, Post, Delete };
    Method method = Method::Get;
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers; // sent in order
    std::vector<std::pair<std::string, std::string>> form;    // POST: urlencoded fields, in order
    std::size_t maxBytes = 8 * 1024 * 1024;                   // transfer aborted past this
    long connectTimeoutMs = 10'000, totalTimeoutMs = 30'000;
    std::vector<std::string> secrets; // texts never to appear in any log (e.g. an auth token)
    long startDelayMs = 0;            // the transfer starts this long after Send (for retries)
};

struct WebResponse {
    bool ok = false; // the transfer finished and the status is 2xx
    long status = 0; // the HTTP status; 0 when no response arrived
    std::string body;
    std::string error;     // "" when ok
    bool timedOut = false; // the connect or total timeout cut the transfer off
};

// HTTP(S) requests on one libcurl multi handle, driven from the main thread by Poll (the host
// calls it once per frame). Only http and https are spoken; certificates are always verified;
// redirects are followed at most MaxRedirects times and never to another scheme; every request
// has a connect and a total timeout and a cap on the response size. Failures come back as
// responses, never as exceptions. One per app, offered through the engine's services.
class Web {
public:
    using RequestId = std::uint64_t;
    static constexpr long MaxRedirects = 3;

    Web();
    // Open transfers are dropped without calling their callbacks.
    ~Web();
    Web(const Web&) = delete;
    Web& operator=(const Web&) = delete;

    // Never throws; `done` runs on the main thread inside Poll(), also for requests refused at
    // once (a bad URL, a header with a line break).
    RequestId Send(WebRequest request, std::function<void(const WebResponse&)> done);
    // Drives transfers without blocking and runs the callbacks of those that finished.
    void Poll();
    // Blocks up to `timeoutMs` for network activity or the next delayed start (tests and tools
    // that have no frame loop call this between Polls).
    void Wait(int timeoutMs);
    // `done` is not called afterwards. Unknown ids are ignored.
    void Cancel(RequestId id);
    // Requests whose callback has not run yet (waiting, running or finished).
    std::size_t Pending() const;

    bool verboseLogging = false; // curl traces to the log (with secrets redacted)

    // `text` with every secret (as given and URL-escaped) replaced by "***".
    static std::string Redact(std::string_view text, const std::vector<std::string>& secrets);

private:
    struct Transfer;

    void Start(Transfer& transfer);
    void Finish(std::uint64_t id, WebResponse response);
    void StartDueTransfers();

    void* multi = nullptr; // CURLM
    RequestId nextId = 1;
    std::map<RequestId, std::unique_ptr<Transfer>> transfers;
    // Finished but not yet reported, in the order they finished.
    std::vector<std::pair<RequestId, WebResponse>> finished;
};

} // namespace engine
