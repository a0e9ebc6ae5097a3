/*
 * Plays levels through a MazeScene and then reads the widgets of the completion overlay and the
 * home screen. Each test builds its own scene and moves time on in steps, so texts and slider
 * values are read at chosen moments of the animation. Finished levels are either played or written
 * straight into the manager's CompletedLevels map, under ids of the form category_index. The coin
 * total is static, so the reward test sets it before it plays.
 */
#include "games/quillgrove/UIScreenCompleteOverlay.h"

#include "app/CoinsManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/FadingGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "games/quillgrove/MazeTestKit.h"
#include "games/quillgrove/UIScreenMain.h"
#include "games/quillgrove/Utilities.h"

#include <gtest/gtest.h>

namespace {

using Larkspur::Quillgrove::UIScreenCompleteOverlay;
using Larkspur::Quillgrove::UIScreenMain;
using Larkspur::Quillgrove::Utilities;
using maze_testing::MazeScene;
using maze_testing::UIScreenController;

// The cast is unchecked and the pointer is dereferenced at once, so the scene must have registered
// a UIScreenCompleteOverlay under CompleteScreenId.
UIScreenCompleteOverlay& Overlay(MazeScene& maze) {
    return static_cast<UIScreenCompleteOverlay&>(
        *maze.Screens().GetScreenInfo(UIScreenController::CompleteScreenId));
}

TEST(UIScreenCompleteOverlayTest, AFirstCompletionCountsUpAndARepeatDoesNot) {
    MazeScene maze;
    maze.Play("Level1", 0);
    ASSERT_TRUE(maze.Trace("AB"));
    maze.Seconds(0.5f);
    ASSERT_TRUE(maze.Trace("CD"));
    maze.Seconds(0.45f); // the letters have landed: the overlay comes in
    UIScreenCompleteOverlay& overlay = Overlay(maze);
    // The list holds one id, so the level's end replaces the game screen instead of stacking on
    // it.
    EXPECT_EQ(maze.Screens().CurrentScreenIds(), std::vector<std::string>{"complete"});
    EXPECT_EQ(overlay.gamePointsText->GetText(), "0"); // 4 to come, after the lead-in
    maze.Seconds(1.2f);
    EXPECT_EQ(overlay.gamePointsText->GetText(), "4");
    EXPECT_EQ(overlay.levelCounts->GetText(), "1/10");
    // One finished level of ten puts the slider at 1 / 10 = 0.1.
    EXPECT_FLOAT_EQ(overlay.progressSlider->Value(), 0.1f);
    EXPECT_TRUE(overlay.progressSlider->GetGameObject().ActiveSelf());

    maze.Play("Level1", 0);
    maze.FinishLevel();
    // Read before any time passes and again after 1.2 s: a count that restarted from 0 would fail
    // here, and points added twice would fail below.
    EXPECT_EQ(overlay.gamePointsText->GetText(), "4");
    maze.Seconds(1.2f);
    EXPECT_EQ(overlay.gamePointsText->GetText(), "4");
    EXPECT_FALSE(overlay.progressSlider->GetGameObject().ActiveSelf());
}

TEST(UIScreenCompleteOverlayTest, TheTenthLevelFillsTheBarAndFliesTheReward) {
    MazeScene maze;
    // Marks indices 0 to 8, so playing index 9 completes the tenth level and the bar reaches 10 /
    // 10.
    for (int i = 0; i < 9; ++i) {
        maze.Manager().CompletedLevels[Utilities::FormatBoardId("Level1", i)] = true;
    }
    // A known start makes the reward visible as a difference: 20 + 10 = 30 at the end.
    CoinsManager::NumCoins = 20;
    maze.Play("Level1", 9);
    maze.FinishLevel();
    UIScreenCompleteOverlay& overlay = Overlay(maze);
    EXPECT_TRUE(overlay.coinContainer->GetGameObject().ActiveSelf());
    maze.Seconds(2.5f);
    EXPECT_EQ(overlay.levelCounts->GetText(), "10/10");
    EXPECT_FLOAT_EQ(overlay.progressSlider->Value(), 1.0f);
    EXPECT_FALSE(overlay.coinContainer->GetGameObject().ActiveSelf());
    EXPECT_EQ(CoinsManager::NumCoins, 30);
}

TEST(UIScreenCompleteOverlayTest, TheHomeScreenOffersTheFirstUnfinishedLevel) {
    MazeScene maze;
    auto& main = static_cast<UIScreenMain&>(*maze.Screens().GetScreenInfo("main"));
    EXPECT_EQ(main.gamePointsText->GetText(), "0");
    EXPECT_EQ(main.continueBtnTopText->GetText(), "LEVEL 1");
    for (int i = 0; i < 10; ++i) {
        maze.Manager().CompletedLevels[Utilities::FormatBoardId("Level1", i)] = true;
    }
    // With all ten of Level1 done and index 0 of Level2 too, the first gap is Level2 at index 1.
    maze.Manager().CompletedLevels["Level2_0"] = true;
    // The map was changed directly, so the screen is shown again before its texts are read.
    maze.Screens().Show("main");
    EXPECT_EQ(main.continueBtnTopText->GetText(), "LEVEL 2");
    EXPECT_EQ(main.continueBtnCategory, "Level2");
    EXPECT_EQ(main.continueBtnLevelIndex, 1);
    main.OnContinueButtonClicked();
    EXPECT_EQ(maze.Manager().ActiveBoardState()->wordBoardId, "Level2_1");
}

} // namespace
