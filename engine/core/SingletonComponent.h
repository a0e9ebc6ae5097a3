#pragma once

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"

#include <string>

namespace engine {

// A component meant to exist once (a documented singleton per type). The first one created
// registers itself as the instance; later copies do not (they usually destroy themselves).
template <class T> class SingletonComponent : public Component {
public:
    // The registered instance while it exists; otherwise the first live T in the loaded scenes,
    // which then becomes the instance; otherwise a logged warning and null.
    static T* Instance() {
        if (T* registered = instance.Get()) {
            return registered;
        }
        Engine* engine = Engine::TryCurrent();
        if (T* found = engine != nullptr ? engine->FindFirstComponent<T>() : nullptr) {
            instance = Handle<T>(found);
            return found;
        }
        Log::Warning("SingletonComponent", "Returning null instance for component of type " +
                                               TypeName::Short(typeid(T)) + ".");
        return nullptr;
    }
    // Whether an instance is registered and still exists (no search).
    static bool Exists() { return instance.Get() != nullptr; }

protected:
    // Whether this one is the registered instance (later copies are not).
    bool IsTheInstance() const { return Exists() && Instance() == static_cast<const T*>(this); }

    // For a one-per-run service: a later copy removes its object and answers false; the instance,
    // when its object is a root, survives scene loads.
    bool KeepFirstAcrossScenes() {
        if (!IsTheInstance()) {
            GetGameObject().Destroy();
            return false;
        }
        if (GetGameObject().Parent() == nullptr) {
            GetGameObject().DontDestroyOnLoad();
        }
        return true;
    }

    void OnAttached() override {
        if (!Exists()) {
            instance = Handle<T>(static_cast<T*>(this));
        }
    }

private:
    static inline Handle<T> instance;
};

} // namespace engine
