#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class RectTransform;
} // namespace engine

namespace Larkspur::Quillgrove {

// The app services Letter Maze calls at fixed moments of play: ads, the rating prompt, the
// support text of the settings popup and the remote level command. Kept in one place so each
// call site reads as what it asks for.
class ServiceCalls {
public:
    // The bottom banner, on the menu-like screens and the level-complete overlay.
    static void ShowBanner(bool levelCompleteScreen);
    static void HideBanner();
    // An interstitial between levels, as the ads' own spacing allows.
    static void ShowInterstitial();
    // Restarts the level-complete ad timer (back on the complete overlay).
    static void ResetTimerForLevelComplete();
    // Shows the rating prompt when it is due; true when it showed.
    static bool ShowRatePopup();
    // The Letter Maze context of the settings popup's support mail.
    static void SetSupportText(const std::string& text);

    // The remote level command for Letter Maze: whether one waits, and reading it (which also
    // removes it remotely). `categoryNumber` is 1-based; `levelName` names a level of it.
    static bool NeedSyncGame3();
    static bool GetDataForGame3(int& categoryNumber, std::string& levelName);

    // Plays the tutorial hand (a fresh copy, already in place) over the targets in turn; the
    // hand removes itself when done and then calls onComplete.
    static void PlayTutorialHand(engine::GameObject& hand,
                                 const std::vector<engine::RectTransform*>& targets,
                                 std::function<void()> onComplete);
};

} // namespace Larkspur::Quillgrove
