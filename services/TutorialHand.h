#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/ScopedConnections.h"
#include "engine/ui/AnimationClip.h"
#include "engine/ui/Vector2.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Animation;
class Image;
class RectTransform;
} // namespace engine

// The hand that shows a new player which letters to drag: it fades in on the first target,
// presses down, glides from target to target, lifts, fades out, reports that it is done and
// removes itself. Played once per copy of the tutorial's hand.
class TutorialHand final : public engine::Component {
public:
    static constexpr std::string_view ClipName = "tutorial";
    static constexpr float FirstKey = 1, KeyStep = 0.8f, Fade = 0.4f, PressAt = 0.8f;

    engine::Vector3 offset{0, 0, 0};
    engine::Handle<engine::Animation> anim;
    engine::Handle<engine::Image> fingerDown;
    engine::Handle<engine::Image> fingerUp;
    std::function<void()> onAnimationComplete;

    // Builds the clip over the targets (in order) and plays it.
    void StartAnimation(const std::vector<engine::RectTransform*>& targets,
                        std::function<void()> onAnimationComplete);
    // The clip for positions already in the hand's anchored-position space.
    static engine::AnimationClip BuildClip(const std::vector<engine::Vector2>& positions);
    // Where the hand's pivot goes to sit on `target`, minus the offset.
    engine::Vector2 PositionOver(const engine::RectTransform& target) const;

protected:
    void OnDestroy() override;

private:
    void OnClipEvent(const std::string& name);
    void ShowFinger(bool down);

    engine::ScopedConnections connections;
};
