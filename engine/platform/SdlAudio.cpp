/*
 * Plays registered clips through SDL_mixer, with one Shared state held jointly by the SdlAudio and
 * its players. AddClip turns a clip into a Mix_Chunk stored under its id; a player looks that id
 * up when it starts, takes a mixer channel and writes its serial number into owners, which later
 * tells it whether the channel is still its own. Delayed players queue in Shared and are started
 * by Update, so they stay waiting until it is called. When the device does not open, CreatePlayer
 * and PlayingCount go to the NullAudio member instead.
 */
#include "engine/platform/SdlAudio.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/SoundSynth.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

namespace {

constexpr std::string_view Tag = "Audio";
class SdlPlayer;

// A clip as 16-bit samples at the device's rate, the same on every channel.
std::vector<std::int16_t> DeviceSamples(const SoundClip& clip, int frequency, int channels) {
    // Source samples per output frame: a 22050 Hz clip on a 44100 Hz device gives 0.5, so 100
    // samples become 200 frames.
    const double step = clip.sampleRate > 0 ? static_cast<double>(clip.sampleRate) / frequency : 1;
    const auto frames = static_cast<std::size_t>(
        std::ceil(static_cast<double>(clip.samples.size()) / std::max(step, 1e-9)));
    // At least one frame of silence, even for an empty clip: AddClip takes an empty vector to mean
    // that the WAV path was used.
    std::vector<std::int16_t> out(
        std::max<std::size_t>(frames, 1) * static_cast<std::size_t>(channels), 0);
    for (std::size_t frame = 0; frame < frames; ++frame) {
        // Linear between the two nearest source samples.
        const double at = static_cast<double>(frame) * step;
        const auto index = static_cast<std::size_t>(at);
        // The clamp repeats the last sample where index + 1 runs past the end. An empty clip has
        // no frames, so size() - 1 is not reached.
        const float a = clip.samples[std::min(index, clip.samples.size() - 1)];
        const float b = clip.samples[std::min(index + 1, clip.samples.size() - 1)];
        const float value = a + (b - a) * static_cast<float>(at - static_cast<double>(index));
        const auto sample =
            static_cast<std::int16_t>(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767));
        for (int channel = 0; channel < channels; ++channel) {
            out[frame * static_cast<std::size_t>(channels) + static_cast<std::size_t>(channel)] =
                sample;
        }
    }
    return out;
}

} // namespace

// Held by shared_ptr, so a player that outlives the SdlAudio still finds it and sees open ==
// false.
struct SdlAudio::Shared {
    const Time* time = nullptr;
    bool open = false;
    bool paused = false;
    // Owned here: freed in Close, or by AddClip when a clip is replaced.
    std::unordered_map<std::string, Mix_Chunk*> chunks;
    // The samples of chunks made in the device's own format (the mixer plays them in place).
    std::unordered_map<std::string, std::vector<std::int16_t>> pcm;
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    std::unordered_map<std::string, float> lengths;
    // The player (by serial number) that last started on each channel.
    std::vector<std::uint64_t> owners;
    // Starts at 1 because 0 in owners marks a channel without an owner.
    std::uint64_t nextSerial = 1;
    std::vector<SdlPlayer*> waiting; // delayed players not yet started

    double Now() const { return time->UnscaledTime(); }
    // A channel whose sound has ended may be given to another player. If player 5 ended on channel
    // 2 and player 9 took it, owners[2] is 9, so a Stop or SetVolume on player 5 leaves the new
    // sound alone.
    bool Owns(int channel, std::uint64_t serial) const {
        return open && channel >= 0 && static_cast<std::size_t>(channel) < owners.size() &&
               owners[static_cast<std::size_t>(channel)] == serial;
    }
    void Close() {
        if (!open) {
            return;
        }
        // Order matters: playback stops first, then the chunks go, then the pcm buffers they point
        // into, and the device closes last.
        Mix_HaltChannel(-1);
        for (auto& [id, chunk] : chunks) {
            Mix_FreeChunk(chunk);
        }
        chunks.clear();
        pcm.clear();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        open = false;
    }
};

namespace {

class SdlPlayer final : public AudioPlayer {
public:
    // The parameter hides the member and has been moved from, so the serial is read through
    // this->shared; that member is declared first and so is already set.
    explicit SdlPlayer(std::shared_ptr<SdlAudio::Shared> shared)
        : shared(std::move(shared)), serial(this->shared->nextSerial++) {}
    // Also takes the raw pointer off the waiting list, which Update would otherwise follow after
    // the player is gone.
    ~SdlPlayer() override { Stop(); }
    // A copy would carry the same serial and channel, and its destructor would stop the original's
    // sound.
    SdlPlayer(const SdlPlayer&) = delete;
    SdlPlayer& operator=(const SdlPlayer&) = delete;

    void SetClip(std::string clipId) override { clip = std::move(clipId); }
    const std::string& Clip() const override { return clip; }
    void SetLoop(bool value) override { loop = value; }
    bool Loop() const override { return loop; }
    void SetVolume(float value) override {
        volume = std::clamp(value, 0.0f, 1.0f);
        if (shared->Owns(channel, serial)) {
            Mix_Volume(channel, MixVolume());
        }
    }
    float Volume() const override { return volume; }

    void Play() override { PlayDelayed(0); }
    void PlayDelayed(float seconds) override {
        // Restarts from scratch: the current sound or pending delay is dropped first, so a player
        // is in the waiting list at most once.
        Stop();
        if (seconds > 0) {
            startsAt = shared->Now() + seconds;
            waiting = true;
            shared->waiting.push_back(this);
            return;
        }
        Start();
    }
    // A player still waiting out its delay counts as playing.
    bool IsPlaying() const override {
        return shared->open &&
               (waiting || (shared->Owns(channel, serial) && Mix_Playing(channel) != 0));
    }
    void Stop() override {
        if (waiting) {
            std::erase(shared->waiting, this);
            waiting = false;
        }
        if (shared->Owns(channel, serial)) {
            Mix_HaltChannel(channel);
            shared->owners[static_cast<std::size_t>(channel)] = 0;
        }
        channel = -1;
    }

    bool Due(double now) const { return now >= startsAt; }
    // Called by Update for a due delayed player (already taken off the waiting list).
    void StartNow() {
        waiting = false;
        Start();
    }

private:
    int MixVolume() const { return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)); }

    // Takes a free mixer channel. When none is left the channel count doubles, from 32 to 64 to
    // 128; after that a new sound is dropped and channel stays -1.
    void Start() {
        channel = -1;
        if (!shared->open) {
            return;
        }
        auto found = shared->chunks.find(clip);
        if (found == shared->chunks.end()) {
            Log::Warning(Tag, "unknown clip " + clip);
            return;
        }
        // A loop count of -1 repeats until halted, 0 plays once.
        int at = Mix_PlayChannel(-1, found->second, loop ? -1 : 0);
        if (at < 0 && shared->owners.size() < 4 * SdlAudio::Channels) {
            // Every channel busy: make room for more voices.
            shared->owners.resize(shared->owners.size() * 2, 0);
            Mix_AllocateChannels(static_cast<int>(shared->owners.size()));
            at = Mix_PlayChannel(-1, found->second, loop ? -1 : 0);
        }
        if (at < 0) {
            return;
        }
        channel = at;
        shared->owners[static_cast<std::size_t>(channel)] = serial;
        // Volume belongs to the mixer channel and outlasts a sound, so each start must set it
        // again.
        Mix_Volume(channel, MixVolume());
        // Mix_Pause(-1) in SetPaused holds just the channels playing at that moment; a sound
        // started during a pause has to be held here.
        if (shared->paused) {
            Mix_Pause(channel);
        }
    }

    std::shared_ptr<SdlAudio::Shared> shared;
    std::uint64_t serial;
    std::string clip;
    bool loop = false;
    float volume = 1;
    int channel = -1;
    bool waiting = false;
    double startsAt = 0;
};

} // namespace

// Both early returns leave open false, which switches the object to silent players.
SdlAudio::SdlAudio(const Time& time) : shared(std::make_shared<Shared>()), silent(time) {
    shared->time = &time;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info(Tag, std::string("no audio (") + SDL_GetError() + "); sounds play silently");
        return;
    }
    // The clips' own rate, mono: they are played as they are made, without a converted copy.
    if (Mix_OpenAudio(SoundSynth::DefaultSampleRate, AUDIO_S16SYS, 1, 512) != 0) {
        Log::Info(Tag,
                  std::string("no audio device (") + Mix_GetError() + "); sounds play silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    shared->open = true;
    // The device may have opened with other values than those asked for; AddClip chooses its
    // conversion by these.
    Mix_QuerySpec(&shared->frequency, &shared->format, &shared->channels);
    shared->owners.assign(Channels, 0);
    // The mixer's channel count and the size of owners must stay equal, here and in
    // SdlPlayer::Start.
    Mix_AllocateChannels(Channels);
}

SdlAudio::~SdlAudio() {
    shared->waiting.clear();
    shared->Close();
}

bool SdlAudio::DeviceOpen() const {
    return shared->open;
}

bool SdlAudio::AddClip(std::string clipId, const SoundClip& clip) {
    // Registered with the silent backend before the device check, so its players know the clip
    // too.
    silent.AddClip(clipId, clip.LengthSeconds());
    shared->lengths[clipId] = clip.LengthSeconds();
    if (!shared->open) {
        return true;
    }
    std::vector<std::int16_t> samples;
    Mix_Chunk* chunk = nullptr;
    if (shared->format == AUDIO_S16SYS && shared->channels >= 1 && shared->frequency > 0) {
        samples = DeviceSamples(clip, shared->frequency, shared->channels);
        // The mixer does not copy these samples: the chunk points into the vector, which therefore
        // has to live on in pcm.
        chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(samples.data()),
                                  static_cast<Uint32>(samples.size() * sizeof(std::int16_t)));
    } else {
        // Another output format: the mixer converts a WAV copy.
        const std::vector<std::uint8_t> wav = SoundSynth::ToWav(clip);
        // The 1 lets the mixer close the reader. The WAV bytes are needed only during this call,
        // as the chunk gets its own buffer.
        chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    }
    if (chunk == nullptr) {
        Log::Error(Tag, "the mixer refuses the clip " + clipId + ": " + Mix_GetError());
        return false;
    }
    // For a known id try_emplace leaves the old chunk in the map, so it can be halted and freed
    // before the new one takes its place.
    auto [at, inserted] = shared->chunks.try_emplace(clipId, chunk);
    if (!inserted) {
        // Nothing may still play the old one.
        for (std::size_t channel = 0; channel < shared->owners.size(); ++channel) {
            if (Mix_GetChunk(static_cast<int>(channel)) == at->second) {
                Mix_HaltChannel(static_cast<int>(channel));
            }
        }
        Mix_FreeChunk(at->second);
        at->second = chunk;
    }
    // Moving keeps the buffer where the chunk points.
    if (samples.empty()) {
        shared->pcm.erase(clipId);
    } else {
        // Replaces the old samples only now, after the channels that played them were halted.
        shared->pcm[clipId] = std::move(samples);
    }
    return true;
}

bool SdlAudio::HasClip(std::string_view clipId) const {
    return shared->lengths.contains(std::string(clipId));
}

std::unique_ptr<AudioPlayer> SdlAudio::CreatePlayer() {
    if (!shared->open) {
        return silent.CreatePlayer();
    }
    return std::make_unique<SdlPlayer>(shared);
}

void SdlAudio::Update() {
    const double now = shared->Now();
    std::vector<SdlPlayer*> due;
    // Due players leave the list before they start, since StartNow clears the waiting flag without
    // touching the list.
    std::erase_if(shared->waiting, [&](SdlPlayer* player) {
        if (player->Due(now)) {
            due.push_back(player);
            return true;
        }
        return false;
    });
    for (SdlPlayer* player : due) {
        player->StartNow();
    }
}

void SdlAudio::SetPaused(bool paused) {
    // Remembered even without a device; players read it when they start.
    shared->paused = paused;
    if (!shared->open) {
        return;
    }
    if (paused) {
        Mix_Pause(-1);
    } else {
        Mix_Resume(-1);
    }
}

std::size_t SdlAudio::PlayingCount() const {
    if (!shared->open) {
        return silent.PlayingCount();
    }
    // Waiting players hold no channel, because PlayDelayed stops them first, so none is counted
    // twice.
    return static_cast<std::size_t>(std::max(0, Mix_Playing(-1))) + shared->waiting.size();
}

} // namespace engine
