#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <concepts>
#include <cstdint>
#include <memory>

namespace engine {

class Engine;
class GameObject;

// Behaviour attached to a GameObject. The engine calls the lifecycle methods in this order:
// OnAttached and Awake when the object is first active, OnEnable, Start before the first Update,
// then every frame FixedUpdate (per fixed step), Update and LateUpdate, and finally OnDisable and
// OnDestroy. OnDestroy only runs for components that got Awake.
class Component : public Object {
public:
    ~Component() override;

    GameObject& GetGameObject() const { return *gameObject; }
    Engine& GetEngine() const { return *engine; }

    bool Enabled() const { return enabled; }
    // Calls OnEnable/OnDisable when the effective state changes; disabling stops the routines.
    void SetEnabled(bool value);
    // True from OnEnable until OnDisable.
    bool IsActiveAndEnabled() const { return activeAndEnabled; }

    // Deferred: the component is freed, after OnDisable and OnDestroy, at the end of the frame.
    void Destroy();
    bool IsMarkedForDestroy() const { return marked; }

    // The routine belongs to this component and stops when it is disabled, deactivated or
    // destroyed. It runs at once up to its first wait; once the component is marked for destroy
    // its routines no longer resume. Refused (logged, empty handle) while the component is
    // disabled, inactive or being destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle routine);
    void StopAllRoutines();

    // For copying template objects: a component type that can be copied returns a fresh copy of
    // its settings (unattached). The default says it cannot.
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }

protected:
    Component() = default;

    // Reserved for engine base classes (SingletonComponent); runs right before Awake.
    virtual void OnAttached() {}
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationQuit() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class ComponentRegistry;
    friend class RoutineScheduler;
    friend class Engine;

    // The per-frame calls a type overrides, so the frame loop only visits components with work.
    // `&T::Update` names Component::Update exactly when no class from T up declares it; a
    // declaration anywhere in between (even a private one) makes the check fail, which errs on the
    // side of calling.
    enum Phase : std::uint8_t { FixedPhase = 0, UpdatePhase = 1, LatePhase = 2, PhaseCount = 3 };
    static constexpr std::uint8_t AllPhases = 0b111;
    template <class T> static constexpr std::uint8_t FramePhasesOf() {
        std::uint8_t phases = 0;
        if constexpr (!requires {
                          { &T::FixedUpdate } -> std::same_as<void (Component::*)()>;
                      }) {
            phases |= 1u << FixedPhase;
        }
        if constexpr (!requires {
                          { &T::Update } -> std::same_as<void (Component::*)()>;
                      }) {
            phases |= 1u << UpdatePhase;
        }
        if constexpr (!requires {
                          { &T::LateUpdate } -> std::same_as<void (Component::*)()>;
                      }) {
            phases |= 1u << LatePhase;
        }
        return phases;
    }

    // Awake (once) and then enable, if the object is live and active.
    void AwakenIfActive();
    // Brings OnEnable/OnDisable in line with the enabled flag and the object's state.
    void RefreshEnabled();
    // OnDisable (if enabled) and OnDestroy (if awake), once.
    void TearDown();
    bool Ticks() const { return started && activeAndEnabled && !marked; }

    GameObject* gameObject = nullptr;
    Engine* engine = nullptr;
    std::uint32_t phaseIndex[PhaseCount] = {}; // positions in the registry's phase lists
    std::uint8_t phases = AllPhases;
    bool registered = false;
    std::int64_t addedFrame = 0;
    std::uint32_t routineCount = 0;
    bool enabled = true;
    bool activeAndEnabled = false;
    bool awakened = false;
    bool started = false;
    bool startQueued = false;
    bool marked = false;
    bool tornDown = false;
};

} // namespace engine
