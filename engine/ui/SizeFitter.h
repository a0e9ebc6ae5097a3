#pragma once

#include "engine/core/Component.h"

#include <memory>

namespace engine {

class RectTransform;

// Sizes its own rect to its content on each axis it fits: the text's size, or the layout group's
// totals (with padding), as measured by the layout pass. Keeps the pivot in place.
class SizeFitter final : public Component {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained, verticalFit = FitMode::Unconstrained;

    // Call after changing the modes.
    void MarkDirty();
    // The layout pass: sets the size on axis 0 (width) or 1 (height) when that axis is fitted.
    void SetLayout(int axis);

    std::unique_ptr<Component> Clone() const override;

protected:
    void OnEnable() override { MarkDirty(); }
    void OnDisable() override { MarkDirty(); }
};

} // namespace engine
