#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;
class GameObject;

// A tree of root objects built by a scene builder. The scene owns its roots.
class Scene {
public:
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    int Number() const { return number; }
    const std::string& Name() const { return name; }
    Engine& GetEngine() const { return engine; }
    // The scene that holds the objects surviving scene loads.
    bool IsPersistent() const { return persistent; }

    GameObject& CreateObject(std::string objectName);
    std::size_t RootCount() const { return roots.size(); }
    // Precondition: index < RootCount(); out of range is a logged fatal error.
    GameObject& Root(std::size_t index) const;
    // The first root with that name that is not marked for destroy.
    GameObject* FindObject(std::string_view objectName) const;

private:
    friend class SceneManager;
    friend class GameObject;
    friend class Engine;

    Scene(Engine& engine, int number, std::string name, bool persistent);
    // OnDisable/OnDestroy for every object, in tree order; objects created meanwhile are born dead.
    void TearDown();

    Engine& engine;
    int number;
    std::string name;
    bool persistent;
    bool tearingDown = false;
    std::vector<std::unique_ptr<GameObject>> roots;
    std::uint32_t rootsVersion = 0; // bumped on every change to `roots`
};

} // namespace engine
