/*
 * Checks how a board state is created, which JSON it is saved as, and which saved states are
 * refused. Most tests start from one 2 x 2 board and send its state through JSON text and back,
 * comparing the result with the original. The refusal cases instead splice one bad member into an
 * otherwise good text, so each rejection has a single cause.
 */
#include "games/quillgrove/BoardState.h"

#include "engine/json/JSONNode.h"
#include "engine/json/JsonWriter.h"
#include "games/quillgrove/Utilities.h"
#include "games/quillgrove/WordBoard.h"

#include <gtest/gtest.h>

namespace {

using Larkspur::Quillgrove::BoardState;
using Larkspur::Quillgrove::TileState;
using Larkspur::Quillgrove::Utilities;
using Larkspur::Quillgrove::WordBoard;

// After the size come the words, split at the underscore, then three characters per cell with the
// letter last: 11A, 11B, 000, 11C. The third cell has no letter. The result is dereferenced
// directly, so this text has to stay loadable.
WordBoard TwoByTwo() {
    return *Utilities::LoadWordBoardData("x,Level1,2,AB_C,11A11B00011C", "Level1_0");
}

// Goes through written text rather than just the node tree, so the JSON writer and parser take
// part in the comparison too.
BoardState ReadBack(const BoardState& state) {
    const std::string text =
        engine::ConvertToJsonString(BoardState::ConvertBoardStateToJson(state), false);
    const std::optional<engine::JSONNode> json = engine::JSONNode::Parse(text);
    EXPECT_TRUE(json.has_value()) << text;
    const std::optional<BoardState> read = BoardState::CreateBoardStateFromJson(*json);
    EXPECT_TRUE(read.has_value()) << text;
    // ASSERT macros need a void function, so a refused state becomes a default one here, which
    // then fails the caller's comparison.
    return read.value_or(BoardState{});
}

TEST(BoardStateTest, AFreshStateHasEveryLetterOnTheBoard) {
    const BoardState state = BoardState::CreateNewBoardState(TwoByTwo());
    EXPECT_EQ(state.wordBoardId, "Level1_0");
    EXPECT_EQ(state.wordBoardSize, 2);
    EXPECT_EQ(state.words, (std::vector<std::string>{"AB", "C"}));
    EXPECT_EQ(state.foundWords, (std::vector<bool>{false, false}));
    // States and letters are parallel lists: index 2 is NotUsed here and '\0' below.
    EXPECT_EQ(state.tileStates,
              (std::vector<TileState>{TileState::UsedButNotFound, TileState::UsedButNotFound,
                                      TileState::NotUsed, TileState::UsedButNotFound}));
    EXPECT_EQ(state.tileLetters, (std::vector<char>{'A', 'B', '\0', 'C'}));
    EXPECT_EQ(state.nextHintIndex, 0);
    EXPECT_TRUE(state.hintLettersShown.empty());
}

TEST(BoardStateTest, JsonKeepsTheKeyOrderAndWritesEmptyCellsAsTheNulCharacter) {
    BoardState state = BoardState::CreateNewBoardState(TwoByTwo());
    // Each pair is word index, then letter index: {1, 0} is the C of the second word and {0, 1}
    // the B of "AB".
    state.hintLettersShown = {{1, 0}, {0, 1}};
    // The exact text also fixes the numbers behind the tile states: 0 is NotUsed and 2 is
    // UsedButNotFound. Changing either would alter the meaning of states already saved.
    EXPECT_EQ(engine::ConvertToJsonString(BoardState::ConvertBoardStateToJson(state), false),
              "{\"wordBoardId\":\"Level1_0\",\"wordBoardSize\":2,\"nextHintIndex\":0,"
              "\"words\":[\"AB\",\"C\"],\"foundWords\":[false,false],\"tileStates\":[2,2,0,2],"
              "\"tileLetters\":[\"A\",\"B\",\"\\u0000\",\"C\"],\"hintLetters\":[\"1,0\",\"0,1\"]}");
}

TEST(BoardStateTest, WrittenAndReadBackIsEqualFieldByField) {
    BoardState fresh = BoardState::CreateNewBoardState(TwoByTwo());
    // An empty hint list must still be written as a key with an empty array.
    EXPECT_NE(engine::ConvertToJsonString(BoardState::ConvertBoardStateToJson(fresh), false)
                  .find("\"hintLetters\":[]"),
              std::string::npos);
    EXPECT_EQ(ReadBack(fresh), fresh); // empty hint list, a cell without a letter

    BoardState played = fresh;
    played.foundWords = {true, false};
    played.tileStates[0] = played.tileStates[1] = TileState::Found;
    played.nextHintIndex = 1;
    played.hintLettersShown = {{1, 0}, {0, 1}};
    EXPECT_EQ(ReadBack(played), played);
}

TEST(BoardStateTest, MissingNumbersReadAsZero) {
    // The text leaves out `nextHintIndex` and is otherwise a complete 1 x 1 board.
    const auto json = engine::JSONNode::Parse(
        R"({"wordBoardId":"Level1_0","wordBoardSize":1,"words":["A"],"foundWords":[false],)"
        R"("tileStates":[2],"tileLetters":["A"],"hintLetters":[]})");
    const std::optional<BoardState> state = BoardState::CreateBoardStateFromJson(*json);
    ASSERT_TRUE(state.has_value());
    EXPECT_EQ(state->nextHintIndex, 0);
}

struct BadState {
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    std::string json;
};

const char* const Cells = R"("tileStates":[2,2,0,2],"tileLetters":["A","B","\u0000","C"])";
const char* const Found = R"("foundWords":[false,false])";
const char* const NoHints = R"("hintLetters":[])";

// A saved state of the 2 x 2 board "AB", "C" with the given members.
std::string State(const std::string& cells, const std::string& found, const std::string& hints) {
    return R"({"wordBoardId":"Level1_0","wordBoardSize":2,"nextHintIndex":0,"words":["AB","C"],)" +
           found + "," + cells + "," + hints + "}";
}

class UnplayableBoardStateTest : public ::testing::TestWithParam<BadState> {};

TEST_P(UnplayableBoardStateTest, IsNotRead) {
    // Shows that the template itself is valid JSON when filled with the good members.
    ASSERT_TRUE(engine::JSONNode::Parse(State(Cells, Found, NoHints)).has_value());
    const auto json = engine::JSONNode::Parse(GetParam().json);
    // The bad text must parse as JSON too, so that the refusal comes from the board state's checks
    // and not from the parser.
    ASSERT_TRUE(json.has_value());
    EXPECT_FALSE(BoardState::CreateBoardStateFromJson(*json).has_value());
}

// The hint ranges follow from the words "AB" and "C": "2,0" names a third word, and "1,1" a second
// letter of "C".
INSTANTIATE_TEST_SUITE_P(
    States, UnplayableBoardStateTest,
    ::testing::Values(
        BadState{"LetterOfTwoCharacters",
                 State(R"("tileStates":[2,2,0,2],"tileLetters":["A","BB","\u0000","C"])", Found,
                       NoHints)},
        BadState{
            "EmptyLetter",
            State(R"("tileStates":[2,2,0,2],"tileLetters":["A","","\u0000","C"])", Found, NoHints)},
        BadState{"FewerCellsThanTheSize",
                 State(R"("tileStates":[2,2,0],"tileLetters":["A","B","\u0000"])", Found, NoHints)},
        BadState{"LettersAndStatesDiffer",
                 State(R"("tileStates":[2,2,0,2],"tileLetters":["A","B","C"])", Found, NoHints)},
        BadState{"UnknownTileState",
                 State(R"("tileStates":[2,7,0,2],"tileLetters":["A","B","\u0000","C"])", Found,
                       NoHints)},
        BadState{"FoundFlagsAndWordsDiffer", State(Cells, R"("foundWords":[false])", NoHints)},
        BadState{"HintWithoutComma", State(Cells, Found, R"("hintLetters":["1"])")},
        BadState{"HintNotNumbers", State(Cells, Found, R"("hintLetters":["a,b"])")},
        BadState{"HintWordOutOfRange", State(Cells, Found, R"("hintLetters":["2,0"])")},
        BadState{"HintLetterOutOfRange", State(Cells, Found, R"("hintLetters":["1,1"])")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BoardStateTest, ANextHintOutsideTheWordsStartsAtTheFirstWord) {
    BoardState state = BoardState::CreateNewBoardState(TwoByTwo());
    // With two words the valid indexes are 0 and 1, so 2 is the first value past the end. Unlike
    // the states refused above, these are still read, with only the index replaced.
    for (int outside : {-1, 2, 40}) {
        state.nextHintIndex = outside;
        EXPECT_EQ(ReadBack(state).nextHintIndex, 0) << outside;
    }
}

} // namespace
