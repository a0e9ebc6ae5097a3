#pragma once

#include "app/SoundInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/platform/Audio.h"

namespace Larkspur {

// A sound that was started: what it plays and the object whose player plays it.
struct PlayingSound {
    SoundInfo soundInfo;
    engine::Handle<engine::GameObject> object;
    engine::Handle<engine::AudioSource> player;

    // False once the player stopped, finished or is gone.
    bool IsPlaying() const { return player && player->Player().IsPlaying(); }
};

} // namespace Larkspur
