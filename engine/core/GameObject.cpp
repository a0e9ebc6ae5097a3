/*
 * Keeps a tree of nodes in step as ownership, activity and lifetime change. Each node is owned by
 * a unique_ptr in its parent's child list or its scene's root list, so moving a node means moving
 * that pointer. Activity flows from parent to child through RefreshActive, which also drives the
 * component callbacks. Destroy only marks a subtree and queues it, while TearDown is a separate
 * pass that flags the nodes and tears down their components. Callbacks may edit the tree in the
 * middle of a walk, so the version counters tell the loops when to start over.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeName.h"

#include <algorithm>
#include <cstdlib>

namespace engine {

namespace {
constexpr std::string_view Tag = "GameObject";

[[noreturn]] void OutOfRange(std::string_view what, std::size_t index, std::size_t count) {
    Log::Error(Tag, std::string(what) + " index " + std::to_string(index) + " is out of range (" +
                        std::to_string(count) + ").");
    std::abort();
}
} // namespace

GameObject::GameObject(Scene& scene, GameObject* parent, std::string name)
    : name(std::move(name)), scene(&scene), engine(&scene.GetEngine()), parent(parent) {
    // Children of a dying object, and objects made while a scene unloads, are born dead: nothing
    // would ever call their OnDestroy.
    tornDown = parent != nullptr ? parent->tornDown : scene.tearingDown;
    // Set directly, not through RefreshActive, because a new object has no components or children
    // to notify yet.
    activeInHierarchy = !tornDown && (parent == nullptr || parent->activeInHierarchy);
    ++engine->liveObjects;
}

GameObject::~GameObject() {
    // Components first, so their destructors still see their children.
    components.clear();
    // Cleared by hand so that the whole subtree has left the live count before this object does.
    children.clear();
    --engine->liveObjects;
}

void GameObject::SetActive(bool value) {
    if (activeSelf == value) {
        return;
    }
    // Under an inactive parent only this flag changes: RefreshActive finds the effective state
    // still false and returns.
    activeSelf = value;
    RefreshActive();
}

GameObject& GameObject::CreateChild(std::string childName) {
    // make_unique cannot reach the private constructor, hence the explicit new.
    children.push_back(
        std::unique_ptr<GameObject>(new GameObject(*scene, this, std::move(childName))));
    ++childrenVersion;
    return *children.back();
}

std::vector<std::unique_ptr<GameObject>>& GameObject::Siblings() const {
    return parent != nullptr ? parent->children : scene->roots;
}

// Bumps the list that `parent` and `scene` name at the moment of the call, so SetParent calls it
// once before changing `parent` and once after.
void GameObject::SiblingsChanged() const {
    if (parent != nullptr) {
        ++parent->childrenVersion;
    } else {
        ++scene->rootsVersion;
    }
}

bool GameObject::IsAncestorOf(const GameObject& other) const {
    for (const GameObject* p = other.parent; p != nullptr; p = p->parent) {
        if (p == this) {
            return true;
        }
    }
    return false;
}

void GameObject::SetParent(GameObject* newParent, int siblingIndex) {
    if (newParent == this || (newParent != nullptr && IsAncestorOf(*newParent))) {
        Log::Error(Tag, "Cannot move '" + name + "' under itself or one of its children.");
        return;
    }
    // The engine pointer is fixed at construction and MoveToScene updates only the scene, so a
    // move between engines cannot be carried through.
    if (newParent != nullptr && newParent->engine != engine) {
        Log::Error(Tag, "Cannot move '" + name + "' under an object of another engine.");
        return;
    }
    Scene& target = newParent != nullptr ? *newParent->scene : *scene;
    if (tornDown || (newParent != nullptr ? newParent->tornDown : target.tearingDown)) {
        Log::Warning(Tag, "Cannot move '" + name + "': it or its new parent is being destroyed.");
        return;
    }
    auto& from = Siblings();
    const auto at =
        std::find_if(from.begin(), from.end(), [this](const auto& p) { return p.get() == this; });
    // Ownership is taken out before the erase; erasing a slot that still held the pointer would
    // destroy this object.
    std::unique_ptr<GameObject> self = std::move(*at);
    from.erase(at);
    SiblingsChanged();

    auto& to = newParent != nullptr ? newParent->children : target.roots;
    // The index counts positions after this object has left its old list. Moving A to index 2
    // among A, B, C leaves B, C with size 2, so A lands at the end: B, C, A.
    const auto index = siblingIndex < 0 || static_cast<std::size_t>(siblingIndex) > to.size()
                           ? to.size()
                           : static_cast<std::size_t>(siblingIndex);
    to.insert(to.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
    parent = newParent;
    SiblingsChanged();
    if (&target != scene) {
        MoveToScene(target);
    }
    // Runs last because it can call component callbacks, which then find the list, parent and
    // scene already settled.
    RefreshActive();
}

void GameObject::MoveToScene(Scene& target) {
    scene = &target;
    for (const auto& child : children) {
        child->MoveToScene(target);
    }
}

GameObject& GameObject::Child(std::size_t index) const {
    if (index >= children.size()) {
        OutOfRange("Child", index, children.size());
    }
    return *children[index];
}

GameObject* GameObject::FindChild(std::string_view childName) const {
    for (const auto& child : children) {
        if (child->name == childName) {
            return child.get();
        }
    }
    return nullptr;
}

int GameObject::SiblingIndex() const {
    const auto& siblings = Siblings();
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void GameObject::SetSiblingIndex(int index) {
    auto& siblings = Siblings();
    const int from = SiblingIndex();
    const int last = static_cast<int>(siblings.size()) - 1;
    // A negative index means the front here, whereas SetParent appends for one.
    const int to = std::clamp(index, 0, last);
    if (from < 0 || from == to) {
        return;
    }
    auto first = siblings.begin();
    // Rotating shifts only the elements between the two positions. With A, B, C, D, moving 0 to 2
    // gives B, C, A, D, and moving 3 to 1 gives A, D, B, C.
    if (from < to) {
        std::rotate(first + from, first + from + 1, first + to + 1);
    } else {
        std::rotate(first + to, first + from, first + from + 1);
    }
    SiblingsChanged();
}

void GameObject::SetAsLastSibling() {
    SetSiblingIndex(static_cast<int>(Siblings().size()) - 1);
}

void GameObject::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

void GameObject::ForEachDescendant(const std::function<void(GameObject&)>& visit) {
    // The walk finishes before the first visit, and handles are stored rather than pointers, so an
    // object destroyed by an earlier visit reads as null and is skipped.
    std::vector<Handle<GameObject>> order;
    const std::function<void(const GameObject&)> collect = [&](const GameObject& node) {
        for (const auto& child : node.children) {
            order.emplace_back(child.get());
            collect(*child);
        }
    };
    collect(*this);
    for (const auto& handle : order) {
        if (GameObject* object = handle.Get()) {
            visit(*object);
        }
    }
}

Component& GameObject::ComponentAt(std::size_t index) const {
    if (index >= components.size()) {
        OutOfRange("Component", index, components.size());
    }
    return *components[index];
}

GameObject& GameObject::Instantiate(const GameObject& source, GameObject* parent) {
    GameObject& copy = parent != nullptr ? parent->CreateChild(source.name)
                                         : source.scene->CreateObject(source.name);
    // Inactive while it is filled in, so that nothing wakes before its siblings exist.
    copy.SetActive(false);
    for (const auto& component : source.components) {
        if (component->marked || component->tornDown) {
            continue;
        }
        if (auto clone = component->Clone()) {
            // A copy's type is known only at run time: it is visited in every frame phase.
            copy.Adopt(std::move(clone), Component::AllPhases);
        } else {
            const Component& kept = *component;
            Log::Warning("GameObject", "Cannot copy a " + TypeName::Short(typeid(kept)) + " of " +
                                           source.name + "; the copy goes without it.");
        }
    }
    // Each nested copy is created under a parent that is still inactive, so restoring its own flag
    // wakes nothing.
    for (const auto& child : source.children) {
        if (!child->marked) {
            Instantiate(*child, &copy);
        }
    }
    // For the outermost copy this is the step that can wake the tree, and by now all components
    // and children are in place.
    copy.SetActive(source.activeSelf);
    return copy;
}

// Takes ownership and fills in the links, but does not wake the component: AddComponent does that
// afterwards, and Instantiate leaves it to SetActive. The registry's reference stays valid because
// moving the unique_ptr does not move the component.
void GameObject::Adopt(std::unique_ptr<Component> component, std::uint8_t phases) {
    component->phases = phases;
    component->gameObject = this;
    component->engine = engine;
    component->addedFrame = engine->creationFrame;
    // A component added to an object already waiting to be destroyed is marked too, so lookups
    // skip it.
    component->marked = marked;
    engine->registry.Add(*component);
    components.push_back(std::move(component));
}

Component* GameObject::FindComponent(Match match) const {
    for (const auto& component : components) {
        if (!component->marked && !component->tornDown && match(*component)) {
            return component.get();
        }
    }
    return nullptr;
}

Component* GameObject::FindComponentInChildren(Match match, bool includeInactive) const {
    // The children need no look, since nothing below an inactive object counts as active.
    if (!includeInactive && !activeInHierarchy) {
        return nullptr;
    }
    if (Component* found = FindComponent(match)) {
        return found;
    }
    for (const auto& child : children) {
        if (Component* found = child->FindComponentInChildren(match, includeInactive)) {
            return found;
        }
    }
    return nullptr;
}

// Only the top object is queued. Its descendants are marked with it, so a later Destroy on one of
// them returns early and nothing is queued twice.
void GameObject::Destroy() {
    if (marked || tornDown) {
        return;
    }
    MarkSubtree();
    engine->registry.QueueDestroy(*this);
}

void GameObject::MarkSubtree() {
    marked = true;
    for (const auto& component : components) {
        component->marked = true;
    }
    for (const auto& child : children) {
        child->MarkSubtree();
    }
}

void GameObject::DontDestroyOnLoad() {
    if (parent != nullptr) {
        Log::Warning(Tag,
                     "DontDestroyOnLoad only works on root objects; '" + name + "' has a parent.");
        return;
    }
    // The object stays a root, so its activity still depends on its own flag alone and no
    // RefreshActive is needed.
    Scene& persistent = engine->Scenes().PersistentScene();
    if (scene == &persistent || tornDown) {
        return;
    }
    auto& from = scene->roots;
    const auto at =
        std::find_if(from.begin(), from.end(), [this](const auto& p) { return p.get() == this; });
    std::unique_ptr<GameObject> self = std::move(*at);
    from.erase(at);
    // Both root lists are bumped by hand, as `scene` still names the old one until MoveToScene
    // runs.
    ++scene->rootsVersion;
    persistent.roots.push_back(std::move(self));
    ++persistent.rootsVersion;
    MoveToScene(persistent);
}

void GameObject::RefreshActive() {
    const bool wanted = activeSelf && !tornDown && (parent == nullptr || parent->activeInHierarchy);
    if (wanted == activeInHierarchy) {
        return;
    }
    Engine::CallbackScope scope(*engine);
    // Stored before any callback runs, so callbacks read the new state and a nested call compares
    // against it.
    activeInHierarchy = wanted;
    // Each step re-checks the state: a callback may flip it back, and the nested call then does
    // the work for the rest of the subtree.
    for (std::size_t i = 0; i < components.size() && activeInHierarchy == wanted; ++i) {
        Component& component = *components[i];
        // A component that has not been awakened gets its first wake-up here; later activations
        // and all deactivations go through RefreshEnabled.
        if (wanted && !component.awakened) {
            component.AwakenIfActive();
        } else {
            component.RefreshEnabled();
        }
    }
    // Children already in the right state return at once, which makes a restart cheap. If B's
    // callback adds D to A, B, C, `i` becomes the largest size_t, the increment wraps it to 0, and
    // A and B are passed over quickly before C and D.
    for (std::size_t i = 0; i < children.size(); ++i) {
        const std::uint32_t version = childrenVersion;
        children[i]->RefreshActive();
        if (childrenVersion != version) {
            i = static_cast<std::size_t>(-1); // the list changed under us: start over (idempotent)
        }
    }
}

// The flag goes up before the callbacks, so a child they create here is born torn down and
// SetParent refuses to move anything in. Components go before children, and a changed child list
// restarts the loop as in RefreshActive.
void GameObject::TearDown() {
    // Idempotent: a second pass only reaches what the first one's callbacks added.
    tornDown = true;
    for (std::size_t i = 0; i < components.size(); ++i) {
        components[i]->TearDown();
    }
    for (std::size_t i = 0; i < children.size(); ++i) {
        const std::uint32_t version = childrenVersion;
        children[i]->TearDown();
        if (childrenVersion != version) {
            i = static_cast<std::size_t>(-1);
        }
    }
}

void GameObject::RemoveComponent(Component& component) {
    const auto at = std::find_if(components.begin(), components.end(),
                                 [&](const auto& p) { return p.get() == &component; });
    if (at != components.end()) {
        // Erasing the owning pointer destroys the component, so the caller's reference is dangling
        // afterwards.
        components.erase(at);
    }
}

} // namespace engine
