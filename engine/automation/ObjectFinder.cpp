/*
 * Finds game objects by name or by slash-separated path, and builds such a path from an object.
 * Find splits the text, then tries the active scene before the persistent one, either searching
 * whole trees for a bare name or following one name per level from a root.
 */
#include "engine/automation/ObjectFinder.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

#include <vector>

namespace engine {

namespace {

// The active scene may be null, in which case only the persistent scene is searched.
std::vector<Scene*> SearchOrder(Engine& engine) {
    std::vector<Scene*> scenes;
    if (Scene* active = engine.Scenes().ActiveScene()) {
        scenes.push_back(active);
    }
    scenes.push_back(&engine.Scenes().PersistentScene());
    return scenes;
}

// An inactive object hides its whole subtree from the search. A parent is tested before its
// children, so the outermost match on a branch wins.
GameObject* FirstActiveNamed(GameObject& object, std::string_view name) {
    if (!object.ActiveInHierarchy()) {
        return nullptr;
    }
    if (object.Name() == name) {
        return &object;
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        if (GameObject* found = FirstActiveNamed(object.Child(i), name)) {
            return found;
        }
    }
    return nullptr;
}

// Empty parts are dropped, so "/Canvas//Main/" gives "Canvas" and "Main". The parts are views into
// the path and are valid only as long as its text is.
std::vector<std::string_view> Split(std::string_view path) {
    std::vector<std::string_view> parts;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const auto part = path.substr(0, slash);
        if (!part.empty()) {
            parts.push_back(part);
        }
        if (slash == std::string_view::npos) {
            break;
        }
        path.remove_prefix(slash + 1);
    }
    return parts;
}

} // namespace

GameObject* ObjectFinder::Find(Engine& engine, std::string_view path) {
    const auto parts = Split(path);
    if (parts.empty()) {
        return nullptr;
    }
    const auto scenes = SearchOrder(engine);
    // The slash test matters for "/Canvas": it has one part too, but the slash sends it to the
    // root walk below, which matches roots only.
    if (parts.size() == 1 && path.find('/') == std::string_view::npos) {
        for (Scene* scene : scenes) {
            for (std::size_t i = 0; i < scene->RootCount(); ++i) {
                if (GameObject* found = FirstActiveNamed(scene->Root(i), parts[0])) {
                    return found;
                }
            }
        }
        return nullptr;
    }
    for (Scene* scene : scenes) {
        for (std::size_t i = 0; i < scene->RootCount(); ++i) {
            GameObject* current = &scene->Root(i);
            if (current->Name() != parts[0]) {
                continue;
            }
            // A missing child makes current null and ends the walk, and the next root of the same
            // name is then tried.
            for (std::size_t p = 1; current != nullptr && p < parts.size(); ++p) {
                current = current->FindChild(parts[p]);
            }
            if (current != nullptr) {
                return current;
            }
        }
    }
    return nullptr;
}

// Names need not be unique, so siblings that share a name also share a path.
std::string ObjectFinder::PathOf(const GameObject& object) {
    std::string path = object.Name();
    for (const GameObject* parent = object.Parent(); parent != nullptr; parent = parent->Parent()) {
        path = parent->Name() + "/" + path;
    }
    return path;
}

} // namespace engine
