/*
 * Checks that clips drive the properties of one UI object as engine frames pass. A test builds a
 * clip from curves and events, adds it to the Animation component, plays it by name and then ticks
 * the engine. Results are read from the object's rect, image and fading group, and from a list of
 * raised event names.
 */
#include "engine/ui/Animation.h"

#include "engine/core/Log.h"
#include "engine/ui/FadingGroup.h"
#include "tests/engine/ui/UiTestScene.h"

#include <gtest/gtest.h>

using engine::AnimationClip;
using engine::Curve;
using Strings = std::vector<std::string>;

namespace {

// The members are built in the order they are declared: the canvas, the tile on it, then
// references to the tile's components. A new member must therefore stay below what it uses. The
// constructor body runs last and adds a handler that records event names.
class AnimationTest : public ::testing::Test, public ui_test::UiScene {
protected:
    engine::GameObject& canvas = MakeCanvas();
    engine::GameObject& object = Place(canvas, "Tile", {0, 0, 100, 100});
    engine::RectTransform& rect = *object.GetComponent<engine::RectTransform>();
    engine::Image& image = *object.GetComponent<engine::Image>();
    engine::FadingGroup& group = object.AddComponent<engine::FadingGroup>();
    engine::Animation& animation = object.AddComponent<engine::Animation>();
    Strings events;

    AnimationTest() {
        animation.onEvent.Add([this](const std::string& name) { events.push_back(name); });
    }
    // Frames of 0.1 s.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine.Tick(0.1f);
        }
    }
    // A ramp from `from` at 0 to `to` at `length`, straight.
    static Curve Ramp(float from, float to, float length) {
        // With both tangents equal to the slope, a Hermite segment is a straight line. Ramp(1, 2,
        // 0.5) gives a slope of 2. The length must not be 0, as it divides.
        const float slope = (to - from) / length;
        return Curve({{0, from, slope, slope}, {length, to, slope, slope}});
    }
};

TEST_F(AnimationTest, AppliesCurveValuesAsTimePasses) {
    AnimationClip clip;
    clip.name = "arrive";
    clip.SetCurve("localScale.x", Ramp(1, 2, 0.5f));
    clip.SetCurve("anchoredPosition.y", Ramp(0, 100, 1));
    clip.SetCurve("sizeDelta.x", Ramp(100, 200, 1));
    clip.SetCurve("localRotationZ", Ramp(0, 90, 1));
    clip.SetCurve("color.a", Ramp(0, 1, 1));
    clip.SetCurve("alpha", Ramp(1, 0, 1));
    // The longest curve sets the length: 1 s here, though the x scale ends at 0.5 s.
    EXPECT_FLOAT_EQ(clip.Length(), 1);
    animation.AddClip(clip);

    ASSERT_TRUE(animation.Play("arrive"));
    EXPECT_FLOAT_EQ(rect.localScale.x, 1); // the first values show at once
    EXPECT_FLOAT_EQ(image.color.a, 0);

    struct Step {
        int frames;
        float scaleX, positionY, width, rotation, colorAlpha, groupAlpha;
    };
    // After 3 frames the clip is at 0.3 s, so the x scale is 1 + 0.3 * 2 = 1.6 and the rotation
    // 27. The frames add up: the rows look at 0.3, 0.6 and 1.1 s.
    const Step steps[] = {
        {3, 1.6f, 30, 130, 27, 0.3f, 0.7f},
        {3, 2.0f, 60, 160, 54, 0.6f, 0.4f},  // scale held after its own curve ended
        {5, 2.0f, 100, 200, 90, 1.0f, 0.0f}, // past the end: the last values
    };
    int frame = 0;
    for (const Step& step : steps) {
        Frames(step.frames);
        frame += step.frames;
        SCOPED_TRACE("after frame " + std::to_string(frame));
        EXPECT_NEAR(rect.localScale.x, step.scaleX, 1e-4f);
        EXPECT_NEAR(rect.anchoredPosition.y, step.positionY, 1e-3f);
        EXPECT_NEAR(rect.sizeDelta.x, step.width, 1e-3f);
        EXPECT_NEAR(rect.localRotationZ, step.rotation, 1e-3f);
        EXPECT_NEAR(image.color.a, step.colorAlpha, 1e-4f);
        EXPECT_NEAR(group.alpha, step.groupAlpha, 1e-4f);
    }
    EXPECT_FALSE(animation.IsPlaying());
}

TEST_F(AnimationTest, FollowsScaledTime) {
    AnimationClip clip;
    clip.name = "slide";
    clip.SetCurve("anchoredPosition.x", Ramp(0, 100, 1));
    animation.AddClip(clip);
    animation.Play("slide");
    engine.GetTime().SetTimeScale(0.5f);
    // 4 frames of 0.1 s at half speed make 0.2 s, which is 20 along the ramp.
    Frames(4);
    EXPECT_NEAR(rect.anchoredPosition.x, 20, 1e-3f);
    engine.GetTime().SetTimeScale(0);
    Frames(4);
    EXPECT_NEAR(rect.anchoredPosition.x, 20, 1e-3f);
    EXPECT_TRUE(animation.IsPlaying("slide"));
}

TEST_F(AnimationTest, RaisesEachEventOnceAsItsTimePasses) {
    AnimationClip clip;
    clip.name = "pop";
    clip.SetCurve("localScale.y", Ramp(0, 1, 1));
    clip.AddEvent(1.0f, "end");
    clip.AddEvent(0.0f, "start");
    clip.AddEvent(0.45f, "half");
    animation.AddClip(clip);
    animation.Play("pop");
    EXPECT_TRUE(events.empty()); // events come with the frames
    // The first frame runs from 0 to 0.1 s and must include an event at exactly 0.
    Frames(1);
    EXPECT_EQ(events, (Strings{"start"}));
    Frames(4);
    EXPECT_EQ(events, (Strings{"start", "half"}));
    Frames(10);
    EXPECT_EQ(events, (Strings{"start", "half", "end"}));
    EXPECT_FALSE(animation.IsPlaying());

    events.clear();
    animation.Play("pop"); // replaying raises them again
    Frames(12);
    EXPECT_EQ(events, (Strings{"start", "half", "end"}));
}

TEST_F(AnimationTest, LoopingClipsWrapAndRaiseEventsEveryPass) {
    AnimationClip clip;
    clip.name = "pulse";
    clip.loop = true;
    clip.SetCurve("localScale.x", Curve({{0, 1, 0, 0}, {0.5f, 2, 0, 0}, {1, 1, 0, 0}}));
    clip.AddEvent(0, "begin");
    clip.AddEvent(0.5f, "peak");
    animation.AddClip(clip);
    animation.Play("pulse");
    Frames(25); // 2.5 s: begin and peak in each of three passes
    EXPECT_EQ(events, (Strings{"begin", "peak", "begin", "peak", "begin", "peak"}));
    // 2.5 s is 0.5 s into the third pass, the curve's peak. Its flat tangents there keep small
    // timing errors from moving the value much.
    EXPECT_NEAR(rect.localScale.x, 2, 1e-3f);
    EXPECT_TRUE(animation.IsPlaying("pulse"));
    animation.Stop();
    Frames(5);
    EXPECT_NEAR(rect.localScale.x, 2, 1e-3f); // stopping leaves the values
    EXPECT_EQ(events.size(), 6u);
}

TEST_F(AnimationTest, AHandlerThatPlaysAnotherClipEndsTheBatch) {
    AnimationClip first;
    first.name = "first";
    // Both events fall within the first 0.1 s frame, so b would follow a if the handler did not
    // switch clips.
    first.AddEvent(0.05f, "a");
    first.AddEvent(0.08f, "b");
    AnimationClip second;
    second.name = "second";
    second.SetCurve("anchoredPosition.x", Ramp(0, 10, 1));
    animation.AddClip(first);
    animation.AddClip(second);
    animation.onEvent.Add([this](const std::string& name) {
        if (name == "a") {
            animation.Play("second");
        }
    });
    animation.Play("first");
    Frames(1);
    EXPECT_EQ(events, (Strings{"a"}));
    EXPECT_TRUE(animation.IsPlaying("second"));
}

TEST_F(AnimationTest, RefusesUnknownClipsAndProperties) {
    // Old entries are cleared so that the two counted below come from the refused curve and the
    // missing clip.
    engine::Log::ClearRecent();
    AnimationClip clip;
    clip.name = "odd";
    EXPECT_FALSE(clip.SetCurve("localScale.w", Curve::Linear()));
    EXPECT_TRUE(clip.Curves().empty());
    animation.AddClip(clip);
    EXPECT_FALSE(animation.Play("missing"));
    EXPECT_FALSE(animation.IsPlaying());
    EXPECT_EQ(engine::Log::Recent().size(), 2u);
}

} // namespace
