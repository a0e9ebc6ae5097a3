/*
 * Clones the group through CopySettingsTo alone, as it adds no settings of its own.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

namespace engine {

std::unique_ptr<Component> HorizontalLayoutGroup::Clone() const {
    auto copy = std::make_unique<HorizontalLayoutGroup>();
    CopySettingsTo(*copy);
    return copy;
}

} // namespace engine
