/*
 * Finds the object a scene's popups hang under: the parent of the first listed popup that is still
 * alive, or a root canvas when no listed popup gives one. FindOrAdd builds missing popups there.
 */
#include "services/ServicePopups.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"

engine::GameObject* ServicePopups::CanvasOf(const Larkspur::PopupManager& popups) {
    for (const Larkspur::PopupInfo& info : popups.popupInfos) {
        if (const Larkspur::Popup* popup = info.popup.Get()) {
            if (engine::GameObject* parent = popup->GetGameObject().Parent()) {
                return parent;
            }
        }
    }
    // The first canvas of the manager's own scene (not one of the persistent overlays).
    const engine::Scene& scene = popups.GetGameObject().GetScene();
    for (std::size_t i = 0; i < scene.RootCount(); ++i) {
        engine::GameObject& root = scene.Root(i);
        // Passes over a root marked for destruction, since a popup built there would go with it.
        if (!root.IsMarkedForDestroy() && root.GetComponent<engine::Canvas>() != nullptr) {
            return &root;
        }
    }
    return nullptr;
}
