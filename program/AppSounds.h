#pragma once

#include <string_view>
#include <vector>

namespace engine {
class NullAudio;
class SdlAudio;
} // namespace engine

namespace glyphgarden {

// The app's sounds: each id the game plays, and the synthesised sound behind it.
struct AppSound {
    std::string_view id;
    std::string_view preset; // a SoundSynth preset
};

class AppSounds {
public:
    // Every sound id of the sound player's list, and "music".
    static const std::vector<AppSound>& Table();
    // Synthesises each sound once and registers it under its ids; returns how many ids it added.
    static int AddTo(engine::SdlAudio& audio);
    // Registers each id with its sound's length only (silent runs).
    static int AddTo(engine::NullAudio& audio);
};

} // namespace glyphgarden
