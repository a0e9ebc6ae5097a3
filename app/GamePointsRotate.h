#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Vector2.h"

// Spins its object steadily (the points badge): offset degrees per second about each axis; only
// z turns a flat UI object.
class GamePointsRotate final : public engine::Component {
public:
    engine::Vector3 offset{0, 0, -9};

protected:
    void Update() override;
};
