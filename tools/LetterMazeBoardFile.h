#pragma once

#include "games/quillgrove/WordBoard.h"

#include <optional>
#include <string>
#include <string_view>

namespace glyphgarden::tools {

// Writing and checking Letter Maze board files (the format is described in
// games/quillgrove/Utilities.h).
class LetterMazeBoardFile {
public:
    // The board as one line of board file text, with `firstField` (the board id) in field 0 and
    // a closing newline. A cell without a letter is written with the letter "0".
    static std::string Format(const Larkspur::Quillgrove::WordBoard& board,
                              std::string_view firstField);

    // Why the text is not a board a player can finish, or nullopt when it is: it must parse,
    // hold distinct words of the letters A to Z, keep its letters inside the board's shape, and
    // lay every word along its own path of neighbouring cells so that each letter belongs to
    // exactly one word.
    static std::optional<std::string> Check(std::string_view text);

    // The reason a category name or word list cannot go into a board file, or nullopt.
    static std::optional<std::string> CheckCategory(std::string_view category);
    static std::optional<std::string> CheckWords(const std::vector<std::string>& words);

    // Search steps the traceability check may take before it gives up on a board.
    static constexpr long MaxTraceSteps = 20'000'000;
};

} // namespace glyphgarden::tools
