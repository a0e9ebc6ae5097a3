#pragma once

#include "engine/core/Handle.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Component;
class GameObject;

// The engine's flat view of its components: the per-frame call lists, components waiting for
// Start, and what is marked for destroy. Frame calls walk a flat list rather than the scene trees,
// so callbacks may re-parent, create or destroy objects freely while a phase runs.
class ComponentRegistry {
public:
    ComponentRegistry() = default;
    ComponentRegistry(const ComponentRegistry&) = delete;
    ComponentRegistry& operator=(const ComponentRegistry&) = delete;

    void Add(Component& component);
    void Remove(Component& component);
    std::size_t Count() const { return count; }

    void QueueStart(Component& component);
    void QueueDestroy(GameObject& object);
    void QueueDestroy(Component& component);
    bool HasPendingDestroy() const { return !doomedObjects.empty() || !doomedComponents.empty(); }

    // Start for components enabled before this frame that have not started; those added during
    // frame `frame` wait for the next one.
    void RunStart(std::int64_t frame);
    // Components added during a phase are not called in that phase.
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    // OnDisable and OnDestroy for everything marked, then frees it. Marks made by those callbacks
    // are handled in further rounds, up to a bound; any rest waits for the next flush.
    void Flush();
    // Drops the holes left by freed components. Only between phases.
    void Compact();
    // Forgets pending work for objects that no longer exist (after a shutdown).
    void ClearQueues();

private:
    // The components whose type overrides one per-frame call, in the order they were added;
    // nullptr marks a freed one until the next compaction.
    struct PhaseList {
        std::vector<Component*> items;
        std::size_t holes = 0;
    };
    template <void (Component::*Call)()> void Run(PhaseList& list);

    PhaseList phaseLists[3]; // indexed by Component::Phase
    std::size_t count = 0;
    std::vector<Handle<Component>> startQueue;
    std::vector<Handle<Component>> startScratch;
    std::vector<Handle<GameObject>> doomedObjects;
    std::vector<Handle<GameObject>> objectScratch;
    std::vector<Handle<Component>> doomedComponents;
    std::vector<Handle<Component>> componentScratch;
    std::vector<std::vector<std::unique_ptr<GameObject>>*> containers;
};

} // namespace engine
