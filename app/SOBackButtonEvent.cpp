/*
 * Turns PressEvent calls into OnBackPressed and lets KeepFirstAcrossScenes settle which copy
 * stays.
 */
#include "app/SOBackButtonEvent.h"

#include "engine/core/GameObject.h"

void SOBackButtonEvent::PressEvent() {
    if (OnBackPressed.HasSubscribers()) {
        OnBackPressed.Invoke();
    }
}

void SOBackButtonEvent::Awake() {
    if (!KeepFirstAcrossScenes()) {
        return;
    }
}
