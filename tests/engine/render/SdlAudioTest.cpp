/*
 * Runs the SDL audio backend without audible output, in two ways: on SDL's dummy driver, where a
 * device opens, and with a driver name that does not exist, where none does. Each test sets the
 * driver first, then builds an engine and a backend on that engine's time, adds a synthesised tone
 * and controls it through players. Time moves only when a test ticks the engine, so delays and
 * clip lengths are checked against ticks.
 */
#include "engine/platform/SdlAudio.h"

#include "engine/core/Engine.h"
#include "engine/platform/SoundSynth.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

using engine::SdlAudio;
using engine::SoundSynth;

namespace {

// Sets SDL_AUDIODRIVER for one test and puts the old value back.
class AudioDriver {
public:
    explicit AudioDriver(const char* name) {
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) {
            // Copied into a string because the pointer from getenv may stop being valid once
            // setenv changes the variable.
            previous = old;
        }
        setenv("SDL_AUDIODRIVER", name, 1);
    }
    ~AudioDriver() {
        // An empty optional means the variable was not set before, which differs from set but
        // empty, so it is removed again.
        if (previous) {
            setenv("SDL_AUDIODRIVER", previous->c_str(), 1);
        } else {
            unsetenv("SDL_AUDIODRIVER");
        }
    }

private:
    std::optional<std::string> previous;
};

engine::SoundClip Tone(float seconds) {
    SoundSynth::Recipe recipe;
    recipe.notes = {{0, seconds, 440, 0, SoundSynth::Wave::Sine, 0.5f, 0.01f, 1}};
    return SoundSynth::Render(recipe);
}

TEST(SdlAudioTest, TheDummyDriverPlaysClipsSilentlyAndStopsThem) {
    // Declared before the backend so that the variable is set when the backend opens its device,
    // and put back only after the backend is destroyed.
    AudioDriver driver("dummy");
    engine::Engine engine;
    SdlAudio audio(engine.GetTime());
    ASSERT_TRUE(audio.DeviceOpen());
    ASSERT_TRUE(audio.AddClip("tone", Tone(5)));
    EXPECT_TRUE(audio.HasClip("tone"));
    EXPECT_FALSE(audio.HasClip("other"));

    auto first = audio.CreatePlayer();
    auto second = audio.CreatePlayer();
    first->SetClip("tone");
    first->SetVolume(0.5f);
    first->Play();
    second->SetClip("tone");
    second->SetLoop(true);
    second->Play();
    EXPECT_TRUE(first->IsPlaying());
    EXPECT_TRUE(second->IsPlaying());
    EXPECT_EQ(audio.PlayingCount(), 2u);
    first->Stop();
    EXPECT_FALSE(first->IsPlaying());
    EXPECT_TRUE(second->IsPlaying()) << "stopping one voice leaves the others";

    // A delayed start waits for its time in unscaled engine time.
    first->PlayDelayed(0.5f);
    EXPECT_TRUE(first->IsPlaying());
    audio.Update();
    EXPECT_EQ(audio.PlayingCount(), 2u); // one on a channel, one waiting
    // 40 ticks of 1/60 s make about 0.67 s, past the 0.5 s delay but well within the 5 s tone, so
    // the first player has started and not ended.
    for (int i = 0; i < 40; ++i) {
        engine.Tick(1.0f / 60);
    }
    audio.Update();
    EXPECT_TRUE(first->IsPlaying());
    EXPECT_EQ(audio.PlayingCount(), 2u); // both on channels now

    // An unknown clip does not play; players outliving the backend go quiet.
    auto stray = audio.CreatePlayer();
    stray->SetClip("missing");
    stray->Play();
    EXPECT_FALSE(stray->IsPlaying());
}

TEST(SdlAudioTest, WithoutADeviceSoundsPlaySilentlyForTheirLength) {
    AudioDriver driver("no-such-driver");
    engine::Engine engine;
    SdlAudio audio(engine.GetTime());
    EXPECT_FALSE(audio.DeviceOpen());
    ASSERT_TRUE(audio.AddClip("tone", Tone(0.25f)));
    EXPECT_TRUE(audio.HasClip("tone"));
    auto player = audio.CreatePlayer();
    player->SetClip("tone");
    player->Play();
    EXPECT_TRUE(player->IsPlaying());
    // 20 ticks make about 0.33 s, longer than the 0.25 s tone, so the silent playback has run out.
    for (int i = 0; i < 20; ++i) {
        engine.Tick(1.0f / 60);
    }
    EXPECT_FALSE(player->IsPlaying());
    audio.SetPaused(true); // no device: nothing to hold, and no crash
    audio.Update();
}

TEST(SdlAudioTest, PlayersOutlivingTheBackendGoQuiet) {
    AudioDriver driver("dummy");
    engine::Engine engine;
    std::unique_ptr<engine::AudioPlayer> player;
    {
        // The inner scope destroys the backend while the player still has a delayed start waiting.
        // After that the player must report silence, accept Play without effect and be destroyed
        // without its backend.
        SdlAudio audio(engine.GetTime());
        audio.AddClip("tone", Tone(5));
        player = audio.CreatePlayer();
        player->SetClip("tone");
        player->PlayDelayed(1);
    }
    EXPECT_FALSE(player->IsPlaying());
    player->Play();
    EXPECT_FALSE(player->IsPlaying());
    player.reset();
}

} // namespace
