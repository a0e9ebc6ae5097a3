/*
 * Builds the services an engine needs, starts it and takes it down again. The folder, paths and
 * file system live as long as the harness, while the preferences and the engine are made anew by
 * each Start, so data carries over a restart through files alone.
 */
#include "support/EngineHarness.h"

#include "engine/core/SceneManager.h"

namespace testing_support {

EngineHarness::EngineHarness(engine::FileSystem* fileSystem)
    : fileSystem(fileSystem != nullptr ? fileSystem : &posix) {
    // Must come before Start, which hands the engine a pointer to this value.
    paths = engine::Paths::Resolve({folder.Path(), folder.Path() / "cache", "glyphgarden"});
    Start();
}

EngineHarness::~EngineHarness() {
    Stop();
}

void EngineHarness::Start() {
    preferences =
        std::make_unique<engine::Preferences>(*fileSystem, folder.Path() / "preferences.json");
    engine = std::make_unique<engine::Engine>(engine::EngineOptions{7});
    engine->Services().Provide<engine::FileSystem>(fileSystem);
    engine->Services().Provide<engine::Paths>(&*paths);
    engine->Services().Provide<engine::Preferences>(preferences.get());
    for (int number : {0, 1}) {
        engine->Scenes().Register(number, "Scene" + std::to_string(number),
                                  [this](engine::Scene& s) {
                                      // Looked up when a scene is built, so a test may set or
                                      // replace the builder after construction. Without one the
                                      // scene stays empty.
                                      if (builder) {
                                          builder(s);
                                      }
                                  });
    }
}

// The engine goes first because it holds raw pointers to the services. Saving after that also
// keeps preferences changed during shutdown. A second call does nothing.
void EngineHarness::Stop() {
    if (engine) {
        engine->Shutdown();
        engine.reset();
        preferences->Save();
        preferences.reset();
    }
}

void EngineHarness::LoadScene(int number) {
    engine->Scenes().LoadScene(number);
    Tick();
}

void EngineHarness::Tick(int frames, float seconds) {
    for (int i = 0; i < frames; ++i) {
        engine->Tick(seconds);
    }
}

// No scene is loaded afterwards; the test has to call LoadScene again.
void EngineHarness::Restart() {
    Stop();
    Start();
}

} // namespace testing_support
