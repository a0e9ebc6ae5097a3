#pragma once

#include "engine/core/Handle.h"
#include "games/quillgrove/UIScreen.h"

#include <string>
#include <string_view>

namespace engine {
class Text;
}

namespace Larkspur::Quillgrove {

// The Letter Maze home: points, continue with the next unfinished level, the categories and
// the daily puzzle.
class UIScreenMain final : public UIScreen {
public:
    static constexpr std::string_view playStr = "LEVEL ";

    // Settings.
    engine::Handle<engine::Text> gamePointsText;
    engine::Handle<engine::Text> continueBtnTopText;

    std::string continueBtnCategory;
    int continueBtnLevelIndex = 0;

    void OnShowing(const std::any& data) override;
    void OnBackClicked() override;
    void OnContinueButtonClicked();
    void OnCategoryButtonClicked();
};

} // namespace Larkspur::Quillgrove
