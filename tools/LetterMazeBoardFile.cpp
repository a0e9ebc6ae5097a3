/*
 * Turns a word board into one line of text and judges whether such a line can be played to the
 * end. Check parses the text, applies CheckWords, compares the letters of the words with those on
 * the board, and only then starts the costly path search, so later stages can rely on what the
 * earlier ones established. The search backtracks over words and cells, sharing one table of taken
 * cells and one step counter.
 */
#include "tools/LetterMazeBoardFile.h"

#include "games/quillgrove/Utilities.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <set>

namespace glyphgarden::tools {

using Larkspur::Quillgrove::Utilities;
using Larkspur::Quillgrove::WordBoard;
using Larkspur::Quillgrove::WordTile;

namespace {

// A plain range test, so lower case and bytes outside ASCII fail whatever the locale. Check
// indexes its counts with c - 'A' and needs exactly this range.
bool IsLetter(char c) {
    return c >= 'A' && c <= 'Z';
}

std::string Cell(const WordBoard& board, int index) {
    return "(row " + std::to_string(board.Row(index)) + ", column " +
           std::to_string(board.Column(index)) + ")";
}

// Lays every word on its own path of neighbouring cells, depth first, until all letters are
// covered or the step budget runs out.
class PathCover {
public:
    // Holds references, so the board and the word list must outlive the object. Sorting indices
    // leaves the list itself alone: CAT, HORSE, DOG gives the order 1, 0, 2, with equal lengths
    // staying in list order.
    PathCover(const WordBoard& board, const std::vector<std::string>& words)
        : board(board), words(words), taken(board.wordTiles.size(), 0) {
        order.resize(words.size());
        std::iota(order.begin(), order.end(), 0);
        // Long words have the fewest places to go; trying them first prunes early.
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return words[a].size() > words[b].size();
        });
    }

    // True when a cover exists; false when none does or the budget ran out (see OutOfSteps).
    bool Solve() { return Cover(0); }
    // Whether one word alone has a path, ignoring the others.
    bool Traceable(std::size_t index) {
        std::vector<std::size_t> saved = std::move(order);
        order = {index};
        const bool found = Cover(0);
        // A successful search leaves its path marked in `taken`, so the marks are cleared here.
        // The step count restarts too, giving the next word and Solve a full budget.
        std::fill(taken.begin(), taken.end(), 0);
        order = std::move(saved);
        steps = 0;
        return found;
    }
    bool OutOfSteps() const { return steps > LetterMazeBoardFile::MaxTraceSteps; }

private:
    // Places the word at this position of the order and, through Extend, the words after it.
    // Success leaves the paths marked; failure undoes each mark, so the caller finds `taken` as it
    // was.
    bool Cover(std::size_t position) {
        if (position == order.size()) {
            return true;
        }
        const std::string& word = words[order[position]];
        for (int cell = 0; cell < static_cast<int>(taken.size()); ++cell) {
            if (Free(cell, word[0])) {
                taken[cell] = 1;
                if (Extend(word, 1, cell, position)) {
                    return true;
                }
                taken[cell] = 0;
                if (OutOfSteps()) {
                    return false;
                }
            }
        }
        return false;
    }

    // On entry the first k letters are placed and the last of them lies on `cell`.
    bool Extend(const std::string& word, std::size_t k, int cell, std::size_t position) {
        if (++steps > LetterMazeBoardFile::MaxTraceSteps) {
            return false;
        }
        if (k == word.size()) {
            // The next word is searched from inside this call. If it finds no room, control comes
            // back here and this word tries another path.
            return Cover(position + 1);
        }
        const int n = board.size, row = board.Row(cell), column = board.Column(cell);
        // The window is clipped to the board: on size 4, row 0 and column 3 give rows 0 to 1 and
        // columns 2 to 3. The cell itself is in the window too, but Free turns it down because it
        // is already taken.
        for (int r = std::max(row - 1, 0); r <= std::min(row + 1, n - 1); ++r) {
            for (int c = std::max(column - 1, 0); c <= std::min(column + 1, n - 1); ++c) {
                const int next = board.CellIndex(r, c);
                if (Free(next, word[k])) {
                    taken[next] = 1;
                    if (Extend(word, k + 1, next, position)) {
                        return true;
                    }
                    taken[next] = 0;
                }
            }
        }
        return false;
    }

    bool Free(int cell, char letter) const {
        const WordTile& tile = board.wordTiles[cell];
        return taken[cell] == 0 && tile.hasLetter && tile.letter == letter;
    }

    const WordBoard& board;
    const std::vector<std::string>& words;
    std::vector<std::size_t> order;
    std::vector<char> taken;
    long steps = 0;
};

} // namespace

std::string LetterMazeBoardFile::Format(const WordBoard& board, std::string_view firstField) {
    std::string text(firstField);
    text += ',';
    text += board.category;
    text += ',';
    text += std::to_string(board.size);
    text += ',';
    for (std::size_t i = 0; i < board.words.size(); ++i) {
        text += (i == 0 ? "" : "_") + board.words[i];
    }
    text += ',';
    // Three characters a cell: a used cell with Q gives "11Q", a used cell without a letter "100",
    // an unused empty cell "000".
    for (const WordTile& tile : board.wordTiles) {
        text += tile.used ? '1' : '0';
        text += tile.hasLetter ? '1' : '0';
        text += tile.hasLetter ? tile.letter : '0';
    }
    text += '\n';
    return text;
}

std::optional<std::string> LetterMazeBoardFile::CheckCategory(std::string_view category) {
    if (category.empty()) {
        return "the category name is empty";
    }
    // Format puts commas between fields and a newline at the end, so either inside the name would
    // break the line into the wrong fields.
    if (category.find_first_of(",\r\n") != std::string_view::npos) {
        return "the category name \"" + std::string(category) +
               "\" may not hold a comma or a line break";
    }
    return std::nullopt;
}

std::optional<std::string> LetterMazeBoardFile::CheckWords(const std::vector<std::string>& words) {
    if (words.empty()) {
        return "there are no words";
    }
    std::set<std::string> seen;
    for (const std::string& word : words) {
        if (word.empty()) {
            return "a word is empty";
        }
        if (!std::all_of(word.begin(), word.end(), IsLetter)) {
            return "the word \"" + word + "\" holds characters other than the letters A to Z";
        }
        if (!seen.insert(word).second) {
            return "the word \"" + word + "\" appears twice";
        }
    }
    return std::nullopt;
}

std::optional<std::string> LetterMazeBoardFile::Check(std::string_view text) {
    std::string error;
    const std::optional<WordBoard> parsed = Utilities::ParseWordBoard(text, "check", &error);
    if (!parsed) {
        return error;
    }
    const WordBoard& board = *parsed;
    // Has to come before the counting below, where a character outside A to Z would index outside
    // `wordLetters`.
    if (std::optional<std::string> wordError = CheckWords(board.words)) {
        return wordError;
    }

    std::array<int, 26> boardLetters{}, wordLetters{};
    int letterCount = 0;
    for (int i = 0; i < board.CellCount(); ++i) {
        const WordTile& tile = board.wordTiles[i];
        if (!tile.hasLetter) {
            continue;
        }
        if (!tile.used) {
            return "the cell " + Cell(board, i) + " holds a letter outside the board's shape";
        }
        if (!IsLetter(tile.letter)) {
            return "the cell " + Cell(board, i) + " holds \"" + std::string(1, tile.letter) +
                   "\", not a letter from A to Z";
        }
        ++boardLetters[tile.letter - 'A'];
        ++letterCount;
    }
    int wordLetterCount = 0;
    for (const std::string& word : board.words) {
        for (char c : word) {
            ++wordLetters[c - 'A'];
            ++wordLetterCount;
        }
    }
    if (wordLetterCount != letterCount) {
        return "the words have " + std::to_string(wordLetterCount) + " letters, the board holds " +
               std::to_string(letterCount);
    }
    // Equal totals can still hide different letters: CAT against a board holding C, A and R passes
    // the total, and this loop then reports R, used 0 times but held once.
    for (int c = 0; c < 26; ++c) {
        if (boardLetters[c] != wordLetters[c]) {
            return "the words use the letter " + std::string(1, static_cast<char>('A' + c)) + " " +
                   std::to_string(wordLetters[c]) + " times, the board holds it " +
                   std::to_string(boardLetters[c]) + " times";
        }
    }

    PathCover cover(board, board.words);
    for (std::size_t w = 0; w < board.words.size(); ++w) {
        if (!cover.Traceable(w)) {
            return "the word \"" + board.words[w] + "\" cannot be traced along neighbouring cells";
        }
    }
    // The letter counts already match, so separate paths for all words also use up every letter on
    // the board.
    if (!cover.Solve()) {
        if (cover.OutOfSteps()) {
            return "the words could not be traced on separate paths within " +
                   std::to_string(MaxTraceSteps) + " search steps";
        }
        return "the words cannot all be traced on separate paths: some letter would have to "
               "serve two words";
    }
    return std::nullopt;
}

} // namespace glyphgarden::tools
