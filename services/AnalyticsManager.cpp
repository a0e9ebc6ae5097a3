/*
 * Sorts event texts by the substrings they contain, turns them into a custom event and a form of
 * fields, and posts the form to the collection endpoint. Awake settles the endpoint, loads the
 * stored play time and identifier and installs the hooks; Start then sends the first event.
 * SubmitData resets gameInfo, refreshes the counters and points, picks a branch and calls Post,
 * which takes no arguments and reads the shared gameInfo, playerData and deviceInfo. Those members
 * must therefore be complete before Post runs. Update advances the time counters, and pausing or
 * quitting writes the play time to the preferences.
 */
#include "services/AnalyticsManager.h"

#include "app/CoinsManager.h"
#include "app/SaveManager.h"
#include "app/ScreenManager.h"
#include "app/SingletonLookup.h"
#include "app/quillgrove/ShuffleUtilities.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/AnalyticsService.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Web.h"
#include "services/AnalyticsHelper.h"
#include "services/SocialService.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>

namespace {

constexpr std::string_view Tag = "AnalyticsManager";

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// Keeps empty fields, so "a;;b" gives three and an empty text gives one. ReadGameEvent relies on
// this, since it finds its values by position.
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        // With no separator left, `end` is npos and the count is larger than the text; substr cuts
        // it to what remains, which yields the last field.
        fields.emplace_back(text.substr(start, end - start));
        if (end == std::string_view::npos) {
            return fields;
        }
        start = end + 1;
    }
}

// A whole decimal integer with an optional sign; nothing else around it.
std::optional<int> ParseInt(std::string_view text) {
    // from_chars accepts a leading '-' but not a '+', so the plus has to go first.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Comparing `end` with the end of the text rejects trailing characters such as "12a"; a number
    // too large for int is reported through `ec`.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// The text after the n-th occurrence of `separator` (n from 1), or nullopt when there are fewer.
std::optional<std::string_view> After(std::string_view text, char separator, int n) {
    // npos stands for "nothing found yet", so the first search starts at 0 and later ones just
    // past the previous hit. For "Coin_S_25", '_' and n = 2 the hits are at 4 and 6, and "25" is
    // returned.
    std::size_t at = std::string_view::npos;
    for (int i = 0; i < n; ++i) {
        at = text.find(separator, at == std::string_view::npos ? 0 : at + 1);
        if (at == std::string_view::npos) {
            return std::nullopt;
        }
    }
    return text.substr(at + 1);
}

// The integer between the first ';' and the next one (or the end).
std::optional<int> AmountAfterSemicolon(std::string_view text) {
    // "CoinsSpentTheme;300" gives 300. When there is no second ';', find returns npos and the
    // whole rest is parsed.
    const auto rest = After(text, ';', 1);
    return rest ? ParseInt(rest->substr(0, rest->find(';'))) : std::nullopt;
}

// The picture's name inside a picture address: after the first "/s/", up to the next "/s/" or
// ".jpgz".
std::string PictureName(std::string_view address) {
    const std::size_t start = address.find("/s/");
    if (start == std::string_view::npos) {
        return {};
    }
    const std::string_view rest = address.substr(start + 3);
    // npos is the largest size value, so min picks whichever end marker comes first, and the whole
    // rest when neither is there. "x/s/cat.jpgz" gives "cat".
    return std::string(rest.substr(0, std::min(rest.find("/s/"), rest.find(".jpgz"))));
}

// The local date-time with its offset from UTC ("2026-12-23T09:30:00+01:00"): readable as the
// player's own time, and still one exact instant when read back.
std::string LocalDateTimeText(const engine::LocalDateTime& t) {
    // The sign is printed separately from the absolute offset. Dividing a negative offset would
    // lose the sign below one hour: -30 has to become "-00:30", but -30 / 60 is 0.
    const int offset = std::abs(t.utcOffsetMinutes);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", t.year, t.month,
                  t.day, t.hour, t.minute, t.second, t.utcOffsetMinutes < 0 ? '-' : '+',
                  offset / 60, offset % 60);
    return text;
}

// Sixteen random bytes are written as two hex digits each, with dashes before bytes 4, 6, 8 and
// 10, which gives the usual 8-4-4-4-12 grouping of 36 characters.
std::string NewUuid(engine::Random& random) {
    static const char* const hex = "0123456789abcdef";
    std::string uuid;
    for (int i = 0; i < 16; ++i) {
        int byte = static_cast<int>(random.NextUInt() & 0xFF);
        if (i == 6) {
            // Keeps the low four bits and forces the high digit to 4, so 0xAB becomes 0x4B.
            byte = (byte & 0x0F) | 0x40; // version 4
        } else if (i == 8) {
            // Forces the top two bits to 10, so this digit is one of 8, 9, a or b; 0xFF becomes
            // 0xBF.
            byte = (byte & 0x3F) | 0x80; // variant 1
        }
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            uuid += '-';
        }
        uuid += hex[byte >> 4];
        uuid += hex[byte & 0x0F];
    }
    return uuid;
}

} // namespace

void AnalyticsManager::AddTo(engine::Scene& scene) {
    scene.CreateObject("AnalyticsManager").AddComponent<AnalyticsManager>();
}

void AnalyticsManager::Awake() {
    // A later copy leaves here before it touches the hooks. Its ownsHooks stays false, so
    // destroying it does not clear the hook that the first instance installed.
    if (!KeepFirstAcrossScenes()) {
        return;
    }
    engine::ServiceRegistry& services = GetEngine().Services();
    // An address set on the component takes precedence over the one offered by the service.
    if (submitUrl.empty()) {
        if (const auto* endpoint = services.Find<AnalyticsEndpoint>()) {
            submitUrl = endpoint->url;
        }
    }
    // CollectionUrl would turn an empty address into the bare collection path. The guard keeps it
    // empty, which Post takes as "do not post".
    if (!submitUrl.empty()) {
        submitUrl = CollectionUrl(submitUrl);
    }
    LoadPreferences();
    if (const auto* device = services.Find<engine::DeviceInfo>()) {
        deviceInfo.deviceModel = device->model;
        deviceInfo.os = device->operatingSystem;
    }

    ownsHooks = true;
    // The hook is shared state outside this object, so it holds a handle and gives an empty string
    // once the manager is gone. It reads the identifier at call time, so one adopted later through
    // CreateGUID is seen as well.
    ShuffleUtilities::deviceGuid = [self = engine::Handle<AnalyticsManager>(this)] {
        return self ? self->deviceInfo.guid : std::string();
    };
    connections += Larkspur::ScreenManager::OnScreenView.Add(
        [](int game, int index) { AnalyticsHelper::OpenGamePreview(game, index); });
}

void AnalyticsManager::Start() {
    if (!IsTheInstance()) {
        return;
    }
    // Must be set before the first SubmitData, because Post copies it into the form. The result is
    // "1.0.0.Android".
    appVersion = std::string(AppVersionText) + ".Android";
    SubmitData("GameOpen");
}

void AnalyticsManager::Update() {
    const int now = static_cast<int>(std::floor(GetEngine().GetTime().TimeSinceStart()));
    // Frames within the same whole second change nothing, so play_time does not depend on the
    // frame rate. Since oldTime starts at 0, the first count comes when the engine clock reaches
    // 1.
    if (now != oldTime) {
        oldTime = now;
        playerData.total_time = SecondsSinceStartDate();
        ++playerData.play_time;
    }
    // Completes CreateGUID(guid), which only sets the member and this flag.
    if (needSync) {
        if (auto* prefs = GetEngine().Services().Find<engine::Preferences>()) {
            prefs->SetString("guid", deviceInfo.guid);
        }
        needSync = false;
    }
}

void AnalyticsManager::OnApplicationPause(bool paused) {
    // Android can end a background app without a quit callback, so the pause may be the last
    // chance to save.
    if (paused && IsTheInstance()) {
        SavePreferences();
    }
}

void AnalyticsManager::OnApplicationQuit() {
    if (IsTheInstance()) {
        SavePreferences();
    }
}

void AnalyticsManager::OnDestroy() {
    if (ownsHooks) {
        ShuffleUtilities::deviceGuid = nullptr;
    }
}

void AnalyticsManager::LoadPreferences() {
    auto* prefs = GetEngine().Services().Find<engine::Preferences>();
    if (prefs == nullptr) {
        engine::Log::Error(Tag, "No preferences; the device identifier is not kept.");
        // An identifier is still needed for this run's events, even though it cannot be stored.
        CreateGUID();
        return;
    }
    playerData.play_time = prefs->GetInt("playtime", 0);
    // Written once and then left alone: total_time is measured from this date, so rewriting it
    // would restart the count.
    if (!prefs->HasKey("startdate")) {
        if (const auto* clock = GetEngine().Services().Find<engine::Clock>()) {
            prefs->SetString("startdate", LocalDateTimeText(clock->NowLocal()));
        }
    }
    // Comes after the start date is stored, so that a first run has a date to read.
    playerData.total_time = SecondsSinceStartDate();
    // A stored identifier wins over the device's own, so one adopted through CreateGUID(guid) is
    // kept on later runs.
    if (prefs->HasKey("guid")) {
        deviceInfo.guid = prefs->GetString("guid");
    } else {
        CreateGUID();
    }
}

void AnalyticsManager::SavePreferences() {
    auto* prefs = GetEngine().Services().Find<engine::Preferences>();
    if (prefs == nullptr) {
        return;
    }
    // The counters as they stand now, not as the last event saw them.
    playerData.ads_b = GetNumberOfBanners();
    playerData.ads_rv = GetNumberOfRewardedVideos();
    playerData.ads_int = GetNumberOfInterstitials();
    prefs->SetInt("playtime", playerData.play_time);
    prefs->SetInt("ads_b", playerData.ads_b);
    prefs->SetInt("ads_rv", playerData.ads_rv);
    prefs->SetInt("ads_int", playerData.ads_int);
    prefs->Save();
}

// Gives 0 without preferences or a clock, or when the stored date cannot be parsed. The result is
// negative when the clock stands before the start date.
int AnalyticsManager::SecondsSinceStartDate() const {
    const auto* prefs = GetEngine().Services().Find<engine::Preferences>();
    const auto* clock = GetEngine().Services().Find<engine::Clock>();
    if (prefs == nullptr || clock == nullptr) {
        return 0;
    }
    // The stored text carries its UTC offset, so it can be compared with NowUtc even after the
    // player has changed time zone.
    const auto start = engine::ParseIso8601(prefs->GetString("startdate"));
    if (!start) {
        return 0;
    }
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(clock->NowUtc() - *start);
    // A hand-edited date far away must not wrap around.
    return static_cast<int>(std::clamp<std::int64_t>(
        seconds.count(), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void AnalyticsManager::CreateGUID() {
    const auto* device = GetEngine().Services().Find<engine::DeviceInfo>();
    std::string guid = device != nullptr ? device->uniqueIdentifier : std::string("n/a");
    // The platform may report no usable identifier, either as "n/a" or as an empty text; both lead
    // to a random UUID.
    if (guid == "n/a" || guid.empty()) {
        guid = NewUuid(GetEngine().GetRandom());
    }
    deviceInfo.guid = guid;
    if (auto* prefs = GetEngine().Services().Find<engine::Preferences>()) {
        prefs->SetString("guid", guid);
    }
}

void AnalyticsManager::CreateGUID(const std::string& guid) {
    deviceInfo.guid = guid;
    needSync = true;
}

char AnalyticsManager::GetFirstGuidSymbol() const {
    return ShuffleUtilities::FirstDigitOf(deviceInfo.guid);
}

void AnalyticsManager::SetRecordSettings(const ServerRecordSettings& settings) {
    serverRecordSettings = settings;
}

int AnalyticsManager::GetPointsByGameId(int id) const {
    const int cached = id == 1   ? AnalyticsHelper::Brilliance
                       : id == 2 ? AnalyticsHelper::Intelligence
                       : id == 3 ? AnalyticsHelper::IQ
                                 : AnalyticsHelper::Ability;
    // Zero does not tell "no points" from "cache not written yet", so the saved value is looked up
    // in both cases.
    if (cached != 0) {
        return cached;
    }
    Larkspur::SaveManager* saves = Larkspur::FindInstance<Larkspur::SaveManager>();
    if (saves == nullptr) {
        return 0;
    }
    // The same text names the save and the node inside it: game 2 reads "gamePoints" under
    // "Game_2_Manager".
    const std::string key = "Game_" + std::to_string(id) + "_Manager";
    return saves->LoadSaveById(key)[key]["gamePoints"].AsInt();
}

int AnalyticsManager::GetNumberOfBanners() const {
    // Calling an empty std::function throws, so the source is tested first; the two getters below
    // do the same.
    return adCounters ? adCounters().banners : 0;
}

int AnalyticsManager::GetNumberOfRewardedVideos() const {
    return adCounters ? adCounters().rewardedVideos : 0;
}

int AnalyticsManager::GetNumberOfInterstitials() const {
    return adCounters ? adCounters().interstitials : 0;
}

std::string AnalyticsManager::GetPlayerID() const {
    const SocialService* social = Larkspur::FindInstance<SocialService>();
    return social != nullptr ? social->GetPlayerID() : std::string();
}

std::string AnalyticsManager::GetPlayerName() const {
    const SocialService* social = Larkspur::FindInstance<SocialService>();
    return social != nullptr ? social->GetPlayerName() : std::string();
}

void AnalyticsManager::OpenByNotification() {
    StartRoutine(NotificationOpen());
}

engine::Routine AnalyticsManager::NotificationOpen() {
    // SubmitData runs after the wait, so the event carries the points and counters of that later
    // moment.
    co_await engine::WaitSeconds(1.0f);
    SubmitData("GameOpenN");
    engine::Log::Info("", "Open notification");
}

void AnalyticsManager::CustomEvent(std::string_view name, std::string_view key,
                                   engine::JSONNode value) {
    // Wraps the value in an object with a single key, the form in which the service receives its
    // parameters.
    engine::JSONNode parameters = engine::JSONNode::MakeObject();
    parameters.Set(std::string(key), std::move(value));
    if (auto* service = GetEngine().Services().Find<engine::AnalyticsService>()) {
        service->CustomEvent(name, parameters);
    } else {
        engine::Log::Info(Tag, "Custom event " + std::string(name) + " (no analytics service)");
    }
}

void AnalyticsManager::SubmitData(const std::string& value) {
    // Starts from a blank record so that the level, word or file name of the previous event cannot
    // leak into this one.
    gameInfo = GameInfo();
    playerData.ads_b = GetNumberOfBanners();
    playerData.ads_int = GetNumberOfInterstitials();
    playerData.ads_rv = GetNumberOfRewardedVideos();
    playerData.player_id = GetPlayerID();
    playerData.player_name = GetPlayerName();
    playerData.player_id_fb.clear();
    playerData.player_name_fb.clear();
    // The points are filled in before the text is read, because ReadGameEvent copies gameInfo and
    // must carry them along.
    gameInfo.brilliance = GetPointsByGameId(1);
    gameInfo.intelligence = GetPointsByGameId(2);
    gameInfo.iq = GetPointsByGameId(3);
    gameInfo.ability = GetPointsByGameId(4);

    const ServerRecordSettings& record = serverRecordSettings;
    bool post = true;
    // Substring tests, in this order: "GameOpenN" before "GameOpen", screens before games (a
    // screen text names its game too).
    if (Contains(value, "GameOpenN")) {
        gameInfo.game = "Game0";
        gameInfo.action = "GameOpenN";
    } else if (Contains(value, "GameOpen")) {
        gameInfo.game = "Game0";
        gameInfo.action = "GameOpen";
    } else if (Contains(value, "PV_")) {
        // The whole text serves as the action, and the other game fields stay blank.
        gameInfo.action = value;
        post = record.track_screen;
    } else if (Contains(value, "Game1") || Contains(value, "Game2") || Contains(value, "Game3") ||
               Contains(value, "Game4")) {
        // Sets `post` from the recording switches. A malformed text ends the call here, before any
        // custom event or post.
        if (!ReadGameEvent(value, post)) {
            engine::Log::Warning(Tag, "Malformed game event, not sent: " + value);
            return;
        }
    } else if (Contains(value, "CoinsReceived")) {
        const bool video = Contains(value, "CoinsReceivedVideo");
        const bool gift = !video && Contains(value, "CoinsReceivedGift");
        const auto amount = AmountAfterSemicolon(value);
        // The amount is required for the two known sources, as both the action and the custom
        // event are built from it. "CoinsReceivedVideo;50" becomes the action "COINS_R_V_50".
        if ((video || gift) && !amount) {
            engine::Log::Warning(Tag, "Malformed coins event, not sent: " + value);
            return;
        }
        if (video || gift) {
            gameInfo.action = (video ? "COINS_R_V_" : "COINS_R_G_") + std::to_string(*amount);
            CustomEvent("CoinsReceived", video ? "Video" : "Gift", *amount);
        }
        post = record.coins_received;
    } else if (Contains(value, "CoinsSpent")) {
        // "CoinsSpentTheme;300" gives the amount 300 and the action "COINS_S_T_300".
        const auto amount = AmountAfterSemicolon(value);
        if (!amount) {
            engine::Log::Warning(Tag, "Malformed coins event, not sent: " + value);
            return;
        }
        if (Contains(value, "CoinsSpentTheme")) {
            gameInfo.action = "COINS_S_T_" + std::to_string(*amount);
        }
        CustomEvent("CoinsSpent", "Themes", *amount);
        post = record.coins_spent;
    } else if (Contains(value, "RatePanel_")) {
        gameInfo.action = value;
        // The branch matched "RatePanel_", so an underscore exists and After has a value to
        // dereference. "RatePanel_2" reports "2".
        CustomEvent("RatePanel", "RatePanel", std::string(*After(value, '_', 1)));
    } else if (Contains(value, "Settings_")) {
        gameInfo.action = value;
        CustomEvent("SettingsPanel", "SettingsPanel", std::string(*After(value, '_', 1)));
    } else if (Contains(value, "ThemeUnlock")) {
        // The index follows a semicolon in the text but an underscore in the action:
        // "ThemeUnlock;3" becomes "ThemeUnlock_3".
        const auto index = AmountAfterSemicolon(value);
        if (!index) {
            engine::Log::Warning(Tag, "Malformed theme event, not sent: " + value);
            return;
        }
        gameInfo.action = "ThemeUnlock_" + std::to_string(*index);
        CustomEvent("ThemeUnlock", "ThemeUnlock", *index);
    } else if (Contains(value, "Consent")) {
        gameInfo.action = value;
        // This branch matches without an underscore, so After may find nothing and an empty value
        // is reported instead.
        CustomEvent("Consent", "Consent", std::string(After(value, '_', 1).value_or("")));
    } else if (Contains(value, "AskFriend")) {
        gameInfo.action = value;
        CustomEvent("AskFriend", "AskFriend", std::string("1"));
    }
    // The switches hold back the form post alone; a custom event has already gone out by now. A
    // text that matched no branch also arrives here and is posted with an empty action.
    if (post) {
        Post();
    }
}

// Expects game;level;pack;quest;action;word;filename. The values go into a copy that replaces
// gameInfo once the text has proved valid, so a false return leaves gameInfo as it was. `post` is
// written on success only.
bool AnalyticsManager::ReadGameEvent(const std::string& value, bool& post) {
    const std::vector<std::string> fields = Split(value, ';');
    // Empty fields count, so "Game1;4;Pack;2;Complete;;" has the seven it needs. Further fields
    // are ignored.
    if (fields.size() < 7) {
        return false;
    }
    const bool game4 = fields[0] == "Game4";
    GameInfo info = gameInfo;
    info.game = fields[0];
    info.level = fields[1];
    info.pack = fields[2];
    // Game 4 sends a picture address as its quest, and just the picture's name is recorded.
    info.quest = game4 ? PictureName(fields[3]) : fields[3];
    info.action = fields[4];
    info.word = fields[5];
    info.filename = fields[6];

    const ServerRecordSettings& record = serverRecordSettings;
    bool flag = true;
    if (Contains(info.action, "Coin_S_") || Contains(info.action, "Coin_R_")) {
        const bool spent = Contains(info.action, "Coin_S_");
        // The amount follows the second underscore: "Coin_R_10" gives 10.
        const auto rest = After(info.action, '_', 2);
        const auto amount = rest ? ParseInt(*rest) : std::nullopt;
        if (!amount) {
            return false;
        }
        // `info` is moved from here on, so the code below reads gameInfo instead.
        gameInfo = std::move(info);
        CustomEvent(spent ? "CoinsSpent" : "CoinsReceived", gameInfo.game, *amount);
        flag = spent ? record.coins_spent : record.coins_received;
    } else {
        gameInfo = std::move(info);
        if (Contains(gameInfo.action, "Complete")) {
            CustomEvent("LevelComplete", gameInfo.game, 1);
        }
    }
    // The word switch does not apply to game 4, whose "Found" events keep the flag they have.
    if (!game4 && Contains(gameInfo.action, "Found")) {
        flag = flag && record.word_found;
    }
    // A completion needs level_complete on top of the earlier conditions; other actions pass with
    // `flag` alone.
    post = Contains(gameInfo.action, "Complete") ? flag && record.level_complete : flag;
    return true;
}

std::string AnalyticsManager::CollectionUrl(std::string_view address) {
    const std::size_t scheme = address.find("://");
    // Skips the "://" so that its slashes are not mistaken for the start of a path.
    const std::size_t hostStart = scheme == std::string_view::npos ? 0 : scheme + 3;
    const std::size_t pathStart = address.find('/', hostStart);
    std::string url(address);
    if (pathStart == std::string_view::npos) {
        // "host:8080" simply gets the path appended. For "host:8080/" the final slash is dropped
        // first, because CollectionPath brings its own. An address with a longer path is returned
        // unchanged, so applying this twice does no harm.
        url += CollectionPath;
    } else if (pathStart == address.size() - 1) {
        url.pop_back();
        url += CollectionPath;
    }
    return url;
}

void AnalyticsManager::Post() {
    const GameInfo& g = gameInfo;
    const PlayerData& p = playerData;
    // Filled before the endpoint is checked, so LastForm() also shows events that were logged
    // instead of posted.
    lastForm = {
        {"model", deviceInfo.deviceModel},
        {"guid", deviceInfo.guid},
        {"game", g.game},
        {"level", g.level},
        {"pack", g.pack},
        {"quest", g.quest},
        {"word", g.word},
        {"action", g.action},
        {"brilliance", std::to_string(g.brilliance)},
        {"intelligence", std::to_string(g.intelligence)},
        {"iq", std::to_string(g.iq)},
        {"ability", std::to_string(g.ability)},
        {"filename", g.filename},
        {"coins", std::to_string(CoinsManager::NumCoins)},
        {"version", appVersion},
        {"player_name", p.player_name},
        {"player_id", p.player_id},
        {"player_name_fb", p.player_name_fb},
        {"player_id_fb", p.player_id_fb},
        {"play_time", std::to_string(p.play_time)},
        {"total_time", std::to_string(p.total_time)},
        {"ads_b", std::to_string(p.ads_b)},
        {"ads_rv", std::to_string(p.ads_rv)},
        {"ads_int", std::to_string(p.ads_int)},
    };
    engine::Web* web = GetEngine().Services().Find<engine::Web>();
    if (submitUrl.empty() || web == nullptr) {
        std::string text;
        for (const auto& [name, field] : lastForm) {
            // Joins the fields as name=value pairs for the log; nothing is escaped, as this text
            // is not sent.
            text += (text.empty() ? "" : "&") + name + "=" + field;
        }
        engine::Log::Info(Tag, "Not posted (no collection endpoint): " + text);
        return;
    }
    engine::WebRequest request;
    request.method = engine::WebRequest::Method::Post;
    request.url = submitUrl;
    request.headers = {
        {"Accept", "*/*"}, {"Accept-Encoding", "gzip, deflate"}, {"User-Agent", "runscope/0.1"}};
    // Copied rather than moved, because LastForm() must still return the fields after the request
    // is gone.
    request.form = lastForm;
    // Nothing is retried or queued: an event that fails to post is lost.
    web->Send(std::move(request), [](const engine::WebResponse&) {});
}
