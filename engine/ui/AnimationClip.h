#pragma once

#include "engine/ui/Curve.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What a clip's curve drives on the animated object.
enum class AnimatedProperty {
    LocalScaleX,
    LocalScaleY,
    LocalScaleZ,
    AnchoredPositionX,
    AnchoredPositionY,
    SizeDeltaX,
    SizeDeltaY,
    LocalRotationZ,
    ColorR,
    ColorG,
    ColorB,
    ColorA,
    Alpha, // the object's FadingGroup
};

// A keyframed clip built at run time: curves on named properties and named events at times.
class AnimationClip {
public:
    struct PropertyCurve {
        std::string name;
        AnimatedProperty property;
        Curve curve;
    };
    struct ClipEvent {
        float time;
        std::string name;
    };

    std::string name;
    bool loop = false;

    // Property names: "localScale.x", "localScale.y", "localScale.z", "anchoredPosition.x",
    // "anchoredPosition.y", "sizeDelta.x", "sizeDelta.y", "localRotationZ", "color.r",
    // "color.g", "color.b", "color.a" (the Graphic) and "alpha" (the FadingGroup). Setting a
    // property again replaces its curve; an unknown name is logged and refused.
    bool SetCurve(std::string property, Curve curve);
    // Events are kept in time order (equal times in the order added).
    void AddEvent(float time, std::string eventName);
    // The last key or event time over the whole clip.
    float Length() const;

    const std::vector<PropertyCurve>& Curves() const { return curves; }
    const std::vector<ClipEvent>& Events() const { return events; }

    static std::optional<AnimatedProperty> ParseProperty(std::string_view name);

private:
    std::vector<PropertyCurve> curves;
    std::vector<ClipEvent> events;
};

} // namespace engine
