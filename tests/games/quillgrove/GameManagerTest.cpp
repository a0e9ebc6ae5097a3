/*
 * Plays whole levels through the game manager and checks what they leave in its public state:
 * points, coins, hints, open categories, saved boards and the shown screen. Tests build their own
 * MazeScene, start a level, finish it or trace words, and let frames or seconds pass where a
 * screen, popup or timer has to catch up. Relaunch stands for closing and reopening the game, so
 * the manager is fetched again after it. Coins live in a static member, so tests that count them
 * set a starting amount first.
 */
#include "games/quillgrove/GameManager.h"

#include "app/CoinsManager.h"
#include "app/PopupManager.h"
#include "engine/core/GameObject.h"
#include "games/quillgrove/DailyPuzzleButton.h"
#include "games/quillgrove/MazeTestKit.h"
#include "games/quillgrove/Utilities.h"
#include "services/AnalyticsHelper.h"

#include <gtest/gtest.h>

namespace {

using Larkspur::Quillgrove::TileState;
using Larkspur::Quillgrove::Utilities;
using maze_testing::GameManager;
using maze_testing::MazeScene;
using maze_testing::UIScreenController;

TEST(GameManagerTest, AFreshInstallOpensTheFirstCategoryAndOffersTheDailyPuzzle) {
    MazeScene maze;
    GameManager& manager = maze.Manager();
    EXPECT_TRUE(manager.categoryInfos[0].isOpenned);
    EXPECT_FALSE(manager.categoryInfos[1].isOpenned);
    // An empty category means that no level is active.
    EXPECT_EQ(manager.ActiveCategory, "");
    EXPECT_EQ(manager.GamePoints(), 0);
    EXPECT_EQ(manager.CurrentHints, manager.startingHints);
    // No daily puzzle has been drawn yet; a drawn one has an index of 0 or more.
    EXPECT_EQ(manager.ActiveDailyPuzzleIndex, -1);
    EXPECT_TRUE(manager.IsDailyPuzzleAvailable());
    EXPECT_EQ(maze.Screens().CurrentScreenIds(), std::vector<std::string>{"main"});
}

// First and repeat completion of one level, and what each leaves behind.
TEST(GameManagerTest, OnlyAFirstCompletionScoresAndShowsProgress) {
    MazeScene maze;
    GameManager& manager = maze.Manager();
    struct Round {
        int points, earned;
        bool progress;
    };
    // Both rounds play the same level. `points` is the running total, so the replay keeps it at 4,
    // while `earned` belongs to the round and drops from 2 to 0.
    for (const Round expected : {Round{4, 2, true}, Round{4, 0, false}}) {
        // Finishing moves the manager on to level 1, so the second round has to ask for level 0
        // again.
        maze.Play("Level1", 0);
        maze.FinishLevel();
        EXPECT_EQ(manager.GamePoints(), expected.points);
        EXPECT_EQ(manager.EarnedCoins, expected.earned);
        EXPECT_EQ(manager.CurrentLevelProgress, expected.progress);
        EXPECT_EQ(AnalyticsHelper::IQ, expected.points);
        EXPECT_TRUE(manager.CompletedLevels.at("Level1_0"));
        // A finished board's saved state is dropped, so a replay starts from a fresh one.
        EXPECT_EQ(manager.SavedBoardStates.count("Level1_0"), 0u);
        EXPECT_EQ(maze.Screens().CurrentScreenIds(), std::vector<std::string>{"complete"});
        // The next level waits behind the overlay.
        EXPECT_EQ(manager.ActiveCategory, "Level1");
        EXPECT_EQ(manager.ActiveLevelIndex, 1);
        ASSERT_NE(manager.ActiveBoardState(), nullptr);
        EXPECT_EQ(manager.ActiveBoardState()->wordBoardId, "Level1_1");
    }
}

TEST(GameManagerTest, TheTenthLevelPaysTheRewardAndOpensTheNextCategory) {
    MazeScene maze;
    GameManager& manager = maze.Manager();
    // Marks indexes 0 to 8 as done without playing them, which leaves index 9 as the one that
    // completes the category.
    for (int i = 0; i < 9; ++i) {
        manager.CompletedLevels[Utilities::FormatBoardId("Level1", i)] = true;
    }
    CoinsManager::NumCoins = 50;
    const int hints = manager.CurrentHints;
    maze.Play("Level1", 9);
    maze.FinishLevel();
    // The category reward is 10 coins, 50 to 60, and one hint.
    EXPECT_EQ(CoinsManager::NumCoins, 60);
    EXPECT_EQ(manager.CurrentHints, hints + 1);
    EXPECT_EQ(manager.GetOpenLevelInCurrentCategory(), 0); // already the next category's count
    EXPECT_TRUE(manager.categoryInfos[1].isOpenned);
    EXPECT_EQ(manager.ActiveCategory, "Level2");
    EXPECT_EQ(manager.ActiveLevelIndex, 0);
    ASSERT_NE(manager.ActiveBoardState(), nullptr);
    EXPECT_EQ(manager.ActiveBoardState()->wordBoardId, "Level2_0");

    // Played again, the tenth level pays nothing more.
    maze.Play("Level1", 9);
    // The level is already among the completed ones, so neither coins nor hints move.
    maze.FinishLevel();
    EXPECT_EQ(CoinsManager::NumCoins, 60);
    EXPECT_EQ(manager.CurrentHints, hints + 1);
}

TEST(GameManagerTest, TheLastLevelOfTheLastCategoryLeadsToTheCategories) {
    MazeScene maze(maze_testing::SmallCatalogue(1, 2, 1));
    GameManager& manager = maze.Manager();
    // Level 0 stays unplayed: having no level after this one is enough to end the category,
    // whether or not the earlier ones are done.
    maze.Play("Level1", 1);
    maze.FinishLevel();
    // The daily puzzle after it is not the next category.
    EXPECT_EQ(manager.ActiveLevelIndex, -1);
    EXPECT_EQ(manager.ActiveCategory, "");
    EXPECT_FALSE(manager.GetCategoryInfo("DailyPuzzle")->isOpenned);
    // The categories screen comes up only once the complete screen is hidden, and the half second
    // lets the change finish.
    manager.HideCompleteScreen();
    maze.Seconds(0.5f);
    EXPECT_EQ(maze.Screens().CurrentScreenIds(), std::vector<std::string>{"categories"});
}

TEST(GameManagerTest, HintsRevealForCoinsOnlyWhileTheyLast) {
    MazeScene maze;
    GameManager& manager = maze.Manager();
    maze.Play("Level1", 0);
    // Exactly the price of one hint, so the first call empties the purse and the second cannot
    // pay.
    CoinsManager::NumCoins = manager.hintCost;
    manager.DisplayNextHint();
    EXPECT_EQ(CoinsManager::NumCoins, 0);
    ASSERT_EQ(manager.ActiveBoardState()->hintLettersShown.size(), 1u);
    // The first hint shows letter 0 of word 0.
    EXPECT_EQ(manager.ActiveBoardState()->hintLettersShown[0], std::make_pair(0, 0));

    manager.DisplayNextHint(); // too few coins
    EXPECT_EQ(manager.ActiveBoardState()->hintLettersShown.size(), 1u);
    // The popup is checked after two frames, not directly after the call.
    maze.Frames(2);
    EXPECT_TRUE(Larkspur::PopupManager::Instance()->IsOpen("not_enough_coins"));

    // Every letter shown: nothing more is taken.
    CoinsManager::NumCoins = 100;
    // The board has four letters and one is already shown. Three more at 10 coins each take 100
    // down to 70.
    for (int i = 0; i < 3; ++i) {
        manager.DisplayNextHint();
    }
    EXPECT_EQ(CoinsManager::NumCoins, 70);
    // There are coins enough for this fifth request, so only the lack of hidden letters keeps the
    // amount at 70.
    manager.DisplayNextHint();
    EXPECT_EQ(CoinsManager::NumCoins, 70);
    EXPECT_EQ(manager.ActiveBoardState()->hintLettersShown.size(), 4u);
}

TEST(GameManagerTest, ProgressSurvivesARelaunch) {
    MazeScene maze;
    maze.Play("Level1", 0);
    maze.FinishLevel();            // Level1_0 done; Level1_1 set up
    ASSERT_TRUE(maze.Trace("AB")); // part of Level1_1
    maze.Seconds(0.5f);
    CoinsManager::NumCoins = 40;
    // Word 0 is found already, so the hint goes to letter 0 of word 1, and the next index comes
    // back round to 0. Both values are checked after the relaunch.
    maze.Manager().DisplayNextHint();
    maze.Relaunch();

    GameManager& manager = maze.Manager();
    EXPECT_EQ(manager.GamePoints(), 4);
    EXPECT_TRUE(manager.CompletedLevels.at("Level1_0"));
    EXPECT_EQ(manager.ActiveCategory, "Level1");
    EXPECT_EQ(manager.ActiveLevelIndex, 1);
    const auto saved = manager.SavedBoardStates.find("Level1_1");
    // Fatal, because the lines below read through the iterator.
    ASSERT_NE(saved, manager.SavedBoardStates.end());
    EXPECT_EQ(saved->second.foundWords, (std::vector<bool>{true, false}));
    EXPECT_EQ(saved->second.tileStates[0], TileState::Found);
    EXPECT_EQ(saved->second.hintLettersShown, (std::vector<std::pair<int, int>>{{1, 0}}));
    EXPECT_EQ(saved->second.nextHintIndex, 0);
}

TEST(GameManagerTest, ABadSavedActiveLevelFallsBackToTheFirstCategory) {
    MazeScene maze;
    maze.Manager().ActiveCategory = "Level1";
    // Far beyond the levels of the category, so the relaunch cannot restore it.
    maze.Manager().ActiveLevelIndex = 42;
    maze.Relaunch();
    EXPECT_EQ(maze.Manager().ActiveCategory, "");
    // The fallback index is 0, not the -1 left after the last level of the last category.
    EXPECT_EQ(maze.Manager().ActiveLevelIndex, 0);
    EXPECT_TRUE(maze.Manager().categoryInfos[0].isOpenned);
}

// The daily puzzle is drawn once per calendar day: done at 23:59, it comes back at midnight.
TEST(GameManagerTest, TheDailyPuzzleComesBackAtMidnight) {
    using namespace std::chrono;
    // The second argument sets the scene's clock, here to one minute before midnight.
    MazeScene maze(maze_testing::SmallCatalogue(),
                   sys_days{year{2026} / 12 / 23} + hours{23} + minutes{59});
    GameManager& manager = maze.Manager();
    manager.StartDailyPuzzle();
    // Kept because the index may differ after the next draw, while the last check needs the id of
    // this puzzle.
    const int first = manager.ActiveDailyPuzzleIndex;
    ASSERT_GE(first, 0);
    EXPECT_TRUE(manager.IsDailyPuzzleActive());
    // The puzzle was started on the manager directly and not through Play, so the game screen has
    // to be shown by hand before the level can be finished.
    maze.Screens().Show(UIScreenController::GameScreenId);
    maze.Frames(3);
    const int hints = manager.CurrentHints;
    maze.FinishLevel();
    EXPECT_EQ(manager.CurrentHints, hints + 1);
    EXPECT_FALSE(manager.CurrentLevelProgress);
    // The next puzzle is due on the following calendar day, not 24 hours after this one.
    EXPECT_EQ(GameManager::FormatDate(manager.NextDailyPuzzleAt), "20261224");
    EXPECT_FALSE(manager.IsDailyPuzzleAvailable());
    EXPECT_EQ(manager.ActiveLevelIndex, -1);
    EXPECT_EQ(manager.GamePoints(), 0); // the daily puzzle pays a hint, not points

    const auto left = duration_cast<seconds>(manager.NextDailyPuzzleAt - manager.Now());
    // The clock started at 23:59 and a few frames have run, so at most 60 seconds remain.
    EXPECT_GT(left, seconds{0});
    EXPECT_LE(left, seconds{60});
    EXPECT_EQ(Larkspur::Quillgrove::DailyPuzzleButton::FormatCountdown(hours{1} + minutes{5} +
                                                                       seconds{9}),
              "01:05:09");

    // One second more than the longest possible wait, so midnight has passed however many frames
    // ran before.
    maze.Seconds(61);
    EXPECT_TRUE(manager.IsDailyPuzzleAvailable());
    manager.StartDailyPuzzle();
    ASSERT_NE(manager.ActiveBoardState(), nullptr);
    // The new puzzle starts with no words found, although the previous one was finished.
    EXPECT_EQ(manager.ActiveBoardState()->foundWords, (std::vector<bool>{false, false}));
    // Yesterday's puzzle is forgotten, even when the same one is drawn again.
    EXPECT_EQ(manager.CompletedLevels.count(Utilities::FormatBoardId("DailyPuzzle", first)), 0u);
}

// The remote level command: category number and the name of a level in it.
TEST(GameManagerTest, TheRemoteLevelCommandRewritesTheProgress) {
    MazeScene maze(maze_testing::SmallCatalogue(3, 10, 1));
    GameManager& manager = maze.Manager();
    // The command finds a level by its own `category` text, not by a board id such as "Level2_3".
    const std::string level3 = manager.categoryInfos[1].levelInfos[3].category;
    struct Case {
        int category;
        std::string level;
        int activeIndex, points;
        std::vector<bool> open;
        int completedInSecond;
    };
    // Every level up to the named one counts as done, at 4 points each. Level index 3 of category
    // 2 gives 10 + 4 levels and 56 points. An unknown name still opens category 2 but completes
    // nothing in it: 40 points and index -1. The first level of category 1 gives 4 points and
    // closes category 2 again.
    const Case cases[] = {
        {2, level3, 3, (10 + 4) * 4, {true, true, false}, 4},
        {2, "no such level", -1, 10 * 4, {true, true, false}, 0},
        {1, manager.categoryInfos[0].levelInfos[0].category, 0, 4, {true, false, false}, 0},
    };
    for (const Case& c : cases) {
        // Planted before every case in a category beyond the target; the count of 0 below shows
        // that the command wipes it instead of adding to it.
        manager.CompletedLevels["Level3_5"] = true;
        manager.ApplyRemoteProgress(c.category, c.level);
        EXPECT_EQ(manager.ActiveCategory, "Level" + std::to_string(c.category)) << c.level;
        EXPECT_EQ(manager.ActiveLevelIndex, c.activeIndex) << c.level;
        EXPECT_EQ(manager.GamePoints(), c.points) << c.level;
        for (std::size_t d = 0; d < c.open.size(); ++d) {
            EXPECT_EQ(manager.categoryInfos[d].isOpenned, c.open[d]) << c.level << " " << d;
        }
        EXPECT_EQ(manager.GetCompletedLevelCount(manager.categoryInfos[1]), c.completedInSecond);
        EXPECT_EQ(manager.GetCompletedLevelCount(manager.categoryInfos[2]), 0);
    }
    // A category that does not exist changes nothing.
    manager.ApplyRemoteProgress(9, level3);
    // Still the category set by the last case of the loop.
    EXPECT_EQ(manager.ActiveCategory, "Level1");
}

TEST(GameManagerTest, CheckBoardFindsWhetherEveryWordCanStillBeTraced) {
    MazeScene maze;
    GameManager& manager = maze.Manager();
    EXPECT_TRUE(manager.CheckBoard()); // no board
    maze.Play("Level1", 0);
    EXPECT_TRUE(manager.CheckBoard());
    // A reference to the live state, so the edits below are what CheckBoard sees.
    GameManager::BoardState& state = *manager.ActiveBoardState();
    state.tileStates[3] = TileState::Found; // D gone while CD is still to find
    EXPECT_FALSE(manager.CheckBoard());
    // With CD marked as found, its missing D no longer matters.
    state.foundWords[1] = true;
    EXPECT_TRUE(manager.CheckBoard());
}

TEST(GameManagerTest, AMissingBoardIsLoggedAndTheLevelDoesNotStart) {
    auto catalogue = maze_testing::SmallCatalogue(1, 2, 1);
    // Level 1 has no board text at all, while level 0 gets a text that stops before its cells.
    // Both must leave no active board and no saved state behind.
    catalogue.categories[0].levelInfos[1].textAssets = std::nullopt;
    catalogue.categories[0].levelInfos[0].textAssets = "id,Level1,2,AB";
    MazeScene maze(catalogue);
    GameManager& manager = maze.Manager();
    for (int level : {0, 1}) {
        manager.StartLevel("Level1", level);
        EXPECT_EQ(manager.ActiveBoardState(), nullptr) << level;
        EXPECT_EQ(manager.SavedBoardStates.size(), 0u) << level;
    }
}

// The first level's hand shows BEAR after the player has been idle for the tutorial delay.
TEST(GameManagerTest, TheTutorialHandWaitsForAnIdlePlayer) {
    auto catalogue = maze_testing::SmallCatalogue(1, 2, 1);
    for (auto& level : catalogue.categories[0].levelInfos) {
        // Both levels get the same board, so only a level's place in the category can explain why
        // one shows the hand and the other doesn't.
        level.textAssets = "id,Level1,2,BE_AR,11B11E11A11R";
    }
    MazeScene maze(catalogue);
    engine::GameObject& game = maze.Screens().GetScreenInfo("game")->GetGameObject();
    // Searches afresh at each call, since the hand comes and goes during the test.
    const auto hands = [&] { return game.FindChild("TutorialHand") != nullptr; };
    maze.Play("Level1", 1);
    // Longer than the delay that brings up the hand on level 0 below, so its absence here is not a
    // matter of time.
    maze.Seconds(3.5f);
    EXPECT_FALSE(hands()); // only on the first level of the first category

    maze.Play("Level1", 0);
    // No hand after 2.5 seconds but one after 3.5, which brackets the delay.
    maze.Seconds(2.5f);
    EXPECT_FALSE(hands());
    maze.Seconds(1.0f);
    EXPECT_TRUE(hands());
    maze.Board().UpdateSelection(MazeScene::Centre(*maze.Tiles()[0])); // the player moves
    maze.Frames(2);
    EXPECT_FALSE(hands());
    // Releasing the single B spells no word, and the idle time starts over.
    maze.Board().TrySelectWord();
    maze.Seconds(3.5f);
    EXPECT_TRUE(hands());
}

} // namespace
