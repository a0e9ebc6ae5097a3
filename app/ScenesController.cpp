/*
 * Asks the engine's scene service for scene changes and answers the escape key while the menu is
 * active. Awake keeps one registered controller, Update offers the key to the popups, and the int
 * overload of LoadScene tells banner listeners about a move to scene 0. That event is static, so
 * listeners need no controller instance to connect.
 */
#include "app/ScenesController.h"

#include "app/PopupIds.h"
#include "app/PopupManager.h"
#include "app/SOInasances.h"
#include "app/SingletonLookup.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Keyboard.h"
#include "engine/input/PointerInput.h"

void ScenesController::Awake() {
    ::ScenesController* registered = SOInasances::ScenesController();
    // A later controller destroys its whole game object and returns before it can replace the
    // registered one.
    if (registered != nullptr && registered != this) {
        GetGameObject().Destroy();
        return;
    }
    SOInasances::SetScenesController(this);
    if (auto* pointers = GetEngine().Services().Find<engine::PointerInput>()) {
        pointers->multiTouchEnabled = false;
    }
}

void ScenesController::LoadScene(ScenesEnum scene) {
    GetEngine().Scenes().LoadScene(static_cast<int>(scene));
}

void ScenesController::LoadScene(int scene) {
    if (scene == static_cast<int>(ScenesEnum::Menu)) {
        OnHideBanner().Invoke();
    }
    GetEngine().Scenes().LoadScene(scene);
}

int ScenesController::GetLevelCount() const {
    return GetEngine().Scenes().ActiveSceneNumber();
}

std::string ScenesController::GetLevelName() const {
    return GetEngine().Scenes().ActiveSceneName();
}

// Built on the first call and kept until the program ends, so connections can outlast a single
// controller or scene.
engine::Event<>& ScenesController::OnHideBanner() {
    static engine::Event<> event;
    return event;
}

void ScenesController::Update() {
    const auto* keys = GetEngine().Services().Find<engine::Keyboard>();
    if (keys == nullptr || !keys->GetKeyDown(engine::KeyCode::Escape) ||
        GetLevelCount() != static_cast<int>(ScenesEnum::Menu)) {
        return;
    }
    auto* popups = Larkspur::FindInstance<Larkspur::PopupManager>();
    if (popups == nullptr) {
        return;
    }
    // A popup that refuses the back key still takes it: nothing else happens then.
    if (!popups->CloseActivePopup()) {
        popups->Show(Larkspur::PopupIds::Quit);
    }
}

void ScenesController::OnApplicationQuit() {
    // The data object is shared, so its other holders see the flag cleared too.
    if (debugModeData) {
        debugModeData->IsDebugMode = false;
    }
}
