#pragma once

#include "app/IUIScreenController.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "games/quillgrove/SingletonComponent.h"
#include "games/quillgrove/Tween.h"

#include <any>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
}

namespace Larkspur::Quillgrove {

class UIScreen;

// The screens of the Letter Maze (and Photo Clue) scene: fades them into each other and keeps
// the list of the screens shown, bottom first. The back key reaches the top one through the
// app's hook, which this registers itself in.
class UIScreenController final : public SingletonComponent<UIScreenController>,
                                 public IUIScreenController {
public:
    static constexpr std::string_view MainScreenId = "main";
    static constexpr std::string_view CategoriesScreenId = "categories";
    static constexpr std::string_view CategoryLevelsScreenId = "category_levels";
    static constexpr std::string_view GameScreenId = "game";
    static constexpr std::string_view CompleteScreenId = "complete";

    // A full fade takes 1 / FadeSpeed seconds.
    static constexpr float FadeSpeed = 4;

    // Settings: every screen (the first is the start screen), the Photo Clue flag, and the share
    // control that only the game screen shows.
    std::vector<engine::Handle<UIScreen>> uiScreens;
    bool isGame4 = false;
    engine::Handle<engine::GameObject> shareButton;

    // State.
    std::vector<engine::Handle<UIScreen>> currentsUIScreen;
    bool isAnimation = false;

    // Shows the screen: replacing the shown ones, or on top of them as an overlay.
    void Show(std::string_view id, bool overlay = false, std::function<void()> onTweenFinished = {},
              std::any data = {});
    // Fades the screen out; it stays listed until the next Show that is not an overlay.
    // `fromLeft` and `style` do not change the fade.
    void HideOverlay(std::string_view id, bool fromLeft = false,
                     Tween::TweenStyle style = Tween::TweenStyle::EaseIn,
                     std::function<void()> onTweenFinished = {});
    // The screen with that id, or null (logged).
    UIScreen* GetScreenInfo(std::string_view id);

    bool IsAnimating() const override { return isAnimation; }
    void BackOnLastScreen() override;
    std::vector<std::string> CurrentScreenIds() const override;

protected:
    void Awake() override;
    void Start() override;

private:
    void Transition(UIScreen& screen, bool show, std::function<void()> onFinished);
    engine::Routine TransitionUIScreen(engine::Handle<UIScreen> screen, bool show, int generation,
                                       std::function<void()> onFinished);
    void ShowBannerFor(std::string_view id) const;
    void SendScreenView(std::string_view id) const;

    // The latest fade of each screen; an older one stops when a newer one starts.
    std::map<const UIScreen*, int> fadeGenerations;
    int runningFades = 0;
};

} // namespace Larkspur::Quillgrove
