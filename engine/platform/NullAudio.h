#pragma once

#include "engine/platform/Audio.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Time;

// The headless backend: silent players that "play" for their clip's nominal length in unscaled
// engine time (audio does not follow the time scale), so is-playing behaves as with real sound.
// Players may outlive this object; they keep what they need.
class NullAudio final : public Audio {
public:
    explicit NullAudio(const Time& time);
    ~NullAudio() override;

    // Registers a clip and its length in seconds. An unknown clip plays for 0 seconds (logged
    // once per id).
    void AddClip(std::string clipId, float lengthSeconds);

    bool HasClip(std::string_view clipId) const override;
    std::unique_ptr<AudioPlayer> CreatePlayer() override;

    // Players that report IsPlaying now.
    std::size_t PlayingCount() const;
    // Every Play / PlayDelayed so far, oldest first.
    struct PlayRecord {
        std::string clip;
        bool loop = false;
        float volume = 1;
        float delay = 0;
    };
    const std::vector<PlayRecord>& Plays() const;

    struct Shared; // the state players keep alive

private:
    std::shared_ptr<Shared> shared;
};

} // namespace engine
