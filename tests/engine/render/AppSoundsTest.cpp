/*
 * Checks that the game's sound table, the synthesiser's presets and the list of sound ids agree,
 * by loading the table into an audio backend that has no device.
 */
#include "program/AppSounds.h"

#include "app/SoundIds.h"
#include "engine/core/Engine.h"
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
    // The count must equal the table's size, so an entry that fails to load shows up here even if
    // no id below names it.
    EXPECT_EQ(glyphgarden::AppSounds::AddTo(audio),
              static_cast<int>(glyphgarden::AppSounds::Table().size()));
    unsetenv("SDL_AUDIODRIVER");
    for (std::string_view id : Larkspur::SoundIds::All) {
        EXPECT_TRUE(audio.HasClip(id)) << id;
    }
    EXPECT_TRUE(audio.HasClip("music"));
}

} // namespace
