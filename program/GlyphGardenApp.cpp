#include "program/GlyphGardenApp.h"

#include "app/AppAutomation.h"
#include "engine/automation/AutomationDriver.h"
#include "engine/automation/HeadlessRunner.h"
#include "engine/automation/UiCommands.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Keyboard.h"
#include "engine/platform/AnalyticsService.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PosixFileSystem.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Resources.h"
#include "engine/platform/Web.h"
#include "engine/ui/UISystem.h"
#include "program/SceneList.h"
#include "services/AnalyticsManager.h"

#include <iostream>
#include <random>
#include <vector>

namespace glyphgarden {

namespace {

std::filesystem::path DefaultContentDir() {
#ifdef GG_SOURCE_CONTENT_DIR
    return GG_SOURCE_CONTENT_DIR;
#else
    return "content";
#endif
}

} // namespace

// Declaration order is teardown order in reverse: the engine goes before the services it uses.
struct GlyphGardenApp::Parts {
    engine::PosixFileSystem fileSystem;
    std::optional<engine::Paths> paths;
    std::unique_ptr<engine::Preferences> preferences;
    std::unique_ptr<engine::Resources> resources;
    std::unique_ptr<engine::ManualClock> clock;
    engine::DeviceInfo device;
    engine::Keyboard keyboard;
    std::unique_ptr<engine::Web> web;
    engine::LocalAnalyticsService analytics;
    AnalyticsEndpoint analyticsEndpoint;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::UISystem> ui; // layout and pointer input; goes before the engine
    std::unique_ptr<engine::HeadlessRunner> runner;
    std::unique_ptr<engine::AutomationDriver> driver;
    bool shutDown = false;
};

GlyphGardenApp::GlyphGardenApp(AppOptions options)
    : options(std::move(options)), parts(std::make_unique<Parts>()) {}

GlyphGardenApp::~GlyphGardenApp() {
    Shutdown();
}

bool GlyphGardenApp::Boot(std::string* error) {
    Parts& p = *parts;
    std::string reason;
    p.paths = engine::Paths::Resolve({options.dataDir, options.cacheDir, "glyphgarden"}, &reason);
    if (!p.paths) {
        *error = "cannot use the data folders: " + reason;
        return false;
    }
    const auto content = options.contentDir.value_or(DefaultContentDir());
    if (!std::filesystem::is_directory(content)) {
        *error = "no content folder at " + content.string();
        return false;
    }
    p.preferences = std::make_unique<engine::Preferences>(p.fileSystem,
                                                          p.paths->DataDir() / "preferences.json");
    p.resources = std::make_unique<engine::Resources>(p.fileSystem, content);
    p.clock = std::make_unique<engine::ManualClock>(
        options.clock.value_or(std::chrono::system_clock::now()));
    p.device = engine::DeviceInfo::Detect(options.guid);

    const std::uint32_t seed = options.seed.value_or(std::random_device{}());
    p.engine = std::make_unique<engine::Engine>(engine::EngineOptions{seed});
    auto& services = p.engine->Services();
    services.Provide<engine::FileSystem>(&p.fileSystem);
    services.Provide<engine::Paths>(&*p.paths);
    services.Provide<engine::Preferences>(p.preferences.get());
    services.Provide<engine::Resources>(p.resources.get());
    services.Provide<engine::Clock>(p.clock.get());
    services.Provide<engine::DeviceInfo>(&p.device);
    services.Provide<engine::Keyboard>(&p.keyboard);
    p.web = std::make_unique<engine::Web>();
    services.Provide<engine::Web>(p.web.get());
    services.Provide<engine::AnalyticsService>(&p.analytics);
    if (options.analytics) {
        p.analyticsEndpoint.url = *options.analytics;
        services.Provide<AnalyticsEndpoint>(&p.analyticsEndpoint);
    }

    // Before anything else subscribes to OnDraw: layouts are rebuilt ahead of drawing.
    p.ui = std::make_unique<engine::UISystem>(*p.engine);

    p.runner = std::make_unique<engine::HeadlessRunner>(*p.engine, *p.clock, p.keyboard);
    p.runner->beforeFrame.Add([this] { parts->web->Poll(); });
    p.driver = std::make_unique<engine::AutomationDriver>(*p.runner);
    engine::AddUiCommands(*p.driver, *p.runner, *p.ui);
    AddAppState(*p.driver);
    p.driver->onPause = [this](bool paused) {
        if (paused) {
            parts->preferences->Save();
        }
    };
    p.driver->onQuit = [this] { Shutdown(); };

    SceneList::RegisterAll(p.engine->Scenes());
    p.engine->Scenes().LoadScene(SceneList::StartupScene);
    return true;
}

std::string GlyphGardenApp::Command(const std::string& line) {
    return parts->driver->HandleLine(line);
}

engine::Engine& GlyphGardenApp::GetEngine() {
    return *parts->engine;
}

engine::AutomationDriver& GlyphGardenApp::Driver() {
    return *parts->driver;
}

int GlyphGardenApp::RunHeadless(std::istream& in, std::ostream& out) {
    return parts->driver->Run(in, out);
}

int GlyphGardenApp::RunDemo(std::ostream& out) {
    // A first launch: consent, the menu, the quit popup, a game and back.
    const std::vector<std::string> script = {
        R"({"cmd":"step","frames":2})",
        R"({"cmd":"state"})",
        R"({"cmd":"tap","path":"ConsentYes"})",
        R"({"cmd":"tap","path":"ConsentClose"})",
        R"({"cmd":"wait","seconds":0.5})",
        R"({"cmd":"state"})",
        R"({"cmd":"find","path":"Game1Button"})",
        R"({"cmd":"key","key":"escape"})",
        R"({"cmd":"wait","seconds":0.5})",
        R"({"cmd":"state"})",
        R"({"cmd":"key","key":"escape"})",
        R"({"cmd":"wait","seconds":0.5})",
        R"({"cmd":"tap","path":"Game1Button"})",
        R"({"cmd":"wait","seconds":0.5})",
        R"({"cmd":"state"})",
        R"({"cmd":"tap","path":"BackButton"})",
        R"({"cmd":"wait","seconds":0.5})",
        R"({"cmd":"pause","paused":true})",
        R"({"cmd":"pause","paused":false})",
        R"({"cmd":"state"})",
        R"({"cmd":"quit"})",
    };
    for (const std::string& line : script) {
        out << "> " << line << '\n' << "< " << Command(line) << '\n';
    }
    return 0;
}

void GlyphGardenApp::Shutdown() {
    Parts& p = *parts;
    if (p.shutDown || !p.engine) {
        return;
    }
    p.shutDown = true;
    // Quit notification and teardown first: the save store writes everything as it is destroyed
    // and sets its markers, which the preferences write then keeps.
    p.engine->Shutdown();
    p.preferences->Save();
}

int RunGlyphGarden(int argc, char** argv, std::istream& in, std::ostream& out, std::ostream& err) {
    const CommandLineResult parsed =
        ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.options) {
        err << "glyphgarden: " << parsed.error << '\n';
        return 2;
    }
    const AppOptions& options = *parsed.options;
    if (options.help) {
        out << HelpText();
        return 0;
    }
    GlyphGardenApp app(options);
    std::string error;
    if (!app.Boot(&error)) {
        err << "glyphgarden: " << error << '\n';
        return 1;
    }
    if (options.headless) {
        return app.RunHeadless(in, out);
    }
    if (!options.demo) {
        err << "glyphgarden: this build has no window yet; running the headless demo\n";
    }
    return app.RunDemo(out);
}

} // namespace glyphgarden
