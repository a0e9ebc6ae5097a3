#pragma once

#include "engine/core/Component.h"

#include <memory>

namespace engine {

// Overrides what its object asks of the layout group above it. A negative value keeps the
// object's own figure (its group's totals, its text's size, or 0). With ignoreLayout the group
// leaves the object out entirely and it keeps its own placement.
class LayoutElement final : public Component {
public:
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
    bool ignoreLayout = false;

    // Call after changing the fields.
    void MarkDirty();

    std::unique_ptr<Component> Clone() const override;

protected:
    void OnEnable() override { MarkDirty(); }
    void OnDisable() override { MarkDirty(); }
};

} // namespace engine
