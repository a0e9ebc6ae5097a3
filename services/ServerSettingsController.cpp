/*
 * Reads the app-wide settings and the player's record from the remote database and turns them into
 * fields, flags and events for the rest of the game. Start finds the services and begins the
 * reads; when the player's record arrives, onDataLoaded starts CheckUserData. That routine handles
 * a new identifier first, then coins, level flags and themes, and raises onDataParse at the end.
 * It waits for the removals it starts, so the event can come many frames after the read. Level
 * commands stay in `data` until a GetDataForGame call collects them.
 */
#include "services/ServerSettingsController.h"

#include "app/CoinsManager.h"
#include "app/SaveManager.h"
#include "app/SingletonLookup.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Preferences.h"
#include "services/AnalyticsManager.h"
#include "services/RemoteValue.h"
#include "services/ServerRecordSettings.h"

#include <optional>
#include <utility>

namespace {

constexpr std::string_view Tag = "ServerSettingsController";
constexpr std::string_view LoadFailed = "Server data can't load!";

// A path for a log line: one that the store would refuse may hold anything, line breaks included.
std::string Shown(const std::string& path) {
    return engine::RemoteDatabase::IsValidPath(path) ? path : std::string("<invalid path>");
}

} // namespace

void ServerSettingsController::AddTo(engine::Scene& scene) {
    scene.CreateObject("ServerSettingsController").AddComponent<ServerSettingsController>();
}

void ServerSettingsController::Awake() {
    if (!IsTheInstance()) {
        return; // Start removes this copy
    }
    // The wallet lives in app/, which cannot see this class; it listens to its own hook, raised
    // here as its subscription to onDataParse, in the place such a subscriber would run.
    connections += onDataParse.Add([this] {
        // The hook is raised even with an empty text, so its subscribers hear of each interpreted
        // record, with or without a coin command.
        if (!coinsDelta.empty() && !CoinsManager::OnRemoteCoinsParsed().HasSubscribers()) {
            engine::Log::Warning(Tag, "No wallet is there to apply the remote coin value.");
        }
        CoinsManager::OnRemoteCoinsParsed().Invoke(coinsDelta);
    });
}

void ServerSettingsController::Start() {
    if (!IsTheInstance()) {
        GetGameObject().Destroy();
        return;
    }
    reference = GetEngine().Services().Find<engine::RemoteDatabase>();
    if (reference != nullptr) {
        dataBaseLink = reference->Link();
    }
    // Needed before LoadUserData, because the path of the user record is built from this object's
    // identifier. Without one, CurrentGuid is empty and that read is skipped.
    analyticsManager = Larkspur::FindInstance<AnalyticsManager>();
    // Connected before the reads begin, so the listener is in place however soon one completes.
    connections += onDataLoaded.Add([this] { StartRoutine(CheckUserData()); });
    LoadUserData();
    if (GetGameObject().Parent() == nullptr) {
        GetGameObject().DontDestroyOnLoad();
    }
}

std::string ServerSettingsController::CurrentGuid() const {
    const AnalyticsManager* analytics = analyticsManager.Get();
    return analytics != nullptr ? analytics->deviceInfo.guid : std::string();
}

// The identifier is looked up at each call, so a path follows the analytics object's current one.
// For identifier "abc" and child "coins" the result is "users/abc/coins".
std::string ServerSettingsController::UserPath(std::string_view child) const {
    std::string path = "users/" + CurrentGuid();
    if (!child.empty()) {
        path += '/';
        path += child;
    }
    return path;
}

const engine::JSONNode* ServerSettingsController::Child(std::string_view key) const {
    // The map's std::less<> lets a string_view be looked up without building a string. The
    // returned pointer leads into `data` and holds until that map is next cleared.
    const auto it = data.find(key);
    return it != data.end() && !it->second.IsNull() ? &it->second : nullptr;
}

const engine::JSONNode& ServerSettingsController::LevelValue(std::string_view command,
                                                             std::string_view key) const {
    // Gives the function something to refer to when the command is absent; it is static because
    // the reference outlives the call.
    static const engine::JSONNode none;
    const engine::JSONNode* level = Child(command);
    return level != nullptr ? (*level)[key] : none;
}

void ServerSettingsController::LoadUserData() {
    if (reference == nullptr) {
        engine::Log::Warning(Tag, "No remote database: the remote settings keep their defaults.");
        return;
    }
    // This read is skipped when there is no identifier; the two settings reads below go out
    // regardless.
    LoadUserSnapshot();
    ReadSettings("server_record_settings", recordDataSnapshot, [this](const engine::JSONNode& s) {
        // Ties each remote key to its field. A new switch needs an entry here and a place in the
        // ServerRecordSettings built below.
        const std::pair<const char*, bool ServerSettingsController::*> switches[] = {
            {"track_screen", &ServerSettingsController::track_screen},
            {"word_found", &ServerSettingsController::word_found},
            {"level_complete", &ServerSettingsController::level_complete},
            {"coins_spent", &ServerSettingsController::coins_spent},
            {"coins_received", &ServerSettingsController::coins_received},
        };
        for (const auto& [key, field] : switches) {
            const engine::JSONNode* value = s.Find(key);
            if (value == nullptr || value->IsNull()) {
                continue;
            }
            if (const auto on = RemoteValue::Bool(*value)) {
                this->*field = *on;
            } else {
                engine::Log::Warning(Tag, std::string("server_record_settings/") + key +
                                              " is not True or False; it stays as it was.");
            }
        }
        // Both settings records may carry the frequencies. When both hold the same key, the read
        // that completes later wins.
        ParseFrequencies("server_record_settings", s);
        // Handed over as a whole set after the loop, so a switch the record lacks goes along with
        // its current value. For an empty record this callback does not run, and the analytics
        // object keeps what it had.
        if (AnalyticsManager* analytics = analyticsManager.Get()) {
            analytics->SetRecordSettings(ServerRecordSettings{
                track_screen, word_found, level_complete, coins_spent, coins_received});
        }
    });
    ReadSettings("game_settings", settingsDataSnapshot, [this](const engine::JSONNode& s) {
        ParseFrequencies("game_settings", s);
        // Raised only after a successful read of a record with children, so a subscriber must not
        // count on hearing it in each run.
        onGameSettingsParse.Invoke();
    });
}

void ServerSettingsController::LoadUserSnapshot() {
    const std::string guid = CurrentGuid();
    if (guid.empty()) {
        engine::Log::Warning(Tag, "No device identifier: the user record is not read.");
        return;
    }
    reference->Read(UserPath(), [self = engine::Handle<ServerSettingsController>(this)](
                                    const engine::RemoteSnapshot& snapshot) {
        // A failed read leaves everything unset (the database has logged why).
        if (!self || !snapshot.ok) {
            return;
        }
        // Stored before the event, because CheckUserData takes the record from this field and not
        // from an argument. The event is raised for an empty record too.
        self->userDataSnapshot = snapshot;
        self->onDataLoaded.Invoke();
    });
}

void ServerSettingsController::ReadSettings(std::string path, engine::RemoteSnapshot& into,
                                            std::function<void(const engine::JSONNode&)> parse) {
    // `into` is a field of this controller, so the handle guards it as well.
    reference->Read(path, [self = engine::Handle<ServerSettingsController>(this), &into,
                           parse = std::move(parse)](const engine::RemoteSnapshot& snapshot) {
        // The `parse` callbacks capture a bare `this`, so this test must come before `parse` is
        // called as well as before `into` is written.
        if (!self) {
            return;
        }
        if (!snapshot.ok) {
            engine::Log::Error(Tag, LoadFailed);
            return;
        }
        // An empty record still replaces the stored snapshot; only the parsing is skipped.
        into = snapshot;
        if (snapshot.HasChildren()) {
            parse(snapshot.value);
        }
    });
}

void ServerSettingsController::ParseFrequencies(std::string_view path,
                                                const engine::JSONNode& settings) {
    const std::pair<const char*, int ServerSettingsController::*> frequencies[] = {
        {"InterstitialFrequency", &ServerSettingsController::interstitialFrequency},
        {"RatePanelFrequency", &ServerSettingsController::ratePanelFrequency},
    };
    for (const auto& [key, field] : frequencies) {
        const engine::JSONNode* value = settings.Find(key);
        if (value == nullptr || value->IsNull()) {
            continue;
        }
        // A text such as "90" gives 90, while -5 and "1.5" are refused and leave the field alone.
        // 0 is accepted and means the same as not set.
        if (const auto seconds = RemoteValue::NonNegativeInt(*value)) {
            this->*field = *seconds;
        } else {
            engine::Log::Warning(Tag, std::string(path) + "/" + key +
                                          " is not a whole number of seconds; it stays as it was.");
        }
    }
}

std::shared_ptr<bool> ServerSettingsController::RemovePath(std::string path) {
    // Shared by the caller and the completion, which captures no controller, so a late completion
    // can still write the flag after this object is gone.
    auto done = std::make_shared<bool>(false);
    if (reference == nullptr) {
        *done = true;
        return done;
    }
    reference->Remove(path, [done, path](const engine::RemoteStatus& status) {
        // A failure is logged, but the flag turns true either way, so a waiting CheckUserData goes
        // on instead of standing still.
        if (!status.ok) {
            engine::Log::Warning(Tag,
                                 "Could not remove " + Shown(path) + ": " + status.error + ".");
        }
        *done = true;
    });
    return done;
}

engine::Routine ServerSettingsController::CheckUserData() {
    // An empty record ends here without onDataParse, so its subscribers hear nothing.
    if (!userDataSnapshot.HasChildren()) {
        co_return;
    }
    // Cleared first because emplace leaves the old value in place when a key already exists.
    data.clear();
    for (const auto& [key, value] : userDataSnapshot.value.Members()) {
        data.emplace(key, value);
    }
    // One named wait on a field: GCC 12 destroys a temporary awaited object that holds a
    // capturing lambda twice, so nothing with a destructor is made inside a co_await.
    const engine::WaitUntil removalDone([this] { return !removal || *removal; });
    // Stays empty unless new_id is usable and differs from the current identifier; naming the
    // current one must not cost the player the record.
    std::optional<std::string> guid;

    if (const engine::JSONNode* value = Child("new_id")) {
        guid = RemoteValue::Identifier(*value);
        if (!guid) {
            engine::Log::Warning(Tag, "new_id is not a usable device identifier; it is ignored.");
        } else if (*guid == CurrentGuid()) {
            guid.reset();
        }
    }
    if (guid) {
        // The path is built from the old identifier, so the removal has to be requested before
        // UpdateGUID changes it.
        removal = RemovePath(UserPath());
        if (!*removal) {
            co_await removalDone; // a removal that is already done goes on at once
        }
        // The commands below were read from that record, so they are consumed with it.
        recordRemoved = true;
        newGuid = *guid;
        UpdateGUID();
    }

    if (const engine::JSONNode* value = Child("coins")) {
        if (const auto text = RemoteValue::Coins(*value)) {
            coinsDelta = *text;
        } else {
            engine::Log::Warning(Tag, "coins is not a whole number that fits; it is dropped.");
        }
        // Removed even when the value was refused, so that a bad command is not met again in the
        // next run. The text was copied to coinsDelta beforehand.
        removal = RemoveCommand("coins");
        if (!*removal) {
            co_await removalDone;
        }
    }

    // These flags are only raised here, and |= keeps one that is already set. The child is not
    // removed yet; that happens when the matching GetDataForGame call collects it.
    NeedSyncGame1 |= Child("game1level") != nullptr;
    NeedSyncGame2 |= Child("game2level") != nullptr;
    NeedSyncGame3 |= Child("game3level") != nullptr;
    NeedSyncGame4 |= Child("game4level") != nullptr;

    if (const engine::JSONNode* value = Child("themes")) {
        // Text also takes a JSON integer, so a single theme stored as the number 7 arrives as "7".
        if (const auto text = RemoteValue::Text(*value, RemoteValue::MaxList)) {
            NeedUpdateThemes = true;
            themesData = *text;
        } else {
            engine::Log::Warning(Tag, "themes is not a text of theme numbers; it is dropped.");
        }
        removal = RemoveCommand("themes");
        if (!*removal) {
            co_await removalDone;
        }
    }
    // A null pointer means that nothing is pending, which is how the test in `removalDone` reads
    // it.
    removal.reset();

    // Worked out before the event, since the subscribers can reach these public fields and may
    // reset them.
    const bool changesState = !coinsDelta.empty() || NeedUpdateThemes;
    onDataParse.Invoke();
    // The save follows the event so that it includes what the subscribers have just applied. Level
    // commands do not count towards it, and UpdateGUID has its own save.
    if (changesState) {
        SaveChangedState();
    }
}

void ServerSettingsController::UpdateGUID() {
    if (newGuid.empty()) {
        return;
    }
    AnalyticsManager* analytics = analyticsManager.Get();
    if (analytics == nullptr) {
        engine::Log::Warning(Tag, "No analytics object to adopt the new device identifier.");
        return;
    }
    // Adopted in memory first and then written to the preferences, so both hold the same
    // identifier when this returns.
    analytics->CreateGUID(newGuid);
    // Stored now, not on the next frame: the old record is already gone, so a crash before the
    // write would leave this device on an identifier with no record.
    if (auto* prefs = GetEngine().Services().Find<engine::Preferences>()) {
        prefs->SetString("guid", newGuid);
        prefs->Save();
    }
}

void ServerSettingsController::SaveChangedState() {
    if (auto* store = Larkspur::FindInstance<Larkspur::SaveManager>()) {
        store->Save();
    } else {
        engine::Log::Warning(Tag, "No save store: the remote command is kept until the next save.");
    }
}

std::shared_ptr<bool> ServerSettingsController::RemoveCommand(std::string_view command) {
    // recordRemoved is not set back, so this also covers GetDataForGame calls made much later. The
    // flag returned is already true, so CheckUserData does not wait on it.
    if (recordRemoved) {
        // Under the new identifier the same name may hold a command nobody has read yet.
        return std::make_shared<bool>(true);
    }
    return RemovePath(UserPath(command));
}

// `flag` is the caller's NeedSyncGame field. The removal is started and not waited for; its
// completion keeps the shared flag alive by itself.
void ServerSettingsController::ForgetLevelCommand(bool& flag, std::string_view command) {
    flag = false;
    RemoveCommand(command);
}

// The values come from `data`, which stays filled afterwards, so the cleared flag is the only sign
// that the command was used. A pack of "3" with a quest of -1 gives 3 and 0.
void ServerSettingsController::GetDataForGame1(int& packNumber, int& questNumber) {
    packNumber = RemoteValue::NonNegativeInt(LevelValue("game1level", "pack")).value_or(0);
    questNumber = RemoteValue::NonNegativeInt(LevelValue("game1level", "quest")).value_or(0);
    ForgetLevelCommand(NeedSyncGame1, "game1level");
}

void ServerSettingsController::GetDataForGame2(std::string& pack, std::string& category,
                                               int& level) {
    // Names may also be stored as JSON integers, so 12 gives "12"; a name over 256 bytes gives "".
    pack = RemoteValue::Text(LevelValue("game2level", "pack")).value_or("");
    category = RemoteValue::Text(LevelValue("game2level", "category")).value_or("");
    level = RemoteValue::NonNegativeInt(LevelValue("game2level", "level")).value_or(0);
    ForgetLevelCommand(NeedSyncGame2, "game2level");
}

void ServerSettingsController::GetDataForGame3(int& level, std::string& category) {
    category = RemoteValue::Text(LevelValue("game3level", "category")).value_or("");
    level = RemoteValue::NonNegativeInt(LevelValue("game3level", "level")).value_or(0);
    ForgetLevelCommand(NeedSyncGame3, "game3level");
}

void ServerSettingsController::GetDataForGame4(int& level) {
    // 0 stands for a missing or unreadable level as well as for a real 0, so the caller cannot
    // tell them apart.
    level = RemoteValue::NonNegativeInt(LevelValue("game4level", "level")).value_or(0);
    ForgetLevelCommand(NeedSyncGame4, "game4level");
}
