/*
 * Runs the Letter Maze scene in a test engine, without the full app, on a small generated
 * catalogue. SmallCatalogue makes the levels, and MazeScene builds the scene from them and moves
 * the clock and the engine together frame by frame. Words are played by finding a path of tiles,
 * dragging through their centres and letting go, as Trace does. The results appear over later
 * frames, so callers run Frames or Seconds before checking them. The manager and screen controller
 * are reached through their static instances.
 */
#pragma once

#include "app/ShellParts.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Clock.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "games/quillgrove/GameManager.h"
#include "games/quillgrove/LetterBoard.h"
#include "games/quillgrove/LetterMaze.h"
#include "games/quillgrove/LetterMazeCatalogue.h"
#include "games/quillgrove/LetterMazeScene.h"
#include "games/quillgrove/LetterTile.h"
#include "games/quillgrove/UIScreen.h"
#include "games/quillgrove/UIScreenController.h"
#include "support/EngineHarness.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace maze_testing {

using Larkspur::Quillgrove::GameManager;
using Larkspur::Quillgrove::LetterBoard;
using Larkspur::Quillgrove::LetterMazeCatalogue;
using Larkspur::Quillgrove::LetterTile;
using Larkspur::Quillgrove::UIScreenController;

// A 2 x 2 board holding AB on its top row and CD below.
inline std::string SmallBoard(const std::string& category) {
    return "id," + category + ",2,AB_CD,11A11B11C11D";
}

// `categories` categories "Level1"... of `levels` small levels each (descriptions "2x2", so 4
// points a level), then a "DailyPuzzle" category of `daily` levels.
inline LetterMazeCatalogue SmallCatalogue(int categories = 2, int levels = 10, int daily = 3) {
    LetterMazeCatalogue catalogue;
    // Makes one category whose level ids follow the pattern "Level1_Theme_0". The levels of a
    // category share the same words and board and differ by id.
    const auto category = [](const std::string& name, int count) {
        GameManager::CategoryInfo info;
        info.name = info.displayName = name;
        info.description = "2x2";
        for (int i = 0; i < count; ++i) {
            info.levelInfos.push_back(
                {name + "_Theme_" + std::to_string(i), {"AB", "CD"}, SmallBoard(name)});
        }
        return info;
    };
    for (int c = 1; c <= categories; ++c) {
        catalogue.categories.push_back(category("Level" + std::to_string(c), levels));
    }
    // Has to be added last, because the next line copies the daily levels from the back of the
    // list.
    catalogue.categories.push_back(category("DailyPuzzle", daily));
    catalogue.dailyPuzzles = catalogue.categories.back().levelInfos;
    return catalogue;
}

// The Letter Maze scene in a test engine with a UI system and a wall clock that moves with the
// frames; relaunching keeps the data folder.
class MazeScene {
public:
    explicit MazeScene(LetterMazeCatalogue catalogue = SmallCatalogue(),
                       std::chrono::system_clock::time_point start =
                           std::chrono::sys_days{std::chrono::year{2026} / 12 / 23} +
                           std::chrono::hours{8})
        : clock(start) {
        settings.catalogue = std::move(catalogue);
        // The builder captures `this`, so a MazeScene must stay where it was created. It is set
        // before LoadScene, which needs it to fill the scene.
        harness.builder = [this](engine::Scene& scene) {
            Larkspur::Quillgrove::LetterMazeScene::Build(scene, context, settings);
        };
        Attach();
        harness.LoadScene(0);
        Frames(2);
    }
    // The UI system was built on the harness's engine, so it goes before the harness does.
    ~MazeScene() { ui.reset(); }

    // Takes the UI system down before the engine restarts, then attaches and loads as the
    // constructor does. The clock is not reset and goes on from the time it had reached.
    void Relaunch() {
        ui.reset();
        harness.Restart();
        Attach();
        harness.LoadScene(0);
        Frames(2);
    }

    void Frames(int count, float seconds = 1.0f / 60.0f) {
        for (int i = 0; i < count; ++i) {
            // The clock moves first and by the same step as the tick, so code timed by the wall
            // clock and code timed by frames agree within the frame.
            clock.Advance(std::chrono::duration<double>(seconds));
            harness.Tick(1, seconds);
        }
    }
    // Rounds down to whole frames and adds one, so the time asked for is fully covered: 0.5
    // seconds is 31 frames.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f) + 1); }

    GameManager& Manager() { return *GameManager::Instance(); }
    LetterBoard& Board() { return *Manager().letterBoard; }
    UIScreenController& Screens() { return *UIScreenController::Instance(); }

    // The board tiles still in play, by cell.
    std::vector<LetterTile*> Tiles() {
        // Keeps one entry for each board cell, with nullptr for an empty or found one, so that an
        // index here is still the cell number PathOf computes with.
        std::vector<LetterTile*> tiles;
        for (const auto& tile : Board().letterTiles) {
            tiles.push_back(tile && !tile->Found() ? tile.Get() : nullptr);
        }
        return tiles;
    }
    static engine::Vector2 Centre(const LetterTile& tile) {
        return tile.GetGameObject().GetComponent<engine::RectTransform>()->ScreenPosition();
    }

    // The cells of a path of neighbouring tiles spelling `word`, or empty.
    std::vector<int> PathOf(const std::string& word) {
        const std::vector<LetterTile*> tiles = Tiles();
        const int n = Board().currentBoardSize;
        std::vector<int> path;
        // Backtracking search: a cell stays on the path while the rest of the word can be reached
        // from it, and is taken off when it cannot.
        std::function<bool(int)> extend = [&](int cell) {
            path.push_back(cell);
            if (path.size() == word.size()) {
                return true;
            }
            for (int next = 0; next < static_cast<int>(tiles.size()); ++next) {
                // Row and column may differ by at most one, diagonals included. On a 2 x 2 board
                // that holds for any two cells, so CD, AB or even AD can be traced.
                const bool near =
                    std::abs(next / n - cell / n) < 2 && std::abs(next % n - cell % n) < 2;
                const bool used = std::find(path.begin(), path.end(), next) != path.end();
                if (near && !used && tiles[next] && tiles[next]->Letter() == word[path.size()] &&
                    extend(next)) {
                    return true;
                }
            }
            path.pop_back();
            return false;
        };
        for (int cell = 0; cell < static_cast<int>(tiles.size()); ++cell) {
            // The check for an empty word comes first, so such a word gives an empty path.
            if (!word.empty() && tiles[cell] && tiles[cell]->Letter() == word[0] && extend(cell)) {
                return path;
            }
        }
        return {};
    }

    // Drags through the cells (found ones too) and lets go, as a pointer would.
    void Drag(const std::vector<int>& cells) {
        for (int cell : cells) {
            // Cells without a tile are skipped, but the release below happens even if the whole
            // path was skipped.
            if (const LetterTile* tile =
                    Board().letterTiles[static_cast<std::size_t>(cell)].Get()) {
                Board().UpdateSelection(Centre(*tile));
            }
        }
        Board().TrySelectWord();
    }
    // True means that a path was found and dragged, not that the game accepted the word. It does
    // not wait for the letters to land.
    bool Trace(const std::string& word) {
        const std::vector<int> path = PathOf(word);
        if (path.empty()) {
            return false;
        }
        Drag(path);
        return true;
    }
    // Traces every word not yet found and waits for the letters to land.
    void FinishLevel() {
        const GameManager::BoardState* state = Manager().ActiveBoardState();
        ASSERT_NE(state, nullptr);
        // Copied before tracing, since the game updates its own state as words are found.
        const std::vector<std::string> words = state->words;
        const std::vector<bool> found = state->foundWords;
        for (std::size_t i = 0; i < words.size(); ++i) {
            if (!found[i]) {
                ASSERT_TRUE(Trace(words[i])) << words[i];
                // Lets the letters of one word land before the next is traced.
                Seconds(0.5f);
            }
        }
        Seconds(0.5f);
    }
    void Play(const std::string& category, int level) {
        // The level is started before the game screen is shown, so the screen opens on an active
        // board. The frames after that let it settle.
        Manager().StartLevel(category, level);
        Screens().Show(UIScreenController::GameScreenId);
        Frames(3);
    }

    // Declared before the harness, and so destroyed after it, because the engine's services hold
    // the clock's address.
    engine::ManualClock clock;
    ShellParts::Context context;
    Larkspur::Quillgrove::LetterMazeScene::Settings settings;
    testing_support::EngineHarness harness;
    // Optional so that Relaunch can destroy it and build a new one on the restarted engine.
    std::optional<engine::UISystem> ui;

private:
    void Attach() {
        // Provided again on each attach, and before the UI system is created, so the clock is
        // there from its first use.
        harness.Engine().Services().Provide<engine::Clock>(&clock);
        ui.emplace(harness.Engine());
    }
};

} // namespace maze_testing
