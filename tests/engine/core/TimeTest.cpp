/*
 * Exercises the engine clock and the random number generator. The clock tests feed chosen frame
 * lengths through Tick and compare the scaled time, the unscaled time and the number of fixed
 * updates seen by a probe component. The probe gets one zero-length tick first, so that it has
 * started before the frames that count.
 */
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "tests/engine/core/CoreProbe.h"

#include <cmath>
#include <gtest/gtest.h>
#include <set>

using core_test::EngineFixture;
using core_test::Journal;
using core_test::Probe;

namespace {

class TimeTest : public ::testing::Test, public EngineFixture {
protected:
    TimeTest() {
        RegisterScenes({{0, "Main"}});
        engine.Scenes().LoadScene(0);
        probe = &Active().CreateObject("O").AddComponent<Probe>(journal, "P");
        Tick(1, 0.0f); // Start, so the next frames count fixed updates from zero
    }
    engine::Time& Clock() { return engine.GetTime(); }
    Probe* probe = nullptr;
};

// Scaled frame time gathers as lag and is spent in whole fixed steps. The counts fit a step of
// about 0.02 s: six frames of 1/60 s make 0.1 s, so 5 steps, though one such frame is shorter than
// a step; a 1 s stall is cut to 1/3 s, which gives 16 steps and a remainder.
TEST(FixedStepTest, FixedStepsFollowTheLagAccumulator) {
    struct Case {
        const char* name;
        float frame;
        int frames;
        float scale;
        float maxDelta;
        int expectedSteps;
    };
    constexpr float Default = engine::Time::DefaultMaximumDeltaTime;
    const Case cases[] = {
        {"0.1 s frame", 0.1f, 1, 1.0f, Default, 5},
        {"lag carries over", 1.0f / 60.0f, 6, 1.0f, Default, 5},
        {"stall clamped", 1.0f, 1, 1.0f, Default, 16},
        {"tighter clamp", 1.0f, 3, 1.0f, 0.1f, 15},
        {"half speed", 0.1f, 2, 0.5f, Default, 5},
        {"frozen", 0.1f, 4, 0.0f, Default, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the fixture so that it is destroyed after the engine whose probe was
        // handed this journal.
        Journal journal;
        EngineFixture f;
        f.RegisterScenes({{0, "Main"}});
        f.engine.Scenes().LoadScene(0);
        Probe& probe = f.Active().CreateObject("O").AddComponent<Probe>(journal, "P");
        f.Tick(1, 0.0f); // Start; fixed updates begin with the next frame
        f.engine.GetTime().SetTimeScale(c.scale);
        f.engine.GetTime().SetMaximumDeltaTime(c.maxDelta);
        f.Tick(c.frames, c.frame);
        EXPECT_EQ(probe.fixedUpdates, c.expectedSteps);
        EXPECT_EQ(f.engine.GetTime().FixedStepCount(), c.expectedSteps);
    }
}

TEST_F(TimeTest, FixedUpdateSeesTheFixedDelta) {
    float seen = 0.0f;
    bool inFixed = false;
    // Samples the clock from inside the step, since outside it DeltaTime is the frame's delta
    // again, as the last checks show.
    probe->on["FixedUpdate"] = [&](Probe&) {
        seen = Clock().DeltaTime();
        inFixed = Clock().InFixedStep();
    };
    Tick(1, 0.05f);
    EXPECT_FLOAT_EQ(seen, engine::Time::FixedDeltaTime);
    EXPECT_TRUE(inFixed);
    EXPECT_FALSE(Clock().InFixedStep());
    EXPECT_FLOAT_EQ(Clock().DeltaTime(), 0.05f);
}

TEST_F(TimeTest, ScaledAndUnscaledClocks) {
    const std::int64_t frame = Clock().FrameCount();
    Clock().SetTimeScale(0.5f);
    Tick(1, 0.1f);
    EXPECT_FLOAT_EQ(Clock().DeltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(Clock().UnscaledDeltaTime(), 0.1f);
    Tick(1, 1.0f); // a stall: the scaled delta is clamped, the unscaled one is not
    // The clamp comes before the scale: 1 s is cut to 1/3 s and then halved to 1/6 s. Scaling
    // first would give 0.5 s, clamped to 1/3 s.
    EXPECT_FLOAT_EQ(Clock().DeltaTime(), engine::Time::DefaultMaximumDeltaTime * 0.5f);
    EXPECT_FLOAT_EQ(Clock().UnscaledDeltaTime(), 1.0f);
    Tick(1, -3.0f); // nonsense deltas count as zero
    EXPECT_EQ(Clock().UnscaledDeltaTime(), 0.0f);
    EXPECT_NEAR(Clock().TimeSinceStart(), 0.05 + 1.0 / 6.0, 1e-6);
    // The unscaled sum is 0.1 + 1.0 + 0, as the negative frame adds nothing to either clock but
    // still counts as a frame.
    EXPECT_NEAR(Clock().UnscaledTime(), 1.1, 1e-6);
    EXPECT_EQ(Clock().FrameCount(), frame + 3);

    Clock().SetTimeScale(-2.0f);
    EXPECT_EQ(Clock().TimeScale(), 0.0f);
    // The maximum cannot drop below one fixed step.
    Clock().SetMaximumDeltaTime(0.0f);
    EXPECT_EQ(Clock().MaximumDeltaTime(), engine::Time::FixedDeltaTime);
}

TEST(RandomTest, SeededAndInRange) {
    engine::Random a(42), b(42), c(43);
    std::vector<std::uint32_t> first, second, third;
    for (int i = 0; i < 8; ++i) {
        first.push_back(a.NextUInt());
        second.push_back(b.NextUInt());
        third.push_back(c.NextUInt());
    }
    EXPECT_EQ(first, second);
    EXPECT_NE(first, third);

    // The integer range excludes its upper bound, so -2 to 3 yields five values, while the float
    // range may return its upper bound. An empty or reversed integer range returns the first
    // argument.
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int value = a.Range(-2, 3);
        ASSERT_GE(value, -2);
        ASSERT_LT(value, 3);
        seen.insert(value);
        const float f = a.Range(1.5f, 2.5f);
        ASSERT_GE(f, 1.5f);
        ASSERT_LE(f, 2.5f);
        const auto [x, y] = a.UnitVector2();
        ASSERT_NEAR(x * x + y * y, 1.0f, 1e-5f);
    }
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(a.Range(4, 4), 4);
    EXPECT_EQ(a.Range(4, 1), 4);
}

} // namespace
