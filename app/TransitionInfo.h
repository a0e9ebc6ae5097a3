#pragma once

#include "app/UIAnimation.h"
#include "engine/core/Event.h"
#include "engine/ui/Curve.h"

namespace Larkspur {

// How a screen comes in or goes out.
struct TransitionInfo {
    enum class Type { Fade = 0, Swipe = 1 };

    bool animate = false;
    Type animationType = Type::Fade;
    float animationDuration = 0.3f;
    UIAnimation::Style animationStyle = UIAnimation::Style::Linear;
    engine::Curve animationCurve; // with the style Custom
    // Raised at every transition, for handlers bound in the scene.
    engine::Event<> onTransition;
};

} // namespace Larkspur
