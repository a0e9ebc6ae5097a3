#pragma once

#include "engine/core/Component.h"

namespace engine {

class GameObject;

// Opacity and input for a subtree: alphas multiply down the tree, and any group that is not
// interactable (or does not block raycasts) turns that off for everything below it. Disabled
// groups count as absent.
class FadingGroup final : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    void SetAlpha(float value); // clamped to 0..1
    void SetInteractable(bool value) { interactable = value; }
    void SetBlocksRaycasts(bool value) { blocksRaycasts = value; }

    // Over the object and its ancestors.
    static float EffectiveAlpha(const GameObject& object);
    static bool EffectiveInteractable(const GameObject& object);
    static bool EffectiveBlocksRaycasts(const GameObject& object);

    std::unique_ptr<Component> Clone() const override;
};

} // namespace engine
