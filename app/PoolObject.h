#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class FadingGroup;
}

namespace Larkspur {

class ObjectPool;

// Marks an object an ObjectPool made.
class PoolObject final : public engine::Component {
public:
    bool isInPool = false;
    ObjectPool* pool = nullptr;                      // cleared when the pool goes first
    engine::Handle<engine::FadingGroup> fadingGroup; // for the FadingGroup behaviour
};

} // namespace Larkspur
