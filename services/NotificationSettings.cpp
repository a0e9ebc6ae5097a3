/*
 * Reads the reminder texts and their spacing from the settings asset, stores the on/off switch in
 * the preferences and draws a week's worth of texts. Load hands the asset to FromJson, which keeps
 * the defaults for whatever is missing or unusable, so callers get a valid object either way.
 */
#include "services/NotificationSettings.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/json/JSONNode.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Resources.h"

#include <algorithm>

namespace {
constexpr std::string_view Tag = "NotificationSettings";
constexpr std::string_view EnableKey = "enable_notification";
} // namespace

NotificationSettings NotificationSettings::Load(const engine::Resources* resources) {
    if (resources != nullptr) {
        if (auto asset = resources->LoadSettings(ResourceName)) {
            return FromJson(*asset);
        }
    }
    engine::Log::Warning(Tag, "No reminder settings; no reminders are scheduled.");
    return {};
}

NotificationSettings NotificationSettings::FromJson(const engine::JSONNode& asset) {
    NotificationSettings settings;
    if (asset["messages"].IsArray()) {
        for (const engine::JSONNode& message : asset["messages"].Items()) {
            if (message.IsString() && !message.AsString().empty()) {
                settings.messages.push_back(message.AsString());
            }
        }
    }
    const engine::JSONNode& time = asset["timeToNextNotification"];
    // A missing, non-numeric, zero or negative spacing leaves the default of 86400 seconds, one
    // day.
    if (time.IsNumber() && time.AsInt() > 0) {
        settings.timeToNextNotification = time.AsInt();
    }
    // Equality warns too, because one text may be excluded when drawing: seven texts can leave
    // six, while eight still leave seven.
    if (settings.messages.size() <= RemindersPerWeek) {
        engine::Log::Warning(Tag, "Fewer than eight reminder texts: some weeks get fewer than "
                                  "seven reminders.");
    }
    return settings;
}

bool NotificationSettings::NotificationEnable(const engine::Preferences* prefs) {
    // The reminders count as on unless -1 is stored, so a fresh install or absent preferences mean
    // on.
    return prefs == nullptr || prefs->GetInt(EnableKey, 0) != -1;
}

void NotificationSettings::SetNotificationEnable(engine::Preferences* prefs, bool enabled) {
    if (prefs != nullptr) {
        prefs->SetInt(std::string(EnableKey), enabled ? 0 : -1);
    }
    onSettingsChanged().Invoke(enabled);
}

engine::Event<bool>& NotificationSettings::onSettingsChanged() {
    // A function-local static is built on first use, so listeners can connect at any point during
    // startup.
    static engine::Event<bool> event;
    return event;
}

std::vector<std::string> NotificationSettings::GetRandomMessages(engine::Random& random,
                                                                 std::string_view exclude) const {
    std::vector<std::string> left = messages;
    if (const auto last = std::find(left.begin(), left.end(), exclude); last != left.end()) {
        left.erase(last);
    }
    // Fewer texts than reminders: take what there is rather than read past the list.
    const std::size_t count = std::min<std::size_t>(RemindersPerWeek, left.size());
    std::vector<std::string> picked;
    picked.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        // The upper bound is used as exclusive: with five texts left the index is 0 to 4. The
        // drawn entry is erased below, so the next draw is uniform over the rest.
        const int index = random.Range(0, static_cast<int>(left.size()));
        picked.push_back(std::move(left[static_cast<std::size_t>(index)]));
        left.erase(left.begin() + index);
    }
    return picked;
}
