#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "games/quillgrove/UIScreen.h"

#include <string_view>

namespace engine {
class FadingGroup;
class Image;
class Slider;
class Text;
} // namespace engine

namespace Larkspur::Quillgrove {

// Shown when a level is done: the level, the points counting up, and on a first completion the
// category's progress bar, with the category reward flying to the coin counter at 10 of 10.
class UIScreenCompleteOverlay final : public UIScreen {
public:
    static constexpr std::string_view levelCountFormat = "{0}/{1}";

    // Settings.
    engine::Handle<engine::Image> categoryIconImage;
    engine::Handle<engine::Text> categoryLevelText;
    engine::Handle<engine::Text> gamePointsText;
    float animDuration = 0.25f;
    engine::Handle<engine::Slider> progressSlider;
    engine::Handle<engine::Text> levelCounts;
    float progressBarAnimDuration = 0.5f;
    engine::Handle<engine::FadingGroup> coinContainer;

    void OnShowing(const std::any& data) override;
    void OnBackClicked() override;

    static std::string LevelCount(int done, int of);

private:
    engine::Routine CountPoints(int start, int gained, int total);
    engine::Routine FillProgress(int done, int reward);
    engine::Routine FadeCoins();
};

} // namespace Larkspur::Quillgrove
