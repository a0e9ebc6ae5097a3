#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Color.h"
#include "engine/ui/Vector2.h"

#include <any>
#include <functional>
#include <vector>

namespace engine {
class GameObject;
class Graphic;
class RectTransform;
} // namespace engine

namespace Larkspur::Quillgrove {

// A time-based tween on one property of the object it is attached to, timed by the wall clock
// in milliseconds. An object has at most one live tween per type: asking for another of the same
// type retargets the running one and keeps its clock.
class Tween final : public engine::Component {
public:
    enum class TweenType {
        PositionX = 0,
        PositionY = 1,
        PositionZ = 2,
        ScaleX = 3,
        ScaleY = 4,
        ScaleZ = 5,
        Rotation = 6,
        RotationPoint = 7,
        ColourImage = 8,
        ColourText = 9,
        ColourMaterial = 10,
    };
    enum class TweenStyle { Linear = 0, EaseIn = 1, EaseOut = 2 };
    enum class LoopType { None = 0, Reset = 1, Reverse = 2 };
    // (tweened object, bundle objects), after each pass through the tween.
    using OnTweenFinished =
        std::function<void(engine::GameObject& tweenedObject, const std::vector<std::any>& bundle)>;

    TweenType tweenType = TweenType::PositionX;
    TweenStyle tweenStyle = TweenStyle::Linear;
    float duration = 0;    // milliseconds
    double startTime = -1; // milliseconds since 1970; negative until the first run
    double endTime = -1;
    LoopType loopType = LoopType::None;
    bool useRectTransform = false; // x and y move the anchored position
    OnTweenFinished finishCallback;
    bool isDestroyed = false;
    std::vector<std::any> bundleObjects;
    float fromValue = 0, toValue = 0;
    bool useLocal = false;
    // Rotation about a point: a fixed screen point, or the centre of a moving rectangle.
    engine::Vector2 point{0, 0};
    engine::Handle<engine::RectTransform> pointT;
    engine::Vector3 axis{0, 0, 1};
    float angleSoFar = 0;
    engine::Vector2 fromPoint{0, 0}, toPoint{0, 0};
    engine::Color fromColour, toColour;

    static Tween* PositionX(engine::RectTransform& transform, TweenStyle style, float from,
                            float to, float duration, bool transformLocal = false,
                            LoopType loopType = LoopType::None);
    static Tween* PositionY(engine::RectTransform& transform, TweenStyle style, float from,
                            float to, float duration, bool transformLocal = false,
                            LoopType loopType = LoopType::None);
    static Tween* PositionZ(engine::RectTransform& transform, TweenStyle style, float from,
                            float to, float duration, bool transformLocal = false,
                            LoopType loopType = LoopType::None);
    static Tween* ScaleX(engine::RectTransform& transform, TweenStyle style, float from, float to,
                         float duration, LoopType loopType = LoopType::None);
    static Tween* ScaleY(engine::RectTransform& transform, TweenStyle style, float from, float to,
                         float duration, LoopType loopType = LoopType::None);
    static Tween* ScaleZ(engine::RectTransform& transform, TweenStyle style, float from, float to,
                         float duration, LoopType loopType = LoopType::None);
    // The z rotation from one angle to another (degrees).
    static Tween* Rotation(engine::RectTransform& transform, TweenStyle style, float from, float to,
                           float duration, LoopType loopType = LoopType::None);
    // Turns the object about a screen point by `angle` degrees in all.
    static Tween* RotateAround(engine::RectTransform& transform, TweenStyle style,
                               engine::Vector2 screenPoint, float angle, float duration,
                               LoopType loopType = LoopType::None);
    // As above, about the centre of `pivot`, which may move meanwhile.
    static Tween* RotateAround(engine::RectTransform& transform, TweenStyle style,
                               engine::RectTransform& pivot, float angle, float duration,
                               LoopType loopType = LoopType::None);
    // The colour of an image (ColourImage), a text (ColourText) or any other graphic
    // (ColourMaterial).
    static Tween* Colour(engine::Graphic& graphic, TweenStyle style, engine::Color from,
                         engine::Color to, float duration, LoopType loopType = LoopType::None);

    Tween& SetFinishCallback(OnTweenFinished callback, std::vector<std::any> bundle = {});
    Tween& SetUseRectTransform(bool value);

    // The object's live tween of that type, or null.
    static Tween* GetTween(const engine::GameObject& object, TweenType type);
    // Stops and removes it, if there is one (its callback is not called).
    static void RemoveTween(engine::GameObject& object, TweenType type);

    // Eased progress t (0..1) for a style.
    static float Shape(TweenStyle style, float t);

protected:
    void Update() override;

private:
    static Tween& Attach(engine::GameObject& object, TweenType type);
    static Tween* Make(engine::RectTransform& transform, TweenType type, TweenStyle style,
                       float from, float to, float duration, LoopType loopType);
    static double Now();
    // Writes the value at progress t (already shaped).
    void Apply(float t);
    void MarkDestroyed();
    engine::RectTransform* Rect() const;
};

} // namespace Larkspur::Quillgrove
