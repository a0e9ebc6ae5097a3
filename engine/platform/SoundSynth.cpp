/*
 * Builds sounds from lists of notes and packs them as WAV bytes. Preset turns a name into a
 * Recipe, Render mixes the notes one after another into a float buffer and scales it to the
 * recipe's peak, and ToWav writes a clip as 16-bit PCM. Nothing is kept between calls but a sine
 * table built on first use, and the noise starts from a fixed seed, so the same recipe and rate
 * give the same samples.
 */
#include "engine/platform/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

using Note = SoundSynth::Note;
using Wave = SoundSynth::Wave;

constexpr float Release = 0.015f; // fade at a note's end, so nothing clicks

// Equal-tempered pitch from a MIDI note number (69 = A4 = 440 Hz).
float Pitch(int midi) {
    // Twelve steps double the frequency: 81 gives 880 Hz, 60 about 261.6 Hz.
    return 440.0f * std::exp2(static_cast<float>(midi - 69) / 12.0f);
}

// One period of a sine, with a guard entry for interpolation.
constexpr int SineSteps = 4096;
// Built once, on the first call. The extra entry lets WaveAt read index + 1 when the phase is just
// below 1 and index is 4095.
const std::vector<float>& SineTable() {
    static const std::vector<float> table = [] {
        std::vector<float> values(SineSteps + 1);
        for (int i = 0; i <= SineSteps; ++i) {
            values[static_cast<std::size_t>(i)] =
                static_cast<float>(std::sin(2 * std::numbers::pi * i / SineSteps));
        }
        return values;
    }();
    return table;
}

// phase in 0..1
float WaveAt(Wave wave, double phase, std::uint32_t& noise) {
    switch (wave) {
    case Wave::Sine: {
        const double at = phase * SineSteps;
        const auto index = static_cast<std::size_t>(at);
        const auto fraction = static_cast<float>(at - static_cast<double>(index));
        const std::vector<float>& table = SineTable();
        return table[index] + (table[index + 1] - table[index]) * fraction;
    }
    case Wave::Triangle:
        // Climbs from -1 at phase 0 to 1 at 0.5 and falls back, crossing 0 at 0.25 and 0.75.
        return static_cast<float>(phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase);
    case Wave::Noise:
        // The state wraps at 32 bits and is passed by reference, so the sequence runs on from
        // sample to sample and note to note; phase plays no part.
        noise = noise * 1664525u + 1013904223u;
        // The top 24 bits, which a float holds exactly, are mapped to -1 up to just under 1.
        return static_cast<float>(noise >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }
    return 0;
}

// At 84 beats a minute a beat lasts about 0.714 s, so the 16 beats take about 11.4 s.
SoundSynth::Recipe PentatonicLoop() {
    SoundSynth::Recipe recipe;
    constexpr float Beat = 60.0f / 84.0f;
    recipe.loop = true;
    recipe.length = 16 * Beat;
    recipe.peak = 0.5f;
    // Pads of four beats each, all inside C major pentatonic (C D E G A).
    const int pads[4][3] = {{48, 55, 64}, {45, 52, 60}, {50, 57, 60}, {43, 50, 57}};
    for (int bar = 0; bar < 4; ++bar) {
        for (int midi : pads[bar]) {
            // The extra 0.6 s overlaps the next pad; for the last one Render wraps it round onto
            // the first.
            recipe.notes.push_back({static_cast<float>(bar) * 4 * Beat, 4 * Beat + 0.6f,
                                    Pitch(midi), 0, Wave::Sine, 0.12f, 0.5f, 3.0f});
        }
    }
    // A slow tune over them; 0 is a rest.
    const int melody[16] = {76, 79, 81, 79, 76, 74, 72, 0, 76, 79, 81, 84, 81, 79, 76, 74};
    for (int beat = 0; beat < 16; ++beat) {
        if (melody[beat] != 0) {
            // One and a half beats long, so each tune note rings half a beat into the next.
            recipe.notes.push_back({static_cast<float>(beat) * Beat, Beat * 1.5f,
                                    Pitch(melody[beat]), 0, Wave::Triangle, 0.2f, 0.03f, 0.45f});
        }
    }
    return recipe;
}

} // namespace

float SoundClip::Peak() const {
    float peak = 0;
    for (float sample : samples) {
        peak = std::max(peak, std::abs(sample));
    }
    return peak;
}

// A positive recipe.length wins even when notes run past it. Otherwise the latest note end counts:
// "ping" gives 0.07 + 0.35 = 0.42 s.
float SoundSynth::Length(const Recipe& recipe) {
    float length = recipe.length;
    if (length <= 0) {
        for (const Note& note : recipe.notes) {
            length = std::max(length, note.start + note.duration);
        }
    }
    return std::max(0.0f, length);
}

SoundClip SoundSynth::Render(const Recipe& recipe, int sampleRate) {
    SoundClip clip;
    // The floor keeps the rate usable as a divisor, and the clip records the rate really used.
    clip.sampleRate = std::max(1000, sampleRate);
    const double rate = clip.sampleRate;
    const float length = Length(recipe);
    // Taking off 1e-3 stops rounding noise from adding a sample: 9261.0004 still gives 9261. A
    // zero length gives 0.
    const auto total = static_cast<std::size_t>(std::ceil(length * rate - 1e-3));
    clip.samples.assign(total, 0.0f);
    if (total == 0) {
        return clip;
    }
    std::uint32_t noise = 0x2545F491u;
    for (const Note& note : recipe.notes) {
        // Both values are divisors below, in glideStep and in glide.
        if (note.duration <= 0 || note.frequency <= 0) {
            continue;
        }
        const auto first = static_cast<std::int64_t>(std::llround(note.start * rate));
        const auto count = static_cast<std::int64_t>(std::llround(note.duration * rate));
        // Decay and glide as per-sample factors: no exp() in the loop.
        const double glide =
            note.endFrequency > 0 ? std::log(note.endFrequency / note.frequency) : 0.0;
        // Multiplied in once per sample, this reaches endFrequency at the note's end. From 587 to
        // 880 Hz over 0.09 s at 22050 Hz is about 1984 steps of roughly 1.0002; without a glide it
        // is exactly 1.
        const double glideStep = std::exp(glide / (static_cast<double>(note.duration) * rate));
        // The level falls to 1/e in note.decay seconds; the 1e-4 floor avoids dividing by zero, as
        // it does for the attack below.
        const double decayStep = std::exp(-1.0 / (std::max(note.decay, 1e-4f) * rate));
        const double attackSamples = std::max(note.attack, 1e-4f) * rate;
        const double releaseSamples = Release * rate;
        double increment = note.frequency / rate; // phase per sample
        double decay = 1;
        double phase = 0;
        const auto size = static_cast<std::int64_t>(total);
        std::int64_t at = recipe.loop ? first % size : first;
        for (std::int64_t i = 0; i < count; ++i, ++at) {
            // In a loop the tail is added onto the start of the buffer; otherwise it is cut off.
            // One subtraction is enough, since at grows by one each time.
            if (at >= size) {
                if (!recipe.loop) {
                    break;
                }
                at -= size;
            }
            // The envelope multiplies three parts: a linear rise from 0, the decay, which already
            // runs during the attack, and a linear fade over the last 331 samples or so at 22050
            // Hz. With an attack of 0.01 s, sample 110 is at about half of the rise.
            const auto n = static_cast<double>(i);
            const double envelope =
                std::min(1.0, n / attackSamples) * decay *
                std::min(1.0, (static_cast<double>(count) - n) / releaseSamples);
            decay *= decayStep;
            phase += increment;
            // WaveAt needs a phase below 1; floor also covers steps larger than one whole period.
            if (phase >= 1) {
                phase -= std::floor(phase);
            }
            increment *= glideStep;
            // Notes add up here and may pass 1 until the scaling below.
            clip.samples[static_cast<std::size_t>(at)] +=
                note.volume * static_cast<float>(envelope) * WaveAt(note.wave, phase, noise);
        }
    }
    const float peak = clip.Peak();
    // With a positive recipe.peak, note volumes set only the balance between notes: a mix peaking
    // at 1.2 with a target of 0.5 is multiplied by about 0.417. Silence is left alone, which
    // avoids a division by zero.
    if (peak > 0 && recipe.peak > 0) {
        const float gain = recipe.peak / peak;
        for (float& sample : clip.samples) {
            sample *= gain;
        }
    }
    return clip;
}

// Names must match exactly; an unknown one gives nullopt. A new preset must also be added to
// PresetNames, which is a separate list.
std::optional<SoundSynth::Recipe> SoundSynth::Preset(std::string_view name) {
    // The rows below follow Note's field order: start, duration, frequency, endFrequency, wave,
    // volume, attack, decay.
    Recipe r;
    if (name == "tap") {
        r.notes = {{0, 0.06f, 1046, 900, Wave::Triangle, 0.6f, 0.002f, 0.02f},
                   {0, 0.03f, 2093, 0, Wave::Sine, 0.15f, 0.002f, 0.01f}};
        r.peak = 0.5f;
    } else if (name == "rise") {
        r.notes = {{0, 0.09f, 587, 880, Wave::Sine, 0.6f, 0.004f, 0.08f},
                   {0, 0.09f, 587, 880, Wave::Triangle, 0.2f, 0.004f, 0.05f}};
        r.peak = 0.5f;
    } else if (name == "fall") {
        r.notes = {{0, 0.09f, 784, 523, Wave::Sine, 0.6f, 0.004f, 0.08f},
                   {0, 0.09f, 784, 523, Wave::Triangle, 0.2f, 0.004f, 0.05f}};
        r.peak = 0.45f;
    } else if (name == "blip") {
        r.notes = {{0, 0.07f, 880, 0, Wave::Triangle, 0.6f, 0.003f, 0.04f},
                   {0, 0.05f, 1760, 0, Wave::Sine, 0.15f, 0.003f, 0.02f}};
        r.peak = 0.45f;
    } else if (name == "warm-chord") {
        const int chord[4] = {72, 76, 79, 84};
        for (int i = 0; i < 4; ++i) {
            // The notes enter 0.05 s apart, so the last one ends at 0.15 + 0.9 = 1.05 s and sets
            // the clip's length.
            r.notes.push_back({0.05f * static_cast<float>(i), 0.9f, Pitch(chord[i]), 0, Wave::Sine,
                               0.4f, 0.01f, 0.35f});
        }
        r.notes.push_back({0, 1.0f, Pitch(60), 0, Wave::Triangle, 0.25f, 0.02f, 0.5f});
        r.peak = 0.7f;
    } else if (name == "thud") {
        // The noise row's frequency of 1 is not heard, but it must be above zero or Render skips
        // the note.
        r.notes = {{0, 0.3f, 120, 60, Wave::Sine, 0.9f, 0.003f, 0.12f},
                   {0, 0.2f, 90, 70, Wave::Triangle, 0.35f, 0.003f, 0.1f},
                   {0, 0.08f, 1, 0, Wave::Noise, 0.12f, 0.002f, 0.03f}};
        r.peak = 0.75f;
    } else if (name == "double-knock") {
        // Each knock lasts 0.09 s and the second starts at 0.13 s, leaving a gap of 0.04 s.
        for (float start : {0.0f, 0.13f}) {
            r.notes.push_back({start, 0.09f, 587, 0, Wave::Triangle, 0.5f, 0.003f, 0.05f});
            r.notes.push_back({start, 0.09f, 294, 0, Wave::Sine, 0.3f, 0.003f, 0.06f});
        }
        r.peak = 0.5f;
    } else if (name == "sparkle") {
        const int notes[4] = {84, 88, 91, 96};
        for (int i = 0; i < 4; ++i) {
            r.notes.push_back({0.06f * static_cast<float>(i), 0.25f, Pitch(notes[i]), 0,
                               Wave::Triangle, 0.35f, 0.003f, 0.1f});
        }
        r.peak = 0.5f;
    } else if (name == "chime") {
        r.notes = {{0, 0.7f, 1318.5f, 0, Wave::Sine, 0.6f, 0.003f, 0.3f},
                   {0, 0.5f, 2637, 0, Wave::Sine, 0.2f, 0.003f, 0.15f},
                   {0, 0.3f, 3951, 0, Wave::Sine, 0.07f, 0.003f, 0.08f}};
        r.peak = 0.55f;
    } else if (name == "ping") {
        // The second note starts just as the first ends, at 0.07 s.
        r.notes = {{0, 0.07f, 988, 0, Wave::Triangle, 0.45f, 0.002f, 0.05f},
                   {0.07f, 0.35f, 1318.5f, 0, Wave::Triangle, 0.5f, 0.002f, 0.15f}};
        r.peak = 0.5f;
    } else if (name == "ping-shower") {
        const int notes[6] = {88, 91, 93, 96, 98, 100};
        for (int i = 0; i < 6; ++i) {
            r.notes.push_back({0.08f * static_cast<float>(i), 0.3f, Pitch(notes[i]), 0,
                               Wave::Triangle, 0.4f, 0.002f, 0.12f});
        }
        r.peak = 0.5f;
    } else if (name == "pentatonic-loop") {
        return PentatonicLoop();
    } else {
        return std::nullopt;
    }
    return r;
}

std::vector<std::string> SoundSynth::PresetNames() {
    return {"tap",          "rise",    "fall",  "blip", "warm-chord",  "thud",
            "double-knock", "sparkle", "chime", "ping", "ping-shower", "pentatonic-loop"};
}

std::vector<std::uint8_t> SoundSynth::ToWav(const SoundClip& clip) {
    const auto dataBytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
    // 44 header bytes plus two per sample, sized up front; the writers below only move at forward,
    // so the order of the calls is the file layout.
    std::vector<std::uint8_t> wav(44 + std::size_t{dataBytes});
    std::size_t at = 0;
    const auto text = [&](const char* four) {
        for (int i = 0; i < 4; ++i) {
            wav[at++] = static_cast<std::uint8_t>(four[i]);
        }
    };
    // Lowest byte first, as WAV requires: 22050 (0x5622) becomes 22 56 00 00.
    const auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            wav[at++] = static_cast<std::uint8_t>(v >> (8 * i));
        }
    };
    const auto u16 = [&](std::uint16_t v) {
        wav[at++] = static_cast<std::uint8_t>(v);
        wav[at++] = static_cast<std::uint8_t>(v >> 8);
    };
    const auto rate = static_cast<std::uint32_t>(std::max(1, clip.sampleRate));
    text("RIFF");
    // Counts what follows this field: the 44 header bytes less the first 8, plus the data.
    u32(36 + dataBytes);
    text("WAVE");
    text("fmt ");
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(rate);
    // Bytes per second, then bytes per frame and bits per sample; all three must agree with 16-bit
    // mono.
    u32(rate * 2);
    u16(2);
    u16(16);
    text("data");
    u32(dataBytes);
    // Clamping first keeps loud samples from wrapping round: 1.5 is written as 32767, and 0.5 as
    // 16384.
    for (float sample : clip.samples) {
        const auto value =
            static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767));
        u16(static_cast<std::uint16_t>(value));
    }
    return wav;
}

} // namespace engine
