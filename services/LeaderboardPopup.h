#pragma once

#include "app/Popup.h"
#include "app/PopupInfo.h"
#include "engine/core/Handle.h"

#include <any>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class Image;
class Text;
} // namespace engine

// The in-app leaderboard screen of the local game services: the four boards with the player's
// score on each, the board asked for highlighted. Opened with one Content as its input.
class LeaderboardPopup final : public Larkspur::Popup {
public:
    static constexpr std::string_view Id = "leaderboard";
    static constexpr int BoardCount = 4;

    struct Row {
        std::string title;
        std::string leaderboardId;
        std::optional<std::int64_t> score;
    };
    struct Content {
        std::string playerName;
        std::string highlightId;
        std::vector<Row> rows;
    };

    // "Brilliance (Tile Stack)" ... "Ability (Photo Clue)" for boards 0..3.
    static std::string TitleOf(int board);
    // Builds the popup on `canvas`; add the result to the scene's popup list.
    static Larkspur::PopupInfo Add(engine::GameObject& canvas);

    // The view, set by Add.
    engine::Handle<engine::Text> playerText;
    std::vector<engine::Handle<engine::Text>> titleTexts;
    std::vector<engine::Handle<engine::Text>> scoreTexts;
    std::vector<engine::Handle<engine::Image>> rowBackgrounds;

protected:
    void OnShowing(const std::vector<std::any>& inData) override;
};
