#pragma once

#include <string>
#include <string_view>

namespace engine {

class Engine;
class GameObject;

// Resolves the object paths of the automation protocol: "Canvas/Main/PlayButton" walks names from
// a root of the active scene (then the persistent scene); a bare name matches the first active
// object of that name anywhere, depth first.
class ObjectFinder {
public:
    static GameObject* Find(Engine& engine, std::string_view path);
    static std::string PathOf(const GameObject& object);
};

} // namespace engine
