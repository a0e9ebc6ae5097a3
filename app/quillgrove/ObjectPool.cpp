/*
 * Recycles objects by their active flag: whatever is inactive counts as free, so there is no
 * separate free list. GetObject asks FirstInactive for a free object and falls back to MakeCopy,
 * which records the new copy for later reuse.
 */
#include "app/quillgrove/ObjectPool.h"

#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"

namespace Larkspur::Quillgrove {

ObjectPool::ObjectPool(ObjectTemplate objectTemplate, int initialSize, engine::GameObject* parent)
    : objectTemplate(std::move(objectTemplate)), parent(parent) {
    // MakeCopy reads the members, which are set by now; the parameter of the same name has been
    // moved from.
    for (int i = 0; i < initialSize; ++i) {
        if (engine::GameObject* copy = MakeCopy()) {
            copy->SetActive(false);
        }
    }
}

engine::GameObject* ObjectPool::MakeCopy() {
    engine::GameObject* copy = objectTemplate ? objectTemplate() : nullptr;
    if (copy == nullptr) {
        engine::Log::Error("ObjectPool", "The pool's template made no object.");
        return nullptr;
    }
    engine::RectTransform::MoveUnder(*copy, parent.Get());
    instantiatedObjects.push_back(copy);
    return copy;
}

engine::GameObject* ObjectPool::FirstInactive() {
    // Prune first: the loop below dereferences each handle without a check.
    std::erase_if(instantiatedObjects, [](const engine::Handle<engine::GameObject>& object) {
        return !object || object->IsMarkedForDestroy();
    });
    for (const engine::Handle<engine::GameObject>& object : instantiatedObjects) {
        if (!object->ActiveSelf()) {
            return object.Get();
        }
    }
    return nullptr;
}

// Until the caller activates a reused object, another call returns the same one.
engine::GameObject* ObjectPool::GetObject() {
    engine::GameObject* object = FirstInactive();
    return object != nullptr ? object : MakeCopy();
}

void ObjectPool::ReturnAllObjectsToPool() {
    for (const engine::Handle<engine::GameObject>& object : instantiatedObjects) {
        if (object) {
            object->SetActive(false);
        }
    }
}

} // namespace Larkspur::Quillgrove
