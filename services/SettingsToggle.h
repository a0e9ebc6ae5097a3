#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"

#include <memory>
#include <string>

namespace engine {
class GameObject;
class Image;
class RectTransform;
} // namespace engine

// An on/off switch: a pill whose knob sits right with a check mark when on and left with a cross
// when off (so it reads without colour), leaf green when on. A tap flips it.
class SettingsToggle final : public engine::Component {
public:
    engine::Handle<engine::Image> track;
    engine::Handle<engine::RectTransform> knob;
    engine::Handle<engine::Image> mark;
    engine::Event<bool> onValueChanged;

    // A switch named `name` under `parent` (place it afterwards), with its button.
    static SettingsToggle& Make(engine::GameObject& parent, std::string name);

    bool IsOn() const { return isOn; }
    // Raises onValueChanged when the value changes.
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);

private:
    void Refresh();

    bool isOn = true;
};
