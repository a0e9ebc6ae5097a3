/*
 * Keeps one call list per frame phase, plus queues for Start and for destruction. Each component
 * stores its own position in the lists, so removal only blanks a slot, and Compact later closes
 * the holes and renumbers. The queues hold handles and are swapped with scratch vectors before
 * they are walked, so callbacks can queue more work without disturbing the walk. Flush runs the
 * teardown callbacks of a round first, then frees, and compacts at the end.
 */
#include "engine/core/ComponentRegistry.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

#include <algorithm>

namespace engine {

namespace {
// Bounds the chain of destroys that OnDestroy calls can start within one flush.
constexpr int MaxFlushRounds = 8;
} // namespace

// A component with phases 0b010 enters only the Update list. Its phases must stay the same until
// Remove, which uses the same bits to find the slots, and a second Add would overwrite the index
// of the first entry.
void ComponentRegistry::Add(Component& component) {
    for (int phase = 0; phase < Component::PhaseCount; ++phase) {
        if (component.phases & (1u << phase)) {
            PhaseList& list = phaseLists[phase];
            component.phaseIndex[phase] = static_cast<std::uint32_t>(list.items.size());
            list.items.push_back(&component);
        }
    }
    component.registered = true;
    ++count;
}

void ComponentRegistry::Remove(Component& component) {
    if (!component.registered) {
        return;
    }
    for (int phase = 0; phase < Component::PhaseCount; ++phase) {
        if (component.phases & (1u << phase)) {
            PhaseList& list = phaseLists[phase];
            // Blanking the slot instead of erasing it keeps the other components' phaseIndex right
            // and lets a running phase carry on over the list.
            list.items[component.phaseIndex[phase]] = nullptr;
            ++list.holes;
        }
    }
    component.registered = false;
    --count;
}

// Packs each list in place and in order: [A, null, B] becomes [A, B], and B's phaseIndex goes from
// 2 to 1. The write position never passes the read position, so no unread entry is overwritten. A
// phase in progress would skip entries that moved down, hence the need to call it between phases.
void ComponentRegistry::Compact() {
    for (int phase = 0; phase < Component::PhaseCount; ++phase) {
        PhaseList& list = phaseLists[phase];
        if (list.holes == 0) {
            continue;
        }
        std::uint32_t kept = 0;
        for (Component* component : list.items) {
            if (component != nullptr) {
                component->phaseIndex[phase] = kept;
                list.items[kept++] = component;
            }
        }
        list.items.resize(kept);
        list.holes = 0;
    }
}

void ComponentRegistry::QueueStart(Component& component) {
    if (!component.startQueued) {
        component.startQueued = true;
        startQueue.emplace_back(&component);
    }
}

void ComponentRegistry::QueueDestroy(GameObject& object) {
    doomedObjects.emplace_back(&object);
}

void ComponentRegistry::QueueDestroy(Component& component) {
    doomedComponents.emplace_back(&component);
}

void ComponentRegistry::RunStart(std::int64_t frame) {
    if (startQueue.empty()) {
        return;
    }
    // Components enabled by a Start call below go into the now empty startQueue and are looked at
    // in the next frame.
    startScratch.swap(startQueue);
    for (const Handle<Component>& handle : startScratch) {
        Component* component = handle.Get();
        if (component == nullptr) {
            continue;
        }
        if (component->started || !component->activeAndEnabled) {
            component->startQueued = false; // re-queued by its next OnEnable
            continue;
        }
        // With frame 5, a component whose addedFrame is 5 waits and one with 4 can start.
        // startQueued stays true while it waits, so enabling it again adds no second entry.
        if (component->addedFrame >= frame || component->marked) {
            startQueue.push_back(handle);
            continue;
        }
        component->startQueued = false;
        // Set before the call, so a Start that disables and re-enables its component does not
        // queue another Start.
        component->started = true;
        component->Start();
    }
    startScratch.clear();
}

template <void (Component::*Call)()> void ComponentRegistry::Run(PhaseList& list) {
    // Index loop over the size at the start: the list may grow (not shrink) during the calls.
    const std::size_t size = list.items.size();
    // The slot is read through list.items on each pass, because an Add during a call may move the
    // vector's storage.
    for (std::size_t i = 0; i < size; ++i) {
        Component* component = list.items[i];
        if (component != nullptr && component->Ticks()) {
            (component->*Call)();
        }
    }
}

void ComponentRegistry::RunFixedUpdate() {
    Run<&Component::FixedUpdate>(phaseLists[Component::FixedPhase]);
}

void ComponentRegistry::RunUpdate() {
    Run<&Component::Update>(phaseLists[Component::UpdatePhase]);
}

void ComponentRegistry::RunLateUpdate() {
    Run<&Component::LateUpdate>(phaseLists[Component::LatePhase]);
}

// A destroy requested by a callback lands in the emptied queues and gets a round of its own. If
// each OnDestroy marks one more object, eight are handled here and the ninth stays queued.
void ComponentRegistry::Flush() {
    for (int round = 0; round < MaxFlushRounds && HasPendingDestroy(); ++round) {
        objectScratch.swap(doomedObjects);
        componentScratch.swap(doomedComponents);
        // Every callback of the round runs before anything is freed, so the callbacks may still
        // reach the other objects destroyed with them.
        for (const auto& handle : objectScratch) {
            if (GameObject* object = handle.Get()) {
                object->TearDown();
            }
        }
        for (const auto& handle : componentScratch) {
            if (Component* component = handle.Get()) {
                component->TearDown();
            }
        }
        // Objects are freed container by container, keeping the survivors' sibling order and
        // skipping those an ancestor frees anyway.
        for (const auto& handle : objectScratch) {
            if (GameObject* object = handle.Get()) {
                object->freeing = true;
            }
        }
        // All freeing flags are set by now, so queue order does not matter: a child queued before
        // its parent still finds the parent's flag and is left to it.
        containers.clear();
        for (const auto& handle : objectScratch) {
            GameObject* object = handle.Get();
            if (object == nullptr) {
                continue;
            }
            bool ancestorFreed = false;
            for (const GameObject* p = object->Parent(); p != nullptr && !ancestorFreed;
                 p = p->Parent()) {
                ancestorFreed = p->freeing;
            }
            if (!ancestorFreed) {
                containers.push_back(&object->Siblings());
            }
        }
        // Two doomed siblings add the same container twice; sorting brings the equal pointers
        // together so that unique keeps one. No container left here belongs to an object being
        // freed, so clearing one batch does not take away a vector still to be visited.
        std::sort(containers.begin(), containers.end());
        containers.erase(std::unique(containers.begin(), containers.end()), containers.end());
        for (auto* siblings : containers) {
            // Taken out first, freed after, so no destructor runs while a list is half moved.
            auto dying = std::stable_partition(siblings->begin(), siblings->end(),
                                               [](const auto& o) { return !o->freeing; });
            std::vector<std::unique_ptr<GameObject>> doomed(
                std::make_move_iterator(dying), std::make_move_iterator(siblings->end()));
            siblings->erase(dying, siblings->end());
            if (!doomed.empty()) {
                // Called once the list holds only survivors, but before clear() frees the object
                // it is called on.
                doomed.front()->SiblingsChanged();
            }
            doomed.clear();
        }
        // Components that went with their object above now give a null handle, so this removes
        // only those whose object survives.
        for (const auto& handle : componentScratch) {
            if (Component* component = handle.Get()) {
                component->GetGameObject().RemoveComponent(*component);
            }
        }
        objectScratch.clear();
        componentScratch.clear();
    }
    Compact();
}

// The startQueued flags are not reset, so a component that outlived this call could not be queued
// for Start again.
void ComponentRegistry::ClearQueues() {
    startQueue.clear();
    doomedObjects.clear();
    doomedComponents.clear();
}

} // namespace engine
