/*
 * Runs the board generator directly on the test's own thread and checks the shape of its boards,
 * its repeatability and the ways a search can end. The random source is seeded on the board before
 * the call, and the limits passed in decide when the search gives up. Finished boards are also
 * written in the board file format and passed to the authoring check, where an empty optional
 * means that no problem was found.
 */
#include "games/quillgrove/WordBoardGenerator.h"

#include "tools/LetterMazeBoardFile.h"

#include <gtest/gtest.h>
#include <numeric>

namespace {

using Larkspur::Quillgrove::WordBoard;
using Larkspur::Quillgrove::WordBoardGenerator;
using Outcome = WordBoardGenerator::Outcome;
using State = WordBoard::BoardState;

// For words that finish without a step limit. A search that does not finish is recorded as a
// failure, but the board is still returned.
WordBoard Generate(const std::vector<std::string>& words, int seed,
                   const WordBoardGenerator::Limits& limits = {}) {
    WordBoard board;
    board.words = words;
    board.randSeed = seed;
    // The generator draws from rand; randSeed only records the number, so both have to be set.
    board.rand.Seed(static_cast<std::uint32_t>(seed));
    EXPECT_EQ(WordBoardGenerator::Generate(board, words, limits), Outcome::Finished);
    return board;
}

// Large boards can search for a long time on an unlucky seed; those move on to the next seed.
WordBoard GenerateWithinSteps(const std::vector<std::string>& words, int seed) {
    WordBoardGenerator::Limits limits;
    limits.maxSteps = 2'000'000;
    // Seed 1 is followed by 1001, 2001 and so on, which keeps the fallbacks clear of the seeds 1
    // to 25 used by the shape test. The loop has no other end than a finished board.
    for (int next = seed;; next += 1000) {
        // A fresh board for each try, so nothing of an abandoned search carries over.
        WordBoard board;
        board.words = words;
        board.rand.Seed(static_cast<std::uint32_t>(next));
        if (WordBoardGenerator::Generate(board, words, limits) == Outcome::Finished) {
            return board;
        }
    }
}

// Words and the shape their letter count must produce; both extra counts are zero when the letters
// fill the square exactly.
struct ShapeCase {
    const char* name;
    std::vector<std::string> words;
    int size;
    int inLastRow;    // shape cells in the last row, columns 0 .. n - 2
    int inLastColumn; // shape cells in the last column, rows 0 .. n - 2
};

class GeneratorShapeTest : public ::testing::TestWithParam<ShapeCase> {};

// The shape is the top-left square plus extra cells, the last row first; every shape cell holds
// one letter, and the board passes the authoring check.
TEST_P(GeneratorShapeTest, FillsTheSmallestSquareFromTheTopLeft) {
    const ShapeCase& shape = GetParam();
    for (int seed = 1; seed <= 25; ++seed) {
        const WordBoard board = GenerateWithinSteps(shape.words, seed);
        ASSERT_EQ(board.boardState.load(), State::DoneSuccess) << seed;
        ASSERT_EQ(board.size, shape.size);
        ASSERT_EQ(board.wordTiles.size(), static_cast<std::size_t>(shape.size * shape.size));
        const int n = board.size;
        // f is the side of the completely filled square. Thirteen letters need n = 4 and f = 3: 9
        // cells in the square, 3 in the last row and 1 in the last column. Sixteen letters fill
        // the board, so f = n = 4.
        const int f = shape.inLastRow == 0 && shape.inLastColumn == 0 ? n : n - 1;
        int lastRow = 0, lastColumn = 0;
        for (int i = 0; i < n * n; ++i) {
            const auto& tile = board.wordTiles[i];
            EXPECT_EQ(tile.used, tile.hasLetter) << "cell " << i << ", seed " << seed;
            if (board.Row(i) < f && board.Column(i) < f) {
                EXPECT_TRUE(tile.used) << "cell " << i << ", seed " << seed;
            }
            // Each condition adds 0 or 1. The f < n part keeps both counts at zero on a full
            // board, whose last row and column belong to the square.
            lastRow += tile.used && board.Row(i) == n - 1 && board.Column(i) < n - 1 && f < n;
            lastColumn += tile.used && board.Column(i) == n - 1 && board.Row(i) < n - 1 && f < n;
            // The corner stays empty on a board that is not full: the square and the two edges
            // already hold n * n - 1 letters, and one more would fill the board.
            EXPECT_FALSE(f < n && board.Row(i) == n - 1 && board.Column(i) == n - 1 && tile.used);
        }
        EXPECT_EQ(lastRow, shape.inLastRow) << seed;
        EXPECT_EQ(lastColumn, shape.inLastColumn) << seed;
        const std::optional<std::string> problem = glyphgarden::tools::LetterMazeBoardFile::Check(
            glyphgarden::tools::LetterMazeBoardFile::Format(board, "x"));
        EXPECT_EQ(problem, std::nullopt) << seed;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, GeneratorShapeTest,
    ::testing::Values(
        ShapeCase{"OneLetter", {"A"}, 1, 0, 0}, ShapeCase{"FiveLetters", {"STORM"}, 3, 1, 0},
        ShapeCase{"NineLettersFillThreeByThree", {"CAT", "DOG", "PUP"}, 3, 0, 0},
        ShapeCase{"TenLettersAddOneCellOfTheLastRow", {"WOLF", "BEAR", "OX"}, 4, 1, 0},
        ShapeCase{"ThirteenLettersFillTheLastRowFirst", {"GARDEN", "FLOWERS"}, 4, 3, 1},
        ShapeCase{"SixteenLettersFillFourByFour", {"OAK", "PINE", "BIRCH", "ASH", "Y"}, 4, 0, 0},
        ShapeCase{"TwentyTwoLetters", {"TIGER", "MONKEY", "PARROT", "SLOTH"}, 5, 4, 2},
        ShapeCase{"ThirtySixLettersFillSixBySix",
                  {"GIRAFFE", "ZEBRA", "LION", "RHINO", "HIPPO", "CHEETAH", "EMU"},
                  6,
                  0,
                  0}),
    [](const auto& info) { return std::string(info.param.name); });

// Without letters there is nothing to place: the call still finishes with success, on a board of
// size 0 with no cells and a stopwatch that is not running.
TEST(WordBoardGeneratorTest, NoWordsEndAtOnceWithSuccess) {
    const WordBoard board = Generate({}, 3);
    EXPECT_EQ(board.boardState.load(), State::DoneSuccess);
    EXPECT_EQ(board.size, 0);
    EXPECT_TRUE(board.wordTiles.empty());
    EXPECT_FALSE(board.stopwatch.IsRunning());
}

TEST(WordBoardGeneratorTest, OneWordIsOnePathOfNeighbours) {
    const WordBoard board = Generate({"PUMPKIN"}, 11);
    ASSERT_EQ(board.boardState.load(), State::DoneSuccess);
    EXPECT_EQ(glyphgarden::tools::LetterMazeBoardFile::Check(
                  glyphgarden::tools::LetterMazeBoardFile::Format(board, "x")),
              std::nullopt);
}

TEST(WordBoardGeneratorTest, TheSameSeedGivesTheSameBoard) {
    const std::vector<std::string> words = {"PLANET", "COMET", "ORBIT", "MOON", "STAR"};
    EXPECT_EQ(Generate(words, 77).wordTiles, Generate(words, 77).wordTiles);
    // Two seeds may give the same board by chance, so one difference among five other seeds is
    // enough.
    bool anotherSeedDiffers = false;
    for (int seed = 78; seed < 83; ++seed) {
        anotherSeedDiffers =
            anotherSeedDiffers || Generate(words, seed).wordTiles != Generate(words, 77).wordTiles;
    }
    EXPECT_TRUE(anotherSeedDiffers);
}

TEST(WordBoardGeneratorTest, AStopFlagEndsTheSearchWithoutAResult) {
    // The flag is set before the search begins, so it stops with the state still at Processing and
    // no success is published.
    std::atomic<bool> stop{true};
    WordBoardGenerator::Limits limits;
    limits.stop = &stop;
    WordBoard board;
    EXPECT_EQ(WordBoardGenerator::Generate(board, {"CAT", "DOG"}, limits), Outcome::Stopped);
    EXPECT_EQ(board.boardState.load(), State::Processing);

    WordBoardGenerator::Limits steps;
    // Running out of steps reports the same outcome as the flag; three steps are too few to place
    // six letters.
    steps.maxSteps = 3;
    EXPECT_EQ(WordBoardGenerator::Generate(board, {"CAT", "DOG"}, steps), Outcome::Stopped);
}

TEST(WordBoardGeneratorTest, ThePassedRestartTimePublishesRestartOnce) {
    int restarts = 0;
    WordBoardGenerator::Limits limits;
    limits.onRestart = [&] { ++restarts; };
    WordBoard board;
    // A restart time of 0 has passed as soon as the search looks at it.
    board.restartTime = 0;
    // The search goes on to its end; only its owner would stop it.
    EXPECT_EQ(WordBoardGenerator::Generate(board, {"CAT", "DOG", "EMU"}, limits),
              Outcome::Finished);
    EXPECT_EQ(restarts, 1);
    // Success replaces the Restart state that was published on the way, so an owner interested in
    // the restart has to react to the callback.
    EXPECT_EQ(board.boardState.load(), State::DoneSuccess);

    // With this set the search ends at the restart, so the state stays Restart. The counter is
    // shared with the first run, hence 2 below.
    limits.stopOnRestart = true;
    WordBoard stopped;
    stopped.restartTime = 0;
    EXPECT_EQ(WordBoardGenerator::Generate(stopped, {"CAT", "DOG", "EMU"}, limits),
              Outcome::Stopped);
    EXPECT_EQ(stopped.boardState.load(), State::Restart);
    EXPECT_EQ(restarts, 2);
}

TEST(WordBoardGeneratorTest, CopyTakesTheCellsButNotTheWordsOrSeed) {
    WordBoard board = Generate({"CAT", "DOG", "PUP"}, 5);
    board.id = "Level1_9";
    board.category = "Level1";
    // Marks the middle of the nine cells, so the copy is taken from a board whose regions have
    // been changed since it was generated.
    board.wordTiles[4].region = 3;
    board.wordTiles[4].regionLocked = true;
    const WordBoard copy = board.Copy();
    EXPECT_EQ(copy.id, "Level1_9");
    EXPECT_EQ(copy.category, "Level1");
    EXPECT_EQ(copy.size, 3);
    EXPECT_EQ(copy.wordTiles, board.wordTiles);
    // The source holds three words and seed 5, so the empty list and the 0 show that Copy left
    // them out. A copy cannot be used to repeat the search.
    EXPECT_TRUE(copy.words.empty());
    EXPECT_EQ(copy.randSeed, 0);
}

} // namespace
