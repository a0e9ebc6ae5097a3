/*
 * Drives the author command line in-process and judges it by what a shell would see: the exit code
 * and the two output streams. Each run goes through one helper that builds a new command line over
 * string streams, so no state passes from one run to the next. The table of usage cases covers
 * code 2, and the single tests cover codes 0 and 1 with real board text. Tests that need files put
 * them in a temporary folder of their own.
 */
#include "tools/AuthorCommandLine.h"

#include "support/TempFolder.h"
#include "tools/LetterMazeBoardFile.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

using glyphgarden::tools::AuthorCommandLine;

struct Outcome {
    int code;
    std::string out, err;
};

// Takes the arguments as they stand after the program name. Both streams are captured apart, so a
// test can demand that a failure leaves the normal output empty.
Outcome Author(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int code = AuthorCommandLine(out, err).Run(args);
    return {code, out.str(), err.str()};
}

struct UsageCase {
    const char* name;
    std::vector<std::string> args;
    const char* reason;
};

class AuthorUsageTest : public ::testing::TestWithParam<UsageCase> {};

// The reason is matched as a part of the message, so wording around it may change. The second
// search holds because Usage ends every message with a hint to --help.
TEST_P(AuthorUsageTest, ExitsWithTwoAndSaysWhy) {
    const Outcome run = Author(GetParam().args);
    EXPECT_EQ(run.code, AuthorCommandLine::UsageError);
    EXPECT_NE(run.err.find(GetParam().reason), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("--help"), std::string::npos);
    EXPECT_TRUE(run.out.empty());
}

// The seed 2147483647 still fits an int, so that case reaches the range check, one above the
// highest seed allowed, while "x" already fails as a number. The case names become test names,
// which GoogleTest wants unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, AuthorUsageTest,
    ::testing::Values(
        UsageCase{"Nothing", {}, "no command"},
        UsageCase{"UnknownCommand", {"tilestack"}, "unknown command \"tilestack\""},
        UsageCase{"NoLetterMazeCommand", {"lettermaze"}, "board, check or build"},
        UsageCase{"UnknownLetterMazeCommand", {"lettermaze", "make"}, "\"make\""},
        UsageCase{"BoardWithoutWords", {"lettermaze", "board", "--category", "Level1"}, "--words"},
        UsageCase{"BoardOptionWithoutValue",
                  {"lettermaze", "board", "--category"},
                  "--category needs a value"},
        UsageCase{"UnknownOption",
                  {"lettermaze", "board", "--category", "A", "--words", "CAT", "--size", "3"},
                  "unknown option --size"},
        UsageCase{"SeedNotANumber",
                  {"lettermaze", "board", "--category", "A", "--words", "CAT", "--seed", "x"},
                  "--seed"},
        UsageCase{"SeedTooLarge",
                  {"lettermaze", "board", "--category=A", "--words=CAT", "--seed=2147483647"},
                  "--seed"},
        UsageCase{"OptionTwice", {"lettermaze", "board", "--words=A", "--words=B"}, "twice"},
        UsageCase{"CheckWithoutFiles", {"lettermaze", "check"}, "at least one board file"},
        UsageCase{"BuildWithStrayArgument", {"lettermaze", "build", "now"}, "\"now\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AuthorCommandLineTest, HelpListsEveryCommand) {
    // The second call gives neither --category nor --words: help has to be answered before the
    // required options are looked for.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, {"lettermaze", "board", "--help"}}) {
        const Outcome run = Author(args);
        EXPECT_EQ(run.code, 0);
        for (const char* command : {"lettermaze board", "lettermaze check", "lettermaze build"}) {
            EXPECT_NE(run.out.find(command), std::string::npos) << command;
        }
    }
}

TEST(AuthorCommandLineTest, BoardPrintsOneBoardFileThatPassesTheCheck) {
    const Outcome run = Author({"lettermaze", "board", "--category", "Level2", "--words",
                                "whale,Dolphin,CRAB", "--seed", "7"});
    ASSERT_EQ(run.code, 0) << run.err;
    // WHALE, DOLPHIN and CRAB have 5 + 7 + 4 = 16 letters, which fill a 4 x 4 board exactly.
    // Without --id the first field is the category with "_0" added. Searching backwards from
    // position 0 makes this a test of the start of the text.
    EXPECT_EQ(run.out.rfind("Level2_0,Level2,4,WHALE_DOLPHIN_CRAB,", 0), 0u) << run.out;
    EXPECT_EQ(glyphgarden::tools::LetterMazeBoardFile::Check(run.out), std::nullopt);
    EXPECT_EQ(Author({"lettermaze", "board", "--category", "Level2", "--words",
                      "whale,Dolphin,CRAB", "--seed", "7"})
                  .out,
              run.out);
}

// These lines parse well, so they end with code 1 from the board command and not with 2. They hold
// a repeated word, an empty one, the underscore that separates words in a file, and a letter
// outside A to Z. A comma in the category would split its field in two.
TEST(AuthorCommandLineTest, BoardRefusesWordsThatCannotGoInAFile) {
    for (const char* words : {"CAT,CAT", "CAT,,DOG", "CAT_DOG", "CAFÉ"}) {
        const Outcome run =
            Author({"lettermaze", "board", "--category", "Level1", "--words", words});
        EXPECT_EQ(run.code, 1) << words;
        EXPECT_FALSE(run.err.empty());
        EXPECT_TRUE(run.out.empty());
    }
    EXPECT_EQ(Author({"lettermaze", "board", "--category", "A,B", "--words", "CAT"}).code, 1);
}

TEST(AuthorCommandLineTest, CheckNamesEveryFailingFileAndItsReason) {
    testing_support::TempFolder folder;
    // The unnamed stream is destroyed at the end of its statement, so the text is on disk before
    // the path is returned.
    const auto write = [&](const char* name, const char* text) {
        std::ofstream(folder.Path() / name) << text;
        return (folder.Path() / name).string();
    };
    // Read row by row, the cells are A B above D C, so AB runs along the top and CD back along the
    // bottom. The short file lacks the cells, the fifth field.
    const std::string good = write("good.txt", "Level1_0,Level1,2,AB_CD,11A11B11D11C\n");
    const std::string shortFile = write("short.txt", "Level1_1,Level1,2,AB_CD\n");
    const std::string missing = (folder.Path() / "missing.txt").string();

    const Outcome passing = Author({"lettermaze", "check", good});
    EXPECT_EQ(passing.code, 0);
    EXPECT_NE(passing.out.find(good + ": ok"), std::string::npos);

    // The good file comes first and the missing one last, so the count "2 of 3" shows that
    // checking goes on after a failure.
    const Outcome failing = Author({"lettermaze", "check", good, shortFile, missing});
    EXPECT_EQ(failing.code, 1);
    EXPECT_NE(failing.err.find(shortFile + ": it has 4 fields"), std::string::npos) << failing.err;
    EXPECT_NE(failing.err.find(missing + ": cannot be read"), std::string::npos);
    EXPECT_NE(failing.err.find("2 of 3"), std::string::npos);
}

// The "content" folder in build/deep has no word lists, so the search must pass over it and climb
// two levels to the outer one. The second call finds it directly in the start folder.
TEST(AuthorCommandLineTest, FindsTheNearestContentFolderWithWordLists) {
    testing_support::TempFolder folder;
    std::filesystem::create_directories(folder.Path() / "content" / "QuillgroveWordLists");
    std::filesystem::create_directories(folder.Path() / "build" / "deep" / "content");
    EXPECT_EQ(AuthorCommandLine::FindContentDir(folder.Path() / "build" / "deep"),
              folder.Path() / "content");
    EXPECT_EQ(AuthorCommandLine::FindContentDir(folder.Path()), folder.Path() / "content");
}

} // namespace
