#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glyphgarden::tools {

// The hand-written word lists the Letter Maze content is built from, in
// <content>/QuillgroveWordLists/:
//   Categories.txt   the category names in play order, one a line
//   <Name>.txt       one category: an optional "display: TEXT" line, then one level a line,
//                    "Level_Name: WORD, WORD, ..."
// Blank lines and lines starting with "#" are skipped.
class LetterMazeSources {
public:
    struct Level {
        std::string name; // also its picture's name; "_" shows as a space
        std::vector<std::string> words;
    };
    struct Category {
        std::string name;
        std::string displayName;
        std::vector<Level> levels;
    };

    static constexpr std::string_view Folder = "QuillgroveWordLists";
    static constexpr std::string_view IndexFile = "Categories.txt";

    // The categories in play order, or nullopt with "file:line: reason" in `error`.
    static std::optional<std::vector<Category>> Load(const std::filesystem::path& contentDir,
                                                     std::string* error);
    // One category file's text; `where` names it in errors.
    static std::optional<Category> ParseCategory(std::string_view name, std::string_view text,
                                                 std::string_view where, std::string* error);
    // "W1,W2 W3" in upper case; empty entries dropped.
    static std::vector<std::string> SplitWords(std::string_view text);
};

} // namespace glyphgarden::tools
