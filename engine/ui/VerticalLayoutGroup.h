#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

// Lines its children up top to bottom, with spacing between them.
class VerticalLayoutGroup final : public LayoutGroup {
public:
    void CalculateLayout(int axis) override { CalculateLinear(axis, true); }
    void SetLayout(int axis) override { SetLinear(axis, true); }

    std::unique_ptr<Component> Clone() const override;
};

} // namespace engine
