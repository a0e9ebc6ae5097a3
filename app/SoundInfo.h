#pragma once

#include <string>

namespace Larkspur {

enum class SoundType { SoundEffect = 0, Music = 1 };

// One entry of the sound player's list: an id the game plays by, and the clip behind it.
struct SoundInfo {
    std::string id;
    std::string clip; // clip id in the audio backend
    SoundType type = SoundType::SoundEffect;
    bool playAndLoopOnStart = false; // music
    float clipVolume = 1;
};

} // namespace Larkspur
