/*
 * Checks that scheduled reminders live in a JSON file, outlast the scheduler object and stay
 * consistent when a write fails. Restarts are imitated by building another scheduler on the same
 * folder, which has to load what the earlier one wrote. A separate text file carries the news that
 * the app was opened from a reminder, and it is used up by the first reading.
 */
#include "engine/platform/NotificationScheduler.h"

#include "engine/json/JSONNode.h"
#include "engine/platform/Clock.h"
#include "engine/platform/PosixFileSystem.h"
#include "support/FaultyFileSystem.h"
#include "support/TempFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

// Only the id, delay and message vary; the other fields are fixed so that tests can compare them
// with the literals below.
engine::LocalNotification Reminder(int id, std::int64_t delay, std::string message) {
    engine::LocalNotification n;
    n.id = id;
    n.delaySeconds = delay;
    n.title = "Did you know?";
    n.message = std::move(message);
    n.vibrate = true;
    n.largeIcon = "app_icon";
    n.callbackData = "open_with_notification";
    return n;
}

std::string FileText(const std::filesystem::path& file) {
    std::ostringstream text;
    // A file that can't be opened adds no characters, so the result is then an empty string.
    text << std::ifstream(file).rdbuf();
    return text.str();
}

TEST(NotificationSchedulerTest, RemindersAreKeptInTheFileAndFoundThereAfterARestart) {
    testing_support::TempFolder folder;
    engine::PosixFileSystem fs;
    // A clock that stands still makes the due time exact: 08:00 on the 23rd plus 86400 s is 08:00
    // on the 24th.
    const engine::ManualClock clock(*engine::ParseIso8601("2026-12-23T08:00:00Z"));
    {
        engine::LocalNotificationScheduler scheduler(fs, folder.Path(), &clock);
        ASSERT_TRUE(scheduler.Schedule({Reminder(1, 86400, "One"), Reminder(2, 172800, "Two")}));
        // Schedule merges by id: this call names only id 2, and id 1 stays in the list.
        ASSERT_TRUE(scheduler.Schedule({Reminder(2, 60, "Two again")})); // same id: replaced
    }
    const auto file = engine::JSONNode::Parse(FileText(folder.Path() / "notifications.json"));
    ASSERT_TRUE(file);
    const engine::JSONNode& list = (*file)["notifications"];
    ASSERT_EQ(list.Count(), 2u);
    EXPECT_EQ(list[0]["id"].AsInt(), 1);
    EXPECT_EQ(list[0]["delay"].AsInt(), 86400);
    EXPECT_EQ(list[0]["title"].AsString(), "Did you know?");
    EXPECT_EQ(list[0]["message"].AsString(), "One");
    EXPECT_EQ(list[0]["callbackData"].AsString(), "open_with_notification");
    EXPECT_EQ(list[0]["due"].AsString(), "2026-12-24T08:00:00Z");
    EXPECT_EQ(list[1]["message"].AsString(), "Two again");

    engine::LocalNotificationScheduler again(fs, folder.Path(), &clock);
    ASSERT_EQ(again.Scheduled().size(), 2u);
    EXPECT_EQ(again.Scheduled()[1].delaySeconds, 60);
    again.CancelAll();
    EXPECT_TRUE(again.Scheduled().empty());
    // A fresh scheduler sees nothing either, which shows that CancelAll emptied the file and not
    // just the list in memory.
    EXPECT_EQ(engine::LocalNotificationScheduler(fs, folder.Path()).Scheduled().size(), 0u);
}

TEST(NotificationSchedulerTest, AFailedWriteKeepsWhatWasScheduledBefore) {
    testing_support::TempFolder folder;
    testing_support::FaultyFileSystem fs;
    engine::LocalNotificationScheduler scheduler(fs, folder.Path());
    ASSERT_TRUE(scheduler.Schedule({Reminder(1, 10, "Kept")}));
    fs.Reset();
    // Rename is the step that puts the new file in place. When it fails, the old file remains, and
    // the list in memory must go on matching it.
    fs.Arm({testing_support::FaultStep::Rename});
    EXPECT_FALSE(scheduler.Schedule({Reminder(2, 20, "Lost")}));
    ASSERT_EQ(scheduler.Scheduled().size(), 1u);
    fs.Reset();
    fs.Arm({testing_support::FaultStep::Rename});
    scheduler.CancelAll();
    EXPECT_EQ(scheduler.Scheduled().size(), 1u); // still on disk, so still scheduled
    EXPECT_EQ(engine::LocalNotificationScheduler(fs, folder.Path()).Scheduled().size(), 1u);
}

TEST(NotificationSchedulerTest, BeingOpenedFromAReminderIsToldOnce) {
    testing_support::TempFolder folder;
    engine::PosixFileSystem fs;
    // The marker is written before the scheduler exists, as if left by an earlier process. Its
    // line break isn't part of the reported value.
    std::ofstream(folder.Path() / "notification_opened.txt") << "open_with_notification\n";
    engine::LocalNotificationScheduler scheduler(fs, folder.Path());
    EXPECT_EQ(scheduler.TakeOpenedFrom(), "open_with_notification");
    EXPECT_EQ(scheduler.TakeOpenedFrom(), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "notification_opened.txt"));
    // With the marker gone, a restart doesn't report the same opening twice.
    EXPECT_EQ(engine::LocalNotificationScheduler(fs, folder.Path()).TakeOpenedFrom(), std::nullopt);
    // The second way in: a running scheduler is told directly, without the marker having been
    // there at its construction.
    scheduler.MarkOpenedFrom("open_with_notification");
    EXPECT_EQ(scheduler.TakeOpenedFrom(), "open_with_notification");
}

} // namespace
