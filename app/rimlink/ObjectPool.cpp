#include "app/rimlink/ObjectPool.h"

#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace Rimlink {

namespace {

void MoveUnder(engine::GameObject& object, engine::GameObject* newParent) {
    if (newParent == nullptr || object.Parent() == newParent) {
        return;
    }
    if (auto* rect = object.GetComponent<engine::RectTransform>()) {
        rect->SetParent(newParent, false);
    } else {
        object.SetParent(newParent);
    }
}

} // namespace

ObjectPool::ObjectPool(ObjectTemplate objectTemplate, int initialSize, engine::GameObject* parent)
    : objectTemplate(std::move(objectTemplate)), parent(parent) {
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
    MoveUnder(*copy, parent.Get());
    instantiatedObjects.push_back(copy);
    return copy;
}

engine::GameObject* ObjectPool::GetObject() {
    std::erase_if(instantiatedObjects, [](const engine::Handle<engine::GameObject>& object) {
        return !object || object->IsMarkedForDestroy();
    });
    engine::GameObject* chosen = nullptr;
    for (const engine::Handle<engine::GameObject>& object : instantiatedObjects) {
        if (!object->ActiveSelf()) {
            chosen = object.Get();
            break;
        }
    }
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
    if (std::find(instantiatedObjects.begin(), instantiatedObjects.end(), handle) ==
        instantiatedObjects.end()) {
        engine::Log::Warning("ObjectPool",
                             "The object " + object.Name() + " does not belong to this pool.");
        return;
    }
    object.SetActive(false);
    MoveUnder(object, parent.Get());
}

void ObjectPool::ReturnAllObjectsToPool() {
    for (const engine::Handle<engine::GameObject>& object : instantiatedObjects) {
        if (object) {
            object->SetActive(false);
        }
    }
}

void ObjectPool::DestroyAllObjects() {
    for (const engine::Handle<engine::GameObject>& object : instantiatedObjects) {
        if (object) {
            object->Destroy();
        }
    }
    instantiatedObjects.clear();
}

engine::GameObject& ObjectPool::CreatePoolContainer(engine::GameObject& containerParent,
                                                    std::string name) {
    engine::GameObject& container = containerParent.CreateChild(std::move(name));
    container.SetActive(false);
    if (containerParent.GetComponent<engine::RectTransform>() != nullptr) {
        container.AddComponent<engine::RectTransform>();
    }
    return container;
}

} // namespace Rimlink
