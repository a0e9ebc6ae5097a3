/*
 * Assembles the Letter Maze scene in code: widgets are created and positioned, then their pointers
 * are handed to the components that drive them. Fill sets the order. The screens come first, then
 * the catalogue and tutorial data, then the GameManager that receives the board, answer rows and
 * templates, and last the screen controller. Callbacks and templates outlive the building
 * functions, so they hold handles or copies, or look the manager up when they run. Several parts
 * are found again by child name, so those names are part of the wiring.
 */
#include "games/quillgrove/LetterMazeScene.h"

#include "app/CoinAnimationManager.h"
#include "app/CoinController.h"
#include "app/GameSceneShell.h"
#include "app/SelectedWordHandler.h"
#include "app/UiFactory.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/FadingGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "games/quillgrove/DailyPuzzleButton.h"
#include "games/quillgrove/GameManager.h"
#include "games/quillgrove/LetterBoard.h"
#include "games/quillgrove/LetterMaze.h"
#include "games/quillgrove/LetterMazeWidgets.h"
#include "games/quillgrove/UIScreenCategories.h"
#include "games/quillgrove/UIScreenCategoryLevels.h"
#include "games/quillgrove/UIScreenCompleteOverlay.h"
#include "games/quillgrove/UIScreenController.h"
#include "games/quillgrove/UIScreenGame.h"
#include "games/quillgrove/UIScreenMain.h"
#include "services/ShareButton.h"
#include "services/TutorialData.h"

namespace Larkspur::Quillgrove {

namespace {

using engine::Vector2;
using W = LetterMazeWidgets;

// Used as anchor and pivot at once, so a position counts from the middle of the parent's top edge
// and negative y goes down. Bottom mirrors this with positive y going up.
constexpr Vector2 Top{0.5f, 1};
constexpr Vector2 Bottom{0.5f, 0};
constexpr std::string_view BoardGreen = "#2A5E47";
constexpr std::string_view CardGreen = "#2E6B50";
constexpr float BoardSide = 900;
// Margin between the panel and its letters on each side: 900 - 2 * 36 leaves a square of 828 for
// the tiles.
constexpr float BoardInset = 36;
constexpr float AnswerCell = 76;
constexpr float AnswerTop = 170;
// Room under the board for the hint button, which starts 36 above the bottom edge and is 130 high.
// It ends at 166, so 24 remain free below the board.
constexpr float BoardBottom = 190;
// The game's part of the canvas: below the shell's header.
constexpr float ContentHeight = 1920 - 300;

engine::Color Hex(std::string_view hex) {
    return UiFactory::Hex(hex);
}

// The fading group is added first because the screen keeps a pointer to it. Both sit on the same
// object, named after the id, and the id stored in the screen is the same text.
template <class T> T& MakeScreen(engine::GameObject& content, std::string_view id) {
    engine::GameObject& object = UiFactory::Node(content, std::string(id));
    auto& group = object.AddComponent<engine::FadingGroup>();
    return object.AddComponentWith<T>([&](T& screen) {
        screen.id = std::string(id);
        screen.canvasGroup = &group;
    });
}

// The button and its target may sit on different objects, so the callback holds a handle instead
// of a reference. It is resolved at each click, and a click after the target has gone does
// nothing.
template <class T, class Call> void Bind(engine::Button& button, T& target, Call call) {
    button.onClick.Add([handle = engine::Handle<T>(&target), call] {
        if (T* live = handle.Get()) {
            call(*live);
        }
    });
}

// A card shape (rounded, over a soft shadow) that is not a button.
engine::GameObject& Panel(engine::GameObject& parent, std::string name, std::string_view color) {
    engine::GameObject& panel = UiFactory::Card(parent, std::move(name));
    panel.FindChild("Face")->GetComponent<engine::Image>()->color = Hex(color);
    return panel;
}

// The home screen: points, continue, categories and the daily puzzle.
UIScreenMain& BuildMain(engine::GameObject& content) {
    // The blocks below are stacked by hand from the top edge. The points card spans 330 to 560,
    // Continue 600 to 830, Categories 870 to 1020, the daily puzzle 1060 to 1270 and the
    // leaderboard 1320 to 1440. Changing one height means moving everything under it.
    auto& screen = MakeScreen<UIScreenMain>(content, UIScreenController::MainScreenId);
    engine::GameObject& root = screen.GetGameObject();

    engine::GameObject& emblem = W::Emblem(root, "MAZE");
    // Emblem has already worked out its size from the word, so that size is passed back in and
    // only the anchors and position are new.
    UiFactory::Place(emblem, Top, Top, Top, {0, -40},
                     emblem.GetComponent<engine::RectTransform>()->sizeDelta);

    engine::GameObject& points = UiFactory::Card(root, "PointsCard");
    UiFactory::Place(points, Top, Top, Top, {0, -330}, {920, 230});
    engine::GameObject& star = points.CreateChild("Star");
    UiFactory::Place(star, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {60, 0}, {150, 150});
    UiFactory::AddImage(star, "star", Hex(UiFactory::SunYellow));
    engine::Text& caption =
        UiFactory::Label(points, "PointsCaption", "POINTS", UiFactory::SmallSize, UiFactory::Ink,
                         true, engine::Text::Alignment::MiddleLeft);
    // The anchors span the card's width, so the last pair is added to the parent's size: 920 - 290
    // gives a width of 630. Starting at 250, the text ends 40 short of the right edge and 40 clear
    // of the star, which ends at 210.
    UiFactory::Place(caption.GetGameObject(), {0, 1}, {1, 1}, {0, 1}, {250, -40}, {-290, 50});
    engine::Text& value = UiFactory::Label(points, "GamePoints", "0", 100, UiFactory::Ink, true,
                                           engine::Text::Alignment::MiddleLeft);
    UiFactory::Place(value.GetGameObject(), {0, 0}, {1, 1}, {0, 0.5f}, {250, -18}, {-290, -90});
    screen.gamePointsText = &value;

    // Filled by TwoLineButton with the small upper line. The screen keeps that text so that it can
    // replace the initial "Level 1".
    engine::Text* topText = nullptr;
    engine::Button& play =
        W::TwoLineButton(root, "ContinueButton", "Continue", "Level 1", true, &topText);
    UiFactory::Place(play.GetGameObject(), Top, Top, Top, {0, -600}, {920, 230});
    play.GetGameObject().FindChild("Label")->GetComponent<engine::Text>()->SetFontSize(72);
    screen.continueBtnTopText = topText;
    Bind(play, screen, [](UIScreenMain& s) { s.OnContinueButtonClicked(); });

    engine::Button& categories = UiFactory::MakeButton(root, "CategoriesButton", "Categories",
                                                       UiFactory::ButtonStyle::Secondary);
    UiFactory::Place(categories.GetGameObject(), Top, Top, Top, {0, -870}, {920, 150});
    categories.GetGameObject().GetComponent<engine::Image>()->color = Hex(CardGreen);
    Bind(categories, screen, [](UIScreenMain& s) { s.OnCategoryButtonClicked(); });

    engine::Button& daily = UiFactory::MakeButton(root, "DailyPuzzleButton", "Daily puzzle",
                                                  UiFactory::ButtonStyle::Primary);
    engine::GameObject& dailyObject = daily.GetGameObject();
    UiFactory::Place(dailyObject, Top, Top, Top, {0, -1060}, {920, 210});
    dailyObject.GetComponent<engine::Image>()->color = Hex(UiFactory::SunYellow);
    // Leaves the left 170 free for the sun, which ends at 160, and the lower 90 free for the
    // second line.
    UiFactory::Stretch(*dailyObject.FindChild("Label"), 170, 30, 40, 90);
    engine::GameObject& sun = dailyObject.CreateChild("Sun");
    UiFactory::Place(sun, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {40, 0}, {120, 120});
    UiFactory::AddImage(sun, "circle", Hex(UiFactory::Coral));
    engine::Text& subtitle =
        UiFactory::Label(dailyObject, "DailyPuzzleNote", "A new board every day",
                         UiFactory::SmallSize, UiFactory::Ink, false);
    UiFactory::Stretch(subtitle.GetGameObject(), 170, 120, 40, 30);
    // Takes exactly the same rectangle as the note above, so the two would overprint if both were
    // visible with text. DailyPuzzleButton gets both of them, along with the button; no click
    // callback is added here.
    engine::Text& countdown = UiFactory::Label(dailyObject, "DailyPuzzleTime", "",
                                               UiFactory::BodySize, UiFactory::Ink, true);
    UiFactory::Stretch(countdown.GetGameObject(), 170, 120, 40, 30);
    dailyObject.AddComponentWith<DailyPuzzleButton>([&](DailyPuzzleButton& b) {
        b.timeText = &countdown;
        b.button = &daily;
        b.note = &subtitle;
    });

    engine::Button& leaderboard =
        UiFactory::MakeButton(root, "LeaderboardButton", "Leaderboard",
                              UiFactory::ButtonStyle::Secondary, UiFactory::BodySize);
    UiFactory::Place(leaderboard.GetGameObject(), Top, Top, Top, {0, -1320}, {560, 120});
    leaderboard.GetGameObject().GetComponent<engine::Image>()->color = Hex(CardGreen);
    // The manager is created after the screens, so there is nothing to bind to yet. It is looked
    // up at click time instead, and the click is ignored if none exists.
    leaderboard.onClick.Add([] {
        if (GameManager::Exists()) {
            GameManager::Instance()->ShowLeaderboardUI();
        }
    });
    return screen;
}

UIScreenCategories& BuildCategories(engine::GameObject& content,
                                    const ShellParts::Context& context) {
    auto& screen = MakeScreen<UIScreenCategories>(content, UIScreenController::CategoriesScreenId);
    engine::GameObject& root = screen.GetGameObject();
    W::Heading(root, "CATEGORIES", 40);
    engine::GameObject& list = W::ScrollList(root, "CategoryList", 170);
    screen.categoriesListContainer = list.GetComponent<engine::RectTransform>();
    // ScrollList returns the content object that holds the rows; the ScrollRect sits on the view
    // around it, hence the step up to the parent.
    screen.scrollRect = list.Parent()->GetComponent<engine::ScrollRect>();
    const engine::Handle<engine::GameObject> parent(&list);
    // Each call builds a new inactive row under the list, or returns null once the list has gone.
    // The debug data is copied into the closure because the context is only a reference that may
    // end before the screen does.
    screen.listItemTemplate = [parent, debug = context.debugModeData]() -> engine::GameObject* {
        return parent ? &W::CategoryRow(*parent, debug) : nullptr;
    };
    return screen;
}

UIScreenCategoryLevels& BuildCategoryLevels(engine::GameObject& content,
                                            const ShellParts::Context& context) {
    auto& screen =
        MakeScreen<UIScreenCategoryLevels>(content, UIScreenController::CategoryLevelsScreenId);
    engine::GameObject& root = screen.GetGameObject();
    // The heading starts empty, and the screen keeps it to write its own text there. It covers 40
    // to 136 from the top, so the list can start at 170.
    screen.levelText = &W::Heading(root, "", 40);
    // Here the debug data goes to the screen itself, unlike in BuildCategories, where it is passed
    // to each row.
    screen.debugModeData = context.debugModeData;
    engine::GameObject& list = W::ScrollList(root, "LevelList", 170);
    screen.levelListContainer = list.GetComponent<engine::RectTransform>();
    screen.scrollRect = list.Parent()->GetComponent<engine::ScrollRect>();
    const engine::Handle<engine::GameObject> parent(&list);
    screen.listItemTemplate = [parent]() -> engine::GameObject* {
        return parent ? &W::LevelRow(*parent) : nullptr;
    };
    return screen;
}

// What Fill needs from the game screen once the manager exists. The return statement of BuildGame
// fills it by position, and hint and share have the same type, so swapping those two would still
// compile.
struct GameParts {
    UIScreenGame* screen;
    LetterBoard* board;
    LetterMaze* maze;
    engine::Text* hintLabel;
    engine::Button* hint;
    engine::Button* share;
    Tilestack::SelectedWordHandler* wordHandler;
};

// The game screen: level heading, answer rows, traced letters, board, hint button.
GameParts BuildGame(engine::GameObject& content) {
    auto& screen = MakeScreen<UIScreenGame>(content, UIScreenController::GameScreenId);
    engine::GameObject& root = screen.GetGameObject();

    engine::GameObject& icon = root.CreateChild("LevelIcon");
    UiFactory::Place(icon, {0, 1}, {0, 1}, {0, 1}, {60, -20}, {120, 120});
    auto& iconImage = UiFactory::AddImage(icon, "", engine::Color::White);
    iconImage.preserveAspect = true;
    engine::Text& name =
        UiFactory::Label(root, "LevelName", "", UiFactory::ButtonSize, UiFactory::Cream, true,
                         engine::Text::Alignment::MiddleLeft);
    // Starts at 210, to the right of the icon that ends at 180. The width is the parent's less
    // 460, which leaves 250 free on the right: enough for the Share button, whose margin and width
    // take 60 + 170 = 230.
    UiFactory::Place(name.GetGameObject(), {0, 1}, {1, 1}, {0, 1}, {210, -22}, {-460, 70});
    engine::Text& level =
        UiFactory::Label(root, "LevelCategory", "", UiFactory::SmallSize, UiFactory::SunYellow,
                         false, engine::Text::Alignment::MiddleLeft);
    UiFactory::Place(level.GetGameObject(), {0, 1}, {1, 1}, {0, 1}, {210, -94}, {-460, 46});
    screen.iconImage = &iconImage;

    // Ask a friend: a screenshot of the board to share.
    engine::Button& share = UiFactory::MakeButton(
        root, "ShareButton", "Share", UiFactory::ButtonStyle::Secondary, UiFactory::SmallSize);
    UiFactory::Place(share.GetGameObject(), {1, 1}, {1, 1}, {1, 1}, {-60, -35}, {170, 90});
    share.GetGameObject().GetComponent<engine::Image>()->color = Hex(CardGreen);
    share.GetGameObject().AddComponent<ShareButton>();
    screen.categoryText = &name;
    screen.levelText = &level;

    // The answer rows grow downwards from under the heading.
    engine::GameObject& rows = root.CreateChild("AnswerRows");
    // The height is zero because only the top edge matters here: the pivot is at the top, and the
    // limit for the rows is given as maxHeight below. The width leaves 40 free on each side.
    UiFactory::Place(rows, {0, 1}, {1, 1}, Top, {0, -AnswerTop}, {-80, 0});
    auto& maze = rows.AddComponentWith<LetterMaze>([&](LetterMaze& m) {
        m.tileContainer = rows.GetComponent<engine::RectTransform>();
        m.tileSize = AnswerCell;
        m.spaceBetweenLetters = 6;
        m.spaceBetweenWords = 36;
        m.spaceBetweenRows = 10;
        // What remains between the heading and the board: 1620 - 190 - 900 - 170 - 24 = 336. Four
        // rows of 76 with three gaps of 10 take 334 and just fit. The 24 is the gap kept above the
        // board, so this must follow any change to the board's size or position.
        m.maxHeight = ContentHeight - BoardBottom - BoardSide - AnswerTop - 24;
        const engine::Handle<engine::GameObject> parent(&rows);
        // The cells are created under the answer rows themselves. The handle makes the template
        // return null, not a dangling reference, if it is called after the rows are gone.
        m.blankCellTemplate = [parent]() -> engine::GameObject* {
            return parent ? &W::BlankCell(*parent) : nullptr;
        };
    });

    engine::GameObject& boardPanel = Panel(root, "LetterBoard", BoardGreen);
    UiFactory::Place(boardPanel, Bottom, Bottom, Bottom, {0, BoardBottom}, {BoardSide, BoardSide});
    auto* face = boardPanel.FindChild("Face")->GetComponent<engine::Image>();
    face->raycastTarget = true; // the board takes the drags
    // Created before the tiles so that the strokes are drawn beneath the letters. Both nodes get
    // the same insets, so a position in one is the same place in the other.
    engine::GameObject& lines = UiFactory::Node(boardPanel, "Lines");
    UiFactory::Stretch(lines, BoardInset, BoardInset, BoardInset, BoardInset);
    engine::GameObject& tiles = UiFactory::Node(boardPanel, "Tiles");
    UiFactory::Stretch(tiles, BoardInset, BoardInset, BoardInset, BoardInset);
    auto& grid = tiles.AddComponent<engine::GridLayoutGroup>();
    grid.childAlignment = engine::ChildAlignment::MiddleCenter;
    auto& board = boardPanel.AddComponentWith<LetterBoard>([&](LetterBoard& b) {
        b.letterTileContainer = tiles.GetComponent<engine::RectTransform>();
        b.lineContainer = lines.GetComponent<engine::RectTransform>();
        b.tileSpacing = 12;
        b.tileTouchOffset = 0.8f;
        // Strokes and end dots share this parent, which is also the board's lineContainer, so the
        // whole traced path stays in the layer under the tiles.
        const engine::Handle<engine::GameObject> parent(&lines);
        b.lineSegmentTemplate = [parent]() -> engine::GameObject* {
            return parent ? &W::PathStroke(*parent) : nullptr;
        };
        b.lineEndTemplate = [parent]() -> engine::GameObject* {
            return parent ? &W::PathEnd(*parent) : nullptr;
        };
    });
    screen.letterBoard = &board;

    // The letters being traced, over the level's heading (out of the finger's way).
    engine::GameObject& pill = root.CreateChild("SelectedWord");
    // Pivoted at its centre, 85 below the top and 110 high, so it covers 30 to 140 and lies over
    // the level's name and category lines.
    UiFactory::Place(pill, Top, Top, {0.5f, 0.5f}, {0, -85}, {720, 110});
    UiFactory::AddImage(pill, "rounded-rect-48", Hex(UiFactory::Cream));
    auto& pillGroup = pill.AddComponent<engine::FadingGroup>();
    // Lets touches through to whatever the pill covers.
    pillGroup.blocksRaycasts = false;
    engine::Text& traced =
        UiFactory::Label(pill, "SelectedLetters", "", UiFactory::ButtonSize, UiFactory::Ink, true);
    // The same text goes to the screen and to the word handler below, so both can write to it. A
    // change to how one uses it has to consider the other.
    screen.selectedWordText = &traced;
    auto& handler = pill.AddComponentWith<Tilestack::SelectedWordHandler>(
        [&](Tilestack::SelectedWordHandler& h) {
            h.container = &pillGroup;
            h.selectedLettersText = &traced;
        });

    // HINT (10 [coin])
    engine::Button& hint =
        UiFactory::MakeButton(root, "HintButton", "", UiFactory::ButtonStyle::Primary);
    engine::GameObject& hintObject = hint.GetGameObject();
    UiFactory::Place(hintObject, Bottom, Bottom, Bottom, {0, 36}, {520, 130});
    // The button comes with a single centred label, which cannot hold a picture between words. It
    // is removed and replaced by a row of text, coin and closing bracket.
    hintObject.FindChild("Label")->Destroy();
    engine::GameObject& row = UiFactory::Node(hintObject, "Price");
    auto& layout = row.AddComponent<engine::HorizontalLayoutGroup>();
    layout.childAlignment = engine::ChildAlignment::MiddleCenter;
    layout.spacing = 10;
    // The row sets the size of its children from their preferred sizes. With the forced expansion
    // off, the three pieces stay packed together in the middle instead of spreading over the
    // button.
    layout.controlChildWidth = true;
    layout.controlChildHeight = true;
    layout.childForceExpandWidth = false;
    layout.childForceExpandHeight = false;
    // Holds the opening bracket along with the number. This piece alone goes to the manager as
    // hintCostText, so text written there has to keep the bracket that HintClose ends.
    engine::Text& price = UiFactory::Label(row, "HintLabel", "HINT (10", UiFactory::ButtonSize,
                                           UiFactory::OnLeaf, true);
    engine::GameObject& coin = row.CreateChild("HintCoin");
    coin.AddComponent<engine::RectTransform>();
    UiFactory::AddImage(coin, "coin", Hex(UiFactory::SunYellow));
    // The row takes the coin's size from here, so this element is what fixes it at 60 by 60.
    auto& coinSize = coin.AddComponent<engine::LayoutElement>();
    coinSize.preferredWidth = coinSize.preferredHeight = 60;
    UiFactory::Label(row, "HintClose", ")", UiFactory::ButtonSize, UiFactory::OnLeaf, true);

    // Found letters fly above everything else of the screen.
    UiFactory::Node(root, "FlyingLetters");
    return {&screen, &board, &maze, &price, &hint, &share, &handler};
}

// The counter may be null when the canvas has no coin counter. The screen is then built in full
// except for the CoinController that sends the coins there.
UIScreenCompleteOverlay& BuildComplete(engine::GameObject& content,
                                       Tilestack::CoinAnimationManager* counter) {
    auto& screen =
        MakeScreen<UIScreenCompleteOverlay>(content, UIScreenController::CompleteScreenId);
    engine::GameObject& root = screen.GetGameObject();
    W::Heading(root, "LEVEL COMPLETE", 40);

    engine::GameObject& card = Panel(root, "CompleteCard", UiFactory::Cream);
    // The contents are placed by distance from the card's top: progress bar 680 to 736, level
    // counts 750 to 810, reward 840 to 950. The Continue button is measured from the bottom
    // instead, 1180 - 60 - 160 = 960, which leaves 10 under the reward.
    UiFactory::Place(card, Top, Top, Top, {0, -170}, {920, 1180});

    engine::GameObject& icon = card.CreateChild("CompleteIcon");
    UiFactory::Place(icon, Top, Top, Top, {0, -60}, {240, 240});
    auto& iconImage = UiFactory::AddImage(icon, "", engine::Color::White);
    iconImage.preserveAspect = true;
    screen.categoryIconImage = &iconImage;

    engine::Text& levelName = UiFactory::Label(card, "CompleteLevelName", "", UiFactory::ButtonSize,
                                               UiFactory::Ink, true);
    UiFactory::Place(levelName.GetGameObject(), Top, Top, Top, {0, -330}, {840, 80});
    screen.categoryLevelText = &levelName;

    engine::Text& caption = UiFactory::Label(card, "CompletePointsCaption", "POINTS",
                                             UiFactory::SmallSize, UiFactory::Ink, true);
    UiFactory::Place(caption.GetGameObject(), Top, Top, Top, {0, -440}, {600, 50});
    engine::GameObject& star = card.CreateChild("CompleteStar");
    UiFactory::Place(star, Top, Top, Top, {-170, -500}, {110, 110});
    UiFactory::AddImage(star, "star", Hex(UiFactory::SunYellow));
    engine::Text& points = UiFactory::Label(card, "CompletePoints", "0", 96, UiFactory::Ink, true,
                                            engine::Text::Alignment::MiddleLeft);
    // Centred 90 to the right and 340 wide, so the number begins at -80. The star ends at -115,
    // which leaves a gap of 35 whatever the number's length, because the text is left-aligned.
    UiFactory::Place(points.GetGameObject(), Top, Top, Top, {90, -495}, {340, 120});
    screen.gamePointsText = &points;

    engine::GameObject& track = card.CreateChild("CategoryProgress");
    UiFactory::Place(track, Top, Top, Top, {0, -680}, {760, 56});
    UiFactory::AddImage(track, "rounded-rect-24", Hex(UiFactory::Ink).WithAlpha(0.14f));
    engine::GameObject& fillArea = UiFactory::Node(track, "FillArea");
    engine::GameObject& fill = fillArea.CreateChild("Fill");
    // Anchored to the left edge over the full height with no width of its own, so the bar is empty
    // until the slider sizes it.
    UiFactory::Place(fill, {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0});
    UiFactory::AddImage(fill, "rounded-rect-24", Hex(UiFactory::SunYellow));
    auto& slider = track.AddComponentWith<engine::Slider>([&](engine::Slider& s) {
        s.fillRect = fill.GetComponent<engine::RectTransform>();
        // The slider only displays progress; the player must not be able to drag it.
        s.interactable = false;
    });
    screen.progressSlider = &slider;
    engine::Text& counts =
        UiFactory::Label(card, "LevelCounts", "", UiFactory::BodySize, UiFactory::Ink, true);
    UiFactory::Place(counts.GetGameObject(), Top, Top, Top, {0, -750}, {400, 60});
    screen.levelCounts = &counts;

    // The category reward: a coin that flies to the coin counter.
    engine::GameObject& reward = card.CreateChild("CategoryReward");
    UiFactory::Place(reward, Top, Top, Top, {-60, -840}, {110, 110});
    UiFactory::AddImage(reward, "coin", Hex(UiFactory::SunYellow));
    engine::Text& amount =
        UiFactory::Label(reward, "RewardAmount", "+10", UiFactory::ButtonSize, UiFactory::Ink, true,
                         engine::Text::Alignment::MiddleLeft);
    UiFactory::Place(amount.GetGameObject(), {1, 0.5f}, {1, 0.5f}, {0, 0.5f}, {20, 0}, {200, 80});
    // The amount is a child of the coin, so this one group fades them together.
    screen.coinContainer = &reward.AddComponent<engine::FadingGroup>();
    // Lies exactly over the reward coin but is its sibling, not its child. The coins animated
    // inside it are therefore unaffected when the reward's group fades.
    engine::GameObject& source = card.CreateChild("RewardCoins");
    UiFactory::Place(source, Top, Top, Top, {-60, -840}, {110, 110});
    if (counter != nullptr) {
        source.AddComponentWith<Rimlink::CoinController>([&](Rimlink::CoinController& coins) {
            coins.coinsText = counter->coinsText;
            coins.animateTo = counter->animateToMarker;
            coins.animationContainer = source.GetComponent<engine::RectTransform>();
        });
    }

    engine::Button& next = UiFactory::MakeButton(card, "CompleteContinueButton", "Continue",
                                                 UiFactory::ButtonStyle::Primary);
    UiFactory::Place(next.GetGameObject(), Bottom, Bottom, Bottom, {0, 60}, {760, 160});
    next.onClick.Add([] {
        if (GameManager::Exists()) {
            GameManager::Instance()->HideCompleteScreen();
        }
    });
    return screen;
}

void Fill(engine::Scene& scene, GameSceneShell::Parts& parts, const ShellParts::Context& context,
          const LetterMazeScene::Settings& settings) {
    engine::GameObject& content = *parts.content;
    auto* counter = parts.canvas->FindChild("CoinCounter")
                        ? parts.canvas->FindChild("CoinCounter")
                              ->GetComponent<Tilestack::CoinAnimationManager>()
                        : nullptr;

    // The screens are built before the manager because it takes pointers to the board, the answer
    // rows and several labels.
    UIScreenMain& main = BuildMain(content);
    UIScreenCategories& categories = BuildCategories(content, context);
    UIScreenCategoryLevels& levels = BuildCategoryLevels(content, context);
    GameParts game = BuildGame(content);
    UIScreenCompleteOverlay& complete = BuildComplete(content, counter);

    LetterMazeCatalogue catalogue;
    // A catalogue given in the settings wins even if it is empty. Otherwise the shipped one is
    // read, and if the engine offers no Resources service the catalogue stays empty and the scene
    // is still built.
    if (settings.catalogue) {
        catalogue = *settings.catalogue;
    } else if (const auto* resources = scene.GetEngine().Services().Find<engine::Resources>()) {
        catalogue = LetterMazeCatalogue::Load(*resources);
    }

    const TutorialData tutorial =
        TutorialData::Load(scene.GetEngine().Services().Find<engine::Resources>());

    engine::GameObject& managerObject = scene.CreateObject("GameManager");
    auto& manager = managerObject.AddComponentWith<GameManager>([&](GameManager& m) {
        m.adLevelCompleteAmount = settings.adLevelCompleteAmount;
        m.startingHints = settings.startingHints;
        m.letterBoard = game.board;
        m.letterMaze = game.maze;
        // The lists are moved because the local catalogue is not used after this block. The two
        // daily strings are separate members, so they can still be copied after the moves.
        m.categoryInfos = std::move(catalogue.categories);
        m.dailyPuzzles = std::move(catalogue.dailyPuzzles);
        m.dailyPuzzleIcon = catalogue.dailyPuzzleIcon;
        m.dailyPuzzleDisplayName = catalogue.dailyPuzzleDisplayName;
        m.ListOfCategoriesSprite = std::move(catalogue.pictures);
        m.hintCostText = game.hintLabel;
        m.wordHandler = game.wordHandler;
        m.tutorialContainer = game.screen->GetGameObject().GetComponent<engine::RectTransform>();
        m.tutorialDelay = tutorial.tutorialDelay;
        const engine::Handle<engine::GameObject> screen(&game.screen->GetGameObject());
        // The tutorial data is captured by value because the local one ends with Fill, while the
        // manager keeps this template. The hand is created on the game screen.
        m.tutorialHandTemplate = [screen, tutorial]() -> engine::GameObject* {
            return screen ? &tutorial.MakeHand(*screen) : nullptr;
        };
        const engine::Handle<engine::GameObject> owner(&managerObject);
        // New tiles start as inactive children of the manager's object, so they belong to no board
        // until they are given another parent.
        m.letterTileTemplate = [owner]() -> engine::GameObject* {
            return owner ? &W::LetterTileObject(*owner) : nullptr;
        };
    });
    // Set here and not where the maze is created, because the layer for flying letters is added at
    // the very end of BuildGame, after the maze.
    game.maze->animationContainer = game.screen->GetGameObject()
                                        .FindChild("FlyingLetters")
                                        ->GetComponent<engine::RectTransform>();
    Bind(*game.hint, manager, [](GameManager& m) { m.DisplayNextHint(); });

    scene.CreateObject("UIScreenController")
        .AddComponentWith<UIScreenController>([&](UIScreenController& controller) {
            // Needs all the screens, so it comes last. Each one already carries the id that
            // MakeScreen gave it; a new screen has to be added to this list as well.
            controller.uiScreens = {&main, &categories, &levels, game.screen, &complete};
            controller.shareButton = &game.share->GetGameObject();
        });
}

} // namespace

void LetterMazeScene::Build(engine::Scene& scene, const ShellParts::Context& context) {
    // The defaults mean the shipped catalogue, no starting hints and an adLevelCompleteAmount of
    // 3.
    Build(scene, context, Settings{});
}

void LetterMazeScene::Build(engine::Scene& scene, const ShellParts::Context& context,
                            const Settings& settings) {
    // The callback refers to this function's arguments, so it has to run before the shell's Build
    // returns. It adds nothing to the list of popups.
    GameSceneShell::Build(scene, context, "Letter Maze",
                          [&](GameSceneShell::Parts& parts, std::vector<PopupInfo>&) {
                              Fill(scene, parts, context, settings);
                          });
}

} // namespace Larkspur::Quillgrove
