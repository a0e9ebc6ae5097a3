#include "app/DebugMode.h"

#include "engine/core/GameObject.h"

void DebugMode::Awake() {
    if (Instance() != this) {
        GetGameObject().Destroy();
        return;
    }
    if (GetGameObject().Parent() == nullptr) {
        GetGameObject().DontDestroyOnLoad();
    }
    if (!debugModeData) {
        debugModeData = std::make_shared<DebugModeData>();
    }
    debugModeData->IsDebugMode = false;
    debugModeData->isCanChange = role == Role::Admin;
}
