/*
 * Checks two backends of one path-addressed JSON store: one kept in a local file, one reached over
 * HTTP. Local answers are posted to a queue and arrive when the test drains it, while REST answers
 * arrive as the test pumps the shared Web object. The REST tests run against a loopback server
 * that walks an in-memory tree, but first serves whatever faults the test has queued. Server
 * handlers and test code share that queue, the request counter and the last-seen request details
 * under a mutex. A test therefore queues its faults before it starts a read.
 */
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/json/JsonWriter.h"
#include "engine/platform/LocalJsonDatabase.h"
#include "engine/platform/LoopbackServer.h"
#include "engine/platform/PosixFileSystem.h"
#include "engine/platform/RestDatabase.h"
#include "support/TempFolder.h"

#include <deque>
#include <fstream>
#include <gtest/gtest.h>
#include <mutex>
#include <optional>
#include <sstream>

namespace {

using testing_support::LoopbackServer;
using testing_support::RunUntilIdle;

// Starting content for both backends. Leaf values are strings, even the numeric ones, so the tests
// compare them through AsString. The abc entry has two children, which lets a test remove one and
// watch the parent stay.
const char* const Document = R"({"users":{"abc":{"coins":"+50","game3level":{"level":"4"}}},
                                "game_settings":{"InterstitialFrequency":"90"}})";

// Bad text records a test failure but still returns a default node, so the caller runs on.
// Comparing parsed nodes instead of text keeps line breaks and spacing out of the comparison.
engine::JSONNode Json(std::string_view text) {
    auto node = engine::JSONNode::Parse(text);
    EXPECT_TRUE(node) << text;
    return node.value_or(engine::JSONNode());
}

// `inner` inside `levels` arrays.
std::string Nested(int levels, std::string inner = "1") {
    // Wraps from the inside out: Nested(2) gives [[1]], and zero levels return the inner text
    // unchanged.
    for (int i = 0; i < levels; ++i) {
        inner = "[" + inner + "]";
    }
    return inner;
}

// A missing file and an empty one both give an empty string, because streaming a buffer that
// yields nothing adds no characters.
std::string FileText(const std::filesystem::path& file) {
    std::ostringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
}

// ---- The local document -------------------------------------------------------------------

class LocalJsonDatabaseTest : public ::testing::Test {
protected:
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // test body starts. The database member already exists by then and was built while the file
    // was absent.
    void SetUp() override { std::ofstream(file) << Document; }

    // Proves the answer is deferred: the result must still be empty after the call and filled
    // after Drain. The callback writes to a local by reference, so draining before the return is
    // also what keeps that reference valid.
    engine::RemoteSnapshot Read(std::string_view path) {
        std::optional<engine::RemoteSnapshot> result;
        database.Read(path, [&](const engine::RemoteSnapshot& s) { result = s; });
        EXPECT_FALSE(result) << "answered inside the call";
        queue.Drain();
        EXPECT_TRUE(result);
        return result.value_or(engine::RemoteSnapshot{});
    }
    // Follows the same deferred pattern as Read, with a status instead of a snapshot.
    engine::RemoteStatus Remove(std::string_view path) {
        std::optional<engine::RemoteStatus> result;
        database.Remove(path, [&](const engine::RemoteStatus& s) { result = s; });
        EXPECT_FALSE(result) << "answered inside the call";
        queue.Drain();
        EXPECT_TRUE(result);
        return result.value_or(engine::RemoteStatus{});
    }

    // Declaration order matters here: the file path is derived from the folder, and the database
    // is constructed from the file system, path and queue above it.
    testing_support::TempFolder folder;
    std::filesystem::path file = folder.Path() / "remote.json";
    engine::PosixFileSystem fs;
    engine::MainThreadQueue queue;
    engine::LocalJsonDatabase database{fs, file, queue};
};

TEST_F(LocalJsonDatabaseTest, ReadsValuesByPathAndMissingOnesAsNull) {
    const auto user = Read("users/abc");
    EXPECT_TRUE(user.ok);
    EXPECT_TRUE(user.HasChildren());
    EXPECT_EQ(user.value["game3level"]["level"].AsString(), "4");
    EXPECT_EQ(Read("users/abc/coins").value.AsString(), "+50");

    // Three ways to miss: an absent child, a path that continues below a plain string, and an
    // absent top-level key. Each is a successful read of nothing, not a fault.
    for (const char* missing : {"users/nobody", "users/abc/coins/deeper", "nothing"}) {
        const auto snapshot = Read(missing);
        EXPECT_TRUE(snapshot.ok) << missing;
        EXPECT_FALSE(snapshot.Exists()) << missing;
    }
    std::filesystem::remove(file); // no file at all is an empty database
    EXPECT_TRUE(Read("users/abc").ok);
    EXPECT_FALSE(Read("users/abc").Exists());
}

TEST_F(LocalJsonDatabaseTest, RemovalRewritesTheFileAndPrunesEmptyParents) {
    EXPECT_TRUE(Remove("users/abc/coins").ok);
    EXPECT_EQ(Json(FileText(file)), Json(R"({"users":{"abc":{"game3level":{"level":"4"}}},
                       "game_settings":{"InterstitialFrequency":"90"}})"));
    // With coins already gone, game3level is the last child of abc, and abc the last child of
    // users. Removing it empties both parents, so the whole users branch disappears and
    // game_settings stays.
    EXPECT_TRUE(Remove("users/abc/game3level").ok);
    EXPECT_EQ(Json(FileText(file)), Json(R"({"game_settings":{"InterstitialFrequency":"90"}})"));
    // Compared as raw text, not as parsed JSON, so even a rewrite that merely changed the
    // formatting would show up.
    const std::string before = FileText(file);
    EXPECT_TRUE(Remove("users/someone/else").ok); // nothing there: success, file untouched
    EXPECT_EQ(FileText(file), before);
}

TEST_F(LocalJsonDatabaseTest, ADamagedFileIsAFaultAndStaysAsItIs) {
    // Opening the stream truncates the old document and leaves JSON that breaks off in the middle.
    // Removal has to fail too, because rewriting from a failed parse would destroy what can still
    // be repaired by hand.
    std::ofstream(file) << R"({"users":{"abc":)";
    const auto snapshot = Read("users/abc");
    EXPECT_FALSE(snapshot.ok);
    EXPECT_FALSE(snapshot.error.empty());
    EXPECT_FALSE(Remove("users/abc/coins").ok);
    EXPECT_EQ(FileText(file), R"({"users":{"abc":)");
}

TEST_F(LocalJsonDatabaseTest, AConsumedCommandNeverComesBackFromTheBackupCopy) {
    ASSERT_TRUE(Remove("users/abc/coins").ok);    // the backup now holds the document with coins
    std::ofstream(file) << R"({"users":{"abc":)"; // an operator's slip while editing
    // Falling back to the backup would make this read succeed and hand out the removed coins
    // again.
    EXPECT_FALSE(Read("users/abc").ok);
    std::filesystem::remove(file); // or the operator clears the database
    // A missing main file counts as an empty database even though a backup was written earlier, so
    // the read succeeds and finds nothing.
    const auto snapshot = Read("users/abc");
    EXPECT_TRUE(snapshot.ok);
    EXPECT_FALSE(snapshot.Exists());
}

TEST_F(LocalJsonDatabaseTest, DeepValuesAndOversizedFilesAreFaults) {
    // The depth limit applies to the value being read, not to the whole file. 32 nested arrays
    // pass and 33 fail, and reading users adds its own object around the 33, making 34.
    // game_settings stays readable beside the deep values.
    std::ofstream(file) << R"({"users":{"deep":)" << Nested(33) << R"(,"deepest":)" << Nested(32)
                        << R"(},"game_settings":{"InterstitialFrequency":"90"}})";
    EXPECT_FALSE(Read("users/deep").ok);
    EXPECT_FALSE(Read("users").ok); // 34 levels from here
    EXPECT_TRUE(Read("users/deepest").ok);
    EXPECT_EQ(Read("game_settings").value["InterstitialFrequency"].AsString(), "90");

    // Lowered after the successful reads, so the size limit has to be applied on later calls. The
    // 33-deep value alone takes 33 * 2 + 1 = 67 characters, which already exceeds 64.
    database.maxBytes = 64;
    const auto snapshot = Read("game_settings");
    EXPECT_FALSE(snapshot.ok);
    EXPECT_NE(snapshot.error.find("larger than 64 bytes"), std::string::npos) << snapshot.error;
    EXPECT_FALSE(Remove("game_settings").ok);
}

// ---- Paths, for both backends ---------------------------------------------------------------

TEST(RemoteDatabasePathTest, PathsMadeOfHostileTextsAreRefused) {
    // One segment plus 32 more makes 33 segments in just 65 characters, so it is the depth that
    // gets this path refused and not its length.
    const std::string deep = [] {
        std::string path = "a";
        for (int i = 0; i < 32; ++i) {
            path += "/a";
        }
        return path;
    }();
    // The list covers empty segments at the start, middle and end, segments that begin with a dot,
    // characters with a meaning in URLs, brackets, a dollar sign, a backslash, a control
    // character, too many segments and an overlong key.
    const std::string bad[] = {"",         "users/", "/users",  "users//abc",
                               "users/..", "../etc", "a/.json", "a?auth=x",
                               "a#b",      "a%2Fb",  "a[0]",    "a$b",
                               "a\\b",     "a\nb",   deep,      std::string(769, 'k')};
    for (const std::string& path : bad) {
        EXPECT_FALSE(engine::RemoteDatabase::IsValidPath(path)) << path;
    }
    // Hyphens, digits, underscores and spaces inside a segment are legal, so the check must not be
    // tightened to letters alone.
    for (const char* path : {"users/3f2a-11/coins", "game_settings", "users/with space"}) {
        EXPECT_TRUE(engine::RemoteDatabase::IsValidPath(path)) << path;
    }

    // Both backends answer a refused path with a fault, without touching file or network.
    testing_support::TempFolder folder;
    engine::PosixFileSystem fs;
    engine::MainThreadQueue queue;
    engine::LocalJsonDatabase local(fs, folder.Path() / "remote.json", queue);
    engine::Web web;
    engine::RestOptions options;
    options.baseUrl = "http://127.0.0.1:9";
    engine::RestDatabase rest(web, options);
    int faults = 0;
    // The casts give both list elements the same pointer type, without which the loop's
    // initializer list could not be deduced.
    for (engine::RemoteDatabase* database : {static_cast<engine::RemoteDatabase*>(&local),
                                             static_cast<engine::RemoteDatabase*>(&rest)}) {
        // Adds one for a fault and nothing for a success. Two calls on each of two backends make
        // the 4 expected below.
        database->Read("../x", [&](const engine::RemoteSnapshot& s) { faults += !s.ok; });
        database->Remove("a/../../b", [&](const engine::RemoteStatus& s) { faults += !s.ok; });
    }
    // The local backend answers through the queue and the REST one through web, so both must be
    // pumped before the count is complete.
    queue.Drain();
    EXPECT_TRUE(RunUntilIdle(web));
    EXPECT_EQ(faults, 4);
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "remote.json"));
}

// ---- The REST client --------------------------------------------------------------------------

enum class Fault { Status500, Status503, Status429, Status404, Stall, Malformed, Drop, Deep, Huge };

// A hosted tree: GET and DELETE of /<path>.json, with faults served first, one per request.
class RestDatabaseTest : public ::testing::Test {
protected:
    // Installs one handler for both methods. It records the request, serves a queued fault if
    // there is one, and otherwise looks the path up in the tree.
    void SetUp() override {
        tree = Json(Document);
        const auto handle = [this](const httplib::Request& req, httplib::Response& res) {
            std::optional<Fault> fault;
            {
                // Recording comes before the fault check, so requests that end in a fault are
                // counted too. The block ends the lock before Serve runs; a stalled response
                // holding the mutex would block Requests() and every later request.
                std::lock_guard lock(mutex);
                ++requests;
                lastAuthorization = req.get_header_value("Authorization");
                lastAuthParameter = req.get_param_value("auth");
                lastPath = req.path;
                if (!faults.empty()) {
                    fault = faults.front();
                    faults.pop_front();
                }
            }
            if (fault) {
                Serve(*fault, res);
                return;
            }
            std::lock_guard lock(mutex);
            std::string path = req.matches[1];
            engine::JSONNode* parent = &tree;
            std::string key = path;
            // Walks down to the parent of the last segment. For users/abc/coins, parent moves from
            // the root to users and then abc, and key ends as coins. A missing segment makes
            // parent null and ends the loop.
            for (std::size_t slash; parent && (slash = key.find('/')) != std::string::npos;) {
                parent = parent->Find(key.substr(0, slash));
                key = key.substr(slash + 1);
            }
            // Answers null whether or not the key was there, so deleting something absent is a
            // success here as well.
            if (req.method == "DELETE") {
                if (parent != nullptr) {
                    parent->Remove(key);
                }
                res.set_content("null", "application/json");
                return;
            }
            // A missing value is sent as the JSON text null with a normal status, not as a 404.
            // The client therefore sees a successful read of nothing.
            const engine::JSONNode* found = parent != nullptr ? parent->Find(key) : nullptr;
            res.set_content(found ? engine::ConvertToJsonString(*found, false) : "null",
                            "application/json");
        };
        // The captured group is what lies between the prefix and the final .json, slashes
        // included: /db/users/abc.json gives users/abc.
        loopback.server.Get(R"(/db/(.+)\.json)", handle);
        loopback.server.Delete(R"(/db/(.+)\.json)", handle);
        loopback.Start();
    }

    // Turns one queued fault into a response. The status cases set no body, while the Malformed,
    // Deep and Huge cases keep a normal status so that the client has to reject the content
    // itself.
    void Serve(Fault fault, httplib::Response& res) {
        switch (fault) {
        case Fault::Status500:
            res.status = 500;
            break;
        case Fault::Status503:
            res.status = 503;
            break;
        case Fault::Status429:
            res.status = 429;
            break;
        case Fault::Status404:
            res.status = 404;
            break;
        // The matching client limit is the 300 ms total timeout set in Options.
        case Fault::Stall:
            loopback.Stall();
            break;
        // The string is never closed, so the failure has to come from the parser.
        case Fault::Malformed:
            res.set_content(R"({"coins": "+5)", "application/json");
            break;
        // Well-formed JSON one level deeper than the 32 that the local backend accepts, so both
        // backends are held to the same depth.
        case Fault::Deep:
            res.set_content(Nested(33), "application/json");
            break;
        // The two quotes bring the body to 65538 bytes, just past the 65536 cap. It is valid JSON,
        // so size is the sole reason to refuse it.
        case Fault::Huge:
            res.set_content("\"" + std::string(MaxBytes, 'x') + "\"", "application/json");
            break;
        case Fault::Drop: // promises 1000 bytes, sends 10 and hangs up
            res.set_content_provider(1000, "application/json",
                                     [](size_t, size_t, httplib::DataSink& sink) {
                                         sink.write("{\"coins\":1", 10);
                                         return false;
                                     });
            break;
        }
    }

    // Keeps the tests fast. Doubling from 2 ms, five retries wait 2 + 4 + 8 + 16 + 32 = 62 ms
    // before jitter, as long as the delay cap lies above that. A stalled request costs 300 ms.
    engine::RestOptions Options() {
        engine::RestOptions options;
        options.baseUrl = loopback.Url("/db/");
        options.firstRetryDelayMs = 2;
        options.totalTimeoutMs = 300;
        options.maxBytes = MaxBytes;
        return options;
    }

    // Pumps web until nothing is open, so the snapshot returned is the final outcome after any
    // retries. The callback writes to a local, which is why the wait has to happen before the
    // return.
    engine::RemoteSnapshot Read(engine::RestDatabase& database, std::string_view path) {
        std::optional<engine::RemoteSnapshot> result;
        database.Read(path, [&](const engine::RemoteSnapshot& s) { result = s; });
        EXPECT_TRUE(RunUntilIdle(web));
        EXPECT_TRUE(result);
        return result.value_or(engine::RemoteSnapshot{});
    }
    // Takes the lock because the server's handler changes the counter.
    int Requests() {
        std::lock_guard lock(mutex);
        return requests;
    }

    // Shared by Options and the Huge fault, so the oversized body stays just past the cap if this
    // value changes.
    static constexpr std::size_t MaxBytes = 64 * 1024;

    LoopbackServer loopback;
    engine::Web web;
    std::mutex mutex;
    engine::JSONNode tree;
    // Consumed from the front, one per request, so a retry meets the next entry. Once the queue is
    // empty, requests reach the tree.
    std::deque<Fault> faults;
    int requests = 0;
    // Overwritten by each request, faulted ones included, so a test has to check them right after
    // the request it cares about.
    std::string lastAuthorization, lastAuthParameter, lastPath;
};

TEST_F(RestDatabaseTest, ReadsAndRemovesWithTheTokenInTheHeaderOrTheQuery) {
    auto options = Options();
    // The slash and plus sign show whether the token is escaped properly: in a query, an unescaped
    // plus would reach the server as a space.
    options.authToken = "s3cret/+";
    engine::RestDatabase database(web, options);
    const auto user = Read(database, "users/abc");
    ASSERT_TRUE(user.ok) << user.error;
    EXPECT_EQ(user.value["coins"].AsString(), "+50");
    EXPECT_EQ(lastAuthorization, "Bearer s3cret/+");
    // An absent parameter reads as an empty string, so this shows that the header style does not
    // put the token in the URL as well.
    EXPECT_EQ(lastAuthParameter, "");

    std::optional<engine::RemoteStatus> removed;
    database.Remove("users/abc/coins", [&](const engine::RemoteStatus& s) { removed = s; });
    EXPECT_TRUE(RunUntilIdle(web));
    ASSERT_TRUE(removed && removed->ok);
    // The server now answers null for coins, which the client reports as not existing, while the
    // sibling read on the next line must survive.
    EXPECT_FALSE(Read(database, "users/abc/coins").Exists());
    EXPECT_EQ(Read(database, "users/abc").value["game3level"]["level"].AsString(), "4");

    options.authStyle = engine::RestOptions::AuthStyle::QueryParameter;
    engine::RestDatabase byQuery(web, options);
    // A key that looks like a query stays part of the path.
    EXPECT_TRUE(Read(byQuery, "users/x&auth=evil").ok);
    EXPECT_EQ(lastAuthorization, "");
    EXPECT_EQ(lastAuthParameter, "s3cret/+");
    EXPECT_EQ(lastPath, "/db/users/x&auth=evil.json");
}

TEST_F(RestDatabaseTest, TransientFailuresAreRetriedFiveTimesAndOthersReportedAtOnce) {
    const struct {
        const char* name;
        std::deque<Fault> faults;
        bool ok;
        // Counts the first try as well as the retries. Five 500s use up the first try and four
        // retries, and the fifth retry succeeds as request 6. A sixth 500 spends that last retry,
        // so the read fails after the same 6 requests.
        int requests;
    } cases[] = {
        {"a 500, then fine", {Fault::Status500}, true, 2},
        {"429 and 503, then fine", {Fault::Status429, Fault::Status503}, true, 3},
        {"a timeout, then fine", {Fault::Stall}, true, 2},
        {"500 five times, then fine", std::deque<Fault>(5, Fault::Status500), true, 6},
        {"500 six times", std::deque<Fault>(6, Fault::Status500), false, 6},
        {"404", {Fault::Status404}, false, 1},
        {"a malformed body", {Fault::Malformed}, false, 1},
        {"a dropped connection", {Fault::Drop}, false, 1},
        {"a body nested 33 deep", {Fault::Deep}, false, 1},
        {"a body past the cap", {Fault::Huge}, false, 1},
    };
    for (const auto& c : cases) {
        {
            // Both are reset together, so that the count belongs to this case alone.
            std::lock_guard lock(mutex);
            faults = c.faults;
            requests = 0;
        }
        engine::RestDatabase database(web, Options());
        const auto snapshot = Read(database, "game_settings");
        EXPECT_EQ(snapshot.ok, c.ok) << c.name << ": " << snapshot.error;
        EXPECT_EQ(Requests(), c.requests) << c.name;
        if (c.ok) {
            EXPECT_EQ(snapshot.value["InterstitialFrequency"].AsString(), "90") << c.name;
        } else {
            // A failed read must explain itself and carry a null value, so no partial or malformed
            // data reaches the caller.
            EXPECT_FALSE(snapshot.error.empty()) << c.name;
            EXPECT_TRUE(snapshot.value.IsNull()) << c.name;
        }
    }
}

TEST(RestDatabaseRetryTest, DelaysDoubleWithinTheirJitterUpToTheCap) {
    engine::Web web;
    engine::RestOptions options;
    options.firstRetryDelayMs = 100;
    options.maxRetryDelayMs = 1000;
    // Several seeds are tried so that the limits do not hold merely for one lucky jitter sequence.
    // No request is sent; the delays are computed directly.
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        options.seed = seed;
        engine::RestDatabase database(web, options);
        long previous = 0;
        for (int retry = 1; retry <= 6; ++retry) {
            // For retries 1 to 6 this gives 100, 200, 400, 800, 1000 and 1000, the last two being
            // 1600 and 3200 cut to the cap.
            const long base = std::min(100L << (retry - 1), 1000L);
            const long delay = database.RetryDelayMs(retry);
            // Jitter may move the delay a quarter either way, so a base of 100 allows 75 to 125.
            // The jitter also applies at the cap, where a delay may reach 1250.
            EXPECT_GE(delay, base * 3 / 4) << retry;
            EXPECT_LE(delay, base * 5 / 4) << retry;
            // Below the cap the ranges cannot overlap: at most 125 is followed by at least 150.
            // From 800 to the capped 1000 they can, 600 to 1000 against 750 to 1250, so growth is
            // not required there.
            if (base < 1000) {
                EXPECT_GT(delay, previous) << retry;
            }
            previous = delay;
        }
    }
}

TEST_F(RestDatabaseTest, DestroyingTheClientCancelsWhatIsOpen) {
    bool called = false;
    {
        std::lock_guard lock(mutex);
        // The stall keeps the request open, so it cannot finish before the client is destroyed.
        faults = {Fault::Stall};
    }
    {
        engine::RestDatabase database(web, Options());
        database.Read("game_settings", [&](const engine::RemoteSnapshot&) { called = true; });
        // Gives the transfer a chance to start, so that destruction meets a request in progress
        // and not just a queued one.
        web.Poll();
    }
    // The Web object outlives the client, so the client's destructor must have withdrawn its
    // request. The extra Poll below would deliver a late callback if one were left.
    EXPECT_EQ(web.Pending(), 0u);
    web.Poll();
    EXPECT_FALSE(called);
}

TEST_F(RestDatabaseTest, ACanaryTokenAppearsInNoLogLineOnAnyPath) {
    // Contains characters that percent-encoding changes (@, /, + and =), so its raw and escaped
    // forms differ and both can be searched for.
    const std::string canary = "c4n@ry/Tok+en=42";
    const std::string escaped = "c4n%40ry%2FTok%2Ben%3D42";
    std::mutex logMutex;
    std::vector<std::string> lines;
    // The sink writes to locals by reference, so it has to be replaced before this test returns.
    engine::Log::SetSink([&](const engine::LogEntry& entry) {
        std::lock_guard lock(logMutex);
        lines.push_back(entry.text);
    });
    web.verboseLogging = true;
    for (const auto style :
         {engine::RestOptions::AuthStyle::Header, engine::RestOptions::AuthStyle::QueryParameter}) {
        auto options = Options();
        options.authToken = canary;
        options.authStyle = style;
        engine::RestDatabase database(web, options);
        {
            std::lock_guard lock(mutex);
            // Three transient faults in a row force a third retry, which produces the "retry 3 of
            // 5" line looked for below.
            faults = {Fault::Status500, Fault::Stall, Fault::Status429};
        }
        EXPECT_TRUE(Read(database, "users/abc").ok);
        // These faults are not retried, so each read uses up its one entry and leaves the queue
        // empty for the next.
        for (const Fault fault : {Fault::Status404, Fault::Malformed, Fault::Drop, Fault::Huge}) {
            {
                std::lock_guard lock(mutex);
                faults = {fault};
            }
            EXPECT_FALSE(Read(database, "game_settings").ok);
        }
        // Empty callbacks are passed because the outcome does not matter here, just what gets
        // logged on the way.
        database.Remove("users/abc/coins", {});
        database.Read("../refused", {});
        EXPECT_TRUE(RunUntilIdle(web));
    }
    engine::Log::SetSink({});

    std::lock_guard lock(logMutex);
    bool retried = false, traced = false;
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find(canary), std::string::npos) << line;
        EXPECT_EQ(line.find(escaped), std::string::npos) << line;
        // Leaves out the token's first character, so an escaped copy that lost its start is still
        // found.
        EXPECT_EQ(line.find("4n%40ry"), std::string::npos) << line;
        retried |= line.find("retry 3 of 5") != std::string::npos;
        traced |= line.find("> GET /db/users/abc.json") != std::string::npos;
    }
    EXPECT_TRUE(retried && traced); // the retry and trace lines did run
}

TEST_F(RestDatabaseTest, ATokenIsNeverSentInTheClear) {
    // Plain http is accepted for loopback hosts, in IPv4, IPv6 and localhost form, and the
    // scheme's letter case does not matter.
    for (const char* url :
         {"https://db.example", "http://127.0.0.1:9/db", "HTTP://localhost/", "http://[::1]:80"}) {
        EXPECT_TRUE(engine::RestDatabase::MaySendToken(url)) << url;
    }
    // The middle two merely begin with the loopback address: one is a longer host name, and in the
    // other it is user info before the real host db.example. A prefix comparison would accept
    // both.
    for (const char* url : {"http://db.example", "http://127.0.0.1.example/",
                            "http://127.0.0.1@db.example/", "ftp://127.0.0.1/"}) {
        EXPECT_FALSE(engine::RestDatabase::MaySendToken(url)) << url;
    }
    auto options = Options();
    options.baseUrl = "http://db.example";
    options.authToken = "s3cret";
    engine::RestDatabase database(web, options);
    const auto snapshot = Read(database, "users/abc");
    // The refusal comes back as an ordinary failed snapshot through the callback, with a fixed
    // error text.
    EXPECT_FALSE(snapshot.ok);
    EXPECT_EQ(snapshot.error, "an auth token is only sent over https");
    EXPECT_EQ(Requests(), 0);
}

} // namespace
