#pragma once

#include "engine/platform/RemoteDatabase.h"
#include "engine/platform/Web.h"

#include <cstdint>
#include <memory>
#include <random>
#include <set>
#include <string>

namespace engine {

struct RestOptions {
    enum class AuthStyle { Header, QueryParameter };

    std::string baseUrl; // e.g. "https://example-db.host"; a trailing '/' is ignored
    // Optional. Sent as "Authorization: Bearer <token>", or as the "auth" query parameter; never
    // written to any log, and only sent over https (or plain http to this machine, for tests).
    std::string authToken;
    AuthStyle authStyle = AuthStyle::Header;
    // Timeouts, 429 and 5xx are tried again up to this many times, after growing, jittered
    // delays (first delay, doubled each time, capped, each scaled by 0.75 to 1.25).
    int maxRetries = 5;
    long firstRetryDelayMs = 500;
    long maxRetryDelayMs = 16'000;
    long connectTimeoutMs = 10'000;
    long totalTimeoutMs = 30'000;
    std::size_t maxBytes = 8 * 1024 * 1024;
    std::uint32_t seed = 0; // for the jitter
};

// A hosted hierarchical JSON database over REST: GET and DELETE of "<base>/<path>.json". Callbacks
// run inside Web::Poll on the main thread. Requests still open when this is destroyed are
// cancelled and report nothing.
class RestDatabase final : public RemoteDatabase {
public:
    RestDatabase(Web& web, RestOptions options);
    ~RestDatabase() override;
    RestDatabase(const RestDatabase&) = delete;
    RestDatabase& operator=(const RestDatabase&) = delete;

    void Read(std::string_view path, ReadDone done) override;
    void Remove(std::string_view path, RemoveDone done) override;
    std::string Link() const override { return options.baseUrl; }

    // The address of `path` (escaped), with the auth parameter when that style is configured.
    std::string UrlFor(std::string_view path) const;
    // Whether a failed response is worth another try.
    static bool IsTransient(const WebResponse& response);
    // Whether a token may travel to `baseUrl`: https, or http to a loopback host. With a token
    // and any other address every request fails rather than sending it in the clear.
    static bool MaySendToken(std::string_view baseUrl);
    // The wait before retry number `retry` (from 1).
    long RetryDelayMs(int retry);

private:
    struct Call;

    void Issue(std::shared_ptr<Call> call, long delayMs);

    Web& web;
    RestOptions options;
    bool tokenRefused = false;
    std::minstd_rand jitter;
    std::set<Web::RequestId> open;
};

} // namespace engine
