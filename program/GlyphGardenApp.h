#pragma once

#include "program/CommandLine.h"
#include "program/WindowHost.h"

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class AutomationDriver;
class Engine;
class FileSystem;
class HeadlessRunner;
class Preferences;
} // namespace engine

namespace glyphgarden {

// Where the app is shown: the headless driver (silent sound, a fixed frame time), or the game
// window (SDL_mixer sound, the real clock).
enum class AppHost { Headless, Window };

// One run of the app: platform services, the engine with the scene list, and the headless driver.
// Tests boot it in-process exactly as the program does.
class GlyphGardenApp {
public:
    explicit GlyphGardenApp(AppOptions options, AppHost host = AppHost::Headless);
    ~GlyphGardenApp();
    GlyphGardenApp(const GlyphGardenApp&) = delete;
    GlyphGardenApp& operator=(const GlyphGardenApp&) = delete;

    // Sets up folders and services and loads the start-up scene; false with a reason on failure.
    bool Boot(std::string* error);

    // Answers protocol lines until quit or end of input.
    int RunHeadless(std::istream& in, std::ostream& out);
    // Walks the app through a short scripted session (consent, the menu, the quit popup, a game
    // and back), printing each command and reply and writing a screenshot of each step into
    // `shots`; 0 when every step succeeded.
    int RunDemo(std::ostream& out, const std::filesystem::path& shots);
    // The game window until it closes or the game quits (AppHost::Window only).
    int RunWindow(const WindowOptions& window, std::ostream& out, std::ostream& err);
    // The folder the demo writes its screenshots to: --screenshot-dir, else the cache folder's
    // "screenshots" (after Boot).
    std::filesystem::path ScreenshotFolder() const;

    // One protocol line in, one reply out.
    std::string Command(const std::string& line);

    engine::Engine& GetEngine();
    engine::AutomationDriver& Driver();
    // Quit notification, scene teardown (which saves) and the preferences write; idempotent.
    void Shutdown();

private:
    struct Parts;
    AppOptions options;
    AppHost host;
    std::unique_ptr<Parts> parts;
};

// The program's entry: parses the command line and runs; returns the exit status.
int RunGlyphGarden(int argc, char** argv, std::istream& in, std::ostream& out, std::ostream& err);

} // namespace glyphgarden
