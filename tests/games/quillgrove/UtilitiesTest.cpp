/*
 * Checks the static helpers that turn board text into a WordBoard, build board ids, find pictures
 * and read the time. The parser is run over tables of good and malformed texts; a malformed one
 * must give an empty result and an error in the log, so those tests clear the recent log first.
 * Helpers that need files or a clock find them through the services of a running Engine, which the
 * tests fill with local objects and empty again before they return.
 */
#include "games/quillgrove/Utilities.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Clock.h"
#include "engine/platform/PosixFileSystem.h"
#include "engine/platform/Resources.h"
#include "support/TempFolder.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

using Larkspur::Quillgrove::Utilities;
using Larkspur::Quillgrove::WordBoard;
using Larkspur::Quillgrove::WordTile;

// Looks for a part of the message, at Error level only; a warning with the same text does not
// count.
bool LoggedErrorNaming(const std::string& text) {
    for (const engine::LogEntry& entry : engine::Log::Recent()) {
        if (entry.level == engine::LogLevel::Error && entry.text.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// One parser input with the fields expected from it. The name also becomes the test's suffix, so
// it may hold only letters, digits and underscores.
struct GoodFile {
    const char* name;
    const char* text;
    int size;
    std::vector<std::string> words;
    std::vector<WordTile> tiles;
};

class GoodBoardFileTest : public ::testing::TestWithParam<GoodFile> {};

TEST_P(GoodBoardFileTest, ParsesEveryField) {
    const GoodFile& file = GetParam();
    // The text has five comma-separated fields: an id, the category, the side length, the words
    // joined by underscores, and the cells at three characters each.
    const std::optional<WordBoard> board = Utilities::LoadWordBoardData(file.text, "Level3_7");
    ASSERT_TRUE(board.has_value());
    EXPECT_EQ(board->id, "Level3_7"); // from the argument, never from field 0
    EXPECT_EQ(board->category, "Level3");
    EXPECT_EQ(board->size, file.size);
    EXPECT_EQ(board->words, file.words);
    EXPECT_EQ(board->wordTiles, file.tiles);
}

// A cell without a letter keeps its third character: "000" reads as letter '0'.
const WordTile A{true, true, 'A'}, B{true, true, 'B'}, C{true, true, 'C'}, None{false, false, '0'};

// A cell reads as used flag, letter flag, character. "11A11B00011C" splits into 11A, 11B, 000 and
// 11C, which gives A, B, None and C. In the second case 13 characters hold four whole cells, and
// the newline left over is dropped.
INSTANTIATE_TEST_SUITE_P(
    Files, GoodBoardFileTest,
    ::testing::Values(
        // The third group is three zeros: a cell without a letter.
        GoodFile{"TwoByTwo", "x,Level3,2,AB_C,11A11B00011C", 2, {"AB", "C"}, {A, B, None, C}},
        GoodFile{
            "ExtraCharacterIgnored", "x,Level3,2,ABC,11A11B11C000\n", 2, {"ABC"}, {A, B, C, None}},
        GoodFile{"FieldsAfterTheCellsIgnored", "x,Level3,1,A,11A,more,fields", 1, {"A"}, {A}},
        GoodFile{"UsedWithoutLetterKeepsItsCharacter",
                 "x,Level3,1,A,10Z",
                 1,
                 {"A"},
                 {WordTile{true, false, 'Z'}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A text that must be refused, with a piece of the message that tells this refusal from the
// others.
struct BadFile {
    const char* name;
    const char* text;
    const char* reason; // part of the logged reason
};

class MalformedBoardFileTest : public ::testing::TestWithParam<BadFile> {};

TEST_P(MalformedBoardFileTest, GivesNoBoardAndLogsTheId) {
    engine::Log::ClearRecent();
    EXPECT_FALSE(Utilities::LoadWordBoardData(GetParam().text, "Level9_4").has_value());
    // The id in the message comes from the argument, as these texts carry "x" in their first field
    // or nothing at all.
    EXPECT_TRUE(LoggedErrorNaming("Level9_4"));
    EXPECT_TRUE(LoggedErrorNaming(GetParam().reason));
}

// The cell count must equal the side length squared: size 3 needs 9 cells, but 12 characters hold
// 4; size 1 needs 1, but 6 characters hold 2. The empty text still counts as one field, and "2x"
// is refused because the whole size field has to be a number.
INSTANTIATE_TEST_SUITE_P(
    Files, MalformedBoardFileTest,
    ::testing::Values(BadFile{"Empty", "", "1 field,"},
                      BadFile{"FourFields", "x,Level9,1,A", "4 fields"},
                      BadFile{"SizeNotANumber", "x,Level9,two,A,11A11A11A11A", "is not a"},
                      BadFile{"SizeWithTrailingText", "x,Level9,2x,A,11A11A11A11A", "is not a"},
                      BadFile{"SizeZero", "x,Level9,0,A,", "is not a"},
                      BadFile{"SizeNegative", "x,Level9,-2,A,11A11A11A11A", "is not a"},
                      BadFile{"SizeTooLargeForAnInteger", "x,Level9,99999999999,A,11A", "is not a"},
                      BadFile{"TooFewCells", "x,Level9,3,A,11A11A11A11A", "has 4 cells"},
                      BadFile{"TooManyCells", "x,Level9,1,A,11A11A", "has 2 cells"},
                      BadFile{"NoWords", "x,Level9,1,,11A", "no words"},
                      BadFile{"EmptyWordBetweenTwo", "x,Level9,1,A__B,11A", "empty word"}),
    [](const auto& info) { return std::string(info.param.name); });

// A missing text differs from an empty one: nullopt gives no board and no log entry, while "" is
// logged as an error.
TEST(QuillgroveUtilitiesTest, MissingTextGivesNoBoardSilently) {
    engine::Log::ClearRecent();
    EXPECT_FALSE(Utilities::LoadWordBoardData(std::nullopt, "Level1_0").has_value());
    EXPECT_TRUE(engine::Log::Recent().empty());
}

TEST(QuillgroveUtilitiesTest, LoadWordBoardReadsTheBoardFilesFolderOfTheContent) {
    testing_support::TempFolder content;
    std::filesystem::create_directories(content.Path() / "QuillgroveBoardFiles");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the loader opens it.
    std::ofstream(content.Path() / "QuillgroveBoardFiles" / "My_Words_0.txt")
        << "My_Words_0,My Words,1,A,11A\n";
    engine::PosixFileSystem files;
    engine::Resources resources(files, content.Path());
    engine::Engine running;
    running.Services().Provide<engine::Resources>(&resources);

    const std::optional<WordBoard> board =
        Utilities::LoadWordBoard(Utilities::FormatBoardId("My Words", 0));
    ASSERT_TRUE(board.has_value());
    // The category comes from the second field, with its space; the id has an underscore there and
    // could not give it back.
    EXPECT_EQ(board->category, "My Words");
    EXPECT_FALSE(Utilities::LoadWordBoard("My_Words_1").has_value());
    // Withdraws the pointer while the local Resources object still exists.
    running.Services().Provide<engine::Resources>(nullptr);
}

TEST(QuillgroveUtilitiesTest, FormatBoardIdJoinsWithUnderscoresAndReplacesSpaces) {
    EXPECT_EQ(Utilities::FormatBoardId("Level3", 7), "Level3_7");
    EXPECT_EQ(Utilities::FormatBoardId("My Words", 0), "My_Words_0");
    // Each space is replaced on its own, so two spaces become two underscores.
    EXPECT_EQ(Utilities::FormatBoardId("A  B", 12), "A__B_12");
}

TEST(QuillgroveUtilitiesTest, SaveWordBoardWritesNothingAndSaysWhy) {
    engine::Log::ClearRecent();
    WordBoard board;
    board.id = "Level1_0";
    Utilities::SaveWordBoard(board, "QuillgroveBoardFiles");
    EXPECT_TRUE(LoggedErrorNaming("authoring tool"));
}

TEST(QuillgroveUtilitiesTest, SublevelSpriteMatchesTheLowerCaseName) {
    // The numbered picture stands first on purpose: a search by prefix would return it for
    // "Forest_Animals", so the whole file name without its extension has to match.
    const std::vector<std::string> pictures = {"QuillgrovePictures/forest_animals_2.png",
                                               "QuillgrovePictures/forest_animals.png",
                                               "other/forest_animals.png"};
    EXPECT_EQ(Utilities::GetSublevelSprite("Forest_Animals", pictures),
              "QuillgrovePictures/forest_animals.png");
    EXPECT_EQ(Utilities::GetSublevelSprite("Deep_Sea", pictures), std::nullopt);

    // The list source is static and this lambda refers to a local vector, so it must be reset
    // before the test ends. Without a source the lookup gives nullopt.
    Utilities::sublevelSprites = [&] { return pictures; };
    EXPECT_EQ(Utilities::GetSublevelSprite("FOREST_ANIMALS_2"), pictures[0]);
    Utilities::sublevelSprites = nullptr;
    EXPECT_EQ(Utilities::GetSublevelSprite("Forest_Animals"), std::nullopt);
}

TEST(QuillgroveUtilitiesTest, SystemTimeFollowsTheEngineClock) {
    engine::Engine running;
    engine::ManualClock clock(
        std::chrono::system_clock::time_point(std::chrono::milliseconds(1234)));
    running.Services().Provide<engine::Clock>(&clock);
    // The clock starts 1234 ms after the epoch, and advancing it by 250 ms gives 1484.
    EXPECT_DOUBLE_EQ(Utilities::SystemTimeInMilliseconds(), 1234.0);
    clock.Advance(std::chrono::milliseconds(250));
    EXPECT_DOUBLE_EQ(Utilities::SystemTimeInMilliseconds(), 1484.0);
    running.Services().Provide<engine::Clock>(nullptr);
}

} // namespace
