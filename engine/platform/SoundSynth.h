#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Mono samples in -1..1 at a sample rate.
struct SoundClip {
    int sampleRate = 0;
    std::vector<float> samples;

    float LengthSeconds() const {
        return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate)
                              : 0.0f;
    }
    float Peak() const;
};

// Sounds made by code: short soft tones with envelopes, mixed into clips.
class SoundSynth {
public:
    static constexpr int DefaultSampleRate = 22050;

    enum class Wave { Sine, Triangle, Noise };
    // One tone: starts at `start` seconds, rises over `attack`, then dies away with `decay`
    // (the time to fall to about a third) and is faded out at `start + duration`. The pitch
    // glides from `frequency` to `endFrequency` (0 = no glide).
    struct Note {
        float start = 0, duration = 0.1f;
        float frequency = 440, endFrequency = 0;
        Wave wave = Wave::Sine;
        float volume = 0.5f;
        float attack = 0.005f, decay = 0.1f;
    };
    struct Recipe {
        std::vector<Note> notes;
        float length = 0; // seconds; 0 = until the last note ends
        // A loop: tails that run past the end wrap round to the start, so it repeats seamlessly.
        bool loop = false;
        float peak = 0.8f; // the loudest sample is scaled to this
    };

    static SoundClip Render(const Recipe& recipe, int sampleRate = DefaultSampleRate);
    // The length Render gives the recipe, in seconds.
    static float Length(const Recipe& recipe);

    // Named sounds: "tap", "rise", "fall", "blip", "warm-chord", "thud", "double-knock",
    // "sparkle", "chime", "ping", "ping-shower" and "pentatonic-loop" (a quiet loop for music).
    static std::optional<Recipe> Preset(std::string_view name);
    static std::vector<std::string> PresetNames();

    // A 16-bit mono PCM WAV file in memory.
    static std::vector<std::uint8_t> ToWav(const SoundClip& clip);
};

} // namespace engine
