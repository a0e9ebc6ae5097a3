#pragma once

namespace engine {
class SceneManager;
}

namespace glyphgarden {

// The app's scene list: numbers 0 to 5 as the game code knows them, then the start-up and consent
// scenes, which are reached by name.
struct SceneList {
    static constexpr int StartupScene = 6;
    static constexpr int ConsentScene = 7;
    static constexpr const char* StartupSceneName = "Loading";

    static void RegisterAll(engine::SceneManager& scenes);
};

} // namespace glyphgarden
