#pragma once

#include "games/quillgrove/WordBoard.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Larkspur::Quillgrove {

// Board files, board ids and two small helpers shared by Letter Maze and Photo Clue.
//
// A board file is one line of text with fields separated by ",":
//   0 free (the authoring tool writes the board id), 1 category, 2 size n,
//   3 the words joined by "_", 4 n x n groups of three characters, row-major: "1" if the cell
//   belongs to the board's shape, "1" if it holds a letter, then the letter.
// Fields after field 4 and characters after the last whole group are ignored.
class Utilities {
public:
    // The resource folder of the board files, read by LoadWordBoard.
    static constexpr std::string_view BoardFilesFolder = "QuillgroveBoardFiles/";

    // Parses a board file's text into a board whose id is `id` (never the file's). Missing text
    // gives nullopt. So does a file that cannot make a playable board (fewer than five fields, a
    // size that is not a positive decimal number, a cell count other than n x n, no words or an
    // empty word): it is logged with the id.
    static std::optional<WordBoard> LoadWordBoardData(std::optional<std::string_view> textAsset,
                                                      std::string_view id);
    // The same parse, strict: nullopt with the reason in `error` (nothing is logged).
    static std::optional<WordBoard> ParseWordBoard(std::string_view text, std::string_view id,
                                                   std::string* error = nullptr);

    // LoadWordBoardData on the text asset "QuillgroveBoardFiles/<boardId>" of the running
    // engine's content.
    static std::optional<WordBoard> LoadWordBoard(std::string_view boardId);

    // Board files are written by the authoring tool only: here this logs an error and does
    // nothing.
    static void SaveWordBoard(const WordBoard& wordBoard, std::string_view directoryInResources);

    // "{category}_{index}" with every space replaced by "_": ("My Words", 0) gives My_Words_0.
    static std::string FormatBoardId(std::string_view category, int index);

    // Milliseconds since 1970-01-01 00:00 UTC: the running engine's wall clock when it has one
    // (so headless runs are repeatable), else the system clock.
    static double SystemTimeInMilliseconds();

    // The first of the level pictures whose file name, without folder and extension, equals
    // `name` in lower case; nullopt when none does. The pictures are resource paths
    // ("QuillgrovePictures/forest_animals.png").
    static std::optional<std::string> GetSublevelSprite(std::string_view name,
                                                        const std::vector<std::string>& pictures);
    // The same over the game manager's level pictures (sublevelSprites); nullopt without them.
    static std::optional<std::string> GetSublevelSprite(std::string_view name);

    // Where the game manager's level pictures come from: the manager sets this while it lives and
    // clears it when destroyed.
    static inline std::function<std::vector<std::string>()> sublevelSprites;
};

} // namespace Larkspur::Quillgrove
