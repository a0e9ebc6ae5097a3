/*
 * Runs HTTP requests through curl without blocking the caller. Send stores a Transfer in
 * `transfers` and starts it at once, or leaves a delayed one for StartDueTransfers. Start checks
 * the request, sets up an easy handle and adds it to the multi handle. Refused and completed
 * requests both go through Finish into `finished`, and Poll empties that list and runs the
 * callbacks, so a callback does not run inside Send. The log lines about a request pass its URL
 * through ForLog and Redact first.
 */
#include "engine/platform/Web.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <curl/curl.h>
#include <mutex>
#include <new>

namespace engine {

namespace {

constexpr std::string_view Tag = "Web";
// Both defaults stand in when a request asks for a timeout of 0 or less.
constexpr long DefaultConnectTimeoutMs = 10'000;
constexpr long DefaultTotalTimeoutMs = 30'000;

using Clock = std::chrono::steady_clock;

// curl_global_init has to run before other curl calls; the once_flag lets several Web objects
// share one initialisation.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

const char* MethodName(WebRequest::Method method) {
    switch (method) {
    case WebRequest::Method::Get:
        return "GET";
    case WebRequest::Method::Post:
        return "POST";
    case WebRequest::Method::Delete:
        return "DELETE";
    }
    return "?";
}

// A NUL counts too: curl takes C strings, so whatever follows a NUL would be silently cut off.
bool HasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos ||
           text.find('\0') != std::string_view::npos;
}

std::string Escape(CURL* easy, std::string_view text) {
    // A length of 0 makes curl measure the text with strlen, so an empty `text` must still end in
    // a NUL. The callers pass std::string, which does.
    char* escaped = curl_easy_escape(easy, text.data(), static_cast<int>(text.size()));
    std::string result = escaped != nullptr ? escaped : "";
    curl_free(escaped);
    return result;
}

// The scheme of a well-formed absolute URL, lower case; "" when it is not one.
std::string SchemeOf(const std::string& url) {
    // Without extra flags curl's URL parser rejects a URL that has no scheme, so "example.com/a"
    // gives "" here and Start refuses it.
    CURLU* parsed = curl_url();
    if (parsed == nullptr) {
        return {};
    }
    std::string scheme;
    char* part = nullptr;
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_SCHEME, &part, 0) == CURLUE_OK && part != nullptr) {
        scheme = part;
    }
    // curl allocated `part`, so curl must free it; null is fine here.
    curl_free(part);
    curl_url_cleanup(parsed);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme;
}

// Scheme, host and path only: queries may carry keys.
std::string ForLog(const std::string& url, const std::vector<std::string>& secrets) {
    std::string bare = url.substr(0, url.find_first_of("?#"));
    for (char& c : bare) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            c = '?'; // a log line stays one line
        }
    }
    return Web::Redact(bare, secrets);
}

} // namespace

// One request from Send until its callback. curl holds raw pointers to this object, its error
// buffer, its header list and its POST text, so it must stay at one address while the handle
// lives; the unique_ptr in `transfers` ensures that.
struct Web::Transfer {
    RequestId id = 0;
    WebRequest request;
    std::function<void(const WebResponse&)> done;
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    std::string postFields;
    std::string body;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    bool tooLarge = false;
    // Waiting has not been started, Running is attached to the multi handle, and Done has its
    // response queued in `finished`.
    enum class Phase { Waiting, Running, Done } phase = Phase::Waiting;
    Clock::time_point startAt;

    // The easy handle leaves the multi handle before it is cleaned up, and the headers go last
    // because the handle refers to them. After a refusal the phase is Done, so a handle that was
    // never added is only cleaned up.
    ~Transfer() {
        if (easy != nullptr) {
            if (phase == Phase::Running) {
                curl_multi_remove_handle(multi, easy);
            }
            curl_easy_cleanup(easy);
        }
        curl_slist_free_all(headerList);
    }

    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        const std::size_t bytes = size * count;
        // The right side is the room left, and std::min keeps the unsigned subtraction from
        // wrapping. With maxBytes 100 and 90 bytes stored, 10 are left, so a chunk of 20 is
        // refused whole.
        if (bytes > self->request.maxBytes - std::min(self->request.maxBytes, self->body.size())) {
            // curl will report only a write error for this, so the flag tells Poll the real cause.
            self->tooLarge = true;
            return 0; // aborts the transfer
        }
        self->body.append(data, bytes);
        return bytes;
    }

    static int OnTrace(CURL*, curl_infotype type, char* data, std::size_t size, void* user) {
        if (type != CURLINFO_TEXT && type != CURLINFO_HEADER_IN && type != CURLINFO_HEADER_OUT) {
            return 0; // bodies are never traced
        }
        auto* self = static_cast<Transfer*>(user);
        const char* prefix = type == CURLINFO_TEXT        ? "* "
                             : type == CURLINFO_HEADER_IN ? "< "
                                                          : "> ";
        // curl's trace data is not NUL-terminated and one call may carry several lines, so it is
        // split here and each line is logged and redacted separately.
        std::string_view text(data, size);
        while (!text.empty()) {
            const std::size_t end = text.find('\n');
            std::string_view line = text.substr(0, end);
            text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
            while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) {
                line.remove_suffix(1);
            }
            if (line.empty()) {
                continue;
            }
            std::string shown(line);
            // Credentials stay hidden even when the caller did not list them as secrets.
            const std::string_view lower = "authorization:";
            // The length check comes first because std::equal would otherwise read past the end of
            // a shorter line. The comparison ignores case, so "AUTHORIZATION: x" matches as well.
            if (shown.size() >= lower.size() &&
                std::equal(lower.begin(), lower.end(), shown.begin(), [](char a, char b) {
                    return a == std::tolower(static_cast<unsigned char>(b));
                })) {
                shown = "Authorization: ***";
            }
            Log::Info(Tag, prefix + Redact(shown, self->request.secrets));
        }
        return 0;
    }
};

Web::Web() {
    // This must come before curl_multi_init.
    GlobalInit();
    multi = curl_multi_init();
    // A null handle is tolerated: Start refuses each request and Poll still delivers those
    // refusals.
    if (multi == nullptr) {
        Log::Error(Tag, "Could not start the HTTP layer; every request will fail.");
    }
}

Web::~Web() {
    transfers.clear(); // each transfer leaves the multi handle first
    if (multi != nullptr) {
        curl_multi_cleanup(static_cast<CURLM*>(multi));
    }
}

std::string Web::Redact(std::string_view text, const std::vector<std::string>& secrets) {
    std::string result(text);
    CURL* easy = nullptr;
    for (const std::string& secret : secrets) {
        // An empty string is found at every position, so it cannot be searched for.
        if (secret.empty()) {
            continue;
        }
        std::vector<std::string> forms = {secret};
        // The handle is needed only for escaping. It is made at the first non-empty secret and
        // then shared by the rest.
        if (easy == nullptr) {
            easy = curl_easy_init();
        }
        if (easy != nullptr) {
            forms.push_back(Escape(easy, secret));
        }
        for (const std::string& form : forms) {
            // The search resumes after the three inserted stars, so a secret such as "*" does not
            // match its own replacement. With secret "ab", "key=ab&x=ab" is hit at 4, searched
            // again from 7, hit at 10, and ends as "key=***&x=***".
            for (std::size_t at = result.find(form); at != std::string::npos;
                 at = result.find(form, at + 3)) {
                result.replace(at, form.size(), "***");
            }
        }
    }
    if (easy != nullptr) {
        curl_easy_cleanup(easy);
    }
    return result;
}

Web::RequestId Web::Send(WebRequest request, std::function<void(const WebResponse&)> done) {
    const RequestId id = nextId++;
    try {
        auto transfer = std::make_unique<Transfer>();
        transfer->id = id;
        transfer->request = std::move(request);
        transfer->done = std::move(done);
        transfer->multi = static_cast<CURLM*>(multi);
        // A negative delay counts as 0 and starts the request within this call.
        const long delay = std::max(0L, transfer->request.startDelayMs);
        transfer->startAt = Clock::now() + std::chrono::milliseconds(delay);
        // The transfer must be in the map before Start runs, because a refusal makes Finish look
        // it up by id to mark it Done.
        Transfer& added = *transfers.emplace(id, std::move(transfer)).first->second;
        if (delay == 0) {
            Start(added);
        }
    } catch (const std::exception& e) {
        Log::Error(Tag, std::string("Request refused: ") + e.what());
        // The exception may come before or after the map insertion; erasing an absent id does
        // nothing.
        transfers.erase(id);
        WebResponse response;
        response.error = "out of memory";
        finished.emplace_back(id, std::move(response));
        // Without the callback there is nothing to report to; Poll drops the entry.
    }
    return id;
}

// Refuses a bad request before making any handle, and turns the phase to Running only as the last
// step. Each early return has queued a response through `refuse`.
void Web::Start(Transfer& t) {
    const WebRequest& request = t.request;
    // Only queues the failure; the callback waits for Poll, so the caller of Send already has the
    // id by then.
    const auto refuse = [&](std::string why) {
        WebResponse response;
        response.error = std::move(why);
        Log::Info(Tag, std::string(MethodName(request.method)) + " " +
                           ForLog(request.url, request.secrets) + " refused: " + response.error);
        Finish(t.id, std::move(response));
    };
    const std::string scheme = SchemeOf(request.url);
    if (scheme != "http" && scheme != "https") {
        refuse("only http and https URLs are fetched");
        return;
    }
    // SchemeOf parsed only up to the first NUL, so the full string is checked here.
    if (HasLineBreak(request.url)) {
        refuse("malformed URL");
        return;
    }
    for (const auto& [name, value] : request.headers) {
        // A colon or semicolon in a name would move the point where curl splits the header line,
        // and a line break would begin another header.
        if (name.empty() || name.find_first_of(":; \t") != std::string::npos ||
            HasLineBreak(name) || HasLineBreak(value)) {
            refuse("malformed header");
            return;
        }
    }
    // The handle is stored in `t` right away, so the destructor frees it if a later step refuses
    // the request.
    if (multi == nullptr || (t.easy = curl_easy_init()) == nullptr) {
        refuse("the HTTP layer is not available");
        return;
    }
    CURL* easy = t.easy;
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    // Poll gets from curl's finished message back to this Transfer through this pointer.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.errorBuffer);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect keeps the scheme: no downgrade to http and no hop to anything else.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, scheme.c_str());
    // Since the redirect protocols hold just the starting scheme, an http URL that redirects to
    // https fails as well.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, MaxRedirects);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                     request.connectTimeoutMs > 0 ? request.connectTimeoutMs
                                                  : DefaultConnectTimeoutMs);
    // Passing 0 on to curl would mean no total limit at all.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS,
                     request.totalTimeoutMs > 0 ? request.totalTimeoutMs : DefaultTotalTimeoutMs);
    // This lets curl stop early when the server announces a larger size. OnBody still counts,
    // because the size may be missing or may be that of compressed data.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBytes));
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, ""); // decoded bytes count against the cap
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
    if (verboseLogging) {
        curl_easy_setopt(easy, CURLOPT_VERBOSE, 1L);
        curl_easy_setopt(easy, CURLOPT_DEBUGFUNCTION, &Transfer::OnTrace);
        curl_easy_setopt(easy, CURLOPT_DEBUGDATA, &t);
    }
    for (const auto& [name, value] : request.headers) {
        // "Name;" is curl's way to send a header with an empty value.
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        // On failure curl_slist_append returns null and leaves the old list intact, so assigning
        // its result directly would lose the list.
        if (curl_slist* grown = curl_slist_append(t.headerList, line.c_str())) {
            t.headerList = grown;
        }
    }
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t.headerList);
    switch (request.method) {
    case WebRequest::Method::Get:
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        break;
    case WebRequest::Method::Post:
        for (const auto& [name, value] : request.form) {
            if (!t.postFields.empty()) {
                t.postFields += '&';
            }
            // The fields a="1 2" and b="&" become "a=1%202&b=%26"; escaping keeps a "&" or "="
            // inside a value from reading as a separator.
            t.postFields += Escape(easy, name) + "=" + Escape(easy, value);
        }
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(t.postFields.size()));
        // curl keeps this pointer without copying the text, so `postFields` must not change from
        // here until the handle is gone.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, t.postFields.c_str());
        break;
    case WebRequest::Method::Delete:
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "DELETE");
        break;
    }
    if (curl_multi_add_handle(static_cast<CURLM*>(multi), easy) != CURLM_OK) {
        refuse("the request could not be started");
        return;
    }
    // Set only after the add succeeded, because the destructor relies on Running to decide whether
    // to detach the handle.
    t.phase = Transfer::Phase::Running;
}

// The Transfer stays in the map with its callback until Poll delivers the response, so Pending
// still counts it.
void Web::Finish(std::uint64_t id, WebResponse response) {
    if (const auto it = transfers.find(id); it != transfers.end()) {
        it->second->phase = Transfer::Phase::Done;
    }
    finished.emplace_back(id, std::move(response));
}

void Web::StartDueTransfers() {
    const auto now = Clock::now();
    std::vector<Transfer*> due;
    for (auto& [id, transfer] : transfers) {
        if (transfer->phase == Transfer::Phase::Waiting && transfer->startAt <= now) {
            due.push_back(transfer.get());
        }
    }
    // The pointers stay valid because neither Start nor Finish adds or removes map entries.
    // Transfers due together start in id order, not by start time.
    for (Transfer* transfer : due) {
        Start(*transfer);
    }
}

void Web::Poll() {
    StartDueTransfers();
    if (multi != nullptr) {
        auto* m = static_cast<CURLM*>(multi);
        int running = 0;
        curl_multi_perform(m, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(m, &left)) {
            if (message->msg != CURLMSG_DONE) {
                continue;
            }
            Transfer* t = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &t);
            if (t == nullptr) {
                continue;
            }
            // Copied now because `message` is no longer valid once the handle is removed below.
            const CURLcode code = message->data.result;
            WebResponse response;
            curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &response.status);
            if (code == CURLE_OK) {
                response.ok = response.status >= 200 && response.status < 300;
                // The body is handed over for error statuses too: a 404 arrives with ok false,
                // error "HTTP 404" and its page. A transfer that curl itself failed delivers no
                // partial body.
                response.body = std::move(t->body);
                if (!response.ok) {
                    response.error = "HTTP " + std::to_string(response.status);
                }
            } else {
                response.timedOut = code == CURLE_OPERATION_TIMEDOUT;
                if (t->tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
                    response.error =
                        "response larger than " + std::to_string(t->request.maxBytes) + " bytes";
                } else {
                    // The buffer usually says more than the generic text but can be empty, hence
                    // the fallback.
                    response.error = Redact(t->errorBuffer[0] != '\0' ? t->errorBuffer
                                                                      : curl_easy_strerror(code),
                                            t->request.secrets);
                }
            }
            if (!response.ok) {
                Log::Info(Tag, std::string(MethodName(t->request.method)) + " " +
                                   ForLog(t->request.url, t->request.secrets) +
                                   " failed: " + response.error);
            }
            // The handle is done: release it now so the transfer only waits for delivery.
            curl_multi_remove_handle(m, t->easy);
            curl_easy_cleanup(t->easy);
            // Keeps the destructor from releasing the same handle again.
            t->easy = nullptr;
            Finish(t->id, std::move(response));
        }
    }
    // Callbacks may Send or Cancel; each entry is taken off the list before its callback runs.
    std::size_t budget = finished.size();
    // The empty check is needed because a callback may Cancel other finished entries: with three
    // queued, if the first cancels the second, two turns remain for one entry.
    while (budget-- > 0 && !finished.empty()) {
        auto [id, response] = std::move(finished.front());
        finished.erase(finished.begin());
        const auto it = transfers.find(id);
        if (it == transfers.end()) {
            continue;
        }
        // The callback is moved out and the transfer erased before the call, so the callback may
        // Cancel its own id without destroying the function being run.
        std::function<void(const WebResponse&)> done = std::move(it->second->done);
        transfers.erase(it);
        if (done) {
            done(response);
        }
    }
}

void Web::Wait(int timeoutMs) {
    // Responses are ready to deliver, so sleeping would only hold them back.
    if (!finished.empty()) {
        return;
    }
    auto wait = std::chrono::milliseconds(std::max(0, timeoutMs));
    for (const auto& [id, transfer] : transfers) {
        if (transfer->phase == Transfer::Phase::Waiting) {
            const auto untilStart = std::chrono::duration_cast<std::chrono::milliseconds>(
                transfer->startAt - Clock::now());
            // Ends the wait at the earliest delayed start: with a timeout of 100 ms and a start
            // due in 40 ms it waits 40. An overdue start is clamped to 0.
            wait = std::max(std::chrono::milliseconds(0), std::min(wait, untilStart));
        }
    }
    if (multi != nullptr) {
        // curl_multi_poll sleeps for the given time even when there are no sockets, so a loop of
        // Poll and Wait does not spin while only delayed requests remain.
        curl_multi_poll(static_cast<CURLM*>(multi), nullptr, 0, static_cast<int>(wait.count()),
                        nullptr);
    }
}

void Web::Cancel(RequestId id) {
    // Destroying the Transfer also detaches a running handle, which ends its network activity.
    transfers.erase(id);
    // A response may already be queued, so it is dropped as well.
    std::erase_if(finished, [&](const auto& f) { return f.first == id; });
}

std::size_t Web::Pending() const {
    return transfers.size();
}

} // namespace engine
