/*
 * Checks the answer rows of Letter Maze: how words are laid out, which letters hints uncover, and
 * how a found word's tiles travel to their places. Several tests call Setup with a bare BoardState
 * and look at allGridTiles and rowObjects straight away. The others start a small level through
 * MazeScene and use its board tiles, running frames where the flight itself is checked. Messages
 * are checked through the recent log, which is cleared just before the call under test.
 */
#include "games/quillgrove/LetterMaze.h"

#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "games/quillgrove/BoardState.h"
#include "games/quillgrove/MazeTestKit.h"

#include <gtest/gtest.h>

namespace {

using Larkspur::Quillgrove::BoardState;
using Larkspur::Quillgrove::LetterMaze;
using Larkspur::Quillgrove::TileState;
using maze_testing::MazeScene;

// A board state with these words and no cells (the answer rows only read the words).
BoardState StateOf(std::vector<std::string> words) {
    BoardState state;
    state.wordBoardId = "Level1_0";
    state.wordBoardSize = 2;
    // Sized before the next line moves the words away; after the move the count would be lost.
    state.foundWords.assign(words.size(), false);
    state.words = std::move(words);
    return state;
}

class LetterMazeTest : public ::testing::Test {
protected:
    LetterMaze& maze() { return *scene.Manager().letterMaze; }
    // Counts the letters shown in a word's answer places. The lookup throws for a word that Setup
    // did not place, which fails the test.
    int Displayed(const std::string& word) {
        int count = 0;
        for (const auto& place : maze().allGridTiles.at(word)) {
            count += place.displayed ? 1 : 0;
        }
        return count;
    }
    MazeScene scene;
};

// Hints take the leftmost hidden letter of the next word in turn.
TEST_F(LetterMazeTest, HintsRotateThroughTheWords) {
    // A word marked as found counts as fully shown. `word` and `letter` are the expected outputs,
    // -1 when nothing is left to hint, and `next` is the index the following hint should start
    // from.
    struct Case {
        const char* what;
        int nextHintIndex;
        std::vector<bool> found;
        int word, letter, next;
    };
    const Case cases[] = {
        {"the first word first", 0, {false, false, false}, 0, 0, 1},
        {"from the given word on", 1, {false, false, false}, 1, 0, 2},
        {"a fully shown word is skipped", 2, {false, false, true}, 0, 0, 1},
        {"wrapping round past the end", 2, {false, true, true}, 0, 0, 1},
        {"everything shown", 0, {true, true, true}, -1, -1, 0},
    };
    for (const Case& c : cases) {
        BoardState state = StateOf({"ONE", "TWO", "SIX"});
        state.foundWords = c.found;
        maze().Setup(state);
        // The 7s match no expected value, so an output that DisplayNextHint leaves unset shows up
        // as a failure.
        int next = c.nextHintIndex, word = 7, letter = 7;
        EXPECT_EQ(maze().DisplayNextHint(next, word, letter), c.word >= 0) << c.what;
        EXPECT_EQ(word, c.word) << c.what;
        EXPECT_EQ(letter, c.letter) << c.what;
        EXPECT_EQ(next, c.next) << c.what;
    }

    // In turn: ONE, TWO, SIX, then the second letters.
    maze().Setup(StateOf({"ONE", "TWO", "SIX"}));
    int next = 0, word = 0, letter = 0;
    std::vector<std::pair<int, int>> order;
    // Each call shows the letter it reports, so the loop ends once nothing is hidden: three words
    // of three letters make nine hints.
    while (maze().DisplayNextHint(next, word, letter)) {
        order.emplace_back(word, letter);
    }
    ASSERT_EQ(order.size(), 9u);
    // Entries 0 to 2 are the first letters of the three words, so entry 3 is back at word 0 with
    // its second letter. The last entry is the third letter of word 2.
    EXPECT_EQ(order[3], std::make_pair(0, 1));
    EXPECT_EQ(order[8], std::make_pair(2, 2));
}

TEST_F(LetterMazeTest, SetupShowsFoundWordsAndHintLettersAgain) {
    BoardState state = StateOf({"ONE", "TWO"});
    state.foundWords = {false, true};
    // Pairs of word index and letter index: the O and the E of ONE. The N between them stays
    // hidden and has no tile.
    state.hintLettersShown = {{0, 0}, {0, 2}};
    maze().Setup(state);
    EXPECT_EQ(Displayed("ONE"), 2);
    EXPECT_EQ(Displayed("TWO"), 3);
    EXPECT_FALSE(maze().allGridTiles.at("ONE")[1].letterTileObject);
    EXPECT_EQ(maze().allGridTiles.at("ONE")[2].letterTileObject->Letter(), 'E');
}

// Words go into rows greedily; a word too wide for any row is placed anyway and logged.
TEST_F(LetterMazeTest, WordsFillRowsGreedily) {
    scene.Frames(2);
    const float width = maze().tileContainer->Width();
    const float cell = maze().tileSize + maze().spaceBetweenLetters;
    // A row of n tiles has n - 1 gaps, so adding one gap to the width lets it be divided by tile
    // plus gap. With width 500, tile 50 and gap 10 that is 510 / 60, so 8 tiles; they take 470,
    // and a ninth would need 530.
    const int perRow = static_cast<int>((width + maze().spaceBetweenLetters) / cell);
    // Short enough for two words in a row but not three: with 8 places per row the word has 3
    // letters, so two take 6 and a third would make 9.
    const std::string fits(static_cast<std::size_t>(perRow / 2 - 1), 'A');
    maze().Setup(StateOf({fits, fits, fits}));
    EXPECT_EQ(maze().rowObjects.size(), 2u);

    engine::Log::ClearRecent();
    const std::string tooWide(static_cast<std::size_t>(perRow + 2), 'W');
    maze().Setup(StateOf({tooWide, "B"}));
    // The short word does not join the overfull row but starts a second one.
    EXPECT_EQ(maze().rowObjects.size(), 2u);
    EXPECT_EQ(maze().allGridTiles.at(tooWide).size(), tooWide.size());
    const auto log = engine::Log::Recent();
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.back().text.find("is to large to fit in the tileContainer"), std::string::npos);
}

TEST_F(LetterMazeTest, AFoundWordMissingFromTheRowsIsLoggedAndItsTilesHidden) {
    scene.Play("Level1", 0);
    std::vector<Larkspur::Quillgrove::LetterTile*> tiles = {scene.Tiles()[0], scene.Tiles()[1]};
    int arrived = 0;
    engine::Log::ClearRecent();
    // No row holds "ZZ", so the tiles have nowhere to fly. The callback still runs, once for the
    // pair of tiles and before another frame passes.
    maze().FoundWord("ZZ", tiles,
                     [&](engine::GameObject&, const std::vector<std::any>&) { ++arrived; });
    EXPECT_FALSE(tiles[0]->GetGameObject().ActiveSelf());
    EXPECT_EQ(arrived, 1);
    ASSERT_FALSE(engine::Log::Recent().empty());
    EXPECT_EQ(engine::Log::Recent().back().text,
              "[LetterMaze] There is no word \"ZZ\" on the LetterMaze. Hidding the GameTiles.");
}

TEST_F(LetterMazeTest, FoundLettersFlyOntoTheirPlaces) {
    scene.Play("Level1", 0);
    ASSERT_TRUE(scene.Trace("AB"));
    scene.Seconds(0.6f);
    const auto& places = maze().allGridTiles.at("AB");
    for (std::size_t j = 0; j < places.size(); ++j) {
        EXPECT_TRUE(places[j].displayed);
        const auto* target = places[j].gridTileObject->GetComponent<engine::RectTransform>();
        // On the small board A and B fill cells 0 and 1, so the letter's index in the word is also
        // its index among the board tiles.
        const auto* tile =
            scene.Board().letterTiles[j]->GetGameObject().GetComponent<engine::RectTransform>();
        EXPECT_NEAR(tile->ScreenPosition().x, target->ScreenPosition().x, 0.5f);
        EXPECT_NEAR(tile->ScreenPosition().y, target->ScreenPosition().y, 0.5f);
        EXPECT_NEAR(tile->ScreenRect().width, maze().tileSize, 0.5f);
    }
    // The flag must be down again once the letters have landed.
    EXPECT_FALSE(scene.Manager().AnimatingWord);
}

} // namespace
