/*
 * Subscribes once, in Awake, to the clicks of the Button beside it; the sound player and soundId
 * are read at each click, so either may be set up later.
 */
#include "app/ButtonSound.h"

#include "app/SoundManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"

namespace Larkspur {

void ButtonSound::Awake() {
    auto* button = GetGameObject().GetComponent<engine::Button>();
    if (button == nullptr) {
        engine::Log::Warning("ButtonSound",
                             "No Button on " + GetGameObject().Name() + "; its sound never plays.");
        return;
    }
    connections += button->onClick.Add([this] {
        if (SoundManager::Exists()) {
            SoundManager::Instance()->Play(soundId);
        }
    });
}

} // namespace Larkspur
