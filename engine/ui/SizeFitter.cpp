/*
 * Sets a rect's size on each fitted axis from the sizes LayoutRebuilder measures. MarkDirty only
 * flags the layout; the size changes when the layout pass calls SetLayout.
 */
#include "engine/ui/SizeFitter.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void SizeFitter::MarkDirty() {
    GetGameObject().GetOrAddComponent<RectTransform>().MarkLayoutDirty();
}

void SizeFitter::SetLayout(int axis) {
    const FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    // Returning before the rect is fetched leaves an unfitted axis at the size it already has.
    if (mode == FitMode::Unconstrained) {
        return;
    }
    RectTransform& rect = GetGameObject().GetOrAddComponent<RectTransform>();
    const LayoutSizes sizes = LayoutRebuilder::SizesOf(rect, axis);
    rect.SetSizeWithCurrentAnchors(axis == 0,
                                   mode == FitMode::MinSize ? sizes.min : sizes.preferred);
}

std::unique_ptr<Component> SizeFitter::Clone() const {
    auto copy = std::make_unique<SizeFitter>();
    copy->horizontalFit = horizontalFit;
    copy->verticalFit = verticalFit;
    return copy;
}

} // namespace engine
