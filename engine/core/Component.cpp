/*
 * Turns changes to a component's flags and its object's active state into ordered lifecycle
 * callbacks. RefreshEnabled compares the wanted state with activeAndEnabled and makes the switch,
 * so SetEnabled and AwakenIfActive just set a flag and call it. Destroy only marks and queues;
 * TearDown runs later, from the registry's flush, and the destructor unregisters.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

Component::~Component() {
    if (engine != nullptr) {
        if (routineCount > 0) {
            engine->routines.StopAll(*this);
        }
        engine->registry.Remove(*this);
    }
}

void Component::SetEnabled(bool value) {
    if (enabled == value) {
        return;
    }
    enabled = value;
    RefreshEnabled();
}

void Component::Destroy() {
    if (marked || tornDown || engine == nullptr) {
        return;
    }
    marked = true;
    engine->registry.QueueDestroy(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!routine) {
        return {};
    }
    if (engine == nullptr || marked || tornDown || !enabled || !gameObject->ActiveInHierarchy()) {
        Log::Warning("Component", "Cannot start a routine on '" +
                                      (gameObject != nullptr ? gameObject->Name() : std::string()) +
                                      "': the component is disabled, inactive or destroyed.");
        return {};
    }
    Engine::CallbackScope scope(*engine);
    return engine->routines.Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle routine) {
    if (engine != nullptr) {
        engine->routines.Stop(routine, *this);
    }
}

void Component::StopAllRoutines() {
    if (engine != nullptr && routineCount > 0) {
        engine->routines.StopAll(*this);
    }
}

void Component::AwakenIfActive() {
    if (awakened || tornDown || !gameObject->activeInHierarchy || gameObject->tornDown) {
        return;
    }
    Engine::CallbackScope scope(*engine);
    // Set before the callbacks, so a nested call returns at once. If Awake sets enabled to false,
    // the RefreshEnabled below finds nothing to change and OnEnable is not called.
    awakened = true;
    OnAttached();
    Awake();
    RefreshEnabled();
}

void Component::RefreshEnabled() {
    const bool wanted = awakened && !tornDown && enabled && gameObject->activeInHierarchy;
    if (wanted == activeAndEnabled) {
        return;
    }
    Engine::CallbackScope scope(*engine);
    // The flag changes before the call, so a callback that flips the state back is seen as a
    // change of its own rather than lost.
    activeAndEnabled = wanted;
    if (wanted) {
        if (!started) {
            // A component disabled before its Start comes through here again on the next enable;
            // startQueued keeps it from being queued twice.
            engine->registry.QueueStart(*this);
        }
        OnEnable();
    } else {
        StopAllRoutines();
        OnDisable();
    }
}

void Component::TearDown() {
    if (tornDown) {
        return;
    }
    Engine::CallbackScope scope(*engine);
    // Set first, so a TearDown from inside the callbacks returns at once, StartRoutine refuses,
    // and RefreshEnabled can no longer enable the component.
    tornDown = true;
    if (activeAndEnabled) {
        activeAndEnabled = false;
        StopAllRoutines();
        OnDisable();
    }
    if (awakened) {
        OnDestroy();
    }
    StopAllRoutines();
}

} // namespace engine
