/*
 * The object that survives makes its data when none was set, then starts with debug mode off.
 */
#include "app/DebugMode.h"

#include "engine/core/GameObject.h"

void DebugMode::Awake() {
    if (!KeepFirstAcrossScenes()) {
        return;
    }
    if (!debugModeData) {
        debugModeData = std::make_shared<DebugModeData>();
    }
    debugModeData->IsDebugMode = false;
    debugModeData->isCanChange = role == Role::Admin;
}
