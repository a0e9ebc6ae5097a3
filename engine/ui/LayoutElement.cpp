/*
 * Passes changes in an object's layout wishes on to its RectTransform, and clones those wishes.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void LayoutElement::MarkDirty() {
    // Layout groups skip children without a RectTransform, so with none there is nothing to mark.
    if (RectTransform* rect = GetGameObject().GetComponent<RectTransform>()) {
        rect->MarkLayoutDirty();
    }
}

std::unique_ptr<Component> LayoutElement::Clone() const {
    auto copy = std::make_unique<LayoutElement>();
    copy->minWidth = minWidth;
    copy->minHeight = minHeight;
    copy->preferredWidth = preferredWidth;
    copy->preferredHeight = preferredHeight;
    copy->flexibleWidth = flexibleWidth;
    copy->flexibleHeight = flexibleHeight;
    copy->ignoreLayout = ignoreLayout;
    return copy;
}

} // namespace engine
