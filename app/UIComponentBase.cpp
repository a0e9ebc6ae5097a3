/*
 * Plays the shake, pulse and twist effects by chaining short UIAnimation runs from routines. Each
 * public call stops the routine of its own kind, checks for a rectangle and starts a new routine,
 * which starts one leg, waits for its length and starts the next. The rectangle is looked up again
 * for each leg, because the object can change during a wait. The creators reuse a live animation
 * of the same type, so a new leg can take over the previous one.
 */
#include "app/UIComponentBase.h"

#include "app/UIAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/FadingGroup.h"
#include "engine/ui/RectTransform.h"

namespace Larkspur {

namespace {

bool HasRect(const UIComponentBase& component, std::string_view effect) {
    if (component.RectT() != nullptr) {
        return true;
    }
    engine::Log::Error("UIComponentBase", std::string(effect) + " needs a RectTransform on " +
                                              component.GetGameObject().Name() + ".");
    return false;
}

} // namespace

engine::RectTransform* UIComponentBase::RectT() const {
    return GetGameObject().GetComponent<engine::RectTransform>();
}

engine::FadingGroup& UIComponentBase::CG() {
    if (!fadingGroup) {
        fadingGroup = &GetGameObject().GetOrAddComponent<engine::FadingGroup>();
    }
    return *fadingGroup;
}

void UIComponentBase::Shake(float origX, int shakeAmount, float shakeForce,
                            float shakeAnimDuration) {
    // Stopping comes before the rectangle check, so even a call that ends in the logged error
    // cancels the old shake.
    StopRoutine(shakeRoutine);
    if (HasRect(*this, "Shake")) {
        shakeRoutine =
            StartRoutine(ShakeRoutine(origX, shakeAmount, shakeForce, shakeAnimDuration));
    }
}

// No start value is given, so the run begins at the current x. With origX 100 and force 10, a
// first step covers 100 to 90 and a following ShakeRight covers 90 to 110.
void UIComponentBase::ShakeLeft(float origX, float animDuration, float shakeForce) {
    if (engine::RectTransform* rect = RectT()) {
        UIAnimation::PositionX(*rect, origX - shakeForce, animDuration).Play();
    }
}

void UIComponentBase::ShakeRight(float origX, float animDuration, float shakeForce) {
    if (engine::RectTransform* rect = RectT()) {
        UIAnimation::PositionX(*rect, origX + shakeForce, animDuration).Play();
    }
}

engine::Routine UIComponentBase::ShakeRoutine(float origX, int shakeAmount, float shakeForce,
                                              float duration) {
    for (int i = 0; i < shakeAmount; ++i) {
        if (i % 2 == 0) {
            ShakeLeft(origX, duration, shakeForce);
        } else {
            ShakeRight(origX, duration, shakeForce);
        }
        co_await engine::WaitSeconds(duration);
    }
    // This last leg is not awaited: the routine ends while x is still gliding back to origX. With
    // a shakeAmount of 0 it is the only movement.
    if (engine::RectTransform* rect = RectT()) {
        UIAnimation::PositionX(*rect, origX, duration).Play();
    }
}

void UIComponentBase::Pulse(engine::Vector2 origScale, int pulseAmount, float pulseForce,
                            float pulseAnimDuration) {
    StopRoutine(pulseRoutine);
    if (HasRect(*this, "Pulse")) {
        pulseRoutine =
            StartRoutine(PulseRoutine(origScale, pulseAmount, pulseForce, pulseAnimDuration));
    }
}

engine::Routine UIComponentBase::PulseRoutine(engine::Vector2 origScale, int pulseAmount,
                                              float pulseForce, float duration) {
    // One pulse takes the full duration: with pulseForce 1.2 and 0.4 seconds, the scale grows to
    // 1.2 times origScale in 0.2 seconds and returns in the next 0.2.
    const float half = duration / 2;
    for (int i = 0; i < pulseAmount; ++i) {
        for (float factor : {pulseForce, 1.0f}) {
            if (engine::RectTransform* rect = RectT()) {
                UIAnimation::ScaleX(*rect, origScale.x * factor, half).Play();
                UIAnimation::ScaleY(*rect, origScale.y * factor, half).Play();
            }
            co_await engine::WaitSeconds(half);
        }
    }
}

void UIComponentBase::Twist(int twistAmount, float twistForce, float twistAnimDuration) {
    StopRoutine(twistRoutine);
    if (HasRect(*this, "Twist")) {
        twistRoutine = StartRoutine(TwistRoutine(twistAmount, twistForce, twistAnimDuration));
    }
}

engine::Routine UIComponentBase::TwistRoutine(int twistAmount, float twistForce, float duration) {
    auto rotate = [this, duration](float from, float to) {
        if (engine::RectTransform* rect = RectT()) {
            UIAnimation::RotationZ(*rect, from, to, duration).Play();
        }
    };
    rotate(0, -twistForce);
    co_await engine::WaitSeconds(duration);
    float angle = twistForce;
    for (int i = 0; i < twistAmount; ++i) {
        // Keeps the target of the latest swing, so the settling run starts where that swing ended.
        // Two swings with force 10 go -10 to 10, then 10 to -10, and the last run goes from -10 to
        // 0.
        angle = i % 2 == 0 ? twistForce : -twistForce;
        rotate(-angle, angle);
        co_await engine::WaitSeconds(duration);
    }
    rotate(angle, 0);
}

} // namespace Larkspur
