#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/input/PointerHandler.h"

namespace engine {

class Graphic;

// Raises onClick on a tap (down and up on it without a drag). Drags pass through to an ancestor
// that handles them.
class Button final : public Component, public PointerHandler {
public:
    Event<> onClick;
    bool interactable = true;
    Graphic* targetGraphic = nullptr; // optional; default the Graphic on the same object

    void SetInteractable(bool value);
    // Interactable itself, enabled and active, and interactable through its FadingGroups.
    bool IsInteractable() const;
    // Held down by a pointer (for pressed visuals: the renderer darkens the target graphic).
    bool IsPressed() const { return pressed; }
    Graphic* TargetGraphic() const;
    // What a tap does: raises onClick when IsInteractable().
    void Click();

    void OnPointerDown(PointerEvent& event) override;
    void OnPointerUp(PointerEvent& event) override;
    void OnPointerClick(PointerEvent& event) override;
    bool WantsPointer() const override { return IsInteractable(); }
    unsigned HandledPointerEvents() const override {
        return PointerDownEvent | PointerUpEvent | PointerClickEvent;
    }

    std::unique_ptr<Component> Clone() const override;

protected:
    void OnDisable() override { pressed = false; }

private:
    bool pressed = false;
};

} // namespace engine
