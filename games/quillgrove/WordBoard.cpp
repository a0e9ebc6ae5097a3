/*
 * Copies and moves boards member by member, because the atomic boardState rules out the defaulted
 * operations. The constructors start from the default values and hand over to the matching
 * assignment, so a new field has to be added to both assignments. Copy is narrower and leaves the
 * rest at its defaults.
 */
#include "games/quillgrove/WordBoard.h"

#include <utility>

namespace Larkspur::Quillgrove {

WordBoard::WordBoard(const WordBoard& other) {
    *this = other;
}

WordBoard& WordBoard::operator=(const WordBoard& other) {
    if (this != &other) {
        id = other.id;
        category = other.category;
        size = other.size;
        words = other.words;
        additionalLetters = other.additionalLetters;
        wordTiles = other.wordTiles;
        // Only the state is read atomically; the other members must not be changing on a worker
        // while the board is copied.
        boardState.store(other.boardState.load());
        imageUrl = other.imageUrl;
        randSeed = other.randSeed;
        rand = other.rand;
        stopwatch = other.stopwatch;
        restartTime = other.restartTime;
    }
    return *this;
}

WordBoard::WordBoard(WordBoard&& other) noexcept {
    *this = std::move(other);
}

WordBoard& WordBoard::operator=(WordBoard&& other) noexcept {
    if (this != &other) {
        id = std::move(other.id);
        category = std::move(other.category);
        // Plain values are copied, so a moved-from board keeps its size although its cells may be
        // gone; assign to it before using it again.
        size = other.size;
        words = std::move(other.words);
        additionalLetters = std::move(other.additionalLetters);
        wordTiles = std::move(other.wordTiles);
        boardState.store(other.boardState.load());
        imageUrl = std::move(other.imageUrl);
        randSeed = other.randSeed;
        rand = other.rand;
        stopwatch = other.stopwatch;
        restartTime = other.restartTime;
    }
    return *this;
}

WordBoard WordBoard::Copy() const {
    // The new board starts as Processing, with NeverRestart and without words, whatever the source
    // holds.
    WordBoard copy;
    copy.id = id;
    copy.category = category;
    copy.size = size;
    copy.wordTiles = wordTiles;
    return copy;
}

} // namespace Larkspur::Quillgrove
