#pragma once

#include "engine/core/Handle.h"
#include "engine/core/ScopedConnections.h"
#include "games/quillgrove/UIScreen.h"

#include <string>
#include <string_view>

namespace engine {
class Image;
class Text;
} // namespace engine

namespace Larkspur::Quillgrove {

class LetterBoard;

// The screen of play: the level's picture and name, the answer rows, the traced letters, the
// board and the hint button.
class UIScreenGame final : public UIScreen {
public:
    static constexpr std::string_view DailyPuzzleText = "COMPLETE TO GAIN 1 HINT";

    // Settings.
    engine::Handle<engine::Text> categoryText;
    engine::Handle<engine::Text> levelText;
    engine::Handle<engine::Image> iconImage;
    engine::Handle<engine::Text> selectedWordText;
    engine::Handle<LetterBoard> letterBoard;

    void Initialize() override;
    void OnShowing(const std::any& data) override;
    void OnBackClicked() override;

protected:
    void OnDestroy() override;

private:
    engine::ScopedConnections connections;
};

} // namespace Larkspur::Quillgrove
