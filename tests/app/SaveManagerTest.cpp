/*
 * Runs the real save store inside a test engine and checks the files, preference markers and
 * values that come out of it. The fixture's scene builder creates a store and, if wanted, an owner
 * that registers, listens for its data and asks for it while it is being created. Tests change the
 * owner's coins, trigger a save by call, pause, scene change or restart, and then read the file or
 * load it into a new owner. The builder reads the fixture's flags on each scene load, so a test
 * must set them before calling LoadScene.
 */
#include "app/SaveManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/json/Base64.h"
#include "support/EngineHarness.h"
#include "support/SaveProbe.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using Larkspur::SaveManager;
using testing_support::EngineHarness;
using testing_support::SaveProbe;

namespace {

// A file that can't be opened gives an empty string rather than an error, so tests that care about
// absence ask the file system instead.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The stream is a temporary, so the file is flushed and closed by the end of the statement and can
// be loaded straight away. Existing content is replaced.
void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// An owner that follows the store's calling order at creation and records what it was given.
class Owner final : public engine::Component, public Larkspur::ISaveable {
public:
    explicit Owner(std::string id) : id(std::move(id)) {}
    std::string SaveId() const override { return id; }
    // Returns only the inner state. The store wraps it under the id, so 200 coins end up as
    // {"coins_manager":{"num_coins":200}}.
    engine::JSONNode Save() override {
        engine::JSONNode state = engine::JSONNode::MakeObject();
        state.Set("num_coins", engine::JSONNode(coins));
        return state;
    }
    // The default that remains when the store delivers null, so reading 200 after a load means
    // nothing was restored.
    int coins = 200;
    int deliveries = 0;
    bool gotNull = false;

protected:
    // The handler must be connected before LoadSave, because the answer arrives through the event
    // before creation finishes; connected later, it would miss its only delivery.
    void Awake() override {
        auto* store = SaveManager::Instance();
        store->Register(this);
        connection =
            store->OnFileLoaded.Add([this](const std::string& key, const engine::JSONNode& value) {
                // All owners share this one event, so each has to pick out its own id.
                if (key != id) {
                    return;
                }
                ++deliveries;
                gotNull = value == nullptr;
                if (!gotNull) {
                    coins = value["num_coins"].AsInt();
                }
                // One delivery is enough. Staying connected would let a later load of the same id,
                // by another owner, overwrite this owner's coins.
                connection.Disconnect();
            });
        store->LoadSave(*this);
    }
    // At shutdown the store may be destroyed before its owners, so its existence is checked before
    // it is asked for.
    void OnDestroy() override {
        if (SaveManager::Exists()) {
            SaveManager::Instance()->Remove(this);
        }
    }

private:
    std::string id;
    engine::Connection connection;
};

class SaveManagerTest : public ::testing::Test {
protected:
    SaveManagerTest() {
        harness.builder = [this](engine::Scene& scene) {
            // The store comes first because the owner looks it up while being created, and the
            // encryption flag is set before that owner loads anything.
            scene.CreateObject("SaveManager").AddComponent<SaveManager>().useEncryption = encrypt;
            if (withOwner) {
                owner = &scene.CreateObject("Wallet").AddComponent<Owner>("coins_manager");
            }
        };
    }
    SaveManager& Store() { return *SaveManager::Instance(); }
    std::filesystem::path FileOf(const std::string& id) {
        return harness.DataDir() / (id + ".json");
    }

    EngineHarness harness;
    bool encrypt = true;
    bool withOwner = true;
    // Replaced each time a scene with an owner is loaded; the component from the previous scene is
    // destroyed, so don't keep a copy of this pointer across a load.
    Owner* owner = nullptr;
};

} // namespace

// Loading alone creates no file. The first save writes both the file and the preference marker,
// where 1 stands for the encoded form.
TEST_F(SaveManagerTest, FirstRunDeliversNullThenSaveWritesEncodedFileAndMarker) {
    harness.LoadScene(0);
    EXPECT_EQ(owner->deliveries, 1);
    EXPECT_TRUE(owner->gotNull);
    EXPECT_FALSE(std::filesystem::exists(FileOf("coins_manager")));

    ASSERT_TRUE(Store().Save());
    EXPECT_EQ(ReadText(FileOf("coins_manager")),
              engine::Base64Encode(R"({"coins_manager":{"num_coins":200}})"));
    EXPECT_EQ(harness.Prefs().GetInt("save_coins_manager"), 1);
    EXPECT_EQ(Store().SavePath("coins_manager"),
              (harness.DataDir() / "coins_manager.json").string());
}

// The two rounds use different amounts, 1234 and 77, so a file left over from the encoded round
// cannot satisfy the plain one.
TEST_F(SaveManagerTest, StateSurvivesARestartInBothForms) {
    for (bool encoded : {true, false}) {
        SCOPED_TRACE(encoded ? "encoded" : "plain");
        encrypt = encoded;
        harness.LoadScene(0);
        owner->coins = encoded ? 1234 : 77;
        harness.Restart(); // quit: the store saves as it is destroyed
        harness.LoadScene(0);
        EXPECT_FALSE(owner->gotNull);
        EXPECT_EQ(owner->coins, encoded ? 1234 : 77);
        harness.Restart();
    }
}

// A missing marker reads as 0 and the file is taken as plain text. Loading leaves the marker
// alone; only the save switches the file and the marker to the encoded form.
TEST_F(SaveManagerTest, PlainFileWithoutMarkerIsReadThenRewrittenEncoded) {
    WriteText(FileOf("coins_manager"), R"({"coins_manager":{"num_coins":42}})");
    harness.LoadScene(0);
    EXPECT_EQ(owner->coins, 42);
    EXPECT_EQ(harness.Prefs().GetInt("save_coins_manager"), 0);
    Store().Save();
    EXPECT_EQ(harness.Prefs().GetInt("save_coins_manager"), 1);
    EXPECT_EQ(*engine::Base64Decode(ReadText(FileOf("coins_manager"))),
              R"({"coins_manager":{"num_coins":42}})");
}

TEST_F(SaveManagerTest, WriterFormatForListsBooleansAndEmptyLists) {
    encrypt = false;
    withOwner = false;
    harness.LoadScene(0);
    // The values are chosen to expose reordering: 3, 1, 2 is unsorted and the keys are not
    // alphabetical, so the exact text below holds only if insertion order is kept and no spaces
    // are added.
    struct Shapes final : engine::Component, Larkspur::ISaveable {
        std::string SaveId() const override { return "shapes"; }
        engine::JSONNode Save() override {
            engine::JSONNode state = engine::JSONNode::MakeObject();
            engine::JSONNode list = engine::JSONNode::MakeArray();
            for (int i : {3, 1, 2}) {
                list.Add(engine::JSONNode(i));
            }
            state.Set("list", list);
            state.Set("flag", engine::JSONNode(false));
            state.Set("empty", engine::JSONNode::MakeArray());
            state.Set("word", engine::JSONNode("ABC"));
            return state;
        }
    };
    auto& shapes =
        harness.Engine().Scenes().ActiveScene()->CreateObject("S").AddComponent<Shapes>();
    Store().Register(&shapes);
    Store().Save();
    EXPECT_EQ(ReadText(FileOf("shapes")),
              R"({"shapes":{"list":[3,1,2],"flag":false,"empty":[],"word":"ABC"}})");
}

// Remove doesn't drop the object at once. The state is read at the next save, so the file gets
// version 3 and not the 2 that was current at removal; version 4 is never written. A single Remove
// also ends both registrations.
TEST_F(SaveManagerTest, RemovedObjectIsWrittenOnceMoreThenDropped) {
    withOwner = false;
    harness.LoadScene(0);
    auto& probe =
        harness.Engine().Scenes().ActiveScene()->CreateObject("P").AddComponent<SaveProbe>("probe");
    Store().Register(&probe);
    Store().Register(&probe);
    probe.version = 1;
    Store().Save();
    EXPECT_EQ(probe.saveCalls, 2); // registered twice: written twice

    probe.version = 2;
    Store().Remove(&probe);
    probe.version = 3;
    Store().Save();
    const std::string afterRemoval = ReadText(FileOf("probe"));
    probe.version = 4;
    Store().Save();
    EXPECT_EQ(ReadText(FileOf("probe")), afterRemoval);
    EXPECT_EQ(SaveProbe::VersionOf(
                  (*engine::JSONNode::Parse(*engine::Base64Decode(afterRemoval)))["probe"], 3),
              3);
}

TEST_F(SaveManagerTest, SceneUnloadWritesTheFinalStateOfItsDestroyedOwner) {
    harness.LoadScene(0);
    owner->coins = 555;
    harness.LoadScene(1); // the owner removes itself as it is destroyed; the unload save writes it
    EXPECT_EQ(*engine::Base64Decode(ReadText(FileOf("coins_manager"))),
              R"({"coins_manager":{"num_coins":555}})");
    // The builder has pointed owner at a new component by now, whose coins would be 200 had
    // nothing been loaded.
    EXPECT_EQ(owner->coins, 555); // the new scene's owner read it back
}

TEST_F(SaveManagerTest, CheckSaveArmsAfterThreeHundredSecondsOfGameTime) {
    harness.LoadScene(0);
    // Raises the limit on a single frame's time so that each one-second tick counts in full.
    harness.Engine().GetTime().SetMaximumDeltaTime(1.0f);
    Store().Save();
    harness.Tick(299, 1.0f);
    EXPECT_EQ(Store().TimeSinceLastSave(), 299);
    // Changed before the refused check, so the 9 found in the file at the end was written by the
    // second, accepted check.
    owner->coins = 9;
    EXPECT_FALSE(Store().CheckSave());
    // Five more seconds would make 304, but the counter stops at 300, which is also the first
    // value at which CheckSave saves and starts again from 0.
    harness.Tick(5, 1.0f);
    EXPECT_EQ(Store().TimeSinceLastSave(), 300); // held at the limit
    EXPECT_TRUE(Store().CheckSave());
    EXPECT_EQ(Store().TimeSinceLastSave(), 0);
    EXPECT_EQ(*engine::Base64Decode(ReadText(FileOf("coins_manager"))),
              R"({"coins_manager":{"num_coins":9}})");
}

// The coins change between pause and resume, so a save on resume would put 1 in the file instead
// of the 200 written at the pause.
TEST_F(SaveManagerTest, PauseSavesAndResumeDoesNot) {
    harness.LoadScene(0);
    harness.Engine().SendPause(true);
    ASSERT_TRUE(std::filesystem::exists(FileOf("coins_manager")));
    owner->coins = 1;
    harness.Engine().SendPause(false);
    EXPECT_EQ(*engine::Base64Decode(ReadText(FileOf("coins_manager"))),
              R"({"coins_manager":{"num_coins":200}})");
}

TEST_F(SaveManagerTest, LaterStoreRemovesItselfAndTheFirstSurvivesSceneLoads) {
    harness.LoadScene(0);
    SaveManager* first = &Store();
    EXPECT_NE(harness.Engine().Scenes().ActiveScene()->FindObject("NotificationController"),
              nullptr);
    // The builder adds a second store here. The ticks give it time to remove itself, and the
    // surviving first store is not found in the active scene because it lives outside it.
    harness.LoadScene(1);
    harness.Tick(2);
    EXPECT_EQ(&Store(), first);
    EXPECT_EQ(harness.Engine().FindFirstComponent<SaveManager>(), first);
    EXPECT_EQ(harness.Engine().Scenes().ActiveScene()->FindObject("SaveManager"), nullptr);
}

// The root still has the id as its outer key, hence the two lookups, whereas the load event hands
// an owner the inner value directly.
TEST_F(SaveManagerTest, LoadSaveByIdReturnsTheWholeRootOrNull) {
    harness.LoadScene(0);
    EXPECT_TRUE(Store().LoadSaveById("Game_3_Manager") == nullptr);
    Store().Save();
    const engine::JSONNode root = Store().LoadSaveById("coins_manager");
    EXPECT_EQ(root["coins_manager"]["num_coins"].AsInt(), 200);
}

TEST_F(SaveManagerTest, DamagedFilesFallBackToTheBackupThenToDefaults) {
    harness.LoadScene(0);
    owner->coins = 10;
    Store().Save();
    owner->coins = 20;
    Store().Save(); // the backup now holds 10
    struct Case {
        const char* name;
        bool damageBackup;
        bool expectNull;
        int expectCoins;
    };
    // The cases run in order on the same files: the first needs the intact backup holding 10, and
    // the second then destroys that backup too, leaving null and the default 200.
    for (const Case& c :
         {Case{"primary damaged", false, false, 10}, Case{"both damaged", true, true, 200}}) {
        SCOPED_TRACE(c.name);
        WriteText(FileOf("coins_manager"), "eyJjb2lucy"); // cut short
        if (c.damageBackup) {
            WriteText(FileOf("coins_manager").string() + ".bak", "not base64 at all");
        }
        engine::Log::ClearRecent();
        // Creating another owner with the same id loads during AddComponent, so its result can be
        // checked at once. Earlier owners have already disconnected and take no part.
        auto& again =
            harness.Engine().Scenes().ActiveScene()->CreateObject("Again").AddComponent<Owner>(
                "coins_manager");
        EXPECT_EQ(again.gotNull, c.expectNull);
        EXPECT_EQ(again.coins, c.expectCoins);
        EXPECT_FALSE(engine::Log::Recent().empty()); // the damage is reported
    }
}
