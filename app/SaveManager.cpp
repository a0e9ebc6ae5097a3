/*
 * Writes the state of registered objects to one JSON file per id and reads it back. Register lists
 * an object and Remove snapshots it; Save then writes the live objects, falls back to snapshots
 * for freed ones and unlists the removed. Saves run on scene unload, on pause, on destruction and
 * when CheckSave finds the interval over. Loading passes through ReadFile and ParseSaveText, which
 * accept both the plain and the Base64 form of a file.
 */
#include "app/SaveManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/json/Base64.h"
#include "engine/json/JsonWriter.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"

#include <algorithm>

namespace Larkspur {

namespace {
constexpr std::string_view Tag = "SaveManager";
}

void SaveManager::Register(engine::Handle<ISaveable> saveable) {
    std::string id = saveable ? saveable->SaveId() : std::string();
    saveables.push_back({saveable, std::move(id)});
}

// The object stays listed until the next Save. Its state is taken now because the object may be
// freed by then; while it still lives, Save asks it again and ignores this copy.
void SaveManager::Remove(engine::Handle<ISaveable> saveable) {
    if (!saveable) {
        return;
    }
    removeList.push_back({saveable, saveable->SaveId(), saveable->Save()});
}

void SaveManager::LoadSave(ISaveable& saveable) {
    const std::string saveId = saveable.SaveId();
    // An empty text node, not null: indexing it below yields null when there is no file.
    engine::JSONNode node{std::string()};
    if (auto parsed = ReadFile(saveId)) {
        node = std::move(*parsed);
    }
    if (!OnFileLoaded.HasSubscribers()) {
        return;
    }
    // WriteOne stores the state under the file's own id, so subscribers get that inner value and
    // not the whole file.
    const engine::JSONNode value = node.IsNull() ? engine::JSONNode() : node[saveId];
    OnFileLoaded.Invoke(saveId, value);
}

// Returns the whole file object, so the caller still has to index it by key; null when nothing
// usable was read.
engine::JSONNode SaveManager::LoadSaveById(std::string_view key) {
    auto parsed = ReadFile(key);
    return parsed ? std::move(*parsed) : engine::JSONNode();
}

bool SaveManager::Save() {
    timeSinceLastSave = 0;
    bool ok = true;
    for (const Entry& entry : saveables) {
        if (ISaveable* live = entry.saveable.Get()) {
            // The write comes before && ok, so one failed file does not stop the others from being
            // written.
            ok = WriteOne(entry.saveId, live->Save()) && ok;
            continue;
        }
        // Freed before this save: write the state it had when its removal was asked for.
        auto removal = std::find_if(removeList.begin(), removeList.end(),
                                    [&](const Removal& r) { return r.saveable == entry.saveable; });
        if (removal != removeList.end()) {
            ok = WriteOne(removal->saveId, removal->lastState) && ok;
        }
    }
    std::erase_if(saveables, [&](const Entry& entry) {
        return std::any_of(removeList.begin(), removeList.end(),
                           [&](const Removal& r) { return r.saveable == entry.saveable; });
    });
    removeList.clear();
    lastSaveSucceeded = ok;
    if (!ok) {
        engine::Log::Error(Tag, "Save failed: at least one file kept its previous version.");
    }
    return ok;
}

bool SaveManager::CheckSave() {
    // Equality is enough because SaveTimer caps the count: with an interval of 5 it goes 4, 5, 5
    // until a save resets it to 0.
    if (timeSinceLastSave != SaveInterval) {
        return false;
    }
    return Save();
}

std::string SaveManager::SavePath(std::string_view key) const {
    const auto* paths = GetEngine().Services().Find<engine::Paths>();
    const std::string folder = paths ? paths->DataDir().string() : std::string(".");
    return folder + "/" + std::string(key) + ".json";
}

bool SaveManager::WriteOne(const std::string& saveId, const engine::JSONNode& state) {
    auto* fs = GetEngine().Services().Find<engine::FileSystem>();
    auto* prefs = GetEngine().Services().Find<engine::Preferences>();
    if (fs == nullptr || prefs == nullptr) {
        engine::Log::Error(Tag, "No file system or preferences; nothing can be saved.");
        return false;
    }
    engine::JSONNode file = engine::JSONNode::MakeObject();
    file.Set(saveId, state);
    const std::string text = engine::ConvertToJsonString(file, false);
    const std::string content = useEncryption ? EncryptString(text) : text;
    engine::AtomicFile writer(*fs);
    if (!writer.Write(SavePath(saveId), content, durability)) {
        return false;
    }
    // Set only after the file is written, so a failed write leaves the marker as it was for the
    // older file.
    if (useEncryption) {
        prefs->SetInt(MarkerKey(saveId), 1);
    }
    return true;
}

std::optional<engine::JSONNode> SaveManager::ReadFile(std::string_view key) {
    auto* fs = GetEngine().Services().Find<engine::FileSystem>();
    if (fs == nullptr) {
        engine::Log::Error(Tag, "No file system; nothing can be loaded.");
        return std::nullopt;
    }
    const std::string path = SavePath(key);
    // A backup alone is enough to go on: the main file may be missing while its backup is still
    // there.
    if (!fs->Exists(path) && !fs->Exists(engine::AtomicFile::BackupPath(path))) {
        return std::nullopt;
    }
    std::optional<engine::JSONNode> parsed;
    engine::AtomicFile reader(*fs);
    reader.ReadWithFallback(path, [&](std::string_view text) {
        // Each attempt overwrites parsed, so it ends up with the result of the last text tried.
        parsed = ParseSaveText(key, text);
        return parsed.has_value();
    });
    if (!parsed) {
        engine::Log::Warning(Tag, "No usable save for " + std::string(key) +
                                      "; starting from defaults.");
    }
    return parsed;
}

std::optional<engine::JSONNode> SaveManager::ParseSaveText(std::string_view key,
                                                           std::string_view text) {
    const auto* prefs = GetEngine().Services().Find<engine::Preferences>();
    const bool marked = prefs != nullptr && prefs->GetInt(MarkerKey(key), 0) == 1;
    auto decoded = [&]() -> std::optional<engine::JSONNode> {
        auto plain = DecryptString(text);
        return plain ? engine::JSONNode::Parse(*plain) : std::nullopt;
    };
    // The marker says which form to expect. The other form is tried too, so a crash between
    // writing a file and storing its marker, or a switch of the setting, costs nothing.
    if (marked && useEncryption) {
        if (auto node = decoded()) {
            return node;
        }
        return engine::JSONNode::Parse(text);
    }
    // A Base64 file falls through here: its text starts with e, the code for a leading {, and no
    // JSON value starts that way.
    if (auto node = engine::JSONNode::Parse(text)) {
        return node;
    }
    return decoded();
}

std::string SaveManager::MarkerKey(std::string_view key) {
    return "save_" + std::string(key);
}

std::string SaveManager::EncryptString(std::string_view text) {
    return engine::Base64Encode(text);
}

std::optional<std::string> SaveManager::DecryptString(std::string_view text) {
    return engine::Base64Decode(text);
}

void SaveManager::Start() {
    // A second copy leaves before it subscribes or starts a timer.
    if (!IsTheInstance()) {
        GetGameObject().Destroy();
        return;
    }
    connections +=
        GetEngine().Scenes().OnSceneUnloaded.Add([this](int, const std::string&) { Save(); });
    GetGameObject().DontDestroyOnLoad();
    StartRoutine(SaveTimer());
    if (engine::Scene* scene = GetEngine().Scenes().ActiveScene()) {
        scene->CreateObject("NotificationController");
    }
}

engine::Routine SaveManager::SaveTimer() {
    for (;;) {
        co_await waitSecond;
        timeSinceLastSave = std::min(timeSinceLastSave + 1, SaveInterval);
    }
}

void SaveManager::OnApplicationPause(bool paused) {
    // A paused app may be ended by the system without another call, so this can be the last chance
    // to write.
    if (paused && IsTheInstance()) {
        Save();
    }
}

void SaveManager::OnDestroy() {
    connections.DisconnectAll();
    if (IsTheInstance()) {
        Save();
    }
}

} // namespace Larkspur
