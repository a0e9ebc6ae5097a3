/*
 * Clones the component by copying its settings into a new one.
 */
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

std::unique_ptr<Component> VerticalLayoutGroup::Clone() const {
    auto copy = std::make_unique<VerticalLayoutGroup>();
    CopySettingsTo(*copy);
    return copy;
}

} // namespace engine
