/*
 * Runs the rating, settings, reminder and sharing prompts in a scene built by the fixture, with an
 * opener and a share sheet that record what they are handed. Launch loads the scene, after which
 * tests tap buttons by object name and look for the result in the preferences, the scheduler, the
 * opened links or the files on disk. Frames are ticked by hand, so a result that takes time is
 * checked after enough ticks. The game contexts for the support mail are static and outlive a
 * scene, so the fixture clears them. One test needs no scene and calls the message picker
 * directly.
 */
#include "app/PopupManager.h"
#include "app/SaveManager.h"
#include "app/ShellParts.h"
#include "app/SoundManager.h"
#include "app/UiFactory.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/json/JSONNode.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/NotificationScheduler.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PosixFileSystem.h"
#include "engine/platform/Resources.h"
#include "engine/platform/ShareSheet.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/Button.h"
#include "services/AnalyticsManager.h"
#include "services/AndroidNotificationSender.h"
#include "services/HelpPopup.h"
#include "services/NotificationSettings.h"
#include "services/RateController.h"
#include "services/RatePopup.h"
#include "services/SettingsPopup.h"
#include "services/SettingsToggle.h"
#include "services/ShareButton.h"
#include "support/EngineHarness.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>

namespace {

using Larkspur::Tilestack::SettingsPopup;

const std::filesystem::path ShippedContent = GG_SOURCE_CONTENT_DIR;

// Reads in binary so that the bytes arrive unchanged, which the picture check in the sharing test
// depends on. A file that cannot be opened gives an empty string.
std::string FileText(const std::filesystem::path& file) {
    std::ostringstream text;
    text << std::ifstream(file, std::ios::binary).rdbuf();
    return text.str();
}

// The prompts in one scene: the analytics object (play time, device identifier), the sound
// player, the rating controller, the reminder sender and the menu's settings popup, with the
// shipped content, a device and a URL opener that only logs.
class PromptsTest : public ::testing::Test {
protected:
    // Only stores the recipe: the callback creates the objects for a scene load, so the Instance()
    // helpers below need Launch first. The services are handed over as pointers to fixture
    // members, which therefore have to outlive the engine.
    PromptsTest() {
        device.model = "Pixel 7";
        device.uniqueIdentifier = "guid-123";
        harness.builder = [this](engine::Scene& scene) {
            auto& services = harness.Engine().Services();
            services.Provide<engine::Resources>(&resources);
            services.Provide<engine::DeviceInfo>(&device);
            services.Provide<engine::UrlOpener>(&opener);
            services.Provide<engine::ShareSheet>(&sheet);
            scene.CreateObject("SaveManager").AddComponent<Larkspur::SaveManager>();
            scene.CreateObject("SoundManager").AddComponent<Larkspur::SoundManager>();
            AnalyticsManager::AddTo(scene);
            RateController::AddTo(scene);
            AndroidNotificationSender::AddTo(scene);
            engine::GameObject& canvas = Larkspur::UiFactory::RootCanvas(scene, "Menu");
            ShellParts::AddPopupManager(scene, {SettingsPopup::Add(canvas)});
        };
    }
    // The contexts are static, so text left by one test would turn up in the next one's support
    // mail. An empty text clears a game's slot.
    ~PromptsTest() override {
        for (int game = 1; game <= 4; ++game) {
            SettingsPopup::SetGameContext(game, "");
        }
    }

    // Also used after harness.Restart(), where the same builder sets the scene up again over the
    // preferences kept on disk.
    void Launch() {
        harness.LoadScene(0);
        harness.Tick(2);
    }
    // Writes the play time straight into the analytics data, so the rating tests can jump ahead by
    // any number of seconds without ticking.
    void SetPlayTime(int seconds) { AnalyticsManager::Instance()->playerData.play_time = seconds; }
    Larkspur::PopupManager& Popups() { return *Larkspur::PopupManager::Instance(); }
    // Valid after Launch, since the builder is what registers this popup with the manager.
    SettingsPopup& Settings() {
        return *dynamic_cast<SettingsPopup*>(Popups().GetPopup(SettingsPopup::Id));
    }
    void OpenSettings() {
        Popups().Show(SettingsPopup::Id);
        harness.Tick(20);
    }
    std::vector<engine::LocalNotification> Scheduled() {
        return AndroidNotificationSender::Instance()->Scheduler()->Scheduled();
    }
    // Presses the first object of that name that is active in the active scene, so a button in a
    // hidden popup is not found. The walk cannot be stopped from inside the lambda; the null check
    // keeps the first match. A failed assertion leaves this helper but not the calling test. The
    // object must carry a Button.
    void Tap(std::string_view name) {
        engine::GameObject* object = nullptr;
        const engine::Scene& scene = *harness.Engine().Scenes().ActiveScene();
        for (std::size_t i = 0; i < scene.RootCount() && object == nullptr; ++i) {
            scene.Root(i).ForEachDescendant([&](engine::GameObject& each) {
                if (object == nullptr && each.Name() == name && each.ActiveInHierarchy()) {
                    object = &each;
                }
            });
        }
        ASSERT_NE(object, nullptr) << name;
        object->GetComponent<engine::Button>()->Click();
    }

    engine::DeviceInfo device;
    engine::LoggingUrlOpener opener;
    engine::LocalShareSheet sheet;
    engine::PosixFileSystem files;
    // Built from files, so it has to be declared after it: members are initialised in declaration
    // order.
    engine::Resources resources{files, ShippedContent};
    testing_support::EngineHarness harness; // after the services: its engine goes first
};

TEST_F(PromptsTest, TheRatingPromptFirstStartsItsClockThenWaitsItsTimeAndEndsOnceRated) {
    Launch();
    RateController& rating = *RateController::Instance();
    SetPlayTime(50);
    // With no earlier prompt on record, the first call just stores the current play time, 50, as
    // the starting point and shows nothing.
    EXPECT_FALSE(rating.ShowPopup());
    EXPECT_EQ(harness.Prefs().GetInt("last_rate_show"), 50);
    EXPECT_TRUE(Popups().ActivePopupIds().empty());

    // The limit is inclusive: counted from 50, one second short of the frequency is refused and
    // exactly the frequency shows the popup.
    SetPlayTime(50 + rating.ratePanelFrequency - 1);
    EXPECT_FALSE(rating.ShowPopup());
    SetPlayTime(50 + rating.ratePanelFrequency);
    ASSERT_TRUE(rating.ShowPopup());
    EXPECT_EQ(Popups().ActivePopupIds(), std::vector<std::string>{"rate_game"});
    // Showing the popup restarts the wait from the current play time.
    EXPECT_EQ(harness.Prefs().GetInt("last_rate_show"), 50 + rating.ratePanelFrequency);
    harness.Tick(20);

    Tap("RateLike");
    Tap("RateGameButton");
    EXPECT_EQ(harness.Prefs().GetInt("rate"), 1);
    ASSERT_FALSE(opener.Opened().empty());
    EXPECT_EQ(opener.Opened().back(), RatePopup::FindOrAdd(Popups())->storeUrl);
    harness.Tick(20);
    // Once "rate" is 1, more play time does not bring the prompt back.
    for (const int later : {100000, 2000000}) {
        SetPlayTime(later);
        EXPECT_FALSE(rating.ShowPopup()) << later;
    }
    EXPECT_TRUE(Popups().ActivePopupIds().empty());
}

TEST_F(PromptsTest, TheSupportMailCarriesTheFirstGameContextTheDeviceAndTheIdentifier) {
    Launch();
    // Games 3 and 4 both have a context; the lower number wins, so the mail names Letter Maze and
    // not Photo Clue.
    SettingsPopup::SetGameContext(3, "Letter Maze\nForest_Animals\n3\n");
    SettingsPopup::SetGameContext(4, "Photo Clue\nLevel5\nWord2\n");
    OpenSettings();
    Tap("SettingsSupport");
    ASSERT_FALSE(opener.Opened().empty());
    // The whole link is compared, so the encoding counts too: a space becomes %20, parentheses %28
    // and %29, and the line break after the first sentence %0D%0A. The four %0A after the 3 are
    // the context's own line end, the one GetData adds and two before the device.
    EXPECT_EQ(opener.Opened().back(),
              "mailto:support@larkspur.example?subject=Glyph%20Garden%20%28Android%20Support%29"
              "&body=Tell%20us%20what%20you%20need%20help%20with%0D%0A%0ALetter%20Maze%0A"
              "Forest_Animals%0A3%0A%0A%0A%0ADevice%3A%20Pixel%207%0AGUID%3A%20guid-123%0A");

    // Game 1 comes first; with no context at all the body goes straight to the device.
    SettingsPopup::SetGameContext(1, "Tile Stack\nForest\nQuest 2 (7)\n");
    // GetData adds one newline to a context that is set, hence the double line end here.
    EXPECT_EQ(SettingsPopup::GetData(), "Tile Stack\nForest\nQuest 2 (7)\n\n");
    for (int game = 1; game <= 4; ++game) {
        SettingsPopup::SetGameContext(game, "");
    }
    // The extra newline is not added when there is no context.
    EXPECT_EQ(SettingsPopup::GetData(), "");
    EXPECT_EQ(SettingsPopup::SupportMailBody("", "Pixel 7", "guid-123"),
              "Tell us what you need help with\r\n\n\n\nDevice: Pixel 7\nGUID: guid-123\n");
    // The rating popup's mail has no room for a context: one blank line fewer than the support
    // mail above, and no line end after the identifier.
    EXPECT_EQ(RatePopup::ContactMailBody("Pixel 7", "guid-123"),
              "Tell us what you need help with\r\n\n\nDevice: Pixel 7\nGUID: guid-123");
}

TEST_F(PromptsTest, AFreshStartSchedulesAWeekAndTheRemindersSwitchCancelsAndRestoresIt) {
    Launch();
    const auto week = Scheduled();
    ASSERT_EQ(week.size(), 7u);
    // Loaded from the same shipped content as the app's, so the test needs no copy of the texts.
    const NotificationSettings shipped = NotificationSettings::Load(&resources);
    std::set<std::string> texts;
    for (std::size_t i = 0; i < week.size(); ++i) {
        EXPECT_EQ(week[i].id, static_cast<int>(i) + 1);
        // Delays count in whole days from now: the first reminder comes after 86400 seconds, the
        // seventh after 604800.
        EXPECT_EQ(week[i].delaySeconds, static_cast<std::int64_t>(i + 1) * 86400);
        EXPECT_EQ(week[i].title, "Did you know?");
        EXPECT_EQ(week[i].callbackData, "open_with_notification");
        EXPECT_NE(std::find(shipped.messages.begin(), shipped.messages.end(), week[i].message),
                  shipped.messages.end());
        texts.insert(week[i].message);
    }
    // A set drops duplicates, so seven entries mean that no text is repeated within the week.
    EXPECT_EQ(texts.size(), 7u);
    // The first text of the week is remembered so that the next week can leave it out.
    EXPECT_EQ(harness.Prefs().GetString("last_notification_message"), week[0].message);
    const auto file = engine::JSONNode::Parse(
        FileText(harness.DataDir() / engine::LocalNotificationScheduler::FileName));
    ASSERT_TRUE(file);
    EXPECT_EQ((*file)["notifications"].Count(), 7u);

    OpenSettings();
    SettingsToggle& reminders = *Settings().notificationToggle;
    EXPECT_TRUE(reminders.IsOn());
    Tap("SettingsNotificationToggle");
    EXPECT_FALSE(reminders.IsOn());
    // The stored values are -1 for off and 0 for on, not 0 and 1.
    EXPECT_EQ(harness.Prefs().GetInt("enable_notification"), -1);
    EXPECT_TRUE(Scheduled().empty());

    Tap("SettingsNotificationToggle");
    EXPECT_EQ(harness.Prefs().GetInt("enable_notification"), 0);
    const auto again = Scheduled();
    ASSERT_EQ(again.size(), 7u);
    for (std::size_t i = 0; i < again.size(); ++i) {
        // Switching back on restores the same texts in the same order instead of drawing a new
        // week.
        EXPECT_EQ(again[i].message, week[i].message);
        EXPECT_EQ(again[i].delaySeconds, week[i].delaySeconds);
    }
}

TEST_F(PromptsTest, TheNextWeekLeavesOutTheTextThatCameFirstAndRemindersStayOffWhenOff) {
    Launch();
    // Copied before the pause, so the comparison below is against the earlier week even when the
    // preference changes.
    const std::string first = harness.Prefs().GetString("last_notification_message");
    ASSERT_FALSE(first.empty());
    harness.Engine().SendPause(true);
    harness.Engine().SendPause(false); // back from the background: a new week
    for (const auto& n : Scheduled()) {
        EXPECT_NE(n.message, first);
    }
    EXPECT_EQ(Scheduled().size(), 7u);

    // The switch is written to the preferences and must still hold after a restart, where a start
    // would otherwise schedule a week.
    NotificationSettings::SetNotificationEnable(&harness.Prefs(), false);
    harness.Restart();
    Launch();
    EXPECT_TRUE(Scheduled().empty());
}

TEST_F(PromptsTest, OpeningTheAppFromAReminderIsReportedOnce) {
    // Stands in for a tap on a reminder: the marker must be on disk before Launch. The stream is a
    // temporary, so the file is closed at the end of this statement.
    std::ofstream(harness.DataDir() / engine::LocalNotificationScheduler::OpenedFileName)
        << "open_with_notification\n";
    std::vector<std::string> lines;
    engine::Log::SetSink([&](const engine::LogEntry& entry) { lines.push_back(entry.text); });
    Launch();
    harness.Tick(90); // the report waits a second
    // A second return to the app gives the report another chance to appear; the count below must
    // stay at one.
    harness.Engine().SendPause(true);
    harness.Engine().SendPause(false);
    harness.Tick(90);
    // The sink refers to the local list, so it is taken out before the test ends.
    engine::Log::SetSink({});
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Open notification"), 1);
    EXPECT_EQ(AnalyticsManager::Instance()->gameInfo.action, "GameOpenN");
    // The marker is deleted once handled, so a later start finds nothing to report.
    EXPECT_FALSE(std::filesystem::exists(harness.DataDir() /
                                         engine::LocalNotificationScheduler::OpenedFileName));
}

// Expects the smaller of seven and the number of texts left without the last one: eight texts less
// "c" give 7, five less "b" give 4, and an empty list gives 0.
TEST(NotificationSettingsTest, PickingNeverReadsPastAShortList) {
    const std::vector<std::string> twelve = {"a", "b", "c", "d", "e", "f",
                                             "g", "h", "i", "j", "k", "l"};
    const struct {
        std::vector<std::string> messages;
        std::string last;
        std::size_t expected;
    } cases[] = {
        {twelve, "", 7},
        {{"a", "b", "c", "d", "e", "f", "g", "h"}, "c", 7},
        {{"a", "b", "c", "d", "e"}, "", 5},
        {{"a", "b", "c", "d", "e"}, "b", 4},
        {{}, "a", 0},
    };
    // A fixed seed makes the draws repeatable; the cases share one generator and so draw from
    // different points of its sequence.
    engine::Random random(11);
    for (const auto& c : cases) {
        NotificationSettings settings;
        settings.messages = c.messages;
        const auto picked = settings.GetRandomMessages(random, c.last);
        EXPECT_EQ(picked.size(), c.expected) << c.messages.size();
        EXPECT_EQ(std::set<std::string>(picked.begin(), picked.end()).size(), picked.size());
        EXPECT_EQ(std::find(picked.begin(), picked.end(), c.last), picked.end());
    }
}

TEST_F(PromptsTest, TheSwitchesStartFromTheSoundPlayerAndSwitchIt) {
    Launch();
    Larkspur::SoundManager& sound = *Larkspur::SoundManager::Instance();
    // Changed before the popup opens, so the two switches start in different positions and one
    // that ignored the player would show.
    sound.SetIsSoundEffectsOn(false);
    OpenSettings();
    EXPECT_TRUE(Settings().musicToggle->IsOn());
    EXPECT_FALSE(Settings().soundToggle->IsOn());
    Tap("SettingsMusicToggle");
    Tap("SettingsSoundToggle");
    EXPECT_FALSE(sound.IsMusicOn());
    EXPECT_TRUE(sound.IsSoundEffectsOn());
}

TEST_F(PromptsTest, SharingWritesTheScreenAsAPictureAndHandsItOnWithTheMessage) {
    Launch();
    // Added to the running scene, since the builder has no share button of its own.
    engine::GameObject& share = harness.Engine().Scenes().ActiveScene()->CreateObject("Share");
    share.AddComponent<engine::Button>();
    share.AddComponent<ShareButton>();
    harness.Tick();
    share.GetComponent<engine::Button>()->Click();
    EXPECT_EQ(Popups().ActivePopupIds(), std::vector<std::string>{"help"});
    harness.Tick(20);
    // The picture must not contain the popup, so the tap closes it first and the sheet gets its
    // file some frames later.
    Tap("HelpShare");
    EXPECT_FALSE(sheet.Last()) << "not before the popup is off the screen";
    harness.Tick(30);
    ASSERT_TRUE(sheet.Last());
    const auto* paths = harness.Engine().Services().Find<engine::Paths>();
    EXPECT_EQ(sheet.Last()->file, paths->CacheDir() / "shared img.png");
    EXPECT_EQ(sheet.Last()->subject, "Glyph Garden");
    EXPECT_EQ(
        sheet.Last()->text,
        "Can you help me find all the words? #glyphgarden https://larkspur.example/glyphgarden");
    // These four bytes open every PNG file, so the check tells a real picture from an empty or
    // differently encoded file.
    EXPECT_EQ(FileText(sheet.Last()->file).substr(0, 4), "\x89PNG");
    EXPECT_EQ(AnalyticsManager::Instance()->gameInfo.action, "AskFriend");
}

} // namespace
