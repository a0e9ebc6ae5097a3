#pragma once

#include "program/CommandLine.h"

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

// One run of the app: platform services, the engine with the scene list, and the headless driver.
// Tests boot it in-process exactly as the program does.
class GlyphGardenApp {
public:
    explicit GlyphGardenApp(AppOptions options);
    ~GlyphGardenApp();
    GlyphGardenApp(const GlyphGardenApp&) = delete;
    GlyphGardenApp& operator=(const GlyphGardenApp&) = delete;

    // Sets up folders and services and loads the start-up scene; false with a reason on failure.
    bool Boot(std::string* error);

    // Answers protocol lines until quit or end of input.
    int RunHeadless(std::istream& in, std::ostream& out);
    // Walks the app through a short scripted session, printing each command and reply.
    int RunDemo(std::ostream& out);

    // One protocol line in, one reply out.
    std::string Command(const std::string& line);

    engine::Engine& GetEngine();
    engine::AutomationDriver& Driver();
    // Quit notification, scene teardown (which saves) and the preferences write; idempotent.
    void Shutdown();

private:
    struct Parts;
    AppOptions options;
    std::unique_ptr<Parts> parts;
};

// The program's entry: parses the command line and runs; returns the exit status.
int RunGlyphGarden(int argc, char** argv, std::istream& in, std::ostream& out, std::ostream& err);

} // namespace glyphgarden
