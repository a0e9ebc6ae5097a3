/*
 * Tests the Letter Maze tool at three levels: a full build from small word lists written by the
 * test, single boards made from a seed, and the content folder that ships with the game. The
 * builds run in temporary folders, and the shipped folder is only read or copied from. Results are
 * read back from disk and judged with the board checker, the JSON parser and the game's own
 * loading code, so the tool and the game must agree on the format. Exact comparisons of files rest
 * on a build being repeatable.
 */
#include "tools/LetterMazeTool.h"

#include "engine/json/JSONNode.h"
#include "games/quillgrove/Utilities.h"
#include "support/TempFolder.h"
#include "tools/LetterMazeBoardFile.h"

#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>

namespace {

using glyphgarden::tools::LetterMazeBoardFile;
using glyphgarden::tools::LetterMazeTool;
namespace fs = std::filesystem;

const fs::path ShippedContent = GG_SOURCE_CONTENT_DIR;

// Binary mode keeps line endings as they are, so comparing two results compares the bytes of the
// files. A file that cannot be opened gives empty text.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Creates the parent folders first, because opening an output stream does not create them. The
// stream closes at the end of its statement, so a build may read the file straight after.
void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

struct Build {
    int code;
    std::string out, err;
};

// Makes a new tool for each build, so a second build over the same folder can depend only on what
// is on disk.
Build RunBuild(const fs::path& content) {
    std::ostringstream out, err;
    const int code = LetterMazeTool(out, err).Build(content);
    return {code, out.str(), err.str()};
}

// A directory iterator gives entries in no fixed order, so the paths are sorted to make indexes
// meaningful and two folders comparable. The iterator throws if the board folder does not exist.
std::vector<fs::path> BoardFiles(const fs::path& content) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(content / LetterMazeTool::BoardFolder)) {
        files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

TEST(LetterMazeToolTest, BuildWritesBoardsPicturesAndTheCatalogueWithAProgressLineEach) {
    testing_support::TempFolder content;
    Write(content.Path() / "QuillgroveWordLists/Categories.txt", "# order\nLevel1\nDailyPuzzle\n");
    // BEAR and WOLF have 8 letters and leave one cell of a 3 x 3 board unused; cat, dog and pup
    // fill all 9. The lower-case words and the missing commas in the second line are deliberate:
    // both ways of writing a list must work.
    Write(content.Path() / "QuillgroveWordLists/Level1.txt",
          "Forest_Animals: BEAR, WOLF\nPet_Shop: cat dog pup\n");
    // The four words have 5 + 7 + 7 + 4 = 23 letters, too many for 16 cells, so the board is 5 x 5
    // with two cells unused.
    Write(content.Path() / "QuillgroveWordLists/DailyPuzzle.txt",
          "display: Daily\nCircus: CLOWN, JUGGLER, ACROBAT, RING\n");
    // A board that no word list accounts for, since Level1 has just the levels 0 and 1 here. The
    // build has to remove it and say so.
    Write(content.Path() / "QuillgroveBoardFiles/Level1_7.txt", "stale");

    const Build build = RunBuild(content.Path());
    ASSERT_EQ(build.code, 0) << build.err;
    // The counter runs on across categories, in the order of Categories.txt, while the number in a
    // board's id starts again at 0 in each category.
    EXPECT_NE(build.out.find("[1/3] Level1_0 Forest_Animals 3x3 ok"), std::string::npos)
        << build.out;
    EXPECT_NE(build.out.find("[2/3] Level1_1 Pet_Shop 3x3 ok"), std::string::npos);
    EXPECT_NE(build.out.find("[3/3] DailyPuzzle_0 Circus 5x5 ok"), std::string::npos);
    EXPECT_NE(build.out.find("removed"), std::string::npos);

    // Sorted by name, DailyPuzzle_0 comes before the Level1 boards, so the first entry here is the
    // daily board.
    const std::vector<fs::path> boards = BoardFiles(content.Path());
    ASSERT_EQ(boards.size(), 3u); // the stale board is gone
    for (const fs::path& board : boards) {
        EXPECT_EQ(LetterMazeBoardFile::Check(Read(board)), std::nullopt) << board;
    }

    const auto catalogue =
        engine::JSONNode::Parse(Read(content.Path() / LetterMazeTool::CatalogueFile));
    ASSERT_TRUE(catalogue.has_value());
    const engine::JSONNode& categories = (*catalogue)["categories"];
    ASSERT_EQ(categories.Count(), 2u);
    // The description is the board size shared by the category's levels. The display name of the
    // second category comes from the "display:" line in its word list.
    EXPECT_EQ(categories[0]["description"].AsString(), "3x3");
    EXPECT_EQ(categories[1]["displayName"].AsString(), "Daily");
    EXPECT_EQ(categories[1]["description"].AsString(), "5x5");
    const engine::JSONNode& pets = categories[0]["levels"][1];
    EXPECT_EQ(pets["category"].AsString(), "Pet_Shop");
    // The source says "cat"; the catalogue holds the upper-case form. The picture's file name goes
    // the other way, from Pet_Shop to pet_shop.png.
    EXPECT_EQ(pets["words"][0].AsString(), "CAT");
    EXPECT_EQ(pets["textAsset"].AsString(), "QuillgroveBoardFiles/Level1_1");
    EXPECT_EQ(pets["picture"].AsString(), "QuillgrovePictures/pet_shop.png");
    EXPECT_TRUE(fs::exists(content.Path() / "QuillgrovePictures/pet_shop.png"));
    EXPECT_TRUE(fs::exists(content.Path() / "QuillgrovePictures/level1.png"));
    // One picture for each of the three levels. The category badge level1.png exists as a file but
    // is not counted in this list.
    EXPECT_EQ((*catalogue)["pictures"].Count(), 3u);

    // The same word lists give the same files.
    const std::string first = Read(boards[0]);
    // This build runs over the output of the first one, so it also shows that existing files do
    // not get in its way.
    ASSERT_EQ(RunBuild(content.Path()).code, 0);
    EXPECT_EQ(Read(boards[0]), first);
}

// One faulty set of word lists: the text of Categories.txt, the text of Level1.txt, and a part of
// the message the build must give.
struct BadSource {
    const char* name;
    const char* index;
    const char* level1;
    const char* reason;
};

class LetterMazeBuildSourceTest : public ::testing::TestWithParam<BadSource> {};

// The folder starts without a catalogue, so finding none afterwards proves that the failed build
// did not write one.
TEST_P(LetterMazeBuildSourceTest, StopsWithTheReasonAndWritesNoCatalogue) {
    testing_support::TempFolder content;
    Write(content.Path() / "QuillgroveWordLists/Categories.txt", GetParam().index);
    Write(content.Path() / "QuillgroveWordLists/Level1.txt", GetParam().level1);
    const Build build = RunBuild(content.Path());
    EXPECT_EQ(build.code, 1);
    EXPECT_NE(build.err.find(GetParam().reason), std::string::npos) << build.err;
    EXPECT_FALSE(fs::exists(content.Path() / LetterMazeTool::CatalogueFile));
}

INSTANTIATE_TEST_SUITE_P(
    Sources, LetterMazeBuildSourceTest,
    ::testing::Values(
        BadSource{"NoCategories", "# none\n", "Bear: BEAR\n", "lists no categories"},
        BadSource{"MissingCategoryFile", "Level1\nLevel2\n", "Bear: BEAR\n", "Level2.txt:0"},
        BadSource{"LineWithoutColon", "Level1\n", "Bear: BEAR\nWOLF\n", "Level1.txt:2"},
        BadSource{"RepeatedWord", "Level1\n", "Bears: BEAR, BEAR\n", "appears twice"},
        BadSource{"RepeatedLevel", "Level1\n", "Bear: BEAR\nBear: WOLF\n", "appears twice"},
        BadSource{"LevelNameWithSpace", "Level1\n", "Big Bear: BEAR\n", "only letters"},
        BadSource{"NoLevels", "Level1\n", "# empty\n", "has no levels"},
        BadSource{"SizesDiffer", "Level1\n", "Small: BEAR, OWL\nLarge: ELEPHANT, GIRAFFE\n",
                  "Level1_1 (Large) makes a 4x4 board, the first level of Level1 a 3x3"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LetterMazeToolTest, MakeBoardIsRepeatableForASeed) {
    std::string error;
    const auto a =
        LetterMazeTool::MakeBoard("x", "Level3", {"TIGER", "MONKEY", "PARROT"}, 5, &error);
    const auto b =
        LetterMazeTool::MakeBoard("x", "Level3", {"TIGER", "MONKEY", "PARROT"}, 5, &error);
    ASSERT_TRUE(a && b) << error;
    EXPECT_EQ(a->wordTiles, b->wordTiles);
    // The seed depends on the board's id alone, so a rebuild repeats each layout while
    // neighbouring levels get different seeds.
    EXPECT_EQ(LetterMazeTool::SeedFor("Level1_0"), LetterMazeTool::SeedFor("Level1_0"));
    EXPECT_NE(LetterMazeTool::SeedFor("Level1_0"), LetterMazeTool::SeedFor("Level1_1"));
}

// The shipped content: every board passes the check, the catalogue has what the game needs,
// and building again from the shipped word lists gives the shipped files.
TEST(LetterMazeContentTest, EveryShippedBoardPassesTheCheck) {
    const std::vector<fs::path> boards = BoardFiles(ShippedContent);
    // Without this, an empty folder would let the test pass with nothing checked.
    ASSERT_FALSE(boards.empty());
    std::vector<std::string> args;
    for (const fs::path& board : boards) {
        args.push_back(board.string());
    }
    std::ostringstream out, err;
    EXPECT_EQ(LetterMazeTool(out, err).Check({boards.begin(), boards.end()}), 0) << err.str();
}

// Walks the catalogue as the game would, from category to level to board file and picture, and
// checks that each reference leads to something that exists and matches.
TEST(LetterMazeContentTest, TheCatalogueHoldsTheCategoriesTheGameNeeds) {
    const auto catalogue =
        engine::JSONNode::Parse(Read(ShippedContent / LetterMazeTool::CatalogueFile));
    ASSERT_TRUE(catalogue.has_value());
    const auto& categories = (*catalogue)["categories"].Items();
    ASSERT_GE(categories.size(), 4u);
    std::set<std::string> pictures;
    for (std::size_t c = 0; c < categories.size(); ++c) {
        const engine::JSONNode& category = categories[c];
        const std::string name = category["name"].AsString();
        const bool daily = name == "DailyPuzzle";
        if (!daily) {
            // Names follow the position: index 0 must be Level1, index 1 Level2. That is why the
            // daily puzzle has to stand last, as anywhere else it would leave a gap in the
            // numbers.
            EXPECT_EQ(name, "Level" + std::to_string(c + 1));
            EXPECT_EQ(category["levels"].Count(), 10u) << name;
        } else {
            EXPECT_EQ(c, categories.size() - 1) << "the daily puzzle comes last";
            EXPECT_GE(category["levels"].Count(), 7u);
        }
        EXPECT_TRUE(fs::exists(ShippedContent / category["icon"].AsString())) << name;
        for (std::size_t i = 0; i < category["levels"].Count(); ++i) {
            const engine::JSONNode& level = category["levels"][i];
            // The id is built from the category's name and the level's position, so a board file
            // whose first field does not match its place in the catalogue is caught here.
            const std::string id =
                Larkspur::Quillgrove::Utilities::FormatBoardId(name, static_cast<int>(i));
            // The catalogue names the board file without its extension, so it is added before
            // reading.
            const auto board = Larkspur::Quillgrove::Utilities::LoadWordBoardData(
                Read(ShippedContent / (level["textAsset"].AsString() + ".txt")), id);
            ASSERT_TRUE(board.has_value()) << id;
            // Checked for each level, so one board of another size in the category fails, even if
            // the description fits the rest.
            EXPECT_EQ(category["description"].AsString(),
                      std::to_string(board->size) + "x" + std::to_string(board->size))
                << id;
            const std::string picture = level["picture"].AsString();
            // The level's own picture is the sole candidate, so this shows that the game's lookup
            // accepts that file name for this level name.
            EXPECT_EQ(Larkspur::Quillgrove::Utilities::GetSublevelSprite(
                          level["category"].AsString(), {picture}),
                      picture);
            EXPECT_TRUE(fs::exists(ShippedContent / picture)) << picture;
            // Inserting reports false for a picture already in the set. The set then also gives
            // the expected length of the catalogue's picture list, since it holds each level
            // picture once.
            EXPECT_TRUE(pictures.insert(picture).second) << "two levels share " << picture;
        }
    }
    EXPECT_EQ((*catalogue)["pictures"].Count(), pictures.size());
    const engine::JSONNode& first = categories[0]["levels"][0]["words"];
    bool bear = false;
    for (const engine::JSONNode& word : first.Items()) {
        bear = bear || word.AsString() == "BEAR";
    }
    EXPECT_TRUE(bear) << "the tutorial hand traces BEAR on the first level";
}

// Fails when word lists were edited without building again, or when a change to the tool alters
// its output; in both cases the shipped files have to be regenerated together with the change.
TEST(LetterMazeContentTest, BuildingTheShippedWordListsGivesTheShippedFiles) {
    testing_support::TempFolder content;
    // Copies the word lists alone, so each board and the catalogue compared below must come from
    // this build.
    fs::copy(ShippedContent / "QuillgroveWordLists", content.Path() / "QuillgroveWordLists",
             fs::copy_options::recursive);
    const Build build = RunBuild(content.Path());
    ASSERT_EQ(build.code, 0) << build.err;
    const std::vector<fs::path> built = BoardFiles(content.Path());
    const std::vector<fs::path> shipped = BoardFiles(ShippedContent);
    // Stops here if the counts differ, because the loop pairs the two sorted lists by index. Names
    // are compared without their folders, which differ.
    ASSERT_EQ(built.size(), shipped.size());
    for (std::size_t i = 0; i < built.size(); ++i) {
        EXPECT_EQ(built[i].filename(), shipped[i].filename());
        EXPECT_EQ(Read(built[i]), Read(shipped[i])) << shipped[i];
    }
    EXPECT_EQ(Read(content.Path() / LetterMazeTool::CatalogueFile),
              Read(ShippedContent / LetterMazeTool::CatalogueFile));
}

} // namespace
