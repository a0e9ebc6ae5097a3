/*
 * Checks curve evaluation, key upkeep and the cubic easings against values worked out beforehand.
 * Curves are built from keys or from ready-made shapes and sampled inside and outside their key
 * range. The easings are plain functions, called through pointers in a table.
 */
#include "engine/ui/Curve.h"

#include "engine/ui/Easing.h"

#include <cmath>
#include <gtest/gtest.h>

using engine::Curve;
using engine::Keyframe;

namespace {

TEST(CurveTest, EvaluatesHermiteSegmentsAndHoldsOutsideTheKeys) {
    // A key is time, value, in tangent, out tangent. At 0.7 the start tangent adds 0.063 * 4 =
    // 0.252 and the end value 0.784, which gives 1.036.
    const Curve overshoot({{0, 0, 0, 4}, {1, 1, 0, 0}}); // a steep start carries past 1
    const Curve hill({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}});
    const Curve offset({{0.2f, 5, 0, 0}, {0.8f, 7, 0, 0}});
    struct Case {
        const char* name;
        // A reference, so the curves are named locals that outlive the table.
        const Curve& curve;
        float t;
        float expected; // worked out by hand from the Hermite basis
    };
    const Curve empty;
    const Curve linear = Curve::Linear();
    const Curve easeInOut = Curve::EaseInOut();
    const Curve constant = Curve::Constant(3);
    const Case cases[] = {
        {"empty is the identity", empty, 0.25f, 0.25f},
        {"empty is clamped below", empty, -1, 0},
        {"empty is clamped above", empty, 2, 1},
        {"linear", linear, 0.3f, 0.3f},
        {"ease in-out is slow at the start", easeInOut, 0.25f, 0.15625f},
        {"ease in-out is half way at the middle", easeInOut, 0.5f, 0.5f},
        {"ease in-out is fast in the middle", easeInOut, 0.75f, 0.84375f},
        {"overshoot goes past the last key", overshoot, 0.7f, 1.036f},
        {"overshoot ends on its key", overshoot, 1, 1},
        {"three keys: peak", hill, 0.5f, 1},
        {"three keys: first segment", hill, 0.25f, 0.5f},
        {"three keys: second segment", hill, 0.75f, 0.5f},
        {"before the first key", offset, 0, 5},
        {"after the last key", offset, 1, 7},
        {"between offset keys", offset, 0.5f, 6},
        {"constant", constant, 0.6f, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.curve.Evaluate(c.t), c.expected, 1e-4f);
    }
    // NaN fails every ordered comparison, so it could slip past range checks; the result must be
    // 0, the value of the hill's end keys.
    EXPECT_EQ(hill.Evaluate(std::nanf("")), 0); // no key lookup past the ends
}

TEST(CurveTest, KeysStaySortedAndATimeIsReplaced) {
    Curve curve;
    curve.AddKey({1, 10, 0, 0});
    curve.AddKey({0, 0, 0, 0});
    curve.AddKey({0.5f, 2, 0, 0});
    // Same time as the key before, so it replaces that key: three keys remain and the value is 4.
    curve.AddKey({0.5f, 4, 0, 0});
    ASSERT_EQ(curve.Keys().size(), 3u);
    EXPECT_EQ(curve.Keys()[0].time, 0);
    EXPECT_EQ(curve.Keys()[1].value, 4);
    EXPECT_EQ(curve.Keys()[2].time, 1);
    EXPECT_NEAR(curve.Evaluate(0.5f), 4, 1e-6f);
    EXPECT_EQ(curve.Duration(), 1);
}

TEST(CurveTest, EasingsFollowTheirCubicsAndClamp) {
    struct Case {
        const char* name;
        float (*ease)(float);
        float t;
        float expected;
    };
    // EaseIn is t^3 and EaseOut is 1 - (1 - t)^3: at 0.25 the latter is 1 - 0.421875 = 0.578125.
    // Times outside 0 to 1 are clamped.
    const Case cases[] = {
        {"in, start", engine::easing::EaseIn, 0, 0},
        {"in, middle", engine::easing::EaseIn, 0.5f, 0.125f},
        {"in, end", engine::easing::EaseIn, 1, 1},
        {"in, past the end", engine::easing::EaseIn, 1.5f, 1},
        {"out, middle", engine::easing::EaseOut, 0.5f, 0.875f},
        {"out, quarter", engine::easing::EaseOut, 0.25f, 0.578125f},
        {"out, before the start", engine::easing::EaseOut, -0.5f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.ease(c.t), c.expected, 1e-6f);
    }
}

} // namespace
