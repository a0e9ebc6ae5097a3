/*
 * Runs the remote settings controller against a JSON file or a database whose answers the test
 * releases by hand. At launch the controller reads the user's record and two settings paths; coins
 * go to the wallet at once, while level commands wait behind a flag until their game asks for
 * them. What has been taken is removed from the record, so most tests compare the remote document
 * before and after along with the wallet and the save data. RemoteRun holds one such run, and its
 * Listener counts the controller's callbacks. The wallet is static and is reset around each run.
 */
#include "services/ServerSettingsController.h"

#include "app/CoinsManager.h"
#include "app/SaveManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Scene.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/LocalJsonDatabase.h"
#include "engine/platform/Preferences.h"
#include "services/AnalyticsManager.h"
#include "support/EngineHarness.h"

#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>

namespace {

using engine::JSONNode;

// Uses EXPECT because ASSERT cannot be used in a function that returns a value; a text that does
// not parse fails the test and continues as a null node. The message is cut to 200 characters
// since some documents here run to megabytes.
JSONNode Json(std::string_view text) {
    auto node = JSONNode::Parse(text);
    EXPECT_TRUE(node) << text.substr(0, 200);
    return node.value_or(JSONNode());
}

// A database that answers each read only when the test says so, in any order.
class ScriptedDatabase final : public engine::RemoteDatabase {
public:
    explicit ScriptedDatabase(engine::MainThreadQueue& queue) : queue(queue) {}

    // Keeps the callback without answering, which leaves the read pending until Answer is called
    // for its path.
    void Read(std::string_view path, ReadDone done) override {
        reads.emplace_back(std::string(path), std::move(done));
    }
    // Removals need no script: the path is noted and success is posted to the main thread queue,
    // so the callback does not run inside this call.
    void Remove(std::string_view path, RemoveDone done) override {
        removed.emplace_back(path);
        queue.Post([done = std::move(done)] { done(engine::RemoteStatus{true, ""}); });
    }
    std::string Link() const override { return "scripted"; }

    // Answers the read of `path` with `value`, or with a fault when there is none.
    void Answer(const std::string& path, std::optional<JSONNode> value) {
        // Takes the oldest pending read of the path. The callback is moved out and its entry
        // erased before it runs, so a callback that starts another read can add to the list
        // without disturbing this loop.
        for (auto it = reads.begin(); it != reads.end(); ++it) {
            if (it->first == path) {
                ReadDone done = std::move(it->second);
                reads.erase(it);
                engine::RemoteSnapshot snapshot;
                // An absent value means a failed read, while a null JSONNode is a successful read
                // that found nothing. The two lead the controller down different ways.
                snapshot.ok = value.has_value();
                snapshot.error = value ? "" : "unreachable";
                snapshot.value = value.value_or(JSONNode());
                done(snapshot);
                return;
            }
        }
        ADD_FAILURE() << "no read of " << path;
    }

    // In the order in which they were asked for, which a test can check before answering.
    std::vector<std::pair<std::string, ReadDone>> reads;
    std::vector<std::string> removed;

private:
    engine::MainThreadQueue& queue;
};

// One run of the remote settings with the wallet, the save store and the analytics object, over
// "remote.json" in the data folder (or a scripted database).
class RemoteRun {
public:
    explicit RemoteRun(const std::string& document) {
        // Static, so coins from an earlier run would otherwise carry over. A run that starts from
        // 0 with no saved game has 200 coins after Launch, the base for the sums in the tests.
        CoinsManager::NumCoins = 0;
        device.uniqueIdentifier = "guid-1";
        // An empty text writes no file at all, which is how a test gets a missing database.
        if (!document.empty()) {
            std::ofstream(File(), std::ios::binary) << document;
        }
        local = std::make_unique<engine::LocalJsonDatabase>(harness.Files(), File(),
                                                            harness.Engine().MainThread());
        Use(*local);
        harness.Engine().Services().Provide<engine::DeviceInfo>(&device);
        harness.builder = [this](engine::Scene& scene) {
            scene.CreateObject("SaveManager").AddComponent<Larkspur::SaveManager>();
            scene.CreateObject("CoinsManager").AddComponent<CoinsManager>();
            AnalyticsManager::AddTo(scene);
            ServerSettingsController::AddTo(scene);
            // Created after the controller, because its Awake subscribes through the controller's
            // Instance().
            scene.CreateObject("Listener").AddComponentWith<Listener>([this](Listener& listener) {
                listener.run = this;
            });
        };
    }
    ~RemoteRun() { CoinsManager::NumCoins = 0; }

    // A test with a scripted database calls this before Launch, so that the controller's first
    // reads go there and not to the file.
    void Use(engine::RemoteDatabase& database) {
        harness.Engine().Services().Provide<engine::RemoteDatabase>(&database);
    }
    // Six frames leave time for the file's answers to arrive and be handled. Tests that answer by
    // hand pass 1, enough for the reads to be issued.
    void Launch(int frames = 6) {
        harness.LoadScene(0);
        harness.Tick(frames);
    }
    ServerSettingsController& Controller() { return *ServerSettingsController::Instance(); }
    std::string Guid() { return AnalyticsManager::Instance()->deviceInfo.guid; }
    std::filesystem::path File() const { return harness.DataDir() / "remote.json"; }
    std::string Text() const {
        std::ostringstream text;
        text << std::ifstream(File(), std::ios::binary).rdbuf();
        return text.str();
    }
    JSONNode Document() const { return Json(Text()); }
    // What is on disk now, as a relaunch after a crash would find it.
    int SavedCoins() {
        const JSONNode root = Larkspur::SaveManager::Instance()->LoadSaveById("coins_manager");
        // -1 stands for no save at all, which a saved balance of 0 must not be mistaken for.
        return root.IsNull() ? -1 : root["coins_manager"]["num_coins"].AsInt();
    }
    std::string SavedGuid() {
        // Opens the preferences afresh from the file, so a value that is still only in the running
        // app's memory does not count.
        return engine::Preferences(harness.Files(), harness.DataDir() / "preferences.json")
            .GetString("guid");
    }

    // loaded counts successful reads of the user's record, even an empty one; parsed counts those
    // that held something to handle; settingsParsed counts the settings.
    int loaded = 0, parsed = 0, settingsParsed = 0;

    // Counts the controller's callbacks from the scene, as the app's subscribers would.
    class Listener final : public engine::Component {
    public:
        RemoteRun* run = nullptr;

    protected:
        void Awake() override {
            ServerSettingsController& controller = *ServerSettingsController::Instance();
            connections += controller.onDataLoaded.Add([this] { ++run->loaded; });
            connections += controller.onDataParse.Add([this] { ++run->parsed; });
            connections += controller.onGameSettingsParse.Add([this] { ++run->settingsParsed; });
        }

    private:
        engine::ScopedConnections connections;
    };

    engine::DeviceInfo device;
    std::unique_ptr<engine::LocalJsonDatabase> local;
    testing_support::EngineHarness harness; // after the services: its engine goes first
};

TEST(ServerSettingsTest, CoinsApplyAndSaveAtOnceWhileALevelCommandWaitsForItsGame) {
    RemoteRun run(R"({"users":{"guid-1":{"coins":"+50",
                                         "game3level":{"category":"Animals","level":"4"}},
                               "guid-9":{"coins":"+1"}}})");
    run.Launch();
    // A leading plus adds to the balance: 200 + 50 = 250.
    EXPECT_EQ(CoinsManager::NumCoins, 250);
    EXPECT_EQ(run.parsed, 1);
    // Saved before any timer, pause or scene change: a crash now keeps the 50 coins.
    EXPECT_EQ(run.SavedCoins(), 250);
    // The coins key is gone as soon as it is applied, the unread level command stays, and another
    // user's record is untouched.
    EXPECT_EQ(run.Document(), Json(R"({"users":{"guid-1":{"game3level":{"category":"Animals",
                                       "level":"4"}},"guid-9":{"coins":"+1"}}})"))
        << run.Text();
    ServerSettingsController& controller = run.Controller();
    EXPECT_TRUE(controller.NeedSyncGame3);
    EXPECT_FALSE(controller.NeedSyncGame1 || controller.NeedSyncGame2 || controller.NeedSyncGame4 ||
                 controller.NeedUpdateThemes);

    int level = -1;
    std::string category;
    // Reading the command is what consumes it: the flag drops at once and the key is removed from
    // the database a little later.
    controller.GetDataForGame3(level, category);
    EXPECT_EQ(level, 4);
    EXPECT_EQ(category, "Animals");
    EXPECT_FALSE(controller.NeedSyncGame3);
    run.harness.Tick(2);
    // With its last key gone the record itself disappears instead of staying behind as an empty
    // object.
    EXPECT_EQ(run.Document(), Json(R"({"users":{"guid-9":{"coins":"+1"}}})")) << run.Text();
}

TEST(ServerSettingsTest, AnEmptyOrMissingRecordRaisesNothingAndSavesNothing) {
    // An empty record, no record for this user and no file at all must look the same to the app.
    for (const char* document : {R"({"users":{"guid-1":{}}})", R"({"users":{}})", ""}) {
        RemoteRun run(document);
        run.Launch();
        EXPECT_EQ(run.parsed, 0) << document;
        EXPECT_EQ(CoinsManager::NumCoins, 200) << document;
        EXPECT_EQ(run.SavedCoins(), -1) << document;
    }
}

TEST(ServerSettingsTest, ANewIdEqualToTheCurrentOneOrUnusableRemovesNothingElse) {
    // The same identifier, then ones that could not name a record.
    for (const char* id : {R"("guid-1")", R"("a/b")", R"("..")", "42", R"("")"}) {
        RemoteRun run(std::string(R"({"users":{"guid-1":{"new_id":)") + id + R"(,"coins":"7"}}})");
        run.Launch();
        EXPECT_EQ(run.Guid(), "guid-1") << id;
        // Without a sign the value replaces the balance, so 200 becomes 7 and not 207. The bad
        // identifier does not stop the coins beside it from being applied.
        EXPECT_EQ(CoinsManager::NumCoins, 7) << id;
        // The coins are removed as usual, but the unusable new_id stays where it was.
        EXPECT_EQ(run.Document(),
                  Json(std::string(R"({"users":{"guid-1":{"new_id":)") + id + "}}}"))
            << run.Text();
    }
}

TEST(ServerSettingsTest, ANewIdReplacesTheRecordIsStoredAtOnceAndSparesTheNewRecord) {
    RemoteRun run(R"({"users":{"guid-1":{"new_id":"guid-2","coins":"+5","game4level":{"level":"3"}},
                               "guid-2":{"coins":"100","game4level":{"level":"9"}}}})");
    run.Launch();
    EXPECT_EQ(run.Guid(), "guid-2");
    EXPECT_EQ(run.Controller().newGuid, "guid-2");
    EXPECT_EQ(run.SavedGuid(), "guid-2"); // on disk already, not only on the next frame
    // The old record's +5 gives 205; the 100 waiting under guid-2 is not applied in this run.
    EXPECT_EQ(CoinsManager::NumCoins, 205);
    EXPECT_EQ(run.SavedCoins(), 205);

    int level = 0;
    run.Controller().GetDataForGame4(level);
    // The command came from the old record, so the level is 3 and not the 9 stored under the new
    // identifier.
    EXPECT_EQ(level, 3);
    run.harness.Tick(2);
    // The old record went whole; the new one keeps the commands nobody has read yet.
    EXPECT_EQ(run.Document(),
              Json(R"({"users":{"guid-2":{"coins":"100","game4level":{"level":"9"}}}})"))
        << run.Text();
}

TEST(ServerSettingsTest, HostileCoinValuesLeaveTheWalletAlone) {
    // Ends up as a string inside 33 nested arrays, a depth at which the database is expected to
    // refuse the read.
    std::string deep = "\"x\"";
    for (int i = 0; i < 33; ++i) {
        deep = "[" + deep + "]";
    }
    // Values are raw JSON, so most numbers appear both as text and as a plain number. The limits
    // are those of a 32-bit int: +2147483648 is one above the largest and -2147483649 one below
    // the smallest, while 1e400 does not even fit a double.
    const struct {
        std::string coins;
        bool readRefused; // the whole record is refused by the database
    } cases[] = {
        {R"("fifty")", false},
        {"true", false},
        {"[50]", false},
        {R"({"amount":"50"})", false},
        {R"("1.5")", false},
        {"1.5", false},
        {R"("9007199254740992")", false},
        {"9007199254740992", false},
        {R"("1e400")", false},
        {"1e400", false},
        {R"("18446744073709551616")", false},
        {"18446744073709551616", false},
        {R"("-2147483649")", false},
        {"-2147483649", false},
        {R"("+2147483648")", false},
        {R"("+5-")", false},
        {R"(")" + std::string(1000, '9') + R"(")", false},
        {deep, true},
        {R"(")" + std::string(10 * 1024 * 1024, '7') + R"(")", true},
    };
    for (const auto& c : cases) {
        // Keeps failure messages short, since one value is ten million digits long.
        const std::string shown = c.coins.substr(0, 40);
        RemoteRun run(R"({"users":{"guid-1":{"coins":)" + c.coins + "}}}");
        const std::string before = run.Text();
        run.Launch();
        EXPECT_EQ(CoinsManager::NumCoins, 200) << shown;
        EXPECT_EQ(run.Controller().coinsDelta, "") << shown;
        // A refused read is a failure and not an empty record: nothing is reported as loaded and
        // the file must stay the same byte for byte.
        if (c.readRefused) {
            EXPECT_EQ(run.loaded, 0) << shown;
            EXPECT_EQ(run.Text(), before) << shown;
        } else {
            // Read once and dropped: it is not read again at the next start.
            EXPECT_EQ(run.parsed, 1) << shown;
            // The coins were the only key, so removing them takes the record and then the users
            // object with it.
            EXPECT_EQ(run.Document(), Json(R"({})")) << run.Text().substr(0, 200) << " " << shown;
        }
    }

    // Null is no value at all, as in a hosted tree: nothing is read and nothing removed.
    RemoteRun run(R"({"users":{"guid-1":{"coins":null,"game1level":{"pack":"2"}}}})");
    run.Launch();
    EXPECT_EQ(CoinsManager::NumCoins, 200);
    // The level command is still there because no game has asked for it.
    EXPECT_EQ(run.Document(), Json(R"({"users":{"guid-1":{"coins":null,
                                                     "game1level":{"pack":"2"}}}})"))
        << run.Text();
}

TEST(ServerSettingsTest, HostileLevelCommandsGiveZeroAndEmptyTexts) {
    // Each field breaks in its own way: negative, fractional, out of range, of the wrong type or
    // 300 characters long. The last command is a plain text where an object is expected.
    RemoteRun run(R"({"users":{"guid-1":{
        "game1level":{"pack":"-1","quest":"2.5"},
        "game2level":{"pack":true,"category":["Birds"],"level":"-2147483649"},
        "game3level":{"category":")" +
                  std::string(300, 'c') + R"(","level":"-3"},
        "game4level":"12"}}})");
    run.Launch();
    ServerSettingsController& controller = run.Controller();
    // The flags tell that a command exists, not that it is usable, so even the plain text raises
    // one.
    ASSERT_TRUE(controller.NeedSyncGame1 && controller.NeedSyncGame2 && controller.NeedSyncGame3 &&
                controller.NeedSyncGame4);
    // Starting at 9, and the texts at "x", shows that the calls write zero and empty text and do
    // not just leave the arguments alone.
    int pack = 9, quest = 9, level = 9;
    controller.GetDataForGame1(pack, quest);
    EXPECT_EQ(pack, 0);
    EXPECT_EQ(quest, 0);
    std::string packName = "x", category = "x";
    controller.GetDataForGame2(packName, category, level);
    EXPECT_EQ(packName, "");
    EXPECT_EQ(category, "");
    EXPECT_EQ(level, 0);
    // Set back to 9 because the call before left it at 0, which would hide a missing write.
    level = 9;
    controller.GetDataForGame3(level, category);
    EXPECT_EQ(level, 0);
    EXPECT_EQ(category, "");
    level = 9;
    controller.GetDataForGame4(level);
    EXPECT_EQ(level, 0);
    run.harness.Tick(2);
    // Unusable commands are consumed like good ones, so they do not come back at the next start.
    EXPECT_EQ(run.Document(), Json("{}")) << run.Text();
}

// The settings paths, answered in either order, with some values that do not read.
TEST(ServerSettingsTest, SettingsTakeTheLastCompletingReadAndCopyTheSwitches) {
    // "False" and " true " do read, so case and surrounding spaces do not matter; "maybe" and the
    // number 0 do not.
    const JSONNode record = Json(R"({"track_screen":"False","word_found":" true ",
        "level_complete":"maybe","coins_spent":0,"InterstitialFrequency":"30",
        "RatePanelFrequency":"600"})");
    const JSONNode game = Json(R"({"InterstitialFrequency":"90","RatePanelFrequency":"-5"})");
    // Both settings reads carry InterstitialFrequency, so the run is repeated with the answers
    // swapped.
    for (const bool gameLast : {true, false}) {
        RemoteRun run("");
        ScriptedDatabase scripted(run.harness.Engine().MainThread());
        run.Use(scripted);
        run.Launch(1);
        ASSERT_EQ(scripted.reads.size(), 3u);
        EXPECT_EQ(scripted.reads[0].first, "users/guid-1");
        scripted.Answer(gameLast ? "server_record_settings" : "game_settings",
                        gameLast ? record : game);
        scripted.Answer(gameLast ? "game_settings" : "server_record_settings",
                        gameLast ? game : record);
        // A successful read without a value: it counts as loaded but raises no parse callback.
        scripted.Answer("users/guid-1", JSONNode());

        const ServerSettingsController& controller = run.Controller();
        // The answer that comes last wins: 90 when the game settings finish second, 30 when the
        // record settings do.
        EXPECT_EQ(controller.interstitialFrequency, gameLast ? 90 : 30);
        // The -5 is turned down, so 600 stands whichever answer comes first.
        EXPECT_EQ(controller.ratePanelFrequency, 600);
        // Two settings answers arrive, but the callback is raised once for both.
        EXPECT_EQ(run.settingsParsed, 1);
        const ServerRecordSettings& copied = AnalyticsManager::Instance()->serverRecordSettings;
        EXPECT_FALSE(copied.track_screen);
        // This switch is off by default, so the padded " true " is what turned it on.
        EXPECT_TRUE(copied.word_found);
        EXPECT_TRUE(copied.level_complete); // "maybe" leaves the default
        EXPECT_TRUE(copied.coins_spent);    // so does a number
        EXPECT_TRUE(copied.coins_received);
        EXPECT_EQ(run.loaded, 1);
        EXPECT_EQ(run.parsed, 0);
    }
}

TEST(ServerSettingsTest, FailedReadsLogTheTextAndKeepTheDefaults) {
    RemoteRun run("");
    ScriptedDatabase scripted(run.harness.Engine().MainThread());
    run.Use(scripted);
    run.Launch(1);
    // Drops what the launch logged, so that the count below covers the failed answers alone.
    engine::Log::ClearRecent();
    for (const char* path : {"server_record_settings", "game_settings", "users/guid-1"}) {
        scripted.Answer(path, std::nullopt);
    }
    run.harness.Tick(2);
    int logged = 0;
    for (const engine::LogEntry& entry : engine::Log::Recent()) {
        logged += entry.level == engine::LogLevel::Error &&
                  entry.text == "[ServerSettingsController] Server data can't load!";
    }
    // Three reads fail, but this text is expected twice.
    EXPECT_EQ(logged, 2);
    const ServerSettingsController& controller = run.Controller();
    EXPECT_EQ(controller.interstitialFrequency, 0);
    EXPECT_EQ(controller.ratePanelFrequency, 0);
    EXPECT_TRUE(controller.track_screen && controller.level_complete && controller.coins_spent &&
                controller.coins_received);
    // The one switch here whose default is off.
    EXPECT_FALSE(controller.word_found);
    // The counters only go up, so a sum of zero means that none of the callbacks fired.
    EXPECT_EQ(run.loaded + run.parsed + run.settingsParsed, 0);
}

TEST(ServerSettingsTest, ALaterCopyRemovesItselfAndTheFirstSurvivesSceneLoads) {
    RemoteRun run(R"({"users":{"guid-1":{"coins":"+50"}}})");
    run.Launch();
    ServerSettingsController* first = &run.Controller();
    // Loading another scene runs the builder again, which asks for a second controller.
    run.harness.LoadScene(1);
    run.harness.Tick(3);
    EXPECT_EQ(&run.Controller(), first);
    int copies = 0;
    // The surviving controller may sit in either scene, so both are searched before concluding
    // that there is exactly one.
    for (engine::Scene* scene : {run.harness.Engine().Scenes().ActiveScene(),
                                 &run.harness.Engine().Scenes().PersistentScene()}) {
        for (std::size_t i = 0; i < scene->RootCount(); ++i) {
            copies += scene->Root(i).GetComponent<ServerSettingsController>() != nullptr;
        }
    }
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(CoinsManager::NumCoins, 250); // read once per run, not once per scene
}

} // namespace
