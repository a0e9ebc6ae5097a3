/*
 * Checks the analytics path from event text to HTTP post. A text given to AnalyticsManager becomes
 * a form of 24 fields, engine::Web sends it, and a small server on a loopback port records what
 * arrived. The fixture wires the test's own clock, device, endpoint and event service into the
 * engine. Launch() loads the scene and waits for the opening post; Submit() then isolates what a
 * single text causes. The final test starts the built program as a separate process and expects
 * the same opening post from it.
 */
#include "app/CoinsManager.h"
#include "app/SaveManager.h"
#include "app/ScreenManager.h"
#include "app/quillgrove/ShuffleUtilities.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/json/JsonWriter.h"
#include "engine/platform/AnalyticsService.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Web.h"
#include "program/CommandLine.h"
#include "services/AnalyticsHelper.h"
#include "services/AnalyticsManager.h"
#include "support/EngineHarness.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <httplib.h>
#include <mutex>
#include <sys/wait.h>
#include <thread>

namespace {

using Form = std::vector<std::pair<std::string, std::string>>;

// The order is part of the contract: tests compare this list with the received names as whole
// vectors, so a moved name fails as surely as a lost one. "action" sits at index 7, which the test
// without an endpoint relies on.
const std::vector<std::string> FieldNames = {
    "model",        "guid",      "game",       "level",        "pack",      "quest",
    "word",         "action",    "brilliance", "intelligence", "iq",        "ability",
    "filename",     "coins",     "version",    "player_name",  "player_id", "player_name_fb",
    "player_id_fb", "play_time", "total_time", "ads_b",        "ads_rv",    "ads_int"};

// Undoes form encoding: "a+b%21" becomes "a b!". A percent sign with fewer than two characters
// after it is copied as it stands, and std::stoi throws when the two characters hold no hex
// number.
std::string Decode(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            // Skips the two hex digits; the loop's own increment passes the percent sign, so three
            // characters are used up for one written.
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The fields of an urlencoded body, in the order they were sent.
Form ParseForm(std::string_view body) {
    Form form;
    while (!body.empty()) {
        // Without a further '&', find() gives npos, and the minimum turns that into the body's
        // length, so the last pair is taken whole.
        const std::size_t end = std::min(body.find('&'), body.size());
        const std::string_view pair = body.substr(0, end);
        const std::size_t eq = pair.find('=');
        // Splitting comes before decoding, so an encoded '&' or '=' inside a value can't be taken
        // for a separator. "level=&iq=0" gives {"level", ""} and {"iq", "0"}; a pair with no '='
        // becomes a name with an empty value.
        form.emplace_back(Decode(pair.substr(0, eq)),
                          eq == std::string_view::npos ? "" : Decode(pair.substr(eq + 1)));
        // Drops the pair with its '&'. After the last pair end + 1 would pass the end of the view,
        // which remove_prefix doesn't allow, hence the limit.
        body.remove_prefix(std::min(end + 1, body.size()));
    }
    return form;
}

// One post as the server saw it, with the fields decoded and four headers kept for the header
// checks. The handler fills it by position, so the member order matters.
struct Received {
    Form form;
    std::string accept, acceptEncoding, userAgent, contentType;
    // Returns the first field of that name. The marker for an absent field differs from "", so a
    // test expecting an empty value still fails when the field wasn't sent.
    std::string Field(const std::string& name) const {
        for (const auto& [key, value] : form) {
            if (key == name) {
                return value;
            }
        }
        return "<missing>";
    }
};

// The collection endpoint on a loopback port, on its own thread.
class CollectionServer {
public:
    // The route and the connection limit are set before the thread starts to listen. Binding
    // happens on the calling thread, so the port is known and Address() is usable once the
    // constructor returns.
    CollectionServer() {
        server.Post("/Games/GlyphGarden/analytics.php", [this](const httplib::Request& request,
                                                               httplib::Response& response) {
            // The handler runs on the server's threads while the test calls Take() on its own, so
            // both lock the same mutex around the list.
            std::lock_guard lock(mutex);
            posts.push_back({ParseForm(request.body), request.get_header_value("Accept"),
                             request.get_header_value("Accept-Encoding"),
                             request.get_header_value("User-Agent"),
                             request.get_header_value("Content-Type")});
            response.set_content("ok", "text/plain");
        });
        // One request per connection: idle keep-alive connections would hold the server's
        // threads while other posts wait.
        server.set_keep_alive_max_count(1);
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
    }
    ~CollectionServer() {
        // stop() makes the listening call return, which lets join() finish. Destroying a thread
        // that is still joinable would end the process through std::terminate.
        server.stop();
        thread.join();
    }
    std::string Address() const { return "http://127.0.0.1:" + std::to_string(port); }
    // Hands over the posts gathered so far and leaves an empty list, so a post is returned once.
    // Tests also call it just to discard what came earlier.
    std::vector<Received> Take() {
        std::lock_guard lock(mutex);
        return std::exchange(posts, {});
    }

private:
    httplib::Server server;
    int port = 0;
    std::thread thread;
    std::mutex mutex;
    std::vector<Received> posts;
};

// Base of the tests that run the engine inside the test process. The constructor loads no scene,
// so a test can still change the device, write save files or replace a service before it calls
// Launch(). Members are destroyed in reverse order, which keeps the server running until the web
// layer and the engine are gone.
class AnalyticsTest : public ::testing::Test {
protected:
    // The player's clock is an hour ahead of UTC.
    AnalyticsTest() : clock(std::chrono::sys_days{std::chrono::year{2026} / 12 / 23}, 60) {
        device.model = "Test Phone";
        device.operatingSystem = "TestOS 14";
        device.uniqueIdentifier = "c7d2-0001";
        endpoint.url = server.Address();
        Provide();
        // The builder is stored here and used when a scene is loaded, so the same two managers are
        // built again after Restart().
        harness.builder = [](engine::Scene& scene) {
            scene.CreateObject("SaveManager").AddComponent<Larkspur::SaveManager>();
            AnalyticsManager::AddTo(scene);
        };
        // This is the "345" expected in the coins field of the opening post.
        CoinsManager::NumCoins = 345;
    }
    ~AnalyticsTest() override {
        // These values are static and outlive the fixture. Left as they are, points or coins from
        // one test would show up in the next test's form.
        AnalyticsHelper::Brilliance = AnalyticsHelper::Intelligence = AnalyticsHelper::IQ =
            AnalyticsHelper::Ability = 0;
        CoinsManager::NumCoins = 0;
    }
    // Registers pointers to the fixture's members, so later changes to them, such as a new device
    // identifier, need no new registration. A restarted harness does need one, and Restart() does
    // it before the scene loads.
    void Provide() {
        auto& services = harness.Engine().Services();
        services.Provide<engine::Web>(&web);
        services.Provide<AnalyticsEndpoint>(&endpoint);
        services.Provide<engine::Clock>(&clock);
        services.Provide<engine::DeviceInfo>(&device);
        services.Provide<engine::AnalyticsService>(&events);
    }
    void Launch() {
        harness.LoadScene(0);
        // Loading the scene posts GameOpen. Waiting for its answer here keeps that post from
        // arriving in the middle of a later check.
        Drain();
    }
    void Restart() {
        harness.Restart();
        Provide();
        Launch();
    }
    // Runs the web layer until every request has had its answer.
    void Drain() {
        // The round limit turns an answer that never comes into a failed assertion instead of an
        // endless loop. The assertion is fatal for this helper only: GoogleTest returns from
        // Drain(), and the calling test goes on.
        for (int i = 0; i < 2000 && web.Pending() > 0; ++i) {
            web.Wait(5);
            web.Poll();
        }
        ASSERT_EQ(web.Pending(), 0u);
    }
    static AnalyticsManager& Manager() { return *AnalyticsManager::Instance(); }
    // Clears the posts and the custom events first, then sends the text and waits, so the result
    // belongs to this text alone. The caller can read the matching custom events from the events
    // member until the next Submit().
    std::vector<Received> Submit(const std::string& text) {
        server.Take();
        events = {};
        Manager().SubmitData(text);
        Drain();
        return server.Take();
    }

    CollectionServer server;
    engine::Web web;
    AnalyticsEndpoint endpoint;
    engine::ManualClock clock;
    engine::DeviceInfo device;
    engine::LocalAnalyticsService events;
    testing_support::EngineHarness harness; // last: its engine goes before the services above
};

} // namespace

// Opens the game on a fresh data folder and checks the complete request. No cached points or save
// files exist, so the four point fields are "0", and the fields that describe a level are sent
// empty rather than left out.
TEST_F(AnalyticsTest, StartPostsGameOpenWithTheTwentyFourFieldsInOrderAndTheHeaders) {
    Launch();
    const auto posts = server.Take();
    ASSERT_EQ(posts.size(), 1u);
    const Received& open = posts[0];
    std::vector<std::string> names;
    for (const auto& field : open.form) {
        names.push_back(field.first);
    }
    EXPECT_EQ(names, FieldNames);
    // Both sides are vectors of pairs, so this compares names, values and order together. The
    // separate comparison of names above gives a shorter message when just the layout is wrong.
    const Form expected = {{"model", "Test Phone"},
                           {"guid", "c7d2-0001"},
                           {"game", "Game0"},
                           {"level", ""},
                           {"pack", ""},
                           {"quest", ""},
                           {"word", ""},
                           {"action", "GameOpen"},
                           {"brilliance", "0"},
                           {"intelligence", "0"},
                           {"iq", "0"},
                           {"ability", "0"},
                           {"filename", ""},
                           {"coins", "345"},
                           {"version", "1.0.0.Android"},
                           {"player_name", ""},
                           {"player_id", ""},
                           {"player_name_fb", ""},
                           {"player_id_fb", ""},
                           {"play_time", "0"},
                           {"total_time", "0"},
                           {"ads_b", "0"},
                           {"ads_rv", "0"},
                           {"ads_int", "0"}};
    EXPECT_EQ(open.form, expected);
    EXPECT_EQ(open.accept, "*/*");
    EXPECT_EQ(open.acceptEncoding, "gzip, deflate");
    EXPECT_EQ(open.userAgent, "runscope/0.1");
    EXPECT_EQ(open.contentType, "application/x-www-form-urlencoded");
}

// Sends a table of texts under different record settings. A switch holds back the post but not the
// custom event: with level_complete off, a Complete text posts nothing and still records
// LevelComplete. A level text holds game, level, pack, quest, action, word and file name in that
// order. In the rose case the quest is cut from the image address to the bare file name "rose",
// and the post goes out although word_found is off, unlike the same action for games 1 to 3.
TEST_F(AnalyticsTest, SwitchesSuppressExactlyTheirEventsAndCustomEventsStillGo) {
    Launch();
    // Starts from the default settings and adds the one switch they leave off, word_found.
    ServerRecordSettings allOn;
    allOn.word_found = true;
    // The five values are positional. Going by the cases below, they cover screens, found words,
    // completed levels, coins spent and coins received, so a reordered struct would silently
    // change what these cases test.
    ServerRecordSettings allOff{false, false, false, false, false};
    const ServerRecordSettings defaults;
    // A case names just the fields it cares about. The custom event is checked apart from the
    // post, since either can happen without the other: "Game1;4;1;2;Coin_S_10;;x" with spending
    // off posts nothing but records CoinsSpent with 10 for Game1, while "GameOpenN" posts and
    // records no custom event.
    const struct Case {
        const char* name;
        ServerRecordSettings settings;
        std::string text;
        bool posted;
        Form fields;              // checked when posted
        std::string customEvent;  // "" for none
        std::string customParams; // as JSON
    } cases[] = {
        {"notification open",
         allOff,
         "GameOpenN",
         true,
         {{"game", "Game0"}, {"action", "GameOpenN"}},
         "",
         ""},
        {"word of game 4 with word_found off",
         defaults,
         "Game4;25;;https://h/s/rose.jpgz;Found;ROSE;",
         true,
         {{"game", "Game4"}, {"level", "25"}, {"quest", "rose"}, {"word", "ROSE"}},
         "",
         ""},
        {"word of game 1 with word_found off",
         defaults,
         "Game1;3;2;5;Found;OAK;l3.txt",
         false,
         {},
         "",
         ""},
        {"word of game 2 with word_found off",
         defaults,
         "Game2;3;A;B;Found;OAK;f",
         false,
         {},
         "",
         ""},
        {"word of game 3 with word_found off",
         defaults,
         "Game3;3;;Level4;Found;OAK;",
         false,
         {},
         "",
         ""},
        {"word of game 3 with word_found on",
         allOn,
         "Game3;7;;Level4;Found;OAK;b7",
         true,
         {{"game", "Game3"}, {"quest", "Level4"}, {"action", "Found"}, {"filename", "b7"}},
         "",
         ""},
        {"level 0 sent empty",
         defaults,
         "Game2;;p;q;Complete;;f",
         true,
         {{"level", ""}, {"action", "Complete"}},
         "LevelComplete",
         R"({"Game2":1})"},
        {"complete with level_complete off",
         ServerRecordSettings{true, false, false, true, true},
         "Game1;4;1;2;Complete;;x",
         false,
         {},
         "LevelComplete",
         R"({"Game1":1})"},
        {"coins spent off",
         ServerRecordSettings{true, false, true, false, true},
         "Game1;4;1;2;Coin_S_10;;x",
         false,
         {},
         "CoinsSpent",
         R"({"Game1":10})"},
        {"coins received",
         defaults,
         "Game3;4;;c;Coin_R_25;;x",
         true,
         {{"action", "Coin_R_25"}},
         "CoinsReceived",
         R"({"Game3":25})"},
        {"extra word coins ignore the switch",
         allOff,
         "Game1;4;1;2;Coin_RE_5;;x",
         true,
         {{"action", "Coin_RE_5"}},
         "",
         ""},
        {"letters after the coin prefix", defaults, "Game1;4;1;2;Coin_S_ten;;x", false, {}, "", ""},
        {"too few fields", defaults, "Game2;4;1", false, {}, "", ""},
        {"screen with track_screen off",
         ServerRecordSettings{false, false, true, true, true},
         "PV_Game2_3",
         false,
         {},
         "",
         ""},
        {"screen", defaults, "PV_Game2_3", true, {{"game", ""}, {"action", "PV_Game2_3"}}, "", ""},
        {"gift coins",
         defaults,
         "CoinsReceivedGift;5",
         true,
         {{"action", "COINS_R_G_5"}},
         "CoinsReceived",
         R"({"Gift":5})"},
        {"video coins off",
         ServerRecordSettings{true, false, true, true, false},
         "CoinsReceivedVideo;10",
         false,
         {},
         "CoinsReceived",
         R"({"Video":10})"},
        {"other coins received text",
         ServerRecordSettings{true, false, true, true, true},
         "CoinsReceivedBonus",
         true,
         {{"action", ""}},
         "",
         ""},
        {"theme price",
         defaults,
         "CoinsSpentTheme;300",
         true,
         {{"action", "COINS_S_T_300"}},
         "CoinsSpent",
         R"({"Themes":300})"},
        {"theme unlock",
         allOff,
         "ThemeUnlock;4",
         true,
         {{"action", "ThemeUnlock_4"}},
         "ThemeUnlock",
         R"({"ThemeUnlock":4})"},
        {"rating",
         allOff,
         "RatePanel_R",
         true,
         {{"action", "RatePanel_R"}},
         "RatePanel",
         R"({"RatePanel":"R"})"},
        {"settings",
         allOff,
         "Settings_PP",
         true,
         {{"action", "Settings_PP"}},
         "SettingsPanel",
         R"({"SettingsPanel":"PP"})"},
        {"consent",
         allOff,
         "Consent_1",
         true,
         {{"action", "Consent_1"}},
         "Consent",
         R"({"Consent":"1"})"},
        {"ask a friend",
         allOff,
         "AskFriend",
         true,
         {{"action", "AskFriend"}},
         "AskFriend",
         R"({"AskFriend":"1"})"},
        {"anything else", allOff, "Hello", true, {{"game", ""}, {"action", ""}}, "", ""},
    };
    // The cases share one launched engine. That works because the settings are replaced for each
    // case and Submit() clears the posts and events of the case before.
    for (const Case& c : cases) {
        Manager().SetRecordSettings(c.settings);
        const auto posts = Submit(c.text);
        // Fatal on purpose, because the lines below index posts[0]. Cases that post nothing have
        // an empty field list, so the loop never touches the missing element.
        ASSERT_EQ(posts.size(), c.posted ? 1u : 0u) << c.name;
        for (const auto& [name, value] : c.fields) {
            EXPECT_EQ(posts[0].Field(name), value) << c.name << ": " << name;
        }
        if (c.posted) {
            // Texts with little to say still send the full form; "Hello" goes out with an empty
            // game and action, yet with 24 fields.
            EXPECT_EQ(posts[0].form.size(), 24u) << c.name;
        }
        // An empty name means that no custom event may be recorded, so an unexpected one fails the
        // case as well.
        if (c.customEvent.empty()) {
            EXPECT_TRUE(events.Recent().empty()) << c.name;
        } else {
            ASSERT_EQ(events.Recent().size(), 1u) << c.name;
            EXPECT_EQ(events.Recent()[0].name, c.customEvent) << c.name;
            // Comparing JSON text also pins the type of the value: a theme unlock records the
            // number 4, while consent records the string "1".
            EXPECT_EQ(engine::ConvertToJsonString(events.Recent()[0].parameters, false),
                      c.customParams)
                << c.name;
        }
    }
}

// Checks the texts the helper functions return, which are the input format of SubmitData.
// SpendCoin(10, 3, 4, "", "Level2", "b4") is 10 coins in game 3, level 4, and gives
// "Game3;4;;Level2;Coin_S_10;;b4". Levels 0 and -1 leave the level empty. Game numbers 0 and 5 are
// written as Game4 in level texts, but OpenGamePreview(5, 2) gives an empty text. Extra word coins
// are marked RE for game 2 and plain R for game 3.
TEST_F(AnalyticsTest, BuildersWriteTheEventTexts) {
    Launch();
    const struct {
        std::string built, expected;
    } cases[] = {
        {AnalyticsHelper::SpendCoin(10, 3, 4, "", "Level2", "b4"), "Game3;4;;Level2;Coin_S_10;;b4"},
        {AnalyticsHelper::ReceiveCoin(5, 0, 0, "p", "q", "f"), "Game4;;p;q;Coin_R_5;;f"},
        {AnalyticsHelper::ReceiveExtraWordCoin(2, 2, 9, "p", "q", "f"), "Game2;9;p;q;Coin_RE_2;;f"},
        {AnalyticsHelper::ReceiveExtraWordCoin(2, 3, 9, "p", "q", "f"), "Game3;9;p;q;Coin_R_2;;f"},
        {AnalyticsHelper::CompleteLevel(5, -1, "p", "q", "f"), "Game4;;p;q;Complete;;f"},
        {AnalyticsHelper::WordFound(1, 2, "p", "q", "ELM", "f"), "Game1;2;p;q;Found;ELM;f"},
        {AnalyticsHelper::GetCoinFromRewardVideo(), "CoinsReceivedVideo;10"},
        {AnalyticsHelper::GetCoinByGift(30), "CoinsReceivedGift;30"},
        {AnalyticsHelper::SpendCoinTheme(250), "CoinsSpentTheme;250"},
        {AnalyticsHelper::OpenTheme(3), "ThemeUnlock;3"},
        {AnalyticsHelper::RateAction(0), "RatePanel_0"},
        {AnalyticsHelper::RateAction(4), "RatePanel_C"},
        {AnalyticsHelper::RateAction(5), ""},
        {AnalyticsHelper::SettingsAction(4), "Settings_FB"},
        {AnalyticsHelper::SettingsAction(-1), ""},
        {AnalyticsHelper::OpenGamePreview(4, 2), "PV_Game4_2"},
        {AnalyticsHelper::OpenGamePreview(5, 2), ""},
        {AnalyticsHelper::OpenSettingsPreview(), "PV_Settings"},
        {AnalyticsHelper::OpenThemesPreview(), "PV_Themes"},
        {AnalyticsHelper::OpenStorePreview(), "PV_Store"},
        {AnalyticsHelper::ConsentClick(0), "Consent_0"},
        {AnalyticsHelper::AskFriend(), "AskFriend"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.built, c.expected);
    }
    // Building a text also submits it, so the calls in the table have caused posts. They are
    // finished and discarded here, or they would be counted with the single call below.
    Drain();
    server.Take();

    // The returned text is ignored: the call alone must produce the post.
    AnalyticsHelper::CompleteLevel(2, 0, "p", "q", "f");
    Drain();
    const auto posts = server.Take();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].Field("game"), "Game2");
    EXPECT_EQ(posts[0].Field("level"), "") << "level 0 goes as an empty field";
    EXPECT_EQ(posts[0].Field("action"), "Complete");
}

// Points have two sources: a static cache that counts once it isn't 0, and the gamePoints value in
// the save file of the matching game. Brilliance, intelligence, IQ and ability belong to games 1
// to 4.
TEST_F(AnalyticsTest, PointsComeFromTheCachesAndElseFromTheSaveFiles) {
    // The stream is a temporary, so it is flushed and closed at the end of the statement and the
    // file is complete before Launch() runs.
    std::ofstream(harness.DataDir() / "Game_2_Manager.json")
        << R"({"Game_2_Manager":{"gamePoints":321}})";
    std::ofstream(harness.DataDir() / "Game_4_Manager.json")
        << R"({"Game_4_Manager":{"gamePoints":null}})";
    Launch();
    // The caches are set after the launch so that the values read below are the test's own.
    // Ability stays at 0 to force a look into the save file of game 4.
    AnalyticsHelper::Brilliance = 55;
    AnalyticsHelper::Ability = 0;
    EXPECT_EQ(Manager().GetBrilliance(), 55);
    // The cache for game 2 is still 0, so the 321 written to its save file above is used.
    EXPECT_EQ(Manager().GetIntelligence(), 321);
    EXPECT_EQ(Manager().GetIQ(), 0) << "no save file";
    EXPECT_EQ(Manager().GetAbility(), 0) << "a null record";
    AnalyticsHelper::Intelligence = 9;
    EXPECT_EQ(Manager().GetPointsByGameId(2), 9) << "the cache wins once set";
    AnalyticsHelper::Ability = 8;
    // A game number outside 1 to 4 ends at the ability value, here 8 for number 7.
    EXPECT_EQ(Manager().GetPointsByGameId(7), 8);

    // The posted form must use the same lookup as the getters: intelligence goes out as 9 from the
    // cache, not as 321 from the file.
    const auto posts = Submit("AskFriend");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].Field("brilliance"), "55");
    EXPECT_EQ(posts[0].Field("intelligence"), "9");
    EXPECT_EQ(posts[0].Field("ability"), "8");
}

// Follows the stored values through play, pause, restart and a change of identifier. Play time
// counts engine time, total time counts the clock since the stored start date, and the two are
// moved separately here to tell them apart.
TEST_F(AnalyticsTest, PlayTimeAndTheIdentifierAreKeptInThePreferences) {
    Launch();
    EXPECT_EQ(harness.Prefs().GetString("guid"), "c7d2-0001");
    const std::string startDate = harness.Prefs().GetString("startdate");
    // The fixture's clock starts at midnight UTC with an offset of 60 minutes, which gives 01:00
    // with +01:00.
    EXPECT_EQ(startDate, "2026-12-23T01:00:00+01:00") << "the local date-time";

    AnalyticsManager::AdCounters shown{2, 3, 4};
    Manager().adCounters = [&shown] { return shown; };
    // Moves the clock without running frames, so total_time becomes 2 * 3600 = 7200. The 150
    // frames of 0.02 s that follow add up to the 3 seconds of play_time.
    clock.Advance(std::chrono::hours(2));
    harness.Tick(150, 0.02f); // three whole seconds of engine time
    EXPECT_EQ(Manager().playerData.play_time, 3);
    EXPECT_EQ(Manager().playerData.total_time, 7200);
    // Resuming has to be tried before pausing, since the pause writes the key whose absence is
    // checked here.
    harness.Engine().SendPause(false);
    EXPECT_FALSE(harness.Prefs().HasKey("playtime")) << "resuming writes nothing";
    harness.Engine().SendPause(true);
    EXPECT_EQ(harness.Prefs().GetInt("playtime"), 3);
    EXPECT_EQ(harness.Prefs().GetInt("ads_b"), 2);
    EXPECT_EQ(harness.Prefs().GetInt("ads_rv"), 3);
    EXPECT_EQ(harness.Prefs().GetInt("ads_int"), 4);
    const auto posts = Submit("AskFriend");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].Field("ads_b"), "2");
    EXPECT_EQ(posts[0].Field("ads_rv"), "3");
    EXPECT_EQ(posts[0].Field("ads_int"), "4");
    EXPECT_EQ(posts[0].Field("play_time"), "3");
    EXPECT_EQ(posts[0].Field("total_time"), "7200");
    // The callback refers to a local variable of this test, while the fixture's engine lives on
    // after the test body ends, so the callback is removed here.
    Manager().adCounters = nullptr;

    // The device now reports another identifier, so after the restart the old one can come only
    // from the preferences.
    device.uniqueIdentifier = "d9-other-device";
    Restart();
    EXPECT_EQ(Manager().deviceInfo.guid, "c7d2-0001") << "the stored identifier wins";
    EXPECT_EQ(Manager().playerData.play_time, 3);
    EXPECT_EQ(harness.Prefs().GetString("startdate"), startDate) << "written once";

    // The first character of the identifier sets the shuffle order, so "4abc" gives order 4. The
    // manager uses the new identifier at once, while the preferences hold the old one until a
    // frame has run.
    Manager().CreateGUID("4abc");
    EXPECT_EQ(Manager().GetFirstGuidSymbol(), '4');
    EXPECT_EQ(ShuffleUtilities::GetOrder(), 4) << "adopted at once";
    EXPECT_EQ(harness.Prefs().GetString("guid"), "c7d2-0001");
    harness.Tick();
    EXPECT_EQ(harness.Prefs().GetString("guid"), "4abc") << "stored on the next frame";
}

// The identifier "n/a" counts as none. The checks follow the textual form of a UUID: 36
// characters, the first dash at index 8, and the version digit 4 at index 14, where the third
// group starts.
TEST_F(AnalyticsTest, ADeviceWithoutAnIdentifierGetsARandomUuid) {
    device.uniqueIdentifier = "n/a";
    Launch();
    const std::string guid = harness.Prefs().GetString("guid");
    ASSERT_EQ(guid.size(), 36u);
    EXPECT_EQ(guid[8], '-');
    EXPECT_EQ(guid[14], '4');
    // The manager and the preferences must agree, or the next start would report a different
    // player.
    EXPECT_EQ(Manager().deviceInfo.guid, guid);
}

// Covers two events that don't start with a direct SubmitData call: the screen manager's signal
// and the delayed notification event.
TEST_F(AnalyticsTest, ScreenViewsAndNotificationOpensArePosted) {
    Launch();
    server.Take();
    // Stands in for the player opening a screen; game 3 with 2 must arrive as "PV_Game3_2".
    Larkspur::ScreenManager::OnScreenView.Invoke(3, 2);
    Drain();
    auto posts = server.Take();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].Field("action"), "PV_Game3_2");

    std::vector<std::string> lines;
    // The sink is global and writes into a local vector, so it is removed again below before that
    // vector goes away.
    engine::Log::SetSink([&](const engine::LogEntry& e) { lines.push_back(e.text); });
    AnalyticsHelper::OpenByNotification();
    // The first 30 frames stay short of the one-second delay and the 40 after them go past it, so
    // the event is checked on both sides of the limit.
    harness.Tick(30);
    Drain();
    EXPECT_TRUE(server.Take().empty()) << "not before a second has passed";
    harness.Tick(40);
    Drain();
    engine::Log::SetSink({});
    posts = server.Take();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].Field("action"), "GameOpenN");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Open notification"), lines.end());
}

TEST_F(AnalyticsTest, WithoutAnEndpointEventsAreBuiltAndLoggedButNotPosted) {
    // Has to come before Launch(), because GameOpen is sent while the scene starts.
    harness.Engine().Services().Provide<AnalyticsEndpoint>(nullptr);
    std::vector<std::string> lines;
    engine::Log::SetSink([&](const engine::LogEntry& e) { lines.push_back(e.text); });
    Launch();
    engine::Log::SetSink({});
    EXPECT_TRUE(server.Take().empty());
    EXPECT_EQ(Manager().LastForm().size(), 24u);
    EXPECT_EQ(Manager().LastForm()[7], (std::pair<std::string, std::string>("action", "GameOpen")));
    // The log line must begin with the manager's tag and also carry the form's content, so the
    // event can be read from the log when nothing is sent.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("[AnalyticsManager] Not posted") == 0 &&
               line.find("action=GameOpen") != std::string::npos;
    }));
}

// An address with no path, or with just "/", gets the collection path, without a doubled slash. An
// address with its own path is kept as given. The other tests hand over a bare address too, and
// their server answers on that path alone.
TEST(AnalyticsUrlTest, ABareAddressGetsTheCollectionPath) {
    const struct {
        const char* given;
        const char* url;
    } cases[] = {
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080/Games/GlyphGarden/analytics.php"},
        {"https://example.org/", "https://example.org/Games/GlyphGarden/analytics.php"},
        {"https://example.org/collect.php", "https://example.org/collect.php"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AnalyticsManager::CollectionUrl(c.given), c.url);
    }
}

// The real program, headless, with the endpoint on the command line: steps frames until the first
// post arrives (or 20 s pass), then quits.
TEST(AnalyticsDriverTest, StartingTheProgramWithAnEndpointPostsGameOpenWithTheTwentyFourFields) {
    // Another scheme than HTTP is refused while the command line is parsed, so no options come
    // back.
    EXPECT_FALSE(glyphgarden::ParseCommandLine({"--analytics", "ftp://127.0.0.1/"}).options);
    CollectionServer server;
    testing_support::TempFolder folder;
    const auto out = folder.Path() / "out.txt";
    // Seed, identifier and clock are fixed to make the run repeatable, and data and output go into
    // the temporary folder, which is removed with the test.
    const std::string command = std::string(GG_GLYPHGARDEN_EXE) + " --headless --data-dir " +
                                (folder.Path() / "data").string() +
                                " --seed 3 --guid 5d-driver --clock 2026-12-23T08:00:00Z" +
                                " --analytics " + server.Address() + " >" + out.string() + " 2>&1";
    // Opened for writing, the pipe is the program's standard input, over which the test sends its
    // JSON commands. The program's own output goes to the file named in the command.
    FILE* program = popen(command.c_str(), "w");
    ASSERT_NE(program, nullptr);
    std::vector<Received> posts;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (posts.empty() && std::chrono::steady_clock::now() < until) {
        // The program is driven from outside: frames advance on request, and the post needs frames
        // to get sent. Without the flush the commands would wait in this process's buffer.
        std::fputs("{\"cmd\":\"step\",\"frames\":1}\n", program);
        std::fflush(program);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        posts = server.Take();
    }
    std::fputs("{\"cmd\":\"quit\"}\n", program);
    // Closes the program's input and waits for it to end. The result is a wait status rather than
    // an exit code, so it is taken apart with the macros below.
    const int status = pclose(program);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    ASSERT_EQ(posts.size(), 1u);
    std::vector<std::string> names;
    for (const auto& field : posts[0].form) {
        names.push_back(field.first);
    }
    EXPECT_EQ(names, FieldNames);
    EXPECT_EQ(posts[0].Field("action"), "GameOpen");
    EXPECT_EQ(posts[0].Field("game"), "Game0");
    EXPECT_EQ(posts[0].Field("guid"), "5d-driver");
    EXPECT_EQ(posts[0].Field("version"), "1.0.0.Android");
    EXPECT_EQ(posts[0].accept, "*/*");
    EXPECT_EQ(posts[0].acceptEncoding, "gzip, deflate");
    EXPECT_EQ(posts[0].userAgent, "runscope/0.1");
    // The program has ended by now, so a second post from the same start would have had its chance
    // to arrive.
    EXPECT_TRUE(server.Take().empty()) << "one start, one post";
}
