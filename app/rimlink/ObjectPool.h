#pragma once

#include "app/quillgrove/ObjectPool.h"

#include <string>

namespace Rimlink {

// Rim Link's pool: the simple inactive-object pool, except that GetObject activates what it hands
// out and single objects can come back (deactivated and moved under `parent`).
class ObjectPool : public Larkspur::Quillgrove::ObjectPool {
public:
    using Larkspur::Quillgrove::ObjectPool::ObjectPool;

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
    void DestroyAllObjects();

    static engine::GameObject& CreatePoolContainer(engine::GameObject& containerParent,
                                                   std::string name);
};

} // namespace Rimlink
