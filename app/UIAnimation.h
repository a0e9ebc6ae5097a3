#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/ui/Color.h"
#include "engine/ui/Curve.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class FadingGroup;
class GameObject;
class Graphic;
class RectTransform;
class Text;
} // namespace engine

namespace Larkspur {

// Animates one property of its object every frame with the scaled frame time. Code makes these
// through the creators (set up, not yet playing), adjusts style, loop, delay and callbacks, then
// calls Play(). A creator reuses a live animation of the same type on the object, so a caller
// that takes one over keeps its style, loop, delay and finish handlers.
// An inactive object's animations pause and go on when it is active again, so a transition
// cut short by deactivation still lands on its end state.
class UIAnimation final : public engine::Component {
public:
    enum class Type {
        PositionX = 0,
        PositionY = 1,
        ScaleX = 2,
        ScaleY = 3,
        RotationZ = 4,
        Width = 5,
        Height = 6,
        Color = 7,
        Alpha = 8
    };
    enum class LoopType { None = 0, Repeat = 1, Reverse = 2 };
    enum class Style { Linear = 0, EaseIn = 1, EaseOut = 2, Custom = 3 };

    // Settings and state, in the order scenes and callers know them.
    std::string id;
    Type type = Type::PositionX;
    LoopType loopType = LoopType::None;
    Style style = Style::Linear;
    float duration = 0;
    float startDelay = 0;
    bool startOnFirstFrame = false;
    bool useCurrentFrom = false;
    bool playOnStart = false;
    engine::Curve animationCurve;
    float elapsedTime = 0;
    float fromValue = 0, toValue = 0;
    engine::Color fromColor = engine::Color::White, toColor = engine::Color::White;
    bool isPlaying = false;
    bool destroyOnFinish = false;
    bool isDestroyed = false;
    engine::Handle<engine::RectTransform> rectT;
    engine::Handle<engine::Graphic> graphic;
    engine::Handle<engine::FadingGroup> fadingGroup;
    bool fadingGroupAdded = false;
    // Raised with the animated object when a run ends without looping.
    engine::Event<engine::GameObject&> OnAnimationFinished;

    bool IsPlaying() const { return isPlaying; }
    // True while Play() waits out startDelay.
    bool IsWaitingToStart() const { return waitingToStart; }

    // Creators: the forms without `from` start from the object's current value when played.
    static UIAnimation& PositionX(engine::RectTransform& rect, float to, float duration);
    static UIAnimation& PositionX(engine::RectTransform& rect, float from, float to,
                                  float duration);
    static UIAnimation& PositionY(engine::RectTransform& rect, float to, float duration);
    static UIAnimation& PositionY(engine::RectTransform& rect, float from, float to,
                                  float duration);
    static UIAnimation& ScaleX(engine::RectTransform& rect, float to, float duration);
    static UIAnimation& ScaleX(engine::RectTransform& rect, float from, float to, float duration);
    static UIAnimation& ScaleY(engine::RectTransform& rect, float to, float duration);
    static UIAnimation& ScaleY(engine::RectTransform& rect, float from, float to, float duration);
    static UIAnimation& RotationZ(engine::RectTransform& rect, float to, float duration);
    static UIAnimation& RotationZ(engine::RectTransform& rect, float from, float to,
                                  float duration);
    static UIAnimation& Width(engine::RectTransform& rect, float to, float duration);
    static UIAnimation& Width(engine::RectTransform& rect, float from, float to, float duration);
    static UIAnimation& Height(engine::RectTransform& rect, float to, float duration);
    static UIAnimation& Height(engine::RectTransform& rect, float from, float to, float duration);
    static UIAnimation& Alpha(engine::GameObject& object, float to, float duration);
    static UIAnimation& Alpha(engine::GameObject& object, float from, float to, float duration);
    static UIAnimation& Color(engine::Graphic& graphic, engine::Color to, float duration);
    static UIAnimation& Color(engine::Graphic& graphic, engine::Color from, engine::Color to,
                              float duration);

    // Finds the target and starts the run (after startDelay). False, with a logged error, when
    // the object lacks what the type animates.
    bool Play();
    // Holds the current values; no callback.
    void Stop();

    // The first animation of that type on the object, or null.
    static UIAnimation* GetAnimation(engine::GameObject& object, Type type);
    static std::vector<UIAnimation*> GetAnimationsById(engine::GameObject& object,
                                                       std::string_view id);
    static void PlayAllById(engine::GameObject& object, std::string_view id);
    static void StopAllById(engine::GameObject& object, std::string_view id);
    // Removes every animation of the object without raising callbacks.
    static void DestroyAllAnimations(engine::GameObject& object);
    // Removes the object's animations of one type without raising callbacks (so a fresh run does
    // not inherit the finish handlers of one it replaces).
    static void DestroyAnimations(engine::GameObject& object, Type type);
    // Fades the text out, swaps its string, fades it back in; `duration` covers both halves.
    static void SwapText(engine::Text& text, std::string newText, float duration);

    // The shaped progress for elapsed time `time` (1 once the run is over or when duration is 0).
    float Progress(float time) const;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    static UIAnimation& FindOrAdd(engine::GameObject& object, Type type);
    static UIAnimation& SetUp(UIAnimation& animation, const float* from, float to, float duration);
    static UIAnimation& OnRect(engine::RectTransform& rect, Type type, const float* from, float to,
                               float duration);
    bool FindTarget();
    float ReadCurrent() const;
    void Apply(float time);
    void BeginRun();
    void FinishRun();
    // Marks the animation removed and destroys it (and a fading group it added).
    void Remove();

    bool waitingToStart = false;
    float delayLeft = 0;
};

} // namespace Larkspur
