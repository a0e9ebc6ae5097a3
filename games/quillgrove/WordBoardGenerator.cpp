/*
 * Lays a word list on a board by backtracking. Generate sizes and shapes the board and starts
 * Search::Shape, which adds the extra cells and calls Place. Place lays the first word letter by
 * letter; FillTheRest then splits the empty cells into regions, has Fit share out the remaining
 * words, and calls Place again for each region, so the two recurse into each other until no word
 * is left. They work on board.wordTiles, take their letters back on failure, and unwind once
 * `stopped` is set.
 */
#include "games/quillgrove/WordBoardGenerator.h"

#include "games/quillgrove/WordBoardRegions.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <span>
#include <utility>

namespace Larkspur::Quillgrove {

namespace {

using Tiles = WordBoardRegions::Tiles;
// A word list as indexes into the generation's words.
using Words = std::span<const int>;

// The cells a Place call may use: their indexes in index order, and a mask for lookups.
struct Area {
    // Held apart from the tiles, because a nested FillTheRest renumbers WordTile::region over the
    // whole board while its caller still has regions to place.
    std::vector<int> cells;
    std::vector<char> in;
};

// The working lists of one level of FillTheRest, kept between calls so the search does not
// allocate at every step.
struct FillFrame {
    std::vector<int> stack;
    Tiles work;
    std::vector<Tiles> variants;
    Tiles old;
    std::vector<int> regionIds;                // in order of first appearance
    std::vector<int> positionOf;               // region id -> position in regionIds, or -1
    std::vector<std::vector<int>> regionCells; // per position
    std::vector<int> sizes, lengths, positions, indexes;
    std::vector<std::vector<int>> assignments; // per position: indexes into the rest
    std::vector<Area> areas;
    std::vector<std::vector<int>> regionWords; // per position: indexes into the words
};

// Serves one generation. The word list given to Place must not be empty, and its letters must
// equal in number the empty cells of the area; Place relies on that to finish without looking for
// gaps.
class Search {
public:
    Search(WordBoard& board, const std::vector<std::string>& words,
           const WordBoardGenerator::Limits& limits)
        : board(board), allWords(words), limits(limits), n(board.size), regionStep(board.size) {}

    bool Shape(int extraCells, Words words);
    bool stopped = false;

private:
    bool Place(const Area& area, Words words, std::size_t k, int previous);
    bool FillTheRest(const Area& area, Words words);
    bool Fit(FillFrame& frame);

    // Counts one step and tells whether to give up; once true it stays true. With maxSteps at
    // 1000, 1000 calls pass that limit and the next one stops the search.
    bool Stop() {
        if (stopped) {
            return true;
        }
        ++steps;
        if ((limits.stop != nullptr && limits.stop->load(std::memory_order_relaxed)) ||
            (limits.maxSteps != 0 && steps > limits.maxSteps)) {
            stopped = true;
        } else if ((steps & 1023u) == 0) {
            // Long stretches of region search lay no letter; the restart time still holds.
            CheckRestartTime();
        }
        return stopped;
    }
    void CheckRestartTime();
    // Fisher-Yates from the back: for a count of 3 it draws among 3, then among 2. Adding or
    // dropping a draw from board.rand changes what a seed produces.
    void Shuffle(int* first, std::size_t count) {
        for (std::size_t m = count; m >= 2; --m) {
            const auto k = static_cast<std::size_t>(board.rand.Range(0, static_cast<int>(m)));
            std::swap(first[k], first[m - 1]);
        }
    }

    WordBoard& board;
    const std::vector<std::string>& allWords;
    const WordBoardGenerator::Limits& limits;
    const int n;
    std::uint64_t steps = 0;
    bool restartPublished = false;
    std::vector<int> candidates;  // a stack: each Place call uses the part above its start
    std::deque<FillFrame> frames; // per FillTheRest depth; a deque keeps them in place
    std::size_t depth = 0;
    WordBoardRegions regionStep;
};

// Without stopOnRestart the search goes on after Restart is published, and if it still finishes,
// Generate replaces Restart with DoneSuccess or DoneFailed.
void Search::CheckRestartTime() {
    if (restartPublished || board.stopwatch.ElapsedMilliseconds() < board.restartTime) {
        return;
    }
    restartPublished = true;
    // Stored before onRestart runs, so that an owner woken by the callback finds the state already
    // there.
    board.boardState.store(WordBoard::BoardState::Restart, std::memory_order_release);
    if (limits.onRestart) {
        limits.onRestart();
    }
    if (limits.stopOnRestart) {
        stopped = true;
    }
}

// Adds one extra cell per level of recursion and hands the finished shape to Place. When no layout
// is found, the cell is taken back and another is picked.
bool Search::Shape(int extraCells, Words words) {
    if (Stop()) {
        return false;
    }
    if (extraCells == 0) {
        Area area;
        area.cells.resize(board.wordTiles.size());
        for (std::size_t i = 0; i < area.cells.size(); ++i) {
            area.cells[i] = static_cast<int>(i);
        }
        area.in.assign(board.wordTiles.size(), 1);
        return Place(area, words, 0, -1);
    }
    // The corner (n-1, n-1) is in neither list and is not needed: extra cells exist only when the
    // filled square has side n-1, and there are at most 2n-2 of them. With 15 letters n is 4, the
    // square holds 9, and the 6 extra cells take 3 from the row and 3 from the column.
    std::vector<int> lastRow, lastColumn;
    for (int column = 0; column < n - 1; ++column) {
        if (!board.wordTiles[board.CellIndex(n - 1, column)].used) {
            lastRow.push_back(board.CellIndex(n - 1, column));
        }
    }
    for (int row = 0; row < n - 1; ++row) {
        if (!board.wordTiles[board.CellIndex(row, n - 1)].used) {
            lastColumn.push_back(board.CellIndex(row, n - 1));
        }
    }
    const std::size_t attempts = lastRow.size() + lastColumn.size();
    for (std::size_t attempt = 0; attempt < attempts; ++attempt) {
        std::vector<int>& from = lastRow.empty() ? lastColumn : lastRow;
        const auto pick =
            static_cast<std::size_t>(board.rand.Range(0, static_cast<int>(from.size())));
        const int cell = from[pick];
        from.erase(from.begin() + static_cast<std::ptrdiff_t>(pick));
        board.wordTiles[cell].used = true;
        if (Shape(extraCells - 1, words)) {
            return true;
        }
        board.wordTiles[cell].used = false;
        if (stopped) {
            return false;
        }
    }
    return false;
}

// Lays letter k of the first word next to the cell `previous`, or on any empty cell of the area
// when that is -1, then recurses for the next letter. True means that every word of the list is on
// the board.
bool Search::Place(const Area& area, Words words, std::size_t k, int previous) {
    if (Stop()) {
        return false;
    }
    const std::string& word = allWords[static_cast<std::size_t>(words.front())];
    // A finished word that was the only one has filled its area, since letters and cells match in
    // number. Otherwise a failure of FillTheRest sends the callers back to try other cells for
    // this word.
    if (k >= word.size()) {
        return words.size() == 1 || FillTheRest(area, words);
    }
    CheckRestartTime();
    if (stopped) {
        return false;
    }

    const std::size_t base = candidates.size();
    if (previous < 0) {
        for (int cell : area.cells) {
            const WordTile& tile = board.wordTiles[cell];
            if (tile.used && !tile.hasLetter) {
                candidates.push_back(cell);
            }
        }
    } else {
        const int row = previous / n, column = previous % n;
        for (int r = std::max(row - 1, 0); r <= std::min(row + 1, n - 1); ++r) {
            for (int c = std::max(column - 1, 0); c <= std::min(column + 1, n - 1); ++c) {
                const int cell = r * n + c;
                const WordTile& tile = board.wordTiles[cell];
                if (cell != previous && tile.used && !tile.hasLetter && area.in[cell] != 0) {
                    candidates.push_back(cell);
                }
            }
        }
    }
    const std::size_t count = candidates.size() - base;
    Shuffle(candidates.data() + base, count);
    bool placed = false;
    for (std::size_t i = 0; i < count && !placed; ++i) {
        // By index: the calls below grow the stack and may move it.
        const int cell = candidates[base + i];
        board.wordTiles[cell].hasLetter = true;
        board.wordTiles[cell].letter = word[k];
        placed = Place(area, words, k + 1, cell);
        if (!placed) {
            // Indexed afresh, because FillTheRest swaps the tile list itself. The old letter stays
            // in the tile; the search goes by hasLetter alone.
            board.wordTiles[cell].hasLetter = false;
            if (stopped) {
                break;
            }
        }
    }
    candidates.resize(base);
    return placed;
}

// Lays all words but the first, which is already on the board. The first variant whose regions all
// take their words stays as the board; when none does, the letters are as they were on entry.
bool Search::FillTheRest(const Area& area, Words words) {
    if (depth == frames.size()) {
        frames.emplace_back();
    }
    FillFrame& frame = frames[depth];
    struct Level {
        std::size_t& depth;
        explicit Level(std::size_t& d) : depth(d) { ++depth; }
        ~Level() { --depth; }
    } level(depth);

    for (WordTile& tile : board.wordTiles) {
        tile.region = 0;
        tile.regionLocked = false;
    }
    const auto open = [&](int cell) {
        const WordTile& tile = board.wordTiles[cell];
        return tile.used && !tile.hasLetter && tile.region == 0;
    };
    int nextRegion = 1;
    for (int start : area.cells) {
        if (!open(start)) {
            continue;
        }
        const int region = nextRegion++;
        board.wordTiles[start].region = region;
        frame.stack.assign(1, start);
        while (!frame.stack.empty()) {
            const int cell = frame.stack.back();
            frame.stack.pop_back();
            const int row = cell / n, column = cell % n;
            const int next[4][2] = {
                {row - 1, column}, {row + 1, column}, {row, column - 1}, {row, column + 1}};
            for (const auto& [r, c] : next) {
                if (r >= 0 && r < n && c >= 0 && c < n && open(r * n + c)) {
                    board.wordTiles[r * n + c].region = region;
                    frame.stack.push_back(r * n + c);
                }
            }
        }
    }

    const Words rest = words.subspan(1);
    frame.work = board.wordTiles;
    std::size_t variantCount = 0;
    regionStep.RegionVariants(frame.variants, variantCount, frame.work, [this] { return Stop(); });
    for (std::size_t v = 0; v < variantCount; ++v) {
        if (Stop()) {
            return false;
        }
        Tiles& variant = frame.variants[v];
        frame.regionIds.clear();
        frame.positionOf.assign(static_cast<std::size_t>(nextRegion), -1);
        for (std::size_t i = 0; i < variant.size(); ++i) {
            const int region = variant[i].region;
            if (region == 0) {
                continue;
            }
            int& position = frame.positionOf[static_cast<std::size_t>(region)];
            if (position < 0) {
                position = static_cast<int>(frame.regionIds.size());
                frame.regionIds.push_back(region);
                if (frame.regionCells.size() < frame.regionIds.size()) {
                    frame.regionCells.emplace_back();
                }
                frame.regionCells[static_cast<std::size_t>(position)].clear();
            }
            frame.regionCells[static_cast<std::size_t>(position)].push_back(static_cast<int>(i));
        }
        const std::size_t regions = frame.regionIds.size();
        // Each region has at least one cell and so needs a word of its own: three regions cannot
        // be filled by two words.
        if (regions > rest.size()) {
            continue;
        }

        frame.sizes.clear();
        frame.positions.clear();
        for (std::size_t r = 0; r < regions; ++r) {
            frame.sizes.push_back(static_cast<int>(frame.regionCells[r].size()));
            frame.positions.push_back(static_cast<int>(r));
        }
        frame.lengths.clear();
        frame.indexes.clear();
        for (std::size_t w = 0; w < rest.size(); ++w) {
            frame.lengths.push_back(
                static_cast<int>(allWords[static_cast<std::size_t>(rest[w])].size()));
            frame.indexes.push_back(static_cast<int>(w));
        }
        if (frame.assignments.size() < regions) {
            frame.assignments.resize(regions);
        }
        for (std::size_t r = 0; r < regions; ++r) {
            frame.assignments[r].clear();
        }
        if (!Fit(frame)) {
            if (stopped) {
                return false;
            }
            continue;
        }

        if (frame.areas.size() < regions) {
            frame.areas.resize(regions);
            frame.regionWords.resize(regions);
        }
        for (std::size_t r = 0; r < regions; ++r) {
            Area& regionArea = frame.areas[r];
            regionArea.cells = frame.regionCells[r];
            regionArea.in.assign(variant.size(), 0);
            for (int cell : regionArea.cells) {
                regionArea.in[static_cast<std::size_t>(cell)] = 1;
            }
            frame.regionWords[r].clear();
            for (int w : frame.assignments[r]) {
                frame.regionWords[r].push_back(rest[static_cast<std::size_t>(w)]);
            }
        }
        // After the two swaps `old` holds the earlier tiles and the board holds the variant, which
        // was copied with the first word's letters on it. Swapping back on failure also drops the
        // letters of regions laid before the failing one.
        frame.old.swap(board.wordTiles);
        board.wordTiles.swap(variant);
        bool placed = true;
        for (std::size_t r = 0; r < regions && placed; ++r) {
            placed = Place(frame.areas[r], frame.regionWords[r], 0, -1);
        }
        if (placed) {
            return true;
        }
        board.wordTiles.swap(frame.old);
        if (stopped) {
            return false;
        }
    }
    return false;
}

// Exact fill, working on the last region of the lists; a word is recorded under its region after
// the words fitted below it.
bool Search::Fit(FillFrame& frame) {
    if (Stop()) {
        return false;
    }
    std::vector<int>& sizes = frame.sizes;
    std::vector<int>& lengths = frame.lengths;
    if (sizes.empty()) {
        // Both lists must run out together; words left over with no region to hold them make this
        // branch fail.
        return lengths.empty();
    }
    // Traced with region sizes {3, 7} and word lengths {4, 3, 3}: word 0 goes to the last region
    // and leaves 3, word 1 fills it, and word 2 fills the region of 3. Unwinding records them
    // backwards, so the last region's list reads 1, 0 and Place lays word 1 first.
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        const int length = lengths[i];
        if (length > sizes.back()) {
            continue;
        }
        // A word as long as one tried before leaves the same lengths behind, so it fails too.
        if (std::find(lengths.begin(), lengths.begin() + static_cast<std::ptrdiff_t>(i), length) !=
            lengths.begin() + static_cast<std::ptrdiff_t>(i)) {
            continue;
        }
        sizes.back() -= length;
        const int position = frame.positions.back();
        const bool full = sizes.back() == 0;
        if (full) {
            sizes.pop_back();
            frame.positions.pop_back();
        }
        const int wordIndex = frame.indexes[i];
        lengths.erase(lengths.begin() + static_cast<std::ptrdiff_t>(i));
        frame.indexes.erase(frame.indexes.begin() + static_cast<std::ptrdiff_t>(i));
        if (Fit(frame)) {
            frame.assignments[static_cast<std::size_t>(position)].push_back(wordIndex);
            return true;
        }
        // All levels share these lists, so every change is undone at the same index before the
        // next word is tried.
        lengths.insert(lengths.begin() + static_cast<std::ptrdiff_t>(i), length);
        frame.indexes.insert(frame.indexes.begin() + static_cast<std::ptrdiff_t>(i), wordIndex);
        if (full) {
            sizes.push_back(0);
            frame.positions.push_back(position);
        }
        sizes.back() += length;
        if (stopped) {
            return false;
        }
    }
    return false;
}

} // namespace

// The root is only a starting guess, and the loops settle it in whole numbers. For 12 letters it
// starts at 3, and as 9 is below 12 it goes up to 4; for 9 letters it stays at 3.
int WordBoardGenerator::BoardSizeFor(int totalLetters) {
    int size = static_cast<int>(std::sqrt(static_cast<double>(std::max(totalLetters, 0))));
    while (size * size > totalLetters) {
        --size;
    }
    while (size * size < totalLetters) {
        ++size;
    }
    return size;
}

WordBoardGenerator::Outcome WordBoardGenerator::Generate(WordBoard& board,
                                                         const std::vector<std::string>& words,
                                                         const Limits& limits) {
    int letters = 0;
    for (const std::string& word : words) {
        letters += static_cast<int>(word.size());
    }
    const int n = BoardSizeFor(letters);
    // Side of the square that is filled completely. 12 letters give n = 4 and f = 3, so 9 cells
    // are fixed here and 3 are left for Shape to choose.
    int f = n;
    while (f * f > letters) {
        --f;
    }
    // Must be set before Search is built, whose constructor reads it for `n` and for the region
    // step.
    board.size = n;
    board.wordTiles.assign(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), WordTile{});
    for (int row = 0; row < f; ++row) {
        for (int column = 0; column < f; ++column) {
            board.wordTiles[board.CellIndex(row, column)].used = true;
        }
    }
    const int extraCells = letters - f * f;

    board.stopwatch.Start();
    bool success = true;
    Search search(board, words, limits);
    // No words means a board of size 0 and success at once; Place reads words.front(), so it must
    // not be reached then.
    if (!words.empty()) {
        std::vector<int> all(words.size());
        for (std::size_t i = 0; i < all.size(); ++i) {
            all[i] = static_cast<int>(i);
        }
        success = search.Shape(extraCells, all);
    }
    board.stopwatch.Stop();
    // A stopped search has not settled whether the words fit, so no Done state is published;
    // boardState may already be Restart.
    if (search.stopped) {
        return Outcome::Stopped;
    }
    // Stored last and with release order, so a thread that reads it with acquire order also sees
    // the finished tiles.
    board.boardState.store(success ? WordBoard::BoardState::DoneSuccess
                                   : WordBoard::BoardState::DoneFailed,
                           std::memory_order_release);
    return Outcome::Finished;
}

} // namespace Larkspur::Quillgrove
