#pragma once

#include "engine/core/Engine.h"

namespace Larkspur {

// The instance of a one-per-scene (or one-per-run) component when there is one, without the
// warning SingletonComponent::Instance() logs when there is none: for callers to whom a missing
// display, sound player or manager is a normal case (a scene without a coin counter, say).
template <class T> T* FindInstance() {
    if (T::Exists()) {
        return T::Instance();
    }
    engine::Engine* engine = engine::Engine::TryCurrent();
    if (engine == nullptr || engine->FindFirstComponent<T>() == nullptr) {
        return nullptr;
    }
    return T::Instance(); // registers the one found
}

} // namespace Larkspur
