/*
 * Fills an audio backend with the app's sound ids, taken from one table that pairs each id with a
 * synthesiser preset. Both AddTo overloads walk that table, pass over presets the synthesiser does
 * not know and return how many ids they counted. The SDL overload renders real clips, while the
 * null one needs only their lengths.
 */
#include "program/AppSounds.h"

#include "engine/core/Log.h"
#include "engine/platform/NullAudio.h"
#include "engine/platform/SdlAudio.h"
#include "engine/platform/SoundSynth.h"

#include <map>
#include <string>

namespace glyphgarden {

const std::vector<AppSound>& AppSounds::Table() {
    static const std::vector<AppSound> table = {
        {"btn-click", "tap"},
        {"tile-selected", "rise"},
        {"tile-deselected", "fall"},
        {"letter-selected", "blip"},
        {"word_correct", "warm-chord"},
        {"word-correct", "warm-chord"},
        {"word_invalid", "thud"},
        {"word-invalid", "thud"},
        {"word_already_found", "double-knock"},
        {"word-already-found", "double-knock"},
        {"word_extra", "sparkle"},
        {"hint_used", "chime"},
        {"coin", "ping"},
        {"coins-awarded", "ping-shower"},
        {"music", "pentatonic-loop"},
    };
    return table;
}

int AppSounds::AddTo(engine::SdlAudio& audio) {
    // Keyed by preset, not id: "word_correct" renders "warm-chord", and "word-correct" then finds
    // that clip here. The keys view string literals, so they outlive the map.
    std::map<std::string_view, engine::SoundClip> made;
    int added = 0;
    for (const AppSound& sound : Table()) {
        auto clip = made.find(sound.preset);
        if (clip == made.end()) {
            const auto recipe = engine::SoundSynth::Preset(sound.preset);
            if (!recipe) {
                engine::Log::Error("Audio", "no sound preset " + std::string(sound.preset));
                // Only this id is skipped, so the remaining sounds still load.
                continue;
            }
            clip = made.emplace(sound.preset, engine::SoundSynth::Render(*recipe)).first;
        }
        if (audio.AddClip(std::string(sound.id), clip->second)) {
            ++added;
        }
    }
    return added;
}

int AppSounds::AddTo(engine::NullAudio& audio) {
    int added = 0;
    for (const AppSound& sound : Table()) {
        if (const auto recipe = engine::SoundSynth::Preset(sound.preset)) {
            audio.AddClip(std::string(sound.id), engine::SoundSynth::Length(*recipe));
            ++added;
        }
    }
    return added;
}

} // namespace glyphgarden
