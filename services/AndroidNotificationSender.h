#pragma once

#include "app/SingletonComponent.h"
#include "engine/core/ScopedConnections.h"
#include "services/NotificationSettings.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class NotificationScheduler;
class Scene;
} // namespace engine

// The week of reminders: whenever the app starts or comes back from the background it notes
// whether a reminder opened it, cancels what was scheduled and schedules seven reminders one
// interval apart (when the player has them on), with texts drawn afresh. Turning reminders off
// cancels them; turning them on schedules the same texts again from that moment. Uses the
// platform's NotificationScheduler service, or else its own that keeps them in
// "notifications.json" in the data folder. One per run; survives scene loads; a later copy
// removes its object.
class AndroidNotificationSender final
    : public Larkspur::SingletonComponent<AndroidNotificationSender> {
public:
    static constexpr const char* Title = "Did you know?";
    static constexpr const char* CallbackData = "open_with_notification";
    static constexpr const char* SmallIcon = "icon_message";
    static constexpr const char* LargeIcon = "app_icon";

    // A root "AndroidNotificationSender" in `scene`; every scene adds one.
    static void AddTo(engine::Scene& scene);

    // The texts scheduled last, and the interval in seconds.
    std::vector<std::string> messageBody;
    int time = 86400;

    // The settings asset in use (loaded at creation).
    NotificationSettings settings;

    // Opened-from check, cancel, pick and schedule.
    void Send();
    engine::NotificationScheduler* Scheduler() const { return scheduler; }

protected:
    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    void Schedule();

    engine::NotificationScheduler* scheduler = nullptr;
    std::unique_ptr<engine::NotificationScheduler> ownScheduler;
    engine::ScopedConnections connections;
};
