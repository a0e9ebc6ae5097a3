#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

// Lines its children up left to right, with spacing between them.
class HorizontalLayoutGroup final : public LayoutGroup {
public:
    void CalculateLayout(int axis) override { CalculateLinear(axis, false); }
    void SetLayout(int axis) override { SetLinear(axis, false); }

    std::unique_ptr<Component> Clone() const override;
};

} // namespace engine
