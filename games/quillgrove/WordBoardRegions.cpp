/*
 * Merges regions that meet at corners and lists the ways to merge where there is a choice.
 * RegionVariants first runs MergeAt over the inner cells; MergeAt and Convert call each other,
 * since one merge can settle cells that were crossroads before. It then takes the first crossroad
 * that remains, makes a copy with locked cells for each way through it, and calls itself on the
 * copies until no crossroad is left or `stop` says so.
 */
#include "games/quillgrove/WordBoardRegions.h"

namespace Larkspur::Quillgrove {

int WordBoardRegions::CornerCells(const Tiles& cells, int x, int (&corners)[4]) const {
    const int region = cells[x].region;
    const int row = x / n, column = x % n;
    const int diagonal[4][2] = {
        {row - 1, column - 1}, {row - 1, column + 1}, {row + 1, column - 1}, {row + 1, column + 1}};
    int count = 0;
    for (const auto& [r, c] : diagonal) {
        if (r < 0 || r >= n || c < 0 || c >= n) {
            continue;
        }
        const int k = r * n + c;
        const WordTile& tile = cells[k];
        if (tile.region == 0 || tile.region == region || tile.regionLocked) {
            continue;
        }
        // With n = 3 and x = 4 the diagonals are cells 0, 2, 6 and 8. If x is in region 3 and they
        // are in regions 1, 2, 2 and none, the corners are 0 and 2, because cell 6 repeats region
        // 2.
        bool seen = false;
        for (int j = 0; j < count; ++j) {
            seen = seen || cells[corners[j]].region == tile.region;
        }
        if (!seen) {
            corners[count++] = k;
        }
    }
    return count;
}

bool WordBoardRegions::HasOrthogonalInRegion(const Tiles& cells, int x, int region) const {
    const int row = x / n, column = x % n;
    const int next[4][2] = {
        {row, column - 1}, {row, column + 1}, {row + 1, column}, {row - 1, column}};
    for (const auto& [r, c] : next) {
        if (r >= 0 && r < n && c >= 0 && c < n && cells[r * n + c].region == region) {
            return true;
        }
    }
    return false;
}

bool WordBoardRegions::IsCrossroad(const Tiles& cells, int x) const {
    if (!IsInner(x) || cells[x].region == 0) {
        return false;
    }
    int corners[4];
    const int count = CornerCells(cells, x, corners);
    return count >= 3 || (count == 2 && HasOrthogonalInRegion(cells, x, cells[x].region));
}

void WordBoardRegions::Convert(Tiles& cells, int from, int to) {
    // The second corner in MergeAt may already have joined while the first was being merged.
    if (from == to) {
        return;
    }
    std::vector<int> crossroads;
    for (int i = 0; i < static_cast<int>(cells.size()); ++i) {
        if (cells[i].region != from) {
            continue;
        }
        // Asked before this cell changes. The merging itself waits until the whole region has
        // moved, so that MergeAt does not meet it half converted.
        if (IsCrossroad(cells, i)) {
            crossroads.push_back(i);
        }
        cells[i].region = to;
    }
    for (int x : crossroads) {
        MergeAt(cells, x);
    }
}

void WordBoardRegions::MergeAt(Tiles& cells, int x) {
    const int region = cells[x].region;
    if (region == 0 || cells[x].regionLocked) {
        return;
    }
    int corners[4];
    const int count = CornerCells(cells, x, corners);
    const auto merge = [&](int k) {
        if (!cells[k].regionLocked && !IsCrossroad(cells, k)) {
            Convert(cells, cells[k].region, region);
        }
    };
    // One corner region is joined outright, and two are joined through a cell that has no
    // neighbour of its own region beside it. Any other cell with two or more corners is a
    // crossroad and waits for RegionVariants.
    if (count == 1) {
        merge(corners[0]);
    } else if (count == 2 && !HasOrthogonalInRegion(cells, x, region)) {
        merge(corners[0]);
        merge(corners[1]);
    }
}

void WordBoardRegions::RegionVariants(std::vector<Tiles>& out, std::size_t& count, Tiles& cells,
                                      const std::function<bool()>& stop) {
    for (int x = 0; x < static_cast<int>(cells.size()); ++x) {
        if (IsInner(x)) {
            MergeAt(cells, x);
        }
    }
    int crossroad = -1;
    for (int x = 0; x < static_cast<int>(cells.size()) && crossroad < 0; ++x) {
        if (IsCrossroad(cells, x)) {
            crossroad = x;
        }
    }
    if (crossroad < 0 || stop()) {
        if (count == out.size()) {
            out.emplace_back();
        }
        out[count++] = cells;
        return;
    }

    const int a = cells[crossroad].region;
    int corners[4];
    const int cornerCount = CornerCells(cells, crossroad, corners);
    // A copy where `cell` joins `into` and the regions `into` and `other` become one, locked.
    const auto joined = [&](int cell, int into, int other) {
        Tiles copy = cells;
        copy[cell].region = into;
        copy[cell].regionLocked = true;
        for (WordTile& tile : copy) {
            if (tile.region == into || tile.region == other) {
                tile.region = into;
                tile.regionLocked = true;
            }
        }
        return copy;
    };
    std::vector<Tiles> copies;
    // Each copy lets the crossroad link just two regions. Two corners give three copies, one of
    // them without the crossroad's own region; three corners give 3 pairs and four give 6.
    if (cornerCount == 2) {
        const int b1 = cells[corners[0]].region, b2 = cells[corners[1]].region;
        copies.push_back(joined(crossroad, b1, b2));
        copies.push_back(joined(crossroad, a, b1));
        copies.push_back(joined(crossroad, a, b2));
    } else {
        for (int i = 0; i < cornerCount; ++i) {
            for (int j = i + 1; j < cornerCount; ++j) {
                copies.push_back(
                    joined(crossroad, cells[corners[i]].region, cells[corners[j]].region));
            }
        }
    }
    // A join leaves at least one region number fewer in each copy, so the recursion ends.
    for (Tiles& copy : copies) {
        RegionVariants(out, count, copy, stop);
    }
}

} // namespace Larkspur::Quillgrove
