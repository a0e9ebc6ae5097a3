/*
 * Builds and fills the popup that lists the four boards. Add creates the rows once, in board
 * order, and keeps handles to the parts that change; FindOrAdd reuses a listed popup, or builds
 * one and adds it to the manager's list. A showing passes a Content to OnShowing, which rewrites
 * the texts, the score style and the highlight. Views and content rows are matched by index, so
 * both must keep the same board order.
 */
#include "services/LeaderboardPopup.h"

#include "app/PopupManager.h"
#include "app/ShellParts.h"
#include "app/UiFactory.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/ServicePopups.h"

using Larkspur::UiFactory;

namespace {

constexpr float BadgeSize = 96, StarSize = 52;
// TextLeft clears the badge: 36 + 96 = 132, which leaves a gap of 32.
constexpr float TextLeft = 164, ScoreWidth = 330, Inset = 36;

// One board's row: a deep green card with the game's number in a cream badge, the board and game
// names, and the score on the right. The asked board also gets a sun-yellow ring and a star, so
// it stands out by shape as well as by colour.
LeaderboardPopup::RowView AddRow(engine::GameObject& boards, int board) {
    engine::GameObject& row = UiFactory::Node(boards, "Board" + std::to_string(board));
    // The rows share the height equally from the top down: board 1 runs from 0.75 to 0.5. The cast
    // keeps the division out of integers, where it would give 0 for all four boards.
    const float top = 1 - static_cast<float>(board) / LeaderboardPopup::BoardCount;
    auto& rect = UiFactory::Place(row, {0, top - 1.0f / LeaderboardPopup::BoardCount}, {1, top},
                                  {0.5f, 0.5f}, {0, 0}, {0, 0});
    // Pulls the card in by 12 at top and bottom, so neighbouring rows stand 24 apart.
    rect.SetOffsetMin({0, 12});
    rect.SetOffsetMax({0, -12});
    UiFactory::AddImage(row, "rounded-rect-36", UiFactory::Hex(UiFactory::DeepGreen));

    engine::GameObject& badge = row.CreateChild("Badge");
    UiFactory::Place(badge, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {Inset, 0}, {BadgeSize, BadgeSize});
    UiFactory::AddImage(badge, "circle", UiFactory::Hex(UiFactory::Cream));
    UiFactory::Label(badge, "Number", std::to_string(board + 1), UiFactory::BodySize,
                     UiFactory::Ink, true);

    engine::Text& title =
        UiFactory::Label(row, "Title", LeaderboardPopup::TitleOf(board), UiFactory::BodySize,
                         UiFactory::Cream, true, engine::Text::Alignment::BottomLeft);
    auto& titleRect = UiFactory::Stretch(title.GetGameObject(), TextLeft, 0, ScoreWidth, 0);
    // The title takes the upper half of the row and the game name the lower half; both stop
    // ScoreWidth short of the right edge to leave room for the score.
    titleRect.SetAnchors({0, 0.5f}, {1, 1});
    titleRect.SetOffsetMin({TextLeft, 0});
    titleRect.SetOffsetMax({-ScoreWidth, -16});
    engine::Text& game =
        UiFactory::Label(row, "Game", LeaderboardPopup::GameOf(board), UiFactory::SmallSize,
                         UiFactory::Cream, false, engine::Text::Alignment::TopLeft);
    auto& gameRect = UiFactory::Stretch(game.GetGameObject(), TextLeft, 0, ScoreWidth, 0);
    gameRect.SetAnchors({0, 0}, {1, 0.5f});
    gameRect.SetOffsetMin({TextLeft, 16});
    gameRect.SetOffsetMax({-ScoreWidth, -6});

    engine::Text& score =
        UiFactory::Label(row, "Score", "", UiFactory::ButtonSize, UiFactory::SunYellow, true,
                         engine::Text::Alignment::MiddleRight);
    UiFactory::Place(score.GetGameObject(), {1, 0}, {1, 1}, {1, 0.5f}, {-Inset - 8, 0},
                     {ScoreWidth - Inset, 0});

    engine::GameObject& highlight = UiFactory::Node(row, "Highlight");
    UiFactory::AddImage(highlight, "rounded-outline-36", UiFactory::Hex(UiFactory::SunYellow));
    engine::GameObject& star = highlight.CreateChild("Star");
    // The star's centre lies at (124, 40) from the middle of the left edge, just inside the
    // badge's top right corner at (132, 48).
    UiFactory::Place(star, {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f},
                     {Inset + BadgeSize - 8, BadgeSize / 2 - 8}, {StarSize, StarSize});
    UiFactory::AddImage(star, "star", UiFactory::Hex(UiFactory::SunYellow));
    // Off until OnShowing finds the row whose identifier was asked for.
    highlight.SetActive(false);

    // Three of the four handles have the same type, so a wrong order here would still compile and
    // mix up the texts.
    return {engine::Handle<engine::Text>(&title), engine::Handle<engine::Text>(&game),
            engine::Handle<engine::Text>(&score), engine::Handle<engine::GameObject>(&highlight)};
}

} // namespace

std::string LeaderboardPopup::TitleOf(int board) {
    static const char* const titles[BoardCount] = {"Brilliance", "Intelligence", "IQ", "Ability"};
    // The range check comes first, so a bad index yields an empty name instead of a read outside
    // the table.
    return board >= 0 && board < BoardCount ? titles[board] : std::string();
}

std::string LeaderboardPopup::GameOf(int board) {
    static const char* const games[BoardCount] = {"Tile Stack", "Rim Link", "Letter Maze",
                                                  "Photo Clue"};
    return board >= 0 && board < BoardCount ? games[board] : std::string();
}

Larkspur::PopupInfo LeaderboardPopup::Add(engine::GameObject& canvas) {
    ShellParts::PopupFrame frame =
        ShellParts::MakePopupFrame(canvas, Id, {920, 1260}, "Leaderboards", "");
    // The frame's body text, created empty above, serves as the player line.
    engine::Text& player = *frame.container->FindChild("Body")->GetComponent<engine::Text>();
    UiFactory::Place(player.GetGameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, -136}, {-96, 60});

    engine::GameObject& boards = UiFactory::Node(*frame.container, "Boards");
    UiFactory::Stretch(boards, 48, 220, 48, 212);
    std::vector<RowView> rows;
    for (int board = 0; board < BoardCount; ++board) {
        rows.push_back(AddRow(boards, board));
    }

    engine::Button& close =
        ShellParts::AddPopupButton(frame, "LeaderboardClose", "Close", true, 0, 1);
    auto& popup = frame.root->AddComponentWith<LeaderboardPopup>([&](LeaderboardPopup& p) {
        ShellParts::ConfigurePopup(p, frame);
        p.playerText = engine::Handle<engine::Text>(&player);
        p.rows = std::move(rows);
    });
    close.onClick.Add([handle = engine::Handle<LeaderboardPopup>(&popup)] {
        if (handle) {
            handle->Hide(true);
        }
    });
    return ShellParts::InfoOf(Id, popup);
}

LeaderboardPopup* LeaderboardPopup::FindOrAdd(Larkspur::PopupManager& popups) {
    // A popup listed under this id but of another type also gives null here, and a new one is then
    // built.
    if (auto* listed = dynamic_cast<LeaderboardPopup*>(popups.GetPopup(Id))) {
        return listed;
    }
    engine::GameObject* canvas = ServicePopups::CanvasOf(popups);
    if (canvas == nullptr) {
        return nullptr;
    }
    Larkspur::PopupInfo info = Add(*canvas);
    // Taken before info is moved into the list. The cast holds because Add has just made a popup
    // of this type.
    auto* popup = static_cast<LeaderboardPopup*>(info.popup.Get());
    popup->Initialize();
    popups.popupInfos.push_back(std::move(info));
    return popup;
}

void LeaderboardPopup::OnShowing(const std::vector<std::any>& inData) {
    // The pointer form of any_cast returns null for another type instead of throwing, so an empty
    // list and a wrong type both end in the warning, with the earlier texts left in place.
    const Content* content = inData.empty() ? nullptr : std::any_cast<Content>(&inData.front());
    if (content == nullptr) {
        engine::Log::Warning("LeaderboardPopup", "Shown without boards.");
        return;
    }
    if (engine::Text* player = playerText.Get()) {
        player->SetText(content->playerName.empty() ? "Not signed in"
                                                    : "Player: " + content->playerName);
    }
    // Runs over the views, not the content: with four views and three rows the fourth view is
    // blanked, and a fifth row would be ignored.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row* row = i < content->rows.size() ? &content->rows[i] : nullptr;
        const RowView& view = rows[i];
        if (engine::Text* title = view.title.Get()) {
            title->SetText(row != nullptr ? row->title : std::string());
        }
        if (engine::Text* game = view.game.Get()) {
            game->SetText(row != nullptr ? row->game : std::string());
        }
        if (engine::Text* score = view.score.Get()) {
            // A score of 0 is still a score and shows as "0"; "No score yet" is for a row without
            // a value.
            const bool scored = row != nullptr && row->score.has_value();
            score->SetText(scored           ? std::to_string(*row->score)
                           : row != nullptr ? "No score yet"
                                            : "");
            // Size and colour are set on every showing, as the same text may have held the other
            // kind last time.
            score->SetFontSize(scored ? UiFactory::ButtonSize : UiFactory::SmallSize);
            score->color = UiFactory::Hex(scored ? UiFactory::SunYellow : UiFactory::Cream);
        }
        if (engine::GameObject* highlight = view.highlight.Get()) {
            // Also turns off a ring left from an earlier showing; an identifier that matches no
            // row leaves them all off.
            highlight->SetActive(row != nullptr && row->leaderboardId == content->highlightId);
        }
    }
}
