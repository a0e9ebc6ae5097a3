/*
 * Finds the row's Button in Start, publishes it as UIButton and routes its clicks through
 * OnItemClicked to the owner's callback. Index, Data and the callback are read at click time, so
 * the owner may change them after Start.
 */
#include "app/ClickableListItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"

namespace Larkspur {

void ClickableListItem::Start() {
    auto* button = GetGameObject().GetComponent<engine::Button>();
    if (button == nullptr) {
        engine::Log::Error("ClickableListItem",
                           "The object " + GetGameObject().Name() + " has no Button to click.");
        return;
    }
    UIButton = button;
    connections += button->onClick.Add([this] { OnItemClicked(); });
}

void ClickableListItem::OnItemClicked() {
    // Calling an empty std::function would throw.
    if (!OnListItemClicked) {
        engine::Log::Warning("ClickableListItem", "OnListItemClicked has not been set on object " +
                                                      GetGameObject().Name());
        return;
    }
    OnListItemClicked(Index, Data);
}

} // namespace Larkspur
