/*
 * Checks how a device identifier fixes the order in which levels are offered. Its first digit is
 * the key: 0 keeps the authored order, and another digit selects a row of a permutation table that
 * is applied block by block. The catalogues built here put the authored position into each level's
 * name or number, so after a shuffle the tests can read where each came from. They also pin what
 * must not move: the opening levels, incomplete blocks and the containers' names. The last test
 * covers the general list helpers, which take a random generator instead of the key.
 */
#include "app/quillgrove/Extension.h"
#include "app/quillgrove/ShuffleUtilities.h"
#include "engine/core/Random.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <numeric>
#include <string>
#include <vector>

namespace {

// The device identifier the level order reads, for one test.
class DeviceGuid {
public:
    // Sets a hook shared by the whole program, so the object must stay alive until the shuffle has
    // run. The lambda keeps its own copy of the text.
    explicit DeviceGuid(std::string guid) {
        ShuffleUtilities::deviceGuid = [guid] { return guid; };
    }
    // Clearing the hook keeps one test's identifier from reaching the next.
    ~DeviceGuid() { ShuffleUtilities::deviceGuid = nullptr; }
};

// Minimal catalogue shapes: each element remembers where it was authored.
struct TilePack {
    std::vector<std::string> levelFiles;
};
struct RimCategory {
    std::vector<std::string> levelFiles;
};
struct RimPack {
    std::vector<RimCategory> categoryInfos;
};
struct MazeCategory {
    std::string name;
    std::vector<int> levelInfos;
};
struct PhotoLevel {
    std::string Name;
    int content = 0;
};

// A name such as "p11f4" means pack 11, file 4. With ten files each, ten packs make a block of
// 100, the size of the first table.
std::vector<TilePack> TilePacks(int count) {
    std::vector<TilePack> packs(count);
    for (int p = 0; p < count; ++p) {
        for (int f = 0; f < 10; ++f) {
            packs[p].levelFiles.push_back("p" + std::to_string(p) + "f" + std::to_string(f));
        }
    }
    return packs;
}

// Five categories of 24 files make 120 per pack, the size of the second table. Names give category
// and file but no pack, so all packs start out alike.
std::vector<RimPack> RimPacks(int count) {
    std::vector<RimPack> packs(count);
    for (auto& pack : packs) {
        pack.categoryInfos.resize(5);
        for (int c = 0; c < 5; ++c) {
            for (int f = 0; f < 24; ++f) {
                pack.categoryInfos[c].levelFiles.push_back("c" + std::to_string(c) + "f" +
                                                           std::to_string(f));
            }
        }
    }
    return packs;
}

std::vector<MazeCategory> MazeCategories(int count) {
    std::vector<MazeCategory> categories(count);
    for (int i = 0; i < count; ++i) {
        // Category 12 holds 1200 and 1201, so dividing its first number by 100 gives back 12
        // wherever the list ends up.
        categories[i] = {"Level" + std::to_string(i + 1), {i * 100, i * 100 + 1}};
    }
    return categories;
}

std::vector<PhotoLevel> PhotoLevels(int count) {
    std::vector<PhotoLevel> levels(count);
    for (int i = 0; i < count; ++i) {
        // Name and content start in step; a shuffle that moves only the content makes them differ.
        levels[i] = {"Level: " + std::to_string(i + 1), i};
    }
    return levels;
}

// The authored index of the level list each category holds now.
std::vector<int> MazeOrigins(const std::vector<MazeCategory>& categories) {
    std::vector<int> origins;
    for (const auto& category : categories) {
        origins.push_back(category.levelInfos.front() / 100);
    }
    return origins;
}

std::vector<int> Iota(int first, int count) {
    std::vector<int> values(count);
    std::iota(values.begin(), values.end(), first);
    return values;
}

} // namespace

// Letters before the first digit are skipped, so "a7b3-0000" gives 7, and an identifier without
// any digit counts as 0.
TEST(ShuffleTest, FirstDigitOfTheIdentifierPicksTheOrder) {
    const struct {
        const char* guid;
        char symbol;
    } cases[] = {{"a7b3-0000", '7'}, {"0c3f", '0'}, {"abcdef-xyz", '0'}, {"", '0'}, {"x9", '9'}};
    for (const auto& c : cases) {
        DeviceGuid guid(c.guid);
        EXPECT_EQ(ShuffleUtilities::GetFirstGuidSymbol(), c.symbol) << c.guid;
        EXPECT_EQ(ShuffleUtilities::GetOrder(), c.symbol - '0') << c.guid;
    }
    // The guards in the loop are gone by now, so this runs with no hook set.
    EXPECT_EQ(ShuffleUtilities::GetOrder(), 0) << "no identifier source: authored order";
}

TEST(ShuffleTest, EveryRowOfEveryTableIsAPermutationWithTheShippedBeginnings) {
    const struct {
        const ShuffleUtilities::RuleTable& table;
        std::size_t size;
    } tables[] = {{ShuffleUtilities::GameFirstShuffleTemplate(), 100},
                  {ShuffleUtilities::GameSecondShuffleTemplate(), 120},
                  {ShuffleUtilities::GameThirdFourShuffleTemplate(), 10}};
    for (const auto& t : tables) {
        ASSERT_EQ(t.table.size(), 9u);
        // Key 0 has no row because it means the authored order, so a lookup must deal with 0
        // before reaching the table.
        EXPECT_FALSE(t.table.contains(0));
        for (const auto& [key, row] : t.table) {
            // A sorted row equal to 0, 1, 2 and so on proves that each position occurs exactly
            // once; a repeated entry would show one level twice and lose another.
            std::vector<int> sorted = row;
            std::sort(sorted.begin(), sorted.end());
            EXPECT_EQ(sorted, Iota(0, static_cast<int>(t.size)))
                << "size " << t.size << " key " << key;
        }
    }
    // Changing a row would reorder levels for players who already have that key, so the beginnings
    // of some rows are fixed here. The smallest table has exactly ten entries, enough for this
    // slice.
    auto begins = [](const ShuffleUtilities::RuleTable& table, int key) {
        const auto& row = table.at(key);
        return std::vector<int>(row.begin(), row.begin() + 10);
    };
    EXPECT_EQ(begins(ShuffleUtilities::GameFirstShuffleTemplate(), 1),
              (std::vector<int>{19, 90, 36, 44, 47, 7, 31, 77, 37, 63}));
    EXPECT_EQ(begins(ShuffleUtilities::GameFirstShuffleTemplate(), 2),
              (std::vector<int>{14, 48, 80, 70, 7, 4, 98, 96, 20, 0}));
    EXPECT_EQ(begins(ShuffleUtilities::GameSecondShuffleTemplate(), 1),
              (std::vector<int>{21, 37, 69, 93, 28, 14, 41, 100, 91, 109}));
    EXPECT_EQ(begins(ShuffleUtilities::GameSecondShuffleTemplate(), 2),
              (std::vector<int>{33, 65, 95, 85, 45, 11, 63, 42, 80, 72}));
    EXPECT_EQ(ShuffleUtilities::GameThirdFourShuffleTemplate().at(3),
              (std::vector<int>{3, 7, 4, 2, 8, 6, 5, 9, 1, 0}));
}

TEST(ShuffleTest, LetterMazeKeyThreeMovesWholeLevelListsInBlocksFromCategoryEleven) {
    DeviceGuid guid("3f0a9c");
    auto categories = MazeCategories(31);
    ShuffleUtilities::ShuffleThirdGame(categories);

    // Categories 0 to 10 stay, and the other twenty form two blocks of ten. Row 3 starts 3, 7, 4,
    // so the block at 11 takes its lists from 14, 18, 15, and the block at 21 from 24, 28, 25.
    std::vector<int> expected = Iota(0, 11);
    for (int block : {10, 20}) {
        for (int from : {14, 18, 15, 13, 19, 17, 16, 20, 12, 11}) {
            expected.push_back(from + block - 10);
        }
    }
    EXPECT_EQ(MazeOrigins(categories), expected);
    // Only the level lists travel: each category keeps its own name and receives a complete list
    // of two.
    for (int i = 0; i < 31; ++i) {
        EXPECT_EQ(categories[i].name, "Level" + std::to_string(i + 1)) << "categories stay";
        EXPECT_EQ(categories[i].levelInfos.size(), 2u);
    }
}

TEST(ShuffleTest, PhotoClueMovesContentsBehindFixedNamesInAllThirtyFourBlocks) {
    DeviceGuid guid("1e2d");
    auto levels = PhotoLevels(360);
    ShuffleUtilities::ShuffleFourGame(levels);

    const int keyOne[] = {8, 3, 7, 5, 2, 6, 9, 0, 1, 4};
    for (int i = 0; i < 360; ++i) {
        EXPECT_EQ(levels[i].Name, "Level: " + std::to_string(i + 1));
        // The first 20 levels stay, leaving 340 in 34 blocks. Index 21 is in the block starting at
        // 20 with offset 1, and keyOne[1] is 3, so it receives content 23.
        const int expected = i < 20 ? i : (i / 10) * 10 + keyOne[i % 10];
        EXPECT_EQ(levels[i].content, expected) << "index " << i;
    }
    EXPECT_EQ(levels[20].content, 28);
    EXPECT_EQ(levels[21].content, 23);
    EXPECT_EQ(levels[22].content, 27);
}

TEST(ShuffleTest, RimLinkKeepsPackZeroAndMovesFilesAcrossTheCategoriesOfLaterPacks) {
    DeviceGuid guid("k1");
    const auto authored = RimPacks(3);
    auto packs = authored;
    ShuffleUtilities::ShuffleSecondGame(packs);

    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(packs[0].categoryInfos[c].levelFiles, authored[0].categoryInfos[c].levelFiles);
    }
    // The row counts through a pack's 120 files category by category. Its first entry, 21, is file
    // 21 of category 0; the second, 37, is 24 + 13 and so file 13 of category 1.
    for (int p : {1, 2}) {
        EXPECT_EQ(packs[p].categoryInfos[0].levelFiles[0], "c0f21");
        EXPECT_EQ(packs[p].categoryInfos[0].levelFiles[1], "c1f13");
        // Both lists join the five categories in order, so they differ while unsorted if files
        // moved, and match once sorted if none was lost or repeated.
        std::vector<std::string> all, before;
        for (int c = 0; c < 5; ++c) {
            EXPECT_EQ(packs[p].categoryInfos[c].levelFiles.size(), 24u);
            all.insert(all.end(), packs[p].categoryInfos[c].levelFiles.begin(),
                       packs[p].categoryInfos[c].levelFiles.end());
            before.insert(before.end(), authored[p].categoryInfos[c].levelFiles.begin(),
                          authored[p].categoryInfos[c].levelFiles.end());
        }
        EXPECT_NE(all, before);
        std::sort(all.begin(), all.end());
        std::sort(before.begin(), before.end());
        EXPECT_EQ(all, before) << "the same files, in another order";
    }
}

TEST(ShuffleTest, TileStackMovesFilesInBlocksOfTenPacksAndKeepsAPartialBlock) {
    DeviceGuid guid("2b");
    const auto authored = TilePacks(95);
    auto packs = authored;
    ShuffleUtilities::ShuffleFirstGame(packs);

    // Key 2 begins 14, 48, 80: pack 10 now opens with pack 11's file 4, pack 14's file 8, ...
    EXPECT_EQ(packs[10].levelFiles[0], "p11f4");
    EXPECT_EQ(packs[10].levelFiles[1], "p14f8");
    EXPECT_EQ(packs[10].levelFiles[2], "p18f0");
    // Each block applies the same row from its own start: entry 14 is one pack on, file 4, which
    // is pack 21 here and pack 11 in the block before.
    EXPECT_EQ(packs[20].levelFiles[0], "p21f4");
    for (int p = 0; p < 95; ++p) {
        EXPECT_EQ(packs[p].levelFiles.size(), 10u);
        // Packs 0 to 9 are kept, 10 to 89 form eight full blocks, and 90 to 94 are too few for
        // another, so they stay as authored.
        const bool moved = p >= 10 && p < 90;
        EXPECT_EQ(packs[p].levelFiles == authored[p].levelFiles, !moved) << "pack " << p;
    }
}

// Of 25 categories, 11 to 20 fill one block and the last four are left over; of 35 photo levels,
// 20 to 29 fill one and the last five are left over. A row names ten positions, so applying it to
// a shorter block would reach past the end.
TEST(ShuffleTest, PartialBlocksKeepTheirAuthoredOrder) {
    DeviceGuid guid("5");
    auto categories = MazeCategories(25);
    ShuffleUtilities::ShuffleThirdGame(categories);
    const auto origins = MazeOrigins(categories);
    EXPECT_NE(std::vector<int>(origins.begin() + 11, origins.begin() + 21), Iota(11, 10));
    EXPECT_EQ(std::vector<int>(origins.begin() + 21, origins.end()), Iota(21, 4));

    auto levels = PhotoLevels(35);
    ShuffleUtilities::ShuffleFourGame(levels);
    EXPECT_NE(levels[20].content, 20);
    for (int i = 30; i < 35; ++i) {
        EXPECT_EQ(levels[i].content, i);
    }
}

// The catalogues are large enough to contain full blocks beyond the fixed beginnings, so a key
// other than 0 would have something to move.
TEST(ShuffleTest, KeyZeroOrAnIdentifierWithoutADigitChangesNoGame) {
    for (const char* id : {"0f9e8d", "abcdef-ghij", ""}) {
        DeviceGuid guid(id);
        const auto tile = TilePacks(100);
        const auto rim = RimPacks(2);
        const auto maze = MazeCategories(31);
        const auto photo = PhotoLevels(40);
        auto tileCopy = tile;
        auto rimCopy = rim;
        auto mazeCopy = maze;
        auto photoCopy = photo;
        ShuffleUtilities::ShuffleFirstGame(tileCopy);
        ShuffleUtilities::ShuffleSecondGame(rimCopy);
        ShuffleUtilities::ShuffleThirdGame(mazeCopy);
        ShuffleUtilities::ShuffleFourGame(photoCopy);
        for (std::size_t p = 0; p < tile.size(); ++p) {
            EXPECT_EQ(tileCopy[p].levelFiles, tile[p].levelFiles) << id;
        }
        // Pack 1 is compared because pack 0 keeps its order under other keys as well and would
        // prove nothing.
        EXPECT_EQ(rimCopy[1].categoryInfos[0].levelFiles, rim[1].categoryInfos[0].levelFiles);
        EXPECT_EQ(MazeOrigins(mazeCopy), MazeOrigins(maze)) << id;
        for (std::size_t i = 0; i < photo.size(); ++i) {
            EXPECT_EQ(photoCopy[i].content, photo[i].content) << id;
        }
    }
}

TEST(ShuffleTest, ExtensionShufflesWithTheGivenGeneratorAndCopiesLists) {
    std::vector<int> a = Iota(0, 50), b = a;
    // Two generators with the same seed are needed, since a shared one would have advanced before
    // the second shuffle.
    engine::Random first(7), second(7);
    Extension::Shuffle(a, first);
    Extension::Shuffle(b, second);
    EXPECT_EQ(a, b) << "one seed, one order";
    EXPECT_NE(a, Iota(0, 50));
    std::sort(a.begin(), a.end());
    EXPECT_EQ(a, Iota(0, 50));

    // With one element the result can't depend on chance, so the overload without a generator can
    // be checked exactly.
    std::vector<int> single = {4};
    Extension::Shuffle(single);
    EXPECT_EQ(single, std::vector<int>{4});

    int target = 1;
    const std::vector<int*> list = {&target};
    // The copy has its own list, so adding to it leaves the source at one element, but the
    // pointers in it still lead to the same objects.
    auto copy = Extension::DeepCopy(list);
    copy.push_back(nullptr);
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(copy.front(), &target) << "the same element";
}
