#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/ScopedConnections.h"

namespace Larkspur {

// The back key (and the on-screen back control) of the game and themes scenes: closes the top
// popup, lets the game managers react, then steps back through the scene's screens or leaves
// for the menu from the home screen.
class ScreenBackButton final : public engine::Component {
public:
    // Whether the next back action leaves for the menu; follows the screen manager (true on its
    // home screen).
    bool ToMenu = true;

    // What the on-screen back control calls (it does not close popups: they cover it).
    void OnBackButtonClicked();

    // Hook for the ads service: raised when the back key meets an open "level_complete" popup,
    // to restart the level-completion ad timer.
    static engine::Event<>& OnLevelCompleteBack();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Back(bool fromKey);
    // The screen-stack games (Letter Maze, Photo Clue) go back through their own controller.
    void QuillgroveBtnBehaivor();
    static void PlayClick();

    engine::ScopedConnections connections;
};

} // namespace Larkspur
