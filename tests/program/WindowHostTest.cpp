#include "program/WindowHost.h"

#include "app/SaveManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/json/Base64.h"
#include "engine/json/JSONNode.h"
#include "engine/platform/PosixFileSystem.h"
#include "engine/platform/Preferences.h"
#include "program/GlyphGardenApp.h"
#include "support/SaveProbe.h"
#include "support/TempFolder.h"

#include <SDL.h>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Writes down the pause notifications it gets and whether quit came, into the test's record
// (the component itself goes with the scene when the app shuts down).
struct Notifications {
    std::vector<bool> pauses;
    bool quit = false;
};
class NotificationRecorder final : public engine::Component {
public:
    explicit NotificationRecorder(Notifications* record) : record(record) {}

protected:
    void OnApplicationPause(bool paused) override { record->pauses.push_back(paused); }
    void OnApplicationQuit() override { record->quit = true; }

private:
    Notifications* record;
};

// SDL's offscreen video driver: real windows and renderers with no display, so the window's run
// can be tested anywhere.
class WindowHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        Set("SDL_VIDEODRIVER", "offscreen");
        Set("SDL_AUDIODRIVER", "dummy");
        // A returning player: the first screen is the menu.
        engine::PosixFileSystem files;
        engine::Preferences prefs(files, folder.Path() / "preferences.json");
        prefs.SetInt("result_gdpr", 1);
        prefs.Save();
        glyphgarden::AppOptions options;
        options.dataDir = folder.Path();
        options.cacheDir = folder.Path() / "cache";
        options.seed = 2;
        app = std::make_unique<glyphgarden::GlyphGardenApp>(options, glyphgarden::AppHost::Window);
        std::string error;
        ASSERT_TRUE(app->Boot(&error)) << error;
    }
    void TearDown() override {
        app.reset();
        for (const auto& [name, value] : saved) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }
    void Set(const std::string& name, const char* value) {
        const char* old = std::getenv(name.c_str());
        saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        setenv(name.c_str(), value, 1);
    }
    static void Push(Uint8 windowEvent) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = windowEvent;
        SDL_PushEvent(&event);
    }

    testing_support::TempFolder folder;
    std::unique_ptr<glyphgarden::GlyphGardenApp> app;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(WindowHostTest, LosingFocusPausesAndClosingTheWindowQuitsAndSavesEverything) {
    app->Command(R"({"cmd":"step","frames":2})");
    engine::Scene& scene = *app->GetEngine().Scenes().ActiveScene();
    Notifications record;
    scene.CreateObject("Recorder").AddComponent<NotificationRecorder>(&record);
    auto& probe = scene.CreateObject("Probe").AddComponent<testing_support::SaveProbe>("probe");
    Larkspur::SaveManager::Instance()->Register(&probe);
    probe.version = 4;
    // Waiting in the queue before the window opens: focus goes and comes back, then the close.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    Push(SDL_WINDOWEVENT_FOCUS_LOST);
    Push(SDL_WINDOWEVENT_FOCUS_GAINED);
    Push(SDL_WINDOWEVENT_CLOSE);
    glyphgarden::WindowOptions window;
    window.software = true;
    std::ostringstream out, err;
    EXPECT_EQ(app->RunWindow(window, out, err), 0) << err.str();
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    EXPECT_EQ(record.pauses, (std::vector<bool>{true, false}));
    EXPECT_TRUE(record.quit);
    EXPECT_TRUE(app->GetEngine().IsShutDown());
    // The store wrote the probe as it was when the window closed.
    std::ifstream file(folder.Path() / "probe.json");
    std::stringstream text;
    text << file.rdbuf();
    const auto plain = engine::Base64Decode(text.str());
    const auto node = plain ? engine::JSONNode::Parse(*plain) : std::nullopt;
    ASSERT_TRUE(node) << text.str();
    EXPECT_EQ(testing_support::SaveProbe::VersionOf((*node)["probe"], 3), 4);
}

TEST_F(WindowHostTest, TheStatsRunReportsItsFiguresAndAnIdleMenuIsNotRedrawn) {
    glyphgarden::WindowOptions window;
    window.software = true;
    window.statsFrames = 20;
    std::ostringstream out, err;
    ASSERT_EQ(app->RunWindow(window, out, err), 0) << err.str();
    const auto figures = engine::JSONNode::Parse(out.str());
    ASSERT_TRUE(figures) << out.str();
    EXPECT_EQ((*figures)["renderer"].AsString(), "software");
    EXPECT_EQ((*figures)["measuredFrames"].AsInt(), 20);
    EXPECT_GT((*figures)["startToFirstFrameMs"].AsDouble(), 0);
    EXPECT_GT((*figures)["residentKiB"].AsInt(), 0);
    // The menu has settled: nothing changes, so nothing is drawn again.
    EXPECT_EQ((*figures)["drawnFrames"].AsInt(), 0) << out.str();
    EXPECT_TRUE(app->GetEngine().IsShutDown()) << "a stats run ends as a closed window does";
}

} // namespace
