#pragma once

#include "engine/platform/Audio.h"
#include "engine/platform/NullAudio.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

struct SoundClip;
class Time;

// The SDL_mixer backend: clips are mixed on the default output device (SDL_AUDIODRIVER picks
// the driver; "dummy" plays into nothing). With no device it falls back to silent players that
// behave like NullAudio's, so the game never notices. Delays run in unscaled engine time; the
// host calls Update once per frame to start delayed players. Players may outlive this object
// (they go quiet).
class SdlAudio final : public Audio {
public:
    static constexpr int Channels = 32;

    explicit SdlAudio(const Time& time);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // True when sound really goes to a device (the dummy driver counts).
    bool DeviceOpen() const;
    // Registers (or replaces) a clip under an id; false (logged) when the mixer refuses it.
    bool AddClip(std::string clipId, const SoundClip& clip);

    bool HasClip(std::string_view clipId) const override;
    std::unique_ptr<AudioPlayer> CreatePlayer() override;

    // Starts the delayed players whose time has come.
    void Update();
    // Holds every sound (the app went to the background), or lets them go on.
    void SetPaused(bool paused);
    std::size_t PlayingCount() const;

    struct Shared; // what players keep alive

private:
    std::shared_ptr<Shared> shared;
    NullAudio silent; // the players when there is no device
};

} // namespace engine
