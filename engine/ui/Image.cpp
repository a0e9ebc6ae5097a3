/*
 * Clones an image field by field, including the colour and raycastTarget inherited from Graphic.
 */
#include "engine/ui/Image.h"

namespace engine {

std::unique_ptr<Component> Image::Clone() const {
    auto copy = std::make_unique<Image>();
    copy->color = color;
    copy->raycastTarget = raycastTarget;
    copy->sprite = sprite;
    copy->preserveAspect = preserveAspect;
    copy->fillAmount = fillAmount;
    return copy;
}

} // namespace engine
