/*
 * Runs the HTTP client against a loopback server whose routes each provoke one behaviour: plain
 * answers, error statuses, stalls, oversized bodies and redirects. Requests are queued with Send,
 * and their callbacks run later while the test pumps the client. The echo route stores what it
 * received in fields shared with the test under a mutex. Log lines are captured in the last test
 * to check that secrets are masked.
 */
#include "engine/platform/Web.h"

#include "engine/core/Log.h"
#include "engine/platform/LoopbackServer.h"

#include <chrono>
#include <gtest/gtest.h>
#include <mutex>
#include <optional>

namespace {

using namespace std::chrono_literals;
using engine::WebResponse;
using testing_support::LoopbackServer;
using testing_support::RunUntilIdle;

class WebTest : public ::testing::Test {
protected:
    // Each route is named after the behaviour it provokes, and the tests select one by path.
    void SetUp() override {
        auto& s = loopback.server;
        s.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hi there", "text/plain");
        });
        s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("nope", "text/plain");
        });
        s.Get("/fail", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
        // Keeps the raw body and three headers for the test to compare. The headers are joined in
        // a fixed order, so one string comparison covers them all, and an absent header would show
        // as an empty value.
        s.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex);
            seenBody = req.body;
            seenHeaders.clear();
            for (const char* name : {"X-First", "X-Second", "Content-Type"}) {
                seenHeaders += std::string(name) + "=" + req.get_header_value(name) + ";";
            }
            res.set_content("posted", "text/plain");
        });
        s.Delete("/thing", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("deleted", "text/plain");
        });
        s.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            loopback.Stall();
            res.set_content("late", "text/plain");
        });
        // Chunked, so no length is announced and the client can notice the excess only by counting
        // what arrives.
        s.Get("/endless", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
                static const std::string chunk(16 * 1024, 'z');
                return sink.write(chunk.data(), chunk.size());
            });
        });
        s.Get("/declared-huge", [](const httplib::Request&, httplib::Response& res) {
            // Announces 100 MiB up front, so the client can also refuse from the declared length.
            res.set_content_provider(100 * 1024 * 1024, "text/plain",
                                     [](size_t, size_t, httplib::DataSink& sink) {
                                         static const std::string chunk(16 * 1024, 'y');
                                         return sink.write(chunk.data(), chunk.size());
                                     });
        });
        // The number is how many redirects are left: /hop/3 goes through 2 and 1 to 0, three
        // redirects in all, and then answers.
        s.Get(R"(/hop/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            const int left = std::stoi(req.matches[1]);
            if (left == 0) {
                res.set_content("arrived", "text/plain");
            } else {
                res.set_redirect("/hop/" + std::to_string(left - 1));
            }
        });
        s.Get("/loop",
              [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
        s.Get("/to-https", [this](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("https://127.0.0.1:" + std::to_string(loopback.port) + "/hello");
        });
        s.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/hostname");
        });
        s.Get("/to-ftp", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("ftp://127.0.0.1/x");
        });
        loopback.Start();
    }

    // Sends one request, runs it to the end and returns what came back.
    WebResponse Fetch(engine::WebRequest request) {
        // Filled by the callback while RunUntilIdle pumps the client. The request has to finish
        // before this function returns, because the callback refers to this local.
        std::optional<engine::WebResponse> response;
        web.Send(std::move(request), [&](const engine::WebResponse& r) { response = r; });
        EXPECT_TRUE(RunUntilIdle(web));
        EXPECT_TRUE(response.has_value());
        return response.value_or(engine::WebResponse{});
    }
    WebResponse Get(const std::string& path) {
        engine::WebRequest request;
        request.url = loopback.Url(path);
        return Fetch(std::move(request));
    }

    LoopbackServer loopback;
    engine::Web web;
    std::mutex mutex;
    std::string seenBody, seenHeaders;
};

TEST_F(WebTest, GetPostAndDeleteReachTheServer) {
    const auto got = Get("/hello");
    EXPECT_TRUE(got.ok);
    EXPECT_EQ(got.status, 200);
    EXPECT_EQ(got.body, "hi there");
    EXPECT_EQ(got.error, "");

    engine::WebRequest post;
    post.method = engine::WebRequest::Method::Post;
    post.url = loopback.Url("/echo");
    post.headers = {{"X-First", "1"}, {"X-Second", "two words"}};
    // The values need escaping in different ways: a space, the form's own separators, UTF-8
    // letters that become two bytes each, and an empty value that must still be sent as "empty=".
    // The expected body keeps the fields in this order.
    post.form = {{"guid", "a b&c=d"}, {"word", "ÉTÉ"}, {"empty", ""}};
    const auto posted = Fetch(post);
    EXPECT_TRUE(posted.ok);
    EXPECT_EQ(posted.body, "posted");
    // Held until the end of the test, past the Delete below. That works because the /thing handler
    // does not take this mutex; another post to /echo from here would block.
    std::lock_guard lock(mutex);
    EXPECT_EQ(seenBody, "guid=a%20b%26c%3Dd&word=%C3%89T%C3%89&empty=");
    EXPECT_EQ(seenHeaders,
              "X-First=1;X-Second=two words;Content-Type=application/x-www-form-urlencoded;");

    engine::WebRequest remove;
    remove.method = engine::WebRequest::Method::Delete;
    remove.url = loopback.Url("/thing");
    EXPECT_EQ(Fetch(remove).body, "deleted");
}

TEST_F(WebTest, ErrorStatusesAreFailedResponsesWithTheirBody) {
    // An error status still delivers the body, so callers can read the server's explanation even
    // though ok is false.
    const auto missing = Get("/missing");
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.body, "nope");
    EXPECT_EQ(missing.error, "HTTP 404");
    EXPECT_EQ(Get("/fail").status, 500);
}

TEST_F(WebTest, AStalledServerIsCutOffAtTheTotalTimeout) {
    engine::WebRequest request;
    request.url = loopback.Url("/stall");
    request.totalTimeoutMs = 400;
    const auto started = std::chrono::steady_clock::now();
    const auto response = Fetch(request);
    const auto elapsed = std::chrono::steady_clock::now() - started;
    EXPECT_FALSE(response.ok);
    EXPECT_TRUE(response.timedOut);
    // The extra second is slack for a slow machine. The check is that the 400 ms limit ended the
    // request and not the server.
    EXPECT_LT(elapsed, 400ms + 1s);
}

TEST_F(WebTest, ABodyPastTheCapIsCutOff) {
    for (const char* path : {"/endless", "/declared-huge"}) {
        engine::WebRequest request;
        request.url = loopback.Url(path);
        // Exactly four of the server's 16 KiB chunks fit, so the fifth goes over the cap.
        request.maxBytes = 64 * 1024;
        const auto response = Fetch(request);
        EXPECT_FALSE(response.ok) << path;
        // Rules out the timeout as the reason the endless transfer ended.
        EXPECT_FALSE(response.timedOut) << path;
        EXPECT_EQ(response.error, "response larger than 65536 bytes") << path;
        // What had already arrived is dropped, so a caller never mistakes a cut-off body for a
        // complete one.
        EXPECT_TRUE(response.body.empty()) << path;
    }
}

TEST_F(WebTest, RedirectsStopAfterThreeAndNeverChangeScheme) {
    // The reason matters: a hop to https on this plain-http port would fail anyway, so only
    // curl's refusal shows that the scheme rule cut it off.
    const struct {
        const char* path;
        // Matched as a substring, so the rest of the message may vary.
        const char* error; // part of it; nullptr when the request succeeds
    } cases[] = {
        {"/hop/3", nullptr},
        {"/hop/4", "redirects"},
        {"/loop", "redirects"},
        {"/to-https", "Protocol \"https\" not supported"},
        {"/to-file", "Protocol \"file\" not supported"},
        {"/to-ftp", "Protocol \"ftp\" not supported"},
    };
    for (const auto& c : cases) {
        const auto response = Get(c.path);
        // Success is expected exactly when the case names no error. /hop/3 uses up the three
        // allowed redirects, and /hop/4 would need a fourth.
        EXPECT_EQ(response.ok, c.error == nullptr) << c.path << ": " << response.error;
        if (c.error == nullptr) {
            EXPECT_EQ(response.body, "arrived");
        } else {
            EXPECT_NE(response.error.find(c.error), std::string::npos)
                << c.path << ": " << response.error;
        }
    }
}

TEST_F(WebTest, BadRequestsAreRefusedThroughPollNotInsideSend) {
    const struct {
        // Owned strings, because some of the URLs are built at run time from the server's port.
        std::string url;
        // Line breaks in a value could smuggle in a second header, and a colon in a name would
        // shift where the value starts. Both make the whole request invalid.
        std::vector<std::pair<std::string, std::string>> headers;
    } cases[] = {
        {"file:///etc/hostname", {}},
        {"ftp://127.0.0.1/x", {}},
        {"not a url", {}},
        {"", {}},
        {loopback.Url("/hello\r\nX-Evil: 1"), {}},
        {loopback.Url("/hello"), {{"X-Evil", "1\r\nX-Injected: 2"}}},
        {loopback.Url("/hello"), {{"Bad:Name", "1"}}},
    };
    for (const auto& c : cases) {
        engine::WebRequest request;
        request.url = c.url;
        request.headers = c.headers;
        bool called = false;
        engine::WebResponse response;
        web.Send(request, [&](const engine::WebResponse& r) {
            called = true;
            response = r;
        });
        // Even a request that is refused outright must not call back inside Send, so callers need
        // not expect re-entry. It counts as pending until Poll delivers the failure.
        EXPECT_FALSE(called) << c.url;
        EXPECT_EQ(web.Pending(), 1u);
        web.Poll();
        EXPECT_TRUE(called) << c.url;
        EXPECT_FALSE(response.ok) << c.url;
        // Zero means no HTTP response was ever received.
        EXPECT_EQ(response.status, 0) << c.url;
        EXPECT_EQ(web.Pending(), 0u);
    }
}

TEST_F(WebTest, ACancelledRequestNeverReports) {
    engine::WebRequest request;
    request.url = loopback.Url("/stall");
    bool called = false;
    const auto id = web.Send(request, [&](const engine::WebResponse&) { called = true; });
    // Lets the transfer begin, so the cancellation hits a request in progress.
    web.Poll();
    web.Cancel(id);
    EXPECT_EQ(web.Pending(), 0u);
    web.Cancel(id + 100); // unknown ids are ignored
    // One more round, in which a callback that survived the cancellation would run.
    web.Poll();
    EXPECT_FALSE(called);
}

TEST_F(WebTest, SecretsAppearInNoLogLineEvenWithVerboseTraces) {
    // Contains characters that percent-encoding alters, so the raw and escaped forms have to be
    // masked separately.
    const std::string canary = "c4n@ry/Tok+en=42";
    std::mutex logMutex;
    std::vector<std::string> lines;
    engine::Log::SetSink([&](const engine::LogEntry& entry) {
        std::lock_guard lock(logMutex);
        lines.push_back(entry.text);
    });
    web.verboseLogging = true;
    loopback.server.Get("/landing", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("landed", "text/plain");
    });
    const std::string escaped = "c4n%40ry%2FTok%2Ben%3D42";
    // Covers a success, an error status, a followed redirect, a refused redirect and a URL that
    // carries the secret itself.
    const std::string paths[] = {"/hello", "/fail", "/hop/2", "/to-file",
                                 "/landing?auth=" + escaped};
    for (const std::string& path : paths) {
        engine::WebRequest request;
        request.url = loopback.Url(path);
        request.headers = {{"Authorization", "Bearer " + canary}};
        // Names the secret in its raw form only, yet the escaped form in URLs and form bodies must
        // be masked as well.
        request.secrets = {canary};
        Fetch(request);
        // Reuses the request as a form post, so the token also travels in a body. These routes
        // answer GET only and the results are ignored, since just the log lines matter.
        request.method = engine::WebRequest::Method::Post;
        request.form = {{"token", canary}};
        Fetch(request);
    }
    engine::WebRequest refused; // refused before any transfer, with the secret in the URL
    refused.url = "ftp://127.0.0.1/" + escaped;
    refused.secrets = {canary};
    Fetch(refused);
    // Adds the timeout path, whose message could otherwise quote the URL with the token.
    engine::WebRequest stalled;
    stalled.url = loopback.Url("/stall?auth=" + escaped);
    stalled.secrets = {canary};
    stalled.totalTimeoutMs = 200;
    Fetch(stalled);
    // Must happen before the test returns, as the sink refers to the local mutex and list.
    engine::Log::SetSink({});

    std::lock_guard lock(logMutex);
    ASSERT_FALSE(lines.empty());
    bool tracedAuthorization = false;
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find(canary), std::string::npos) << line;
        EXPECT_EQ(line.find(escaped), std::string::npos) << line;
        // Searches without the first character, so an escaped copy that lost its start is caught
        // too.
        EXPECT_EQ(line.find("4n%40ry"), std::string::npos) << line;
        // The header name stays visible with its value replaced, which shows that the header was
        // traced and masked, not just absent.
        tracedAuthorization |= line.find("Authorization: ***") != std::string::npos;
    }
    EXPECT_TRUE(tracedAuthorization); // the traces did run
}

} // namespace
