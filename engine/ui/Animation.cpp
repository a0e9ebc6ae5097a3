/*
 * Plays keyframed clips on one object. Play and Stop choose the running clip, held as an index
 * into the clip list. Each Update then works in a fixed order: Advance moves the time on and
 * gathers the names of the events passed, Apply writes the curve values to the object's
 * components, and the events are raised last. Sample goes straight to Apply and leaves the
 * playback state alone. A counter bumped by Play and Stop tells Update that a handler has changed
 * the playback.
 */
#include "engine/ui/Animation.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/FadingGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Bounds the loop passes one frame can make through a very short looping clip.
constexpr int MaxLoopPassesPerFrame = 64;

} // namespace

// Replacing in place or appending keeps the index of every other clip, so a different clip that is
// playing carries on. Either way, pointers from FindClip must not be kept across this call, since
// the vector may move its elements or the clip may be overwritten.
void Animation::AddClip(AnimationClip clip) {
    const int existing = IndexOf(clip.name);
    if (existing >= 0) {
        if (existing == playing) {
            // The old time and start flag would otherwise carry over to the new clip at the same
            // index.
            Stop();
        }
        clips[static_cast<std::size_t>(existing)] = std::move(clip);
        return;
    }
    clips.push_back(std::move(clip));
}

const AnimationClip* Animation::FindClip(std::string_view clipName) const {
    const int index = IndexOf(clipName);
    return index >= 0 ? &clips[static_cast<std::size_t>(index)] : nullptr;
}

int Animation::IndexOf(std::string_view clipName) const {
    for (std::size_t i = 0; i < clips.size(); ++i) {
        if (clips[i].name == clipName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool Animation::Play(std::string_view clipName) {
    const int index = IndexOf(clipName);
    if (index < 0) {
        Log::Warning("Animation", "no clip named '" + std::string(clipName) + "' on '" +
                                      GetGameObject().Name() + "'");
        return false;
    }
    // Events at time 0 are not raised here: atStart leaves them for the next Update, while the
    // first values are applied now so that no frame shows the old ones.
    playing = index;
    time = 0;
    atStart = true;
    ++playId;
    Apply(clips[static_cast<std::size_t>(index)], 0);
    return true;
}

void Animation::Stop() {
    playing = -1;
    time = 0;
    atStart = false;
    // Also ends the batch when a handler calls Stop, so the remaining events of that frame are
    // dropped.
    ++playId;
}

bool Animation::IsPlaying(std::string_view clipName) const {
    return playing >= 0 && clips[static_cast<std::size_t>(playing)].name == clipName;
}

// Playback state keeps its defaults and the handlers on onEvent are not carried over.
std::unique_ptr<Component> Animation::Clone() const {
    auto copy = std::make_unique<Animation>();
    copy->clips = clips;
    return copy;
}

// The playback time is untouched, so a clip that is playing overwrites the properties it shares at
// its next Update.
bool Animation::Sample(std::string_view clipName, float atTime) {
    const AnimationClip* clip = FindClip(clipName);
    if (clip == nullptr) {
        return false;
    }
    Apply(*clip, atTime);
    return true;
}

// Needs a playing clip, which Update checks. A looping step is split at each clip end: with length
// 1, time 0.9 and dt 0.25, it collects (0.9, 1], then [0, 0.15], and leaves time at 0.15.
bool Animation::Advance(float dt, std::vector<std::string>& fired) {
    const AnimationClip& clip = clips[static_cast<std::size_t>(playing)];
    const float length = clip.Length();
    // Events in (from, to], or [from, to] when the pass starts at the clip's beginning.
    auto collect = [&](float from, float to) {
        for (const AnimationClip::ClipEvent& event : clip.Events()) {
            if ((event.time > from || (atStart && event.time >= from)) && event.time <= to) {
                fired.push_back(event.name);
            }
        }
        // The inclusive start holds for one range only; otherwise an event exactly at the current
        // time would be raised again next frame.
        atStart = false;
    };
    // A clip of zero length comes here even when it loops, as its passes would never use up dt. It
    // collects its events at 0 and ends.
    if (!clip.loop || length <= 0) {
        const float end = std::min(time + dt, length);
        collect(time, end);
        time = end;
        return time < length;
    }
    float remaining = dt;
    for (int pass = 0; pass < MaxLoopPassesPerFrame; ++pass) {
        // Landing exactly on the end counts as a finished pass, so the next pass starts at 0 in
        // the same frame and collects the events there.
        if (time + remaining < length) {
            collect(time, time + remaining);
            time += remaining;
            return true;
        }
        collect(time, length);
        remaining -= length - time;
        time = 0;
        atStart = true;
    }
    // Skip the passes beyond the bound without their events.
    time = std::fmod(remaining, length);
    // With length 0.01 and dt 0.995 from time 0, 64 passes use 0.64 and the remaining 0.355 leaves
    // time near 0.005, inside a pass whose start was skipped.
    atStart = false;
    return true;
}

void Animation::Update() {
    if (playing < 0) {
        return;
    }
    std::vector<std::string> fired;
    const int index = playing;
    const bool stillPlaying = Advance(GetEngine().GetTime().DeltaTime(), fired);
    // Must come before Stop, which resets time to 0; the clip's end values would otherwise never
    // be written.
    Apply(clips[static_cast<std::size_t>(index)], time);
    if (!stillPlaying) {
        // Stopping before the events are raised lets a handler see the clip as finished and start
        // another. The batch number is read afterwards, so this Stop does not cut the batch short.
        Stop();
    }
    // Raised last: a handler may play another clip, which ends this batch.
    const unsigned batch = playId;
    // The names are copies, so a handler may replace or add clips while the loop runs.
    for (const std::string& eventName : fired) {
        onEvent.Invoke(eventName);
        if (playId != batch) {
            break;
        }
    }
}

void Animation::Apply(const AnimationClip& clip, float atTime) {
    GameObject& object = GetGameObject();
    RectTransform* rect = object.GetComponent<RectTransform>();
    Graphic* graphic = object.GetComponent<Graphic>();
    FadingGroup* group = object.GetComponent<FadingGroup>();
    // Size and colour are gathered in local copies that start from the current values, so a clip
    // that drives only color.a keeps the other channels, and each setter runs at most once.
    Vector2 size = rect != nullptr ? rect->sizeDelta : Vector2{};
    Color color = graphic != nullptr ? graphic->GetColor() : Color{};
    bool sizeChanged = false;
    bool colorChanged = false;

    for (const AnimationClip::PropertyCurve& entry : clip.Curves()) {
        const float value = entry.curve.Evaluate(atTime);
        // Scale, position and rotation are written straight to the fields: they change no one's
        // layout, and a layout pass would put a laid-out child back where its group wants it.
        float* field = nullptr;
        switch (entry.property) {
        case AnimatedProperty::LocalScaleX:
            field = rect ? &rect->localScale.x : nullptr;
            break;
        case AnimatedProperty::LocalScaleY:
            field = rect ? &rect->localScale.y : nullptr;
            break;
        case AnimatedProperty::LocalScaleZ:
            field = rect ? &rect->localScale.z : nullptr;
            break;
        case AnimatedProperty::AnchoredPositionX:
            field = rect ? &rect->anchoredPosition.x : nullptr;
            break;
        case AnimatedProperty::AnchoredPositionY:
            field = rect ? &rect->anchoredPosition.y : nullptr;
            break;
        case AnimatedProperty::LocalRotationZ:
            field = rect ? &rect->localRotationZ : nullptr;
            break;
        case AnimatedProperty::SizeDeltaX:
            field = &size.x;
            sizeChanged = true;
            break;
        case AnimatedProperty::SizeDeltaY:
            field = &size.y;
            sizeChanged = true;
            break;
        case AnimatedProperty::ColorR:
            field = &color.r;
            colorChanged = true;
            break;
        case AnimatedProperty::ColorG:
            field = &color.g;
            colorChanged = true;
            break;
        case AnimatedProperty::ColorB:
            field = &color.b;
            colorChanged = true;
            break;
        case AnimatedProperty::ColorA:
            field = &color.a;
            colorChanged = true;
            break;
        case AnimatedProperty::Alpha:
            if (group != nullptr) {
                group->SetAlpha(value);
            }
            break;
        }
        // Null when the component is absent or the value went through SetAlpha.
        if (field != nullptr) {
            *field = value;
        }
    }
    // Sizes feed layout, so they go through the setter that marks it.
    if (sizeChanged && rect != nullptr && !(size == rect->sizeDelta)) {
        rect->SetSizeDelta(size);
    }
    if (colorChanged && graphic != nullptr) {
        graphic->SetColor(color);
    }
}

} // namespace engine
