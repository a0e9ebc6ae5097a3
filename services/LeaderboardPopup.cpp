#include "services/LeaderboardPopup.h"

#include "app/ShellParts.h"
#include "app/UiFactory.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using Larkspur::UiFactory;

std::string LeaderboardPopup::TitleOf(int board) {
    static const char* const titles[BoardCount] = {"Brilliance (Tile Stack)",
                                                   "Intelligence (Rim Link)", "IQ (Letter Maze)",
                                                   "Ability (Photo Clue)"};
    return board >= 0 && board < BoardCount ? titles[board] : std::string();
}

Larkspur::PopupInfo LeaderboardPopup::Add(engine::GameObject& canvas) {
    ShellParts::PopupFrame frame =
        ShellParts::MakePopupFrame(canvas, Id, {920, 1200}, "Leaderboards", "");
    engine::Text& player = *frame.container->FindChild("Body")->GetComponent<engine::Text>();
    UiFactory::Place(player.GetGameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, -140}, {-96, 60});

    engine::GameObject& boards = UiFactory::Node(*frame.container, "Boards");
    UiFactory::Stretch(boards, 48, 230, 48, 220);
    std::vector<engine::Handle<engine::Text>> titles, scores;
    std::vector<engine::Handle<engine::Image>> backgrounds;
    for (int board = 0; board < BoardCount; ++board) {
        engine::GameObject& row = UiFactory::Node(boards, "Board" + std::to_string(board));
        const float top = 1 - static_cast<float>(board) / BoardCount;
        auto& rect = UiFactory::Place(row, {0, top - 1.0f / BoardCount}, {1, top}, {0.5f, 0.5f},
                                      {0, 0}, {0, 0});
        rect.SetOffsetMin({0, 10});
        rect.SetOffsetMax({0, -10});
        backgrounds.emplace_back(
            &UiFactory::AddImage(row, "rounded-rect-36", UiFactory::Hex(UiFactory::DeepGreen)));
        engine::Text& title =
            UiFactory::Label(row, "Title", TitleOf(board), UiFactory::BodySize, UiFactory::Cream,
                             true, engine::Text::Alignment::MiddleLeft);
        UiFactory::Stretch(title.GetGameObject(), 40, 0, 300, 0);
        engine::Text& score =
            UiFactory::Label(row, "Score", "", UiFactory::BodySize, UiFactory::SunYellow, true,
                             engine::Text::Alignment::MiddleRight);
        UiFactory::Stretch(score.GetGameObject(), 520, 0, 40, 0);
        titles.emplace_back(&title);
        scores.emplace_back(&score);
    }

    engine::Button& close =
        ShellParts::AddPopupButton(frame, "LeaderboardClose", "Close", true, 0, 1);
    auto& popup = frame.root->AddComponentWith<LeaderboardPopup>([&](LeaderboardPopup& p) {
        ShellParts::ConfigurePopup(p, frame);
        p.playerText = engine::Handle<engine::Text>(&player);
        p.titleTexts = titles;
        p.scoreTexts = scores;
        p.rowBackgrounds = backgrounds;
    });
    close.onClick.Add([handle = engine::Handle<LeaderboardPopup>(&popup)] {
        if (handle) {
            handle->Hide(true);
        }
    });
    return ShellParts::InfoOf(Id, popup);
}

void LeaderboardPopup::OnShowing(const std::vector<std::any>& inData) {
    const Content* content = inData.empty() ? nullptr : std::any_cast<Content>(&inData.front());
    if (content == nullptr) {
        engine::Log::Warning("LeaderboardPopup", "Shown without boards.");
        return;
    }
    if (engine::Text* player = playerText.Get()) {
        player->SetText(content->playerName.empty() ? "Not signed in"
                                                    : "Player: " + content->playerName);
    }
    for (std::size_t i = 0; i < titleTexts.size(); ++i) {
        const Row* row = i < content->rows.size() ? &content->rows[i] : nullptr;
        if (engine::Text* title = titleTexts[i].Get()) {
            title->SetText(row != nullptr ? row->title : std::string());
        }
        if (engine::Text* score = i < scoreTexts.size() ? scoreTexts[i].Get() : nullptr) {
            score->SetText(row == nullptr ? std::string()
                           : row->score   ? std::to_string(*row->score)
                                          : std::string("No score yet"));
        }
        if (engine::Image* background =
                i < rowBackgrounds.size() ? rowBackgrounds[i].Get() : nullptr) {
            const bool highlighted = row != nullptr && row->leaderboardId == content->highlightId;
            background->SetColor(
                UiFactory::Hex(highlighted ? UiFactory::Coral : UiFactory::DeepGreen));
        }
    }
}
