/*
 * Checks that the app's sound table, the engine's synthesiser and the two audio back ends agree on
 * which sounds exist. Playing time is measured by ticking the engine whose time object was handed
 * to the audio, so the test need not wait for real seconds.
 */
#include "program/AppSounds.h"

#include "app/SoundIds.h"
#include "engine/core/Engine.h"
#include "engine/platform/NullAudio.h"
#include "engine/platform/SdlAudio.h"
#include "engine/platform/SoundSynth.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

TEST(AppSoundsTest, EverySoundTheGamePlaysHasASynthesisedClip) {
    for (const glyphgarden::AppSound& sound : glyphgarden::AppSounds::Table()) {
        EXPECT_TRUE(engine::SoundSynth::Preset(sound.preset)) << sound.id;
    }
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1); // silent players are enough here
    engine::Engine engine;
    engine::SdlAudio audio(engine.GetTime());
    EXPECT_EQ(glyphgarden::AppSounds::AddTo(audio),
              static_cast<int>(glyphgarden::AppSounds::Table().size()));
    unsetenv("SDL_AUDIODRIVER");
    // The ids are checked apart from the table, so an id with no table row fails here even when
    // every row was added.
    for (std::string_view id : Larkspur::SoundIds::All) {
        EXPECT_TRUE(audio.HasClip(id)) << id;
    }
    EXPECT_TRUE(audio.HasClip("music"));
}

TEST(AppSoundsTest, SilentRunsKnowEverySoundAndHowLongItPlays) {
    engine::Engine engine;
    engine::NullAudio audio(engine.GetTime());
    EXPECT_EQ(glyphgarden::AppSounds::AddTo(audio),
              static_cast<int>(glyphgarden::AppSounds::Table().size()));
    auto player = audio.CreatePlayer();
    player->SetClip("word_correct"); // the warm chord, about a second
    player->Play();
    // Thirty ticks reach 0.5 s and the next sixty reach 1.5 s, one look on each side of the clip's
    // end.
    for (int i = 0; i < 30; ++i) {
        engine.Tick(1.0f / 60);
    }
    EXPECT_TRUE(player->IsPlaying()) << "half a second in";
    for (int i = 0; i < 60; ++i) {
        engine.Tick(1.0f / 60);
    }
    EXPECT_FALSE(player->IsPlaying()) << "a second and a half in";
}

} // namespace
