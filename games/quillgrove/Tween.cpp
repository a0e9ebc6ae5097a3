/*
 * Animates one property of a UI object over time through a component attached to that object. The
 * factory functions find or add the component through Attach, fill in its range, duration and loop
 * mode, and return it for further setup. Update then turns the clock into progress, Shape bends
 * that by the easing style, and Apply writes the result to the rectangle or graphic. Because
 * Attach reuses a live tween of the same type, two requests for one property share one component,
 * while tweens of different types run side by side.
 */
#include "games/quillgrove/Tween.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Easing.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "games/quillgrove/Utilities.h"

#include <algorithm>
#include <utility>

namespace Larkspur::Quillgrove {

namespace {

bool IsPosition(Tween::TweenType type) {
    return type == Tween::TweenType::PositionX || type == Tween::TweenType::PositionY ||
           type == Tween::TweenType::PositionZ;
}

} // namespace

// Kept in double: milliseconds since 1970 need thirteen digits, and a float holds only about
// seven, so frame steps would be lost.
double Tween::Now() {
    return Utilities::SystemTimeInMilliseconds();
}

float Tween::Shape(TweenStyle style, float t) {
    switch (style) {
    case TweenStyle::EaseIn:
        return engine::easing::EaseIn(t);
    case TweenStyle::EaseOut:
        return engine::easing::EaseOut(t);
    case TweenStyle::Linear:
        break;
    }
    return std::clamp(t, 0.0f, 1.0f);
}

// Passes over tweens already marked destroyed, so a finished one is not found and retargeted by
// Attach.
Tween* Tween::GetTween(const engine::GameObject& object, TweenType type) {
    for (Tween* tween : object.GetComponents<Tween>()) {
        if (!tween->isDestroyed && tween->tweenType == type) {
            return tween;
        }
    }
    return nullptr;
}

void Tween::RemoveTween(engine::GameObject& object, TweenType type) {
    if (Tween* tween = GetTween(object, type)) {
        tween->MarkDestroyed();
    }
}

// A reused tween keeps startTime and endTime, so a new duration first counts when the next pass
// starts. Retargeting a 500 ms tween to 1000 ms after 200 ms still ends the current pass at 500
// ms. The finish callback also stays until SetFinishCallback replaces it.
Tween& Tween::Attach(engine::GameObject& object, TweenType type) {
    if (Tween* live = GetTween(object, type)) {
        return *live; // retargeted below; its clock keeps running
    }
    Tween& tween = object.AddComponent<Tween>();
    tween.tweenType = type;
    return tween;
}

Tween* Tween::Make(engine::RectTransform& transform, TweenType type, TweenStyle style, float from,
                   float to, float duration, LoopType loopType) {
    Tween& tween = Attach(transform.GetGameObject(), type);
    tween.tweenType = type;
    tween.tweenStyle = style;
    tween.fromValue = from;
    tween.toValue = to;
    tween.duration = duration;
    tween.loopType = loopType;
    return &tween;
}

Tween* Tween::PositionX(engine::RectTransform& transform, TweenStyle style, float from, float to,
                        float duration, bool transformLocal, LoopType loopType) {
    Tween* tween = Make(transform, TweenType::PositionX, style, from, to, duration, loopType);
    tween->useLocal = transformLocal;
    return tween;
}

Tween* Tween::PositionY(engine::RectTransform& transform, TweenStyle style, float from, float to,
                        float duration, bool transformLocal, LoopType loopType) {
    Tween* tween = Make(transform, TweenType::PositionY, style, from, to, duration, loopType);
    tween->useLocal = transformLocal;
    return tween;
}

Tween* Tween::PositionZ(engine::RectTransform& transform, TweenStyle style, float from, float to,
                        float duration, bool transformLocal, LoopType loopType) {
    Tween* tween = Make(transform, TweenType::PositionZ, style, from, to, duration, loopType);
    tween->useLocal = transformLocal;
    return tween;
}

Tween* Tween::ScaleX(engine::RectTransform& transform, TweenStyle style, float from, float to,
                     float duration, LoopType loopType) {
    return Make(transform, TweenType::ScaleX, style, from, to, duration, loopType);
}

Tween* Tween::ScaleY(engine::RectTransform& transform, TweenStyle style, float from, float to,
                     float duration, LoopType loopType) {
    return Make(transform, TweenType::ScaleY, style, from, to, duration, loopType);
}

Tween* Tween::ScaleZ(engine::RectTransform& transform, TweenStyle style, float from, float to,
                     float duration, LoopType loopType) {
    return Make(transform, TweenType::ScaleZ, style, from, to, duration, loopType);
}

Tween* Tween::Rotation(engine::RectTransform& transform, TweenStyle style, float from, float to,
                       float duration, LoopType loopType) {
    return Make(transform, TweenType::Rotation, style, from, to, duration, loopType);
}

// The tweened value is the total angle turned so far, from 0 to `angle`. Clearing pointT makes
// Apply use the fixed point, and zeroing angleSoFar makes the first step count from no turn at
// all.
Tween* Tween::RotateAround(engine::RectTransform& transform, TweenStyle style,
                           engine::Vector2 screenPoint, float angle, float duration,
                           LoopType loopType) {
    Tween* tween = Make(transform, TweenType::RotationPoint, style, 0, angle, duration, loopType);
    tween->point = screenPoint;
    tween->pointT = nullptr;
    tween->angleSoFar = 0;
    return tween;
}

Tween* Tween::RotateAround(engine::RectTransform& transform, TweenStyle style,
                           engine::RectTransform& pivot, float angle, float duration,
                           LoopType loopType) {
    Tween* tween =
        RotateAround(transform, style, pivot.ScreenPosition(), angle, duration, loopType);
    // Set after the call above, which clears it. From here on Apply reads the pivot's position
    // afresh at each step.
    tween->pointT = &pivot;
    return tween;
}

Tween* Tween::Colour(engine::Graphic& graphic, TweenStyle style, engine::Color from,
                     engine::Color to, float duration, LoopType loopType) {
    TweenType type = TweenType::ColourMaterial;
    // The concrete graphic only decides the type under which the tween is found again; Apply
    // treats the three colour types alike.
    if (dynamic_cast<engine::Image*>(&graphic) != nullptr) {
        type = TweenType::ColourImage;
    } else if (dynamic_cast<engine::Text*>(&graphic) != nullptr) {
        type = TweenType::ColourText;
    }
    Tween& tween = Attach(graphic.GetGameObject(), type);
    tween.tweenType = type;
    tween.tweenStyle = style;
    tween.fromColour = from;
    tween.toColour = to;
    // Apply blends the two colours by progress and leaves this numeric range unused for colour
    // types.
    tween.fromValue = 0;
    tween.toValue = 1;
    tween.duration = duration;
    tween.loopType = loopType;
    return &tween;
}

Tween& Tween::SetFinishCallback(OnTweenFinished callback, std::vector<std::any> bundle) {
    finishCallback = std::move(callback);
    bundleObjects = std::move(bundle);
    return *this;
}

Tween& Tween::SetUseRectTransform(bool value) {
    useRectTransform = value;
    return *this;
}

engine::RectTransform* Tween::Rect() const {
    return GetGameObject().GetComponent<engine::RectTransform>();
}

void Tween::MarkDestroyed() {
    if (!isDestroyed) {
        // The flag goes up before Destroy, so GetTween and Update ignore the tween from this
        // moment and a second call does nothing.
        isDestroyed = true;
        Destroy();
    }
}

void Tween::Update() {
    if (isDestroyed) {
        return;
    }
    const double now = Now();
    // The clock starts at the first Update, not at creation, so time spent before that is not
    // taken off the duration. A duration of 0 makes endTime equal now, and the tween completes in
    // this same call.
    if (startTime < 0) {
        startTime = now;
        endTime = now + duration;
    }
    if (now >= endTime) {
        switch (loopType) {
        case LoopType::None:
            // Lands exactly on the end value, however far the last frame overshot endTime.
            Apply(1);
            MarkDestroyed();
            break;
        case LoopType::Reset:
            // The new pass counts from now, not from the old endTime, so any overrun is dropped: a
            // 500 ms pass begun at 1000 and noticed as over at 1516 is followed by one from 1516
            // to 2016.
            startTime = now;
            endTime = now + duration;
            Apply(0);
            break;
        case LoopType::Reverse:
            startTime = now;
            endTime = now + duration;
            // Must come before the swaps: it writes the end of the finished pass, which then
            // becomes the start of the way back.
            Apply(1);
            std::swap(fromValue, toValue);
            std::swap(fromColour, toColour);
            break;
        }
        // Runs after each completed pass, so a looping tween calls it repeatedly. A tween without
        // a loop is already marked destroyed here, so a callback asking for the same type gets a
        // new component instead of this one.
        if (finishCallback) {
            // Copied: the callback may start a new tween of this type, which may retarget us.
            const OnTweenFinished callback = finishCallback;
            const std::vector<std::any> bundle = bundleObjects;
            callback(GetGameObject(), bundle);
        }
        return;
    }
    const double span = endTime - startTime;
    // Starting at 1000 with a duration of 400, a frame at 1100 gives t = 0.25, and a linear tween
    // from 20 to 60 then writes 30.
    const float t = span > 0 ? static_cast<float>((now - startTime) / span) : 1.0f;
    Apply(Shape(tweenStyle, t));
}

void Tween::Apply(float t) {
    // Also cuts off any easing result outside 0..1, so the value stays between its two ends.
    t = std::clamp(t, 0.0f, 1.0f);
    const float value = fromValue + (toValue - fromValue) * t;
    if (tweenType == TweenType::ColourImage || tweenType == TweenType::ColourText ||
        tweenType == TweenType::ColourMaterial) {
        if (auto* graphic = GetGameObject().GetComponent<engine::Graphic>()) {
            graphic->SetColor(engine::Color::Lerp(fromColour, toColour, t));
        }
        return;
    }
    engine::RectTransform* rect = Rect();
    if (rect == nullptr) {
        return;
    }
    if (IsPosition(tweenType)) {
        // Depth is written directly; useRectTransform and useLocal affect x and y only.
        if (tweenType == TweenType::PositionZ) {
            rect->localPositionZ = value;
            return;
        }
        const bool x = tweenType == TweenType::PositionX;
        if (useRectTransform) {
            engine::Vector2 anchored = rect->anchoredPosition;
            (x ? anchored.x : anchored.y) = value;
            rect->SetAnchoredPosition(anchored);
        } else if (useLocal) {
            const engine::Vector2 local = rect->LocalPosition();
            engine::Vector2 anchored = rect->anchoredPosition;
            if (x) {
                // Shifts the anchored position by the gap between the wanted and the current local
                // coordinate. With local x 30, anchored x 10 and a value of 50, anchored x becomes
                // 30.
                anchored.x += value - local.x;
            } else {
                anchored.y += value - local.y;
            }
            rect->SetAnchoredPosition(anchored);
        } else {
            // The current position is read back and one axis replaced, so an x and a y tween can
            // run together without undoing each other.
            engine::Vector2 screen = rect->ScreenPosition();
            (x ? screen.x : screen.y) = value;
            rect->SetScreenPosition(screen);
        }
        return;
    }
    // Read afresh each time for the same reason: the scale tweens of the other axes keep their
    // results.
    engine::Vector3 scale = rect->localScale;
    switch (tweenType) {
    case TweenType::ScaleX:
        scale.x = value;
        rect->SetLocalScale(scale);
        break;
    case TweenType::ScaleY:
        scale.y = value;
        rect->SetLocalScale(scale);
        break;
    case TweenType::ScaleZ:
        scale.z = value;
        rect->SetLocalScale(scale);
        break;
    case TweenType::Rotation:
        rect->SetLocalRotationZ(value);
        break;
    case TweenType::RotationPoint: {
        if (pointT) {
            point = pointT->ScreenPosition();
        }
        // RotateAround takes a step, not an absolute angle, so only the difference since the last
        // call is applied. For a 90 degree turn at t = 0.5 with 30 degrees done, the value is 45
        // and the step 15. When a Reset loop writes 0, the step is negative and turns the object
        // back.
        rect->RotateAround(point, value - angleSoFar);
        angleSoFar = value;
        break;
    }
    default:
        break;
    }
}

} // namespace Larkspur::Quillgrove
