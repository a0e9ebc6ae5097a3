/*
 * Plays the hand over a row of targets once and then removes it. StartAnimation turns the targets
 * into positions, builds a clip from them and plays it; the clip's own events come back through
 * OnClipEvent to swap the finger pictures and to finish. Finishing calls the caller's function and
 * destroys the object, so another run needs a fresh hand.
 */
#include "services/TutorialHand.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Animation.h"
#include "engine/ui/Curve.h"
#include "engine/ui/FadingGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

constexpr const char* FingerDownEvent = "finger_down";
constexpr const char* FingerUpEvent = "finger_up";
constexpr const char* CompleteEvent = "complete";

// A straight segment's slope, for keys that move at an even pace.
float Slope(float fromTime, float fromValue, float toTime, float toValue) {
    // Keys at the same time or out of order give a flat slope instead of a division by zero.
    return toTime > fromTime ? (toValue - fromValue) / (toTime - fromTime) : 0;
}

} // namespace

engine::AnimationClip TutorialHand::BuildClip(const std::vector<engine::Vector2>& positions) {
    engine::AnimationClip clip;
    clip.name = std::string(ClipName);
    engine::Curve x, y;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const float time = FirstKey + KeyStep * static_cast<float>(i);
        // Flat tangents: the hand settles on each letter before it moves on.
        x.AddKey({time, positions[i].x, 0, 0});
        y.AddKey({time, positions[i].y, 0, 0});
    }
    // One step past the last position, which leaves time to rest there and fade. Three positions
    // have keys at FirstKey plus 0, 1 and 2 steps, and the clip ends at FirstKey plus 3. With no
    // positions the end is FirstKey itself.
    const float end = FirstKey + KeyStep * static_cast<float>(positions.size());
    clip.SetCurve("anchoredPosition.x", std::move(x));
    clip.SetCurve("anchoredPosition.y", std::move(y));

    const float fadeIn = Slope(0, 0, Fade, 1);
    engine::Curve alpha;
    // Opacity climbs evenly from 0 to 1 over Fade, holds, and falls evenly to 0 at the end. The
    // two middle keys have a flat tangent on the side of the hold, so the value does not swing
    // past 1. The keys are in time order only while end is at least twice Fade.
    alpha.AddKey({0, 0, fadeIn, fadeIn});
    alpha.AddKey({Fade, 1, fadeIn, 0});
    alpha.AddKey({end - Fade, 1, 0, -fadeIn});
    alpha.AddKey({end, 0, -fadeIn, -fadeIn});
    clip.SetCurve("alpha", std::move(alpha));

    clip.AddEvent(PressAt, FingerDownEvent);
    clip.AddEvent(end - 1, FingerUpEvent);
    // Falls together with the last alpha key, so the hand is already clear when it is removed.
    clip.AddEvent(end, CompleteEvent);
    return clip;
}

engine::Vector2 TutorialHand::PositionOver(const engine::RectTransform& target) const {
    const auto* hand = GetGameObject().GetComponent<engine::RectTransform>();
    if (hand == nullptr) {
        return {};
    }
    const engine::Vector2 screen = target.ScreenPosition();
    const engine::RectTransform* parent = hand->ParentRect();
    // In the parent's local space (y up); without a parent, the y-up screen.
    const engine::Vector2 local =
        parent != nullptr ? parent->ScreenToLocal(screen) : engine::Vector2{screen.x, -screen.y};
    // Adding the difference to the present anchored position makes the result independent of the
    // hand's anchors. With the target at (100, 50), the hand at (20, 10), an anchored position of
    // (0, 0) and no offset, the answer is (80, 40). The offset is subtracted, so a positive x
    // leaves the hand to the left of the target.
    const engine::Vector2 moved = local - hand->LocalPosition();
    return {hand->anchoredPosition.x + moved.x - offset.x,
            hand->anchoredPosition.y + moved.y - offset.y};
}

// Positions are measured once, before the clip moves the hand, so a target that moves later is not
// followed. Null targets are dropped and take up no step. A call during a run replaces the earlier
// completion function without calling it.
void TutorialHand::StartAnimation(const std::vector<engine::RectTransform*>& targets,
                                  std::function<void()> onComplete) {
    onAnimationComplete = std::move(onComplete);
    std::vector<engine::Vector2> positions;
    for (const engine::RectTransform* target : targets) {
        if (target != nullptr) {
            positions.push_back(PositionOver(*target));
        }
    }
    engine::GameObject& object = GetGameObject();
    engine::Animation* player = anim.Get();
    if (player == nullptr) {
        player = &object.GetOrAddComponent<engine::Animation>();
        anim = engine::Handle<engine::Animation>(player);
    }
    object.GetOrAddComponent<engine::FadingGroup>().SetAlpha(0);
    ShowFinger(false);
    // Drops the handler of an earlier start, which would otherwise handle each clip event a second
    // time.
    connections.DisconnectAll();
    connections += player->onEvent.Add([this](const std::string& name) { OnClipEvent(name); });
    player->AddClip(BuildClip(positions));
    player->Play(ClipName);
}

void TutorialHand::ShowFinger(bool down) {
    if (engine::Image* image = fingerDown.Get()) {
        image->GetGameObject().SetActive(down);
    }
    if (engine::Image* image = fingerUp.Get()) {
        image->GetGameObject().SetActive(!down);
    }
}

void TutorialHand::OnClipEvent(const std::string& name) {
    if (name == FingerDownEvent) {
        ShowFinger(true);
    } else if (name == FingerUpEvent) {
        ShowFinger(false);
    } else if (name == CompleteEvent) {
        // Taken out first: the handler may start the next hand straight away.
        if (std::function<void()> done = std::exchange(onAnimationComplete, nullptr)) {
            done();
        }
        GetGameObject().Destroy();
    }
}

void TutorialHand::OnDestroy() {
    // The clip handler holds a plain pointer to this component, so it must be disconnected before
    // the component goes away.
    connections.DisconnectAll();
}
