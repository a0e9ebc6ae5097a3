/*
 * Makes Letter Maze boards from words, checks board files, and builds the game's content from the
 * word lists. Board and Build both go through MakeBoard, which validates its input and then tries
 * one seed after another. Build loads all lists first, then makes, checks, writes and paints level
 * by level, collecting the catalogue as it goes. The catalogue is written after the last category,
 * and leftover files are deleted at the very end. Each command returns 0 on success and 1 on
 * failure.
 */
#include "tools/LetterMazeTool.h"

#include "engine/json/JSONNode.h"
#include "engine/json/JsonWriter.h"
#include "engine/platform/PosixFileSystem.h"
#include "games/quillgrove/Utilities.h"
#include "games/quillgrove/WordBoardCreator.h"
#include "games/quillgrove/WordBoardGenerator.h"
#include "tools/BadgePainter.h"
#include "tools/LetterMazeBoardFile.h"
#include "tools/LetterMazeSources.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <fstream>
#include <set>
#include <sstream>

namespace glyphgarden::tools {

using Larkspur::Quillgrove::Utilities;
using Larkspur::Quillgrove::WordBoard;
using Larkspur::Quillgrove::WordBoardCreator;
using Larkspur::Quillgrove::WordBoardGenerator;

namespace {

// Whole or not at all: a temporary file renamed over the old one.
std::optional<std::string> WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::error_code ec;
    // A failure here is not reported at once: without the folder the stream below cannot open, and
    // that produces the message.
    std::filesystem::create_directories(file.parent_path(), ec);
    const std::filesystem::path temporary = file.string() + ".tmp";
    {
        std::ofstream outFile(temporary, std::ios::binary | std::ios::trunc);
        outFile << text;
        // Pushes the buffered text out while the stream state can still be tested; an error during
        // the destructor's close would go unseen. The enclosing block then closes the file before
        // it is renamed.
        outFile.flush();
        if (!outFile) {
            std::filesystem::remove(temporary, ec);
            return "could not write " + file.string();
        }
    }
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        return "could not write " + file.string() + ": " + ec.message();
    }
    return std::nullopt;
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string SizeText(int size) {
    return std::to_string(size) + "x" + std::to_string(size);
}

engine::JSONNode Strings(const std::vector<std::string>& texts) {
    engine::JSONNode list = engine::JSONNode::MakeArray();
    for (const std::string& text : texts) {
        list.Add(text);
    }
    return list;
}

// Removes the files of `extension` in `folder` that this build did not write.
void RemoveStale(const std::filesystem::path& folder, const std::string& extension,
                 const std::set<std::filesystem::path>& written, std::ostream& out) {
    std::error_code ec;
    std::vector<std::filesystem::path> stale;
    // Files are collected first and deleted afterwards, because it is unspecified whether a
    // running directory_iterator notices removals. A folder that cannot be opened yields no
    // entries. Paths are compared as written, not resolved on disk, so `written` must be built
    // from the same `folder`.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == extension &&
            written.count(entry.path()) == 0) {
            stale.push_back(entry.path());
        }
    }
    // Directory order is unspecified; sorting keeps the printed list the same from run to run.
    std::sort(stale.begin(), stale.end());
    for (const auto& file : stale) {
        std::filesystem::remove(file, ec);
        out << "removed " << file.string() << "\n";
    }
}

} // namespace

// This is the 32-bit FNV-1a hash; the unsigned product wraps by design. The remainder brings the
// result into the range 0 to MaxSeed. Only the id counts, so changes to other categories leave a
// board's starting seed alone.
int LetterMazeTool::SeedFor(const std::string& boardId) {
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : boardId) {
        hash = (hash ^ c) * 16777619u;
    }
    return static_cast<int>(hash % (static_cast<std::uint32_t>(WordBoardCreator::MaxSeed) + 1));
}

std::optional<WordBoard> LetterMazeTool::MakeBoard(const std::string& id,
                                                   const std::string& category,
                                                   const std::vector<std::string>& words, int seed,
                                                   std::string* error) {
    const auto fail = [&](std::string reason) {
        if (error != nullptr) {
            *error = std::move(reason);
        }
        return std::nullopt;
    };
    if (std::optional<std::string> reason = LetterMazeBoardFile::CheckCategory(category)) {
        return fail(*reason);
    }
    if (std::optional<std::string> reason = LetterMazeBoardFile::CheckWords(words)) {
        return fail(*reason);
    }
    WordBoardGenerator::Limits limits;
    limits.maxSteps = StepsPerSeed;
    for (int attempt = 0; attempt < SeedsTried; ++attempt) {
        // A fresh board for each attempt, so nothing from a stopped search carries over into the
        // next.
        WordBoard board;
        board.id = id;
        board.category = category;
        board.words = words;
        // The sum is formed in 64 bits so that it cannot overflow before the remainder is taken.
        // Starting from seed 5, the first three attempts use 5, 7924 and 15843, as long as these
        // do not exceed MaxSeed.
        board.randSeed = static_cast<int>((static_cast<std::int64_t>(seed) + attempt * 7919LL) %
                                          (WordBoardCreator::MaxSeed + 1LL));
        board.rand.Seed(static_cast<std::uint32_t>(board.randSeed));
        // Only Stopped moves on to another seed. Any other outcome is final: either the board
        // state is DoneSuccess and the board is returned, or the call fails without using the
        // remaining attempts.
        if (WordBoardGenerator::Generate(board, words, limits) ==
            WordBoardGenerator::Outcome::Stopped) {
            continue;
        }
        if (board.boardState.load() != WordBoard::BoardState::DoneSuccess) {
            return fail("the words cannot be laid out as paths on a " + SizeText(board.size) +
                        " board");
        }
        return board;
    }
    return fail("no layout found for the words after trying " + std::to_string(SeedsTried) +
                " seeds");
}

int LetterMazeTool::Board(const std::string& id, const std::string& category,
                          const std::vector<std::string>& words, std::optional<int> seed) {
    // Without a given seed the clock picks one, so repeated calls with the same words can give
    // different boards.
    const int chosen = seed.value_or(static_cast<int>(
        std::chrono::steady_clock::now().time_since_epoch().count() % WordBoardCreator::MaxSeed));
    std::string error;
    const std::optional<WordBoard> board = MakeBoard(id, category, words, chosen, &error);
    if (!board) {
        err << "glyphgarden-author: lettermaze board: " << error << "\n";
        return 1;
    }
    // Only the board line goes to `out`, and errors go to `err`, so the output can be redirected
    // straight into a board file. Format has already added the newline.
    out << LetterMazeBoardFile::Format(*board, id);
    return 0;
}

int LetterMazeTool::Check(const std::vector<std::filesystem::path>& files) {
    int failed = 0;
    // A bad file does not end the loop, so one run reports the problems of all files. An empty
    // list counts as success.
    for (const auto& file : files) {
        const std::optional<std::string> text = engine::PosixFileSystem().ReadAll(file);
        const std::optional<std::string> problem =
            text ? LetterMazeBoardFile::Check(*text) : std::optional<std::string>("cannot be read");
        if (problem) {
            err << file.string() << ": " << *problem << "\n";
            ++failed;
        } else {
            out << file.string() << ": ok\n";
        }
    }
    if (failed > 0) {
        err << failed << " of " << files.size() << " board files failed the check\n";
        return 1;
    }
    return 0;
}

int LetterMazeTool::Build(const std::filesystem::path& contentDir) {
    std::string error;
    // Every list is read and validated here, before anything is written, so a mistake in a word
    // list leaves the existing content untouched.
    const auto categories = LetterMazeSources::Load(contentDir, &error);
    if (!categories) {
        err << "glyphgarden-author: lettermaze build: " << error << "\n";
        return 1;
    }
    std::size_t total = 0;
    for (const auto& category : *categories) {
        total += category.levels.size();
    }

    BadgePainter painter;
    std::set<std::filesystem::path> boardFiles, pictureFiles;
    std::set<std::string> pictureNames;
    const auto paint = [&](const std::string& name) -> std::optional<std::string> {
        // A level Forest_Animals gets the file forest_animals.png. Levels and category icons share
        // one folder and one set of names, so a category named like a level, or two levels
        // differing only in case, stop the build instead of overwriting a picture. The reason goes
        // into the `error` of the enclosing function.
        const std::string resource = std::string(PictureFolder) + "/" + Lower(name) + ".png";
        if (!pictureNames.insert(resource).second) {
            error = "two pictures would be named " + resource;
            return std::nullopt;
        }
        const std::filesystem::path file = contentDir / resource;
        if (std::optional<std::string> problem = painter.Paint(name, file, contentDir)) {
            error = *problem;
            return std::nullopt;
        }
        pictureFiles.insert(file);
        return resource;
    };

    engine::JSONNode catalogue = engine::JSONNode::MakeObject();
    engine::JSONNode categoryList = engine::JSONNode::MakeArray();
    std::vector<std::string> levelPictures;
    std::size_t done = 0;
    for (const auto& category : *categories) {
        engine::JSONNode levels = engine::JSONNode::MakeArray();
        int categorySize = 0;
        for (std::size_t i = 0; i < category.levels.size(); ++i) {
            const LetterMazeSources::Level& level = category.levels[i];
            const std::string id = Utilities::FormatBoardId(category.name, static_cast<int>(i));
            const auto started = std::chrono::steady_clock::now();
            const std::optional<WordBoard> board =
                MakeBoard(id, category.name, level.words, SeedFor(id), &error);
            if (!board) {
                err << "glyphgarden-author: lettermaze build: " << id << " (" << level.name
                    << "): " << error << "\n";
                return 1;
            }
            // The catalogue states a single board size per category, as its description, so the
            // first level sets the size and the others must match it.
            if (i == 0) {
                categorySize = board->size;
            } else if (board->size != categorySize) {
                err << "glyphgarden-author: lettermaze build: " << id << " (" << level.name
                    << ") makes a " << SizeText(board->size) << " board, the first level of "
                    << category.name << " a " << SizeText(categorySize) << " board\n";
                return 1;
            }
            const std::string text = LetterMazeBoardFile::Format(*board, id);
            // Checks the very text that is written next, so Format is covered as well as the
            // generator, and a board that fails never reaches its file.
            if (std::optional<std::string> problem = LetterMazeBoardFile::Check(text)) {
                err << "glyphgarden-author: lettermaze build: " << id
                    << " fails its check: " << *problem << "\n";
                return 1;
            }
            const std::filesystem::path file = contentDir / BoardFolder / (id + ".txt");
            if (std::optional<std::string> problem = WriteFile(file, text)) {
                err << "glyphgarden-author: lettermaze build: " << *problem << "\n";
                return 1;
            }
            boardFiles.insert(file);
            const std::optional<std::string> picture = paint(level.name);
            if (!picture) {
                err << "glyphgarden-author: lettermaze build: " << error << "\n";
                return 1;
            }
            // Category icons are not added here; the catalogue's "pictures" list holds level
            // pictures only, while icons appear in their category's entry.
            levelPictures.push_back(*picture);

            engine::JSONNode entry = engine::JSONNode::MakeObject();
            // Within a level entry "category" carries the level's name, not that of the category
            // around it. "textAsset" is the board's path without the ".txt".
            entry.Set("category", level.name);
            entry.Set("words", Strings(level.words));
            entry.Set("textAsset", std::string(BoardFolder) + "/" + id);
            entry.Set("picture", *picture);
            levels.Add(std::move(entry));

            const double milliseconds = std::chrono::duration<double, std::milli>(
                                            std::chrono::steady_clock::now() - started)
                                            .count();
            ++done;
            // A stream of its own, so that the fixed one-decimal format for the milliseconds does
            // not stick to `out`.
            std::ostringstream line;
            line.setf(std::ios::fixed);
            line.precision(1);
            line << "[" << done << "/" << total << "] " << id << " " << level.name << " "
                 << SizeText(board->size) << " ok (seed " << board->randSeed << ", " << milliseconds
                 << " ms)";
            out << line.str() << "\n" << std::flush;
        }
        const std::optional<std::string> icon = paint(category.name);
        if (!icon) {
            err << "glyphgarden-author: lettermaze build: " << error << "\n";
            return 1;
        }
        engine::JSONNode entry = engine::JSONNode::MakeObject();
        entry.Set("name", category.name);
        entry.Set("displayName", category.displayName);
        entry.Set("description", SizeText(categorySize));
        entry.Set("icon", *icon);
        entry.Set("levels", std::move(levels));
        categoryList.Add(std::move(entry));
    }
    catalogue.Set("categories", std::move(categoryList));
    catalogue.Set("pictures", Strings(levelPictures));

    // One category a line keeps the catalogue readable in a diff.
    std::string text = "{\"categories\":[\n";
    const auto& list = catalogue["categories"].Items();
    for (std::size_t i = 0; i < list.size(); ++i) {
        // JSON allows no comma after the last element: with two categories the entry at i = 0 ends
        // in a comma and the one at i = 1 does not.
        text += engine::ConvertToJsonString(list[i], false) + (i + 1 < list.size() ? ",\n" : "\n");
    }
    text += "],\n\"pictures\":" + engine::ConvertToJsonString(catalogue["pictures"], false) + "}\n";
    // Written only once all boards and pictures exist, so a build that stops earlier leaves the
    // previous catalogue in place.
    if (std::optional<std::string> problem = WriteFile(contentDir / CatalogueFile, text)) {
        err << "glyphgarden-author: lettermaze build: " << *problem << "\n";
        return 1;
    }
    // Deleting comes after the new catalogue is in place; done earlier, a build that failed later
    // could leave the old catalogue naming files that are gone.
    RemoveStale(contentDir / BoardFolder, ".txt", boardFiles, out);
    RemoveStale(contentDir / PictureFolder, ".png", pictureFiles, out);
    out << "built " << done << " boards in " << categories->size() << " categories into "
        << contentDir.string() << "\n";
    return 0;
}

} // namespace glyphgarden::tools
