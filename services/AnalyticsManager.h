#pragma once

#include "app/SingletonComponent.h"
#include "engine/core/Routine.h"
#include "engine/core/ScopedConnections.h"
#include "engine/json/JSONNode.h"
#include "services/DeviceInfo.h"
#include "services/GameInfo.h"
#include "services/PlayerData.h"
#include "services/ServerRecordSettings.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class Scene;
}

// The collection endpoint the app was started with, offered through the engine's services.
struct AnalyticsEndpoint {
    std::string url;
};

// Turns event texts (AnalyticsHelper builds them) into custom events for the engine's analytics
// service and form posts to the collection endpoint, as the recording switches allow. Also owns
// the device identifier and counts play time. One per run; survives scene loads; a later copy
// removes its object.
class AnalyticsManager final : public Larkspur::SingletonComponent<AnalyticsManager> {
public:
    static constexpr std::string_view CollectionPath = "/Games/GlyphGarden/analytics.php";
    static constexpr std::string_view AppVersionText = "1.0.0";

    struct AdCounters {
        int banners = 0;
        int rewardedVideos = 0;
        int interstitials = 0;
    };
    using Form = std::vector<std::pair<std::string, std::string>>;

    ::DeviceInfo deviceInfo;
    PlayerData playerData;
    ServerRecordSettings serverRecordSettings;
    GameInfo gameInfo;
    std::string appVersion;
    // Setting: the collection endpoint; when empty, the AnalyticsEndpoint service's. A bare
    // address ("http://host:port") gets the collection path. With none, events are built and
    // logged but not posted.
    std::string submitUrl;
    int oldTime = 0;
    bool needSync = false;
    // Where the ad counters come from; the ads service sets this. Without it they read 0.
    std::function<AdCounters()> adCounters;

    // A root "AnalyticsManager" in `scene`; every scene adds one (a later copy removes itself).
    static void AddTo(engine::Scene& scene);

    // The one entry for events; call it on Instance().
    void SubmitData(const std::string& value);
    void SetRecordSettings(const ServerRecordSettings& settings);
    // The platform's unique identifier, or a new random UUID when it has none; stored at once.
    void CreateGUID();
    // Adopts `guid` now; the preferences get it on the next frame.
    void CreateGUID(const std::string& guid);
    char GetFirstGuidSymbol() const;

    // The cached points of a game, or else its saved "gamePoints"; ids other than 1..3 read
    // game 4's cache.
    int GetPointsByGameId(int id) const;
    int GetBrilliance() const { return GetPointsByGameId(1); }
    int GetIntelligence() const { return GetPointsByGameId(2); }
    int GetIQ() const { return GetPointsByGameId(3); }
    int GetAbility() const { return GetPointsByGameId(4); }
    int GetNumberOfBanners() const;
    int GetNumberOfRewardedVideos() const;
    int GetNumberOfInterstitials() const;
    std::string GetPlayerID() const;
    std::string GetPlayerName() const;
    std::string GetPlayerIDFacebook() const { return {}; }
    std::string GetPlayerNameFacebook() const { return {}; }

    // The form of the last event that was due to be posted, in field order.
    const Form& LastForm() const { return lastForm; }
    // `address` with the collection path when it has no path of its own.
    static std::string CollectionUrl(std::string_view address);
    // Raised with the wait for the notification-open event (see AnalyticsHelper).
    void OpenByNotification();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    void LoadPreferences();
    void SavePreferences();
    int SecondsSinceStartDate() const;
    // Fills gameInfo from a game event text; false when it is malformed.
    bool ReadGameEvent(const std::string& value, bool& post);
    void CustomEvent(std::string_view name, std::string_view key, engine::JSONNode value);
    void Post();
    engine::Routine NotificationOpen();

    Form lastForm;
    bool ownsHooks = false;
    engine::ScopedConnections connections;
};
