#include "tools/LetterMazeBoardFile.h"

#include "games/quillgrove/Utilities.h"

#include <gtest/gtest.h>

namespace {

using glyphgarden::tools::LetterMazeBoardFile;

struct CheckCase {
    const char* name;
    const char* text;
    const char* reason; // part of the reason; "" for a good board
};

class BoardFileCheckTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(BoardFileCheckTest, GivesTheReason) {
    const std::optional<std::string> problem = LetterMazeBoardFile::Check(GetParam().text);
    if (std::string(GetParam().reason).empty()) {
        EXPECT_EQ(problem, std::nullopt);
    } else {
        ASSERT_TRUE(problem.has_value());
        EXPECT_NE(problem->find(GetParam().reason), std::string::npos) << *problem;
    }
}

// Boards of 2 x 2 and 3 x 3 cells, written row by row.
INSTANTIATE_TEST_SUITE_P(
    Boards, BoardFileCheckTest,
    ::testing::Values(
        CheckCase{"Good", "id,Level1,2,AB_CD,11A11B11D11C\n", ""},
        CheckCase{"GoodWithAnUnusedCell", "id,Level1,2,ABC,11A11B00011C", ""},
        CheckCase{"DiagonalSteps", "id,Level1,3,ABC_DEF_GHI,11A11D11E11G11B11F11H11I11C", ""},
        CheckCase{"FourFields", "id,Level1,2,AB_CD", "4 fields"},
        CheckCase{"SizeNotANumber", "id,Level1,b,AB_CD,11A11B11D11C", "is not a"},
        CheckCase{"CellsNotNByN", "id,Level1,3,AB_CD,11A11B11D11C", "has 4 cells"},
        CheckCase{"LowerCaseWord", "id,Level1,2,ab_CD,11a11b11D11C", "A to Z"},
        CheckCase{"RepeatedWord", "id,Level1,2,AB_AB,11A11B11A11B", "appears twice"},
        CheckCase{"LetterOutsideTheShape", "id,Level1,2,AB_CD,11A11B11D01C", "outside"},
        CheckCase{"TooFewLetters", "id,Level1,2,AB_CD,11A11B11D000", "the words have 4 letters"},
        CheckCase{"LetterLeftOver", "id,Level1,2,AB_C,11A11B11D11C", "the words have 3 letters"},
        CheckCase{"WrongLetters", "id,Level1,2,AB_CD,11A11B11D11D", "letter C"},
        // A and B stand at both ends of the top row: no path joins them.
        CheckCase{"WordNotTraceable", "id,Level1,3,AB_CDEFGHI,11A11C11B11D11E11F11G11H11I",
                  "\"AB\" cannot be traced"},
        // Each word can be traced alone, but BAC and DAE both need the middle A: the A above it
        // touches neither C nor E.
        CheckCase{"PathsMustNotShareALetter", "id,Level1,3,BAC_DAE_XZY,11B11A11D11X11A11Y11C11Z11E",
                  "separate paths"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LetterMazeBoardFileTest, FormatWritesWhatTheGameReads) {
    using Larkspur::Quillgrove::Utilities;
    const std::string text = "Level1_0,Level1,2,AB_C,11A11B00011C\n";
    const auto board = Utilities::LoadWordBoardData(text, "Level1_0");
    ASSERT_TRUE(board.has_value());
    EXPECT_EQ(LetterMazeBoardFile::Format(*board, "Level1_0"), text);
}

} // namespace
