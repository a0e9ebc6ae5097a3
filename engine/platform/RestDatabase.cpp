/*
 * Carries out database reads and removals as HTTP requests sent through Web. Read and Remove pack
 * their arguments into a shared Call and pass it to Issue, which checks the path and token, builds
 * the request and handles the answer. A transient failure sends the same Call through Issue again
 * after a growing delay; any other outcome is logged if it failed and reported to the caller's
 * callback. The ids of pending requests are held in `open`, so that the destructor can cancel
 * them.
 */
#include "engine/platform/RestDatabase.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace engine {

namespace {

constexpr std::string_view Tag = "RestDatabase";

// RFC 3986 unreserved characters stay; every other byte is percent-encoded.
std::string PercentEncode(std::string_view text) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // The ranges are spelled out so that the result doesn't depend on the locale. A space
        // becomes "%20", and the two UTF-8 bytes of é become "%C3%A9".
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
            (byte >= '0' && byte <= '9') || c == '-' || c == '_' || c == '.' || c == '~') {
            out += c;
        } else {
            out += '%';
            out += Hex[byte >> 4];
            out += Hex[byte & 0x0F];
        }
    }
    return out;
}

} // namespace

// One logical operation, kept alive by the pending callback and reused for each retry. Read sets
// only readDone and Remove only removeDone; `retries` counts the repeats already started.
struct RestDatabase::Call {
    WebRequest::Method method = WebRequest::Method::Get;
    std::string path;
    int retries = 0;
    ReadDone readDone;
    RemoveDone removeDone;
};

RestDatabase::RestDatabase(Web& web, RestOptions options)
    : web(web), options(std::move(options)), jitter(this->options.seed) {
    // The parameter of the same name has been moved from, so the member must be named with
    // `this->`. Trailing slashes go because UrlFor puts one before each key.
    while (!this->options.baseUrl.empty() && this->options.baseUrl.back() == '/') {
        this->options.baseUrl.pop_back();
    }
    // Decided once here and applied by Issue to each request. Without a token, any base address is
    // accepted.
    tokenRefused = !this->options.authToken.empty() && !MaySendToken(this->options.baseUrl);
    if (tokenRefused) {
        Log::Error(Tag, "An auth token is only sent over https; every request will fail.");
    }
}

RestDatabase::~RestDatabase() {
    // The pending callbacks capture `this`, so they must not run after destruction.
    for (const Web::RequestId id : open) {
        web.Cancel(id);
    }
}

std::string RestDatabase::UrlFor(std::string_view path) const {
    std::string url = options.baseUrl;
    while (!path.empty()) {
        // Split before encoding, since PercentEncode would turn the separators into "%2F". The
        // path "users/a b" becomes "<base>/users/a%20b.json".
        const std::size_t slash = path.find('/');
        url += '/';
        url += PercentEncode(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    url += ".json";
    if (!options.authToken.empty() && options.authStyle == RestOptions::AuthStyle::QueryParameter) {
        url += "?auth=" + PercentEncode(options.authToken);
    }
    return url;
}

bool RestDatabase::IsTransient(const WebResponse& response) {
    return response.timedOut || response.status == 429 ||
           (response.status >= 500 && response.status <= 599);
}

bool RestDatabase::MaySendToken(std::string_view baseUrl) {
    std::string url(baseUrl);
    std::transform(url.begin(), url.end(), url.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (url.starts_with("https://")) {
        return true;
    }
    if (!url.starts_with("http://")) {
        return false;
    }
    const std::string authority = url.substr(7, url.find_first_of("/?#", 7) - 7);
    if (authority.find('@') != std::string::npos) {
        return false; // "http://127.0.0.1@elsewhere" is not this machine
    }
    // An IPv6 address contains colons itself, so it is cut after ']' instead of at the first ':':
    // "[::1]:9000" gives "[::1]".
    const std::string host = authority.starts_with("[")
                                 ? authority.substr(0, authority.find(']') + 1)
                                 : authority.substr(0, authority.find(':'));
    return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

long RestDatabase::RetryDelayMs(int retry) {
    // With the defaults, retry 1 waits about 500 ms and retry 3 about 500 * 4 = 2000 ms. Negative
    // settings count as 0.
    const double grown = static_cast<double>(std::max(0L, options.firstRetryDelayMs)) *
                         std::pow(2.0, std::max(0, retry - 1));
    const double capped =
        std::min(grown, static_cast<double>(std::max(0L, options.maxRetryDelayMs)));
    // Spreads out clients that failed at the same moment. It is applied after the cap, so a wait
    // can exceed maxRetryDelayMs by up to a quarter: 16000 ms may become nearly 20000.
    const double scale = std::uniform_real_distribution<double>(0.75, 1.25)(jitter);
    return static_cast<long>(capped * scale);
}

void RestDatabase::Read(std::string_view path, ReadDone done) {
    auto call = std::make_shared<Call>();
    call->method = WebRequest::Method::Get;
    call->path = std::string(path);
    call->readDone = std::move(done);
    Issue(std::move(call), 0);
}

void RestDatabase::Remove(std::string_view path, RemoveDone done) {
    auto call = std::make_shared<Call>();
    call->method = WebRequest::Method::Delete;
    call->path = std::string(path);
    call->removeDone = std::move(done);
    Issue(std::move(call), 0);
}

// Sends one attempt of `call` after `delayMs`. The checks run again on each retry, and a retry is
// a new request with its own id.
void RestDatabase::Issue(std::shared_ptr<Call> call, long delayMs) {
    WebRequest request;
    request.method = call->method;
    request.maxBytes = options.maxBytes;
    request.connectTimeoutMs = options.connectTimeoutMs;
    request.totalTimeoutMs = options.totalTimeoutMs;
    request.startDelayMs = delayMs;
    // A refused call still goes through Web, which answers an unusable URL from Poll like every
    // other request, so callbacks never run inside Read or Remove.
    std::string refusal;
    if (!IsValidPath(call->path)) {
        refusal = "invalid path";
    } else if (tokenRefused) {
        refusal = "an auth token is only sent over https";
    }
    if (!refusal.empty()) {
        request.url = "invalid:";
    } else {
        request.url = UrlFor(call->path);
        if (!options.authToken.empty()) {
            request.secrets = {options.authToken};
            if (options.authStyle == RestOptions::AuthStyle::Header) {
                request.headers.emplace_back("Authorization", "Bearer " + options.authToken);
            }
        }
    }
    // The callback needs the id that Send returns only after the callback has been made, so both
    // share this slot. It depends on Send not running the callback itself; otherwise the id would
    // still be 0 here and a finished request would be added to `open`.
    auto id = std::make_shared<Web::RequestId>(0);
    *id = web.Send(std::move(request), [this, call, id, refusal](const WebResponse& response) {
        // Removed before anything else, because this request is finished even when the operation
        // goes on under a new id.
        open.erase(*id);
        const char* verb = call->method == WebRequest::Method::Get ? "GET" : "DELETE";
        // A refusal is never retried, as the same path and token would be refused again. With
        // maxRetries at 5, an operation makes at most six attempts.
        if (!response.ok && refusal.empty() && IsTransient(response) &&
            call->retries < options.maxRetries) {
            ++call->retries;
            const long delay = RetryDelayMs(call->retries);
            Log::Info(Tag, std::string(verb) + " " + call->path + ": " + response.error +
                               "; retry " + std::to_string(call->retries) + " of " +
                               std::to_string(options.maxRetries) + " in " + std::to_string(delay) +
                               " ms");
            Issue(call, delay);
            return;
        }
        std::string error = refusal.empty() ? response.error : refusal;
        JSONNode value;
        // Only a GET has its body parsed; for a DELETE, the lack of an error is enough.
        if (error.empty() && call->method == WebRequest::Method::Get) {
            auto parsed = JSONNode::Parse(response.body);
            if (!parsed) {
                error = "malformed body";
            } else if (!IsWithinDepth(*parsed)) {
                // Fails the read as a whole, so the snapshot carries an error and a null value
                // instead of a truncated tree.
                error = "the value nests deeper than " + std::to_string(MaxDepth) + " levels";
            } else {
                value = std::move(*parsed);
            }
        }
        const bool ok = error.empty();
        if (!ok) {
            // The path was checked (or is the reason): it holds no line breaks.
            Log::Warning(Tag, std::string(verb) + " " +
                                  (IsValidPath(call->path) ? call->path : "<invalid path>") +
                                  " failed: " + error + ".");
        }
        if (call->readDone) {
            RemoteSnapshot snapshot;
            snapshot.ok = ok;
            snapshot.error = error;
            if (ok) {
                snapshot.value = std::move(value);
            }
            call->readDone(snapshot);
        } else if (call->removeDone) {
            call->removeDone(RemoteStatus{ok, error});
        }
    });
    open.insert(*id);
}

} // namespace engine
