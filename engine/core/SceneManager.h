#pragma once

#include "engine/core/Event.h"
#include "engine/core/Scene.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;

// Registered scenes, the active one and the persistent scene.
//
// Loading a scene unloads the active one first: every object, in tree order, gets OnDisable (if
// enabled and active) then OnDestroy for each component, and their routines stop; then
// OnSceneUnloaded is raised while the objects still exist; then they are freed and the new scene
// is built by its builder (Awake/OnEnable run as components are added). Start runs before each
// component's first Update.
class SceneManager {
public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // Number and name must both be unused; a clash is logged and the scene is not registered.
    bool Register(int number, std::string name, std::function<void(Scene&)> builder);

    // False (and a logged error) for an unknown scene. The switch happens at the end of the current
    // frame, or at once when no frame and no engine callback is running (from inside a callback
    // outside a frame, at the end of the next frame). The last request of a frame wins.
    bool LoadScene(int number);
    bool LoadScene(std::string_view name);

    Scene* ActiveScene() const { return active.get(); }
    int ActiveSceneNumber() const; // -1 when none
    const std::string& ActiveSceneName() const;
    Scene& PersistentScene() { return *persistent; }
    const Scene& PersistentScene() const { return *persistent; }
    std::optional<int> PendingLoad() const { return pending; }

    // (number, name) of the unloaded scene, raised after its objects got OnDisable/OnDestroy but
    // before they are freed, so handlers may still read them.
    Event<int, const std::string&> OnSceneUnloaded;

    bool HasScene(int number) const;
    std::optional<int> NumberOf(std::string_view name) const;

private:
    friend class Engine;

    struct Entry {
        int number;
        std::string name;
        std::function<void(Scene&)> builder;
    };

    const Entry* Find(int number) const;
    void RunPendingLoad();
    void SwitchTo(int number);
    void UnloadActive();
    // Engine shutdown: the active scene, then the persistent one; no more loads afterwards.
    void Close();

    Engine& engine;
    std::vector<Entry> entries;
    std::unique_ptr<Scene> persistent;
    std::unique_ptr<Scene> active;
    std::optional<int> pending;
    bool switching = false;
    bool closed = false;
};

} // namespace engine
