/*
 * Drives the whole app through automation commands (taps, key presses, scene loads, lookups) and
 * checks what a player would meet from consent to menu, popups, wallet, game scenes and music.
 * Launch starts a run over a data folder, Click finds a control by name and taps it, and State,
 * Command and Pref read back the result. Tests that need the menu either answer the consent scene
 * first or load scene 0 by command. Launching twice over one folder shows what the earlier run
 * saved, and the wallet test opens the written files itself.
 */
#include "app/GDPR.h"
#include "app/SoundManager.h"
#include "engine/automation/AutomationDriver.h"
#include "engine/automation/ObjectFinder.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/json/Base64.h"
#include "engine/json/JSONNode.h"
#include "engine/platform/PosixFileSystem.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "program/GlyphGardenApp.h"
#include "support/TempFolder.h"
#include "support/TestApp.h"

#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// The real app over one data folder, relaunched as a player would.
class AppFlowTest : public testing_support::TestApp {
protected:
    using TestApp::Launch;
    // Declaring this overload hides the base's Launch, so the using-declaration above keeps the
    // form without arguments callable. The folder has to be in the options before the base launch
    // runs.
    void Launch(const std::filesystem::path& dataDir) {
        options.dataDir = dataDir;
        TestApp::Launch();
    }

    // A tap on the centre of the named control, through the pointer raycast: it must land on
    // the control itself, not on something drawn over it.
    void Click(const std::string& name) {
        Command(R"({"cmd":"wait","seconds":0.3})"); // let a popup finish coming in
        engine::GameObject* object = engine::ObjectFinder::Find(app->GetEngine(), name);
        // A failed ASSERT in a helper returns from Click, not from the test that called it, so the
        // test goes on and may report further failures.
        ASSERT_NE(object, nullptr) << name;
        ASSERT_NE(object->GetComponent<engine::Button>(), nullptr) << name;
        // Taken before the tap, because the tap can load another scene and leave the object
        // pointer dangling.
        const std::string path = engine::ObjectFinder::PathOf(*object);
        // The name is spliced into the JSON unescaped, so it must hold no quotes or backslashes.
        const auto reply = Command(R"({"cmd":"tap","path":")" + name + "\"}");
        // rfind with position 0 is a "starts with" test. A hit on "Canvas/Play/Label" for the
        // control "Canvas/Play" gives 0 and passes, since the label is part of the button; a hit
        // on "Canvas/Popup" gives npos and fails.
        EXPECT_EQ(reply["hit"].AsString().rfind(path, 0), 0u)
            << name << " hit " << reply["hit"].AsString();
    }

    // Returns -1 for a key that was not written, which keeps "not answered yet" apart from a
    // stored 0. The app must be running.
    int Pref(const char* key) {
        return app->GetEngine().Services().Find<engine::Preferences>()->GetInt(key, -1);
    }
};

TEST_F(AppFlowTest, TheConsentAnswerLeadsToTheMenuAndIsNotAskedAgain) {
    struct Case {
        const char* answer;
        int sdk;
    };
    // Either answer sets result_gdpr to 1, meaning only that the question was answered; the choice
    // itself is in result_gdpr_sdk, 1 for yes and 0 for no.
    for (const Case& c : {Case{"ConsentYes", 1}, Case{"ConsentNo", 0}}) {
        testing_support::TempFolder data; // a first launch each time round
        Launch(data.Path());
        EXPECT_EQ(State()["sceneName"].AsString(), "GDPR") << c.answer;
        EXPECT_EQ(Pref("result_gdpr"), -1);

        Click(c.answer);
        EXPECT_EQ(State()["sceneName"].AsString(), "GDPR"); // the answer's panel comes first
        Click("ConsentClose");
        EXPECT_EQ(State()["sceneName"].AsString(), "AppodealDemo") << c.answer;
        EXPECT_EQ(Pref("result_gdpr"), 1);
        EXPECT_EQ(Pref("result_gdpr_sdk"), c.sdk) << c.answer;

        // Same folder, so the saved answer must take this run straight to the menu.
        Launch(data.Path());
        EXPECT_EQ(State()["sceneName"].AsString(), "AppodealDemo") << c.answer;
        // Ends the app while its folder still exists: data is destroyed at the end of this round,
        // but app belongs to the fixture and would live on.
        app.reset();
    }
}

TEST_F(AppFlowTest, ThePrivacyLinkAsksForThePolicyPage) {
    Launch();
    std::vector<std::string> opened;
    auto hook = GDPR::OnOpenUrl().Add([&](const std::string& url) { opened.push_back(url); });
    Click("PrivacyLink");
    // The expected address is read from a default-constructed GDPR, so the test follows the
    // component's own default.
    EXPECT_EQ(opened, std::vector<std::string>{GDPR().privacyPolicyUrl});
    EXPECT_EQ(State()["sceneName"].AsString(), "GDPR");
    // The event is static and outlives the test, while the handler refers to the local list, so it
    // must be detached before the list goes.
    hook.Disconnect();
}

TEST_F(AppFlowTest, EscapeOnTheMenuOpensQuitAndASecondEscapeClosesIt) {
    Launch();
    Click("ConsentYes");
    Click("ConsentClose");
    const auto menu = State();
    EXPECT_EQ(menu["coins"].AsInt(), 200);
    EXPECT_EQ(menu["popups"].Count(), 0u);
    EXPECT_EQ(menu["screens"].Count(), 0u);

    Command(R"({"cmd":"key","key":"escape"})");
    const auto open = State()["popups"];
    // ASSERT rather than EXPECT, because the next line reads the first entry.
    ASSERT_EQ(open.Count(), 1u);
    EXPECT_EQ(open[0].AsString(), "quit");
    Command(R"({"cmd":"key","key":"escape"})");
    EXPECT_EQ(State()["popups"].Count(), 0u);
}

TEST_F(AppFlowTest, AFreshWalletHolds200AndQuitWritesItEncoded) {
    Launch();
    Click("ConsentYes");
    Click("ConsentClose");
    EXPECT_EQ(State()["coins"].AsInt(), 200);
    EXPECT_EQ(Command(R"({"cmd":"find","path":"CoinsText"})")["text"].AsString(), "200");
    // Quitting is what writes the wallet, so the files below are read after it.
    Command(R"({"cmd":"quit"})");

    engine::PosixFileSystem files;
    const auto text = files.ReadAll(folder.Path() / "coins_manager.json");
    ASSERT_TRUE(text);
    // Text that does not decode is replaced by a readable marker, so the failure message says what
    // went wrong.
    EXPECT_EQ(engine::Base64Decode(*text).value_or("not base64"),
              R"({"coins_manager":{"num_coins":200}})");
    // A second Preferences object over the same file shows what reached the disk, not what the app
    // held in memory.
    engine::Preferences prefs(files, folder.Path() / "preferences.json");
    EXPECT_EQ(prefs.GetInt("save_coins_manager"), 1);
}

TEST_F(AppFlowTest, TheQuitPopupsConfirmAsksTheAppToEnd) {
    Launch();
    // Loading the menu by number skips the consent scene, which this test has no interest in.
    Command(R"({"cmd":"load","scene":0})");
    Command(R"({"cmd":"key","key":"escape"})");
    Click("QuitCancel");
    EXPECT_EQ(State()["popups"].Count(), 0u);
    // Cancel must close the popup without leaving a quit request behind, or the check after
    // QuitConfirm would prove nothing.
    EXPECT_FALSE(app->GetEngine().QuitRequested());

    Command(R"({"cmd":"key","key":"escape"})");
    Click("QuitConfirm");
    EXPECT_TRUE(app->GetEngine().QuitRequested());
}

TEST_F(AppFlowTest, TheMenuControlsOpenTheirScenes) {
    Launch();
    Command(R"({"cmd":"load","scene":0})");
    const auto textOf = [&](const std::string& path) {
        engine::GameObject* object = engine::ObjectFinder::Find(app->GetEngine(), path);
        const auto* text = object != nullptr ? object->GetComponent<engine::Text>() : nullptr;
        return text != nullptr ? text->GetText() : std::string("<none>");
    };
    EXPECT_EQ(textOf("SceneTitle"), "Glyph Garden");
    EXPECT_EQ(textOf("AppodealDemo/Games/Game3Button/Title"), "Letter Maze");
    EXPECT_EQ(textOf("AppodealDemo/BottomBar/ThemesButton/Label"), "THEMES");

    const std::pair<const char*, const char*> controls[] = {
        {"Game1Button", "TileStack"}, {"Game2Button", "Rimlink"}, {"Game3Button", "LetterMaze"},
        {"Game4Button", "PhotoClue"}, {"ThemesButton", "Themes"},
    };
    for (const auto& [control, scene] : controls) {
        // The previous round's click left the menu, so it is loaded again before the next control
        // is looked up.
        Command(R"({"cmd":"load","scene":0})");
        Click(control);
        EXPECT_EQ(State()["sceneName"].AsString(), scene) << control;
        // Every game scene carries the coin counter with the wallet's count.
        const auto coins = Command(R"({"cmd":"find","path":"CoinsText"})");
        EXPECT_TRUE(coins["active"].AsBool()) << scene;
        EXPECT_NE(engine::ObjectFinder::Find(app->GetEngine(), "BackButton"), nullptr) << scene;
    }
    Command(R"({"cmd":"load","scene":0})");
    Click("SettingsButton");
    const auto open = State()["popups"];
    ASSERT_EQ(open.Count(), 1u);
    EXPECT_EQ(open[0].AsString(), "settings");
}

} // namespace

// The background loop starts with the app, and the music switch's saved "off" keeps it silent on
// the next launch.
TEST_F(AppFlowTest, TheMusicLoopStartsWithTheAppUnlessSwitchedOff) {
    Launch();
    const auto music = Command(R"({"cmd":"find","path":"sound_music"})");
    EXPECT_TRUE(music["active"].AsBool());

    Larkspur::SoundManager* sounds = Larkspur::SoundManager::Instance();
    ASSERT_NE(sounds, nullptr);
    sounds->SetSoundTypeOnOff(Larkspur::SoundType::Music, false);
    Launch(); // the old run saves the switch on its way out
    // The raw reply is searched because this lookup is meant to fail: with the music off there
    // should be no sound_music object to find.
    const std::string reply = app->Command(R"({"cmd":"find","path":"sound_music"})");
    EXPECT_NE(reply.find("\"ok\":false"), std::string::npos) << reply;
}
