/*
 * Tests words against a board by depth-first search with backtracking. Trace tries the cells as
 * starting points until one works, and From extends the path letter by letter, marking the cells
 * in use. From clears its mark on the way out, whether or not it succeeded, so one Search can
 * serve word after word, as in AllUnfoundTraceable.
 */
#include "games/quillgrove/BoardPaths.h"

#include "games/quillgrove/BoardState.h"

#include <algorithm>
#include <vector>

namespace Larkspur::Quillgrove {

namespace {

// Depth first through the tiles still carrying letters.
class Search {
public:
    // The shorter of the two tile lists bounds the search, so unequal lists are not read past
    // their ends. The board is held by reference and has to outlive the Search.
    explicit Search(const BoardState& state)
        : state(state), n(state.wordBoardSize),
          cells(static_cast<int>(std::min(state.tileStates.size(), state.tileLetters.size()))),
          visited(static_cast<std::size_t>(std::max(cells, 0)), false) {}

    bool Trace(const std::string& word) {
        // An empty word counts as traceable even on a board of size 0, where other words fail.
        // Leaving here also keeps From from dividing by zero.
        if (word.empty() || n <= 0) {
            return word.empty();
        }
        for (int cell = 0; cell < cells; ++cell) {
            if (Carries(cell, word[0]) && From(word, 0, cell)) {
                return true;
            }
        }
        return false;
    }

private:
    bool Carries(int cell, char letter) const {
        const auto i = static_cast<std::size_t>(cell);
        return state.tileStates[i] == TileState::UsedButNotFound && state.tileLetters[i] == letter;
    }

    // `cell` carries letter k of the word; the rest follows from its neighbours.
    bool From(const std::string& word, std::size_t k, int cell) {
        if (k + 1 == word.size()) {
            return true;
        }
        visited[static_cast<std::size_t>(cell)] = true;
        // On a board 4 wide, cell 5 is row 1, column 1, so the loops cover rows 0 to 2 and columns
        // 0 to 2. The cell itself is passed over because it is already marked.
        const int row = cell / n, column = cell % n;
        bool found = false;
        for (int r = std::max(row - 1, 0); r <= std::min(row + 1, n - 1) && !found; ++r) {
            for (int c = std::max(column - 1, 0); c <= std::min(column + 1, n - 1) && !found; ++c) {
                const int next = r * n + c;
                // The bound test comes first because it guards the lookups after it.
                found = next < cells && !visited[static_cast<std::size_t>(next)] &&
                        Carries(next, word[k + 1]) && From(word, k + 1, next);
            }
        }
        visited[static_cast<std::size_t>(cell)] = false;
        return found;
    }

    const BoardState& state;
    int n;
    int cells;
    std::vector<bool> visited;
};

} // namespace

bool BoardPaths::CanTrace(const BoardState& state, const std::string& word) {
    return Search(state).Trace(word);
}

bool BoardPaths::AllUnfoundTraceable(const BoardState& state) {
    Search search(state);
    for (std::size_t w = 0; w < state.words.size(); ++w) {
        // A word with no flag in foundWords counts as not found.
        const bool found = w < state.foundWords.size() && state.foundWords[w];
        if (!found && !search.Trace(state.words[w])) {
            return false;
        }
    }
    return true;
}

} // namespace Larkspur::Quillgrove
