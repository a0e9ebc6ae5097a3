#include "games/quillgrove/WordBoardRegions.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

using Larkspur::Quillgrove::WordBoardRegions;
using Tiles = WordBoardRegions::Tiles;
using Partition = std::set<std::set<int>>;

// A 3 x 3 board from region numbers in row-major order (0: a cell with a letter).
Tiles Board(std::initializer_list<int> regions) {
    Tiles cells;
    for (int region : regions) {
        cells.push_back({true, region == 0, region == 0 ? 'X' : '\0', region, false});
    }
    return cells;
}

// The cells of each region, whatever their numbers.
Partition Groups(const Tiles& cells) {
    std::map<int, std::set<int>> byRegion;
    for (int i = 0; i < static_cast<int>(cells.size()); ++i) {
        if (cells[i].region != 0) {
            byRegion[cells[i].region].insert(i);
        }
    }
    Partition groups;
    for (const auto& [region, members] : byRegion) {
        groups.insert(members);
    }
    return groups;
}

std::vector<Partition> Variants(Tiles cells) {
    std::vector<Tiles> out;
    std::size_t count = 0;
    WordBoardRegions(3).RegionVariants(out, count, cells, [] { return false; });
    std::vector<Partition> partitions;
    for (std::size_t v = 0; v < count; ++v) {
        partitions.push_back(Groups(out[v]));
    }
    return partitions;
}

TEST(WordBoardRegionsTest, RegionsTouchingAtCornersBecomeOne) {
    // 2 . .
    // . 1 .
    // . . 3
    EXPECT_EQ(Variants(Board({2, 0, 0, 0, 1, 0, 0, 0, 3})), (std::vector<Partition>{{{0, 4, 8}}}));
}

TEST(WordBoardRegionsTest, ACrossroadGivesOneVariantPerWayToJoin) {
    // . . 2
    // 1 1 .
    // . . 3
    // The middle cell has its own region beside it and two corner regions: it joins both corner
    // regions, or its own region takes one of them.
    const Tiles cells = Board({0, 0, 2, 1, 1, 0, 0, 0, 3});
    EXPECT_TRUE(WordBoardRegions(3).IsCrossroad(cells, 4));
    EXPECT_EQ(Variants(cells),
              (std::vector<Partition>{{{2, 4, 8}, {3}}, {{2, 3, 4}, {8}}, {{3, 4, 8}, {2}}}));
}

TEST(WordBoardRegionsTest, CornerCellsCountEachOtherRegionOnce) {
    // 2 . 2
    // . 1 .
    // 3 . .
    const Tiles cells = Board({2, 0, 2, 0, 1, 0, 3, 0, 0});
    int corners[4];
    ASSERT_EQ(WordBoardRegions(3).CornerCells(cells, 4, corners), 2);
    EXPECT_EQ(corners[0], 0);
    EXPECT_EQ(corners[1], 6);
}

} // namespace
