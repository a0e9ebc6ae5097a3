/*
 * Turns the host's pixel sizes into reference units, using one scale taken from the height for
 * both axes.
 */
#include "engine/ui/Display.h"

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"

namespace engine {

const Display& Display::Of(const Engine& engine) {
    // One shared default that outlives every call, so the returned reference stays valid.
    static const Display headless;
    const Display* provided = engine.Services().Find<Display>();
    return provided != nullptr ? *provided : headless;
}

float Display::ScaleFactor() const {
    // The fallback of 1 keeps the divisions below from dividing by zero.
    return heightPx > 0 ? static_cast<float>(heightPx) / Canvas::ReferenceHeight : 1.0f;
}

Vector2 Display::SizeInScreenUnits() const {
    return {static_cast<float>(widthPx) / ScaleFactor(), Canvas::ReferenceHeight};
}

Rect Display::SafeAreaInScreenUnits() const {
    const float scale = ScaleFactor();
    return {safeAreaPx.x / scale, safeAreaPx.y / scale, safeAreaPx.width / scale,
            safeAreaPx.height / scale};
}

} // namespace engine
