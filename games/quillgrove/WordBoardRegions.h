#pragma once

#include "games/quillgrove/WordBoard.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace Larkspur::Quillgrove {

// The region step of the board generator. The empty cells left after a word is laid fall apart
// into regions that are joined up, down, left and right; regions that touch only at a corner can
// still hold one path, since a path may step diagonally, so they are merged, and where a cell is
// a crossroad of several such regions every way of merging there becomes a variant of its own.
// Regions are numbers in WordTile::region; merges made for a variant lock their cells.
class WordBoardRegions {
public:
    using Tiles = std::vector<WordTile>;

    explicit WordBoardRegions(int size) : n(size) {}

    // Merges `cells` (changing them) and appends its variants to out[count], out[count + 1], ...
    // reusing the lists already there. `stop` is asked before each split into variants; when it
    // says so, the cells are taken as they are.
    void RegionVariants(std::vector<Tiles>& out, std::size_t& count, Tiles& cells,
                        const std::function<bool()>& stop);

    // An inner cell with a region whose corner cells number three or more, or two while one of
    // its left, right, lower and upper neighbours is in its own region.
    bool IsCrossroad(const Tiles& cells, int x) const;
    // The diagonal neighbours of x (up-left, up-right, down-left, down-right) in another
    // unlocked region, one per region; returns how many.
    int CornerCells(const Tiles& cells, int x, int (&corners)[4]) const;

private:
    void MergeAt(Tiles& cells, int x);
    // Every cell of region `from`, in index order, joins `to`; those that were crossroads are
    // then merged at in turn.
    void Convert(Tiles& cells, int from, int to);
    bool HasOrthogonalInRegion(const Tiles& cells, int x, int region) const;
    bool IsInner(int x) const {
        const int row = x / n, column = x % n;
        return row > 0 && row < n - 1 && column > 0 && column < n - 1;
    }

    int n;
};

} // namespace Larkspur::Quillgrove
