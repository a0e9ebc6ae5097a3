/*
 * Stops the owned voice on component destroy and on destruction.
 */
#include "engine/platform/Audio.h"

namespace engine {

AudioSource::~AudioSource() {
    if (player) {
        player->Stop();
    }
}

void AudioSource::OnDestroy() {
    player->Stop();
}

} // namespace engine
