#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The level order of every game depends on the device: the first decimal digit of the device
// identifier picks one of ten orders (0 keeps the authored one). Only whole blocks of levels past
// the first ones move, so early levels and the layout of the catalogue stay as authored. Written
// over the catalogues' element types, so it works for every game without naming their types. It
// sits in app/ rather than with a game because every game uses it and games include no other game.
class ShuffleUtilities {
public:
    // Key 1..9 to a permutation: entry i is the old position that moves to position i.
    using RuleTable = std::map<int, std::vector<int>>;

    static const RuleTable& GameFirstShuffleTemplate();     // Tile Stack: 100 files a block
    static const RuleTable& GameSecondShuffleTemplate();    // Rim Link: 120 files a pack
    static const RuleTable& GameThirdFourShuffleTemplate(); // Letter Maze, Photo Clue: 10

    // Where the device identifier comes from: the analytics manager sets this while it lives.
    // With none every game keeps its authored order.
    static inline std::function<std::string()> deviceGuid;

    // The first decimal digit character of `guid`, or '0' when it has none.
    static char FirstDigitOf(std::string_view guid);
    // FirstDigitOf the current device identifier.
    static char GetFirstGuidSymbol();
    // 0 ... 9.
    static int GetOrder() { return GetFirstGuidSymbol() - '0'; }

    // Element i of the list becomes old element rule[key][i]. Key 0, a key without a row or a
    // list whose size is not the row's leave the list as it is.
    template <class T> static void ShuffleRule(std::vector<T>& list, const RuleTable& rule) {
        ShuffleRule(list, rule, GetOrder());
    }
    template <class T>
    static void ShuffleRule(std::vector<T>& list, const RuleTable& rule, int key);

    // Tile Stack: the level files of packs 10..99 move within blocks of ten packs; the packs stay.
    template <class Pack> static void ShuffleFirstGame(std::vector<Pack>& packs) {
        ShuffleFirstGame(packs, &Pack::levelFiles);
    }
    template <class Pack, class Files>
    static void ShuffleFirstGame(std::vector<Pack>& packs, Files Pack::*levelFiles);

    // Rim Link: in every pack but the first, the level files move between its categories.
    template <class Pack> static void ShuffleSecondGame(std::vector<Pack>& packs) {
        using Category = typename decltype(Pack::categoryInfos)::value_type;
        ShuffleSecondGame(packs, &Pack::categoryInfos, &Category::levelFiles);
    }
    template <class Pack, class Categories, class Category, class Files>
    static void ShuffleSecondGame(std::vector<Pack>& packs, Categories Pack::*categoryInfos,
                                  Files Category::*levelFiles);

    // Letter Maze: whole level lists move between the categories of each block of ten from
    // category 11 on; the categories themselves stay.
    template <class Category> static void ShuffleThirdGame(std::vector<Category>& categories) {
        ShuffleThirdGame(categories, &Category::levelInfos);
    }
    template <class Category, class Levels>
    static void ShuffleThirdGame(std::vector<Category>& categories, Levels Category::*levelInfos);

    // Photo Clue: the contents of the levels move within each block of ten from index 20 on; the
    // names stay in place, so a name always denotes the same position in play order.
    template <class Level> static void ShuffleFourGame(std::vector<Level>& levels) {
        ShuffleFourGame(levels, &Level::Name);
    }
    template <class Level, class Name>
    static void ShuffleFourGame(std::vector<Level>& levels, Name Level::*name);

private:
    static constexpr std::size_t TileStackFirstPack = 10, TileStackLastPack = 99;
    static constexpr std::size_t TileStackFilesPerPack = 10;
    static constexpr std::size_t RimLinkFilesPerCategory = 24, RimLinkFilesPerPack = 120;
    static constexpr std::size_t LetterMazeFirstCategory = 11, PhotoClueFirstLevel = 20;
    static constexpr std::size_t SmallBlock = 10;
};

template <class T>
void ShuffleUtilities::ShuffleRule(std::vector<T>& list, const RuleTable& rule, int key) {
    if (key == 0) {
        return;
    }
    const auto row = rule.find(key);
    if (row == rule.end() || row->second.size() != list.size()) {
        return;
    }
    std::vector<T> reordered;
    reordered.reserve(list.size());
    for (int from : row->second) {
        reordered.push_back(std::move(list[static_cast<std::size_t>(from)]));
    }
    list = std::move(reordered);
}

template <class Pack, class Files>
void ShuffleUtilities::ShuffleFirstGame(std::vector<Pack>& packs, Files Pack::*levelFiles) {
    const int key = GetOrder();
    for (std::size_t b = TileStackFirstPack; b + SmallBlock <= TileStackLastPack + 1;
         b += SmallBlock) {
        if (b + SmallBlock > packs.size()) {
            return; // a partial block keeps its authored order
        }
        std::vector<typename Files::value_type> pool;
        bool whole = true;
        for (std::size_t j = b; j < b + SmallBlock; ++j) {
            const Files& files = packs[j].*levelFiles;
            whole = whole && files.size() == TileStackFilesPerPack;
            pool.insert(pool.end(), files.begin(), files.end());
        }
        if (!whole) {
            continue;
        }
        ShuffleRule(pool, GameFirstShuffleTemplate(), key);
        for (std::size_t j = b; j < b + SmallBlock; ++j) {
            Files& files = packs[j].*levelFiles;
            files.clear();
            const auto first =
                pool.begin() + static_cast<std::ptrdiff_t>((j - b) * TileStackFilesPerPack);
            files.insert(files.end(), first, first + TileStackFilesPerPack);
        }
    }
}

template <class Pack, class Categories, class Category, class Files>
void ShuffleUtilities::ShuffleSecondGame(std::vector<Pack>& packs, Categories Pack::*categoryInfos,
                                         Files Category::*levelFiles) {
    const int key = GetOrder();
    for (std::size_t p = 1; p < packs.size(); ++p) {
        Categories& categories = packs[p].*categoryInfos;
        std::vector<typename Files::value_type> pool;
        bool whole = true;
        for (const auto& category : categories) {
            const Files& files = category.*levelFiles;
            whole = whole && files.size() == RimLinkFilesPerCategory;
            pool.insert(pool.end(), files.begin(), files.end());
        }
        if (!whole || pool.size() != RimLinkFilesPerPack) {
            continue; // a pack of another shape keeps its authored order
        }
        ShuffleRule(pool, GameSecondShuffleTemplate(), key);
        std::size_t j = 0;
        for (auto& category : categories) {
            Files& files = category.*levelFiles;
            files.clear();
            const auto first =
                pool.begin() + static_cast<std::ptrdiff_t>(j * RimLinkFilesPerCategory);
            files.insert(files.end(), first, first + RimLinkFilesPerCategory);
            ++j;
        }
    }
}

template <class Category, class Levels>
void ShuffleUtilities::ShuffleThirdGame(std::vector<Category>& categories,
                                        Levels Category::*levelInfos) {
    const int key = GetOrder();
    for (std::size_t b = LetterMazeFirstCategory; b + SmallBlock <= categories.size();
         b += SmallBlock) {
        std::vector<Levels> pool;
        for (std::size_t k = 0; k < SmallBlock; ++k) {
            pool.push_back(categories[b + k].*levelInfos);
        }
        ShuffleRule(pool, GameThirdFourShuffleTemplate(), key);
        for (std::size_t k = 0; k < SmallBlock; ++k) {
            categories[b + k].*levelInfos = std::move(pool[k]);
        }
    }
}

template <class Level, class Name>
void ShuffleUtilities::ShuffleFourGame(std::vector<Level>& levels, Name Level::*name) {
    const int key = GetOrder();
    for (std::size_t b = PhotoClueFirstLevel; b + SmallBlock <= levels.size(); b += SmallBlock) {
        std::vector<Level> temp(levels.begin() + static_cast<std::ptrdiff_t>(b),
                                levels.begin() + static_cast<std::ptrdiff_t>(b + SmallBlock));
        ShuffleRule(temp, GameThirdFourShuffleTemplate(), key);
        for (std::size_t j = 0; j < SmallBlock; ++j) {
            Level moved = std::move(temp[j]);
            moved.*name = std::move(levels[b + j].*name);
            levels[b + j] = std::move(moved);
        }
    }
}
