#include "program/WindowHost.h"

#include "app/SaveManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/json/JSONNode.h"
#include "engine/platform/PosixFileSystem.h"
#include "engine/platform/Preferences.h"
#include "program/GlyphGardenApp.h"
#include "support/SaveProbe.h"
#include "support/TempFolder.h"

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

namespace {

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

TEST_F(WindowHostTest, LosingFocusSavesAndClosingTheWindowQuitsAndSavesEverything) {
    app->Command(R"({"cmd":"step","frames":2})");
    auto& probe = app->GetEngine()
                      .Scenes()
                      .ActiveScene()
                      ->CreateObject("Probe")
                      .AddComponent<testing_support::SaveProbe>("probe");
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
    EXPECT_GE(probe.saveCalls, 2) << "one save for the pause, one for the quit";
    EXPECT_TRUE(app->GetEngine().IsShutDown());
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "probe.json"));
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
