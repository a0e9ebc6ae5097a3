#pragma once

#include "engine/core/Event.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class JSONNode;
class Preferences;
class Random;
class Resources;
} // namespace engine

// The reminders' settings asset ("NotificationSettings"): the texts to pick from and the time
// between two reminders; and the player's on/off switch for them, kept in the preference
// "enable_notification" (0 or absent = on, -1 = off).
class NotificationSettings {
public:
    static constexpr std::string_view ResourceName = "NotificationSettings";
    static constexpr int RemindersPerWeek = 7;

    std::vector<std::string> messages;
    int timeToNextNotification = 86400;

    // The asset from the engine's resources; without it (logged) no texts and the default time.
    static NotificationSettings Load(const engine::Resources* resources);
    static NotificationSettings FromJson(const engine::JSONNode& asset);

    static bool NotificationEnable(const engine::Preferences* prefs);
    // Writes the switch and raises onSettingsChanged with the new value.
    static void SetNotificationEnable(engine::Preferences* prefs, bool enabled);
    static engine::Event<bool>& onSettingsChanged();

    // Up to seven texts, drawn one after the other uniformly from the messages left once
    // `exclude` (the last first text) is taken out, none twice. Fewer when fewer are left.
    std::vector<std::string> GetRandomMessages(engine::Random& random,
                                               std::string_view exclude) const;
    int GetNextTime() const { return timeToNextNotification; }
};
