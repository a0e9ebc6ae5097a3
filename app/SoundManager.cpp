/*
 * Plays listed sounds by id and keeps a switch for music and one for sound effects. Awake first
 * settles which copy stays, then loads the switches, and only after that starts the sounds marked
 * to loop from the start. Play puts an audio source on a new child object and records it in one of
 * two lists: Update clears finished one-shots, while looping sounds stay until a Stop call matches
 * them. Both the id and the type form of Stop go through StopMatching.
 */
#include "app/SoundManager.h"

#include "app/SaveManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/NullAudio.h"

#include <algorithm>

namespace Larkspur {

namespace {
constexpr std::string_view Tag = "SoundManager";
}

SoundManager::SoundManager() = default;
SoundManager::~SoundManager() = default;

void SoundManager::Awake() {
    if (Exists() && Instance() != this) {
        GetGameObject().Destroy();
        return;
    }
    // Set only past the duplicate check, so OnDestroy of a rejected copy leaves the store's
    // registration alone.
    isTheInstance = true;
    playingSounds.clear();
    loopingSounds.clear();
    SaveManager* store = SaveManager::Exists() ? SaveManager::Instance() : nullptr;
    if (store != nullptr) {
        store->Register(this);
        // Subscribed before LoadSave is called, so a result raised during that call is not missed.
        // The event carries a key, hence the filter, and one matching load ends the subscription.
        loadConnection =
            store->OnFileLoaded.Add([this](const std::string& key, const engine::JSONNode& value) {
                if (key == Id) {
                    loadConnection.Disconnect();
                    OnFileLoaded(value);
                }
            });
        store->LoadSave(*this);
    } else {
        engine::Log::Warning(Tag, "No save store: the sound switches start on and are not kept.");
        OnFileLoaded(nullptr);
    }
    engine::GameObject& object = GetGameObject();
    if (object.Parent() == nullptr) {
        object.DontDestroyOnLoad();
    } else {
        engine::Log::Warning(Tag, "Not a root object, so it does not survive scene loads: " +
                                      object.Name());
    }
}

void SoundManager::OnFileLoaded(const engine::JSONNode& value) {
    // A null value means nothing was saved, or there is no store: both switches start on.
    if (value == nullptr) {
        isMusicOn = true;
        isSoundEffectsOn = true;
    } else {
        isMusicOn = value["is_music_on"].AsBool();
        isSoundEffectsOn = value["is_sound_effects_on"].AsBool();
    }
    // Has to follow the switches, because Play drops sounds whose type is off.
    PlayLoopingOnStart(std::nullopt);
}

void SoundManager::PlayLoopingOnStart(std::optional<SoundType> onlyType) {
    for (const SoundInfo& info : soundInfos) {
        if (info.playAndLoopOnStart && (!onlyType || info.type == *onlyType)) {
            Play(info.id, true, 0);
        }
    }
}

void SoundManager::OnDestroy() {
    loadConnection.Disconnect();
    if (isTheInstance && SaveManager::Exists()) {
        // Keeps the last state for the store's final write.
        SaveManager::Instance()->Remove(this);
    }
}

const SoundInfo* SoundManager::FindInfo(std::string_view id) const {
    // The first entry wins when ids repeat. The pointer refers into soundInfos, so it must not be
    // kept across changes to that list.
    auto found = std::find_if(soundInfos.begin(), soundInfos.end(),
                              [id](const SoundInfo& info) { return info.id == id; });
    return found != soundInfos.end() ? &*found : nullptr;
}

bool SoundManager::IsOn(SoundType type) const {
    return type == SoundType::Music ? isMusicOn : isSoundEffectsOn;
}

engine::Audio& SoundManager::Backend() {
    // Looked up on each call, so a service registered later takes over from the fallback. The
    // fallback is made once, which also keeps the message to one.
    if (engine::Audio* audio = GetEngine().Services().Find<engine::Audio>()) {
        return *audio;
    }
    if (!fallbackAudio) {
        engine::Log::Info(Tag, "No audio service; sounds play silently.");
        fallbackAudio = std::make_unique<engine::NullAudio>(GetEngine().GetTime());
    }
    return *fallbackAudio;
}

void SoundManager::Play(std::string_view id) {
    Play(id, false, 0);
}

void SoundManager::Play(std::string_view id, bool loop, float playDelay) {
    const SoundInfo* info = FindInfo(id);
    if (info == nullptr) {
        engine::Log::Error(Tag, "There is no Sound Info with the given id: " + std::string(id));
        return;
    }
    // A sound that is switched off is dropped, not queued: turning the type on later does not
    // bring it back.
    if (!IsOn(info->type)) {
        return;
    }
    engine::GameObject& object = GetGameObject().CreateChild("sound_" + info->id);
    auto& source = object.AddComponent<engine::AudioSource>(Backend().CreatePlayer());
    engine::AudioPlayer& player = source.Player();
    player.SetClip(info->clip);
    player.SetLoop(loop);
    player.SetVolume(info->clipVolume);
    if (playDelay > 0) {
        player.PlayDelayed(playDelay);
    } else {
        player.Play();
    }
    PlayingSound playing{*info, &object, &source};
    (loop ? loopingSounds : playingSounds).push_back(std::move(playing));
}

void SoundManager::Update() {
    // Only one-shots are swept. The object is fetched through its handle because it may already be
    // gone, in which case just the entry is dropped.
    std::erase_if(playingSounds, [](const PlayingSound& sound) {
        if (sound.IsPlaying()) {
            return false;
        }
        if (engine::GameObject* object = sound.object.Get()) {
            object->Destroy();
        }
        return true;
    });
}

template <class Match> void SoundManager::StopMatching(Match match) {
    // Covers both lists, so stopping an id ends its loops and every overlapping one-shot.
    for (std::vector<PlayingSound>* list : {&playingSounds, &loopingSounds}) {
        std::erase_if(*list, [&match](const PlayingSound& sound) {
            if (!match(sound.soundInfo)) {
                return false;
            }
            if (engine::AudioSource* source = sound.player.Get()) {
                source->Player().Stop();
            }
            if (engine::GameObject* object = sound.object.Get()) {
                object->Destroy();
            }
            return true;
        });
    }
}

void SoundManager::Stop(std::string_view id) {
    StopMatching([id](const SoundInfo& info) { return info.id == id; });
}

void SoundManager::Stop(SoundType type) {
    StopMatching([type](const SoundInfo& info) { return info.type == type; });
}

void SoundManager::SetSoundTypeOnOff(SoundType type, bool isOn) {
    // Without this early return, switching on a type that is already on would start its looping
    // sounds a second time.
    if (IsOn(type) == isOn) {
        return;
    }
    (type == SoundType::Music ? isMusicOn : isSoundEffectsOn) = isOn;
    // The flag is already changed here, which PlayLoopingOnStart needs, since Play checks it. Only
    // sounds marked to loop from the start come back; other stopped sounds do not.
    if (isOn) {
        PlayLoopingOnStart(type);
    } else {
        Stop(type);
    }
}

engine::JSONNode SoundManager::Save() {
    // The keys must match those OnFileLoaded reads.
    engine::JSONNode state = engine::JSONNode::MakeObject();
    state.Set("is_music_on", engine::JSONNode(isMusicOn));
    state.Set("is_sound_effects_on", engine::JSONNode(isSoundEffectsOn));
    return state;
}

} // namespace Larkspur
