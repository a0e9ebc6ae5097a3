#include "app/SOBackButtonEvent.h"

#include "engine/core/GameObject.h"

void SOBackButtonEvent::PressEvent() {
    if (OnBackPressed.HasSubscribers()) {
        OnBackPressed.Invoke();
    }
}

void SOBackButtonEvent::Awake() {
    if (Instance() != this) {
        GetGameObject().Destroy();
        return;
    }
    if (GetGameObject().Parent() == nullptr) {
        GetGameObject().DontDestroyOnLoad();
    }
}
