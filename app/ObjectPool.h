#pragma once

#include "app/PoolObject.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

#include <functional>
#include <string>
#include <vector>

namespace Larkspur {

// Objects handed out and taken back instead of made and destroyed. Never shrinks, no upper bound.
// The template is a factory that makes one fresh copy (anywhere); the pool moves it under
// `parent`. Not copyable: markers point back at their pool.
class ObjectPool {
public:
    enum class PoolBehaviour {
        ActiveFlag = 0,  // pooled objects are deactivated
        FadingGroup = 1, // pooled objects stay active, invisible and inert
    };
    using ObjectTemplate = std::function<engine::GameObject*()>;
    // A template that copies `prototype` (GameObject::Instantiate) under the prototype's parent;
    // it makes nothing once the prototype is gone.
    static ObjectTemplate CopiesOf(engine::GameObject& prototype);

    ObjectPool(ObjectTemplate objectTemplate, int initialSize, engine::GameObject* parent,
               PoolBehaviour poolBehaviour = PoolBehaviour::ActiveFlag);
    ~ObjectPool();
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    ObjectTemplate objectTemplate;
    std::vector<engine::Handle<PoolObject>> poolObjects; // creation order
    engine::Handle<engine::GameObject> parent;
    PoolBehaviour poolBehaviour;

    // The first pooled object in creation order, else a new one (instantiated = true). Null only
    // when the template makes nothing.
    engine::GameObject* GetObject();
    engine::GameObject* GetObject(bool& instantiated);
    // As above, then moved under `newParent` keeping its local placement.
    engine::GameObject* GetObject(engine::GameObject& newParent);
    engine::GameObject* GetObject(engine::GameObject& newParent, bool& instantiated);
    // Typed forms: the component T of the handed-out object (null if it has none).
    template <class T> T* GetObject() { return ComponentOf<T>(GetObject()); }
    template <class T> T* GetObject(bool& instantiated) {
        return ComponentOf<T>(GetObject(instantiated));
    }
    template <class T> T* GetObject(engine::GameObject& newParent) {
        return ComponentOf<T>(GetObject(newParent));
    }
    template <class T> T* GetObject(engine::GameObject& newParent, bool& instantiated) {
        return ComponentOf<T>(GetObject(newParent, instantiated));
    }

    // Back to the pool that made it; an object no pool made is logged and left as it is.
    static void ReturnObjectToPool(engine::GameObject& object);
    static void ReturnObjectToPool(PoolObject& poolObject);
    void ReturnAllObjectsToPool();
    void DestroyAllObjects();

    // A new, inactive object under containerParent, for use as a pool's parent.
    static engine::GameObject& CreatePoolContainer(engine::GameObject& containerParent,
                                                   std::string name);

private:
    template <class T> static T* ComponentOf(engine::GameObject* object) {
        return object != nullptr ? object->GetComponent<T>() : nullptr;
    }
    PoolObject* MakeObject();
    void TakeBack(PoolObject& marker);
    void HandOut(PoolObject& marker);
};

} // namespace Larkspur
