/*
 * Extends the inactive-object pool with activation on hand-out, the return of single objects and
 * the destruction of all. It works on the base's instantiatedObjects, so activating an object is
 * also what marks it as taken.
 */
#include "app/rimlink/ObjectPool.h"

#include "app/ObjectPool.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace Rimlink {

// Hides the base's GetObject, which is not virtual: a call through a base reference hands the
// object out without activating it.
engine::GameObject* ObjectPool::GetObject() {
    engine::GameObject* chosen = FirstInactive();
    if (chosen == nullptr) {
        chosen = MakeCopy();
    }
    if (chosen != nullptr) {
        chosen->SetActive(true);
    }
    return chosen;
}

void ObjectPool::ReturnObjectToPool(engine::GameObject& object) {
    const engine::Handle<engine::GameObject> handle(&object);
    // A linear search through all copies; without it a foreign object would be switched off and
    // pulled out of its own place.
    if (std::find(instantiatedObjects.begin(), instantiatedObjects.end(), handle) ==
        instantiatedObjects.end()) {
        engine::Log::Warning("ObjectPool",
                             "The object " + object.Name() + " does not belong to this pool.");
        return;
    }
    object.SetActive(false);
    engine::RectTransform::MoveUnder(object, parent.Get());
}

void ObjectPool::DestroyAllObjects() {
    for (const engine::Handle<engine::GameObject>& object : instantiatedObjects) {
        if (object) {
            object->Destroy();
        }
    }
    // Emptied at once, so the next GetObject makes a new copy.
    instantiatedObjects.clear();
}

engine::GameObject& ObjectPool::CreatePoolContainer(engine::GameObject& containerParent,
                                                    std::string name) {
    return Larkspur::ObjectPool::CreatePoolContainer(containerParent, std::move(name));
}

} // namespace Rimlink
