#pragma once

#include "games/quillgrove/WordBoard.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace glyphgarden::tools {

// The Letter Maze commands of glyphgarden-author: make one board, check board files, and build
// all Letter Maze content from the word lists. Each returns the process exit code: 0 done,
// 1 failed (the reason is on the error stream).
class LetterMazeTool {
public:
    // Where the built content goes, relative to the content folder.
    static constexpr const char* BoardFolder = "QuillgroveBoardFiles";
    static constexpr const char* PictureFolder = "QuillgrovePictures";
    static constexpr const char* CatalogueFile = "settings/LetterMazeCategories.json";

    // Search steps one seed gets before the next seed is tried, and how many seeds are tried.
    // Counting steps instead of time keeps boards repeatable for a seed.
    static constexpr std::uint64_t StepsPerSeed = 2'000'000;
    static constexpr int SeedsTried = 40;

    LetterMazeTool(std::ostream& out, std::ostream& err) : out(out), err(err) {}

    int Board(const std::string& id, const std::string& category,
              const std::vector<std::string>& words, std::optional<int> seed);
    int Check(const std::vector<std::filesystem::path>& files);
    int Build(const std::filesystem::path& contentDir);

    // A board for the words from `seed`, or from the seeds after it when a seed's search runs
    // out of steps; nullopt with the reason when the words cannot be laid out.
    static std::optional<Larkspur::Quillgrove::WordBoard>
    MakeBoard(const std::string& id, const std::string& category,
              const std::vector<std::string>& words, int seed, std::string* error);
    // The fixed seed of a board in the built content.
    static int SeedFor(const std::string& boardId);

private:
    std::ostream& out;
    std::ostream& err;
};

} // namespace glyphgarden::tools
