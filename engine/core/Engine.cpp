/*
 * Drives the frame through the registry, the routines and the scenes, and walks the scene trees to
 * broadcast pause and quit or to find a component. Broadcasts collect handles first and call
 * afterwards, so callbacks may change the trees. Tick refuses to nest and does nothing once
 * Shutdown has begun.
 */
#include "engine/core/Engine.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <cmath>
#include <cstdlib>

namespace engine {

namespace {
constexpr std::string_view Tag = "Engine";
Engine* current = nullptr;
// Fixed-step lag is compared with this slack, so 0.1 s of frames makes exactly 5 steps of 0.02 s.
constexpr double LagTolerance = 1e-6;
} // namespace

Engine::Engine(EngineOptions options) : random(options.seed) {
    if (current != nullptr) {
        Log::Error(Tag,
                   "Another engine is already running; Engine::Current() stays the first one.");
    } else {
        current = this;
    }
}

Engine::~Engine() {
    // Runs while current is still set, so the quit and destroy callbacks can reach this engine
    // through Current().
    Shutdown();
    // A second engine never became current, so its end must not clear the first one.
    if (current == this) {
        current = nullptr;
    }
}

Engine& Engine::Current() {
    if (current == nullptr) {
        Log::Error(Tag, "Engine::Current() was called with no engine running.");
        std::abort();
    }
    return *current;
}

Engine* Engine::TryCurrent() {
    return current;
}

void Engine::Tick(float realDeltaSeconds) {
    if (shutDown || shuttingDown) {
        return;
    }
    if (frameRunning) {
        Log::Error(Tag, "Tick was called from inside a frame; ignored.");
        return;
    }
    frameRunning = true;
    ++creationFrame;
    mainThread.Drain();

    // The remainder carries over between frames: from zero lag, a 0.05 s frame runs two steps of
    // 0.02 s and leaves 0.01 s for the next.
    fixedLag += time.BeginFrame(realDeltaSeconds);
    routines.BeginFrame();
    // The frame delta is already clamped, so this bound only drops a lag the clamp let through.
    const int maxSteps =
        static_cast<int>(std::ceil(time.MaximumDeltaTime() / Time::FixedDeltaTime)) + 1;
    int steps = 0;
    while (fixedLag + LagTolerance >= Time::FixedDeltaTime && steps < maxSteps) {
        // The slack can take the lag slightly below zero: 0.0199995 counts as a full step and
        // leaves -0.0000005, which the next frame makes up.
        fixedLag -= Time::FixedDeltaTime;
        time.BeginFixedStep();
        registry.RunFixedUpdate();
        routines.RunFixedStep();
        time.EndFixedStep();
        ++steps;
    }
    // Whole steps still owed at the bound are dropped, so they do not pile up on later frames. A
    // remainder shorter than one step is kept.
    if (steps == maxSteps && fixedLag >= Time::FixedDeltaTime) {
        fixedLag = 0.0;
    }

    // A component started here gets Update in this same frame, but its first FixedUpdate comes in
    // a later one, since Ticks() needs started and the fixed steps are already done.
    registry.RunStart(creationFrame);
    registry.RunUpdate();
    routines.RunFrame();
    registry.RunLateUpdate();
    OnDraw.Invoke();
    routines.RunEndOfFrame();
    registry.Flush();
    scenes.RunPendingLoad();
    routines.EndFrame();
    frameRunning = false;
}

template <class Filter>
void Engine::CollectComponents(std::vector<Handle<Component>>& out, Filter keep) {
    // Goes depth first, taking an object's own components before its children. It is a
    // std::function because a lambda cannot call itself by name.
    const std::function<void(GameObject&)> visit = [&](GameObject& object) {
        for (const auto& component : object.components) {
            if (!component->tornDown && keep(*component)) {
                out.emplace_back(component.get());
            }
        }
        for (const auto& child : object.children) {
            visit(*child);
        }
    };
    for (Scene* scene : {&scenes.PersistentScene(), scenes.ActiveScene()}) {
        if (scene != nullptr) {
            for (const auto& root : scene->roots) {
                visit(*root);
            }
        }
    }
}

void Engine::SendPause(bool paused) {
    const auto live = [](const Component& c) { return c.activeAndEnabled && !c.marked; };
    std::vector<Handle<Component>> targets;
    CollectComponents(targets, live);
    CallbackScope scope(*this);
    for (const auto& handle : targets) {
        Component* component = handle.Get();
        // Tested again because an earlier callback may have disabled, marked or freed this target
        // since it was collected.
        if (component != nullptr && !component->tornDown && live(*component)) {
            component->OnApplicationPause(paused);
        }
    }
}

void Engine::SendQuit() {
    // Keeps Shutdown from sending the quit again. SendQuit itself does not test it, so a second
    // direct call would repeat the callbacks.
    quitSent = true;
    std::vector<Handle<Component>> targets;
    CollectComponents(targets, [](const Component& c) { return c.awakened; });
    CallbackScope scope(*this);
    for (const auto& handle : targets) {
        Component* component = handle.Get();
        if (component != nullptr && !component->tornDown) {
            component->OnApplicationQuit();
        }
    }
}

void Engine::Shutdown() {
    if (shutDown || shuttingDown) {
        return;
    }
    // Makes Tick and a nested Shutdown return at once while the callbacks below run.
    shuttingDown = true;
    if (!quitSent) {
        SendQuit();
    }
    scenes.Close();
    // Comes after Close, whose teardown can still queue work and blank slots in the phase lists.
    registry.ClearQueues();
    registry.Compact();
    shuttingDown = false;
    shutDown = true;
}

Component* Engine::FindFirstComponentMatching(bool (*match)(const Component&),
                                              bool includeInactive) {
    const std::function<Component*(GameObject&)> search = [&](GameObject& object) -> Component* {
        // Returning here skips the whole subtree, so children of a marked object are not found
        // even when they are not marked themselves.
        if (object.marked || object.tornDown || (!includeInactive && !object.activeInHierarchy)) {
            return nullptr;
        }
        if (Component* found = object.FindComponent(match)) {
            return found;
        }
        for (const auto& child : object.children) {
            if (Component* found = search(*child)) {
                return found;
            }
        }
        return nullptr;
    };
    for (Scene* scene : {&scenes.PersistentScene(), scenes.ActiveScene()}) {
        if (scene == nullptr) {
            continue;
        }
        for (const auto& root : scene->roots) {
            if (Component* found = search(*root)) {
                return found;
            }
        }
    }
    return nullptr;
}

} // namespace engine
