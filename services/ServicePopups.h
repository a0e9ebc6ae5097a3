#pragma once

#include "app/Popup.h"
#include "app/PopupInfo.h"
#include "app/PopupManager.h"

#include <string_view>
#include <utility>

namespace engine {
class GameObject;
}

// The popups the services open in whatever scene is loaded: a scene whose popup list lacks one
// gets it built on first use, on the canvas of its other popups.
class ServicePopups {
public:
    // The parent of any listed popup, else the first canvas; null when there is none.
    static engine::GameObject* CanvasOf(const Larkspur::PopupManager& popups);

    // The listed popup of type T under `id`, or one built by `add(canvas)` and listed now.
    template <class T, class Add>
    static T* FindOrAdd(Larkspur::PopupManager& popups, std::string_view id, Add add) {
        if (auto* listed = dynamic_cast<T*>(popups.GetPopup(id))) {
            return listed;
        }
        engine::GameObject* canvas = CanvasOf(popups);
        if (canvas == nullptr) {
            return nullptr;
        }
        Larkspur::PopupInfo info = add(*canvas);
        auto* popup = dynamic_cast<T*>(info.popup.Get());
        if (popup == nullptr) {
            return nullptr;
        }
        popup->Initialize();
        popups.popupInfos.push_back(std::move(info));
        return popup;
    }
};
