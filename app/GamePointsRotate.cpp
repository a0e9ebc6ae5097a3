/*
 * Adds offset.z times the frame time to the angle each frame, so -9 needs 40 seconds for a turn.
 */
#include "app/GamePointsRotate.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

void GamePointsRotate::Update() {
    auto& rect = GetGameObject().GetOrAddComponent<engine::RectTransform>();
    rect.SetLocalRotationZ(rect.localRotationZ + offset.z * GetEngine().GetTime().DeltaTime());
}
