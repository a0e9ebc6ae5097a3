#pragma once

#include "games/quillgrove/WordBoard.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Larkspur::Quillgrove {

// The search that lays a word list out on a board, run by WordBoardCreator on its worker threads
// and by the authoring tool directly. It picks the smallest square that holds every letter,
// shapes the lettered cells (the top-left square, then extra cells from the last row and then the
// last column) and lays every word as a path of neighbouring cells, so that each shaped cell
// carries one letter of one word.
class WordBoardGenerator {
public:
    struct Limits {
        // Set from another thread to end the search at its next step.
        const std::atomic<bool>* stop = nullptr;
        // Ends the search after this many steps (0: no limit); a repeatable stand-in for the
        // restart time where the same seed must give the same board.
        std::uint64_t maxSteps = 0;
        // Ends the search as soon as the restart time is reached, instead of searching on until
        // the owner stops it.
        bool stopOnRestart = false;
        // Called once, on the searching thread, when Restart is published.
        std::function<void()> onRestart;
    };

    enum class Outcome {
        Finished, // boardState is DoneSuccess or DoneFailed
        Stopped,  // ended early by a limit; the board is to be dropped
    };

    // Runs one generation on `board`, whose randSeed, rand and restartTime the caller has set.
    // Sets size, wordTiles and the stopwatch, and publishes boardState last (Restart is
    // published as soon as the restart time passes).
    static Outcome Generate(WordBoard& board, const std::vector<std::string>& words,
                            const Limits& limits);
    static Outcome Generate(WordBoard& board, const std::vector<std::string>& words) {
        return Generate(board, words, Limits{});
    }

    // The side of the square for words of `totalLetters` letters: the ceiling of its square root.
    static int BoardSizeFor(int totalLetters);
};

} // namespace Larkspur::Quillgrove
