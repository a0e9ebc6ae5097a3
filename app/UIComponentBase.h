#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/ui/Vector2.h"

namespace engine {
class FadingGroup;
class RectTransform;
} // namespace engine

namespace Larkspur {

// Base of the app's UI components: cached rectangle and fading group, and the shake, pulse and
// twist effects played through UIAnimation on the object's rectangle. Each effect first stops a
// running one of its kind; all stop when the object is deactivated or destroyed.
class UIComponentBase : public engine::Component {
public:
    engine::RoutineHandle shakeRoutine;
    engine::RoutineHandle pulseRoutine;
    engine::RoutineHandle twistRoutine;
    engine::Handle<engine::FadingGroup> fadingGroup;

    // The object's rectangle, or null.
    engine::RectTransform* RectT() const;
    // The object's fading group, added on first use when missing.
    engine::FadingGroup& CG();

    // Moves x left and right of origX shakeAmount times, then back to origX.
    void Shake(float origX, int shakeAmount, float shakeForce, float shakeAnimDuration);
    void ShakeLeft(float origX, float animDuration, float shakeForce);
    void ShakeRight(float origX, float animDuration, float shakeForce);
    // Scales to origScale × pulseForce and back, pulseAmount times.
    void Pulse(engine::Vector2 origScale, int pulseAmount, float pulseForce,
               float pulseAnimDuration);
    // Rocks the z rotation between ±twistForce, then settles at 0.
    void Twist(int twistAmount, float twistForce, float twistAnimDuration);

    // Component::StopRoutine stops a given routine and ignores an empty handle.
    using engine::Component::StopRoutine;

private:
    engine::Routine ShakeRoutine(float origX, int shakeAmount, float shakeForce, float duration);
    engine::Routine PulseRoutine(engine::Vector2 origScale, int pulseAmount, float pulseForce,
                                 float duration);
    engine::Routine TwistRoutine(int twistAmount, float twistForce, float duration);
};

} // namespace Larkspur
