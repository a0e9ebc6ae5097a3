/*
 * Builds the data of a clip: one curve for each property and a list of events sorted by time.
 * SetCurve turns the property's text into an enum value once, so playback switches on the enum and
 * compares no strings. Length is worked out from both lists on each call.
 */
#include "engine/ui/AnimationClip.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <array>
#include <utility>

namespace engine {

namespace {

// A new property needs a row here, a larger array size and a case in Animation::Apply.
constexpr std::array<std::pair<std::string_view, AnimatedProperty>, 13> PropertyNames{{
    {"localScale.x", AnimatedProperty::LocalScaleX},
    {"localScale.y", AnimatedProperty::LocalScaleY},
    {"localScale.z", AnimatedProperty::LocalScaleZ},
    {"anchoredPosition.x", AnimatedProperty::AnchoredPositionX},
    {"anchoredPosition.y", AnimatedProperty::AnchoredPositionY},
    {"sizeDelta.x", AnimatedProperty::SizeDeltaX},
    {"sizeDelta.y", AnimatedProperty::SizeDeltaY},
    {"localRotationZ", AnimatedProperty::LocalRotationZ},
    {"color.r", AnimatedProperty::ColorR},
    {"color.g", AnimatedProperty::ColorG},
    {"color.b", AnimatedProperty::ColorB},
    {"color.a", AnimatedProperty::ColorA},
    {"alpha", AnimatedProperty::Alpha},
}};

} // namespace

std::optional<AnimatedProperty> AnimationClip::ParseProperty(std::string_view propertyName) {
    for (const auto& [text, property] : PropertyNames) {
        if (text == propertyName) {
            return property;
        }
    }
    return std::nullopt;
}

bool AnimationClip::SetCurve(std::string property, Curve curve) {
    const std::optional<AnimatedProperty> parsed = ParseProperty(property);
    if (!parsed) {
        Log::Warning("AnimationClip", "clip '" + name + "': unknown property '" + property + "'");
        return false;
    }
    // Matching on the parsed value keeps one curve per property, so no two curves write the same
    // field.
    for (PropertyCurve& existing : curves) {
        if (existing.property == *parsed) {
            existing.curve = std::move(curve);
            return true;
        }
    }
    curves.push_back({std::move(property), *parsed, std::move(curve)});
    return true;
}

// upper_bound inserts after equal times, which keeps the order of adding.
void AnimationClip::AddEvent(float time, std::string eventName) {
    auto at = std::upper_bound(events.begin(), events.end(), time,
                               [](float t, const ClipEvent& e) { return t < e.time; });
    events.insert(at, {time, std::move(eventName)});
}

// An event after the last key extends the clip: keys up to 1 and an event at 1.5 give 1.5. A curve
// without keys counts as 1, and an empty clip gives 0. Reading only the last event relies on the
// sorted list.
float AnimationClip::Length() const {
    float length = 0;
    for (const PropertyCurve& entry : curves) {
        length = std::max(length, entry.curve.Duration());
    }
    if (!events.empty()) {
        length = std::max(length, events.back().time);
    }
    return length;
}

} // namespace engine
