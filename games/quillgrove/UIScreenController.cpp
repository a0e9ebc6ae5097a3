/*
 * Fades the scene's screens in and out and keeps the list that decides which one answers the back
 * key. Show looks a screen up, updates the banner and the analytics, lets the screen fill itself
 * through OnShowing and then calls Transition. Transition gives the fade a number and starts
 * TransitionUIScreen, which moves the alpha frame by frame and drops out once the same screen has
 * a newer number. An overlay is appended to currentsUIScreen, while a normal screen replaces the
 * whole list.
 */
#include "games/quillgrove/UIScreenController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/FadingGroup.h"
#include "games/quillgrove/ServiceCalls.h"
#include "games/quillgrove/UIScreen.h"
#include "services/AnalyticsHelper.h"

#include <algorithm>

namespace Larkspur::Quillgrove {

void UIScreenController::Awake() {
    SetCurrent(engine::Handle<IUIScreenController>(this));
}

void UIScreenController::Start() {
    for (std::size_t i = 1; i < uiScreens.size(); ++i) {
        UIScreen* screen = uiScreens[i].Get();
        if (screen == nullptr) {
            continue;
        }
        screen->Initialize();
        screen->GetGameObject().SetActive(true);
        // Screens are active from here on but invisible and deaf to input, so that a first Show
        // fades in from alpha 0.
        if (engine::FadingGroup* group = screen->canvasGroup.Get()) {
            group->SetAlpha(0);
            group->SetInteractable(false);
            group->SetBlocksRaycasts(false);
        }
    }
    if (!uiScreens.empty() && uiScreens.front()) {
        Show(uiScreens.front()->id);
    }
}

UIScreen* UIScreenController::GetScreenInfo(std::string_view id) {
    for (const engine::Handle<UIScreen>& screen : uiScreens) {
        if (screen && screen->id == id) {
            return screen.Get();
        }
    }
    engine::Log::Error("",
                       "[UIScreenController] No UIScreen exists with the id " + std::string(id));
    return nullptr;
}

void UIScreenController::Show(std::string_view id, bool overlay,
                              std::function<void()> onTweenFinished, std::any data) {
    // An unknown id is logged by GetScreenInfo and leaves the banner, the fades and the list as
    // they were; only the share button below still follows the id.
    if (UIScreen* screen = GetScreenInfo(id)) {
        ShowBannerFor(id);
        SendScreenView(id);
        screen->GetGameObject().SetActive(true);
        // The content is filled in before the fade starts, so no frame of the fade shows the
        // previous content.
        screen->OnShowing(data);
        Transition(*screen, true, std::move(onTweenFinished));
        if (overlay) {
            currentsUIScreen.emplace_back(screen);
        } else {
            // Overlays in the list fade out too: with main and complete listed, showing game
            // leaves just game. The new screen itself is skipped, because a fade-out started here
            // would supersede the fade-in begun above.
            for (const engine::Handle<UIScreen>& shown : currentsUIScreen) {
                if (shown && shown.Get() != screen) {
                    Transition(*shown, false, {});
                }
            }
            currentsUIScreen = {engine::Handle<UIScreen>(screen)};
        }
    }
    if (shareButton) {
        shareButton->SetActive(id == GameScreenId);
    }
}

void UIScreenController::HideOverlay(std::string_view id, bool fromLeft, Tween::TweenStyle style,
                                     std::function<void()> onTweenFinished) {
    (void)fromLeft;
    (void)style;
    if (UIScreen* screen = GetScreenInfo(id)) {
        Transition(*screen, false, std::move(onTweenFinished));
    }
}

void UIScreenController::BackOnLastScreen() {
    // Handles of destroyed screens go first, so that back() is a live screen. OnBackClicked may
    // call Show and rewrite the list, so nothing reads it afterwards.
    std::erase_if(currentsUIScreen, [](const engine::Handle<UIScreen>& s) { return !s; });
    if (!currentsUIScreen.empty()) {
        currentsUIScreen.back()->OnBackClicked();
    }
}

std::vector<std::string> UIScreenController::CurrentScreenIds() const {
    std::vector<std::string> ids;
    for (const engine::Handle<UIScreen>& screen : currentsUIScreen) {
        if (screen) {
            ids.push_back(screen->id);
        }
    }
    return ids;
}

void UIScreenController::ShowBannerFor(std::string_view id) const {
    if (id == MainScreenId || id == CategoriesScreenId || id == CategoryLevelsScreenId ||
        id == CompleteScreenId) {
        ServiceCalls::ShowBanner(id == CompleteScreenId);
    } else {
        ServiceCalls::HideBanner();
    }
}

void UIScreenController::SendScreenView(std::string_view id) const {
    const int game = isGame4 ? 4 : 3;
    // -1 means that nothing is sent. The numbering depends on the game: the game screen is 3 when
    // isGame4 is false and 1 when it is true.
    int kind = -1;
    if (!isGame4) {
        if (id == MainScreenId) {
            kind = 0;
        } else if (id == CategoryLevelsScreenId) {
            kind = 1;
        } else if (id == CategoriesScreenId) {
            kind = 2;
        } else if (id == GameScreenId) {
            kind = 3;
        }
    } else if (id == MainScreenId) {
        kind = 0;
    } else if (id == GameScreenId) {
        kind = 1;
    }
    if (kind >= 0) {
        AnalyticsHelper::OpenGamePreview(game, kind);
    }
}

void UIScreenController::Transition(UIScreen& screen, bool show, std::function<void()> onFinished) {
    // A screen without a group switches at once, and its callback runs inside this call, before
    // Show has updated currentsUIScreen.
    if (!screen.canvasGroup) {
        screen.GetGameObject().SetActive(show);
        if (onFinished) {
            onFinished();
        }
        return;
    }
    const int generation = ++fadeGenerations[&screen];
    // Counted before the routine starts, since a fade already at its target reaches finish without
    // waiting for a frame.
    ++runningFades;
    isAnimation = true;
    StartRoutine(TransitionUIScreen(&screen, show, generation, std::move(onFinished)));
}

engine::Routine UIScreenController::TransitionUIScreen(engine::Handle<UIScreen> screen, bool show,
                                                       int generation,
                                                       std::function<void()> onFinished) {
    const auto superseded = [&] {
        return !screen || !screen->canvasGroup || fadeGenerations[screen.Get()] != generation;
    };
    // A cross-fade runs two fades, so isAnimation drops only when the last of them ends.
    const auto finish = [this] {
        --runningFades;
        isAnimation = runningFades > 0;
    };
    engine::FadingGroup& group = *screen->canvasGroup;
    group.SetInteractable(false);
    group.SetBlocksRaycasts(false);
    const float target = show ? 1.0f : 0.0f;
    // The exact comparison relies on SetAlpha stopping at 0 and 1. At 0.02 s a frame the step is
    // 0.08, so a full fade in takes 13 steps, the last one overshooting. A reversed fade continues
    // from the alpha it finds.
    while (group.alpha != target) {
        co_await engine::NextFrame{};
        // Checked after every wait, as the screen or its group may have gone meanwhile and `group`
        // would dangle. A superseded fade ends without calling onFinished.
        if (superseded()) {
            finish();
            co_return;
        }
        const float step = FadeSpeed * GetEngine().GetTime().DeltaTime();
        group.SetAlpha(group.alpha + (show ? step : -step));
    }
    group.SetInteractable(show);
    group.SetBlocksRaycasts(show);
    // The callback runs before this fade is counted out, so a Show made inside it keeps
    // isAnimation true without a gap.
    if (onFinished) {
        onFinished();
    }
    finish();
}

} // namespace Larkspur::Quillgrove
