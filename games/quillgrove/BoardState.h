#pragma once

#include "engine/json/JSONNode.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Larkspur::Quillgrove {

class WordBoard;

// What a cell of a board in play holds.
enum class TileState : std::int32_t {
    NotUsed = 0,         // no letter
    Found = 1,           // its letter is part of a found word; the cell is now empty
    UsedButNotFound = 2, // a letter still on the board
};

// The player's progress on one board, kept per board id in the Letter Maze save.
struct BoardState {
    std::string wordBoardId;
    std::int32_t wordBoardSize = 0;
    std::vector<std::string> words;
    std::vector<bool> foundWords;      // one per word
    std::vector<TileState> tileStates; // one per cell
    std::vector<char> tileLetters;     // one per cell; '\0' for a cell without a letter
    std::int32_t nextHintIndex = 0;    // the word the next hint starts its search at
    std::vector<std::pair<int, int>> hintLettersShown; // (word index, letter index), reveal order

    bool operator==(const BoardState&) const = default;

    // The state of a board nobody has played yet: nothing found, no hints, every lettered cell
    // UsedButNotFound.
    static BoardState CreateNewBoardState(const WordBoard& wordBoard);

    // One element of the save's "savedBoardStates" list.
    static engine::JSONNode ConvertBoardStateToJson(const BoardState& boardState);

    // The reverse of ConvertBoardStateToJson; missing numbers read as 0. A state that cannot be
    // played safely (a letter that is not one character, lists that do not match the board's
    // size or word count, a tile state or hint letter out of range) is logged and gives nullopt.
    // A next-hint index outside the word list starts the rotation again at the first word.
    static std::optional<BoardState> CreateBoardStateFromJson(const engine::JSONNode& json);
};

} // namespace Larkspur::Quillgrove
