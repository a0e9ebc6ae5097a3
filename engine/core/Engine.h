#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Event.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneManager.h"
#include "engine/core/ServiceRegistry.h"
#include "engine/core/Time.h"

#include <cstdint>

namespace engine {

struct EngineOptions {
    std::uint32_t seed = 0;
};

// Owns the clock, the scenes, the routines, the main-thread queue and the services, and runs the
// frame. One frame (Tick) runs, in order: the main-thread queue; time (the delta clamped by
// MaximumDeltaTime, then scaled); the fixed steps (FixedUpdate, then FixedStep routines); Start
// for components not yet started; Update; the NextFrame / WaitSeconds / WaitSecondsRealtime /
// WaitUntil routines; LateUpdate; OnDraw; EndOfFrame routines; the destroy flush (OnDisable and
// OnDestroy run there, right before the memory is freed); then a pending scene load.
// Objects and components created during a frame first update on the next one.
class Engine {
public:
    explicit Engine(EngineOptions options = {});
    // Shutdown().
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The running engine (a documented singleton), set by the constructor and cleared by the
    // destructor. Current() with no engine is a logged fatal error; TryCurrent() returns null.
    static Engine& Current();
    static Engine* TryCurrent();

    Time& GetTime() { return time; }
    const Time& GetTime() const { return time; }
    SceneManager& Scenes() { return scenes; }
    const SceneManager& Scenes() const { return scenes; }
    MainThreadQueue& MainThread() { return mainThread; }
    ServiceRegistry& Services() { return services; }
    const ServiceRegistry& Services() const { return services; }
    Random& GetRandom() { return random; }

    void Tick(float realDeltaSeconds);
    // OnApplicationPause(paused) to every live, active and enabled component: the persistent
    // scene first, then the active scene, in tree order.
    void SendPause(bool paused);
    // OnApplicationQuit to every live component that got Awake.
    void SendQuit();
    // SendQuit if not yet sent, then unloads the active scene (raising OnSceneUnloaded) and the
    // persistent scene. Idempotent; the engine runs no more frames afterwards.
    void Shutdown();
    bool IsShutDown() const { return shutDown; }

    void RequestQuit() { quitRequested = true; }
    bool QuitRequested() const { return quitRequested; }

    // Raised inside Tick between LateUpdate and the EndOfFrame routines (the renderer hooks in).
    Event<> OnDraw;

    // The first live (not marked for destroy) component of type T: the persistent scene first,
    // then the active scene, in tree order. Inactive objects count only when asked for.
    template <class T> T* FindFirstComponent(bool includeInactive = false) {
        return dynamic_cast<T*>(FindFirstComponentMatching(
            [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; },
            includeInactive));
    }

    std::size_t LiveObjectCount() const { return liveObjects; }
    std::size_t LiveComponentCount() const { return registry.Count(); }
    std::size_t RunningRoutineCount() const { return routines.RunningCount(); }
    bool InFrame() const { return frameRunning; }

private:
    friend class Component;
    friend class GameObject;
    friend class Scene;
    friend class SceneManager;
    friend class ComponentRegistry;

    // Marks engine callbacks that run outside a frame, so a scene load asked for inside one waits
    // instead of freeing objects that are still on the call stack.
    class CallbackScope {
    public:
        explicit CallbackScope(Engine& engine) : engine(engine) { ++engine.callbackDepth; }
        ~CallbackScope() { --engine.callbackDepth; }
        CallbackScope(const CallbackScope&) = delete;
        CallbackScope& operator=(const CallbackScope&) = delete;

    private:
        Engine& engine;
    };

    bool InsideCallbacks() const { return frameRunning || callbackDepth > 0; }
    Component* FindFirstComponentMatching(bool (*match)(const Component&), bool includeInactive);
    // Live components in tree order, persistent scene first.
    template <class Filter>
    void CollectComponents(std::vector<Handle<Component>>& out, Filter keep);

    Time time;
    Random random;
    MainThreadQueue mainThread;
    ServiceRegistry services;
    // Declared before the scenes: components unregister from these as the scenes free them.
    ComponentRegistry registry;
    RoutineScheduler routines{time};
    SceneManager scenes{*this};
    double fixedLag = 0.0;
    // The frame a component is added in; it moves on before the main-thread queue drains, so work
    // drained at a frame's start counts as that frame's.
    std::int64_t creationFrame = 0;
    std::size_t liveObjects = 0;
    int callbackDepth = 0;
    bool frameRunning = false;
    bool quitSent = false;
    bool quitRequested = false;
    bool shutDown = false;
    bool shuttingDown = false;
};

} // namespace engine
