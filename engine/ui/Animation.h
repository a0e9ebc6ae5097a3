#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/AnimationClip.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Plays one clip at a time on its object, by name, with the engine's scaled time. Each frame it
// moves the clip on, raises the events whose time it passed (each once per pass through the clip),
// then writes the curve values to the object's RectTransform, Graphic and FadingGroup.
class Animation final : public Component {
public:
    // A clip with the name of an existing one replaces it (and stops it if it was playing).
    void AddClip(AnimationClip clip);
    const AnimationClip* FindClip(std::string_view clipName) const;

    // Starts (or restarts) the clip from its beginning and applies its first values at once.
    // False (logged) for an unknown clip.
    bool Play(std::string_view clipName);
    // Leaves the properties where they are.
    void Stop();
    bool IsPlaying() const { return playing >= 0; }
    bool IsPlaying(std::string_view clipName) const;
    // Seconds into the playing clip (0 when stopped).
    float PlaybackTime() const { return time; }

    // Applies a clip's values at a time without playing it (no events).
    bool Sample(std::string_view clipName, float atTime);

    Event<const std::string&> onEvent;

    // Copies the clips, stopped.
    std::unique_ptr<Component> Clone() const override;

protected:
    void Update() override;

private:
    int IndexOf(std::string_view clipName) const;
    void Apply(const AnimationClip& clip, float atTime);
    // Advances the playing clip by dt, appending the names of the events passed to `fired`.
    // Returns false when a non-looping clip reached its end.
    bool Advance(float dt, std::vector<std::string>& fired);

    std::vector<AnimationClip> clips;
    int playing = -1;
    float time = 0;
    // Events exactly at the start time still to come: set by Play and at each loop restart.
    bool atStart = false;
    // Bumped by Play and Stop so event handlers that switch clips end the current batch.
    unsigned playId = 0;
};

} // namespace engine
