#pragma once

#include "app/ISaveable.h"
#include "app/SingletonComponent.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/json/JSONNode.h"
#include "engine/platform/AtomicFile.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class FileSystem;
class Paths;
class Preferences;
} // namespace engine

namespace Larkspur {

// (key, value): the save id whose file was read and the object stored under it, or null.
using LoadedFile = std::function<void(const std::string& key, const engine::JSONNode& value)>;

// The one persistence service. Every registered ISaveable is written to "<data>/<SaveId>.json" on
// pause, after every scene unload, when the store is destroyed and on CheckSave once 300 seconds
// have passed. It reads only when an owner asks.
class SaveManager final : public SingletonComponent<SaveManager> {
public:
    static constexpr int SaveInterval = 300;

    void Register(engine::Handle<ISaveable> saveable);
    // The object is written once more by the next save, which then drops it.
    void Remove(engine::Handle<ISaveable> saveable);
    // Reads the file of the object's id and raises OnFileLoaded before returning.
    void LoadSave(ISaveable& saveable);
    // The parsed root of the file for `key` (index it with `key`), or null when there is none.
    engine::JSONNode LoadSaveById(std::string_view key);
    // Writes every registered object now; false when any file could not be written.
    bool Save();
    // Saves only when the timer has reached SaveInterval.
    bool CheckSave();
    std::string SavePath(std::string_view key) const;

    engine::Event<const std::string&, const engine::JSONNode&> OnFileLoaded;

    int TimeSinceLastSave() const { return timeSinceLastSave; }
    bool LastSaveSucceeded() const { return lastSaveSucceeded; }

    // Settings.
    bool useEncryption = true;
    engine::WriteDurability durability = engine::WriteDurability::Durable;

protected:
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    struct Entry {
        engine::Handle<ISaveable> saveable;
        std::string saveId;
    };
    // A removed object's last state, kept in case it is freed before the save that writes it.
    struct Removal {
        engine::Handle<ISaveable> saveable;
        std::string saveId;
        engine::JSONNode lastState;
    };

    engine::Routine SaveTimer();
    bool WriteOne(const std::string& saveId, const engine::JSONNode& state);
    std::optional<engine::JSONNode> ReadFile(std::string_view key);
    std::optional<engine::JSONNode> ParseSaveText(std::string_view key, std::string_view text);
    static std::string MarkerKey(std::string_view key);
    static std::string EncryptString(std::string_view text);
    static std::optional<std::string> DecryptString(std::string_view text);

    std::vector<Entry> saveables;
    std::vector<Removal> removeList;
    int timeSinceLastSave = 0;
    engine::WaitSeconds waitSecond{1.0f};
    bool lastSaveSucceeded = true;
    engine::ScopedConnections connections;
};

} // namespace Larkspur
