/*
 * Keeps a set of local reminders scheduled ahead of the player. Awake picks a scheduler, loads the
 * settings and listens for the reminder switch; Start and a return from the background run Send,
 * which draws texts into messageBody and lets Schedule turn them into notifications. The switch
 * handler reuses messageBody and time, so it has nothing to schedule until Send has run once.
 */
#include "services/AndroidNotificationSender.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/NotificationScheduler.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Resources.h"
#include "services/AnalyticsHelper.h"

namespace {
constexpr std::string_view Tag = "AndroidNotificationSender";
constexpr const char* LastMessageKey = "last_notification_message";
} // namespace

void AndroidNotificationSender::AddTo(engine::Scene& scene) {
    scene.CreateObject("AndroidNotificationSender").AddComponent<AndroidNotificationSender>();
}

void AndroidNotificationSender::Awake() {
    if (!KeepFirstAcrossScenes()) {
        return;
    }
    engine::ServiceRegistry& services = GetEngine().Services();
    scheduler = services.Find<engine::NotificationScheduler>();
    if (scheduler == nullptr) {
        auto* files = services.Find<engine::FileSystem>();
        const auto* paths = services.Find<engine::Paths>();
        if (files != nullptr && paths != nullptr) {
            ownScheduler = std::make_unique<engine::LocalNotificationScheduler>(
                *files, paths->DataDir(), services.Find<engine::Clock>());
            // `scheduler` does not own its target: it points either to the platform's service or
            // to ownScheduler.
            scheduler = ownScheduler.get();
        } else {
            engine::Log::Error(Tag, "No file system or data folder; no reminders.");
        }
    }
    settings = NotificationSettings::Load(services.Find<engine::Resources>());
    time = settings.GetNextTime();
    connections += NotificationSettings::onSettingsChanged().Add([this](bool enabled) {
        if (scheduler == nullptr) {
            return;
        }
        // Cancelling first keeps a repeated "on" from adding a second set.
        scheduler->CancelAll();
        if (enabled) {
            Schedule();
        }
    });
}

void AndroidNotificationSender::Start() {
    if (IsTheInstance()) {
        Send();
    }
}

void AndroidNotificationSender::OnApplicationPause(bool paused) {
    if (!paused && IsTheInstance()) {
        Send();
    }
}

void AndroidNotificationSender::OnDestroy() {
    // The handler captures `this`, so it must not outlive the component.
    connections.DisconnectAll();
}

void AndroidNotificationSender::Send() {
    if (scheduler == nullptr) {
        return;
    }
    if (scheduler->TakeOpenedFrom()) {
        AnalyticsHelper::OpenByNotification();
    }
    scheduler->CancelAll();
    auto* prefs = GetEngine().Services().Find<engine::Preferences>();
    messageBody = settings.GetRandomMessages(
        GetEngine().GetRandom(), prefs != nullptr ? prefs->GetString(LastMessageKey) : "");
    if (prefs != nullptr && !messageBody.empty()) {
        // The first text is the next one due; it is remembered and passed to the following draw.
        prefs->SetString(LastMessageKey, messageBody.front());
    }
    time = settings.GetNextTime();
    // The texts are drawn even while reminders are off, so that turning them on later has
    // something to schedule.
    if (NotificationSettings::NotificationEnable(prefs)) {
        Schedule();
    }
}

void AndroidNotificationSender::Schedule() {
    std::vector<engine::LocalNotification> week;
    for (std::size_t i = 0; i < messageBody.size(); ++i) {
        engine::LocalNotification n;
        n.id = static_cast<int>(i) + 1;
        // With an interval of 86400 the reminders fall due after 86400, 172800 and so on, the
        // seventh after 604800 seconds. The cast makes the product 64-bit, so a long interval does
        // not overflow int.
        n.delaySeconds = static_cast<std::int64_t>(n.id) * time;
        n.title = Title;
        n.message = messageBody[i];
        n.vibrate = true;
        n.smallIcon = SmallIcon;
        n.largeIcon = LargeIcon;
        n.callbackData = CallbackData;
        week.push_back(std::move(n));
    }
    if (!week.empty()) {
        scheduler->Schedule(week);
    }
}
