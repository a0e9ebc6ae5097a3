/*
 * Turns a tap on its own button into opening the help popup; without a button on the object it
 * stays idle.
 */
#include "services/ShareButton.h"

#include "app/PopupManager.h"
#include "app/SingletonLookup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "services/HelpPopup.h"

void ShareButton::Awake() {
    if (auto* button = GetGameObject().GetComponent<engine::Button>()) {
        connections += button->onClick.Add([this] { Share(); });
    }
}

void ShareButton::Share() {
    Larkspur::PopupManager* popups = Larkspur::FindInstance<Larkspur::PopupManager>();
    // FindOrAdd comes before Show so that the popup is listed by the time it is asked for by id.
    if (popups == nullptr || HelpPopup::FindOrAdd(*popups) == nullptr) {
        engine::Log::Warning("ShareButton", "No popups in this scene; nothing to share from.");
        return;
    }
    popups->Show(HelpPopup::Id);
}
