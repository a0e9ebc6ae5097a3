/*
 * Drives the screen controller of a MazeScene through fades, overlays, an unknown id and the back
 * action. The list of current ids changes as soon as Show is called, while the alpha values follow
 * over a quarter of a second, so the tests check the two separately. Steps that depend on a
 * finished fade first wait 0.3 s, a little longer than the fade takes.
 */
#include "games/quillgrove/UIScreenController.h"

#include "engine/core/Log.h"
#include "engine/ui/FadingGroup.h"
#include "games/quillgrove/MazeTestKit.h"
#include "games/quillgrove/UIScreen.h"

#include <gtest/gtest.h>

namespace {

using maze_testing::MazeScene;
using maze_testing::UIScreenController;
using Ids = std::vector<std::string>;

// The id must belong to a registered screen, because the result of the lookup is dereferenced
// without a check.
float Alpha(UIScreenController& screens, std::string_view id) {
    return screens.GetScreenInfo(id)->canvasGroup->alpha;
}

TEST(UIScreenControllerTest, TheStartScreenIsShownAndTheOthersWaitFadedOut) {
    MazeScene maze;
    UIScreenController& screens = maze.Screens();
    EXPECT_EQ(screens.CurrentScreenIds(), Ids{"main"});
    EXPECT_FLOAT_EQ(Alpha(screens, "main"), 1.0f);
    for (const char* id : {"categories", "category_levels", "game", "complete"}) {
        const auto& group = *screens.GetScreenInfo(id)->canvasGroup;
        EXPECT_FLOAT_EQ(group.alpha, 0.0f) << id;
        EXPECT_FALSE(group.interactable) << id;
        EXPECT_FALSE(group.blocksRaycasts) << id;
        // Waiting screens stay active objects; alpha and the two input flags alone keep them out
        // of sight and out of reach.
        EXPECT_TRUE(screens.GetScreenInfo(id)->GetGameObject().ActiveSelf()) << id;
    }
}

TEST(UIScreenControllerTest, AFadeTakesAQuarterSecondAndBlocksTheBackKeyMeanwhile) {
    MazeScene maze;
    UIScreenController& screens = maze.Screens();
    int finished = 0;
    // The second argument chooses between a plain show (false) and an overlay (true); the callback
    // counts how often the fade reports its end.
    screens.Show(UIScreenController::CategoriesScreenId, false, [&] { ++finished; });
    EXPECT_EQ(screens.CurrentScreenIds(), Ids{"categories"});
    EXPECT_TRUE(screens.IsAnimating());
    maze.Frames(8); // 0.133 s
    // A fade of 0.25 s changes alpha by 4 per second, so 8 frames of 1/60 s give 8 * 4 / 60 =
    // 0.533, and the leaving screen stands at 0.467. One frame is worth 0.067, so the tolerance of
    // 0.01 catches a fade that is a single frame off.
    EXPECT_NEAR(Alpha(screens, "categories"), 8 * 4 / 60.0f, 0.01f);
    EXPECT_NEAR(Alpha(screens, "main"), 1 - 8 * 4 / 60.0f, 0.01f);
    EXPECT_FALSE(screens.GetScreenInfo("categories")->canvasGroup->interactable);
    EXPECT_TRUE(screens.IsAnimating()); // the back key waits for this
    // Sixteen frames make 0.267 s, just past the end of the fade.
    maze.Frames(8);
    EXPECT_FLOAT_EQ(Alpha(screens, "categories"), 1.0f);
    EXPECT_FLOAT_EQ(Alpha(screens, "main"), 0.0f);
    EXPECT_FALSE(screens.IsAnimating());
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(screens.GetScreenInfo("categories")->canvasGroup->interactable);
}

TEST(UIScreenControllerTest, OverlaysStackUntilTheNextPlainShow) {
    MazeScene maze;
    UIScreenController& screens = maze.Screens();
    screens.Show(UIScreenController::GameScreenId);
    screens.Show(UIScreenController::CompleteScreenId, true);
    EXPECT_EQ(screens.CurrentScreenIds(), (Ids{"game", "complete"}));
    maze.Seconds(0.3f);
    EXPECT_FLOAT_EQ(Alpha(screens, "game"), 1.0f); // still visible below
    screens.HideOverlay(UIScreenController::CompleteScreenId);
    maze.Seconds(0.3f);
    EXPECT_FLOAT_EQ(Alpha(screens, "complete"), 0.0f);
    // Hiding fades the overlay out but leaves its id in the list; the next plain Show is what
    // clears it.
    EXPECT_EQ(screens.CurrentScreenIds(), (Ids{"game", "complete"}));
    screens.Show(UIScreenController::MainScreenId);
    EXPECT_EQ(screens.CurrentScreenIds(), Ids{"main"});
}

TEST(UIScreenControllerTest, AnUnknownIdIsLoggedAndChangesNothing) {
    MazeScene maze;
    UIScreenController& screens = maze.Screens();
    // Drops entries logged while the scene was built, so that the last entry read below comes from
    // this Show.
    engine::Log::ClearRecent();
    screens.Show("nowhere");
    EXPECT_EQ(screens.CurrentScreenIds(), Ids{"main"});
    // Must be an ASSERT: calling back() on an empty list would be undefined.
    ASSERT_FALSE(engine::Log::Recent().empty());
    EXPECT_EQ(engine::Log::Recent().back().text,
              "[UIScreenController] No UIScreen exists with the id nowhere");
}

TEST(UIScreenControllerTest, BackGoesUpOneScreen) {
    MazeScene maze;
    UIScreenController& screens = maze.Screens();
    maze.Play("Level1", 0);
    maze.Seconds(0.3f);
    struct Step {
        Ids before, after;
    };
    // Each step starts where the one before it ended, so a wrong target also fails the next step's
    // first check.
    for (const Step& step :
         {Step{{"game"}, {"category_levels"}}, Step{{"category_levels"}, {"categories"}},
          Step{{"categories"}, {"main"}}}) {
        EXPECT_EQ(screens.CurrentScreenIds(), step.before);
        screens.BackOnLastScreen();
        // Lets the fade end before the next step, since the back action is held off while screens
        // animate.
        maze.Seconds(0.3f);
        EXPECT_EQ(screens.CurrentScreenIds(), step.after);
    }
    // The daily puzzle goes back to the home screen.
    maze.Manager().StartDailyPuzzle();
    // The same game screen is left as in the loop above, but the active board is now the daily
    // one, so the way back skips the level list and the categories.
    screens.Show(UIScreenController::GameScreenId);
    maze.Seconds(0.3f);
    screens.BackOnLastScreen();
    maze.Seconds(0.3f);
    EXPECT_EQ(screens.CurrentScreenIds(), Ids{"main"});
}

} // namespace
