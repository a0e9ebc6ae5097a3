/*
 * Registers a callback with the automation driver that writes the coin count, the open popups and
 * the shown screens into a state object. The managers are looked up inside the callback, so a
 * reply reflects those alive at that moment, and a missing one gives an empty list, not a missing
 * field.
 */
#include "app/AppAutomation.h"

#include "app/CoinsManager.h"
#include "app/IUIScreenController.h"
#include "app/PopupManager.h"
#include "app/ScreenManager.h"
#include "app/SingletonLookup.h"
#include "engine/automation/AutomationDriver.h"
#include "engine/json/JSONNode.h"

#include <string>
#include <vector>

namespace {

engine::JSONNode ListOf(const std::vector<std::string>& ids) {
    engine::JSONNode list = engine::JSONNode::MakeArray();
    for (const std::string& id : ids) {
        list.Add(engine::JSONNode(id));
    }
    return list;
}

std::vector<std::string> ShownScreens() {
    if (auto* screens = Larkspur::FindInstance<Larkspur::ScreenManager>()) {
        const std::string current = screens->CurrentScreenId();
        // An empty id falls through to the controller, so a manager with no current screen does
        // not hide the controller's list.
        if (!current.empty()) {
            return {current};
        }
    }
    if (const auto* controller = Larkspur::IUIScreenController::Current()) {
        return controller->CurrentScreenIds();
    }
    return {};
}

} // namespace

void AddAppState(engine::AutomationDriver& driver) {
    driver.AddStateProvider([](engine::JSONNode& state) {
        state.Set("coins", engine::JSONNode(CoinsManager::NumCoins));
        auto* popups = Larkspur::FindInstance<Larkspur::PopupManager>();
        state.Set("popups", ListOf(popups != nullptr ? popups->ActivePopupIds()
                                                     : std::vector<std::string>()));
        state.Set("screens", ListOf(ShownScreens()));
    });
}
