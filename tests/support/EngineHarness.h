#pragma once

#include "engine/core/Engine.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PosixFileSystem.h"
#include "engine/platform/Preferences.h"
#include "support/TempFolder.h"

#include <functional>
#include <memory>
#include <optional>

namespace testing_support {

// An engine with the platform services the app's components look up, over a temporary data
// folder. Restart() tears the engine down (the quit path) and starts a new one on the same folder
// and preferences file, as a relaunch of the app would.
class EngineHarness {
public:
    explicit EngineHarness(engine::FileSystem* fileSystem = nullptr);
    ~EngineHarness();

    engine::Engine& Engine() { return *engine; }
    engine::Preferences& Prefs() { return *preferences; }
    engine::FileSystem& Files() { return *fileSystem; }
    const std::filesystem::path& DataDir() const { return folder.Path(); }

    // Registers scenes 0 and 1 built by `builder` and loads scene 0.
    void LoadScene(int number);
    std::function<void(engine::Scene&)> builder;

    void Tick(int frames = 1, float seconds = 1.0f / 60.0f);
    void Restart();

private:
    void Start();
    void Stop();

    TempFolder folder;
    engine::PosixFileSystem posix;
    engine::FileSystem* fileSystem;
    std::optional<engine::Paths> paths;
    std::unique_ptr<engine::Preferences> preferences;
    std::unique_ptr<engine::Engine> engine;
};

} // namespace testing_support
