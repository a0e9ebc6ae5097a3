#pragma once

#include "engine/core/Random.h"
#include "games/quillgrove/Stopwatch.h"

#include <atomic>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace Larkspur::Quillgrove {

// One cell of a board. A cell takes part in play exactly when it has a letter; `region` and
// `regionLocked` are working fields of the board generator.
struct WordTile {
    bool used = false;
    bool hasLetter = false;
    char letter = '\0';
    std::int32_t region = 0;
    bool regionLocked = false;

    bool operator==(const WordTile&) const = default;
};

// A Letter Maze board in memory: the words it hides and its n x n cells in row-major order (cell
// index = row x n + column). Boards come from board files; the generator fields are used only
// while a board is being made.
class WordBoard {
public:
    // Where a generation stands. Written by the worker and read by the main thread, so the field
    // holding it is atomic.
    enum class BoardState : std::int32_t {
        Processing = 0,
        DoneSuccess = 1,
        DoneFailed = 2,
        Restart = 3,
    };

    static constexpr std::int64_t NeverRestart = std::numeric_limits<std::int64_t>::max();

    WordBoard() = default;
    WordBoard(const WordBoard& other);
    WordBoard& operator=(const WordBoard& other);
    WordBoard(WordBoard&& other) noexcept;
    WordBoard& operator=(WordBoard&& other) noexcept;
    ~WordBoard() = default;

    // A new board with the same id, category and size and a copy of every cell; the words and the
    // generator fields are not copied.
    WordBoard Copy() const;

    int CellCount() const { return size * size; }
    int Row(int cellIndex) const { return cellIndex / size; }
    int Column(int cellIndex) const { return cellIndex % size; }
    int CellIndex(int row, int column) const { return row * size + column; }

    std::string id;
    std::string category;
    std::int32_t size = 0;
    std::vector<std::string> words;
    std::vector<std::string> additionalLetters;
    std::vector<WordTile> wordTiles;
    std::atomic<BoardState> boardState{BoardState::Processing};
    std::string imageUrl;

    int randSeed = 0;
    engine::Random rand;
    Stopwatch stopwatch;
    std::int64_t restartTime = NeverRestart;
};

} // namespace Larkspur::Quillgrove
