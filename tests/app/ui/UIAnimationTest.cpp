/*
 * Drives UIAnimation through whole runs and samples the animated property between frames of a
 * quarter second. The fixture loads its scene in the constructor, so the pointers to the box's
 * components are set before a test body starts. A test gets an animation from a creator function
 * or adds the component itself, calls Play, ticks, and reads the property back. A finished
 * animation removes itself from its object, so references to it must not be used after that, while
 * looping or stopped ones stay until they are destroyed.
 */
#include "app/UIAnimation.h"

#include "app/UIComponentBase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/FadingGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/EngineHarness.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using Larkspur::UIAnimation;
using Type = UIAnimation::Type;
using testing_support::EngineHarness;

namespace {

// One box with a rectangle, an image and a fading group; frames of a quarter second keep the
// sampled times exact.
class UIAnimationTest : public ::testing::Test {
protected:
    UIAnimationTest() {
        harness.builder = [this](engine::Scene& scene) {
            engine::GameObject& box = scene.CreateObject("Box");
            rect = &box.AddComponent<engine::RectTransform>();
            image = &box.AddComponent<engine::Image>();
            group = &box.AddComponent<engine::FadingGroup>();
            base = &box.AddComponent<Larkspur::UIComponentBase>();
            // Has a rectangle but no image or fading group, for the tests that need a target to be
            // missing or added on demand.
            bare = &scene.CreateObject("Bare");
            bare->AddComponent<engine::RectTransform>();
        };
        harness.LoadScene(0);
    }

    engine::GameObject& Box() { return rect->GetGameObject(); }
    // 0.25 has an exact binary form, so summed frame times carry no rounding error and some tests
    // can compare whole lists of floats for equality.
    void Quarters(int count = 1) { harness.Tick(count, 0.25f); }

    // Gives all types one float interface. Color leaves the switch and becomes a grey whose three
    // channels hold the value, which is why Read can return red alone. A new type without its own
    // case would also end up in the Color path, here and in Read.
    UIAnimation& Make(Type type, float from, float to, float duration) {
        switch (type) {
        case Type::PositionX:
            return UIAnimation::PositionX(*rect, from, to, duration);
        case Type::PositionY:
            return UIAnimation::PositionY(*rect, from, to, duration);
        case Type::ScaleX:
            return UIAnimation::ScaleX(*rect, from, to, duration);
        case Type::ScaleY:
            return UIAnimation::ScaleY(*rect, from, to, duration);
        case Type::RotationZ:
            return UIAnimation::RotationZ(*rect, from, to, duration);
        case Type::Width:
            return UIAnimation::Width(*rect, from, to, duration);
        case Type::Height:
            return UIAnimation::Height(*rect, from, to, duration);
        case Type::Alpha:
            return UIAnimation::Alpha(Box(), from, to, duration);
        case Type::Color:
            break;
        }
        return UIAnimation::Color(*image, engine::Color{from, from, from, 1},
                                  engine::Color{to, to, to, 1}, duration);
    }
    float Read(Type type) const {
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
            return group->alpha;
        case Type::Color:
            break;
        }
        return image->color.r;
    }

    EngineHarness harness;
    engine::RectTransform* rect = nullptr;
    engine::Image* image = nullptr;
    engine::FadingGroup* group = nullptr;
    Larkspur::UIComponentBase* base = nullptr;
    engine::GameObject* bare = nullptr;
};

// Loops over this list go through Make and Read, so a type added here needs a case in both.
constexpr Type AllTypes[] = {Type::PositionX, Type::PositionY, Type::ScaleX,
                             Type::ScaleY,    Type::RotationZ, Type::Width,
                             Type::Height,    Type::Color,     Type::Alpha};

} // namespace

// The types take turns on the same box. Half of the way from 0.2 to 0.6 is 0.4, reached after two
// of the four quarters.
TEST_F(UIAnimationTest, EveryTypeMovesItsPropertyThenRemovesItselfAndReportsOnce) {
    for (Type type : AllTypes) {
        SCOPED_TRACE(static_cast<int>(type));
        UIAnimation& animation = Make(type, 0.2f, 0.6f, 1.0f);
        std::vector<engine::GameObject*> finished;
        animation.OnAnimationFinished.Add([&](engine::GameObject& o) { finished.push_back(&o); });
        ASSERT_TRUE(animation.Play());
        Quarters(2);
        EXPECT_NEAR(Read(type), 0.4f, 1e-5f);
        EXPECT_TRUE(finished.empty());
        Quarters(2);
        EXPECT_NEAR(Read(type), 0.6f, 1e-5f);
        EXPECT_EQ(finished, std::vector<engine::GameObject*>{&Box()});
        EXPECT_EQ(UIAnimation::GetAnimation(Box(), type), nullptr);
        // Two more frames would reveal a second report from an animation that had not really gone.
        Quarters(2);
        EXPECT_EQ(finished.size(), 1u);
    }
}

TEST_F(UIAnimationTest, StyleShapesTheProgress) {
    // The middle key gives 0.9 at time 0.5, so the Custom case expects 90 halfway to 100.
    const engine::Curve custom({{0, 0, 0, 0}, {0.5f, 0.9f, 0, 0}, {1, 1, 0, 0}});
    // The easing is cubic: at half time EaseIn gives 0.5³ = 0.125, so 12.5 of 100, and EaseOut
    // gives 1 - 0.5³ = 0.875, so 87.5.
    struct Case {
        UIAnimation::Style style;
        float atHalf;
    } cases[] = {{UIAnimation::Style::Linear, 50},
                 {UIAnimation::Style::EaseIn, 12.5f},
                 {UIAnimation::Style::EaseOut, 87.5f},
                 {UIAnimation::Style::Custom, 90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.style));
        UIAnimation& animation = UIAnimation::PositionX(*rect, 0, 100, 1);
        animation.style = c.style;
        // Set for every style to show that the others ignore it: Linear still reads 50 at half
        // time, not 90.
        animation.animationCurve = custom;
        animation.Play();
        Quarters(2);
        EXPECT_NEAR(rect->anchoredPosition.x, c.atHalf, 1e-3f);
        Quarters(2);
        EXPECT_NEAR(rect->anchoredPosition.x, 100, 1e-3f);
    }
}

TEST_F(UIAnimationTest, ZeroDurationLandsOnTheEndAtItsFirstFrame) {
    // The form without a start value takes the target first and the duration second: width 40 in 0
    // s. Even then the end value and the callback come with a frame, so one tick is needed.
    UIAnimation& animation = UIAnimation::Width(*rect, 40, 0);
    int finished = 0;
    animation.OnAnimationFinished.Add([&](engine::GameObject&) { ++finished; });
    animation.Play();
    Quarters();
    EXPECT_FLOAT_EQ(rect->sizeDelta.x, 40);
    EXPECT_EQ(finished, 1);
}

TEST_F(UIAnimationTest, CreatorTakesOverALiveAnimationKeepingStyleAndCallbacks) {
    UIAnimation& first = UIAnimation::PositionX(*rect, 0, 100, 1);
    first.style = UIAnimation::Style::EaseIn;
    int finished = 0;
    first.OnAnimationFinished.Add([&](engine::GameObject&) { ++finished; });
    first.Play();
    Quarters();
    const float reached = rect->anchoredPosition.x;
    // One quarter into a one-second EaseIn gives 100 × 0.25³ = 1.5625.
    EXPECT_NEAR(reached, 100 * 0.25f * 0.25f * 0.25f, 1e-3f);

    // No start value is given, so the reused animation is marked to take its start from the
    // rectangle. Play then stores the position reached, 1.5625, and the box moves on without a
    // jump.
    UIAnimation& second = UIAnimation::PositionX(*rect, 200, 1);
    EXPECT_EQ(&second, &first);
    EXPECT_EQ(second.style, UIAnimation::Style::EaseIn);
    EXPECT_TRUE(second.useCurrentFrom);
    second.Play();
    EXPECT_FLOAT_EQ(second.fromValue, reached);
    Quarters(4);
    EXPECT_NEAR(rect->anchoredPosition.x, 200, 1e-3f);
    // The callback was added before the takeover, yet it runs once, at the end of the second run;
    // the interrupted first run reports nothing.
    EXPECT_EQ(finished, 1);

    // One that is being removed is not taken over.
    UIAnimation& third = UIAnimation::PositionX(*rect, 0, 1);
    // No frame runs between this call and the next request, so the request comes right after the
    // removal.
    UIAnimation::DestroyAllAnimations(Box());
    EXPECT_NE(&UIAnimation::PositionX(*rect, 0, 1), &third);
}

// A pass takes 0.5 s, or two samples. Repeat jumps back to 0 after reaching 100, so 50 follows
// 100; Reverse travels back and shows 50 and 0 before it climbs again.
TEST_F(UIAnimationTest, LoopsRestartFromTheirStartAndNeverFinish) {
    struct Case {
        UIAnimation::LoopType loop;
        std::vector<float> samples; // x after each quarter second
    } cases[] = {
        {UIAnimation::LoopType::Repeat, {50, 100, 50, 100, 50, 100}},
        {UIAnimation::LoopType::Reverse, {50, 100, 50, 0, 50, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.loop));
        // The creator below starts from the current position, so whatever the previous case left
        // behind has to be reset first.
        rect->anchoredPosition.x = 0;
        UIAnimation& animation = UIAnimation::PositionX(*rect, 100, 0.5f);
        animation.loopType = c.loop;
        int finished = 0;
        animation.OnAnimationFinished.Add([&](engine::GameObject&) { ++finished; });
        animation.Play();
        std::vector<float> seen;
        for (std::size_t i = 0; i < c.samples.size(); ++i) {
            Quarters();
            seen.push_back(rect->anchoredPosition.x);
        }
        EXPECT_EQ(seen, c.samples);
        // Ten more seconds, or twenty passes, without a finish report.
        Quarters(40);
        EXPECT_EQ(finished, 0);
        EXPECT_EQ(UIAnimation::GetAnimation(Box(), Type::PositionX), &animation);
        // A loop does not end by itself. Removing it and running a frame gives the next case a
        // fresh animation, and no callback is left holding a reference to this case's counter.
        UIAnimation::DestroyAllAnimations(Box());
        Quarters();
    }
}

TEST_F(UIAnimationTest, CustomCurveOvershootsEveryFloatButNotColour) {
    // The curve ends at 1.5, so a run from 0 to 1 settles beyond its target at 1.5. Colour
    // channels are held at 1.
    const engine::Curve overshoot({{0, 0, 0, 0}, {1, 1.5f, 0, 0}});
    for (Type type : AllTypes) {
        SCOPED_TRACE(static_cast<int>(type));
        UIAnimation& animation = Make(type, 0, 1, 0.5f);
        animation.style = UIAnimation::Style::Custom;
        animation.animationCurve = overshoot;
        animation.Play();
        Quarters(3);
        EXPECT_NEAR(Read(type), type == Type::Color ? 1.0f : 1.5f, 1e-5f);
    }
}

TEST_F(UIAnimationTest, MissingTargetLogsTheTypeAndObjectAndDoesNotPlay) {
    struct Case {
        Type type;
        engine::GameObject* object;
    } cases[] = {{Type::Height, nullptr}, {Type::Color, nullptr}};
    engine::GameObject& empty = harness.Engine().Scenes().ActiveScene()->CreateObject("Empty");
    // The objects exist only once the scene is loaded, so the table starts with nulls. "Empty"
    // lacks the rectangle that Height needs, and "Bare" lacks the image that Color needs.
    cases[0].object = &empty;
    cases[1].object = bare;
    for (const Case& c : cases) {
        engine::Log::ClearRecent();
        // Added directly because the creators for these types take a reference to the very
        // component that is absent.
        auto& animation = c.object->AddComponentWith<UIAnimation>([&](UIAnimation& a) {
            a.type = c.type;
            a.toValue = 5;
            a.duration = 1;
        });
        EXPECT_FALSE(animation.Play());
        EXPECT_FALSE(animation.IsPlaying());
        ASSERT_FALSE(engine::Log::Recent().empty());
        const std::string line = engine::Log::Recent().back().text;
        EXPECT_NE(line.find(c.type == Type::Color ? "Color" : "Height"), std::string::npos) << line;
        EXPECT_NE(line.find(c.object->Name()), std::string::npos) << line;
    }
}

// The group is there only for the length of the fade and must let clicks through meanwhile. On the
// box, which has a group of its own, the group outlives the animation and Read can still use it.
TEST_F(UIAnimationTest, AlphaAddsAPassThroughFadingGroupAndTakesItAway) {
    UIAnimation::Alpha(*bare, 0, 1, 0.5f).Play();
    auto* added = bare->GetComponent<engine::FadingGroup>();
    ASSERT_NE(added, nullptr);
    EXPECT_FALSE(added->blocksRaycasts);
    Quarters(3);
    EXPECT_EQ(bare->GetComponent<engine::FadingGroup>(), nullptr);
}

TEST_F(UIAnimationTest, DelayHoldsTheStartValueShownOnTheFirstFrame) {
    UIAnimation& animation = UIAnimation::PositionY(*rect, 10, 20, 0.5f);
    animation.startDelay = 0.5f;
    // Applies the start value 10 as soon as Play is called, while IsPlaying stays false until the
    // delay is over.
    animation.startOnFirstFrame = true;
    animation.Play();
    EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 10);
    EXPECT_FALSE(animation.IsPlaying());
    Quarters();
    EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 10);
    Quarters();
    EXPECT_TRUE(animation.IsPlaying());
    // The two frames before this used up the 0.5 s delay. This one is half of the 0.5 s run, so y
    // is halfway from 10 to 20.
    Quarters();
    EXPECT_NEAR(rect->anchoredPosition.y, 15, 1e-4f);
}

TEST_F(UIAnimationTest, StopAndDestroyRaiseNoCallbacks) {
    int finished = 0;
    UIAnimation& stopped = UIAnimation::ScaleX(*rect, 0, 1, 1);
    stopped.OnAnimationFinished.Add([&](engine::GameObject&) { ++finished; });
    stopped.Play();
    Quarters();
    // Stopping freezes the value at a quarter of the way and leaves the component attached, unlike
    // finishing, which removes it.
    stopped.Stop();
    Quarters(8);
    EXPECT_NEAR(rect->localScale.x, 0.25f, 1e-5f);
    EXPECT_EQ(UIAnimation::GetAnimation(Box(), Type::ScaleX), &stopped);

    // Lasts a single quarter, so it would report at the next tick if destroying it did not prevent
    // that.
    UIAnimation& removed = UIAnimation::ScaleY(*rect, 0, 1, 0.25f);
    removed.OnAnimationFinished.Add([&](engine::GameObject&) { ++finished; });
    removed.Play();
    UIAnimation::DestroyAllAnimations(Box());
    Quarters(4);
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(Box().GetComponents<UIAnimation>().empty());
}

TEST_F(UIAnimationTest, IdsPlayAndStopTheirAnimationsOnly) {
    // The written return type matters: without it the lambda would return a copy, and the checks
    // would look at something other than the attached component.
    auto add = [&](std::string id, Type type) -> UIAnimation& {
        return Box().AddComponentWith<UIAnimation>([&](UIAnimation& a) {
            a.id = id;
            a.type = type;
            a.toValue = 3;
            a.duration = 1;
        });
    };
    UIAnimation& a = add("intro", Type::PositionX);
    UIAnimation& b = add("intro", Type::PositionY);
    UIAnimation& other = add("outro", Type::ScaleX);
    EXPECT_EQ(UIAnimation::GetAnimationsById(Box(), "intro"), (std::vector<UIAnimation*>{&a, &b}));
    UIAnimation::PlayAllById(Box(), "intro");
    EXPECT_TRUE(a.IsPlaying() && b.IsPlaying());
    EXPECT_FALSE(other.IsPlaying());
    UIAnimation::StopAllById(Box(), "intro");
    EXPECT_FALSE(a.IsPlaying() || b.IsPlaying());
}

TEST_F(UIAnimationTest, SwapTextFadesOutSwapsAndFadesBackIn) {
    auto& text = bare->AddComponent<engine::Text>();
    text.SetText("old");
    text.color = engine::Color{1, 0, 0, 1};
    // The one second is split in two: 0.5 s to fade out and 0.5 s to fade in. The text changes at
    // the turning point, where alpha is 0 and the change cannot be seen.
    UIAnimation::SwapText(text, "new", 1);
    Quarters();
    EXPECT_EQ(text.GetText(), "old");
    EXPECT_LT(text.color.a, 1);
    Quarters();
    EXPECT_EQ(text.GetText(), "new");
    EXPECT_FLOAT_EQ(text.color.a, 0);
    Quarters(4);
    // The fade touches alpha alone and restores it, so the red colour is back exactly as it was
    // set.
    EXPECT_EQ(text.color, (engine::Color{1, 0, 0, 1}));
}

TEST_F(UIAnimationTest, EffectsStepThroughTheirPositionsAndSettle) {
    struct Case {
        const char* name;
        std::function<void()> start;
        std::function<float()> read;
        std::vector<float> samples; // after each quarter second
    } cases[] = {
        {"shake",
         [&] { base->Shake(5, 3, 10, 0.25f); },
         [&] { return rect->anchoredPosition.x; },
         {-5, 15, -5, 5, 5}},
        {"pulse",
         [&] {
             // Scale 2 times 1.5 is 3. Each 0.5 s pulse spends one quarter growing and one
             // shrinking, so two pulses give 3, 2, 3, 2.
             base->Pulse({2, 2}, 2, 1.5f, 0.5f);
         },
         [&] { return rect->localScale.y; },
         {3, 2, 3, 2, 2}},
        {"twist",
         [&] { base->Twist(2, 15, 0.25f); },
         [&] { return rect->localRotationZ; },
         {-15, 15, -15, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.start();
        std::vector<float> seen;
        for (std::size_t i = 0; i < c.samples.size(); ++i) {
            Quarters();
            seen.push_back(c.read());
        }
        EXPECT_EQ(seen, c.samples);
    }
}
