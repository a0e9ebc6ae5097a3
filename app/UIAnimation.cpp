/*
 * Moves one property of an object from a start to an end value over time, with one component per
 * property. The static creators find or add that component and set its ends and duration, but do
 * not start it, so a caller can still set the style or handlers before calling Play. Play finds
 * the target and, if asked, reads the start value; Update then advances the clock and writes
 * through Apply. At the end FinishRun either loops or raises OnAnimationFinished, after removing
 * the component if it is set to go. Removal sets isDestroyed at once, and both Play and the
 * creators respect that mark.
 */
#include "app/UIAnimation.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Easing.h"
#include "engine/ui/FadingGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <utility>

namespace Larkspur {

namespace {

constexpr std::string_view Tag = "UIAnimation";

std::string_view NameOf(UIAnimation::Type type) {
    switch (type) {
    case UIAnimation::Type::PositionX:
        return "PositionX";
    case UIAnimation::Type::PositionY:
        return "PositionY";
    case UIAnimation::Type::ScaleX:
        return "ScaleX";
    case UIAnimation::Type::ScaleY:
        return "ScaleY";
    case UIAnimation::Type::RotationZ:
        return "RotationZ";
    case UIAnimation::Type::Width:
        return "Width";
    case UIAnimation::Type::Height:
        return "Height";
    case UIAnimation::Type::Color:
        return "Color";
    case UIAnimation::Type::Alpha:
        return "Alpha";
    }
    return "?";
}

// Everything except Color and Alpha counts as a rect property, so a new type that needs no
// RectTransform must be excluded here too.
bool AnimatesRect(UIAnimation::Type type) {
    return type != UIAnimation::Type::Color && type != UIAnimation::Type::Alpha;
}

} // namespace

// ---- creators

UIAnimation& UIAnimation::FindOrAdd(engine::GameObject& object, Type type) {
    // Reusing the live animation of the same type keeps two of them from writing the same
    // property. Removed ones are skipped, since Play refuses them.
    for (UIAnimation* animation : object.GetComponents<UIAnimation>()) {
        if (animation->type == type && !animation->isDestroyed) {
            return *animation;
        }
    }
    return object.AddComponentWith<UIAnimation>([type](UIAnimation& made) { made.type = type; });
}

UIAnimation& UIAnimation::SetUp(UIAnimation& animation, const float* from, float to,
                                float duration) {
    // Only the ends, the duration and the removal flag are set. A reused animation keeps its
    // style, delay, loop type and handlers.
    animation.duration = duration;
    // A null start means "from wherever the property is when Play is called".
    animation.useCurrentFrom = from == nullptr;
    animation.destroyOnFinish = true;
    if (from != nullptr) {
        animation.fromValue = *from;
    }
    animation.toValue = to;
    return animation;
}

UIAnimation& UIAnimation::OnRect(engine::RectTransform& rect, Type type, const float* from,
                                 float to, float duration) {
    return SetUp(FindOrAdd(rect.GetGameObject(), type), from, to, duration);
}

// Defines two overloads per property, without and with a start value. The name must be both a
// creator and a Type enumerator. Passing the address of the parameter works because SetUp copies
// the number before returning.
#define LARKSPUR_RECT_CREATORS(Name)                                                               \
    UIAnimation& UIAnimation::Name(engine::RectTransform& rect, float to, float duration) {        \
        return OnRect(rect, Type::Name, nullptr, to, duration);                                    \
    }                                                                                              \
    UIAnimation& UIAnimation::Name(engine::RectTransform& rect, float from, float to,              \
                                   float duration) {                                               \
        return OnRect(rect, Type::Name, &from, to, duration);                                      \
    }
LARKSPUR_RECT_CREATORS(PositionX)
LARKSPUR_RECT_CREATORS(PositionY)
LARKSPUR_RECT_CREATORS(ScaleX)
LARKSPUR_RECT_CREATORS(ScaleY)
LARKSPUR_RECT_CREATORS(RotationZ)
LARKSPUR_RECT_CREATORS(Width)
LARKSPUR_RECT_CREATORS(Height)
#undef LARKSPUR_RECT_CREATORS

UIAnimation& UIAnimation::Alpha(engine::GameObject& object, float to, float duration) {
    return SetUp(FindOrAdd(object, Type::Alpha), nullptr, to, duration);
}

UIAnimation& UIAnimation::Alpha(engine::GameObject& object, float from, float to, float duration) {
    return SetUp(FindOrAdd(object, Type::Alpha), &from, to, duration);
}

UIAnimation& UIAnimation::Color(engine::Graphic& target, engine::Color to, float duration) {
    // The 0 is only a filler for the numeric end value: for this type Apply uses the colours.
    UIAnimation& animation =
        SetUp(FindOrAdd(target.GetGameObject(), Type::Color), nullptr, 0, duration);
    animation.toColor = to;
    return animation;
}

UIAnimation& UIAnimation::Color(engine::Graphic& target, engine::Color from, engine::Color to,
                                float duration) {
    // Only the address matters: a non-null pointer turns useCurrentFrom off, so Play does not
    // overwrite fromColor.
    const float unused = 0;
    UIAnimation& animation =
        SetUp(FindOrAdd(target.GetGameObject(), Type::Color), &unused, 0, duration);
    animation.fromColor = from;
    animation.toColor = to;
    return animation;
}

// ---- playing

bool UIAnimation::FindTarget() {
    // Runs on every Play. The rect or graphic is looked up again each time, while a fading group
    // is kept once found. A missing rect or graphic is an error, but a missing group is simply
    // added.
    engine::GameObject& object = GetGameObject();
    if (AnimatesRect(type)) {
        rectT = object.GetComponent<engine::RectTransform>();
        if (!rectT) {
            engine::Log::Error(Tag, "Cannot play " + std::string(NameOf(type)) + " on " +
                                        object.Name() + ": the object has no RectTransform.");
            return false;
        }
    } else if (type == Type::Color) {
        graphic = object.GetComponent<engine::Graphic>();
        if (!graphic) {
            engine::Log::Error(Tag, "Cannot play Color on " + object.Name() +
                                        ": the object has no Graphic.");
            return false;
        }
    } else if (!fadingGroup) {
        fadingGroup = object.GetComponent<engine::FadingGroup>();
        if (!fadingGroup) {
            // Only fades: input keeps going through, as it would without the group.
            auto& added = object.AddComponent<engine::FadingGroup>();
            added.blocksRaycasts = false;
            fadingGroup = &added;
            // Marks the group as this animation's to destroy in Remove.
            fadingGroupAdded = true;
        }
    }
    return true;
}

// Needs a successful FindTarget first, as the target is dereferenced unchecked. For Alpha the rect
// may be null, but it is not used there. Color has no single number and is read separately in
// Play.
float UIAnimation::ReadCurrent() const {
    const engine::RectTransform* rect = rectT.Get();
    switch (type) {
    case Type::PositionX:
        return rect->anchoredPosition.x;
    case Type::PositionY:
        return rect->anchoredPosition.y;
    case Type::ScaleX:
        return rect->localScale.x;
    case Type::ScaleY:
        return rect->localScale.y;
    case Type::RotationZ:
        return rect->localRotationZ;
    case Type::Width:
        return rect->sizeDelta.x;
    case Type::Height:
        return rect->sizeDelta.y;
    case Type::Alpha:
        return fadingGroup->alpha;
    case Type::Color:
        break;
    }
    return 0;
}

// Returns false, changing no play state, if the animation was removed or its target is missing.
// Calling it during a run starts again from time zero.
bool UIAnimation::Play() {
    if (isDestroyed || !FindTarget()) {
        return false;
    }
    // Read before any delay, so a change made to the property while waiting does not alter the
    // start value.
    if (useCurrentFrom) {
        if (type == Type::Color) {
            fromColor = graphic->GetColor();
        } else {
            fromValue = ReadCurrent();
        }
    }
    // Shows the start value at once, also during the delay. With a duration of 0, Progress gives 1
    // even at time 0, so this shows the end value instead.
    if (startOnFirstFrame) {
        Apply(0);
    }
    if (startDelay > 0) {
        isPlaying = false;
        waitingToStart = true;
        delayLeft = startDelay;
    } else {
        BeginRun();
    }
    return true;
}

void UIAnimation::BeginRun() {
    waitingToStart = false;
    elapsedTime = 0;
    isPlaying = true;
}

// Leaves the property where it is, keeps the component and raises no event. A later Play starts
// over instead of resuming.
void UIAnimation::Stop() {
    isPlaying = false;
    waitingToStart = false;
}

float UIAnimation::Progress(float time) const {
    // Time is clamped, so a late frame ends exactly at 1: with duration 2, time 0.5 gives 0.25 and
    // time 2.3 gives 1. The duration check avoids a division by zero.
    const float t = duration > 0 ? std::clamp(time, 0.0f, duration) / duration : 1.0f;
    switch (style) {
    case Style::Linear:
        return t;
    case Style::EaseIn:
        return engine::easing::EaseIn(t);
    case Style::EaseOut:
        return engine::easing::EaseOut(t);
    case Style::Custom:
        return animationCurve.Evaluate(t);
    }
    return t;
}

void UIAnimation::Apply(float time) {
    const float t = Progress(time);
    if (type == Type::Color) {
        if (graphic) {
            graphic->SetColor(engine::Color::Lerp(fromColor, toColor, t)); // clamps t
        }
        return;
    }
    // Not clamped: a custom curve may overshoot.
    const float value = fromValue + (toValue - fromValue) * t;
    if (type == Type::Alpha) {
        if (fadingGroup) {
            fadingGroup->alpha = value; // SetAlpha would clamp the overshoot away
        }
        return;
    }
    engine::RectTransform* rect = rectT.Get();
    if (rect == nullptr) {
        return;
    }
    switch (type) {
    case Type::PositionX:
        // Position and size write both axes, taking the other one from the rect as it is now, so
        // an X and a Y animation can run side by side.
        rect->SetAnchoredPosition({value, rect->anchoredPosition.y});
        break;
    case Type::PositionY:
        rect->SetAnchoredPosition({rect->anchoredPosition.x, value});
        break;
    case Type::ScaleX:
        rect->localScale.x = value;
        break;
    case Type::ScaleY:
        rect->localScale.y = value;
        break;
    case Type::RotationZ:
        rect->localRotationZ = value;
        break;
    case Type::Width:
        rect->SetSizeDelta({value, rect->sizeDelta.y});
        break;
    case Type::Height:
        rect->SetSizeDelta({rect->sizeDelta.x, value});
        break;
    case Type::Color:
    case Type::Alpha:
        break;
    }
}

void UIAnimation::Start() {
    if (playOnStart) {
        Play();
    }
}

void UIAnimation::Update() {
    const float dt = GetEngine().GetTime().DeltaTime();
    if (waitingToStart) {
        // The frame that ends the delay only starts the run; the first step comes with the next
        // Update. Time beyond the delay is dropped: with 0.01 left and a frame of 0.03, the run
        // still starts at 0.
        delayLeft -= dt;
        if (delayLeft <= 0) {
            BeginRun();
        }
        return;
    }
    if (!isPlaying) {
        return;
    }
    elapsedTime += dt;
    // Applied before the end check, so the last frame writes the final value before FinishRun can
    // swap the ends or remove the component.
    Apply(elapsedTime);
    if (elapsedTime >= duration) {
        FinishRun();
    }
}

// A looping animation never gets as far as the finished event or the removal below.
void UIAnimation::FinishRun() {
    isPlaying = false;
    if (loopType != LoopType::None) {
        // Each loop restarts from the start it had, not from where the last run ended.
        useCurrentFrom = false;
        // Swapping the ends makes the next run go back: 0 to 10, then 10 to 0, then 0 to 10 again.
        if (loopType == LoopType::Reverse) {
            std::swap(fromValue, toValue);
            std::swap(fromColor, toColor);
        }
        // Goes through Play, so the start delay applies before each loop, and looping ends if the
        // target is gone.
        Play();
        return;
    }
    // Removed before the event is raised, so a handler that creates the same type on this object
    // gets a fresh component rather than this finished one. SwapText depends on this order.
    if (destroyOnFinish) {
        Remove();
    }
    OnAnimationFinished.Invoke(GetGameObject());
}

// Raises no finished event. Later calls do nothing, so the fading group is released only once.
void UIAnimation::Remove() {
    if (isDestroyed) {
        return;
    }
    isDestroyed = true;
    isPlaying = false;
    waitingToStart = false;
    // A group that was on the object beforehand is left in place. One added here goes with the
    // last animation using it: if two fades share it and the first is removed, the second takes
    // over the flag and destroys it later.
    if (fadingGroupAdded && fadingGroup) {
        // Another fade on the object may still use the group: it inherits the ownership.
        bool handedOver = false;
        for (UIAnimation* other : GetGameObject().GetComponents<UIAnimation>()) {
            if (other != this && !other->isDestroyed && other->fadingGroup == fadingGroup) {
                other->fadingGroupAdded = true;
                handedOver = true;
                break;
            }
        }
        if (!handedOver) {
            fadingGroup->Destroy();
        }
    }
    fadingGroupAdded = false;
    Destroy();
}

// Sets the marks here as well, for a component destroyed without going through Remove.
void UIAnimation::OnDestroy() {
    isDestroyed = true;
    isPlaying = false;
}

// ---- queries over an object

UIAnimation* UIAnimation::GetAnimation(engine::GameObject& object, Type type) {
    for (UIAnimation* animation : object.GetComponents<UIAnimation>()) {
        if (animation->type == type) {
            return animation;
        }
    }
    return nullptr;
}

std::vector<UIAnimation*> UIAnimation::GetAnimationsById(engine::GameObject& object,
                                                         std::string_view id) {
    // Filters a list of its own, so an empty result just means no animation has that id.
    std::vector<UIAnimation*> found = object.GetComponents<UIAnimation>();
    std::erase_if(found, [id](const UIAnimation* animation) { return animation->id != id; });
    return found;
}

void UIAnimation::PlayAllById(engine::GameObject& object, std::string_view id) {
    for (UIAnimation* animation : GetAnimationsById(object, id)) {
        animation->Play();
    }
}

void UIAnimation::StopAllById(engine::GameObject& object, std::string_view id) {
    for (UIAnimation* animation : GetAnimationsById(object, id)) {
        animation->Stop();
    }
}

void UIAnimation::DestroyAllAnimations(engine::GameObject& object) {
    for (UIAnimation* animation : object.GetComponents<UIAnimation>()) {
        // Handlers are cleared so that nothing waiting for the end is called for an animation that
        // was cut short.
        animation->OnAnimationFinished.Clear();
        animation->Remove();
    }
}

void UIAnimation::DestroyAnimations(engine::GameObject& object, Type type) {
    for (UIAnimation* animation : object.GetComponents<UIAnimation>()) {
        if (animation->type == type) {
            animation->OnAnimationFinished.Clear();
            animation->Remove();
        }
    }
}

// Fades the text out, swaps it while transparent, then fades it in. Each fade takes half the time,
// so a duration of 0.4 gives two runs of 0.2.
void UIAnimation::SwapText(engine::Text& text, std::string newText, float duration) {
    const float half = duration / 2;
    UIAnimation& fadeOut = Color(text, text.GetColor().WithAlpha(0), half);
    fadeOut.style = Style::EaseOut;
    fadeOut.OnAnimationFinished.Add(
        [newText = std::move(newText), half](engine::GameObject& object) {
            // The component is looked up again because it may have been removed during the
            // fade-out; the swap is then dropped.
            auto* swapped = object.GetComponent<engine::Text>();
            if (swapped == nullptr) {
                return;
            }
            swapped->SetText(newText);
            // Starts from the text's colour at this moment, which the fade-out left at alpha 0,
            // and changes only the alpha.
            UIAnimation& fadeIn = Color(*swapped, swapped->GetColor().WithAlpha(1), half);
            fadeIn.style = Style::EaseOut;
            fadeIn.Play();
        });
    fadeOut.Play();
}

} // namespace Larkspur
