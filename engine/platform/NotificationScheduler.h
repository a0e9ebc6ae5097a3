#pragma once

#include "engine/platform/FileSystem.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Clock;

// One local notification: shown `delaySeconds` after it was scheduled.
struct LocalNotification {
    int id = 0;
    std::int64_t delaySeconds = 0;
    std::string title;
    std::string message;
    bool vibrate = false;
    std::string smallIcon;
    std::string largeIcon;
    // Handed back to the app when the player opens it from this notification.
    std::string callbackData;
};

// The platform's local-notification scheduler.
class NotificationScheduler {
public:
    virtual ~NotificationScheduler() = default;

    // Adds the notifications, each replacing a scheduled one with the same id; false when they
    // could not be kept.
    virtual bool Schedule(const std::vector<LocalNotification>& notifications) = 0;
    virtual void CancelAll() = 0;
    virtual std::vector<LocalNotification> Scheduled() const = 0;
    // The callback data of the notification the app was opened from, once: later calls give
    // nothing until the app is opened from one again.
    virtual std::optional<std::string> TakeOpenedFrom() = 0;
};

// Notifications kept in a file the desktop can act on: "notifications.json" in the data folder,
// {"notifications":[{"id", "delay" (seconds), "title", "message", "callbackData", "vibrate",
// "smallIcon", "largeIcon", "due" (UTC, when a clock was given)}]}, written whole and atomically
// on every change and read back at start. Whoever shows a notification and opens the app from it
// writes its callback data into "notification_opened.txt" there; the scheduler takes it at start
// (and removes the file), or from MarkOpenedFrom.
class LocalNotificationScheduler final : public NotificationScheduler {
public:
    static constexpr const char* FileName = "notifications.json";
    static constexpr const char* OpenedFileName = "notification_opened.txt";

    LocalNotificationScheduler(FileSystem& fs, std::filesystem::path dataDir,
                               const Clock* clock = nullptr);

    bool Schedule(const std::vector<LocalNotification>& notifications) override;
    void CancelAll() override;
    std::vector<LocalNotification> Scheduled() const override;
    std::optional<std::string> TakeOpenedFrom() override;

    // The host saw the app opened from a notification with this callback data.
    void MarkOpenedFrom(std::string callbackData) { openedFrom = std::move(callbackData); }

    std::filesystem::path File() const { return dataDir / FileName; }

private:
    struct Entry {
        LocalNotification notification;
        std::string due; // "" without a clock
    };

    void Load();
    void TakeOpenedFile();
    bool Write();

    FileSystem& fs;
    std::filesystem::path dataDir;
    const Clock* clock;
    std::vector<Entry> scheduled;
    std::optional<std::string> openedFrom;
};

} // namespace engine
