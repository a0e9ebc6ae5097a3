/*
 * Holds a scene's root objects and ends them in two separate steps. TearDown walks the roots while
 * they stay allocated, and the destructor later frees them, newest first. The version counter
 * links creation to teardown, showing the walk that the list changed beneath it.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <cstdlib>

namespace engine {

Scene::Scene(Engine& engine, int number, std::string name, bool persistent)
    : engine(engine), number(number), name(std::move(name)), persistent(persistent) {}

Scene::~Scene() {
    // Free in reverse creation order, so later objects (which may refer to earlier ones through
    // their destructors) go first.
    while (!roots.empty()) {
        roots.pop_back();
    }
}

GameObject& Scene::CreateObject(std::string objectName) {
    roots.push_back(
        std::unique_ptr<GameObject>(new GameObject(*this, nullptr, std::move(objectName))));
    ++rootsVersion;
    return *roots.back();
}

GameObject& Scene::Root(std::size_t index) const {
    if (index >= roots.size()) {
        Log::Error("Scene", "Root index " + std::to_string(index) + " is out of range (" +
                                std::to_string(roots.size()) + ").");
        std::abort();
    }
    return *roots[index];
}

GameObject* Scene::FindObject(std::string_view objectName) const {
    for (const auto& root : roots) {
        // Roots already torn down are passed over as well, though they remain allocated until
        // freed.
        if (root->Name() == objectName && !root->IsMarkedForDestroy() && !root->tornDown) {
            return root.get();
        }
    }
    return nullptr;
}

void Scene::TearDown() {
    tearingDown = true;
    for (std::size_t i = 0; i < roots.size(); ++i) {
        const std::uint32_t version = rootsVersion;
        roots[i]->TearDown();
        // Tearing down a root can add or remove others, which makes the index unreliable. Setting
        // i to the largest size_t lets ++i wrap it to 0, so the walk resumes at the first root.
        if (rootsVersion != version) {
            i = static_cast<std::size_t>(-1); // the list changed under us: start over (idempotent)
        }
    }
}

} // namespace engine
