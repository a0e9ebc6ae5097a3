/*
 * Imitates playback by comparing clock times, with no sound and no background work. The backend
 * and its players work on one shared state holding the clock, the clip lengths, the play log and
 * the list of live players. Starting a player logs the play and notes its start time and length;
 * whether it is playing is worked out when asked.
 */
#include "engine/platform/NullAudio.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <set>

namespace engine {

// Owned jointly by the backend and its players. The clock is a plain pointer, so the Time object
// must outlive all of them.
struct NullAudio::Shared {
    const Time* time = nullptr;
    std::unordered_map<std::string, float> clips;
    std::set<std::string> reportedUnknown;
    std::vector<PlayRecord> plays;
    std::vector<const AudioPlayer*> players; // alive now

    double Now() const { return time->UnscaledTime(); }
};

namespace {

class NullAudioPlayer final : public AudioPlayer {
public:
    explicit NullAudioPlayer(std::shared_ptr<NullAudio::Shared> shared)
        : shared(std::move(shared)) {
        this->shared->players.push_back(this);
    }
    ~NullAudioPlayer() override { std::erase(shared->players, this); }
    // The shared list holds players by address, and a copy would not be registered there.
    NullAudioPlayer(const NullAudioPlayer&) = delete;
    NullAudioPlayer& operator=(const NullAudioPlayer&) = delete;

    void SetClip(std::string clipId) override { clip = std::move(clipId); }
    const std::string& Clip() const override { return clip; }
    void SetLoop(bool value) override { loop = value; }
    bool Loop() const override { return loop; }
    void SetVolume(float value) override { volume = std::clamp(value, 0.0f, 1.0f); }
    float Volume() const override { return volume; }

    void Play() override { PlayDelayed(0); }
    void PlayDelayed(float seconds) override {
        // Negative and NaN delays become 0, as neither compares greater than 0.
        const float delay = seconds > 0 ? seconds : 0;
        shared->plays.push_back({clip, loop, volume, delay});
        startsAt = shared->Now() + delay;
        // The length is fixed at the start, so a later SetClip or AddClip does not change a
        // running play.
        length = LengthOf(clip);
        started = true;
    }
    bool IsPlaying() const override {
        // The delay counts as playing: started at 10 with delay 2 and length 3, this is true until
        // 15. The loop flag is read live, so switching it off after that moment ends the play at
        // once.
        return started && (loop || shared->Now() < startsAt + length);
    }
    void Stop() override { started = false; }

private:
    float LengthOf(const std::string& id) const {
        if (auto found = shared->clips.find(id); found != shared->clips.end()) {
            return found->second;
        }
        // insert reports true just for an id not seen before, which limits the warning to one
        // across all players sharing this state.
        if (shared->reportedUnknown.insert(id).second) {
            Log::Warning("NullAudio", "Unknown clip " + id + "; it plays for 0 seconds.");
        }
        return 0;
    }

    std::shared_ptr<NullAudio::Shared> shared;
    std::string clip;
    bool loop = false;
    float volume = 1;
    bool started = false;
    double startsAt = 0;
    float length = 0;
};

} // namespace

NullAudio::NullAudio(const Time& time) : shared(std::make_shared<Shared>()) {
    shared->time = &time;
}

NullAudio::~NullAudio() = default;

void NullAudio::AddClip(std::string clipId, float lengthSeconds) {
    // Adding a known id again replaces its length; a negative length is stored as 0.
    shared->clips[std::move(clipId)] = std::max(lengthSeconds, 0.0f);
}

bool NullAudio::HasClip(std::string_view clipId) const {
    return shared->clips.contains(std::string(clipId));
}

std::unique_ptr<AudioPlayer> NullAudio::CreatePlayer() {
    return std::make_unique<NullAudioPlayer>(shared);
}

std::size_t NullAudio::PlayingCount() const {
    return static_cast<std::size_t>(
        std::count_if(shared->players.begin(), shared->players.end(),
                      [](const AudioPlayer* p) { return p->IsPlaying(); }));
}

const std::vector<NullAudio::PlayRecord>& NullAudio::Plays() const {
    // This is the live log, so later plays may invalidate iterators into it.
    return shared->plays;
}

} // namespace engine
