/*
 * Tests how scenes are registered, loaded, replaced and torn down. The fixture registers three
 * scenes whose builders each create one object with a journalling probe, so the journal shows the
 * order of teardown and build. A load requested between frames takes effect at once, while one
 * requested during a frame or a build is held back until a frame completes. Handles are used to
 * tell whether an object has been freed.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "tests/engine/core/CoreProbe.h"

#include <gtest/gtest.h>

using core_test::EngineFixture;
using core_test::Journal;
using core_test::Probe;
using engine::GameObject;
using engine::Handle;
using Lines = std::vector<std::string>;

namespace {

class SceneManagerTest : public ::testing::Test, public EngineFixture {
protected:
    SceneManagerTest() {
        RegisterScenes({{0, "Menu"}, {1, "Game"}, {2, "Shop"}});
        for (int number : {0, 1, 2}) {
            // The hook is looked up when the scene is built, not here, so a test can set it after
            // the fixture exists. Scene 2, for example, gets an object "S2" whose probe holds 20.
            builders[number] = [this, number](engine::Scene& scene) {
                const std::string label = "S" + std::to_string(number);
                scene.CreateObject(label).AddComponent<Probe>(journal, label).value = number * 10;
                if (onBuild) {
                    onBuild(scene);
                }
            };
        }
    }
    std::function<void(engine::Scene&)> onBuild;
};

TEST_F(SceneManagerTest, LoadsByNumberAndByName) {
    EXPECT_EQ(engine.Scenes().ActiveSceneNumber(), -1);
    EXPECT_EQ(engine.Scenes().ActiveSceneName(), "");
    ASSERT_TRUE(engine.Scenes().LoadScene(1));
    EXPECT_EQ(engine.Scenes().ActiveSceneNumber(), 1);
    EXPECT_EQ(engine.Scenes().ActiveSceneName(), "Game");
    ASSERT_NE(Active().FindObject("S1"), nullptr);

    ASSERT_TRUE(engine.Scenes().LoadScene("Shop"));
    EXPECT_EQ(engine.Scenes().ActiveSceneNumber(), 2);
    EXPECT_EQ(Active().FindObject("S1"), nullptr);
    // Only "S2" is left, so the Game scene's object was really freed and not just hidden from the
    // lookup.
    EXPECT_EQ(engine.LiveObjectCount(), 1u);
    EXPECT_EQ(engine.Scenes().NumberOf("Menu"), 0);
    EXPECT_FALSE(engine.Scenes().NumberOf("Nowhere").has_value());
}

TEST_F(SceneManagerTest, UnloadOrderAndUnloadedEventSeesTheOldObjects) {
    engine.Scenes().LoadScene(0);
    Active().FindObject("S0")->CreateChild("Child").AddComponent<Probe>(journal, "C");
    Handle<Probe> old(Active().FindObject("S0")->GetComponent<Probe>());
    // Three outcomes stay distinguishable: -1 if the listener never ran, -2 if the handle was
    // already dead, and 0, the value of the S0 probe, if the object could still be read.
    int valueSeen = -1;
    // Declared after the locals the listener refers to, so it is destroyed before them.
    engine::ScopedConnections connections;
    connections += engine.Scenes().OnSceneUnloaded.Add([&](int number, const std::string& name) {
        journal.Add("unloaded " + std::to_string(number) + " " + name);
        valueSeen = old ? old->value : -2; // destroyed but not yet freed
    });
    journal.lines.clear();
    engine.Scenes().LoadScene(1);
    // Each object is disabled and then destroyed, parent before child. The event follows, and only
    // then does the new scene's object wake.
    EXPECT_EQ(journal.lines, (Lines{"S0.OnDisable", "S0.OnDestroy", "C.OnDisable", "C.OnDestroy",
                                    "unloaded 0 Menu", "S1.Awake", "S1.OnEnable"}));
    EXPECT_EQ(valueSeen, 0);
    EXPECT_EQ(old, nullptr);
}

TEST_F(SceneManagerTest, PersistentObjectsSurviveLoads) {
    engine.Scenes().LoadScene(0);
    GameObject& kept = Active().CreateObject("Kept");
    Probe& probe = kept.AddComponent<Probe>(journal, "K");
    kept.DontDestroyOnLoad();
    Handle<GameObject> handle(&kept);
    engine.Scenes().LoadScene(1);
    engine.Scenes().LoadScene(2);
    Tick();
    ASSERT_EQ(handle.Get(), &kept);
    EXPECT_EQ(&engine.Scenes().PersistentScene(), &kept.GetScene());
    // The two loads happen outside a frame and run no updates, so the single tick accounts for
    // Start and the one Update. The journal holds no OnDisable or OnDestroy, and no second Awake.
    EXPECT_EQ(probe.updates, 1);
    EXPECT_EQ(journal.With("K."),
              (Lines{"K.Awake", "K.OnEnable", "K.Start", "K.Update", "K.LateUpdate"}));
}

TEST_F(SceneManagerTest, UnknownScenesAreLoggedAndChangeNothing) {
    engine.Scenes().LoadScene(0);
    for (bool byName : {false, true}) {
        SCOPED_TRACE(byName ? "by name" : "by number");
        // Cleared on each pass, so the single entry expected below belongs to this failed load.
        engine::Log::ClearRecent();
        EXPECT_FALSE(byName ? engine.Scenes().LoadScene("Nowhere") : engine.Scenes().LoadScene(7));
        ASSERT_EQ(engine::Log::Recent().size(), 1u);
        EXPECT_EQ(engine::Log::Recent()[0].level, engine::LogLevel::Error);
        EXPECT_EQ(engine::Log::Recent()[0].text.rfind("[SceneManager] ", 0), 0u);
        // Gives a load that was queued by mistake the chance to show itself.
        Tick();
        EXPECT_EQ(engine.Scenes().ActiveSceneNumber(), 0);
        EXPECT_FALSE(engine.Scenes().PendingLoad().has_value());
    }
}

TEST_F(SceneManagerTest, ClashingRegistrationsAreRefused) {
    // Number 0 is taken here, and the name "Menu" in the next call; either clash is enough to
    // refuse. The refused attempt must leave 9 free for the last registration.
    EXPECT_FALSE(engine.Scenes().Register(0, "Other", [](engine::Scene&) {}));
    EXPECT_FALSE(engine.Scenes().Register(9, "Menu", [](engine::Scene&) {}));
    EXPECT_FALSE(engine.Scenes().HasScene(9));
    EXPECT_TRUE(engine.Scenes().Register(9, "Extra", [](engine::Scene&) {}));
}

TEST_F(SceneManagerTest, LoadDuringAFrameSwitchesAtItsEnd) {
    engine.Scenes().LoadScene(0);
    bool stillMenuAfterRequest = false;
    // Requests the load in the middle of a frame. The old scene must still be active right after
    // the call and still get its LateUpdate, so teardown makes up the last lines of its journal.
    Active().FindObject("S0")->GetComponent<Probe>()->on["Update"] = [&](Probe&) {
        engine.Scenes().LoadScene("Game");
        stillMenuAfterRequest = engine.Scenes().ActiveSceneNumber() == 0;
    };
    Tick();
    EXPECT_TRUE(stillMenuAfterRequest);
    EXPECT_EQ(engine.Scenes().ActiveSceneNumber(), 1);
    // The old scene finished its frame before it was torn down.
    const Lines old = journal.With("S0.");
    EXPECT_EQ(Lines(old.end() - 3, old.end()),
              (Lines{"S0.LateUpdate", "S0.OnDisable", "S0.OnDestroy"}));
}

TEST_F(SceneManagerTest, LoadAskedForWhileBuildingWaitsForTheNextFrame) {
    onBuild = [&](engine::Scene& scene) {
        // Limits the request to the first scene, so that building scene 2 does not ask for another
        // load.
        if (scene.Number() == 0) {
            engine.Scenes().LoadScene(2);
        }
    };
    engine.Scenes().LoadScene(0);
    EXPECT_EQ(engine.Scenes().ActiveSceneNumber(), 0); // the first build finished undisturbed
    EXPECT_EQ(engine.Scenes().PendingLoad(), 2);
    Tick();
    EXPECT_EQ(engine.Scenes().ActiveSceneNumber(), 2);
}

TEST_F(SceneManagerTest, ReloadingTheActiveSceneRebuildsIt) {
    engine.Scenes().LoadScene(0);
    GameObject* first = Active().FindObject("S0");
    Handle<GameObject> handle(first);
    engine.Scenes().LoadScene(0);
    // The handle shows that the first object is gone. Comparing raw pointers would prove nothing,
    // as the rebuilt object may get the same address.
    EXPECT_EQ(handle, nullptr);
    EXPECT_NE(Active().FindObject("S0"), nullptr);
}

} // namespace
