/*
 * Checks which sounds SoundManager starts, keeps and ends by running it in a harness engine over a
 * silent backend. The fixture registers the backend and stores a scene builder; loading a scene
 * runs that builder and creates the manager, so a test loads scene 0 before it calls Sounds().
 * Results are read from two sides: the manager's lists of looping and playing entries, and the
 * backend's record of starts, which still counts sounds that have ended. Time moves on by ticking
 * the harness.
 */
#include "app/SoundManager.h"

#include "app/ButtonSound.h"
#include "app/SaveManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/NullAudio.h"
#include "engine/ui/Button.h"
#include "support/EngineHarness.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using Larkspur::SoundManager;
using Larkspur::SoundType;
using testing_support::EngineHarness;

namespace {

// A save store and a sound player with one looping music track, a second track that does not
// loop at start, and two effects, over a silent backend: clips last 100 s (music) and 0.5 s.
class SoundManagerTest : public ::testing::Test {
protected:
    // The builder is only stored here and runs when a test loads a scene, so it sees the value
    // withButton has at that moment. The backend has to be in place by then, because the manager
    // starts its music during the load.
    SoundManagerTest() {
        MakeAudio();
        harness.builder = [this](engine::Scene& scene) {
            scene.CreateObject("SaveManager").AddComponent<Larkspur::SaveManager>().useEncryption =
                false;
            scene.CreateObject("SoundManager").AddComponentWith<SoundManager>([](SoundManager& s) {
                s.soundInfos = {{"music", "theme.ogg", SoundType::Music, true, 0.6f},
                                {"calm", "calm.ogg", SoundType::Music, false, 1},
                                {"btn-click", "click.wav", SoundType::SoundEffect, false, 1},
                                {"coin", "coin.wav", SoundType::SoundEffect, false, 0.8f}};
            });
            if (withButton) {
                engine::GameObject& button = scene.CreateObject("PlayButton");
                button.AddComponent<engine::Button>();
                button.AddComponentWith<Larkspur::ButtonSound>(
                    [](Larkspur::ButtonSound& b) { b.soundId = "coin"; });
            }
        };
    }
    // A backend on the current engine's clock.
    void MakeAudio() {
        // Replaces any earlier backend, so the record of starts is empty again after a restart.
        audio.emplace(harness.Engine().GetTime());
        audio->AddClip("theme.ogg", 100);
        audio->AddClip("calm.ogg", 100);
        audio->AddClip("click.wav", 0.5f);
        audio->AddClip("coin.wav", 0.5f);
        harness.Engine().Services().Provide<engine::Audio>(&*audio);
    }
    // The harness restarts first because MakeAudio takes both the clock and the service registry
    // from harness.Engine(), and the new backend must belong to the engine that runs after the
    // restart.
    void Restart() {
        harness.Restart();
        MakeAudio();
    }

    SoundManager& Sounds() { return *SoundManager::Instance(); }
    // Keeps the order and the duplicates of the list, so a test can check start order and two
    // plays of one id.
    std::vector<std::string> Ids(const std::vector<Larkspur::PlayingSound>& sounds) {
        std::vector<std::string> ids;
        for (const auto& sound : sounds) {
            ids.push_back(sound.soundInfo.id);
        }
        return ids;
    }
    std::vector<std::string> Looping() { return Ids(Sounds().loopingSounds); }
    std::vector<std::string> Playing() { return Ids(Sounds().playingSounds); }

    // Declared before harness and therefore destroyed after it. Swapping the two would end the
    // backend while the engine still holds the pointer given to Provide.
    std::optional<engine::NullAudio> audio; // outlives the engine's players
    EngineHarness harness;
    bool withButton = false;
};

// A file that cannot be opened yields an empty string, so a missing save fails the comparison in
// the test instead of throwing.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST_F(SoundManagerTest, FirstRunTurnsBothOnAndStartsTheMusicOnAChildObject) {
    harness.LoadScene(0);
    EXPECT_TRUE(Sounds().IsMusicOn());
    EXPECT_TRUE(Sounds().IsSoundEffectsOn());
    ASSERT_EQ(Looping(), std::vector<std::string>{"music"});
    const Larkspur::PlayingSound& music = Sounds().loopingSounds[0];
    EXPECT_EQ(music.object->Name(), "sound_music");
    EXPECT_EQ(music.object->Parent(), &Sounds().GetGameObject());
    ASSERT_EQ(audio->Plays().size(), 1u);
    EXPECT_EQ(audio->Plays()[0].clip, "theme.ogg");
    EXPECT_TRUE(audio->Plays()[0].loop);
    EXPECT_FLOAT_EQ(audio->Plays()[0].volume, 0.6f);
}

TEST_F(SoundManagerTest, SwitchesAreSavedAndRestoredAcrossARestart) {
    harness.LoadScene(0);
    Sounds().SetSoundTypeOnOff(SoundType::Music, false);
    Larkspur::SaveManager::Instance()->Save();
    // The match is on the exact text, so key order and spacing count too. It is readable as plain
    // JSON because the builder turns encryption off.
    EXPECT_EQ(ReadText(harness.DataDir() / "sound_manager.json"),
              R"({"sound_manager":{"is_music_on":false,"is_sound_effects_on":true}})");

    Restart();
    harness.LoadScene(0);
    EXPECT_FALSE(Sounds().IsMusicOn());
    EXPECT_TRUE(Sounds().IsSoundEffectsOn());
    EXPECT_TRUE(Looping().empty()); // the music stays off
    EXPECT_TRUE(audio->Plays().empty());
}

TEST_F(SoundManagerTest, MusicSwitchStopsAtOnceAndRestartsOnlyTheLoopAtStartSounds) {
    harness.LoadScene(0);
    // Asking for a loop puts "calm" in the looping list although its own info does not loop at
    // start. That makes it the entry that must not come back when music is switched on again.
    Sounds().Play("calm", true, 0);
    EXPECT_EQ(Looping(), (std::vector<std::string>{"music", "calm"}));
    struct Step {
        bool isOn;
        std::vector<std::string> looping;
        std::size_t plays; // total starts so far
    } steps[] = {
        {true, {"music", "calm"}, 2}, // already on: nothing
        {false, {}, 2},
        {false, {}, 2},
        {true, {"music"}, 3},
    };
    for (const Step& step : steps) {
        Sounds().SetSoundTypeOnOff(SoundType::Music, step.isOn);
        EXPECT_EQ(Sounds().IsMusicOn(), step.isOn);
        EXPECT_EQ(Looping(), step.looping);
        EXPECT_EQ(audio->Plays().size(), step.plays);
    }
    // Three starts were recorded by now, but after a frame one player is left: the restarted
    // "music".
    harness.Tick();
    EXPECT_EQ(audio->PlayingCount(), 1u);
}

TEST_F(SoundManagerTest, SoundOfASwitchedOffTypeNeverStarts) {
    harness.LoadScene(0);
    Sounds().SetSoundTypeOnOff(SoundType::SoundEffect, false);
    // A play request made while its type is off is dropped, not queued: switching effects on again
    // and running a frame still starts nothing.
    Sounds().Play("coin");
    EXPECT_TRUE(Playing().empty());
    Sounds().SetSoundTypeOnOff(SoundType::SoundEffect, true);
    harness.Tick();
    EXPECT_TRUE(Playing().empty());
    EXPECT_EQ(audio->Plays().size(), 1u); // the music only

    Sounds().SetIsMusicOn(false); // the flag alone: the music plays on
    EXPECT_EQ(Looping(), std::vector<std::string>{"music"});
}

TEST_F(SoundManagerTest, EachPlayHasItsOwnPlayerUntilItsClipEnds) {
    harness.LoadScene(0);
    Sounds().Play("coin");
    Sounds().Play("coin");
    Sounds().Play("btn-click", false, 1.0f);
    EXPECT_EQ(Playing(), (std::vector<std::string>{"coin", "coin", "btn-click"}));
    EXPECT_NE(Sounds().playingSounds[0].object, Sounds().playingSounds[1].object);
    EXPECT_FLOAT_EQ(audio->Plays().back().delay, 1.0f);

    // Six frames of 0.1 s make 0.6 s, past the coins' 0.5 s clip but short of the click's 1 s
    // delay.
    harness.Tick(6, 0.1f); // the coins are over; the delayed click is still to come
    EXPECT_EQ(Playing(), std::vector<std::string>{"btn-click"});
    // The click ends at 1.0 + 0.5 = 1.5 s, so 1.6 s leaves one frame of margin.
    harness.Tick(10, 0.1f); // 1.6 s: delay and clip over
    EXPECT_TRUE(Playing().empty());
    EXPECT_EQ(Sounds().GetGameObject().ChildCount(), 1u); // the music's object only
    EXPECT_EQ(Looping(), std::vector<std::string>{"music"});
}

TEST_F(SoundManagerTest, StopByIdOrTypeEndsPlayingAndLoopingEntries) {
    harness.LoadScene(0);
    // One "coin" loops and the next plays once, so they sit in different lists; a single Stop by
    // id has to clear both.
    Sounds().Play("coin", true, 0);
    Sounds().Play("coin");
    Sounds().Play("btn-click");
    Sounds().Stop("coin");
    EXPECT_EQ(Playing(), std::vector<std::string>{"btn-click"});
    EXPECT_EQ(Looping(), std::vector<std::string>{"music"});
    Sounds().Stop(SoundType::Music);
    EXPECT_TRUE(Looping().empty());
    EXPECT_TRUE(Sounds().IsMusicOn()); // stopping is not switching off
    harness.Tick();
    EXPECT_EQ(audio->PlayingCount(), 1u);
}

TEST_F(SoundManagerTest, UnknownIdLogsAndPlaysNothing) {
    harness.LoadScene(0);
    engine::Log::ClearRecent();
    // Ids are case-sensitive: the registered one is "coin".
    Sounds().Play("Coin");
    ASSERT_EQ(engine::Log::Recent().size(), 1u);
    EXPECT_EQ(engine::Log::Recent()[0].text,
              "[SoundManager] There is no Sound Info with the given id: Coin");
    EXPECT_TRUE(Playing().empty());
}

TEST_F(SoundManagerTest, OneSoundPlayerLivesThroughSceneLoadsAndCopiesRemoveThemselves) {
    harness.LoadScene(0);
    SoundManager* first = &Sounds();
    // The builder runs again for this scene and adds a second SoundManager, which must give way to
    // the first. The lookup below finds no such object in the new scene: the copy is gone and the
    // survivor is not part of that scene.
    harness.LoadScene(1); // the scene builds another one
    EXPECT_EQ(&Sounds(), first);
    EXPECT_EQ(Looping(), std::vector<std::string>{"music"});
    EXPECT_EQ(audio->Plays().size(), 1u); // the copy started nothing
    EXPECT_EQ(harness.Engine().Scenes().ActiveScene()->FindObject("SoundManager"), nullptr);
}

TEST_F(SoundManagerTest, ButtonSoundPlaysItsIdOnClick) {
    // Must be set before the load, since the builder reads it while it creates the objects. The
    // button's id is "coin" so that the result cannot be confused with "btn-click".
    withButton = true;
    harness.LoadScene(0);
    auto* button = harness.Engine().Scenes().ActiveScene()->FindObject("PlayButton");
    button->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(Playing(), std::vector<std::string>{"coin"});
}
