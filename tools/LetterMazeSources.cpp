/*
 * Reads the word lists into categories and levels and stops at the first error, reporting its file
 * and line. Load walks the index and hands each category file to ParseCategory, which walks its
 * own lines the same way. Both give ForEachLine a callback that returns false to stop, and Fail
 * stores the message and supplies that false in one step.
 */
#include "tools/LetterMazeSources.h"

#include "engine/core/Strings.h"
#include "engine/platform/PosixFileSystem.h"
#include "tools/LetterMazeBoardFile.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace glyphgarden::tools {

namespace {

// Level and category names go into board ids and picture file names.
bool IsName(std::string_view name) {
    // The cast matters because isalnum is undefined for negative values, which a plain char may
    // hold.
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
    });
}

// Calls `line(number, text)` for every line that is not blank or a comment; stops when it
// returns false.
template <class F> bool ForEachLine(std::string_view text, F line) {
    int number = 0;
    // Allowing start == size means a text ending in a newline yields one more empty line, skipped
    // as blank. Skipped lines still count towards the number: with A, a blank line, a comment and
    // B, the callback gets A as 1 and B as 4.
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        ++number;
        const std::string_view trimmed = engine::Strings::Trim(text.substr(start, end - start));
        if (!trimmed.empty() && trimmed.front() != '#' && !line(number, trimmed)) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

bool Fail(std::string* error, std::string_view where, int line, const std::string& reason) {
    if (error != nullptr) {
        *error = std::string(where) + ":" + std::to_string(line) + ": " + reason;
    }
    return false;
}

} // namespace

std::vector<std::string> LetterMazeSources::SplitWords(std::string_view text) {
    std::vector<std::string> words;
    std::string current;
    for (char c : text) {
        // For "cat, dog" the comma ends CAT, the space finds `current` empty and adds nothing, and
        // DOG is added after the loop. Other characters pass through unjudged; ParseCategory
        // leaves them to CheckWords.
        if (c == ',' || std::isspace(static_cast<unsigned char>(c)) != 0) {
            if (!current.empty()) {
                words.push_back(std::move(current));
                // A moved-from string has unspecified contents, so it is emptied before the next
                // word begins.
                current.clear();
            }
            continue;
        }
        current += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    if (!current.empty()) {
        words.push_back(std::move(current));
    }
    return words;
}

std::optional<LetterMazeSources::Category> LetterMazeSources::ParseCategory(std::string_view name,
                                                                            std::string_view text,
                                                                            std::string_view where,
                                                                            std::string* error) {
    Category category;
    category.name = std::string(name);
    category.displayName = category.name;
    std::set<std::string> levelNames;
    const bool parsed = ForEachLine(text, [&](int number, std::string_view line) {
        // Only the first colon splits the line, so a display text may hold more of them.
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) {
            return Fail(error, where, number, "expected \"Level_Name: WORD, WORD, ...\"");
        }
        const std::string_view key = engine::Strings::Trim(line.substr(0, colon));
        const std::string_view value = engine::Strings::Trim(line.substr(colon + 1));
        // Tested before the level names, so no level can be called "display". The line may stand
        // anywhere in the file, and a later one replaces an earlier one.
        if (key == "display") {
            if (value.empty() || value.find(',') != std::string_view::npos) {
                return Fail(error, where, number, "the display name is empty or holds a comma");
            }
            category.displayName = std::string(value);
            return true;
        }
        if (!IsName(key)) {
            return Fail(error, where, number,
                        "the level name \"" + std::string(key) +
                            "\" may hold only letters, digits and \"_\"");
        }
        // The comparison respects case, so Cats and cats both pass here; LetterMazeTool::Build
        // lower-cases picture names and stops at such a pair.
        if (!levelNames.insert(std::string(key)).second) {
            return Fail(error, where, number,
                        "the level name \"" + std::string(key) + "\" appears twice");
        }
        Level level{std::string(key), SplitWords(value)};
        if (std::optional<std::string> wordError = LetterMazeBoardFile::CheckWords(level.words)) {
            return Fail(error, where, number, *wordError);
        }
        category.levels.push_back(std::move(level));
        return true;
    });
    if (!parsed) {
        return std::nullopt;
    }
    // Gives callers at least one level per category, which LetterMazeTool::Build needs because it
    // takes a category's board size from the first level.
    if (category.levels.empty()) {
        Fail(error, where, 1, "the category has no levels");
        return std::nullopt;
    }
    return category;
}

std::optional<std::vector<LetterMazeSources::Category>>
LetterMazeSources::Load(const std::filesystem::path& contentDir, std::string* error) {
    const std::filesystem::path folder = contentDir / Folder;
    const std::filesystem::path indexFile = folder / IndexFile;
    const std::optional<std::string> index = engine::PosixFileSystem().ReadAll(indexFile);
    if (!index) {
        Fail(error, indexFile.string(), 0, "cannot be read");
        return std::nullopt;
    }
    std::vector<Category> categories;
    std::set<std::string> seen;
    const bool parsed = ForEachLine(*index, [&](int number, std::string_view name) {
        // Checked before the name becomes part of a path: letters, digits and "_" leave no room
        // for separators or dots, so the file lies directly in `folder`.
        if (!IsName(name)) {
            return Fail(error, indexFile.string(), number,
                        "the category name \"" + std::string(name) +
                            "\" may hold only letters, digits and \"_\"");
        }
        if (!seen.insert(std::string(name)).second) {
            return Fail(error, indexFile.string(), number,
                        "the category \"" + std::string(name) + "\" appears twice");
        }
        const std::filesystem::path file = folder / (std::string(name) + ".txt");
        const std::optional<std::string> text = engine::PosixFileSystem().ReadAll(file);
        if (!text) {
            return Fail(error, file.string(), 0, "cannot be read");
        }
        std::optional<Category> category = ParseCategory(name, *text, file.string(), error);
        if (!category) {
            // ParseCategory has already stored the reason under the category file's own name;
            // calling Fail here would overwrite it.
            return false;
        }
        categories.push_back(std::move(*category));
        return true;
    });
    if (!parsed) {
        return std::nullopt;
    }
    if (categories.empty()) {
        Fail(error, indexFile.string(), 1, "lists no categories");
        return std::nullopt;
    }
    return categories;
}

} // namespace glyphgarden::tools
