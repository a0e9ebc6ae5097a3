#pragma once

#include "engine/ui/Vector2.h"

namespace engine {

// One pointer event as handlers see it. Positions are in screen space (reference units, origin
// top-left, y down).
struct PointerEvent {
    int pointerId = -1; // -1 is the mouse; touches count from 0
    Vector2 position;
    Vector2 delta;         // since the pointer's previous event
    Vector2 pressPosition; // where the pointer went down
    bool dragging = false;
};

} // namespace engine
