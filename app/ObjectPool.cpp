/*
 * Keeps a set of reusable game objects and lends them out on request. Every object enters through
 * MakeObject, which attaches a PoolObject marker and parks the object with TakeBack; GetObject
 * then picks a parked one or makes another, and HandOut switches it on. Returning runs TakeBack
 * again, reached through the marker's pool pointer, so callers need no reference to the pool. The
 * list holds handles, since objects can be destroyed from outside, and GetObject prunes dead
 * entries before it searches.
 */
#include "app/ObjectPool.h"

#include "engine/core/Log.h"
#include "engine/ui/FadingGroup.h"
#include "engine/ui/RectTransform.h"

namespace Larkspur {

ObjectPool::ObjectTemplate ObjectPool::CopiesOf(engine::GameObject& prototype) {
    // Captures a handle, not a reference, so a prototype destroyed later is noticed here and
    // yields null.
    return [prototype = engine::Handle<engine::GameObject>(&prototype)]() -> engine::GameObject* {
        if (!prototype) {
            engine::Log::Error("ObjectPool", "The pool's template object is gone.");
            return nullptr;
        }
        return &engine::GameObject::Instantiate(*prototype, prototype->Parent());
    };
}

ObjectPool::ObjectPool(ObjectTemplate objectTemplate, int initialSize, engine::GameObject* parent,
                       PoolBehaviour poolBehaviour)
    : objectTemplate(std::move(objectTemplate)), parent(parent), poolBehaviour(poolBehaviour) {
    // The first objects are made and parked up front; a size of zero or less makes none and leaves
    // the first one to GetObject.
    for (int i = 0; i < initialSize; ++i) {
        MakeObject();
    }
}

ObjectPool::~ObjectPool() {
    // Objects may outlive the pool; their markers must not point at it.
    for (const engine::Handle<PoolObject>& marker : poolObjects) {
        if (PoolObject* live = marker.Get(); live != nullptr && live->pool == this) {
            live->pool = nullptr;
        }
    }
}

PoolObject* ObjectPool::MakeObject() {
    engine::GameObject* object = objectTemplate ? objectTemplate() : nullptr;
    if (object == nullptr) {
        engine::Log::Error("ObjectPool", "The pool's template made no object.");
        return nullptr;
    }
    auto& marker = object->AddComponent<PoolObject>();
    marker.pool = this;
    if (poolBehaviour == PoolBehaviour::FadingGroup) {
        marker.fadingGroup = &object->GetOrAddComponent<engine::FadingGroup>();
    }
    poolObjects.push_back(&marker);
    // Parking a new object first gives it the same starting state as a returned one, so GetObject
    // can pass both through HandOut.
    TakeBack(marker);
    return &marker;
}

engine::GameObject* ObjectPool::GetObject() {
    bool instantiated = false;
    return GetObject(instantiated);
}

engine::GameObject* ObjectPool::GetObject(bool& instantiated) {
    instantiated = false;
    // Dead handles and objects already marked for destruction go first; the search below
    // dereferences each remaining handle without a check.
    std::erase_if(poolObjects, [](const engine::Handle<PoolObject>& marker) {
        return !marker || marker->GetGameObject().IsMarkedForDestroy();
    });
    PoolObject* chosen = nullptr;
    for (const engine::Handle<PoolObject>& marker : poolObjects) {
        if (marker->isInPool) {
            chosen = marker.Get();
            break;
        }
    }
    // With two objects both lent out, a third request makes a third object and sets instantiated
    // to true; if the template fails, it stays false and the result is null.
    if (chosen == nullptr) {
        chosen = MakeObject();
        instantiated = chosen != nullptr;
    }
    if (chosen == nullptr) {
        return nullptr;
    }
    HandOut(*chosen);
    return &chosen->GetGameObject();
}

engine::GameObject* ObjectPool::GetObject(engine::GameObject& newParent) {
    bool instantiated = false;
    return GetObject(newParent, instantiated);
}

engine::GameObject* ObjectPool::GetObject(engine::GameObject& newParent, bool& instantiated) {
    engine::GameObject* object = GetObject(instantiated);
    if (object != nullptr) {
        engine::RectTransform::MoveUnder(*object, &newParent);
    }
    return object;
}

void ObjectPool::HandOut(PoolObject& marker) {
    if (poolBehaviour == PoolBehaviour::FadingGroup) {
        if (engine::FadingGroup* group = marker.fadingGroup.Get()) {
            group->alpha = 1;
            group->interactable = true;
            group->blocksRaycasts = true;
        }
    } else {
        marker.GetGameObject().SetActive(true);
    }
    marker.isInPool = false;
}

void ObjectPool::TakeBack(PoolObject& marker) {
    engine::GameObject& object = marker.GetGameObject();
    engine::RectTransform::MoveUnder(object, parent.Get());
    if (poolBehaviour == PoolBehaviour::FadingGroup) {
        if (engine::FadingGroup* group = marker.fadingGroup.Get()) {
            group->alpha = 0;
            group->interactable = false;
            group->blocksRaycasts = false;
        }
    } else {
        object.SetActive(false);
    }
    marker.isInPool = true;
}

void ObjectPool::ReturnObjectToPool(engine::GameObject& object) {
    if (auto* marker = object.GetComponent<PoolObject>()) {
        ReturnObjectToPool(*marker);
        return;
    }
    engine::Log::Warning("ObjectPool",
                         "The object " + object.Name() + " does not belong to any pool.");
}

void ObjectPool::ReturnObjectToPool(PoolObject& poolObject) {
    // The pointer is null once the pool was destroyed or DestroyAllObjects let go of the object.
    if (poolObject.pool == nullptr) {
        engine::Log::Warning("ObjectPool", "The object " + poolObject.GetGameObject().Name() +
                                               " does not belong to any pool.");
        return;
    }
    poolObject.pool->TakeBack(poolObject);
}

// Parked objects go through TakeBack as well, which puts them in the same pooled state again.
void ObjectPool::ReturnAllObjectsToPool() {
    for (const engine::Handle<PoolObject>& marker : poolObjects) {
        if (PoolObject* live = marker.Get()) {
            TakeBack(*live);
        }
    }
}

void ObjectPool::DestroyAllObjects() {
    for (const engine::Handle<PoolObject>& marker : poolObjects) {
        if (PoolObject* live = marker.Get()) {
            // Cut the link before destroying, so a late return is logged instead of reaching this
            // pool.
            live->pool = nullptr;
            live->GetGameObject().Destroy();
        }
    }
    poolObjects.clear();
}

engine::GameObject& ObjectPool::CreatePoolContainer(engine::GameObject& containerParent,
                                                    std::string name) {
    engine::GameObject& container = containerParent.CreateChild(std::move(name));
    container.SetActive(false);
    if (containerParent.GetComponent<engine::RectTransform>() != nullptr) {
        container.AddComponent<engine::RectTransform>(); // keeps UI children in a rect tree
    }
    return container;
}

} // namespace Larkspur
