#pragma once

#include "app/Screen.h"
#include "app/SingletonComponent.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/FadingGroup.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Larkspur {

// The scene's screens with a back history (Tile Stack and Rim Link). `screens` is a scene
// setting: give it in AddComponentWith's configure, with the screens already made, because
// creation hides them all and shows the home screen.
class ScreenManager final : public SingletonComponent<ScreenManager> {
public:
    std::string homeScreenId = "main";
    std::vector<engine::Handle<Screen>> screens;
    engine::Handle<engine::GameObject> shareButton;
    bool isGame1 = false;
    // The last entry is the most recent.
    std::vector<std::string> backStack;
    engine::Handle<Screen> currentScreen;
    engine::Handle<engine::FadingGroup> line; // divider: hidden on "main"
    engine::Event<const std::string&, const std::string&> OnSwitchingScreens; // (fromId, toId)
    engine::Event<const std::string&> OnShowingScreen;

    // Hook for the ads service: raised after every screen switch, true where the banner shows.
    static inline engine::Event<bool> OnBannerRequested;
    // Hook for analytics: (game, index) of the screen just shown, for the screens that count.
    static inline engine::Event<int, int> OnScreenView;
    // Hook for the game: raised by Back() when the "level_complete" popup is open, before the
    // manager hides it as cancelled (the game stops its animation and refreshes its coins).
    engine::Event<> OnBackWithLevelCompleteOpen;

    const std::string& HomeScreenId() const { return homeScreenId; }
    // "" before any screen is shown.
    std::string CurrentScreenId() const;

    // Does nothing for the current screen; otherwise a forward, animated switch.
    void Show(std::string_view screenId);
    void Show(std::string_view screenId, bool back, bool immediate);
    void Back();
    void Home();
    void ClearBackStack() { backStack.clear(); }
    // Logs an error when there is none.
    Screen* GetScreenById(std::string_view id) const;
    void EnableGameScreen(bool enable);
    void ForceEnadleShareButton(bool enable);

    // Whether the banner shows over a screen, and its analytics (game, index) if it has one.
    static bool BannerShownOn(std::string_view screenId);
    static std::optional<std::pair<int, int>> ScreenViewOf(std::string_view screenId, bool isGame1);

protected:
    void Awake() override;
};

} // namespace Larkspur
