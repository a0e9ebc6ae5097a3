#pragma once

#include "engine/ui/Rect.h"

namespace engine {

class Engine;

// The screen in pixels, provided as a service by the host. The safe area is in pixels too, with
// the origin top-left and y down, like screen space.
struct Display {
    int widthPx = 1080, heightPx = 1920;
    Rect safeAreaPx{0, 0, 1080, 1920};

    // The engine's Display service, or the headless default (1080×1920) when none is provided.
    static const Display& Of(const Engine& engine);
    // The safe area in screen space (reference units, origin top-left, y down).
    Rect SafeAreaInScreenUnits() const;
    // Screen pixels per reference unit (the canvas is scaled by height).
    float ScaleFactor() const;
    // The screen's size in reference units: (widthPx / ScaleFactor(), 1920).
    Vector2 SizeInScreenUnits() const;
};

} // namespace engine
