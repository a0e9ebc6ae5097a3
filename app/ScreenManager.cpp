/*
 * Switches between a scene's screens and remembers the way back. Each switch ends up in the
 * three-argument Show, which hides the current screen, shows the next one and then informs the
 * banner, analytics and share button. Forward switches push the screen being left onto backStack;
 * Back pops one entry and shows it with the back flag, which stops Show from pushing again. Awake
 * has to run with the screens list already filled.
 */
#include "app/ScreenManager.h"

#include "app/PopupIds.h"
#include "app/PopupManager.h"
#include "app/ScreenIds.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace Larkspur {

void ScreenManager::Awake() {
    backStack.clear();
    for (const engine::Handle<Screen>& handle : screens) {
        if (Screen* screen = handle.Get()) {
            screen->CG();
            screen->Initialize();
            screen->GetGameObject().SetActive(true);
            // Hiding works through opacity and input, so the object stays active. The immediate
            // flag means no screen is seen fading or sliding out at startup.
            screen->Hide(false, true);
        }
    }
    // No screen is current yet, so this call adds no history and raises no OnSwitchingScreens,
    // while OnShowingScreen and the banner request still go out.
    Show(homeScreenId, false, true);
}

std::string ScreenManager::CurrentScreenId() const {
    const Screen* current = currentScreen.Get();
    return current != nullptr ? current->Id() : std::string();
}

void ScreenManager::Show(std::string_view screenId) {
    if (screenId == CurrentScreenId()) {
        return;
    }
    Show(screenId, false, false);
}

// Example: main, then levels, then game leaves backStack as [main, levels]. Back pops levels and
// shows it with back set, so the stack is [main] afterwards.
void ScreenManager::Show(std::string_view screenId, bool back, bool immediate) {
    const std::string target(screenId); // the view may point into backStack
    if (engine::FadingGroup* divider = line.Get()) {
        divider->SetAlpha(target == ScreenIds::Main ? 0.0f : 1.0f);
    }
    // Looked up before the current screen is hidden, so an unknown id leaves that screen showing
    // and the history unchanged.
    Screen* next = GetScreenById(target);
    if (next == nullptr) {
        engine::Log::Error("ScreenController",
                           "Could not find screen with the given screenId: " + target);
        return;
    }
    if (Screen* current = currentScreen.Get()) {
        const std::string currentId = current->Id();
        current->Hide(back, immediate);
        if (!back) {
            backStack.push_back(currentId);
        }
        // Listeners run while currentScreen still refers to the old screen; they should use the
        // two ids rather than CurrentScreenId.
        OnSwitchingScreens.Invoke(currentId, target);
    }
    next->Show(back, immediate);
    currentScreen = next;
    OnShowingScreen.Invoke(target);

    OnBannerRequested.Invoke(BannerShownOn(target));
    if (const auto view = ScreenViewOf(target, isGame1)) {
        OnScreenView.Invoke(view->first, view->second);
    }
    if (engine::GameObject* share = shareButton.Get()) {
        // Set again on each completed switch, so a state forced through ForceEnadleShareButton
        // lasts only until the next one.
        share->SetActive(target == ScreenIds::Game);
    }
}

void ScreenManager::Back() {
    if (backStack.empty()) {
        engine::Log::Warning("ScreenController",
                             "There is no screen on the back stack to go back to.");
        return;
    }
    // Copied, because pop_back destroys the string it came from.
    const std::string previous = backStack.back();
    backStack.pop_back();
    Show(previous, true, false);
    if (PopupManager::Exists() && PopupManager::Instance()->IsOpen(PopupIds::LevelComplete)) {
        OnBackWithLevelCompleteOpen.Invoke();
        // Listeners have just run, so the manager's existence is tested again before it is used.
        if (PopupManager::Exists()) {
            PopupManager::Instance()->CloseActivePopup(PopupIds::LevelComplete);
        }
    }
}

void ScreenManager::Home() {
    if (CurrentScreenId() == homeScreenId) {
        return;
    }
    Show(homeScreenId, true, false);
    // With the history gone, a Back from the home screen only logs a warning.
    backStack.clear();
}

// Handles whose screen is gone are skipped, and the first match wins when two screens share an id.
Screen* ScreenManager::GetScreenById(std::string_view id) const {
    for (const engine::Handle<Screen>& handle : screens) {
        if (Screen* screen = handle.Get(); screen != nullptr && screen->Id() == id) {
            return screen;
        }
    }
    engine::Log::Error("ScreenTransitionController",
                       "No Screen exists with the id " + std::string(id));
    return nullptr;
}

void ScreenManager::EnableGameScreen(bool enable) {
    for (const engine::Handle<Screen>& handle : screens) {
        // Searches by itself instead of calling GetScreenById, so a scene with no game screen logs
        // no error.
        if (Screen* screen = handle.Get(); screen != nullptr && screen->Id() == ScreenIds::Game) {
            screen->GetGameObject().SetActive(enable);
            return;
        }
    }
}

void ScreenManager::ForceEnadleShareButton(bool enable) {
    if (engine::GameObject* share = shareButton.Get()) {
        share->SetActive(enable);
    }
}

bool ScreenManager::BannerShownOn(std::string_view screenId) {
    return screenId == ScreenIds::Main || screenId == ScreenIds::Levels ||
           screenId == ScreenIds::Pack || screenId == ScreenIds::Level;
}

std::optional<std::pair<int, int>> ScreenManager::ScreenViewOf(std::string_view screenId,
                                                               bool isGame1) {
    struct View {
        std::string_view id;
        int index;
    };
    static constexpr View TileStack[] = {
        {ScreenIds::Main, 0}, {ScreenIds::Levels, 1}, {ScreenIds::Game, 2}};
    static constexpr View RimLink[] = {
        {ScreenIds::Main, 0}, {ScreenIds::Pack, 1}, {ScreenIds::Level, 2}, {ScreenIds::Game, 3}};
    const int game = isGame1 ? 1 : 2;
    // Generic because the two tables differ in length and so in type. Level in Rim Link gives {2,
    // 2}; pack in Tile Stack is not listed and gives nullopt.
    auto find = [&](const auto& table) -> std::optional<std::pair<int, int>> {
        for (const View& view : table) {
            if (view.id == screenId) {
                return std::pair{game, view.index};
            }
        }
        return std::nullopt;
    };
    return isGame1 ? find(TileStack) : find(RimLink);
}

} // namespace Larkspur
