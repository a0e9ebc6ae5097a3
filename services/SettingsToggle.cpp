/*
 * Builds an on/off switch out of images and a button and keeps its look in line with its value. A
 * tap goes through SetIsOn, which stores the value, redraws and then tells the listeners;
 * SetIsOnWithoutNotify stops after the redraw, for callers that only mirror a setting.
 */
#include "services/SettingsToggle.h"

#include "app/UiFactory.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using Larkspur::UiFactory;

namespace {
constexpr float Width = 176, Height = 96, Knob = 76;
}

SettingsToggle& SettingsToggle::Make(engine::GameObject& parent, std::string name) {
    engine::GameObject& object = parent.CreateChild(std::move(name));
    UiFactory::Place(object, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {0, 0}, {Width, Height});
    engine::Image& track =
        UiFactory::AddImage(object, "rounded-rect-48", UiFactory::Hex(UiFactory::LeafGreen), true);
    engine::GameObject& knob = object.CreateChild("Knob");
    auto& knobRect =
        UiFactory::Place(knob, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {Knob, Knob});
    UiFactory::AddImage(knob, "circle", UiFactory::Hex(UiFactory::Cream));
    engine::Image& mark =
        UiFactory::Icon(knob, "Mark", "check", UiFactory::Ink, {0.5f, 0.5f}, {0, 0}, {40, 40});
    auto& button = object.AddComponent<engine::Button>();
    button.targetGraphic = &track;
    auto& toggle = object.AddComponent<SettingsToggle>();
    toggle.track = engine::Handle<engine::Image>(&track);
    toggle.knob = engine::Handle<engine::RectTransform>(&knobRect);
    toggle.mark = engine::Handle<engine::Image>(&mark);
    // Needs the three handles set just above. The knob was placed in the middle, and this moves it
    // to the side of the starting value, on.
    toggle.Refresh();
    button.onClick.Add([handle = engine::Handle<SettingsToggle>(&toggle)] {
        if (handle) {
            handle->SetIsOn(!handle->IsOn());
        }
    });
    return toggle;
}

void SettingsToggle::SetIsOn(bool value) {
    // Setting the present value again raises no event, so listeners hear only real changes.
    if (value == isOn) {
        return;
    }
    SetIsOnWithoutNotify(value);
    onValueChanged.Invoke(value);
}

void SettingsToggle::SetIsOnWithoutNotify(bool value) {
    isOn = value;
    Refresh();
}

void SettingsToggle::Refresh() {
    if (engine::Image* image = track.Get()) {
        image->color = isOn ? UiFactory::Hex(UiFactory::LeafGreen)
                            : UiFactory::Hex(UiFactory::Ink).WithAlpha(0.45f);
    }
    if (engine::RectTransform* rect = knob.Get()) {
        // (176 - 96) / 2 = 40 to either side of the middle. The knob's edge then reaches 40 + 38 =
        // 78 of the track's 88, leaving a margin of 10, the same as above and below it.
        const float travel = (Width - Height) / 2;
        rect->SetAnchoredPosition({isOn ? travel : -travel, 0});
    }
    if (engine::Image* image = mark.Get()) {
        image->sprite = isOn ? "check" : "cross";
    }
}
