#pragma once

#include "app/ISaveable.h"
#include "app/PlayingSound.h"
#include "app/SingletonComponent.h"
#include "app/SoundInfo.h"
#include "engine/core/Connection.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Audio;
class NullAudio;
} // namespace engine

namespace Larkspur {

// The sound player, one for the whole run: a later copy destroys its object. Plays each sound on
// a child object of its own, so one id can sound several times at once. Saves the music and
// sound-effect switches under "sound_manager". Plays through the engine's Audio service, or
// silently through a NullAudio when the host provides none.
class SoundManager final : public SingletonComponent<SoundManager>, public ISaveable {
public:
    static constexpr std::string_view Id = "sound_manager";

    // Out of line: the fallback backend is an incomplete type here.
    SoundManager();
    ~SoundManager() override;

    std::vector<SoundInfo> soundInfos; // scene setting
    std::vector<PlayingSound> playingSounds;
    std::vector<PlayingSound> loopingSounds;

    // Writing these only changes the flag; SetSoundTypeOnOff also starts or stops sounds.
    bool IsMusicOn() const { return isMusicOn; }
    void SetIsMusicOn(bool value) { isMusicOn = value; }
    bool IsSoundEffectsOn() const { return isSoundEffectsOn; }
    void SetIsSoundEffectsOn(bool value) { isSoundEffectsOn = value; }

    void Play(std::string_view id);
    void Play(std::string_view id, bool loop, float playDelay);
    void Stop(std::string_view id);
    void Stop(SoundType type);
    void SetSoundTypeOnOff(SoundType type, bool isOn);

    std::string SaveId() const override { return std::string(Id); }
    engine::JSONNode Save() override;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    const SoundInfo* FindInfo(std::string_view id) const;
    bool IsOn(SoundType type) const;
    void OnFileLoaded(const engine::JSONNode& value);
    void PlayLoopingOnStart(std::optional<SoundType> onlyType);
    engine::Audio& Backend();
    template <class Match> void StopMatching(Match match);

    bool isMusicOn = true;
    bool isSoundEffectsOn = true;
    bool isTheInstance = false;
    engine::Connection loadConnection;
    std::unique_ptr<engine::NullAudio> fallbackAudio;
};

} // namespace Larkspur
