/*
 * Checks the level list of one category: which items are ticked, open or locked, what their labels
 * say and what a click does. Progress is written straight into the manager's CompletedLevels, then
 * Open shows the screen, and Types reads the item states back from the object pool. Progress and
 * the debug switch are set before Open so that the list is built from them.
 */
#include "games/quillgrove/UIScreenCategoryLevels.h"

#include "app/DebugModeData.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "games/quillgrove/LevelListItem.h"
#include "games/quillgrove/MazeTestKit.h"
#include "games/quillgrove/Utilities.h"

#include <gtest/gtest.h>

namespace {

using Larkspur::Quillgrove::LevelListItem;
using Larkspur::Quillgrove::UIScreenCategoryLevels;
using Larkspur::Quillgrove::Utilities;
using maze_testing::MazeScene;
using maze_testing::UIScreenController;
using Type = LevelListItem::Type;

class UIScreenCategoryLevelsTest : public ::testing::Test {
protected:
    std::vector<Type> Types() {
        std::vector<Type> types;
        // The pool may hold spare inactive objects, so these are left out. The rest are taken in
        // pool order, which the tests use as level order.
        for (const auto& object : Screen().levelItemObjectPool->instantiatedObjects) {
            if (object->ActiveSelf()) {
                types.push_back(object->GetComponent<LevelListItem>()->type);
            }
        }
        return types;
    }
    UIScreenCategoryLevels& Screen() {
        // An unchecked cast: it relies on this id belonging to the category levels screen.
        return static_cast<UIScreenCategoryLevels&>(
            *maze.Screens().GetScreenInfo(UIScreenController::CategoryLevelsScreenId));
    }
    void Open() {
        // The category name is wrapped as a std::string because std::any remembers the exact type;
        // a bare literal would be stored as a const char*.
        maze.Screens().Show(UIScreenController::CategoryLevelsScreenId, false, {},
                            std::any(std::string("Level1")));
        maze.Seconds(0.3f);
    }
    // One category of ten levels and a single daily puzzle.
    MazeScene maze{maze_testing::SmallCatalogue(1, 10, 1)};
};

TEST_F(UIScreenCategoryLevelsTest, DoneLevelsAreTickedTheNextOpenAndTheRestLocked) {
    for (int i : {0, 1}) {
        maze.Manager().CompletedLevels[Utilities::FormatBoardId("Level1", i)] = true;
    }
    Open();
    std::vector<Type> expected = {Type::Completed, Type::Completed, Type::Normal};
    // Pads the three entries with seven locked ones to match the ten levels.
    expected.resize(10, Type::Locked);
    EXPECT_EQ(Types(), expected);
    EXPECT_EQ(Screen().levelText->GetText(), "Level 1");
    const auto* item =
        Screen().levelItemObjectPool->instantiatedObjects[2]->GetComponent<LevelListItem>();
    // Made from the level id "Level1_Theme_2", in capitals and with spaces for the underscores.
    EXPECT_EQ(item->levelText->GetText(), "LEVEL1 THEME 2");
    EXPECT_TRUE(item->GetGameObject().Name() == "LevelItem2");

    // A locked level ignores its click; an open one starts.
    Screen().levelItemObjectPool->instantiatedObjects[5]->GetComponent<LevelListItem>()->OnClick();
    EXPECT_EQ(maze.Manager().ActiveBoardState(), nullptr);
    Screen().levelItemObjectPool->instantiatedObjects[2]->GetComponent<LevelListItem>()->OnClick();
    // An assertion, because the next line dereferences the board state.
    ASSERT_NE(maze.Manager().ActiveBoardState(), nullptr);
    EXPECT_EQ(maze.Manager().ActiveBoardState()->wordBoardId, "Level1_2");
}

TEST_F(UIScreenCategoryLevelsTest, TheDebugSwitchShowsEveryLevelOpen) {
    maze.Manager().CompletedLevels["Level1_0"] = true;
    maze.context.debugModeData->IsDebugMode = true;
    Open();
    // The completed level 0 also shows as Normal here, so the switch overrides ticks as well as
    // locks.
    EXPECT_EQ(Types(), std::vector<Type>(10, Type::Normal));
    maze.context.debugModeData->IsDebugMode = false;
}

} // namespace
