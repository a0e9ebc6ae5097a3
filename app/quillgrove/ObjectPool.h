#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

#include <functional>
#include <vector>

namespace Larkspur::Quillgrove {

// The simple pool of Letter Maze and Photo Clue: objects are pooled by being inactive. GetObject
// hands an object out unchanged, so the caller activates it. The template is a factory making
// one fresh copy (anywhere); the pool moves it under `parent`.
class ObjectPool {
public:
    using ObjectTemplate = std::function<engine::GameObject*()>;

    ObjectPool(ObjectTemplate objectTemplate, int initialSize, engine::GameObject* parent);

    ObjectTemplate objectTemplate;
    std::vector<engine::Handle<engine::GameObject>> instantiatedObjects; // creation order
    engine::Handle<engine::GameObject> parent;

    // The first inactive object, else a new copy (as active as the template makes it). Null only
    // when the template makes nothing.
    engine::GameObject* GetObject();
    // Deactivates every object; they stay where they are.
    void ReturnAllObjectsToPool();

protected:
    // A new copy under `parent`, recorded in creation order; null when the template makes none.
    engine::GameObject* MakeCopy();
    // The first object that is not active, dropping the ones destroyed meanwhile.
    engine::GameObject* FirstInactive();
};

} // namespace Larkspur::Quillgrove
