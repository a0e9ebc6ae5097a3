/*
 * Drives the app at two levels. The fixture tests keep an app object in this process, send it JSON
 * commands through Reply and read the JSON answers, while the HeadlessProgram tests start the
 * built executable through a shell and judge its exit status, output and files. Temporary folders
 * hold the saves and pictures, and ReadPng reduces a written picture to its size and centre
 * colour. The last test changes the process's time zone and has to put it back for whatever runs
 * after it.
 */
#include "app/SaveManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/json/Base64.h"
#include "engine/json/JSONNode.h"
#include "engine/platform/Clock.h"
#include "program/GlyphGardenApp.h"
#include "support/SaveProbe.h"
#include "support/TempFolder.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>

namespace {

// An answer that is not JSON is recorded as a failure with its text, and an empty node is returned
// so that the caller can still index the result.
engine::JSONNode Reply(glyphgarden::GlyphGardenApp& app, const std::string& line) {
    const std::string text = app.Command(line);
    auto node = engine::JSONNode::Parse(text);
    EXPECT_TRUE(node) << text;
    return node ? *node : engine::JSONNode();
}

class HeadlessAppTest : public ::testing::Test {
protected:
    // Called by each fixture test rather than by SetUp. The fixed seed and date keep a run from
    // depending on chance or on the day it is made.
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
    // Declared before the app, so it is destroyed after it and the data folder still exists while
    // the app shuts down.
    testing_support::TempFolder folder;
    std::unique_ptr<glyphgarden::GlyphGardenApp> app;
};

// Undoes the layers of the save file: Base64 text, then JSON, then the entry under "probe". Text
// that fails to decode or parse gives -1, which no test uses as a version.
int VersionOnDisk(const std::filesystem::path& folder) {
    std::stringstream text;
    text << std::ifstream(folder / "probe.json").rdbuf();
    const auto plain = engine::Base64Decode(text.str());
    const auto node = plain ? engine::JSONNode::Parse(*plain) : std::nullopt;
    return node ? testing_support::SaveProbe::VersionOf((*node)["probe"], 3) : -1;
}

struct ProgramRun {
    // The exit code, or -1 when the program did not exit by itself, for example when a signal
    // ended it.
    int status;
    std::string out;
};

// Runs the real program with `input` on stdin; `environment` goes before it (for `env`).
ProgramRun RunProgram(const std::string& args, const std::string& input,
                      const std::string& environment = "") {
    testing_support::TempFolder scratch;
    const auto inFile = scratch.Path() / "in.txt";
    const auto outFile = scratch.Path() / "out.txt";
    // The stream is a temporary, closed at the end of this statement, so the input is fully on
    // disk before the shell opens it.
    std::ofstream(inFile) << input;
    // Standard error joins standard output in the same file, and for that "2>&1" has to come after
    // the output redirection. Arguments are pasted in unquoted, so the shell splits them at
    // spaces.
    const std::string command = environment + " " + std::string(GG_GLYPHGARDEN_EXE) + " " + args +
                                " <" + inFile.string() + " >" + outFile.string() + " 2>&1";
    // The result is a wait status, not an exit code: on Linux a program that exits with 2 gives
    // 512 here, and the macros below turn that back into 2.
    const int raw = std::system(command.c_str());
    std::stringstream out;
    out << std::ifstream(outFile).rdbuf();
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, out.str()};
}

// No display for the child, whatever this machine has.
const std::string NoDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY";

struct Png {
    int width = 0, height = 0;
    std::uint32_t centre = 0; // 0xRRGGBB of the middle pixel
};

// Gives nothing when the file cannot be loaded or converted, so a missing picture fails the
// caller's assertion on the optional.
std::optional<Png> ReadPng(const std::filesystem::path& file) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (loaded == nullptr) {
        return std::nullopt;
    }
    // Whatever layout the file has, this makes every pixel four bytes, which the 32-bit read below
    // depends on.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
    SDL_FreeSurface(loaded);
    if (rgb == nullptr) {
        return std::nullopt;
    }
    // The pitch counts bytes and may include padding, so the row is found on a byte pointer and
    // the column on a 32-bit one. For 1080 by 1920 that is row 960, column 540. The mask drops the
    // unused top byte, and the value is copied out before the surface is freed.
    const auto* row = static_cast<const std::uint8_t*>(rgb->pixels) + (rgb->h / 2) * rgb->pitch;
    Png png{rgb->w, rgb->h, reinterpret_cast<const std::uint32_t*>(row)[rgb->w / 2] & 0xFFFFFF};
    SDL_FreeSurface(rgb);
    return png;
}

} // namespace

// The data folder is new and holds no consent answer, so the app opens on the consent scene
// instead of the menu.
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
    // A scene can be named by number or by name. Each load is checked through the other form,
    // which ties number and name together.
    EXPECT_EQ(Reply(*app, R"({"cmd":"load","scene":3})")["sceneName"].AsString(), "LetterMaze");
    EXPECT_EQ(Reply(*app, R"({"cmd":"load","scene":"Themes"})")["scene"].AsInt(), 5);

    const auto found = Reply(*app, R"({"cmd":"find","path":"Themes"})");
    EXPECT_TRUE(found["ok"].AsBool());
    EXPECT_EQ(found["path"].AsString(), "Themes");
    EXPECT_TRUE(found["active"].AsBool());
    EXPECT_EQ(Reply(*app, R"({"cmd":"find","path":"SaveManager"})")["name"].AsString(),
              "SaveManager");

    // One second is answered with 60 frames, so the driver advances in steps of a sixtieth of a
    // second.
    EXPECT_EQ(Reply(*app, R"({"cmd":"wait","seconds":1})")["frames"].AsInt(), 60);
    EXPECT_TRUE(Reply(*app, R"({"cmd":"key","key":"escape"})")["ok"].AsBool());
    EXPECT_EQ(Reply(*app, R"({"cmd":"clock","utc":"2027-01-01T00:00:00Z"})")["utc"].AsString(),
              "2027-01-01T00:00:00Z");
}

TEST_F(HeadlessAppTest, BadCommandsAreAnsweredAndTheDriverGoesOn) {
    Boot();
    // The lines fail at different depths: text that is not JSON, JSON that is not an object, an
    // unknown command, then known commands with a missing, mistyped, out-of-range or unknown
    // argument.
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
    // The same app object answers normally after all the refusals.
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
    // Registration puts the probe among the things the store saves, so its version number can be
    // followed to the disk.
    Larkspur::SaveManager::Instance()->Register(&probe);
    probe.version = 1;
    Reply(*app, R"({"cmd":"pause","paused":true})");
    EXPECT_EQ(VersionOnDisk(folder.Path()), 1);
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "preferences.json")); // the marker
    Reply(*app, R"({"cmd":"pause","paused":false})");
    // The new value makes the two saves distinguishable: a 2 on disk can only come from the save
    // at quit, since pausing wrote 1.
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
        // Standard error is mixed into the output, so lines that are not JSON objects are passed
        // over instead of being counted as replies.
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
        // The output holds both streams, so one newline means the reason is all that was printed,
        // with no help text or log around it.
        EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
    }
    EXPECT_EQ(RunProgram("--help", "").status, 0);
}

TEST(HeadlessProgram, DemoRunsToTheEndAndExitsZero) {
    testing_support::TempFolder data;
    const ProgramRun run = RunProgram("--demo --seed 1 --data-dir " + data.Path().string() +
                                          " --screenshot-dir " + (data.Path() / "shots").string(),
                                      "");
    EXPECT_EQ(run.status, 0) << run.out;
    // The exit status alone would not show how far the demo got, so the output must name this
    // scene and contain no refused command.
    EXPECT_NE(run.out.find("\"sceneName\":\"AppodealDemo\""), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("\"ok\":false"), std::string::npos) << run.out;
    // A picture of every step, each the reference canvas's size.
    for (const char* name : {"1-consent.png", "2-consent-thanks.png", "3-menu.png",
                             "4-quit-popup.png", "5-tile-stack.png", "6-menu-again.png"}) {
        const auto png = ReadPng(data.Path() / "shots" / name);
        ASSERT_TRUE(png) << name;
        EXPECT_EQ(png->width, 1080) << name;
        EXPECT_EQ(png->height, 1920) << name;
    }
}

TEST(HeadlessProgram, WithoutADisplayThePlainProgramRunsTheDemoOnAFolderOfItsOwn) {
    testing_support::TempFolder home;
    const auto cache = home.Path() / "cache";
    // Neither --demo nor --headless is given; the program has to choose the demo itself.
    // XDG_DATA_HOME points into the temporary folder, so the check on the player's preferences at
    // the end looks there and not in the real home.
    const ProgramRun run = RunProgram("--seed 1 --cache-dir " + cache.string(), "",
                                      NoDisplay + " XDG_DATA_HOME=" + home.Path().string());
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("no display; running the headless demo"), std::string::npos) << run.out;
    EXPECT_TRUE(std::filesystem::exists(cache / "screenshots" / "4-quit-popup.png")) << run.out;
    // The demo's first launch is played on its own folder; the player's saves are untouched.
    EXPECT_TRUE(std::filesystem::exists(cache / "demo-data" / "preferences.json"));
    EXPECT_FALSE(std::filesystem::exists(home.Path() / "glyphgarden" / "preferences.json"));
}

TEST(HeadlessProgram, ScreenshotWritesTheFirstScreenWithoutADisplay) {
    testing_support::TempFolder folder;
    // The test does not create the "pictures" folder, so the program has to make it before
    // writing.
    const auto file = folder.Path() / "pictures" / "first.png";
    const ProgramRun run = RunProgram("--seed 1 --data-dir " + folder.Path().string() +
                                          " --screenshot " + file.string(),
                                      "", NoDisplay);
    EXPECT_EQ(run.status, 0) << run.out;
    const auto png = ReadPng(file);
    ASSERT_TRUE(png) << run.out;
    EXPECT_EQ(png->width, 1080);
    EXPECT_EQ(png->height, 1920);
    // A first launch shows the consent page: its cream card fills the middle.
    EXPECT_EQ(png->centre, 0xFFF6E5u);

    // No folder can be created under /proc, so the write must fail. The status is 1, apart from
    // the 2 that a bad command line gives.
    const ProgramRun refused = RunProgram(
        "--data-dir " + folder.Path().string() + " --screenshot /proc/none/x.png", "", NoDisplay);
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.out.find("no screenshot"), std::string::npos) << refused.out;
}

TEST_F(HeadlessAppTest, TheScreenshotCommandDrawsTheScreenShown) {
    Boot();
    Reply(*app, R"({"cmd":"wait","seconds":1})");
    const auto file = folder.Path() / "shot.png";
    // The path goes into the JSON text unescaped, so it must contain no quote or backslash.
    const auto reply = Reply(*app, R"({"cmd":"screenshot","file":")" + file.string() + R"("})");
    EXPECT_TRUE(reply["ok"].AsBool()) << reply["error"].AsString();
    EXPECT_EQ(reply["width"].AsInt(), 1080);
    const auto png = ReadPng(file);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->height, 1920);
    EXPECT_EQ(png->centre, 0xFFF6E5u);
}

// The daily puzzle and gift turn at the player's midnight, so the real clock keeps the machine's
// zone; a clock set from the command line stays in UTC so runs repeat anywhere.
TEST(AppClockTest, TheRealClockKeepsTheMachinesZoneASetClockKeepsUtc) {
    const char* saved = std::getenv("TZ");
    // Copied into a string because the pointer from getenv may no longer be valid once setenv
    // changes the variable. An unset variable is remembered as such, so it can be unset again.
    const std::optional<std::string> before =
        saved ? std::optional<std::string>(saved) : std::nullopt;
    // POSIX writes the offset as what must be added to local time to reach UTC, so the minus sign
    // means east: three hours, or 180 minutes ahead.
    setenv("TZ", "XYZ-3", 1); // three hours east of UTC, no zone files needed
    tzset();
    // Boots a separate app for each case, in its own folder, and returns the offset in minutes
    // that its clock service reports. An empty optional leaves the app on the real clock.
    const auto offsetWith = [](std::optional<std::chrono::system_clock::time_point> clock) {
        testing_support::TempFolder folder;
        glyphgarden::AppOptions options;
        options.headless = true;
        options.dataDir = folder.Path();
        options.seed = 3;
        options.clock = clock;
        glyphgarden::GlyphGardenApp app(options);
        std::string error;
        EXPECT_TRUE(app.Boot(&error)) << error;
        return app.GetEngine().Services().Find<engine::Clock>()->NowLocal().utcOffsetMinutes;
    };
    const int real = offsetWith(std::nullopt);
    const int set = offsetWith(std::chrono::sys_days{std::chrono::year{2026} / 12 / 23});
    // The zone is restored before the results are judged, and tzset has to follow because the C
    // library keeps the zone it read earlier.
    if (before) {
        setenv("TZ", before->c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
    EXPECT_EQ(real, 180);
    EXPECT_EQ(set, 0);
}
