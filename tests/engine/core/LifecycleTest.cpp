/*
 * Pins down when the engine calls a component and in which order, from Awake to OnDestroy. Probes
 * write each call into the fixture's journal, and hooks on those calls create, disable or destroy
 * things in the middle of a frame. The journals show a frame running fixed steps first, then
 * pending Starts, then Updates and LateUpdates, with destruction at the end. Awake and OnEnable
 * run as soon as a component is added to an active object. Later tests cover pause, shutdown,
 * finding overridden calls, and the rule of one current engine.
 */
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "tests/engine/core/CoreProbe.h"

#include <gtest/gtest.h>

using core_test::EngineFixture;
using core_test::Journal;
using core_test::Probe;
using engine::GameObject;
using engine::Handle;
using Lines = std::vector<std::string>;

namespace {

// Public: the case tables reach into it from lambdas.
class LifecycleTest : public ::testing::Test, public EngineFixture {
public:
    LifecycleTest() {
        RegisterScenes({{0, "First"}, {1, "Second"}});
        engine.Scenes().LoadScene(0);
    }
    // Installs the hooks in the configuring callback, which runs before Awake. Set after
    // AddComponent returned, they would miss Awake and OnEnable.
    Probe& AddProbe(GameObject& object, const std::string& label,
                    std::map<std::string, std::function<void(Probe&)>> hooks = {}) {
        return object.AddComponentWith<Probe>([&](Probe& p) { p.on = std::move(hooks); }, journal,
                                              label);
    }
};

TEST_F(LifecycleTest, CallsRunInLifecycleOrder) {
    GameObject& object = Active().CreateObject("O");
    AddProbe(object, "A");
    EXPECT_EQ(journal.lines, (Lines{"A.Awake", "A.OnEnable"})); // at once, outside any frame

    Tick(1, 0.02f); // Start comes after this frame's fixed step, so no FixedUpdate yet
    Tick(1, 0.02f);
    engine.SendPause(true);
    engine.SendQuit();
    object.Destroy();
    // A frame of zero length runs no fixed step but still flushes destroyed objects. The marked
    // object gets no further Update.
    Tick(1, 0.0f);
    EXPECT_EQ(journal.lines, (Lines{"A.Awake", "A.OnEnable", "A.Start", "A.Update", "A.LateUpdate",
                                    "A.FixedUpdate", "A.Update", "A.LateUpdate", "A.Pause(true)",
                                    "A.Quit", "A.OnDisable", "A.OnDestroy"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
    GameObject& killer = Active().CreateObject("Killer");
    GameObject& victim = Active().CreateObject("Victim");
    victim.CreateChild("Child").CreateChild("Grandchild");
    Handle<GameObject> victimHandle(&victim);
    // Filled in below, after K has been created, so that K stands before V in the update order.
    // K's hook captures it by reference and reads it during the tick.
    Handle<Probe> victimProbe;
    bool aliveDuringFrame = false;
    bool wholeInOnDestroy = false;
    AddProbe(killer, "K", {{"Update", [&](Probe&) {
                                if (victimHandle) {
                                    victimHandle->Destroy();
                                    // Evaluated right after Destroy, in the same Update: both
                                    // handles still resolve, because the call only marks the
                                    // object.
                                    aliveDuringFrame =
                                        victimHandle != nullptr && victimProbe != nullptr;
                                }
                            }}});
    victimProbe = &AddProbe(victim, "V", {{"OnDestroy", [&](Probe&) {
                                               // Still whole while its own callbacks run.
                                               wholeInOnDestroy =
                                                   victimHandle && victimHandle->ChildCount() == 1;
                                           }}});
    const std::size_t before = engine.LiveObjectCount();
    Tick(1, 0.01f);
    EXPECT_TRUE(aliveDuringFrame);
    EXPECT_TRUE(wholeInOnDestroy);
    EXPECT_EQ(victimHandle, nullptr);
    EXPECT_EQ(victimProbe, nullptr);
    // Victim, Child and Grandchild; components have a count of their own.
    EXPECT_EQ(engine.LiveObjectCount(), before - 3);
    // K updates first and marks V, so V's Update and LateUpdate of that frame are skipped.
    EXPECT_EQ(journal.With("V."),
              (Lines{"V.Awake", "V.OnEnable", "V.Start", "V.OnDisable", "V.OnDestroy"}));
}

TEST_F(LifecycleTest, DestroyingOneComponentKeepsTheObject) {
    GameObject& object = Active().CreateObject("O");
    Probe& a = AddProbe(object, "A");
    AddProbe(object, "B");
    a.Destroy();
    EXPECT_TRUE(a.IsMarkedForDestroy());
    EXPECT_EQ(object.GetComponents<Probe>().size(), 1u); // lookups skip marked components
    // The marked component still occupies its place until the tick removes it, although lookups
    // already pass over it.
    EXPECT_EQ(object.ComponentCount(), 2u);
    Tick();
    EXPECT_EQ(object.ComponentCount(), 1u);
    // It was marked before its first frame, so Start and Update are missing, but it had been
    // enabled and so gets OnDisable and OnDestroy.
    EXPECT_EQ(journal.With("A."), (Lines{"A.Awake", "A.OnEnable", "A.OnDisable", "A.OnDestroy"}));
    EXPECT_EQ(journal.With("B.").back(), "B.LateUpdate");
}

TEST_F(LifecycleTest, OnDestroyMayDestroyMoreWithinTheSameFlush) {
    GameObject& first = Active().CreateObject("First");
    GameObject& second = Active().CreateObject("Second");
    Handle<GameObject> secondHandle(&second);
    // Marks Second while the flush is already running. The single Tick below is enough only if the
    // flush goes on until nothing is left marked.
    AddProbe(first, "F", {{"OnDestroy", [&](Probe&) { secondHandle->Destroy(); }}});
    AddProbe(second, "S");
    first.Destroy();
    Tick();
    EXPECT_EQ(secondHandle, nullptr);
    EXPECT_EQ(journal.With("S.").back(), "S.OnDestroy");
}

TEST_F(LifecycleTest, ObjectsCreatedDuringUpdateFirstUpdateNextFrame) {
    GameObject& spawner = Active().CreateObject("Spawner");
    AddProbe(spawner, "A", {{"Update", [&](Probe& self) {
                                 // Spawns in the first Update alone; otherwise a second object
                                 // would appear in the frame being checked.
                                 if (self.updates == 1) {
                                     AddProbe(Active().CreateObject("Spawned"), "C");
                                 }
                             }}});
    Tick(1, 0.0f); // zero-length frames: no fixed steps in the journal
    journal.lines.clear();
    Tick(1, 0.0f);
    // C was created in the frame before and starts now. Starts run ahead of all Updates, so
    // C.Start comes before A.Update although A is older.
    EXPECT_EQ(journal.lines,
              (Lines{"C.Start", "A.Update", "C.Update", "A.LateUpdate", "C.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentsAddedAnywhereInAFrameStartOnTheNextOne) {
    struct Case {
        const char* name;
        // Arranges for addB to run in one phase of a coming frame, either through a hook on the
        // creator or through the main thread queue.
        std::function<void(LifecycleTest&, Probe& creator, std::function<void()> addB)> arm;
    };
    const Case cases[] = {
        {"queued work",
         [](LifecycleTest& t, Probe&, auto addB) { t.engine.MainThread().Post(addB); }},
        {"FixedUpdate", [](LifecycleTest&, Probe& a,
                           auto addB) { a.on["FixedUpdate"] = [addB](Probe&) { addB(); }; }},
        {"Start",
         [](LifecycleTest&, Probe& a, auto addB) { a.on["Start"] = [addB](Probe&) { addB(); }; }},
        {"Update",
         [](LifecycleTest&, Probe& a, auto addB) { a.on["Update"] = [addB](Probe&) { addB(); }; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& object = Active().CreateObject("O");
        Probe& creator = AddProbe(object, "A");
        bool added = false;
        c.arm(*this, creator, [&] {
            // Hooks on Update and FixedUpdate run again in later frames, so the flag keeps B from
            // being added twice.
            if (!added) {
                added = true;
                AddProbe(object, "B");
            }
        });
        // Phases are reached at different times: A's FixedUpdate cannot run before the second
        // frame, because the first fixed step comes before A has started.
        for (int i = 0; i < 3 && !added; ++i) {
            Tick(1, engine::Time::FixedDeltaTime);
        }
        ASSERT_TRUE(added);
        // Whichever phase added it, B gets nothing beyond Awake and OnEnable in that frame.
        EXPECT_EQ(journal.With("B."), (Lines{"B.Awake", "B.OnEnable"}));
        Tick(1, engine::Time::FixedDeltaTime);
        // This frame is one fixed step long, yet B has no FixedUpdate: the step ran before
        // B.Start.
        EXPECT_EQ(journal.With("B."),
                  (Lines{"B.Awake", "B.OnEnable", "B.Start", "B.Update", "B.LateUpdate"}));
        object.Destroy();
        // Removes the object, and with it the hooks that refer to this pass's locals. The journal
        // is cleared afterwards because the destruction writes lines too.
        Tick(1, 0.0f);
        journal.lines.clear();
    }
}

TEST_F(LifecycleTest, InactiveObjectsAwakenOnFirstActivation) {
    GameObject& parent = Active().CreateObject("Parent");
    parent.SetActive(false);
    GameObject& child = parent.CreateChild("Child");
    AddProbe(child, "C");
    Tick();
    EXPECT_TRUE(journal.lines.empty());
    // The child's own flag is on; its inactive parent is what holds back Awake.
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());

    parent.SetActive(true);
    parent.SetActive(false);
    parent.SetActive(true);
    Tick();
    // On, off, on gives one Awake and then OnEnable, OnDisable, OnEnable. Start waits for the
    // tick.
    EXPECT_EQ(journal.lines, (Lines{"C.Awake", "C.OnEnable", "C.OnDisable", "C.OnEnable", "C.Start",
                                    "C.Update", "C.LateUpdate"}));
}

TEST_F(LifecycleTest, NeverActivatedComponentsGetNoDestroyCalls) {
    GameObject& object = Active().CreateObject("O");
    object.SetActive(false);
    AddProbe(object, "A");
    object.Destroy();
    Tick();
    // Awake never ran, so OnDisable and OnDestroy are left out as well.
    EXPECT_TRUE(journal.lines.empty());
}

TEST_F(LifecycleTest, DisablingSkipsUpdatesAndReenablingDoesNotStartAgain) {
    GameObject& object = Active().CreateObject("O");
    Probe& probe = AddProbe(object, "A");
    Tick(1, 0.0f);
    probe.SetEnabled(false);
    EXPECT_FALSE(probe.IsActiveAndEnabled());
    // Three frames pass without a line from A; the journal below goes straight from LateUpdate to
    // OnDisable and OnEnable.
    Tick(3, 0.0f);
    probe.SetEnabled(true);
    Tick(1, 0.0f);
    EXPECT_EQ(journal.lines, (Lines{"A.Awake", "A.OnEnable", "A.Start", "A.Update", "A.LateUpdate",
                                    "A.OnDisable", "A.OnEnable", "A.Update", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledBeforeStartStartsWhenEnabled) {
    GameObject& object = Active().CreateObject("O");
    Probe& probe = AddProbe(object, "A");
    probe.SetEnabled(false);
    Tick(2);
    probe.SetEnabled(true);
    Tick();
    // Start stayed pending through the two disabled frames and ran in the first frame after
    // enabling.
    EXPECT_EQ(journal.lines, (Lines{"A.Awake", "A.OnEnable", "A.OnDisable", "A.OnEnable", "A.Start",
                                    "A.Update", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, CallbackThatDeactivatesItsOwnObjectMidActivation) {
    GameObject& parent = Active().CreateObject("Parent");
    parent.SetActive(false);
    // Switches the object off while it is still being switched on, so the activation has to check
    // the state again after each callback before going on to B and the child.
    AddProbe(parent, "A", {{"OnEnable", [&](Probe&) { parent.SetActive(false); }}});
    AddProbe(parent, "B");
    AddProbe(parent.CreateChild("Child"), "C");
    parent.SetActive(true);
    // A's OnEnable turned the object off again: B and the child were never enabled.
    EXPECT_EQ(journal.lines, (Lines{"A.Awake", "A.OnEnable", "A.OnDisable"}));
    EXPECT_FALSE(parent.ActiveSelf());
    EXPECT_FALSE(parent.Child(0).ActiveInHierarchy());
}

TEST_F(LifecycleTest, AddComponentWithConfiguresBeforeAwake) {
    int seenInAwake = 0;
    Active().CreateObject("O").AddComponentWith<Probe>(
        [&](Probe& p) {
            p.value = 7;
            // Reads the value from inside Awake: 7 shows that the callback ran first, and 0 would
            // mean that Awake came before it.
            p.on["Awake"] = [&](Probe& self) { seenInAwake = self.value; };
            // The component is already attached here, so a callback may use its object.
            EXPECT_EQ(p.GetGameObject().Name(), "O");
        },
        journal, "A");
    EXPECT_EQ(seenInAwake, 7);
}

TEST_F(LifecycleTest, PauseReachesActiveEnabledComponentsPersistentSceneFirst) {
    GameObject& kept = Active().CreateObject("Kept");
    AddProbe(Active().CreateObject("Scene"), "S");
    AddProbe(kept, "P");
    // S was added before P, so it is the move to the persistent scene that puts P first in the
    // journal.
    kept.DontDestroyOnLoad();
    Probe& disabled = AddProbe(Active().CreateObject("Off"), "D");
    disabled.SetEnabled(false);
    GameObject& inactive = Active().CreateObject("Inactive");
    AddProbe(inactive, "I");
    inactive.SetActive(false);
    journal.lines.clear();
    engine.SendPause(true);
    engine.SendPause(false);
    EXPECT_EQ(journal.lines,
              (Lines{"P.Pause(true)", "S.Pause(true)", "P.Pause(false)", "S.Pause(false)"}));
}

TEST_F(LifecycleTest, ShutdownQuitsThenTearsDownActiveThenPersistentOnce) {
    GameObject& kept = Active().CreateObject("Kept");
    AddProbe(kept, "P");
    kept.DontDestroyOnLoad();
    AddProbe(Active().CreateObject("Scene"), "S");
    int unloads = 0;
    auto connection =
        engine.Scenes().OnSceneUnloaded.Add([&](int, const std::string&) { ++unloads; });
    Tick();
    journal.lines.clear();
    engine.Shutdown();
    // The second call must do nothing: the journal holds each line once and the unload is counted
    // once.
    engine.Shutdown();
    // The two phases run in opposite orders: quit reaches the persistent scene first, while the
    // teardown takes the active scene first, so kept objects outlive those of the scene.
    EXPECT_EQ(journal.lines, (Lines{"P.Quit", "S.Quit", "S.OnDisable", "S.OnDestroy", "P.OnDisable",
                                    "P.OnDestroy"}));
    EXPECT_EQ(unloads, 1);
    EXPECT_EQ(engine.LiveObjectCount(), 0u);
    EXPECT_EQ(engine.LiveComponentCount(), 0u);
    EXPECT_EQ(engine.Scenes().ActiveScene(), nullptr);
    // After shutdown a scene that is still registered can no longer be loaded, and the call
    // reports this by returning false.
    EXPECT_FALSE(engine.Scenes().LoadScene(0));
}

// The frame loop only visits types that override a per-frame call; an override must be found
// wherever it is declared and whatever its access.
struct Counting : engine::Component {
    int calls = 0;
};
struct ProtectedUpdate : Counting {
protected:
    void Update() override { ++calls; }
};
// Declares no Update itself, so the override must be found in its base class.
struct InheritsUpdate final : ProtectedUpdate {};
struct PublicLateUpdate final : Counting {
    void LateUpdate() override { ++calls; }
};
struct PrivateFixedUpdate final : Counting {
private:
    // Private here, but still reached through the virtual call from the base class.
    void FixedUpdate() override { ++calls; }
};

TEST_F(LifecycleTest, EveryOverrideIsCalledWhereverItIsDeclared) {
    GameObject& object = Active().CreateObject("O");
    // Three frames of one fixed step each; fixed steps come before Start, so the first is missed.
    const std::pair<Counting*, int> expected[] = {{&object.AddComponent<ProtectedUpdate>(), 3},
                                                  {&object.AddComponent<InheritsUpdate>(), 3},
                                                  {&object.AddComponent<PublicLateUpdate>(), 3},
                                                  {&object.AddComponent<PrivateFixedUpdate>(), 2}};
    Tick(3, engine::Time::FixedDeltaTime);
    for (const auto& [counter, calls] : expected) {
        // Counting is polymorphic, so typeid names the actual type, and a failure shows which
        // override was missed.
        EXPECT_EQ(counter->calls, calls) << typeid(*counter).name();
    }
    EXPECT_EQ(engine.LiveComponentCount(), 4u);
}

// Uses no fixture, since the fixture owns an engine and TryCurrent would not be null at the start.
TEST(EngineTest, OneCurrentEngineAtATime) {
    EXPECT_EQ(engine::Engine::TryCurrent(), nullptr);
    {
        engine::Engine first;
        EXPECT_EQ(&engine::Engine::Current(), &first);
        engine::Log::ClearRecent();
        {
            engine::Engine second;
            // A second engine can be constructed, but the first stays current and an error is
            // logged.
            EXPECT_EQ(&engine::Engine::Current(), &first);
            ASSERT_FALSE(engine::Log::Recent().empty());
            EXPECT_EQ(engine::Log::Recent().back().level, engine::LogLevel::Error);
        }
        // Destroying the second engine must not clear the entry, which still belongs to the first.
        EXPECT_EQ(engine::Engine::TryCurrent(), &first);
    }
    EXPECT_EQ(engine::Engine::TryCurrent(), nullptr);
}

} // namespace
