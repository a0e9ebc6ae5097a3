/*
 * Keeps the list of scene builders and swaps the active scene, beside a persistent one that
 * survives each swap. A load request is checked first, then either carried out at once or stored
 * as pending until RunPendingLoad picks it up. A swap tears down, announces and frees the old
 * scene before it builds the new one. Close ends both scenes and turns later loads away.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <algorithm>

namespace engine {

namespace {
constexpr std::string_view Tag = "SceneManager";
constexpr int PersistentNumber = -1;
// ActiveSceneName returns a reference, so the empty name needs storage that outlives the call.
const std::string NoName;
} // namespace

SceneManager::SceneManager(Engine& engine)
    : engine(engine), persistent(new Scene(engine, PersistentNumber, "DontDestroyOnLoad", true)) {}

// Frees the active scene ahead of the persistent one. No TearDown is called here; that is done by
// Close.
SceneManager::~SceneManager() {
    active.reset();
    persistent.reset();
}

bool SceneManager::Register(int number, std::string name, std::function<void(Scene&)> builder) {
    // Negative numbers are refused because -1 stands for the persistent scene and for having no
    // active scene.
    if (number < 0 || name.empty() || !builder) {
        Log::Error(Tag, "A scene needs a number of 0 or more, a name and a builder; '" + name +
                            "' was not registered.");
        return false;
    }
    if (HasScene(number) || NumberOf(name)) {
        Log::Error(Tag, "Scene " + std::to_string(number) + " '" + name +
                            "' clashes with a registered scene and was not registered.");
        return false;
    }
    entries.push_back({number, std::move(name), std::move(builder)});
    return true;
}

const SceneManager::Entry* SceneManager::Find(int number) const {
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [number](const Entry& e) { return e.number == number; });
    return found != entries.end() ? &*found : nullptr;
}

bool SceneManager::HasScene(int number) const {
    return Find(number) != nullptr;
}

std::optional<int> SceneManager::NumberOf(std::string_view name) const {
    for (const Entry& entry : entries) {
        if (entry.name == name) {
            return entry.number;
        }
    }
    return std::nullopt;
}

int SceneManager::ActiveSceneNumber() const {
    return active ? active->Number() : -1;
}

const std::string& SceneManager::ActiveSceneName() const {
    return active ? active->Name() : NoName;
}

bool SceneManager::LoadScene(int number) {
    if (!HasScene(number)) {
        Log::Error(Tag,
                   "Cannot load scene " + std::to_string(number) + ": no scene has that number.");
        return false;
    }
    if (closed) {
        Log::Error(Tag,
                   "Cannot load scene " + std::to_string(number) + ": the engine has shut down.");
        return false;
    }
    // The caller may be code of the very scene that would be freed, so the request is only stored.
    // After requests for 2 and then 5, pending holds 5.
    if (switching || engine.InsideCallbacks()) {
        pending = number;
        return true;
    }
    SwitchTo(number);
    return true;
}

bool SceneManager::LoadScene(std::string_view name) {
    const auto number = NumberOf(name);
    if (!number) {
        Log::Error(Tag, "Cannot load scene '" + std::string(name) + "': no scene has that name.");
        return false;
    }
    return LoadScene(*number);
}

void SceneManager::RunPendingLoad() {
    if (!pending || closed) {
        return;
    }
    const int number = *pending;
    // Cleared before the switch, so that a load requested by a teardown handler or the new scene's
    // builder stays pending instead of being erased.
    pending.reset();
    SwitchTo(number);
}

void SceneManager::SwitchTo(int number) {
    const Entry* entry = Find(number);
    if (entry == nullptr) {
        return;
    }
    // Copies: a builder may register scenes, which moves the entries.
    const std::string name = entry->name;
    const std::function<void(Scene&)> builder = entry->builder;

    Engine::CallbackScope scope(engine);
    switching = true;
    UnloadActive();
    // Made active before the builder runs, so ActiveScene() already returns the new scene inside
    // it.
    active.reset(new Scene(engine, number, name, false));
    builder(*active);
    switching = false;
    engine.registry.Compact();
}

void SceneManager::UnloadActive() {
    if (!active) {
        return;
    }
    // Teardown and the event still see the old scene as active; while it is being freed,
    // ActiveScene() is null and ActiveSceneNumber() is -1.
    active->TearDown();
    OnSceneUnloaded.Invoke(active->Number(), active->Name());
    // Cleared before freeing, so nothing freed later sees a half-destroyed active scene.
    std::unique_ptr<Scene> old = std::move(active);
    old.reset();
}

void SceneManager::Close() {
    if (closed) {
        return;
    }
    Engine::CallbackScope scope(engine);
    // A load requested during teardown is therefore stored rather than run, and the reset of
    // pending below drops it.
    switching = true;
    UnloadActive();
    persistent->TearDown();
    closed = true;
    pending.reset();
    // PersistentScene() dereferences this pointer, so an empty scene takes the old one's place
    // after shutdown.
    persistent.reset(new Scene(engine, PersistentNumber, "DontDestroyOnLoad", true));
    switching = false;
}

} // namespace engine
