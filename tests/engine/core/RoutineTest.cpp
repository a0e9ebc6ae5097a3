/*
 * Tests coroutines that a component starts and the engine resumes during its frame. The fixture's
 * owner records which callback ran last, so a resumed routine can report its frame and its place
 * within it. Other tests follow nested, stopped, throwing and never started routines. They move a
 * shared token into the coroutine and keep only a weak pointer, so an expired pointer proves that
 * the frames were destroyed. Ticks drive all progress past the first wait.
 */
#include "engine/core/Routine.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "tests/engine/core/CoreProbe.h"

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

using core_test::EngineFixture;
using core_test::Journal;
using core_test::Probe;
using engine::GameObject;
using engine::Routine;
using engine::RoutineHandle;
using Lines = std::vector<std::string>;
// A routine holds a copy while its frame exists; the test keeps the weak side to see it freed.
using Token = std::shared_ptr<int>;

namespace {

// Public: the case tables reach into it from lambdas.
class RoutineTest : public ::testing::Test, public EngineFixture {
public:
    RoutineTest() {
        RegisterScenes({{0, "Main"}, {1, "Other"}});
        engine.Scenes().LoadScene(0);
        object = &Active().CreateObject("Owner");
        // These handlers only overwrite phase, so at any moment it names the last callback that
        // ran. A routine that resumes between Update and LateUpdate therefore reads "after
        // Update".
        owner = &object->AddComponentWith<Probe>(
            [this](Probe& p) {
                p.on["FixedUpdate"] = [this](Probe&) { phase = "after FixedUpdate"; };
                p.on["Update"] = [this](Probe&) { phase = "after Update"; };
                p.on["LateUpdate"] = [this](Probe&) { phase = "after LateUpdate"; };
            },
            journal, "Owner");
        draw = engine.OnDraw.Add([this] { phase = "after OnDraw"; });
        Tick(1, 0.0f); // the owner has started; routines below begin between frames
    }
    // The draw listener refers to this fixture, so it is cut before the members go away.
    ~RoutineTest() override { draw.Disconnect(); }

    // "<frames since startFrame>:<phase>"
    std::string Now() const {
        // A routine started between frames and resumed in the very next one gives "1:...", as the
        // frame count has by then moved one past startFrame.
        return std::to_string(engine.GetTime().FrameCount() - startFrame) + ":" + phase;
    }

    // Takes the wait by value, so it lives in the coroutine frame for as long as the routine is
    // suspended. The string behind the pointer belongs to the caller and must outlive the routine.
    template <class Wait> Routine Resumes(Wait wait, std::string* at) {
        co_await wait;
        *at = Now();
    }

    GameObject* object = nullptr;
    Probe* owner = nullptr;
    engine::Connection draw;
    std::string phase = "between frames";
    std::int64_t startFrame = 0;
};

TEST_F(RoutineTest, EachWaitResumesAtItsPoint) {
    // The 0.25 s waits show which clock counts. At full speed 0.1 s per frame passes 0.25 in frame
    // 3; at half speed 0.05 s per frame needs 5 frames. At scale 0 game time stands still and the
    // wait never ends, while the realtime wait still ends in frame 3.
    struct Case {
        const char* name;
        float scale;
        std::function<Routine(RoutineTest&, std::string*)> make;
        const char* expected; // "" = not within 10 frames
    };
    // Frames of 0.1 s: five fixed steps each; 0.25 s of game time ends in the third frame.
    const Case cases[] = {
        {"next frame", 1.0f,
         [](RoutineTest& t, std::string* at) { return t.Resumes(engine::NextFrame(), at); },
         "1:after Update"},
        {"end of frame", 1.0f,
         [](RoutineTest& t, std::string* at) { return t.Resumes(engine::EndOfFrame(), at); },
         "1:after OnDraw"},
        {"fixed step", 1.0f,
         [](RoutineTest& t, std::string* at) { return t.Resumes(engine::FixedStep(), at); },
         "1:after FixedUpdate"},
        {"seconds", 1.0f,
         [](RoutineTest& t, std::string* at) { return t.Resumes(engine::WaitSeconds(0.25f), at); },
         "3:after Update"},
        {"seconds, half speed", 0.5f,
         [](RoutineTest& t, std::string* at) { return t.Resumes(engine::WaitSeconds(0.25f), at); },
         "5:after Update"},
        {"seconds, frozen", 0.0f,
         [](RoutineTest& t, std::string* at) { return t.Resumes(engine::WaitSeconds(0.25f), at); },
         ""},
        {"realtime, frozen", 0.0f,
         [](RoutineTest& t, std::string* at) {
             return t.Resumes(engine::WaitSecondsRealtime(0.25f), at);
         },
         "3:after Update"},
        {"zero seconds", 1.0f,
         [](RoutineTest& t, std::string* at) { return t.Resumes(engine::WaitSeconds(0.0f), at); },
         "1:after Update"},
        {"until", 1.0f,
         [](RoutineTest& t, std::string* at) {
             // The predicate reads the fixture itself, which outlives the routine, and first holds
             // once the frame count is 4 past the start.
             return t.Resumes(engine::WaitUntil([&t] {
                                  return t.engine.GetTime().FrameCount() - t.startFrame >= 4;
                              }),
                              at);
         },
         "4:after Update"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.GetTime().SetTimeScale(c.scale);
        // Set before the routine starts, because Now() measures from it.
        startFrame = engine.GetTime().FrameCount();
        std::string at;
        const RoutineHandle handle = owner->StartRoutine(c.make(*this, &at));
        EXPECT_TRUE(handle.Running());
        // Stops at the first resume; the limit of 10 frames is what lets the frozen case end with
        // an empty string.
        for (int i = 0; i < 10 && at.empty(); ++i) {
            Tick(1, 0.1f);
        }
        EXPECT_EQ(at, c.expected);
        EXPECT_EQ(handle.Running(), at.empty());
        // The frozen routine is still waiting and holds a pointer to this pass's string, so it has
        // to be stopped before the string goes out of scope.
        owner->StopAllRoutines();
    }
}

// The token is a by-value parameter, so the coroutine frame owns a copy until it is destroyed,
// even though the body makes no use of it.
Routine Child(Journal* journal, Token token) {
    journal->Add("child begins");
    co_await engine::NextFrame();
    journal->Add("child middle");
    co_await engine::NextFrame();
    journal->Add("child ends");
    (void)token;
}

Routine Parent(Journal* journal, Token token) {
    journal->Add("parent begins");
    co_await Child(journal, token);
    journal->Add("parent after child");
    Routine later = Child(journal, token);
    Routine empty;
    // Awaiting an empty routine costs no frame: the second "child begins" is logged in the same
    // tick as "parent after child".
    co_await empty; // nothing to wait for
    co_await later;
    journal->Add("parent ends");
}

TEST_F(RoutineTest, NestedRoutinesRunToCompletionInsideTheirParent) {
    Journal log;
    Token token = std::make_shared<int>(0);
    const std::weak_ptr<int> alive = token;
    // Moving the token leaves the coroutine frames as its only owners; a copy kept here would stop
    // the weak pointer from ever expiring.
    const RoutineHandle handle = owner->StartRoutine(Parent(&log, std::move(token)));
    EXPECT_EQ(log.lines, (Lines{"parent begins", "child begins"})); // ran at once to the first wait
    // The first tick logs "child middle". The second ends the child, and the parent carries on in
    // that same tick up to the second child's first wait.
    Tick(2);
    EXPECT_EQ(log.lines, (Lines{"parent begins", "child begins", "child middle", "child ends",
                                "parent after child", "child begins"}));
    Tick(2);
    EXPECT_EQ(log.lines.back(), "parent ends");
    EXPECT_FALSE(handle.Running());
    EXPECT_TRUE(alive.expired());
}

// Counts one resume per frame without end. The counter is touched only after the first wait, so a
// null pointer is fine for a routine that never gets that far.
Routine Forever(Token token, int* resumes) {
    for (;;) {
        co_await engine::NextFrame();
        ++*resumes;
        (void)token;
    }
}

// Stays suspended on a child that never finishes, so the token is released only if both frames are
// destroyed.
Routine ForeverNested(Token token, int* resumes) {
    co_await Forever(token, resumes); // the child holds a token too
}

TEST_F(RoutineTest, StoppedRoutinesFreeTheirWholeChain) {
    struct Case {
        const char* name;
        std::function<void(RoutineTest&, RoutineHandle)> stop;
    };
    // Each entry ends the routine from outside, either directly or through the state or lifetime
    // of its owner, object or scene. All must have the same result.
    const Case cases[] = {
        {"StopRoutine", [](RoutineTest& t, RoutineHandle h) { t.owner->StopRoutine(h); }},
        {"StopAllRoutines", [](RoutineTest& t, RoutineHandle) { t.owner->StopAllRoutines(); }},
        {"owner disabled", [](RoutineTest& t, RoutineHandle) { t.owner->SetEnabled(false); }},
        {"object deactivated", [](RoutineTest& t, RoutineHandle) { t.object->SetActive(false); }},
        {"owner destroyed", [](RoutineTest& t, RoutineHandle) { t.owner->Destroy(); }},
        {"object destroyed", [](RoutineTest& t, RoutineHandle) { t.object->Destroy(); }},
        {"scene unloaded", [](RoutineTest& t, RoutineHandle) { t.engine.Scenes().LoadScene(1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts over with a fresh scene and owner, since the previous case may have disabled or
        // destroyed them.
        engine.Scenes().LoadScene(0);
        object = &Active().CreateObject("Owner");
        owner = &object->AddComponent<Probe>(journal, "Owner");
        Tick();
        int resumes = 0;
        Token token = std::make_shared<int>(0);
        const std::weak_ptr<int> alive = token;
        const RoutineHandle handle = owner->StartRoutine(ForeverNested(std::move(token), &resumes));
        Tick(2);
        ASSERT_EQ(resumes, 2);
        c.stop(*this, handle);
        // Three more frames in which a surviving routine would push the count beyond 2.
        Tick(3);
        EXPECT_EQ(resumes, 2);
        EXPECT_FALSE(handle.Running());
        EXPECT_TRUE(alive.expired());
        EXPECT_EQ(engine.RunningRoutineCount(), 0u);
    }
}

// A routine depends on the component that started it, not on the objects it touches. The owner
// stays active, so hiding the picture after 2 frames does not stop the count from reaching 2 + 3 =
// 5.
TEST_F(RoutineTest, ARoutineKeepsRunningWhileTheObjectItAnimatesIsHidden) {
    GameObject& picture = Active().CreateObject("Picture");
    Probe& target = picture.AddComponent<Probe>(journal, "Picture");
    // The pointer goes in as a parameter, which is copied into the coroutine frame; a lambda
    // capture would stay in the closure object and tie the routine to its lifetime.
    auto animate = [](Probe* target) -> Routine {
        for (;;) {
            co_await engine::NextFrame();
            ++target->value;
        }
    };
    owner->StartRoutine(animate(&target));
    Tick(2);
    picture.SetActive(false);
    Tick(3);
    EXPECT_EQ(target.value, 5);
    owner->StopAllRoutines();
}

TEST_F(RoutineTest, RoutinesThatStopThemselves) {
    struct Case {
        const char* name;
        std::function<void(Probe&)> selfStop;
    };
    // Here the stop comes from inside the running coroutine. Its frame cannot be destroyed under
    // the executing code, so it must survive until the next wait and be freed after that.
    const Case cases[] = {
        {"stop all", [](Probe& p) { p.StopAllRoutines(); }},
        {"disable owner", [](Probe& p) { p.SetEnabled(false); }},
        {"destroy owner", [](Probe& p) { p.GetGameObject().Destroy(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.Scenes().LoadScene(0);
        owner = &Active().CreateObject("Owner").AddComponent<Probe>(journal, "Owner");
        Tick();
        Token token = std::make_shared<int>(0);
        const std::weak_ptr<int> alive = token;
        int after = 0;
        auto body = [](Probe* self, std::function<void(Probe&)> stop, Token,
                       int* after) -> Routine {
            co_await engine::NextFrame();
            stop(*self);
            ++*after; // the rest of this step still runs
            // Never resumed, which is why the count stays at 1 after four ticks.
            co_await engine::NextFrame();
            ++*after;
        };
        const RoutineHandle handle =
            owner->StartRoutine(body(owner, c.selfStop, std::move(token), &after));
        Tick(4);
        EXPECT_EQ(after, 1);
        EXPECT_FALSE(handle.Running());
        EXPECT_TRUE(alive.expired());
    }
}

TEST_F(RoutineTest, PredicateThatStopsItsOwnRoutine) {
    Token token = std::make_shared<int>(0);
    const std::weak_ptr<int> alive = token;
    auto body = [](Probe* self, Token) -> Routine {
        // The predicate stops the routine and then returns true. The stop has to win: the body
        // must not go on to set 99, and the frame must still be freed.
        co_await engine::WaitUntil([self] {
            self->StopAllRoutines();
            return true;
        });
        self->value = 99;
    };
    owner->StartRoutine(body(owner, std::move(token)));
    Tick(2);
    EXPECT_EQ(owner->value, 0);
    EXPECT_TRUE(alive.expired());
}

TEST_F(RoutineTest, AWaitCanBeReusedEachLoop) {
    int seconds = 0;
    auto timer = [](int* seconds) -> Routine {
        // One wait object serves every pass, so each co_await has to begin a new second. If the
        // first deadline were kept, later waits would end too early and the count would exceed 3.
        engine::WaitSeconds second{1.0f};
        for (;;) {
            co_await second;
            ++*seconds;
        }
    };
    owner->StartRoutine(timer(&seconds));
    // Each second takes four ticks, so the count rises at ticks 4, 8 and 12. Steps of 0.25 add up
    // exactly in binary floating point, which makes the boundary reliable.
    Tick(12, 0.25f); // exactly 3 s: the last wait ends on the boundary
    EXPECT_EQ(seconds, 3);
    owner->StopAllRoutines();
}

TEST_F(RoutineTest, AThrowingRoutineIsLoggedAndFreed) {
    Token token = std::make_shared<int>(0);
    const std::weak_ptr<int> alive = token;
    auto body = [](Token) -> Routine {
        // The wait moves the throw into a tick, so the exception has to be caught there and not
        // leave Tick.
        co_await engine::NextFrame();
        throw std::runtime_error("broken");
    };
    engine::Log::ClearRecent();
    const RoutineHandle handle = owner->StartRoutine(body(std::move(token)));
    Tick();
    EXPECT_FALSE(handle.Running());
    EXPECT_TRUE(alive.expired());
    ASSERT_EQ(engine::Log::Recent().size(), 1u);
    EXPECT_NE(engine::Log::Recent()[0].text.find("broken"), std::string::npos);
}

TEST_F(RoutineTest, StartIsRefusedOnAnInactiveOwnerAndUnstartedRoutinesAreFreed) {
    Token token = std::make_shared<int>(0);
    const std::weak_ptr<int> alive = token;
    owner->SetEnabled(false);
    engine::Log::ClearRecent();
    // A refused start returns a handle that is not running, destroys the routine passed in and
    // logs one entry.
    const RoutineHandle handle = owner->StartRoutine(Forever(std::move(token), nullptr));
    EXPECT_FALSE(handle.Running());
    EXPECT_TRUE(alive.expired());
    EXPECT_EQ(engine::Log::Recent().size(), 1u);

    Token unused = std::make_shared<int>(0);
    // Going out of scope without being handed to an owner is enough to destroy the coroutine frame
    // and its token.
    const std::weak_ptr<int> unusedAlive = unused;
    { Routine never = Forever(std::move(unused), nullptr); }
    EXPECT_TRUE(unusedAlive.expired());
}

} // namespace
