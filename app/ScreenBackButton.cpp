/*
 * Turns the escape key and the on-screen control into one back action. Both go through Back, where
 * only the key is offered to open popups first; then the back event is pressed, and the scene name
 * decides between a controller-driven step and the ScreenManager. ToMenu is the state kept between
 * calls: Start reads it from the current screen, and the switch listener updates it.
 */
#include "app/ScreenBackButton.h"

#include "app/IBackButtonGate.h"
#include "app/IUIScreenController.h"
#include "app/PopupIds.h"
#include "app/PopupManager.h"
#include "app/SOBackButtonEvent.h"
#include "app/SOInasances.h"
#include "app/ScenesController.h"
#include "app/ScreenManager.h"
#include "app/SingletonLookup.h"
#include "app/SoundIds.h"
#include "app/SoundManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Keyboard.h"

namespace Larkspur {

engine::Event<>& ScreenBackButton::OnLevelCompleteBack() {
    static engine::Event<> event;
    return event;
}

void ScreenBackButton::Start() {
    auto* screens = FindInstance<ScreenManager>();
    if (screens == nullptr) {
        return;
    }
    // An empty id means no screen is current yet; ToMenu then keeps its initial value until a
    // switch is reported.
    if (!screens->CurrentScreenId().empty()) {
        ToMenu = screens->CurrentScreenId() == screens->HomeScreenId();
    }
    connections += screens->OnSwitchingScreens.Add(
        [this, screens](const std::string& fromId, const std::string& toId) {
            // Works from the ids passed in, because the manager raises this event before it
            // updates currentScreen. Main to levels gives false, levels to game leaves it false,
            // and a move to main gives true.
            if (toId == screens->HomeScreenId()) {
                ToMenu = true;
            } else if (fromId == screens->HomeScreenId()) {
                ToMenu = false;
            }
        });
}

void ScreenBackButton::OnDestroy() {
    // The listener captured this, so it must be gone before the component is.
    connections.DisconnectAll();
}

void ScreenBackButton::Update() {
    const auto* keys = GetEngine().Services().Find<engine::Keyboard>();
    if (keys != nullptr && keys->GetKeyDown(engine::KeyCode::Escape)) {
        Back(true);
    }
}

void ScreenBackButton::OnBackButtonClicked() {
    Back(false);
}

void ScreenBackButton::Back(bool fromKey) {
    if (fromKey) {
        auto* popups = FindInstance<PopupManager>();
        if (popups != nullptr && !popups->activePopups.empty()) {
            // Tested before the close call, while the popup still counts as open.
            if (popups->IsOpen(PopupIds::LevelComplete)) {
                OnLevelCompleteBack().Invoke();
            }
            popups->CloseActivePopup();
            return;
        }
    }
    // The game managers' own back handling runs first.
    if (auto* backEvent = SOBackButtonEvent::backButtonEvent()) {
        backEvent->PressEvent();
    }
    const std::string& sceneName = GetEngine().Scenes().ActiveSceneName();
    if (sceneName == "LetterMaze" || sceneName == "PhotoClue") {
        QuillgroveBtnBehaivor();
        return;
    }
    PlayClick();
    if (ToMenu) {
        if (::ScenesController* scenes = SOInasances::ScenesController()) {
            // Going through the controller raises OnHideBanner for scene 0.
            scenes->LoadScene(0);
        } else {
            GetEngine().Scenes().LoadScene(0);
        }
    }
    if (auto* screens = FindInstance<ScreenManager>()) {
        screens->Back();
    }
}

void ScreenBackButton::QuillgroveBtnBehaivor() {
    // Without a current gate the press is allowed; a gate can only refuse it.
    if (const IBackButtonGate* gate = IBackButtonGate::Current();
        gate != nullptr && !gate->AbleToUseButton()) {
        return;
    }
    IUIScreenController* controller = IUIScreenController::Current();
    if (controller == nullptr) {
        engine::Log::Error("", "UIScreenController is missing!");
        return;
    }
    // A press during an animation is dropped, without a click sound.
    if (!controller->IsAnimating()) {
        controller->BackOnLastScreen();
        PlayClick();
    }
}

void ScreenBackButton::PlayClick() {
    if (auto* sounds = FindInstance<SoundManager>()) {
        sounds->Play(SoundIds::BtnClick);
    }
}

} // namespace Larkspur
