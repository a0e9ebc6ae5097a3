#pragma once

#include "engine/core/Component.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

// One voice: plays one clip from its start, now or after a delay.
class AudioPlayer {
public:
    virtual ~AudioPlayer() = default;

    virtual void SetClip(std::string clipId) = 0;
    virtual const std::string& Clip() const = 0;
    virtual void SetLoop(bool loop) = 0;
    virtual bool Loop() const = 0;
    virtual void SetVolume(float volume) = 0; // 0..1
    virtual float Volume() const = 0;

    virtual void Play() = 0;
    virtual void PlayDelayed(float seconds) = 0;
    // True from Play (including a delay still running) until the clip ends or Stop; a looping
    // clip plays until stopped.
    virtual bool IsPlaying() const = 0;
    virtual void Stop() = 0;
};

// The audio backend, a service (ServiceRegistry) the host provides. Clips are known by id.
class Audio {
public:
    virtual ~Audio() = default;
    virtual bool HasClip(std::string_view clipId) const = 0;
    virtual std::unique_ptr<AudioPlayer> CreatePlayer() = 0;
};

// Puts a player on an object; the player stops when the object goes.
class AudioSource final : public Component {
public:
    explicit AudioSource(std::unique_ptr<AudioPlayer> player) : player(std::move(player)) {}
    ~AudioSource() override;

    AudioPlayer& Player() { return *player; }
    const AudioPlayer& Player() const { return *player; }

protected:
    void OnDestroy() override;

private:
    std::unique_ptr<AudioPlayer> player;
};

} // namespace engine
