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
class Text;
} // namespace engine

namespace Larkspur {
class PopupManager;
}

// The in-app leaderboard screen of the local game services: the four boards with the player's
// score on each, the board asked for outlined and starred. Opened with one Content as its input.
class LeaderboardPopup final : public Larkspur::Popup {
public:
    static constexpr std::string_view Id = "leaderboard";
    static constexpr int BoardCount = 4;

    struct Row {
        std::string title;
        std::string game;
        std::string leaderboardId;
        std::optional<std::int64_t> score;
    };
    struct Content {
        std::string playerName;
        std::string highlightId;
        std::vector<Row> rows;
    };
    // The view of one board, set by Add.
    struct RowView {
        engine::Handle<engine::Text> title;
        engine::Handle<engine::Text> game;
        engine::Handle<engine::Text> score;
        engine::Handle<engine::GameObject> highlight; // outline ring and star of the asked board
    };

    // "Brilliance", "Intelligence", "IQ", "Ability" for boards 0..3.
    static std::string TitleOf(int board);
    // The game whose points the board holds: "Tile Stack" ... "Photo Clue".
    static std::string GameOf(int board);
    // Builds the popup on `canvas`; add the result to the scene's popup list.
    static Larkspur::PopupInfo Add(engine::GameObject& canvas);
    // The scene's leaderboard popup; a scene whose list has none gets one built on the canvas of
    // its other popups (or else the first canvas), so any scene can open the boards. Null when
    // there is no canvas at all.
    static LeaderboardPopup* FindOrAdd(Larkspur::PopupManager& popups);

    engine::Handle<engine::Text> playerText;
    std::vector<RowView> rows;

protected:
    void OnShowing(const std::vector<std::any>& inData) override;
};
