/*
 * Exercises the letter board as a player would, by moving over tile centres and releasing.
 * UpdateSelection grows or shortens the path, and TrySelectWord then checks the word and clears
 * the selection whatever the outcome. The fixture plays one 3 x 3 level and collects each found
 * word through OnWordFound. Cells are numbered row by row from 0, so the O in the middle is cell
 * 4.
 */
#include "games/quillgrove/LetterBoard.h"

#include "games/quillgrove/MazeTestKit.h"

#include <gtest/gtest.h>

namespace {

using maze_testing::LetterTile;
using maze_testing::MazeScene;

// A 3 x 3 board:  C A T
//                 D O G
//                 P E N     words CAT, DOG, PEN, and A and TOE, which share tiles with them.
Larkspur::Quillgrove::LetterMazeCatalogue ThreeByThree() {
    // The board text has to be replaced before the scene is built from the catalogue.
    auto catalogue = maze_testing::SmallCatalogue(1, 1, 1);
    catalogue.categories[0].levelInfos[0].textAssets =
        "id,Level1,3,CAT_DOG_PEN_A_TOE,11C11A11T11D11O11G11P11E11N";
    return catalogue;
}

class LetterBoardTest : public ::testing::Test {
protected:
    LetterBoardTest() : maze(ThreeByThree()) {
        maze.Play("Level1", 0);
        maze.Frames(20); // the tiles have popped in
        // Added after Play has started the level, so `found` holds only words the test itself
        // traces. The alias `LetterBoard` may be used here although it is declared further down,
        // because a constructor body sees the whole class.
        board().OnWordFound.Add(
            [this](const std::string& word, const LetterBoard::Tiles&, bool all) {
                found.push_back(word);
                allFound = all;
            });
    }
    using LetterBoard = Larkspur::Quillgrove::LetterBoard;
    LetterBoard& board() { return maze.Board(); }
    // Every cell of this board has a letter, so the tile can be dereferenced without a check.
    engine::Vector2 centre(int cell) { return MazeScene::Centre(*board().letterTiles[cell]); }
    // Half the edge of a hit square, in screen units.
    float half() { return board().currentTileSize * board().tileTouchOffset * 0.5f; }

    MazeScene maze;
    std::vector<std::string> found;
    // The flag that came with the latest found word, not a state read from the board.
    bool allFound = false;
};

TEST_F(LetterBoardTest, OnlyPointsInsideAHitSquareSelect) {
    struct Case {
        const char* what;
        float dx, dy, offset;
        bool selects;
    };
    // `dx` and `dy` are fractions of the half edge at offset 0.8.
    const Case cases[] = {
        {"centre", 0, 0, 0.8f, true},
        {"just inside", 0.99f, -0.99f, 0.8f, true},
        {"just outside", 1.001f, 0, 0.8f, false},
        {"in the gap between tiles", 1.2f, 0, 0.8f, false},
        {"the gap, with wider squares", 1.2f, 0, 1.0f, true},
    };
    for (const Case& c : cases) {
        board().tileTouchOffset = 0.8f;
        // Measured at 0.8 before the case's own offset is set. At offset 1.0 the half edge is 1.25
        // times this, so a point at 1.2 falls inside.
        const float h = half();
        board().tileTouchOffset = c.offset;
        board().UpdateSelection(centre(4) + engine::Vector2{c.dx * h, c.dy * h});
        EXPECT_EQ(board().selectedWord, c.selects ? "O" : "") << c.what;
        // A lone O is no word, so the release just clears the path for the next case.
        board().TrySelectWord();
        EXPECT_EQ(board().selectedWord, "");
    }
}

TEST_F(LetterBoardTest, ThePathGrowsThroughNeighboursAndSlidesBack) {
    struct Case {
        const char* what;
        std::vector<int> cells;
        std::string selected;
    };
    // In {0, 1, 4, 0, 1} the path C, A, O ignores the return to C, since that is not the
    // second-to-last tile. Moving onto A then removes the O and leaves "CA".
    const Case cases[] = {
        {"a column", {0, 3, 6}, "CDP"},
        {"diagonals and bends", {0, 4, 8, 5}, "CONG"},
        {"a tile two cells away adds nothing", {0, 2}, "C"},
        {"then a neighbour of the last goes on", {0, 2, 1}, "CA"},
        {"back onto the second-to-last removes the last", {0, 1, 2, 1}, "CA"},
        {"back onto the first of three does nothing", {0, 3, 6, 0}, "CDP"},
        {"other selected tiles are not taken again", {0, 1, 4, 0}, "CAO"},
        {"then back onto the second-to-last", {0, 1, 4, 0, 1}, "CA"},
        {"sliding back twice", {0, 1, 2, 1, 0}, "C"},
    };
    for (const Case& c : cases) {
        for (int cell : c.cells) {
            board().UpdateSelection(centre(cell));
        }
        EXPECT_EQ(board().selectedWord, c.selected) << c.what;
        // Counts the tiles' own flags, so a letter dropped from the word must have its tile
        // deselected as well.
        std::size_t selectedTiles = 0;
        for (const auto& tile : board().letterTiles) {
            selectedTiles += tile && tile->Selected() ? 1 : 0;
        }
        EXPECT_EQ(selectedTiles, c.selected.size()) << c.what;
        // Words are checked on release only: {0, 1, 2, 1} passes through CAT but ends as "CA", so
        // no tile gets used up for later cases.
        board().TrySelectWord();
    }
    EXPECT_TRUE(found.empty());
}

TEST_F(LetterBoardTest, ReleasingSpellsAWordOnceAndAlwaysClearsTheSelection) {
    std::vector<std::string> changes;
    int resets = 0;
    board().OnSelectedWordChanged.Add([&](const std::string& word) { changes.push_back(word); });
    board().OnResetBoard.Add([&] { ++resets; });

    maze.Drag({0, 1, 2}); // CAT
    EXPECT_EQ(found, std::vector<std::string>{"CAT"});
    // The final empty string comes from the release, which clears the word after it is found.
    EXPECT_EQ(changes, (std::vector<std::string>{"C", "CA", "CAT", ""}));
    EXPECT_EQ(resets, 1);
    for (int cell : {0, 1, 2}) {
        EXPECT_TRUE(board().letterTiles[cell]->Found());
        EXPECT_FALSE(board().letterTiles[cell]->Selected());
    }
    maze.Seconds(0.5f);

    // A found tile cannot be selected again; a word found already is refused.
    board().UpdateSelection(centre(1));
    EXPECT_EQ(board().selectedWord, "");
    maze.Drag({3, 4, 5}); // DOG
    maze.Drag({3, 4, 5});
    EXPECT_EQ(found, (std::vector<std::string>{"CAT", "DOG"}));
    EXPECT_EQ(board().selectedWord, "");
    // One reset for each of the three drags, including the repeat that selected nothing.
    EXPECT_EQ(resets, 3);
}

TEST_F(LetterBoardTest, AOneLetterWordIsFoundByATap) {
    maze.Drag({1}); // A
    EXPECT_EQ(found, std::vector<std::string>{"A"});
    // The other words' tiles are still on the board.
    EXPECT_FALSE(allFound);
    maze.Drag({4}); // O is no word
    EXPECT_EQ(found.size(), 1u);
}

TEST_F(LetterBoardTest, TheWordThatUsesTheLastTilesReportsTheBoardDone) {
    for (const std::vector<int>& word : {std::vector<int>{0, 1, 2}, {3, 4, 5}}) {
        maze.Drag(word);
        EXPECT_FALSE(allFound);
        maze.Seconds(0.5f);
    }
    maze.Drag({6, 7, 8}); // PEN
    EXPECT_EQ(found.back(), "PEN");
    // A and TOE were never traced themselves; their tiles went with the three longer words, and
    // the board still counts as done.
    EXPECT_TRUE(allFound);
}

TEST_F(LetterBoardTest, GetTransformsPointsTheTutorialAtTilesStillOnTheBoard) {
    // Lower case matches too, and the targets come back in the order of the letters asked for.
    const auto targets = board().GetTransforms({"c", "A", "t"});
    ASSERT_TRUE(targets.has_value());
    EXPECT_EQ((*targets)[0],
              board().letterTiles[0]->GetGameObject().GetComponent<engine::RectTransform>());
    EXPECT_EQ((*targets)[2],
              board().letterTiles[2]->GetGameObject().GetComponent<engine::RectTransform>());
    // The board has no B, and one letter without a tile voids the whole answer instead of
    // shortening it.
    EXPECT_FALSE(board().GetTransforms({"B", "E", "A", "R"}).has_value());
    maze.Drag({1}); // A leaves the board
    // The board's only A is gone, and found tiles are not offered as targets.
    EXPECT_FALSE(board().GetTransforms({"A"}).has_value());
}

TEST_F(LetterBoardTest, ThePathIsDrawnThinnerOnLargerBoards) {
    for (int cell : {0, 1, 5}) {
        board().UpdateSelection(centre(cell));
    }
    int shown = 0;
    for (const auto& segment : board().lineSegmentPool->instantiatedObjects) {
        // The pool keeps unused segments as inactive objects, so only active ones belong to the
        // path.
        if (segment->ActiveSelf()) {
            ++shown;
            const auto* rect = segment->GetComponent<engine::RectTransform>();
            // On this board n is 3, which gives a scale of 1.
            EXPECT_FLOAT_EQ(rect->localScale.x, 1.0f); // s = 3 / n
        }
    }
    // Three tiles are joined by two segments.
    EXPECT_EQ(shown, 2);
    ASSERT_TRUE(board().lineEnd);
    EXPECT_TRUE(board().lineEnd->ActiveSelf());
    board().TrySelectWord();
    EXPECT_FALSE(board().lineEnd->ActiveSelf());
    // After the release the pooled segments still exist but are switched off.
    for (const auto& segment : board().lineSegmentPool->instantiatedObjects) {
        EXPECT_FALSE(segment->ActiveSelf());
    }
}

} // namespace
