#pragma once

// Which kinds of analytics events are posted; the remote settings replace these at start through
// AnalyticsManager::SetRecordSettings(const ServerRecordSettings&) (services/AnalyticsManager.h).
struct ServerRecordSettings {
    bool track_screen = true;
    bool word_found = false;
    bool level_complete = true;
    bool coins_spent = true;
    bool coins_received = true;
};
