/*
 * Plays Letter Maze end to end by sending JSON commands to the running app and checking the
 * replies. The helpers build on one another: Cells reads the board from a `find` reply, PathOf
 * searches those cells for a word, and TraceWord turns the path into press, move and release
 * commands. The tests then compare screens, labels and coins, and in places read GameManager
 * directly, which works because the app runs in the same process. Launch must come before the
 * first command, and waits follow the taps and traces so that animations can finish before the
 * next check.
 */
#include "games/quillgrove/LetterMazeScene.h"

#include "engine/json/JSONNode.h"
#include "games/quillgrove/GameManager.h"
#include "program/GlyphGardenApp.h"
#include "support/TempFolder.h"
#include "support/TestApp.h"

#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using Larkspur::Quillgrove::GameManager;

// The real app booted in-process and played through the automation driver, as a player would.
class LetterMazeSceneTest : public testing_support::TestApp {
protected:
    // The seed goes into the options in the constructor, so it is in place before Launch starts
    // the app.
    LetterMazeSceneTest() { options.seed = 3; }

    struct Cell {
        std::string letter;
        float x, y; // centre
    };

    // Hides the base Launch to set the guid first, since the base call is what starts the app with
    // these options. Without an argument the guid stays unset.
    void Launch(std::optional<std::string> guid = std::nullopt) {
        options.guid = std::move(guid);
        TestApp::Launch();
    }

    std::vector<std::string> Screens() {
        std::vector<std::string> ids;
        // Kept in a local so that the node outlives the loop that walks its items by reference.
        const engine::JSONNode state = State();
        for (const engine::JSONNode& id : state["screens"].Items()) {
            ids.push_back(id.AsString());
        }
        return ids;
    }
    // The name is pasted into the JSON unescaped, so it must hold no quotes or backslashes. The
    // wait gives the screen change time to finish before the caller looks at the result.
    void Tap(const std::string& name) {
        Command(R"({"cmd":"tap","path":")" + name + "\"}");
        Command(R"({"cmd":"wait","seconds":0.4})");
    }

    // The board's cells as `find` reports them: each "grid_object" with the letter of the tile
    // in it ("" for an empty cell).
    std::vector<Cell> Cells() {
        // Cells are collected in the order the tree lists them. PathOf takes that order as row by
        // row from the first cell, so a change in how the board creates its cells would break the
        // path search.
        std::vector<Cell> cells;
        const engine::JSONNode board = Command(R"({"cmd":"find","path":"LetterBoard","all":true})");
        std::function<void(const engine::JSONNode&)> walk = [&](const engine::JSONNode& node) {
            if (node["name"].AsString() == "grid_object") {
                Cell cell{"", 0, 0};
                // Searches the whole subtree of one cell, because the letter may sit at some depth
                // inside it. An inactive "Letter" is passed over, so a cell without an active one
                // keeps the empty string.
                std::function<void(const engine::JSONNode&)> letter =
                    [&](const engine::JSONNode& n) {
                        if (n["name"].AsString() == "Letter" && n["active"].AsBool()) {
                            cell.letter = n["text"].AsString();
                        }
                        for (const engine::JSONNode& child : n["children"].Items()) {
                            letter(child);
                        }
                    };
                letter(node);
                const engine::JSONNode& r = node["rect"];
                // The rect is read as x, y, width, height, so the centre is the corner plus half
                // the size: [100, 40, 60, 60] gives (130, 70).
                cell.x = r[0].AsFloat() + r[2].AsFloat() / 2;
                cell.y = r[1].AsFloat() + r[3].AsFloat() / 2;
                cells.push_back(cell);
                // Stops here, as the cell's own children were already searched for the letter.
                return;
            }
            for (const engine::JSONNode& child : node["children"].Items()) {
                walk(child);
            }
        };
        walk(board);
        return cells;
    }

    // A path of neighbouring cells (by their places on screen) that spells the word.
    static std::vector<int> PathOf(const std::vector<Cell>& cells, const std::string& word) {
        // The side of the board, which must be square: 16 cells give 4. Rounding keeps a root that
        // falls just short of a whole number from being cut down by one. With no cells the side is
        // 0, but the loops below then do not run, so nothing is divided by it.
        const int n = static_cast<int>(std::lround(std::sqrt(static_cast<double>(cells.size()))));
        std::vector<int> path;
        // Depth-first search: adds the cell, then tries to continue with the next letter from it.
        // On success the full path is left in `path`; on failure the cell is taken off again.
        std::function<bool(int)> extend = [&](int cell) {
            path.push_back(cell);
            if (path.size() == word.size()) {
                return true;
            }
            for (int next = 0; next < static_cast<int>(cells.size()); ++next) {
                // Neighbours differ by at most one row and one column, diagonals included. On a 4
                // x 4 board cells 5 (row 1, column 1) and 10 (row 2, column 2) are near, while 3
                // and 4 are not: they follow each other in the list but lie three columns apart.
                const bool near =
                    std::abs(next / n - cell / n) < 2 && std::abs(next % n - cell % n) < 2;
                // The path holds the letters matched so far, so its size is the index of the next
                // letter. A cell already on the path is refused, and the recursive call comes last
                // because it changes the path.
                if (near && std::find(path.begin(), path.end(), next) == path.end() &&
                    cells[next].letter == std::string(1, word[path.size()]) && extend(next)) {
                    return true;
                }
            }
            // Frees the cell for another route, such as one that reaches it from a different
            // neighbour.
            path.pop_back();
            return false;
        };
        for (int cell = 0; cell < static_cast<int>(cells.size()); ++cell) {
            if (cells[cell].letter == std::string(1, word[0]) && extend(cell)) {
                return path;
            }
        }
        return {};
    }

    // Presses on the first cell, moves through the others and lets go over the last.
    void TraceWord(const std::string& word) {
        // Read afresh for each word, since a found word takes its letters off the board.
        const std::vector<Cell> cells = Cells();
        const std::vector<int> path = PathOf(cells, word);
        // A failed assertion here leaves this helper but not the test that called it, so the
        // test's later checks still run.
        ASSERT_FALSE(path.empty()) << word;
        const auto at = [&](const char* cmd, int cell) {
            Command(std::string(R"({"cmd":")") + cmd + R"(","x":)" + std::to_string(cells[cell].x) +
                    R"(,"y":)" + std::to_string(cells[cell].y) + "}");
        };
        at("press", path.front());
        // Starts at the second cell because the press already covered the first.
        for (std::size_t i = 1; i < path.size(); ++i) {
            at("move", path[i]);
        }
        at("release", path.back());
        Command(R"({"cmd":"wait","seconds":0.6})");
    }

    static std::vector<std::string> LevelWords() {
        // Empty when no level is active. The words are returned by value, so the caller's list
        // stays valid when the active board changes.
        const GameManager::BoardState* state = GameManager::Instance()->ActiveBoardState();
        return state != nullptr ? state->words : std::vector<std::string>{};
    }
};

TEST_F(LetterMazeSceneTest, TheFirstLevelIsPlayedByTracingItsWords) {
    Launch();
    Command(R"({"cmd":"load","scene":0})");
    Tap("Game3Button");
    EXPECT_EQ(State()["sceneName"].AsString(), "LetterMaze");
    EXPECT_EQ(Screens(), std::vector<std::string>{"main"});
    EXPECT_EQ(
        Command(R"({"cmd":"find","path":"LetterMaze/Content/main/ContinueButton/TopText"})")["text"]
            .AsString(),
        "LEVEL 1");
    // Noted before play to show further down that completing this level leaves the coins
    // unchanged.
    const int coins = State()["coins"].AsInt();

    Tap("ContinueButton");
    EXPECT_EQ(Screens(), std::vector<std::string>{"game"});
    EXPECT_EQ(Command(R"({"cmd":"find","path":"LevelName"})")["text"].AsString(), "FOREST ANIMALS");
    const std::vector<std::string> words = LevelWords();
    // An assertion rather than an expectation, because the words are indexed below.
    ASSERT_EQ(words, (std::vector<std::string>{"BEAR", "WOLF"}));

    TraceWord(words[0]);
    EXPECT_EQ(Screens(), std::vector<std::string>{"game"});
    // Found letters sit in the answer row; the board keeps the rest.
    int lettersLeft = 0;
    for (const Cell& cell : Cells()) {
        lettersLeft += cell.letter.empty() ? 0 : 1;
    }
    // BEAR and WOLF put eight letters on the board; tracing BEAR takes four of them away.
    EXPECT_EQ(lettersLeft, 4);

    TraceWord(words[1]);
    EXPECT_EQ(Screens(), std::vector<std::string>{"complete"});
    Command(R"({"cmd":"wait","seconds":1.5})");
    EXPECT_EQ(Command(R"({"cmd":"find","path":"CompletePoints"})")["text"].AsString(), "9");
    EXPECT_EQ(Command(R"({"cmd":"find","path":"LevelCounts"})")["text"].AsString(), "1/10");
    EXPECT_EQ(State()["coins"].AsInt(), coins);

    Tap("CompleteContinueButton");
    EXPECT_EQ(Screens(), std::vector<std::string>{"game"});
    EXPECT_EQ(Command(R"({"cmd":"find","path":"LevelName"})")["text"].AsString(), "FRUIT BOWL");

    // Back leaves the level for its category's list, where the first level is ticked.
    Command(R"({"cmd":"key","key":"escape"})");
    Command(R"({"cmd":"wait","seconds":0.4})");
    EXPECT_EQ(Screens(), std::vector<std::string>{"category_levels"});
    EXPECT_TRUE(
        Command(
            R"({"cmd":"find","path":"LetterMaze/Content/category_levels/LevelList/Content/LevelItem0/Completed"})")
            ["visible"]
                .AsBool());
    // Level 0 is done and level 1 is the one now open, so index 2 is the first locked item.
    EXPECT_TRUE(
        Command(
            R"({"cmd":"find","path":"LetterMaze/Content/category_levels/LevelList/Content/LevelItem2/Locked"})")
            ["visible"]
                .AsBool());
}

TEST_F(LetterMazeSceneTest, HintsCostCoinsAndTheBackKeyWaitsForAFlyingWord) {
    Launch();
    Command(R"({"cmd":"load","scene":3})");
    Command(R"({"cmd":"wait","seconds":0.4})");
    Tap("ContinueButton");
    // Read right before the hint, so that the difference below is the price of that hint alone.
    const int coins = State()["coins"].AsInt();
    Tap("HintButton");
    EXPECT_EQ(State()["coins"].AsInt(), coins - 10);
    EXPECT_EQ(Command(R"({"cmd":"find","path":"HintLabel"})")["text"].AsString(), "HINT (10");

    // Traced step by step instead of with TraceWord, whose closing wait would let the word land
    // before the back key is pressed.
    const std::vector<Cell> cells = Cells();
    const std::vector<int> path = PathOf(cells, "BEAR");
    ASSERT_FALSE(path.empty());
    std::string trace = R"({"cmd":"press","x":)" + std::to_string(cells[path[0]].x) + R"(,"y":)" +
                        std::to_string(cells[path[0]].y) + "}";
    Command(trace);
    for (std::size_t i = 1; i < path.size(); ++i) {
        Command(R"({"cmd":"move","x":)" + std::to_string(cells[path[i]].x) + R"(,"y":)" +
                std::to_string(cells[path[i]].y) + "}");
    }
    Command(R"({"cmd":"release","x":)" + std::to_string(cells[path.back()].x) + R"(,"y":)" +
            std::to_string(cells[path.back()].y) + "}");
    Command(R"({"cmd":"key","key":"escape"})"); // while BEAR flies in
    EXPECT_EQ(Screens(), std::vector<std::string>{"game"});
    // Once the word has landed the same key works and leaves the level.
    Command(R"({"cmd":"wait","seconds":2.2})");
    Command(R"({"cmd":"key","key":"escape"})");
    Command(R"({"cmd":"wait","seconds":0.4})");
    EXPECT_EQ(Screens(), std::vector<std::string>{"category_levels"});
}

// A level command from the remote record moves the player's progress when the scene opens.
TEST_F(LetterMazeSceneTest, TheRemoteLevelCommandAppliesWhenTheSceneOpens) {
    {
        // Written before Launch so that the app finds it on start. The enclosing block closes the
        // stream, which flushes the text to disk first.
        std::ofstream remote(folder.Path() / "remote.json");
        remote << R"({"users":{"guid-7":{"game3level":{"category":"Fruit_Bowl","level":"1"}}}})";
    }
    Launch("guid-7");
    Command(R"({"cmd":"wait","seconds":0.5})"); // the remote record is read
    Command(R"({"cmd":"load","scene":3})");
    Command(R"({"cmd":"wait","seconds":0.4})");
    // Twice the 9 points that completing the first level showed in the test above, in line with
    // levels 0 and 1 both counting as done.
    EXPECT_EQ(Command(R"({"cmd":"find","path":"GamePoints"})")["text"].AsString(), "18");
    GameManager& manager = *GameManager::Instance();
    EXPECT_EQ(manager.ActiveCategory, "Level1");
    EXPECT_EQ(manager.ActiveLevelIndex, 1);
    EXPECT_TRUE(manager.IsLevelCompleted(manager.categoryInfos[0], 1));
    EXPECT_FALSE(manager.IsLevelCompleted(manager.categoryInfos[0], 2));
    Tap("ContinueButton");
    EXPECT_EQ(Command(R"({"cmd":"find","path":"LevelName"})")["text"].AsString(), "FARM FRIENDS");
    // The command is used up.
    std::ifstream remote(folder.Path() / "remote.json");
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(remote)),
                           std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("game3level"), std::string::npos) << text;
}

} // namespace
