#include "app/SaveManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/json/Base64.h"
#include "engine/json/JSONNode.h"
#include "program/GlyphGardenApp.h"
#include "support/SaveProbe.h"
#include "support/TempFolder.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

engine::JSONNode Reply(glyphgarden::GlyphGardenApp& app, const std::string& line) {
    const std::string text = app.Command(line);
    auto node = engine::JSONNode::Parse(text);
    EXPECT_TRUE(node) << text;
    return node ? *node : engine::JSONNode();
}

class HeadlessAppTest : public ::testing::Test {
protected:
    void Boot() {
        glyphgarden::AppOptions options;
        options.headless = true;
        options.dataDir = folder.Path();
        options.seed = 3;
        options.clock = std::chrono::sys_days{std::chrono::year{2026} / 12 / 23};
        app = std::make_unique<glyphgarden::GlyphGardenApp>(options);
        std::string error;
        ASSERT_TRUE(app->Boot(&error)) << error;
    }
    testing_support::TempFolder folder;
    std::unique_ptr<glyphgarden::GlyphGardenApp> app;
};

int VersionOnDisk(const std::filesystem::path& folder) {
    std::stringstream text;
    text << std::ifstream(folder / "probe.json").rdbuf();
    const auto plain = engine::Base64Decode(text.str());
    const auto node = plain ? engine::JSONNode::Parse(*plain) : std::nullopt;
    return node ? testing_support::SaveProbe::VersionOf((*node)["probe"], 3) : -1;
}

struct ProgramRun {
    int status;
    std::string out;
};

// Runs the real program with `input` on stdin.
ProgramRun RunProgram(const std::string& args, const std::string& input) {
    testing_support::TempFolder scratch;
    const auto inFile = scratch.Path() / "in.txt";
    const auto outFile = scratch.Path() / "out.txt";
    std::ofstream(inFile) << input;
    const std::string command = std::string(GG_GLYPHGARDEN_EXE) + " " + args + " <" +
                                inFile.string() + " >" + outFile.string() + " 2>&1";
    const int raw = std::system(command.c_str());
    std::stringstream out;
    out << std::ifstream(outFile).rdbuf();
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, out.str()};
}

} // namespace

TEST_F(HeadlessAppTest, FirstLaunchReachesTheConsentSceneAndReportsState) {
    Boot();
    Reply(*app, R"({"cmd":"step","frames":2})");
    const auto state = Reply(*app, R"({"cmd":"state"})");
    EXPECT_TRUE(state["ok"].AsBool());
    EXPECT_EQ(state["sceneName"].AsString(), "GDPR");
    EXPECT_EQ(state["scene"].AsInt(), 7);
    EXPECT_TRUE(state["log"].IsArray());
}

TEST_F(HeadlessAppTest, LoadFindWaitKeyAndClockAnswer) {
    Boot();
    EXPECT_EQ(Reply(*app, R"({"cmd":"load","scene":3})")["sceneName"].AsString(), "LetterMaze");
    EXPECT_EQ(Reply(*app, R"({"cmd":"load","scene":"Themes"})")["scene"].AsInt(), 5);

    const auto found = Reply(*app, R"({"cmd":"find","path":"Themes"})");
    EXPECT_TRUE(found["ok"].AsBool());
    EXPECT_EQ(found["path"].AsString(), "Themes");
    EXPECT_TRUE(found["active"].AsBool());
    EXPECT_EQ(Reply(*app, R"({"cmd":"find","path":"SaveManager"})")["name"].AsString(),
              "SaveManager");

    EXPECT_EQ(Reply(*app, R"({"cmd":"wait","seconds":1})")["frames"].AsInt(), 60);
    EXPECT_TRUE(Reply(*app, R"({"cmd":"key","key":"escape"})")["ok"].AsBool());
    EXPECT_EQ(Reply(*app, R"({"cmd":"clock","utc":"2027-01-01T00:00:00Z"})")["utc"].AsString(),
              "2027-01-01T00:00:00Z");
}

TEST_F(HeadlessAppTest, BadCommandsAreAnsweredAndTheDriverGoesOn) {
    Boot();
    const char* bad[] = {
        "not json",
        "[1,2]",
        R"({"cmd":"fly"})",
        R"({"cmd":"step","frames":-3})",
        R"({"cmd":"step","frames":"ten"})",
        R"({"cmd":"wait"})",
        R"({"cmd":"key","key":"hyperdrive"})",
        R"({"cmd":"find","path":"Nowhere/At/All"})",
        R"({"cmd":"find"})",
        R"({"cmd":"load","scene":99})",
        R"({"cmd":"load","scene":"Atlantis"})",
        R"({"cmd":"clock","utc":"soon"})",
        R"({"cmd":"pause","paused":"maybe"})",
    };
    for (const char* line : bad) {
        const auto reply = Reply(*app, line);
        EXPECT_FALSE(reply["ok"].AsBool()) << line;
        EXPECT_FALSE(reply["error"].AsString().empty()) << line;
    }
    EXPECT_TRUE(Reply(*app, R"({"cmd":"state"})")["ok"].AsBool());
}

TEST_F(HeadlessAppTest, PauseAndQuitSaveTheStoreAndPreferences) {
    Boot();
    Reply(*app, R"({"cmd":"load","scene":0})");
    auto& probe = app->GetEngine()
                      .Scenes()
                      .ActiveScene()
                      ->CreateObject("Probe")
                      .AddComponent<testing_support::SaveProbe>("probe");
    Larkspur::SaveManager::Instance()->Register(&probe);
    probe.version = 1;
    Reply(*app, R"({"cmd":"pause","paused":true})");
    EXPECT_EQ(VersionOnDisk(folder.Path()), 1);
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "preferences.json")); // the marker
    Reply(*app, R"({"cmd":"pause","paused":false})");
    probe.version = 2;
    Reply(*app, R"({"cmd":"quit"})");
    EXPECT_EQ(VersionOnDisk(folder.Path()), 2);
    EXPECT_FALSE(Reply(*app, R"({"cmd":"state"})")["ok"].AsBool()); // the app has quit
}

TEST(HeadlessProgram, AnswersEachLineAndExitsCleanly) {
    testing_support::TempFolder data;
    const ProgramRun run =
        RunProgram("--headless --seed 1 --data-dir " + data.Path().string(),
                   "{\"cmd\":\"step\",\"frames\":3}\n\ngarbage\n{\"cmd\":\"state\"}\n"
                   "{\"cmd\":\"quit\"}\n{\"cmd\":\"state\"}\n");
    EXPECT_EQ(run.status, 0) << run.out;
    std::istringstream lines(run.out);
    std::vector<engine::JSONNode> replies;
    for (std::string line; std::getline(lines, line);) {
        if (auto node = engine::JSONNode::Parse(line); node && node->IsObject()) {
            replies.push_back(*node);
        }
    }
    ASSERT_EQ(replies.size(), 4u) << run.out; // the line after quit is never read
    EXPECT_TRUE(replies[0]["ok"].AsBool());
    EXPECT_FALSE(replies[1]["ok"].AsBool());
    EXPECT_EQ(replies[2]["sceneName"].AsString(), "GDPR");
    EXPECT_TRUE(replies[3]["ok"].AsBool());
}

TEST(HeadlessProgram, BadCommandLineExitsWithStatusTwoAndOneLine) {
    for (const char* args : {"--nope", "--seed", "--data-dir /tmp --headless --clock never"}) {
        const ProgramRun run = RunProgram(args, "");
        EXPECT_EQ(run.status, 2) << args;
        EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
    }
    EXPECT_EQ(RunProgram("--help", "").status, 0);
}

TEST(HeadlessProgram, DemoRunsToTheEndAndExitsZero) {
    testing_support::TempFolder data;
    const ProgramRun run = RunProgram("--demo --seed 1 --data-dir " + data.Path().string(), "");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("\"sceneName\":\"AppodealDemo\""), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("\"ok\":false"), std::string::npos) << run.out;
}
