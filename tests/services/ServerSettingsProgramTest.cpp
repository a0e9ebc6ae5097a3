/*
 * Checks how the program takes its remote database settings, from command line parsing up to a
 * start that applies and then deletes a coins command. One test runs the real executable through
 * the shell against a JSON file. Another boots the app in this process against a local HTTP server
 * whose handlers log the requests they get. The last expects Boot to refuse a token for a plain
 * http address. State lives in temporary folders, except the static coin count and the token
 * variable, which the hosted test clears again.
 */
#include "app/CoinsManager.h"
#include "engine/json/JSONNode.h"
#include "engine/platform/LoopbackServer.h"
#include "program/CommandLine.h"
#include "program/GlyphGardenApp.h"
#include "services/RemoteDatabaseSetup.h"
#include "support/TempFolder.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <mutex>
#include <sstream>
#include <thread>

namespace {

using engine::JSONNode;

// A text that does not parse marks the test as failed but does not stop it: the caller gets a
// default node and its own comparison runs too.
JSONNode Json(std::string_view text) {
    auto node = JSONNode::Parse(text);
    EXPECT_TRUE(node) << text;
    return node.value_or(JSONNode());
}

// A file that cannot be opened gives an empty string, so a missing output file shows up in the
// caller's comparison.
std::string FileText(const std::filesystem::path& file) {
    std::ostringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
}

TEST(ServerSettingsProgramTest, TheRemoteOptionsParseAndRefuseWhatTheyCannotUse) {
    using glyphgarden::ParseCommandLine;
    // Here the value follows as its own argument; the hosted case below joins it with an equals
    // sign. Both forms have to work.
    const auto file = ParseCommandLine({"--remote", "commands.json", "--remote-auth", "query"});
    ASSERT_TRUE(file.options) << file.error;
    EXPECT_EQ(file.options->remote, "commands.json");
    EXPECT_TRUE(file.options->remoteAuthInQuery);
    const auto hosted = ParseCommandLine({"--remote=https://db.example/", "--remote-token", "t0k"});
    ASSERT_TRUE(hosted.options) << hosted.error;
    EXPECT_EQ(hosted.options->remote, "https://db.example/");
    EXPECT_EQ(hosted.options->remoteToken, "t0k");
    EXPECT_FALSE(hosted.options->remoteAuthInQuery);

    // In order: an unsupported scheme, an empty address, an option with its value missing, an
    // unknown auth mode and an empty token. Each must give no options and a non-empty error.
    const std::vector<std::vector<std::string>> bad = {
        {"--remote", "ftp://db.example/"}, {"--remote", ""},       {"--remote"},
        {"--remote-auth", "cookie"},       {"--remote-token", ""},
    };
    for (const auto& args : bad) {
        const auto parsed = ParseCommandLine(args);
        EXPECT_FALSE(parsed.options) << args[0];
        EXPECT_FALSE(parsed.error.empty()) << args[0];
    }
    // The space after the first name matters: without it, the longer --remote-token and
    // --remote-auth would satisfy the search even if --remote itself were not in the help.
    for (const char* name : {"--remote ", "--remote-token", "--remote-auth"}) {
        EXPECT_NE(glyphgarden::HelpText().find(name), std::string::npos) << name;
    }
}

// The real program, headless, with a remote file whose record asks for 50 more coins.
TEST(ServerSettingsProgramTest, StartingWithARemoteFileShowsTheCoinsAndConsumesTheCommand) {
    testing_support::TempFolder folder;
    const auto remote = folder.Path() / "commands.json";
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the program reads it. The input script below relies on the same thing.
    std::ofstream(remote) << R"({"users":{"g-driver":{"coins":"+50"},"g-other":{"coins":"+9"}}})";
    const auto in = folder.Path() / "in.txt";
    const auto out = folder.Path() / "out.txt";
    std::ofstream(in)
        << "{\"cmd\":\"step\",\"frames\":10}\n{\"cmd\":\"state\"}\n{\"cmd\":\"quit\"}\n";
    const std::string command = std::string(GG_GLYPHGARDEN_EXE) +
                                " --headless --seed 3 --guid g-driver --data-dir " +
                                (folder.Path() / "data").string() + " --remote " + remote.string() +
                                " <" + in.string() + " >" + out.string() + " 2>/dev/null";
    // system() returns a wait status, not the exit code, so a normal exit is checked first and the
    // code is taken out after that.
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    // Replies come one per line in the order of the commands: the first line answers step, the
    // second answers state.
    std::istringstream replies(FileText(out));
    std::string step, state;
    std::getline(replies, step);
    std::getline(replies, state);
    // The record's "+50" is relative: with a fresh data folder the count goes from 200 to 250.
    EXPECT_EQ(Json(state)["coins"].AsInt(), 250) << state;
    // The whole file is compared, so the user's emptied record must be gone too, and the other
    // user's "+9" must be untouched.
    EXPECT_EQ(Json(FileText(remote)), Json(R"({"users":{"g-other":{"coins":"+9"}}})"));
}

// The hosted backend through the program's own wiring: the token comes from the environment.
TEST(ServerSettingsProgramTest, AHostedDatabaseIsReadAndTheCommandRemovedWithTheToken) {
    testing_support::LoopbackServer server;
    std::mutex mutex;
    std::vector<std::string> seen; // method, path and Authorization of each request
    bool removed = false;
    // Takes the mutex itself and lets it go on return. The handlers must call it before they lock,
    // because std::mutex cannot be locked twice by one thread.
    const auto log = [&](const httplib::Request& req) {
        std::lock_guard lock(mutex);
        seen.push_back(req.method + " " + req.path + " " + req.get_header_value("Authorization"));
    };
    server.server.Get(R"(/db/(.+)\.json)", [&](const httplib::Request& req,
                                               httplib::Response& res) {
        log(req);
        std::lock_guard lock(mutex);
        // The capture is the path between /db/ and .json, here "users/g-rest". Other paths, and
        // the user's record once a DELETE has come in, are answered with null.
        const bool user = req.matches[1] == "users/g-rest";
        res.set_content(user && !removed ? R"({"coins":"+50","game2level":{"level":"3"}})" : "null",
                        "application/json");
    });
    server.server.Delete(R"(/db/(.+)\.json)",
                         [&](const httplib::Request& req, httplib::Response& res) {
                             log(req);
                             std::lock_guard lock(mutex);
                             removed = true;
                             res.set_content("null", "application/json");
                         });
    server.Start();

    testing_support::TempFolder folder;
    glyphgarden::AppOptions options;
    options.headless = true;
    options.dataDir = folder.Path();
    options.seed = 5;
    options.guid = "g-rest";
    options.remote = server.Url("/db");
    ::setenv(RemoteDatabaseSetup::TokenVariable, "env-t0ken", 1);
    // The token variable has to be set before this point and stay set until Boot returns;
    // options.remoteToken is left alone, so the environment is the only source of the token here.
    glyphgarden::GlyphGardenApp app(options);
    std::string error;
    ASSERT_TRUE(app.Boot(&error)) << error;
    ::unsetenv(RemoteDatabaseSetup::TokenVariable);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Steps one frame per pass with a short sleep, until the coins arrive or ten seconds are over.
    // Running out of time is not a failure in itself; the check after the loop reports it.
    while (CoinsManager::NumCoins != 250 && std::chrono::steady_clock::now() < until) {
        app.Command(R"({"cmd":"step","frames":1})");
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(Json(app.Command(R"({"cmd":"state"})"))["coins"].AsInt(), 250);
    app.Shutdown();
    // The count is static and outlives the app, so it is put back for later tests in the same
    // process.
    CoinsManager::NumCoins = 0;

    std::lock_guard lock(mutex);
    EXPECT_TRUE(removed);
    for (const char* request : {"GET /db/users/g-rest.json Bearer env-t0ken",
                                "GET /db/game_settings.json Bearer env-t0ken",
                                "GET /db/server_record_settings.json Bearer env-t0ken",
                                "DELETE /db/users/g-rest/coins.json Bearer env-t0ken"}) {
        // Entries must match in full: method, path and bearer token. With the size check below,
        // each of the four requests was made exactly once.
        EXPECT_NE(std::find(seen.begin(), seen.end(), request), seen.end()) << request;
    }
    EXPECT_EQ(seen.size(), 4u); // the level command stays until its game asks
}

TEST(ServerSettingsProgramTest, ATokenForAPlainHttpHostEndsTheStartWithAReason) {
    testing_support::TempFolder folder;
    glyphgarden::AppOptions options;
    options.headless = true;
    options.dataDir = folder.Path();
    options.remote = "http://db.example/";
    options.remoteToken = "t0k";
    glyphgarden::GlyphGardenApp app(options);
    std::string error;
    EXPECT_FALSE(app.Boot(&error));
    // The text is compared word for word, so rewording the message means changing this line as
    // well.
    EXPECT_EQ(error, "the remote database token is only sent over https");
}

} // namespace
