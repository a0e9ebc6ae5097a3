/*
 * Checks sound recipes from preset to finished bytes. Presets are looked up by name and rendered
 * to clips whose length, peak and ending are measured; a hand-made single-note recipe then shows
 * where its samples land with and without looping. The last test turns a small clip into WAV bytes
 * and reads header fields and samples back.
 */
#include "engine/platform/SoundSynth.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

using engine::SoundClip;
using engine::SoundSynth;

namespace {

TEST(SoundSynthTest, EveryPresetRendersASoftClipOfItsLength) {
    struct Case {
        const char* name;
        float seconds;
    };
    const Case cases[] = {
        {"tap", 0.06f},          {"rise", 0.09f},       {"fall", 0.09f},
        {"blip", 0.07f},         {"warm-chord", 1.05f}, {"thud", 0.3f},
        {"double-knock", 0.22f}, {"sparkle", 0.43f},    {"chime", 0.7f},
        {"ping", 0.42f},         {"ping-shower", 0.7f}, {"pentatonic-loop", 16 * 60.0f / 84.0f},
    };
    // A preset added without a row here fails on the count.
    ASSERT_EQ(std::size(cases), SoundSynth::PresetNames().size());
    for (const Case& c : cases) {
        const auto recipe = SoundSynth::Preset(c.name);
        ASSERT_TRUE(recipe) << c.name;
        const SoundClip clip = SoundSynth::Render(*recipe, 22050);
        // At 22050 samples a second the 0.002 s allowed is about 44 samples.
        EXPECT_NEAR(clip.LengthSeconds(), c.seconds, 0.002f) << c.name;
        EXPECT_NEAR(SoundSynth::Length(*recipe), clip.LengthSeconds(), 1e-4f) << c.name;
        // Normalised to the recipe's level, which stays soft.
        EXPECT_NEAR(clip.Peak(), recipe->peak, 1e-3f) << c.name;
        EXPECT_LE(recipe->peak, 0.8f) << c.name;
        // It ends in silence (no click), unless it is a loop that wraps round.
        if (!recipe->loop) {
            EXPECT_LT(std::abs(clip.samples.back()), 0.01f) << c.name;
        }
    }
    EXPECT_FALSE(SoundSynth::Preset("fanfare"));
}

TEST(SoundSynthTest, NotesLandAtTheirTimesAndLoopsWrapTheirTails) {
    SoundSynth::Recipe recipe;
    // The note starts at 0.5 s and lasts 0.2 s, so at 1000 samples a second it begins at sample
    // 500 and runs 100 samples past the 0.6 s clip.
    recipe.notes = {{0.5f, 0.2f, 440, 0, SoundSynth::Wave::Sine, 0.5f, 0.001f, 1}};
    recipe.length = 0.6f;
    // A peak of 0 must not scale the clip to silence: the note still has to exceed 0.3 below.
    recipe.peak = 0;
    const SoundClip once = SoundSynth::Render(recipe, 1000);
    ASSERT_EQ(once.samples.size(), 600u);
    float before = 0, during = 0;
    for (std::size_t i = 0; i < 500; ++i) {
        before = std::max(before, std::abs(once.samples[i]));
    }
    for (std::size_t i = 500; i < 600; ++i) {
        during = std::max(during, std::abs(once.samples[i]));
    }
    EXPECT_EQ(before, 0);
    EXPECT_GT(during, 0.3f);

    recipe.loop = true; // the last 0.1 s of the note comes round at the start
    const SoundClip looped = SoundSynth::Render(recipe, 1000);
    float head = 0;
    for (std::size_t i = 0; i < 100; ++i) {
        head = std::max(head, std::abs(looped.samples[i]));
    }
    EXPECT_GT(head, 0.1f);
    EXPECT_TRUE(SoundSynth::Render({}, 22050).samples.empty());
}

TEST(SoundSynthTest, WavIsSixteenBitMonoPcm) {
    SoundClip clip;
    clip.sampleRate = 8000;
    clip.samples = {0.0f, 1.0f, -1.0f, 2.0f};
    const auto wav = SoundSynth::ToWav(clip);
    // 44 header bytes, then four samples of two bytes, starting at offsets 44, 46, 48 and 50.
    ASSERT_EQ(wav.size(), 44u + 8u);
    EXPECT_EQ(std::memcmp(wav.data(), "RIFF", 4), 0);
    EXPECT_EQ(std::memcmp(wav.data() + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ(std::memcmp(wav.data() + 36, "data", 4), 0);
    // Reads two bytes, low byte first, as WAV stores numbers.
    const auto u16 = [&](std::size_t at) { return wav[at] | wav[at + 1] << 8; };
    EXPECT_EQ(u16(22), 1);                    // channels
    EXPECT_EQ(u16(24) | u16(26) << 16, 8000); // sample rate
    EXPECT_EQ(u16(34), 16);                   // bits
    EXPECT_EQ(static_cast<std::int16_t>(u16(46)), 32767);
    // Full scale is symmetric: -1 gives -32767, not -32768.
    EXPECT_EQ(static_cast<std::int16_t>(u16(48)), -32767);
    EXPECT_EQ(static_cast<std::int16_t>(u16(50)), 32767); // clipped
}

} // namespace
