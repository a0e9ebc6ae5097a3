#pragma once

#include "app/UIComponentBase.h"
#include "engine/core/Handle.h"
#include "engine/core/ScopedConnections.h"

#include <any>
#include <functional>

namespace engine {
class Button;
}

namespace Larkspur {

// A list row whose button reports (Index, Data) to its owner.
class ClickableListItem : public UIComponentBase {
public:
    int Index = 0;
    std::any Data;
    std::function<void(int index, const std::any& data)> OnListItemClicked;
    engine::Handle<engine::Button> UIButton;

    // What the button's click does.
    void OnItemClicked();

protected:
    void Start() override;

private:
    engine::ScopedConnections connections;
};

} // namespace Larkspur
