#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

#include <functional>
#include <string>
#include <vector>

namespace Rimlink {

// Rim Link's pool: objects are pooled by being inactive; GetObject activates what it hands out,
// and single objects can come back (deactivated and moved under `parent`). The template is a
// factory making one fresh copy (anywhere); the pool moves it under `parent`.
class ObjectPool {
public:
    using ObjectTemplate = std::function<engine::GameObject*()>;

    ObjectPool(ObjectTemplate objectTemplate, int initialSize, engine::GameObject* parent);

    ObjectTemplate objectTemplate;
    std::vector<engine::Handle<engine::GameObject>> instantiatedObjects; // creation order
    engine::Handle<engine::GameObject> parent;

    // The first inactive object, else a new copy; activated either way. Null only when the
    // template makes nothing.
    engine::GameObject* GetObject();
    template <class T> T* GetObject() {
        engine::GameObject* object = GetObject();
        return object != nullptr ? object->GetComponent<T>() : nullptr;
    }
    // Deactivates the object and moves it under `parent`, keeping its local placement; one this
    // pool did not make is logged and left as it is.
    void ReturnObjectToPool(engine::GameObject& object);
    // Deactivates every object; they stay where they are.
    void ReturnAllObjectsToPool();
    void DestroyAllObjects();

    static engine::GameObject& CreatePoolContainer(engine::GameObject& containerParent,
                                                   std::string name);

private:
    engine::GameObject* MakeCopy();
};

} // namespace Rimlink
