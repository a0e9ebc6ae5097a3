#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Engine;
class Scene;

// A node of a scene tree: a name, an active flag, ordered children (sibling order is draw order)
// and components. Its parent owns it, or its scene when it is a root; nothing else does.
class GameObject final : public Object {
public:
    ~GameObject() override;

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }

    bool ActiveSelf() const { return activeSelf; }
    // Active itself and every ancestor active.
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    void SetActive(bool value);

    GameObject* Parent() const { return parent; }
    Scene& GetScene() const { return *scene; }
    Engine& GetEngine() const { return *engine; }

    GameObject& CreateChild(std::string childName);
    // Moves this object (and ownership of it) under `newParent`, or to the root of its scene when
    // null; this also moves objects between a scene and the persistent scene. A negative or too
    // large index appends. Refused (logged) when it would make a cycle.
    void SetParent(GameObject* newParent, int siblingIndex = -1);

    std::size_t ChildCount() const { return children.size(); }
    // Precondition: index < ChildCount(); out of range is a logged fatal error.
    GameObject& Child(std::size_t index) const;
    GameObject* FindChild(std::string_view childName) const;

    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();

    // Depth first, pre-order, self excluded. Visits the objects that existed when it was called
    // and are still alive when their turn comes, so `visit` may change the tree.
    void ForEachDescendant(const std::function<void(GameObject&)>& visit);

    // Constructs the component, then runs OnAttached and Awake (and OnEnable) right away when this
    // object is active in the hierarchy; otherwise at its first activation.
    template <class T, class... A> T& AddComponent(A&&... ctorArgs) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
        auto owned = std::make_unique<T>(std::forward<A>(ctorArgs)...);
        T& component = *owned;
        Adopt(std::move(owned), Component::FramePhasesOf<T>());
        static_cast<Component&>(component).AwakenIfActive();
        return component;
    }
    // As AddComponent, with `configure` run before Awake (scene builders set settings this way).
    template <class T, class... A>
    T& AddComponentWith(const std::function<void(T&)>& configure, A&&... ctorArgs) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
        auto owned = std::make_unique<T>(std::forward<A>(ctorArgs)...);
        T& component = *owned;
        Adopt(std::move(owned), Component::FramePhasesOf<T>());
        if (configure) {
            configure(component);
        }
        static_cast<Component&>(component).AwakenIfActive();
        return component;
    }

    // The lookups skip components that are marked for destroy.
    template <class T> T* GetComponent() const {
        return dynamic_cast<T*>(FindComponent(&Matches<T>));
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& component : components) {
            if (component->IsMarkedForDestroy() || component->tornDown) {
                continue;
            }
            if (T* match = dynamic_cast<T*>(component.get())) {
                found.push_back(match);
            }
        }
        return found;
    }
    // Self first, then depth first; inactive objects are skipped unless asked for.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        return dynamic_cast<T*>(FindComponentInChildren(&Matches<T>, includeInactive));
    }
    template <class T> T& GetOrAddComponent() {
        if (T* existing = GetComponent<T>()) {
            return *existing;
        }
        return AddComponent<T>();
    }

    // Every attached component, in the order they were added, including marked ones.
    std::size_t ComponentCount() const { return components.size(); }
    Component& ComponentAt(std::size_t index) const;

    // Deferred to the end of the frame: this object, its children and their components.
    void Destroy();
    bool IsMarkedForDestroy() const { return marked; }

    // Roots only: moves the object to the persistent scene so it survives scene loads.
    void DontDestroyOnLoad();

    // Copies a template: name, active flag, every component that can copy itself (Clone) and the
    // children in order, under `parent` (a root of the template's scene when null). Components
    // that cannot be copied are logged and left out. The copy's components get Awake once the
    // whole tree is in place, as if the scene builder had made it.
    static GameObject& Instantiate(const GameObject& source, GameObject* parent);

private:
    friend class Scene;
    friend class Component;
    friend class ComponentRegistry;
    friend class Engine;

    using Match = bool (*)(const Component&);
    template <class T> static bool Matches(const Component& component) {
        return dynamic_cast<const T*>(&component) != nullptr;
    }

    GameObject(Scene& scene, GameObject* parent, std::string name);

    void Adopt(std::unique_ptr<Component> component, std::uint8_t phases);
    Component* FindComponent(Match match) const;
    Component* FindComponentInChildren(Match match, bool includeInactive) const;
    std::vector<std::unique_ptr<GameObject>>& Siblings() const;
    void SiblingsChanged() const;
    bool IsAncestorOf(const GameObject& other) const;
    void MoveToScene(Scene& target);
    void MarkSubtree();
    // Brings activeInHierarchy, and the components' Awake/OnEnable/OnDisable, in line with the
    // flags. Idempotent, so callbacks that change the tree mid-way are safe.
    void RefreshActive();
    void TearDown();
    void RemoveComponent(Component& component);

    std::string name;
    Scene* scene;
    Engine* engine;
    GameObject* parent;
    std::vector<std::unique_ptr<GameObject>> children;
    std::vector<std::unique_ptr<Component>> components;
    std::uint32_t childrenVersion = 0; // bumped on every change to `children`
    bool activeSelf = true;
    bool activeInHierarchy = false;
    bool marked = false;
    bool tornDown = false;
    bool freeing = false;
};

} // namespace engine
