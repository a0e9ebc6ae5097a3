/*
 * Creates the controller object in a scene; on waking, the controller adds the leaderboard service
 * to that same object.
 */
#include "services/PlatformServiceController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "services/GameServicesSocial.h"

void PlatformServiceController::AddTo(engine::Scene& scene) {
    scene.CreateObject("PlatformServiceController").AddComponent<PlatformServiceController>();
}

void PlatformServiceController::Awake() {
    GetGameObject().AddComponent<GameServicesSocial>();
}
