/*
 * Assembles one run of the app and drives it as a JSON command session, a scripted demo, a
 * screenshot or a window. RunGlyphGarden picks the mode and host from the options, then calls
 * Boot, which must succeed before a Run method is used. Boot builds the services into Parts, hands
 * the engine raw pointers to them and loads the first scene last. Demo steps and outside commands
 * go through the same driver, and the window reuses the runner's frame hook. Quitting by either
 * route, or destroying the app, leads to Shutdown, which does its work once.
 */
#include "program/GlyphGardenApp.h"

#include "app/AppAutomation.h"
#include "engine/automation/AutomationDriver.h"
#include "engine/automation/HeadlessRunner.h"
#include "engine/automation/RenderCommands.h"
#include "engine/automation/UiCommands.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Keyboard.h"
#include "engine/json/JsonReader.h"
#include "engine/platform/AnalyticsService.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/NullAudio.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PosixFileSystem.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Resources.h"
#include "engine/platform/SdlAudio.h"
#include "engine/platform/UrlOpener.h"
#include "engine/platform/Web.h"
#include "engine/ui/UISystem.h"
#include "program/AppSounds.h"
#include "program/SceneList.h"
#include "program/ScreenshotRun.h"
#include "services/AnalyticsManager.h"
#include "services/RemoteDatabaseSetup.h"

#include <iostream>
#include <random>
#include <vector>

namespace glyphgarden {

namespace {

// Frames a --stats run measures: ten seconds at 60 Hz.
constexpr int StatsFrames = 600;

// Without the macro the path is relative, so the content folder is looked for in the current
// working directory.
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
    // Preferences and resources are built on this file system, so it is declared before them and
    // destroyed after them.
    engine::PosixFileSystem fileSystem;
    // Empty until Boot resolves the folders; ScreenshotFolder tests for that.
    std::optional<engine::Paths> paths;
    std::unique_ptr<engine::Preferences> preferences;
    std::unique_ptr<engine::Resources> resources;
    std::unique_ptr<engine::ManualClock> clock;
    engine::DeviceInfo device;
    engine::Keyboard keyboard;
    std::unique_ptr<engine::Web> web;
    std::unique_ptr<engine::RemoteDatabase> remoteDatabase; // after web: a REST client uses it
    engine::LocalAnalyticsService analytics;
    AnalyticsEndpoint analyticsEndpoint;
    std::unique_ptr<engine::UrlOpener> urlOpener;
    // Before the engine: sound players on its objects may outlive it.
    std::unique_ptr<engine::Audio> audio;
    // A non-owning view of the object in audio, kept because WindowHost is given the SDL type and
    // not the base class. It stays null in headless runs.
    engine::SdlAudio* windowAudio = nullptr;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::UISystem> ui; // layout and pointer input; goes before the engine
    std::unique_ptr<engine::HeadlessRunner> runner;
    std::unique_ptr<engine::AutomationDriver> driver;
    // Set at the start of Shutdown, so that a quit followed by the destructor tears down only
    // once.
    bool shutDown = false;
};

GlyphGardenApp::GlyphGardenApp(AppOptions options, AppHost host)
    : options(std::move(options)), host(host), parts(std::make_unique<Parts>()) {}

GlyphGardenApp::~GlyphGardenApp() {
    Shutdown();
}

// A failure returns early and leaves Parts partly filled. Preferences are created before the
// engine, so Shutdown may use them whenever an engine exists, even if a later step here failed.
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
    // Dates (the daily puzzle, the daily gift) turn at the player's midnight; a clock set from
    // the command line is a test's, and keeps UTC so runs repeat on any machine.
    const int utcOffsetMinutes =
        options.clock ? 0 : engine::SystemClock().NowLocal().utcOffsetMinutes;
    // Both hosts run on this manual clock, which starts at the --clock time or else at the
    // system's present time.
    p.clock = std::make_unique<engine::ManualClock>(
        options.clock.value_or(std::chrono::system_clock::now()), utcOffsetMinutes);
    p.device = engine::DeviceInfo::Detect(options.guid);

    // The same number seeds the engine and is passed to the remote database setup, so --seed fixes
    // both.
    const std::uint32_t seed = options.seed.value_or(std::random_device{}());
    p.engine = std::make_unique<engine::Engine>(engine::EngineOptions{seed});
    // The services are provided as raw pointers and stay owned by Parts, so each one has to stay
    // in place for as long as the engine may use it.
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
    // The endpoint is provided only when an address was given, so its absence from the services is
    // what tells that none was set.
    if (options.analytics) {
        p.analyticsEndpoint.url = *options.analytics;
        services.Provide<AnalyticsEndpoint>(&p.analyticsEndpoint);
    }
    // This has to follow the engine and web steps, since it is given the engine's main thread and
    // the web object.
    p.remoteDatabase = RemoteDatabaseSetup::Open(
        {options.remote, options.remoteToken, options.remoteAuthInQuery, seed}, p.paths->DataDir(),
        p.fileSystem, p.engine->MainThread(), *p.web, &reason);
    if (!p.remoteDatabase) {
        *error = reason;
        return false;
    }
    services.Provide<engine::RemoteDatabase>(p.remoteDatabase.get());

    // The window plays through SDL_mixer (silent without a device); headless runs are silent.
    if (host == AppHost::Window) {
        auto audio = std::make_unique<engine::SdlAudio>(p.engine->GetTime());
        AppSounds::AddTo(*audio);
        // The raw pointer is taken before the move, because the local unique_ptr is empty
        // afterwards.
        p.windowAudio = audio.get();
        p.audio = std::move(audio);
    } else {
        auto audio = std::make_unique<engine::NullAudio>(p.engine->GetTime());
        AppSounds::AddTo(*audio);
        p.audio = std::move(audio);
    }
    services.Provide<engine::Audio>(p.audio.get());

    // Web pages, store pages and mail links leave the app only from the window; headless runs
    // log them.
    if (host == AppHost::Window) {
        p.urlOpener = std::make_unique<engine::SystemUrlOpener>();
    } else {
        p.urlOpener = std::make_unique<engine::LoggingUrlOpener>();
    }
    services.Provide<engine::UrlOpener>(p.urlOpener.get());

    // Before anything else subscribes to OnDraw: layouts are rebuilt ahead of drawing.
    p.ui = std::make_unique<engine::UISystem>(*p.engine);

    p.runner = std::make_unique<engine::HeadlessRunner>(*p.engine, *p.clock, p.keyboard);
    // Web requests are polled through the frame hook, so they advance only while frames run.
    // RunWindow invokes the same hook, which keeps this working there too.
    p.runner->beforeFrame.Add([this] { parts->web->Poll(); });
    p.driver = std::make_unique<engine::AutomationDriver>(*p.runner);
    engine::AddUiCommands(*p.driver, *p.runner, *p.ui);
    AddAppState(*p.driver);
    engine::AddRenderCommands(*p.driver, *p.engine);
    p.driver->onPause = [this](bool paused) {
        // Only going into pause writes the preferences; resuming writes nothing.
        if (paused) {
            parts->preferences->Save();
        }
    };
    // A quit command shuts the engine down inside the driver's handling of that line, while the
    // driver itself lives on in Parts.
    p.driver->onQuit = [this] { Shutdown(); };

    // Scenes are registered before one is loaded by name, and loading comes last so that the
    // start-up scene finds the services already provided.
    SceneList::RegisterAll(p.engine->Scenes());
    p.engine->Scenes().LoadScene(SceneList::StartupScene);
    return true;
}

// The driver exists only after a successful Boot; before that this would dereference null.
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

int GlyphGardenApp::RunDemo(std::ostream& out, const std::filesystem::path& shots) {
    // A first launch: consent, the menu, the quit popup, a game and back, with a picture of
    // each step.
    const auto shot = [&shots](std::string_view name) {
        return ScreenshotRun::ShotCommand(shots, name);
    };
    // The waits let simulated time pass between an action and the state or picture that follows
    // it. The tap and find steps address interface objects by name, so renaming a button such as
    // "Game1Button" means changing the script as well. The final quit goes through the driver's
    // onQuit and so runs Shutdown before the result is printed.
    const std::vector<std::string> script = {
        R"({"cmd":"step","frames":2})",
        R"({"cmd":"state"})",
        R"({"cmd":"wait","seconds":0.5})",
        shot("1-consent.png"),
        R"({"cmd":"tap","path":"ConsentYes"})",
        R"({"cmd":"wait","seconds":0.5})",
        shot("2-consent-thanks.png"),
        R"({"cmd":"tap","path":"ConsentClose"})",
        R"({"cmd":"wait","seconds":0.5})",
        R"({"cmd":"state"})",
        R"({"cmd":"find","path":"Game1Button"})",
        shot("3-menu.png"),
        R"({"cmd":"key","key":"escape"})",
        R"({"cmd":"wait","seconds":0.5})",
        R"({"cmd":"state"})",
        shot("4-quit-popup.png"),
        R"({"cmd":"key","key":"escape"})",
        R"({"cmd":"wait","seconds":0.5})",
        R"({"cmd":"tap","path":"Game1Button"})",
        R"({"cmd":"wait","seconds":0.5})",
        R"({"cmd":"state"})",
        shot("5-tile-stack.png"),
        R"({"cmd":"tap","path":"BackButton"})",
        R"({"cmd":"wait","seconds":0.5})",
        R"({"cmd":"state"})",
        shot("6-menu-again.png"),
        R"({"cmd":"pause","paused":true})",
        R"({"cmd":"pause","paused":false})",
        R"({"cmd":"quit"})",
    };
    int failures = 0;
    for (const std::string& line : script) {
        const std::string reply = Command(line);
        out << "> " << line << '\n' << "< " << reply << '\n';
        const auto parsed = engine::JsonReader::Read(reply);
        // A reply that is not valid JSON fails just like one whose "ok" is not true. The script
        // carries on after a failure, so one missed tap can make later steps fail too, and the
        // printed transcript shows where it began.
        if (!parsed || !(*parsed)["ok"].AsBool()) {
            ++failures;
        }
    }
    out << (failures == 0 ? "demo finished; screenshots in " : "demo failed; screenshots in ")
        << shots.string() << '\n';
    return failures == 0 ? 0 : 1;
}

int GlyphGardenApp::RunWindow(const WindowOptions& window, std::ostream& out, std::ostream& err) {
    Parts& p = *parts;
    // The empty braces are the hooks, which are filled in below before the parts are moved into
    // the window host.
    WindowHost::Parts hostParts{*p.engine, *p.ui, p.keyboard, *p.clock, p.windowAudio, {}, {}, {}};
    // The headless runner's frame hooks (pointer dispatch, web polls) run in the window too.
    hostParts.beforeFrame = [this] { parts->runner->beforeFrame.Invoke(); };
    hostParts.onPause = [this](bool paused) {
        if (paused) {
            parts->preferences->Save();
        }
    };
    hostParts.onQuit = [this] { Shutdown(); };
    WindowHost windowHost(std::move(hostParts), window);
    return windowHost.Run(out, err);
}

// Before Boot has resolved the paths, the fallback is a relative "screenshots" folder.
std::filesystem::path GlyphGardenApp::ScreenshotFolder() const {
    return ScreenshotRun::DemoFolder(options.screenshotDir,
                                     parts->paths ? parts->paths->CacheDir() : "screenshots");
}

void GlyphGardenApp::Shutdown() {
    Parts& p = *parts;
    // Without an engine, Boot never got far enough to have anything to tear down or save.
    if (p.shutDown || !p.engine) {
        return;
    }
    // The flag is set before the teardown, so a call arriving from within it returns at once.
    p.shutDown = true;
    // Quit notification and teardown first: the save store writes everything as it is destroyed
    // and sets its markers, which the preferences write then keeps.
    p.engine->Shutdown();
    p.preferences->Save();
}

// Returns 2 for a malformed command line, 1 when the run cannot start, and otherwise the status of
// the chosen mode. Asking for help counts as success.
int RunGlyphGarden(int argc, char** argv, std::istream& in, std::ostream& out, std::ostream& err) {
    const CommandLineResult parsed =
        ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.options) {
        err << "glyphgarden: " << parsed.error << '\n';
        return 2;
    }
    AppOptions options = *parsed.options;
    if (options.help) {
        out << HelpText();
        return 0;
    }
    // True when no mode was named. Such a run opens the window if there is a display and falls
    // back to the demo if not.
    const bool plain = !options.headless && !options.demo && !options.screenshot && !options.stats;
    const bool window = options.stats || (plain && WindowHost::DisplayAvailable());
    if (options.stats && !WindowHost::DisplayAvailable()) {
        err << "glyphgarden: --stats needs a display\n";
        return 1;
    }
    // By now --stats without a display has returned, so this fallback applies only to a plain run.
    const bool demo = options.demo || (plain && !window);
    if (demo && !options.dataDir) {
        // The demo plays a first launch on a folder of its own, never on the player's saves.
        std::string reason;
        const auto paths =
            engine::Paths::Resolve({std::nullopt, options.cacheDir, "glyphgarden"}, &reason);
        if (!paths) {
            err << "glyphgarden: cannot use the data folders: " << reason << '\n';
            return 1;
        }
        const auto demoData = paths->CacheDir() / "demo-data";
        // A folder that does not exist yet is no error for remove_all. Clearing it keeps an
        // earlier demo's consent and saves from changing what the script meets; a folder given
        // with --data-dir is left as it is.
        std::error_code ignored;
        std::filesystem::remove_all(demoData, ignored);
        options.dataDir = demoData;
    }
    // The app takes its own copy of the options, so the demo's data folder has to be set before
    // this point.
    GlyphGardenApp app(options, window ? AppHost::Window : AppHost::Headless);
    std::string error;
    if (!app.Boot(&error)) {
        err << "glyphgarden: " << error << '\n';
        return 1;
    }
    if (options.headless) {
        return app.RunHeadless(in, out);
    }
    if (options.screenshot) {
        return ScreenshotRun::FirstScreen(app, *options.screenshot, err);
    }
    if (window) {
        WindowOptions windowOptions;
        windowOptions.software = options.software;
        // Only a --stats run gets a frame count; an ordinary window is given 0.
        windowOptions.statsFrames = options.stats ? StatsFrames : 0;
        return app.RunWindow(windowOptions, out, err);
    }
    // Reached without --demo only when a plain run found no display. The notice goes to err, which
    // keeps the demo transcript on out unmixed.
    if (!options.demo) {
        err << "glyphgarden: no display; running the headless demo (screenshots in "
            << app.ScreenshotFolder().string() << ")\n";
    }
    return app.RunDemo(out, app.ScreenshotFolder());
}

} // namespace glyphgarden
