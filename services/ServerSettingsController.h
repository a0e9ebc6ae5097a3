#pragma once

#include "app/SingletonComponent.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/ScopedConnections.h"
#include "engine/json/JSONNode.h"
#include "engine/platform/RemoteDatabase.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

class AnalyticsManager;

namespace engine {
class Scene;
}

// The remote settings and the player's mailbox of one-shot commands. Once per run it reads the
// app-wide game settings, the analytics recording switches and the player's record
// ("users/<device id>"); every command is removed remotely as soon as it has been read, so it is
// applied once. Only a new device identifier is applied here: the wallet, the themes and the game
// managers take the other commands from the fields below. Every completion and callback runs on
// the main thread. One per run; survives scene loads; a later copy removes its object.
class ServerSettingsController final
    : public Larkspur::SingletonComponent<ServerSettingsController> {
public:
    // A root "ServerSettingsController" in `scene`; every scene adds one, so any scene can be the
    // first.
    static void AddTo(engine::Scene& scene);

    // Where the database lives: the store the program was started with (--remote), filled in at
    // start for messages.
    std::string dataBaseLink;
    // The root of the database: the engine's RemoteDatabase service, which outlives the scenes.
    engine::RemoteDatabase* reference = nullptr;
    engine::RemoteSnapshot userDataSnapshot;
    engine::RemoteSnapshot recordDataSnapshot;
    engine::RemoteSnapshot settingsDataSnapshot;
    // The children of the user record.
    std::map<std::string, engine::JSONNode, std::less<>> data;
    std::string newGuid;
    engine::Handle<AnalyticsManager> analyticsManager;

    // The "coins" command's text for the wallet ("" when there is none or it did not read).
    std::string coinsDelta;
    // The "themes" command's text for the themes.
    std::string themesData;
    bool NeedSyncGame1 = false;
    bool NeedSyncGame2 = false;
    bool NeedSyncGame3 = false;
    bool NeedSyncGame4 = false;
    bool NeedUpdateThemes = false;

    // Analytics recording switches.
    bool track_screen = true;
    bool word_found = false;
    bool level_complete = true;
    bool coins_spent = true;
    bool coins_received = true;
    // Seconds between interstitials and of play between rating prompts; 0 = not set remotely.
    int interstitialFrequency = 0;
    int ratePanelFrequency = 0;

    engine::Event<> onDataLoaded;        // the user record has been read
    engine::Event<> onDataParse;         // the user record has been interpreted
    engine::Event<> onGameSettingsParse; // game_settings has been interpreted

    // Starts the three reads.
    void LoadUserData();
    // Interprets the user record (run when it has been read).
    engine::Routine CheckUserData();
    // Hands newGuid, when set, to the analytics object, which adopts it.
    void UpdateGUID();

    // The level commands; each clears its flag and removes its child remotely. A missing or
    // unreadable value gives 0 or "". Call only while the matching NeedSyncGame flag is set.
    void GetDataForGame1(int& packNumber, int& questNumber);
    void GetDataForGame2(std::string& pack, std::string& category, int& level);
    void GetDataForGame3(int& level, std::string& category);
    void GetDataForGame4(int& level);

protected:
    void Awake() override;
    void Start() override;

private:
    std::string CurrentGuid() const;
    // "users/<current id>", or with "/<child>".
    std::string UserPath(std::string_view child = {}) const;
    // The child of the record, or null when it is absent (a null value counts as absent).
    const engine::JSONNode* Child(std::string_view key) const;
    const engine::JSONNode& LevelValue(std::string_view command, std::string_view key) const;
    void LoadUserSnapshot();
    void ReadSettings(std::string path, engine::RemoteSnapshot& into,
                      std::function<void(const engine::JSONNode&)> parse);
    void ParseFrequencies(std::string_view path, const engine::JSONNode& settings);
    // Starts the removal of `path`; the flag turns true when it has completed.
    std::shared_ptr<bool> RemovePath(std::string path);
    // Removes a consumed child of the user record, unless the whole record is already gone.
    std::shared_ptr<bool> RemoveCommand(std::string_view command);
    void ForgetLevelCommand(bool& flag, std::string_view command);
    // Writes what a command changed (the wallet, the themes) through the save store now rather
    // than at its next timed save: the command is already gone from the remote record.
    void SaveChangedState();

    // The record `data` came from was removed whole for a new identifier.
    bool recordRemoved = false;
    // The removal CheckUserData waits for; true once it has completed.
    std::shared_ptr<bool> removal;
    engine::ScopedConnections connections;
};
