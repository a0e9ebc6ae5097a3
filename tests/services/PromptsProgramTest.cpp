#include "engine/json/JSONNode.h"
#include "program/GlyphGardenApp.h"
#include "support/TempFolder.h"
#include "support/TestApp.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using testing_support::Reply;

// The real app, headless: past the consent page to the menu, whose settings button opens the
// settings popup; the services ride along and the week of reminders is on disk.
TEST(PromptsProgramTest, TheMenusSettingsButtonOpensTheSettingsPopupWithItsSwitches) {
    testing_support::TempFolder folder;
    glyphgarden::AppOptions options;
    options.headless = true;
    options.dataDir = folder.Path();
    options.seed = 5;
    options.clock = std::chrono::sys_days{std::chrono::year{2026} / 12 / 23};
    glyphgarden::GlyphGardenApp app(options);
    std::string error;
    ASSERT_TRUE(app.Boot(&error)) << error;
    Reply(app, R"({"cmd":"wait","seconds":0.5})");
    Reply(app, R"({"cmd":"tap","path":"ConsentYes"})");
    Reply(app, R"({"cmd":"wait","seconds":0.5})");
    Reply(app, R"({"cmd":"tap","path":"ConsentClose"})");
    Reply(app, R"({"cmd":"wait","seconds":0.5})");
    Reply(app, R"({"cmd":"tap","path":"SettingsButton"})");
    Reply(app, R"({"cmd":"wait","seconds":0.5})");
    const engine::JSONNode state = Reply(app, R"({"cmd":"state"})");
    ASSERT_EQ(state["popups"].Count(), 1u);
    EXPECT_EQ(state["popups"][0].AsString(), "settings");
    for (const char* name :
         {"SettingsMusicToggle", "SettingsSoundToggle", "SettingsNotificationToggle",
          "SettingsSupport", "SettingsClose", "AppodealController", "MobileAdsManager",
          "RateController", "AndroidNotificationSender"}) {
        EXPECT_TRUE(
            Reply(app, std::string(R"({"cmd":"find","path":")") + name + "\"}")["active"].AsBool())
            << name;
    }
    // Headless, the mail link is logged rather than opened.
    Reply(app, R"({"cmd":"tap","path":"SettingsSupport"})");
    Reply(app, R"({"cmd":"tap","path":"SettingsClose"})");
    Reply(app, R"({"cmd":"wait","seconds":0.5})");
    EXPECT_EQ(Reply(app, R"({"cmd":"state"})")["popups"].Count(), 0u);
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "notifications.json"));
    Reply(app, R"({"cmd":"quit"})");
}

} // namespace
